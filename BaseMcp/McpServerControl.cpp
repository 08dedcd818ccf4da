#include "BaseMcp/McpServerControl.h"

#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

#include <climits>
#include <cstdio>

namespace
{
// The port as the settings keep it; a value beyond the range stays one, so that the
// server refuses it instead of starting on a wrapped number.
int StoredPort(unsigned nPort)
{
    return nPort > unsigned(INT_MAX) ? INT_MAX : int(nPort);
}

// A start at launch has no page to show its failure on: the log and the program's error
// output say it, so that a client waiting for the port is not left guessing.
void ReportLaunchFailure(unsigned nPort)
{
    const QString strText = FormatResourceString(CMcpServerControl::nIdStartFailed, nPort);
    theLogger.Log(1000, u"CMcpServerControl::StartAtLaunch: %s", strText);
    std::fprintf(stderr, "%s\n", strText.toLocal8Bit().constData());
    std::fflush(stderr);
}
} // namespace

SMcpOptionValues SMcpOptionValues::FromSettings()
{
    SMcpOptionValues values;
    values.bActive = g_settings.Mcp.bActive;
    values.nPort = g_settings.Mcp.nPort < 0 ? 0u : unsigned(g_settings.Mcp.nPort);
    values.bReadOnly = g_settings.Mcp.bReadOnly;
    values.strApiKey = g_settings.Mcp.strApiKey;
    values.nMaxResponseBytes = g_settings.Mcp.nMaxResponseBytes;
    return values;
}

void CMcpServerControl::RegisterTools()
{
    McpRegisterToolFamilies();
    McpRegisterPoolToolHandlers();
}

CMcpServerControl::ELaunch CMcpServerControl::StartAtLaunch(int nCommandLinePort)
{
    // Nothing may reach the tool table before its families and handlers are in it.
    RegisterTools();
    if (nCommandLinePort > 0) {
        if (!CMcpServer::Start(unsigned(nCommandLinePort), true))
            ReportLaunchFailure(unsigned(nCommandLinePort));
        return launchCommandLine;
    }
    if (!g_settings.Mcp.bActive)
        return launchNone;
    const unsigned nPort = g_settings.Mcp.nPort < 0 ? 0u : unsigned(g_settings.Mcp.nPort);
    if (!CMcpServer::Start(nPort, false))
        ReportLaunchFailure(nPort);
    return launchSettings;
}

EMcpApplyResult CMcpServerControl::ApplyOptionValues(const SMcpOptionValues& values)
{
    const QString strKey = values.strApiKey.trimmed();
    // Decided before the settings change: the server holds the key of its start. An empty
    // key makes the next start generate one, so it differs from every key in force.
    const bool bWasRunning = CMcpServer::IsRunning();
    const bool bRestart =
        bWasRunning && (CMcpServer::GetPort() != values.nPort || strKey.isEmpty() || !CMcpServer::UsesKey(strKey));

    g_settings.Mcp.bActive = values.bActive ? 1 : 0;
    g_settings.Mcp.nPort = StoredPort(values.nPort);
    g_settings.Mcp.bReadOnly = values.bReadOnly ? 1 : 0;
    g_settings.Mcp.strApiKey = strKey;
    g_settings.Mcp.nMaxResponseBytes = values.nMaxResponseBytes;

    if (bWasRunning && CMcpServer::IsCommandLineStart())
        return mcpApplyCommandLineKept;
    if (!values.bActive) {
        CMcpServer::Stop();
        return mcpApplyOff;
    }
    if (bRestart)
        CMcpServer::Stop();
    if (CMcpServer::IsRunning())
        return mcpApplyKept;
    if (!CMcpServer::Start(values.nPort, false)) {
        VelmMessageBoxId(int(nIdStartFailed), MB_ICONERROR, values.nPort);
        return mcpApplyStartFailed;
    }
    return bRestart ? mcpApplyRestarted : mcpApplyStarted;
}

SMcpServerStatus CMcpServerControl::Status()
{
    SMcpServerStatus status;
    status.bRunning = CMcpServer::IsRunning();
    status.bCommandLine = status.bRunning && CMcpServer::IsCommandLineStart();
    status.nPort = status.bRunning ? CMcpServer::GetPort() : 0;
    if (status.bRunning) {
        status.nTextId = status.bCommandLine ? nIdRunsFromCommandLine : nIdRuns;
        status.strText = FormatResourceString(status.nTextId, status.nPort);
    } else if (g_settings.Mcp.bActive) {
        status.nTextId = nIdEnabledNotRunning;
        status.strText = FormatResourceString(status.nTextId, g_settings.Mcp.nPort);
    } else {
        status.nTextId = nIdOff;
        status.strText = LoadResourceString(status.nTextId);
    }
    return status;
}
