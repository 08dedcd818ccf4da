#pragma once

#include "BaseMcp/McpError.h"
#include "BaseMcp/McpJson.h"

#include <QString>

#include <string>

// Argument readers and value conversions shared by the tool handlers. They run on the
// user-interface thread inside a tool call. Readers never add a member to the arguments.

// The code the last failing conversion or lookup stored; the executor empties it at the
// start of every call and uses it for a handler that failed without a code of its own.
extern QString g_strMcpLastErrorCode;

// The member's text when it is a JSON string; otherwise "".
QString McpArgString(const CMcpJson& arguments, QStringView strKey);
// Whether the member exists and is not null.
bool McpArgPresent(const CMcpJson& arguments, QStringView strKey);
// The member's value when it is a JSON number; otherwise the default.
double McpArgNumber(const CMcpJson& arguments, QStringView strKey, double dDefault);
// The member's value when it is a JSON boolean; otherwise the default.
bool McpArgBool(const CMcpJson& arguments, QStringView strKey, bool bDefault);
// Stores the code in g_strMcpLastErrorCode (null: the empty text).
void McpSetLastErrorCode(const char16_t* pszCode);
void McpSetLastErrorCode(const CMcpErrorCode& code);

// Reads "DD.MM.YYYY[ hh:mm]" or "YYYY-MM-DD[(T| )hh:mm[:ss]]" (seconds dropped, no zone)
// into model time; years 1980-2200. On failure sets the message and stores
// "time_zone_unsupported", "invalid_date_format" or "invalid_date".
bool McpParseDateTime(const QString& strText, const QString& strArgName, qint64& tTime, QString& strMessage);
// "DD.MM.YYYY hh:mm" and "DD.MM.YYYY" of a model time (in UTC, the model's zone). Times from
// 1 January of the year 1 to 31 December 3000 23:59:59 are formatted; others throw
// std::invalid_argument, which the executor reports as "internal_error".
QString McpFormatDateTime(qint64 tTime);
// The same "DD.MM.YYYY hh:mm" appended as UTF-8, with the same range check.
void McpAppendDateTime(std::string& strOut, qint64 tTime);
// Whether the date texts above can be written for the time (they throw outside that range).
bool McpIsFormattableTime(qint64 tTime);
QString McpFormatDate(qint64 tTime);

// "automatic" (any case, blanks around) gives 0xFFFFFFFF; "#RRGGBB" gives the COLORREF
// (red in the low byte). Otherwise sets the message; no code is stored.
bool McpParseColor(const QString& strText, quint32& nColor, QString& strMessage);
// "automatic" for white (the model's automatic colour), otherwise "#RRGGBB".
QString McpFormatColor(quint32 nColor);

// Duration units by index: minute, hour, day, shift, week.
QString McpDurationUnitList();
QString McpDurationUnitName(int nIndex);

// Dependency types by link type: finish_start 0, finish_start_no_delay 1, start_start 2,
// finish_finish 3, start_finish 4. The empty name is finish_start. No code is stored.
bool McpDependencyTypeFromName(const QString& strName, int& nType, QString& strMessage);
// The keyword of a link type; "" for a type outside the table.
QString McpDependencyTypeName(int nType);

// Tool names that must never be published (none).
const char16_t* const* McpReservedToolNames(int& nCount);
