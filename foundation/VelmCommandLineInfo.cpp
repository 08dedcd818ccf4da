#include "foundation/VelmCommandLineInfo.h"

#include "foundation/Logger.h"
#include "foundation/NumberText.h"
#include "foundation/ProgramFolders.h"

namespace
{

constexpr int nMaxPort = 65535;

// The leading decimal digits after the prefix, 0 when there are none.
qint64 LeadingNumber(const QString& strText)
{
    qint64 nValue = 0;
    for (const QChar c : strText) {
        if (!c.isDigit())
            break;
        nValue = nValue * 10 + c.digitValue();
        if (nValue > 0x7FFFFFFF)
            break;
    }
    return nValue;
}

} // namespace

void CVelmCommandLineInfo::ParseCommandLine(const QStringList& listArguments)
{
    for (qsizetype i = 0; i < listArguments.size(); ++i) {
        const QString& strArgument = listArguments[i];
        const bool bSwitch = strArgument.startsWith(u'-');
        ParseParam(bSwitch ? strArgument.mid(1) : strArgument, bSwitch, i + 1 == listArguments.size());
    }
}

void CVelmCommandLineInfo::ParseParam(const QString& strParam, bool bSwitch, bool bLast)
{
    if (!bSwitch) {
        ParseFrameworkParam(strParam, bSwitch, bLast);
        return;
    }
    if (strParam.startsWith(QStringLiteral("mcp"))) {
        m_nMcpPort = nDefaultMcpPort;
        if (strParam.startsWith(QStringLiteral("mcp:"))) {
            // A number beyond the port range is no port (it would wrap into one).
            const qint64 nPort = LeadingNumber(strParam.mid(4));
            m_nMcpPort = nPort <= nMaxPort ? int(nPort) : 0;
            if (nPort > nMaxPort)
                theLogger.Log(1000, u"The MCP port %s is beyond %d and refused", strParam.mid(4), nMaxPort);
        }
    } else if (strParam.startsWith(u't')) {
        m_bTestMode = true;
        if (strParam.startsWith(QStringLiteral("t:")))
            m_strTestRegistry = strParam.mid(2);
    } else if (strParam.startsWith(QStringLiteral("r:"))) {
        m_strReportPath = strParam.mid(2);
    } else if (strParam.startsWith(QStringLiteral("e:"))) {
        m_nPerformanceLimit = LeadingNumber(strParam.mid(2));
    } else if (strParam.startsWith(QStringLiteral("l:"))) {
        // Read as atoi reads it: "-1" is a threshold that lets every level through.
        theLogger.m_nLevel = ReadLeadingInt(strParam.mid(2));
        theLogger.m_strPath = GetProgramDataFolder() + QStringLiteral("/Kalmoro.log");
        theLogger.m_nCount = 0;
    } else if (strParam == u"z") {
        m_bEndAfterStart = true;
    } else {
        ParseFrameworkParam(strParam, bSwitch, bLast);
        return;
    }
    ParseLast(bLast);
}

void CVelmCommandLineInfo::ParseFrameworkParam(const QString& strParam, bool bSwitch, bool bLast)
{
    if (!bSwitch) {
        if (m_nShellCommand == FilePrintTo && m_strPrinterName.isEmpty() && !m_strFileName.isEmpty())
            m_strPrinterName = strParam;
        else if (m_strFileName.isEmpty())
            m_strFileName = strParam;
    } else if (strParam.compare(QStringLiteral("pt"), Qt::CaseInsensitive) == 0) {
        m_nShellCommand = FilePrintTo;
    } else if (strParam.compare(QStringLiteral("p"), Qt::CaseInsensitive) == 0) {
        m_nShellCommand = FilePrint;
    } else if (strParam.compare(QStringLiteral("dde"), Qt::CaseInsensitive) == 0) {
        m_nShellCommand = FileDDE;
    } else if (strParam.compare(QStringLiteral("Automation"), Qt::CaseInsensitive) == 0 ||
               strParam.compare(QStringLiteral("Embedding"), Qt::CaseInsensitive) == 0) {
        m_bRunAutomated = strParam.compare(QStringLiteral("Automation"), Qt::CaseInsensitive) == 0;
        m_bRunEmbedded = !m_bRunAutomated;
        m_bShowSplash = false;
        m_nShellCommand = AppAutomation;
    } else if (strParam.compare(QStringLiteral("Register"), Qt::CaseInsensitive) == 0 ||
               strParam.compare(QStringLiteral("Regserver"), Qt::CaseInsensitive) == 0) {
        m_nShellCommand = AppRegister;
    } else if (strParam.compare(QStringLiteral("Unregister"), Qt::CaseInsensitive) == 0 ||
               strParam.compare(QStringLiteral("Unregserver"), Qt::CaseInsensitive) == 0) {
        m_nShellCommand = AppUnregister;
    } else if (strParam.compare(QStringLiteral("RestartByRestartManager"), Qt::CaseInsensitive) == 0) {
        m_nShellCommand = RestartByRestartManager;
    }
    ParseLast(bLast);
}

void CVelmCommandLineInfo::ParseLast(bool bLast)
{
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.isEmpty())
        m_nShellCommand = FileOpen;
}
