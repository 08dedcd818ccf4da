#pragma once

#include "BaseMcp/McpDialogObserver.h"
#include "BaseMcp/McpToolEntry.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class CKalmoroDoc;
class CMcpHost;

// The one table of published tools and the executor that runs a tool call on the
// user-interface thread. The table is built on first use from the registered builders and
// sorted by name (ordinal, UTF-16 code units); nothing changes it afterwards, so connection
// threads read it without a lock. A row without a handler is held back: it stays in the
// table but is neither listed nor found, so a call of it is answered as an unknown tool.
// All members are static.
class CMcpTools
{
public:
    using PfnToolBuilder = void (*)(CMcpToolTable& table);

    // Adds a builder of tool registrations; only before the table is first used (the tool
    // families register theirs at start-up).
    static void AddToolBuilder(PfnToolBuilder pfnBuilder);
    // Sets the handler of the tool of that name, over whatever its registration gave; only
    // before the table is first used. A name without a row is ignored.
    static void SetToolHandler(QStringView strName, PfnMcpToolHandler pfnHandler);

    // Every row, held back or not.
    static const CMcpToolTable& Registry();
    // The row of that name (exact, case-sensitive) that has a handler, or null; a binary
    // search over the sorted table.
    static const SMcpToolEntry* FindTool(const QString& strName);
    // The row of that name whether it has a handler or not, or null.
    static const SMcpToolEntry* FindRow(QStringView strName);
    // The names of the rows without a handler, in table order.
    static QStringList HeldBackTools();
    // The descriptors for tools/list: the rows with a handler, without writing tools while
    // Mcp.bReadOnly is set.
    static CMcpJson ToolsList();
    // Validates the arguments against the tool's complete input schema (path "arguments").
    static bool ValidateToolArguments(const QString& strName, const CMcpJson& arguments, QString& strError,
                                      QString* pstrCode);
    // Checks the result against the row's output schema; writes only strInternalError.
    static void ValidateToolOutput(const SMcpToolEntry& entry, SMcpRequest& request);
    // Runs one call: validation, read-only refusal, flags, recording, handler, codes, output
    // check. User-interface thread only; the host gives the document's UUIDs.
    static void ExecuteToolCall(CKalmoroDoc* pDoc, SMcpRequest& request, CMcpHost* pHost);

    // Message-box recording settings, under their lock.
    static SMcpDialogMode DialogModeGet();
    static void DialogModeSet(const SMcpDialogMode& mode);
    // Switches recording off when it is on for exactly that session.
    static void DialogModeReset(const QString& strSessionId);
    // Until when a recorded box is open (monotonic milliseconds); 0 for none.
    static quint64 DialogOpenUntil();
    static void SetDialogOpenUntil(quint64 nDeadline);

private:
    static void BuildToolTable(CMcpToolTable& table);
};
