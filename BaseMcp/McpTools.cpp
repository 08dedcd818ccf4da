#include "BaseMcp/McpTools.h"

#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpJsonTextCheck.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpSchemaValidator.h"
#include "BaseMcp/McpWriteGuard.h"
#include "foundation/Assert.h"
#include "foundation/McpCallState.h"
#include "foundation/McpText.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/UnattendedMode.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <utility>

namespace
{
std::mutex g_mutexDialogMode;
SMcpDialogMode g_mcpDialogMode;
std::atomic<quint64> g_mcpDialogOpenUntil{0};

std::vector<CMcpTools::PfnToolBuilder>& Builders()
{
    static std::vector<CMcpTools::PfnToolBuilder> builders;
    return builders;
}

std::vector<std::pair<QString, PfnMcpToolHandler>>& Handlers()
{
    static std::vector<std::pair<QString, PfnMcpToolHandler>> handlers;
    return handlers;
}

// Set when the table's build starts; builders and handlers added later would be lost.
std::atomic<bool> g_bTableBuilt{false};

bool NameLess(const SMcpToolEntry& entry, QStringView strName)
{
    return QStringView(entry.strName) < strName;
}

// Whether the value holds a number that is not finite: such a result cannot be written as
// JSON.
bool HasNonFiniteNumber(const CMcpJson& value)
{
    switch (value.type()) {
    case CMcpJson::Number:
        return !value.as_number().is_integral() && !std::isfinite(value.as_double());
    case CMcpJson::Array:
        for (const CMcpJson& element : value.as_array())
            if (HasNonFiniteNumber(element))
                return true;
        return false;
    case CMcpJson::Object:
        for (const auto& member : value.as_object())
            if (HasNonFiniteNumber(member.second))
                return true;
        return false;
    default:
        return false;
    }
}

// Installs message-box recording for one call and puts everything back afterwards.
class CRecordingScope
{
public:
    CRecordingScope(SMcpRequest& request, const SMcpDialogMode& mode)
        : m_bInstalled(mode.bVisible && request.strSessionId == mode.strSessionId),
          m_bTestModeDialogs(g_bTestModeDialogs)
    {
        if (!m_bInstalled)
            return;
        g_bTestModeDialogs = false;
        g_bMcpDialogRecording = 1;
        g_nMessageBoxAutoCloseMode = mode.bAutoAnswerEnter ? 2 : 1;
        g_nMessageBoxAutoCloseSeconds = mode.nAutoCloseSeconds;
        g_mcpDialogObserver.m_pRequest = &request;
        g_mcpDialogObserver.m_record = CMcpJson::null();
        g_pMessageBoxObserver = &g_mcpDialogObserver;
    }
    ~CRecordingScope()
    {
        if (!m_bInstalled)
            return;
        g_mcpDialogObserver.m_pRequest = nullptr;
        CMcpTools::SetDialogOpenUntil(0);
        g_pMessageBoxObserver = nullptr;
        g_nMessageBoxAutoCloseMode = 0;
        g_nMessageBoxAutoCloseSeconds = 0;
        g_bMcpDialogRecording = 0;
        g_bTestModeDialogs = m_bTestModeDialogs;
    }
    bool IsInstalled() const { return m_bInstalled; }

private:
    bool m_bInstalled;
    bool m_bTestModeDialogs;
};
} // namespace

void CMcpTools::AddToolBuilder(PfnToolBuilder pfnBuilder)
{
    VELM_ASSERT(!g_bTableBuilt.load());
    Builders().push_back(pfnBuilder);
}

void CMcpTools::SetToolHandler(QStringView strName, PfnMcpToolHandler pfnHandler)
{
    VELM_ASSERT(!g_bTableBuilt.load());
    for (auto& [strKnown, pfnKnown] : Handlers()) {
        if (strKnown == strName) {
            pfnKnown = pfnHandler;
            return;
        }
    }
    Handlers().emplace_back(strName.toString(), pfnHandler);
}

void CMcpTools::BuildToolTable(CMcpToolTable& table)
{
    g_bTableBuilt.store(true);
    table.clear();
    for (const PfnToolBuilder pfnBuilder : Builders())
        pfnBuilder(table);
    std::stable_sort(table.begin(), table.end(),
                     [](const SMcpToolEntry& a, const SMcpToolEntry& b) { return a.strName < b.strName; });
    for (const auto& [strName, pfnHandler] : Handlers()) {
        const auto it = std::lower_bound(table.begin(), table.end(), QStringView(strName), NameLess);
        if (it != table.end() && it->strName == strName)
            it->pfnHandler = pfnHandler;
    }
}

const CMcpToolTable& CMcpTools::Registry()
{
    static const CMcpToolTable table = [] {
        CMcpToolTable built;
        BuildToolTable(built);
        return built;
    }();
    return table;
}

const SMcpToolEntry* CMcpTools::FindTool(const QString& strName)
{
    const SMcpToolEntry* pEntry = FindRow(strName);
    return pEntry && pEntry->pfnHandler ? pEntry : nullptr;
}

const SMcpToolEntry* CMcpTools::FindRow(QStringView strName)
{
    const CMcpToolTable& table = Registry();
    const auto it = std::lower_bound(table.begin(), table.end(), strName, NameLess);
    return it != table.end() && it->strName == strName ? &*it : nullptr;
}

QStringList CMcpTools::HeldBackTools()
{
    QStringList names;
    for (const SMcpToolEntry& entry : Registry()) {
        if (!entry.pfnHandler)
            names.append(entry.strName);
    }
    return names;
}

