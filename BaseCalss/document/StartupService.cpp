#include "BaseCalss/document/StartupService.h"

#include "BaseCalss/model/EnumTexts.h"

#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/files/MemMapFile.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DefaultFolders.h"
#include "foundation/Logger.h"
#include "foundation/ModuleVersion.h"
#include "foundation/ProgramFolders.h"
#include "foundation/RecentFileAndURLList.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceModule.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/TraceScope.h"
#include "foundation/UnattendedMode.h"

#include <QDir>
#include <QFileInfo>

namespace
{

constexpr qint64 nReviewDelaySeconds = 7 * 86400;
constexpr int nHandOverBytes = 4;
// "NextReview" is a value of the program key itself; earlier versions kept it in the key's
// "Settings" subkey, where it is still read while the program key holds none.
const char16_t* const pszOldReviewKey = u"SOFTWARE\\Velmorax\\Velmorax Project 10.0\\Settings";
const char16_t* const pszReviewValue = u"NextReview";

} // namespace

const QString& CStartupService::InstanceName()
{
    static const QString strName = QStringLiteral("7D6D1F53-9B54-4FD7-BBA7-CA4F510583FE");
    return strName;
}

const QString& CStartupService::HandOverName()
{
    static const QString strName = QStringLiteral("Kalmoro.source");
    return strName;
}

CStartupService::~CStartupService()
{
    Release();
}

void CStartupService::LoadConnectionAndFolders()
{
    CTraceScope trace(u"CStartupService::LoadConnectionAndFolders");
    LoadSisConnectionSettings();
    LoadDefaultFolders();
    LoadReferenceFileSetting();
}

int CStartupService::CountInstance()
{
    g_nInstance = m_counter.Register(InstanceName());
    return g_nInstance;
}

void CStartupService::SetUpTrace()
{
    QDir().mkpath(GetProgramDataFolder());
    const QString strLevel = qEnvironmentVariable("KALMORO_TRACE_LEVEL");
    bool bNumber = false;
    const int nLevel = strLevel.trimmed().toInt(&bNumber);
    if (!bNumber)
        return;
    theLogger.m_nLevel = nLevel;
    theLogger.m_strPath = CLogger::GetLogFilePath();
    theLogger.m_nCount = 0;
}

QString CStartupService::GetLanguageCode(quint16 nLanguage)
{
    return ::GetLanguageCode(nLanguage).toLower();
}

void CStartupService::ReadVersionValues()
{
    SModuleVersion executable;
    GetModulePath(executable);
    g_wVersionMajor = executable.nFileVersion[0];
    g_wVersionMinor = executable.nFileVersion[1];
    g_wVersionBuild = executable.nFileVersion[2];
    g_wVersionRevision = executable.nFileVersion[3];
    g_nBuildNumber = g_wVersionBuild;
    if (!theResourceModule.GetPath().isEmpty()) {
        SModuleVersion module;
        GetModulePath(module, theResourceModule.GetPath());
        if (module.nLanguage != 0)
            g_wLanguage = module.nLanguage;
    }
    g_nLanguageId = g_wLanguage;
    g_strLanguage = GetLanguageCode(g_wLanguage);
}

QString CStartupService::ConvertShortDateFormat(const QString& strLocaleFormat)
{
    if (!strLocaleFormat.contains(u'.') && !strLocaleFormat.contains(u'/') && !strLocaleFormat.contains(u'-'))
        return QString();
    QString strFormat = strLocaleFormat.toLower();
    strFormat.replace(QStringLiteral("dd"), QStringLiteral("d"));
    strFormat.replace(QStringLiteral("mm"), QStringLiteral("m"));
    strFormat.replace(QStringLiteral("yyyy"), QStringLiteral("y"));
    strFormat.replace(QStringLiteral("yy"), QStringLiteral("y"));
    QString strResult;
    for (const QChar c : strFormat) {
        if (c == u'd' || c == u'm' || c == u'y')
            strResult += u'%';
        strResult += c;
    }
    return strResult.size() == 8 ? strResult : QString();
}

