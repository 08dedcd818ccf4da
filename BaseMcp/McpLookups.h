#pragma once

#include "BaseMcp/McpJson.h"

#include <QString>

class CKalmoroDoc;
class CPack;
class CResourceReference;
class CShape;
class CTask;
struct SMcpRequest;

// Project lookups and element records shared by the tool handlers; user-interface thread,
// inside a tool call.

// Id 0 passes (no own calendar); otherwise the pool must hold a calendar with the id. A
// negative or unknown id stores "unknown_id" and sets the message (34259).
bool McpCheckCalendarId(qint64 nId, CResourceReference& pool, QString& strMessage);
// The same for the calendar of a main project, which always carries one of the pool's: 0
// fails as well.
bool McpCheckProjectCalendarId(qint64 nId, CResourceReference& pool, QString& strMessage);
// Id 0 passes; otherwise the catalog type name ("role" ... "project_customer", exact) must
// name a kind of which the pool holds a record with the id. Failure stores "unknown_id" and
// sets the message (34261).
bool McpCheckResourceId(qint64 nId, const QString& strCatalogType, CResourceReference& pool, QString& strMessage);

// The empty UUID is the project itself; otherwise the pack (project or subproject) with the
// UUID, or null with the message (34262): a task's UUID names no pack.
CShape* McpFindElement(CKalmoroDoc& doc, const QString& strUUID, QString& strMessage);
// The task with the UUID, and with a number > 0 also with that number (split parts share a
// UUID); both found through the project's index. Null with the message: 34263 empty UUID
// (naming the argument), 34264 no task with UUID and number, 34265 no task with the UUID.
CTask* McpFindTaskByNumber(CKalmoroDoc& doc, const QString& strUUID, const QString& strArgName, QString& strMessage,
                           qint64 nNumber);

// The call failed because the command bracket rolled its change back: stores
// "conflict_rolled_back"; the message (34251 with the bracket's explanations, else 34250)
// names the rolled-back operation by the label.
void McpSetConflictRolledBack(SMcpRequest& request, const QString& strLabel);

// {"uuid", "wbs" ("*" without a WBS code), "number", "name", "start", "finish"}.
CMcpJson McpElementJson(const CShape& element);
// Adds "progressPercent", "effortHours" and "effortDoneHours".
void McpProgressJson(CMcpJson& object, const CTask& task);
// Adds "earliestStart", "latestFinish", "startReserveHours" and "finishReserveHours".
void McpPositionRangeJson(CMcpJson& object, const CTask& task);
// Whether position ranges can be reported: the free-float setting is on and every task of
// the project carries computed values. Otherwise sets the call's message; no code.
bool McpCheckPositionRange(const CPack& root, SMcpRequest& request);