CMcpJson CMcpTools::ToolsList()
{
    const bool bReadOnly = g_settings.Mcp.bReadOnly != 0;
    CMcpJson tools = CMcpJson::array();
    size_t nIndex = 0;
    for (const SMcpToolEntry& entry : Registry()) {
        if (entry.pfnHandler && (!bReadOnly || entry.access != mcpAccessWrite))
            tools[nIndex++] = entry.tool;
    }
    return tools;
}

bool CMcpTools::ValidateToolArguments(const QString& strName, const CMcpJson& arguments, QString& strError,
                                      QString* pstrCode)
{
    const SMcpToolEntry* pEntry = FindTool(strName);
    if (!pEntry) {
        strError = CMcpText::Format(34245, strName);
        McpSetCodeOut(pstrCode, MCP_ERR_UNKNOWN_TOOL.Text());
        return false;
    }
    return ValidateJson(pEntry->inputSchema, arguments, QStringLiteral("arguments"), strError, pstrCode);
}

void CMcpTools::ValidateToolOutput(const SMcpToolEntry& entry, SMcpRequest& request)
{
    // A result written as text has passed the check over its text already (ExecuteToolCall).
    if (!request.strError.isEmpty() || entry.outputSchema.is_null() || !request.strResultJson.empty())
        return;
    QString strMessage;
    if (!ValidateJsonNode(entry.outputSchema, entry.outputSchema, request.result, QStringLiteral("structuredContent"),
                          strMessage, nullptr))
        request.strInternalError = CMcpText::Format(34249, entry.strName, strMessage);
}

void CMcpTools::ExecuteToolCall(CKalmoroDoc* pDoc, SMcpRequest& request, CMcpHost* pHost)
{
    g_strMcpLastErrorCode.clear();
    if (!ValidateToolArguments(request.strName, request.arguments, request.strError, &request.strErrorCode))
        return;
    const SMcpToolEntry* pEntry = FindTool(request.strName);
    if (g_settings.Mcp.bReadOnly != 0 && pEntry->access == mcpAccessWrite) {
        request.strError = CMcpText::Format(34246, request.strName);
        request.strErrorCode = MCP_ERR_READ_ONLY_MODE;
        return;
    }
    const int bSuppressMessageBoxes = g_bSuppressMessageBoxes;
    g_bSuppressMessageBoxes = 1;
    g_bMcpCallRunning = 1;
    g_strCommandMessages.clear();
    g_strlstMcpUnshownBoxes.clear();
    const SMcpDialogMode mode = DialogModeGet();
    {
        CRecordingScope recording(request, mode);
        CMcpWriteGuard guard(pDoc, pEntry->access == mcpAccessWrite);
        try {
            if (pHost)
                pHost->EnsureUuids(pDoc);
            pEntry->pfnHandler(pDoc, &request);
            if (request.strError.isEmpty() && !request.strResultJson.empty() && !pEntry->outputSchema.is_null() &&
                !McpJsonTextPasses(pEntry->outputSchema, pEntry->outputSchema, request.strResultJson)) {
                // The value form of the same answer is checked instead, so that a violation is
                // reported with its path and value types as for every other tool. Only reading
                // tools write text, so running the handler again changes nothing.
                VELM_ASSERT(pEntry->access != mcpAccessWrite);
                request.strResultJson.clear();
                request.bResultText = false;
                pEntry->pfnHandler(pDoc, &request);
            }
            if (request.strError.isEmpty() && request.strResultJson.empty() && HasNonFiniteNumber(request.result)) {
                request.strError = CMcpText::Format(34247, u"the result holds a number that is not finite");
                g_strMcpLastErrorCode = MCP_ERR_INTERNAL_ERROR;
            }
        } catch (const std::exception& exception) {
            request.strError = CMcpText::Format(34247, QString::fromLocal8Bit(exception.what()));
            g_strMcpLastErrorCode = MCP_ERR_INTERNAL_ERROR;
        } catch (...) {
            request.strError = CMcpText::Load(34248);
            g_strMcpLastErrorCode = MCP_ERR_INTERNAL_ERROR;
        }
        // A failed call leaves neither an open bracket nor a change; a successful one leaves a
        // project that the next call can still read.
        if (!request.strError.isEmpty())
            guard.Abandon();
        else
            guard.Verify(request);
        if (!request.strError.isEmpty() && request.strErrorCode.isEmpty())
            request.strErrorCode = g_strMcpLastErrorCode.isEmpty() ? QString(MCP_ERR_REJECTED) : g_strMcpLastErrorCode;
        ValidateToolOutput(*pEntry, request);
    }
    if (mode.bVisible && request.strSessionId == mode.strSessionId && !mode.bScopeSession &&
        pEntry->access == mcpAccessWrite)
        DialogModeReset(mode.strSessionId);
    g_bMcpCallRunning = 0;
    g_strlstMcpUnshownBoxes.clear();
    g_bSuppressMessageBoxes = bSuppressMessageBoxes;
}

SMcpDialogMode CMcpTools::DialogModeGet()
{
    std::lock_guard<std::mutex> lock(g_mutexDialogMode);
    return g_mcpDialogMode;
}

void CMcpTools::DialogModeSet(const SMcpDialogMode& mode)
{
    std::lock_guard<std::mutex> lock(g_mutexDialogMode);
    g_mcpDialogMode = mode;
}

void CMcpTools::DialogModeReset(const QString& strSessionId)
{
    std::lock_guard<std::mutex> lock(g_mutexDialogMode);
    if (g_mcpDialogMode.bVisible && g_mcpDialogMode.strSessionId == strSessionId)
        g_mcpDialogMode = SMcpDialogMode();
}

quint64 CMcpTools::DialogOpenUntil()
{
    return g_mcpDialogOpenUntil.load();
}

void CMcpTools::SetDialogOpenUntil(quint64 nDeadline)
{
    g_mcpDialogOpenUntil.exchange(nDeadline);
}
