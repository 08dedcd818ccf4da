#pragma once

#include <QString>

// The values of the MCP option page, as the page applies them (the Mcp group of g_settings).
struct SMcpOptionValues {
    int bActive = 0;
    unsigned nPort = 3928;
    int bReadOnly = 0;
    QString strApiKey; // blanks at both ends are dropped; empty: a new key at start
    int nMaxResponseBytes = 900000;

    // The values the settings hold now.
    static SMcpOptionValues FromSettings();
};

// What applying the option values did to the server.
enum EMcpApplyResult {
    mcpApplyCommandLineKept, // a server started from the command line was left alone
    mcpApplyOff,             // disabled: the server is stopped (or was not running)
    mcpApplyKept,            // running with the same port and key: sessions go on
    mcpApplyStarted,         // was stopped, now runs on the new port
    mcpApplyRestarted,       // ran on another port or with another key: stopped and started
    mcpApplyStartFailed,     // the start failed: message 26702 with the port was shown
};

// The server's state for the option page's status line.
struct SMcpServerStatus {
    bool bRunning = false;
    unsigned nPort = 0;        // the port it runs on; 0 while stopped
    bool bCommandLine = false; // the running server was started from the command line
    unsigned nTextId = 0;      // 26703 to 26706
    QString strText;           // that text, formatted
};

// The three callers of the MCP server outside the protocol layer share these steps: the
// program's start (the tool families first, then the command line's port or the settings'),
// the option page's apply, and its status line. Static members only; user-interface thread.
class CMcpServerControl
{
public:
    static constexpr unsigned nIdStartFailed = 26702;
    static constexpr unsigned nIdRunsFromCommandLine = 26703;
    static constexpr unsigned nIdRuns = 26704;
    static constexpr unsigned nIdEnabledNotRunning = 26705;
    static constexpr unsigned nIdOff = 26706;

    enum ELaunch {
        launchNone,        // no port on the command line and Mcp.bActive clear
        launchCommandLine, // the command line's port, command-line flag set
        launchSettings,    // Mcp.nPort, command-line flag clear
    };

    // The tool table of the program: every family, with the handlers of BaseMcp/tools and
    // of the pool tools. Before anything can reach the table; a second call does nothing.
    static void RegisterTools();

    // The program's start: registers the tools (RegisterTools), then starts the server on the
    // command line's port when it is above 0, else on Mcp.nPort when Mcp.bActive is set.
    // Whether the start succeeded is not examined (the server's LastError says why not);
    // the result says which start was tried.
    static ELaunch StartAtLaunch(int nCommandLinePort);

    // Stores the five values into g_settings, then brings the server in line: a server
    // started from the command line is left alone; disabled stops it; a running server on
    // another port or with another key is stopped; a stopped one is started with the new
    // port and the command-line flag clear, and when that fails message 26702 with the
    // port is shown (error icon). The settings stay written either way.
    static EMcpApplyResult ApplyOptionValues(const SMcpOptionValues& values);

    // The status line: 26703 (runs, from the command line), 26704 (runs), 26705 (enabled
    // in the settings but not running, with Mcp.nPort) or 26706 (off).
    static SMcpServerStatus Status();
};
