#pragma once

// The program's command-line record: the framework's part (the file to open and the shell
// command) and the program's switches, parsed one parameter at a time. Switches begin with
// "-" (a leading "/" is a path on Linux) and are compared case-sensitively in this order:
//   "mcp..."  MCP port 3928, or with "mcp:N" the decimal N (0 when none or above 65535: no port)
//   "t..."    self-test mode; "t:NAME" also names the test registry
//   "r:PATH"  report path
//   "e:N"     performance limit
//   "l:N"     trace level N into the program data folder's "Kalmoro.log", counter at 0
//   "z"       end after the start (alone only)
// anything else goes to the framework's switches (print, print-to, DDE, automation,
// registration), where an unknown switch has no effect.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class CVelmCommandLineInfo
{
public:
    // The framework's shell commands.
    enum EShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppAutomation,
        AppRegister,
        AppUnregister,
        RestartByRestartManager,
        FileNothing
    };
    static constexpr int nDefaultMcpPort = 3928;

    // One parameter with its switch character removed when bSwitch; bLast after the last.
    void ParseParam(const QString& strParam, bool bSwitch, bool bLast);
    // Splits the arguments (without the program name) and hands each to ParseParam.
    void ParseCommandLine(const QStringList& listArguments);

    // The framework's part.
    EShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;

    // The program's switches.
    bool m_bTestMode = false;
    qint64 m_nPerformanceLimit = 0;
    bool m_bEndAfterStart = false;
    QString m_strReportPath;
    QString m_strTestRegistry;
    int m_nMcpPort = 0;

private:
    void ParseFrameworkParam(const QString& strParam, bool bSwitch, bool bLast);
    void ParseLast(bool bLast);
};
