#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class CShape;

// The text report writer: a small fixed subset of YAML built line by line ("report:", header
// lines of two blanks, "key: value", list entries "  - { key: value, ... }"). Every scalar
// that a YAML reader (1.1 or 1.2) would take as anything but that text - a boolean, null, a
// number, a date, a merge key - is written in double quotes, and so is every text holding a
// character that plain style cannot carry; control and line-break characters are escaped,
// so the report parses back to the same values. Stateless.

// Whether the text has to be written in double quotes.
bool McpYamlNeedsQuotes(QStringView strText);
// The text as a YAML scalar: unchanged, or quoted with escapes.
QString McpYamlScalar(QStringView strText);
// Appends "  key: value\n".
void McpYamlLine(QString& strTarget, QStringView strKey, QStringView strValue);
// The id key of resource kind 0-8 ("roleId" ... "projectCustomerId"); empty for others.
QString McpYamlIdKey(int nKind);
// The reference list key of resource kind 0-8 ("roles" ... "projectCustomers").
QString McpYamlListKey(int nKind);
// "%.10g" with a point as decimal separator (and ".0" before an exponent that has no point,
// so that YAML 1.1 readers take it as a number); none for a value that is not finite (the
// field is then left out).
std::optional<QString> McpYamlNumber(double dValue);
// Appends ", key: number" (with bFirst "key: number"), nothing for a value that is not finite.
void McpYamlAddNumber(QString& strTarget, QStringView strKey, double dValue, bool bFirst = false);
// The quoted date of a model time.
QString McpYamlDate(qint64 tTime);
// The element's WBS text: "*" for a negative code, else the code; always quoted.
QString McpYamlWbs(const CShape& shape);
