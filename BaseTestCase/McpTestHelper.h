#pragma once

// JSON helpers of the MCP suite: argument objects the tests hand to tools and look-ups in
// tool answers. Dates are MCP date texts ("05.10.2026 08:00"), copied unchanged.
#include "BaseMcp/McpJson.h"

#include <QString>

#include <string>

// {"from", "to" (only with a to), "type"}.
CMcpJson MakeAbsenceEntry(const char16_t* pszFrom, const char16_t* pszTo, const char16_t* pszType);
// {"from", "to"}.
CMcpJson MakeDateSpan(const char16_t* pszFrom, const char16_t* pszTo);
// A copy of the first element whose "uuid" is the uuid; fails the test when there is none.
CMcpJson FindTaskElement(const CMcpJson& elements, const std::u16string& strUuid);
// Whether the answer's "fixedElements" holds an element of that uuid.
bool IstFixiert(const CMcpJson& answer, const std::u16string& strUuid);
// One period of a shift calendar: {"from", "to", "calendarId"}.
CMcpJson MakeShiftCycleEntry(const QString& strFrom, const QString& strTo, qint32 nCalendarId);
