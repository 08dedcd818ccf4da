#pragma once

#include <QString>
#include <QStringView>

// Display texts of numbers and percents, and their reading back. Numbers are written and
// read with "." as the decimal point whatever the user's or the process's locale
// (the C run-time's and Qt's locale settings are never consulted); reading also accepts
// "," for the decimal point. Stateless; any thread.

// Rounds halves away from zero at the (n+1)-th decimal: (2.25, 1) -> 2.3, (-2.25, 1) -> -2.3.
double RoundDouble(double x, int nDecimals);
// The general number text: up to 15 significant digits, no trailing zeros, never an
// exponent form (0.00001 stays 0.00001; 1e15 gives its sixteen digits and a point).
QString DoubleToText(double x);
// The C run-time's text-to-integer conversion (atoi, _wtoi): leading white space and a sign,
// decimal digits up to the first other character; 0 without digits; a value beyond the
// 32-bit range gives the nearest limit.
int ReadLeadingInt(QStringView strText);
// The C run-time's text-to-double conversion (strtod, atof) in the "C" locale: leading white
// space and one sign, then a decimal number with an optional exponent, a hexadecimal one
// after "0x" with an optional binary exponent ("0x10" is 16), or "inf", "infinity" or "nan"
// in any case; reading stops at the first character that does not belong to the number.
// 0 without a number; an overflow gives infinity, an underflow 0.
double ReadRunTimeDouble(QStringView strText);
// Reads the longest number at the start of the text (blanks skipped); every "," counts as
// ".". 0.0 when the text holds no number or one outside the range of a double.
double ParseDecimalText(QStringView strText);

// DoubleToText(x), then " " and the unit when a unit is given (not null).
QString FormatValueWithUnit(double x, QStringView strUnit = {});
// DoubleToText(x), " " and the text of string 24950.
QString FormatValueWithStringUnit(double x);
// DoubleToText(x) with "+" in front of positive values.
QString FormatSignedValue(double x);
// Empty for 0, "+" in front of positive values.
QString FormatSignedDouble(double x);
// "%.2f" form; with bGroup a blank after every three characters left of the point
// (a minus sign counts like a digit); then " " and the unit when given.
QString FormatTwoDecimals(double x, QStringView strUnit = {}, bool bGroup = false);
// Empty for 0, otherwise the grouped two-decimal text with "+" in front of positive values.
QString FormatSignedTwoDecimals(double x);
// Percent text of a fraction (1.0 = 100 %) rounded to nDecimals (-1: not rounded); a share
// below one never shows as 100.
QString FormatPercentValue(double x, QStringView strUnit = {}, int nDecimals = -1);
// One decimal; "<0.1" for values that round to 0; empty for 0; "+" for positive values
// when bPlus is set.
QString FormatOneDecimal(double x, bool bPlus = false);

// The first n characters followed by "..." unless the text is shorter than n.
QString TruncateTextEllipsis(const QString& strText, int nLength);
// "a\na" -> "a": a text of two equal parts around its first line feed becomes one part.
QString CollapseRepeatedLine(const QString& strText);
// The number behind the last "." of a WBS code (1.2.15 -> 15); -1 when it is empty,
// holds anything but the digits 0-9, or is too large for a 32-bit integer.
int ParseWbsLastNumber(QStringView strText);
