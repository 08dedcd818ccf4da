#pragma once

#include "BaseMcp/McpJson.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

class CKalmoroDoc;
class CPack;
class CShape;
struct SMcpRequest;

// The pieces every handler of the project tools shares: the document's main pack, the
// command bracket with its roll-back report, and the checked reading of integer arguments.
// A writing handler checks all its arguments first, then opens the bracket with its command
// kind, changes the project, takes its answer and closes the bracket: a refused or rolled
// back bracket leaves neither change nor undo step and answers "conflict_rolled_back".
// User-interface thread, inside a tool call.

CPack* McpMainPack(CKalmoroDoc& doc);

// BeginCommand; when refused, the roll-back report under the tool's name and false.
bool McpBeginCommand(CKalmoroDoc& doc, SMcpRequest& request, int nKind, const QString& strTool);
// EndCommand; the answer becomes the call's result, or on a roll-back the report. True when
// the change stands.
bool McpEndCommand(CKalmoroDoc& doc, SMcpRequest& request, int nKind, const QString& strTool, const CMcpJson& answer);

// The element's own record as the project file writes it (a task with its assignments, a
// pack without its children), to know an update that changed nothing.
QByteArray McpElementRecord(CShape& shape);
// Closes the bracket of an update that changed nothing: no undo step, the change mark as it
// was; the answer becomes the call's result.
void McpEndCommandUnchanged(CKalmoroDoc& doc, SMcpRequest& request, int nKind, const CMcpJson& answer);

// Whether a step may nest packs down to nDepth (CPack::nMaxDepth, the deepest a project
// file holds); when not, the reason as the call's message (code "rejected") and false.
// Asked before the bracket opens, so a refusal changes nothing.
bool McpAcceptsPackDepth(SMcpRequest& request, int nDepth);

// An integer argument, truncated towards zero: the default when it is absent or no number.
// A number outside [nMinimum, nMaximum] (or outside 64 bits) is refused, not cast: message
// 34238 or 34239 naming "arguments.<key>", code "minimum" or "maximum", and false.
bool McpArgInteger(SMcpRequest& request, QStringView strKey, qint64 nDefault, qint64 nMinimum, qint64 nMaximum,
                   qint64& nValue);
// Every number of an array argument, truncated towards zero, within [nMinimum, nMaximum];
// otherwise refused like McpArgInteger, naming "arguments.<key>[<index>]". An absent argument
// passes; elements of other types are left to the caller.
bool McpArgIntegerArray(SMcpRequest& request, QStringView strKey, qint64 nMinimum, qint64 nMaximum);
// A number argument above nMaximum is refused like McpArgInteger (message 34239, code
// "maximum"); an absent one passes.
bool McpArgNumberAtMost(SMcpRequest& request, QStringView strKey, qint64 nMaximum);
// Hours of an argument as whole seconds (hours x 3600 truncated towards zero); the default
// seconds when absent. More hours than lie between 1 January 1980 and the model's "no date"
// (1 January 3000), either way, are refused like McpArgInteger.
bool McpArgHoursAsSeconds(SMcpRequest& request, QStringView strKey, qint64 nDefault, qint64& nSeconds);