void CStartupService::ReadShortDateFormat(const QString& strLocaleFormat)
{
    const QString strFormat = ConvertShortDateFormat(strLocaleFormat);
    if (!strFormat.isEmpty())
        g_settings.strShortDateFormat = strFormat;
}

void CStartupService::ParseCommandLine(const QStringList& listArguments)
{
    m_commandLine.ParseCommandLine(listArguments);
}

void CStartupService::DetectFirstStart()
{
    if (!m_commandLine.m_strFileName.isEmpty() || m_commandLine.m_nMcpPort > 0) {
        g_bFirstStart = false;
        return;
    }
    CMemMapFile handOver;
    g_bFirstStart = !handOver.Open(HandOverName(), HandOverName() + QStringLiteral(".mutex"), nHandOverBytes);
    handOver.Close();
}

void CStartupService::ApplyTestValues()
{
    g_bTestMode = m_commandLine.m_bTestMode;
    g_nPerformanceLimit = int(quint32(m_commandLine.m_nPerformanceLimit & 0xFFFFFFFF));
    g_strTestRegistry = m_commandLine.m_strTestRegistry;
    g_strTestReport = m_commandLine.m_strReportPath;
    if (QFileInfo(m_commandLine.m_strFileName).suffix().compare(QStringLiteral("tcs"), Qt::CaseInsensitive) == 0) {
        g_bTestMode = true;
        g_bTestModeDialogs = true;
        g_bTestModeSheets = true;
        m_commandLine.m_nShellCommand = CVelmCommandLineInfo::FileOpen;
    }
}

qint64 CStartupService::ReadNextReviewTime()
{
    const QString strValue = QString::fromUtf16(pszReviewValue);
    for (const char16_t* pszKey : {VELM_REGISTRY_KEY, pszOldReviewKey}) {
        CRegistryKey key;
        key.SetRootKey(HKEY_CURRENT_USER, KEY_READ);
        if (key.SetKey(QString::fromUtf16(pszKey)) && key.HasValue(strValue))
            return key.ReadInt64(strValue, -1);
    }
    return -1;
}

void CStartupService::WriteNextReviewTime(qint64 timeNext)
{
    const QString strValue = QString::fromUtf16(pszReviewValue);
    CRegistryKey key;
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.SetKey(QString::fromUtf16(VELM_REGISTRY_KEY), true) || !key.WriteInt64(strValue, timeNext))
        return;
    // The value of the old place is superseded.
    if (key.SetKey(QString::fromUtf16(pszOldReviewKey)))
        key.DeleteValue(strValue);
}

const QString& CStartupService::CloudAddress()
{
    static const QString strAddress = QStringLiteral("https://cloud.velmorax.com");
    return strAddress;
}

const QString& CStartupService::CloudSampleName()
{
    static const QString strName = QStringLiteral("Sample project");
    return strName;
}

void CStartupService::AddCloudSample(CRecentFileAndURLList& list) const
{
    if (!g_settings.bRegisteredCloud || !list.GetAt(0).isEmpty())
        return;
    list.Add(FormatSisDocumentReference(CloudAddress(), SisKindProject, g_nClientId, 3, CloudSampleName(), 0, 1, 0, -1,
                                        -1, 0, 0));
}

void CStartupService::InitReviewTime()
{
    if (ReadNextReviewTime() == -1)
        WriteNextReviewTime(GetTodayModelTime() + nReviewDelaySeconds);
}

void CStartupService::InitSourceHandOver()
{
    g_nSourceHandOver = g_reference.IsDB() ? 6 : 0;
}

void CStartupService::Run(const QStringList& listArguments, const QString& strLocaleFormat)
{
    LoadConnectionAndFolders();
    CountInstance();
    SetUpTrace();
    ReadVersionValues();
    ReadShortDateFormat(strLocaleFormat);
    ParseCommandLine(listArguments);
    DetectFirstStart();
    ApplyTestValues();
    InitReviewTime();
    InitSourceHandOver();
}

void CStartupService::Release()
{
    if (m_counter.IsRegistered())
        m_counter.Release();
}

int CStartupService::ExitCode(int nFrameworkCode) const
{
    return g_bTestMode ? g_nTestResult : nFrameworkCode;
}
