#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <optional>

class QDateTime;

// Display texts of dates, times of day and durations, and their parsers. Model time is
// seconds since 1970-01-01 00:00 in a zone without offset; every conversion uses UTC
// rules and works for days before 1970 as well. The display forms follow the program's
// formats (DisplayFormats.h): dd.mm.yy and HH:MM.
//
// Parsers read fixed columns and accept a text only when it is exactly in its form:
// every field column holds digits, every other character equals the format's, and the
// values name an existing date or time. A refused text gives 0 (the model time of
// 1970-01-01 00:00, which callers treat as no value); the Try variants return nothing
// instead, so that a caller can tell that day from a failure.

// Replaces "%S", "%M" and "%H" of the format (default: the time format) by the seconds
// within the minute, the minutes within the hour and the whole hours, each at least two
// digits; hours do not wrap at 24 (90000 -> "25:00"). A negative duration gets a leading
// "-" in front of the text of its amount.
QString FormatSecondsHMS(qint64 nSeconds, QStringView strFormat = {});
// A time of day in the time display form -> seconds since midnight. Hours may exceed 24
// (durations), "24:00" is accepted, minutes and seconds are 0-59.
qint64 ParseTimeText(QStringView strText);
std::optional<qint64> TryParseTimeText(QStringView strText);
// "HH:MM:SS" (or "HH:MM", "HH"), each part digits -> seconds; 0 when invalid.
qint64 ParseIsoTimeOfDay(QStringView strText);
// The XML duration form "PnDTnHnMnS" (every part optional, whole numbers; a day counts
// 86400 s) -> seconds; 0 when the text is not such a duration or exceeds 32 bits.
int ParseXmlDurationText(QStringView strText);

// Calendar fields of t formatted like the C library's time formatting (default: the
// date format). Understands %a %A %b %B %c %d %D %e %F %H %I %j %m %M %n %p %R %S %t %T
// %u %w %x %X %y %Y %% and the "#" flag (no leading zeros); others stay as they are.
QString FormatDate(qint64 t, QStringView strFormat = {});
// FormatDate(t) + " " + the time of day of t: "02.01.07 08:00".
QString FormatDateTime(qint64 t);
// "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d", "%H:%M:%S". Throw std::invalid_argument for a time
// outside the years 1 to 9999, which have no four-digit form.
QString FormatIsoDateTime(qint64 t);
QString FormatIsoDate(qint64 t);
QString FormatIsoTime(qint64 t);

// A date in the date display form -> its midnight; a two-digit year below 70 is 20xx,
// 70 to 99 are 19xx. 0 when invalid (32.01.07, 31.02.07, 1.1.07).
qint64 MakeDate(QStringView strText);
std::optional<qint64> TryMakeDate(QStringView strText);
// Date form, a blank, time form: "02.01.07 08:00". 0 unless both parts are valid.
qint64 MakeDateTime(QStringView strText);
// Date form alone or date form, blank and time form; 0 otherwise.
qint64 ParseDateTimeTextLoose(QStringView strText);
std::optional<qint64> TryParseDateTimeTextLoose(QStringView strText);
// "YYYY-MM-DD" -> midnight of that day; no year pivot, years 0001 to 9999; 0 when invalid.
// The date is read from the first ten characters: a date-time gives its day.
qint64 ParseIsoDate(QStringView strText);
// "YYYY-MM-DDTHH:MM:SS" (or with a blank for the "T"), or a date alone for its midnight;
// 0 when invalid.
qint64 ParseIsoDateTime(QStringView strText);
// The same on the bytes of a text (an XML value as stored): a text of other characters than
// ASCII is no such date in any encoding, and gives 0.
qint64 ParseIsoDate(QLatin1StringView strText);
qint64 ParseIsoDateTime(QLatin1StringView strText);
// Day, month, year, hours and minutes as the date-time holds them (seconds dropped); a
// year before 1970 is moved 100 years later. 0 for an invalid date-time.
qint64 OleDateToTime(const QDateTime& dateTime);
// Reads a date by a column mask of the delimited-text import with the case-sensitive
// tokens DD, MM, YYYY or YY, hh, mm and WW (week number), e.g. "DD.MM.YY hh:mm". A YY
// field also takes a four-digit year. With WW the result is the first day of that ISO
// week in the year, at the time of day read. 0 when a field is not digits or the values
// name no date.
qint64 ParseDateByMask(QStringView strText, QStringView strMask);
// The name the delimited-text import reads its date columns by.
inline qint64 ParseDateTimeByFormat(QStringView strText, QStringView strFormat)
{
    return ParseDateByMask(strText, strFormat);
}
