#pragma once

// The window-free steps of the program's start and end, in the order the application runs
// them: the server connection, default folders and pool-file setting; the count of
// running instances (g_nInstance, given back at the end); the trace log from the "l:"
// switch or KALMORO_TRACE_LEVEL (the data folder made first); version and language
// values; the short date format from the user's locale; first-start detection; the
// self-test values of the command line; the stored time of the review prompt; the
// hand-over kind a new document starts with; and the exit code. One object per process,
// owned by the application for its lifetime.
#include "foundation/VelmCommandLineInfo.h"
#include "platform/InstanceCounter.h"

#include <QString>
#include <QtGlobal>

class CRecentFileAndURLList;

class CStartupService
{
public:
    // The name the running instances are counted under.
    static const QString& InstanceName();
    // The hand-over memory of the instance that started this one.
    static const QString& HandOverName();

    CStartupService() = default;
    ~CStartupService();
    CStartupService(const CStartupService&) = delete;
    CStartupService& operator=(const CStartupService&) = delete;

    // Connection settings (RegisteredCloud comes with them), default folders, pool file.
    void LoadConnectionAndFolders();
    // Counts this instance into g_nInstance; 0 when the count cannot be taken.
    int CountInstance();
    // The trace level from KALMORO_TRACE_LEVEL (an "l:" switch sets it while parsing);
    // the data folder is created before anything is logged.
    void SetUpTrace();
    // g_wVersion*, g_wLanguage and g_strLanguage from the two modules' version blocks.
    void ReadVersionValues();
    // The settings' short date format from the locale's first short date format.
    void ReadShortDateFormat(const QString& strLocaleFormat);
    // Parses the arguments (without the program name).
    void ParseCommandLine(const QStringList& listArguments);
    // g_bFirstStart: no file, no MCP port and no hand-over memory.
    void DetectFirstStart();
    // The self-test values into the globals; a test-case file turns the self-test mode on.
    void ApplyTestValues();
    // With RegisteredCloud on and an empty list, the cloud's sample project becomes its
    // first entry (a server document reference of kind "project").
    void AddCloudSample(CRecentFileAndURLList& list) const;
    // Stores today + 7 days as the review time when none is stored.
    void InitReviewTime();
    // 6 for a pool of the integration server, else 0.
    void InitSourceHandOver();
    // All of the above in start-up order.
    void Run(const QStringList& listArguments, const QString& strLocaleFormat);
    // Gives the instance count back.
    void Release();
    // g_nTestResult in self-test mode, else the framework's code.
    int ExitCode(int nFrameworkCode) const;

    // The converted short date format ("%d.%m.%y"), or empty when the locale's does not fit.
    static QString ConvertShortDateFormat(const QString& strLocaleFormat);
    // The review time stored for the user; -1 when none is stored.
    static qint64 ReadNextReviewTime();
    static void WriteNextReviewTime(qint64 timeNext);
    // Whether the program runs as a packaged application installed from a store: never here.
    static bool IsStoreInstallation() { return false; }
    // The language's code in lower case ("de", "en", "ru"; empty for any other language).
    static QString GetLanguageCode(quint16 nLanguage);
    // The maker's cloud service and its sample project.
    static const QString& CloudAddress();
    static const QString& CloudSampleName();

    CVelmCommandLineInfo m_commandLine;

private:
    CInstanceCounter m_counter;
};
