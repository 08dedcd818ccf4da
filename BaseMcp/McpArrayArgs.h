#pragma once

#include "BaseMcp/McpJson.h"
#include "platform/Array.h"

#include <QString>
#include <QStringList>

// Array arguments, path checks and the checked conversion of JSON numbers for the tool
// handlers. No message and no code from the readers: a false result means "absent".

// The member's strings in order. False when the arguments are no object, the member is
// missing or no array, or an element is no string (the strings before it stay read).
bool McpArgStringArray(const CMcpJson& arguments, QStringView strKey, QStringList& strings);
// The same for numbers, each truncated towards zero to a 32-bit integer; an element that is
// no number or lies outside the 32-bit range stops the reading with false.
bool McpArgIntArray(const CMcpJson& arguments, QStringView strKey, CArray<int>& values);

// The one conversion through which a handler turns a JSON number into an integer: the value
// truncated towards zero, refused (false, the out value unchanged) when it is no number, not
// finite or outside the target type.
bool McpJsonTruncate(const CMcpJson& value, int& nValue);
bool McpJsonTruncate(const CMcpJson& value, qint64& nValue);

// An absolute file path ending with the extension (compared without case). Paths are
// absolute when they begin with "/"; a path with a NUL character is refused too (34418
// with the path). A wrong ending gives 34419 with the extension and the path. The path is
// kept as given.
bool McpAbsolutePathCheck(QString& strPath, QStringView strExtension, QString& strMessage);

// object[key] = the texts as an array, in list order; an empty list adds nothing.
void McpJsonAddStringList(CMcpJson& object, const char* pszKey, const QStringList& texts);
