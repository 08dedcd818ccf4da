#pragma once

#include "BaseMcp/McpJson.h"

#include <QString>

class CKalmoroDoc;
class CPack;
class CResourceReference;
class CTask;
class CTasks;
struct SMcpRequest;

// The pieces the assignment tools share: the pool and the project period test, the task a
// writing tool may change, the assistant's resource type, the choice of tasks, the tasks
// the assistant may not touch (answered as skipped entries {"taskUuid", "name", "reason"}),
// the forward pass after an assistant change and the close of an assistant's bracket.
// A reader that refuses writes its message into the request and returns false, setting no
// code (the call answers "rejected"). User-interface thread, inside a tool call.

// The project's pool (that of the main pack), or null.
CResourceReference* McpProjectPool(CKalmoroDoc& doc);
// The pack the views show: the subproject they are restricted to, else the main pack.
CPack* McpCurrentPack(CKalmoroDoc& doc);
// The project's tasks: the main pack's own, then those of each of its packs.
void McpProjectTasks(CKalmoroDoc& doc, CTasks& tasks);
// Whether the task's project (the pack below a portfolio or combined root) is locked.
bool McpIsTaskReadOnly(const CTask& task);

// The project period (main pack's start to the later of its finish and last finish) meets
// the employee's working period; touching ends meet.
bool McpEmployeeWorksInProject(CResourceReference* pPool, const CPack& main, int nEmployeeId);

// McpFindTaskByNumber without a number; a task of a locked project is refused with 34406
// naming the UUID.
CTask* McpFindWritableTask(CKalmoroDoc& doc, const QString& strUuid, const QString& strArgName,
                           SMcpRequest& request);

// "type": absent or empty employee (2), "employee" 2, "machine" 5; anything else 34534.
bool McpArgAssistantType(SMcpRequest& request, int& nKind);
// The chosen tasks: "taskUuids" (34535 when no array of strings), else "taskUuid", else
// every task of the current pack. A UUID of no task ends with the lookup's message.
bool McpSelectTasks(CKalmoroDoc& doc, SMcpRequest& request, CTasks& tasks);
// The eligible tasks of the mode appended to listEligible; each other task becomes a skipped
// entry (34539 read-only project, else the mode's reason) appended to skipped.
void McpFilterAssistantTasks(const CTasks& tasks, int nMode, CTasks& listEligible, CMcpJson& skipped);
// {"taskUuid", "name", "reason"}.
CMcpJson McpSkippedJson(const CTask& task, const QString& strReason);

// The assistant's forward pass over the current pack (build marks cleared, incompatibility
// links made, dates rolled up, forward pass from the pack's start, links cleared, dates
// rolled up).
void McpAssistantForwardPass(CKalmoroDoc& doc);
// Re-times each task of the list when bRetime (employees from their start, machines by
// spreading the effort anew), then the forward pass.
void McpRebuildAfterAssignment(CKalmoroDoc& doc, int nKind, const CTasks& tasks, bool bRetime);
// The element reference of the task with its assignment array of the kind under strKey and
// its shared assignments when it has any.
CMcpJson McpAssistantTaskJson(const CTask& task, CResourceReference* pPool, int nKind, const char* pszKey);
// Closes an assistant's bracket: failed when nCount is 0. The answer stands when the close
// succeeds or nothing was counted; otherwise the roll-back report. True when it stands.
bool McpCloseAssistant(CKalmoroDoc& doc, SMcpRequest& request, int nCommandKind, const QString& strTool, int nCount,
                       const CMcpJson& answer);
