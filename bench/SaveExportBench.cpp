// Speed of the project save and the two XML exports of the realistic generated project (see
// BenchDocumentProject.h), through the document's own commands as the window runs them: the
// project archive (OnSaveDocument: lock, archive, temporary file renamed over the target), the
// project XML (SaveXML) and the Microsoft Project XML (SaveMSP). A stand-in frame records every
// report of the status bar's progress that the work makes, so that beside the seconds per
// format the bench prints the longest stretch without a report (while the work holds the
// thread, the window repaints only at a report) with the percentages around it, and every
// stretch over a quarter of a second, and when the bar first reached each multiple of five
// percent. Prints the thread's processor time beside the wall clock's, which a busy machine
// stretches.
//   velm_save_export_bench [TASKS [FORMAT...]]   (default 100000, every format: kpj xml msp)
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/ProgramState.h"
#include "BenchDocumentProject.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <time.h>

#include <functional>

namespace
{

double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// One report of the progress: when (ms since the work began) and the percentage.
struct SReport {
    double dMs = 0;
    int nPercent = 0;
};

class CRecordedProgress : public CDocumentProgress
{
public:
    CRecordedProgress(const QElapsedTimer& clock, std::vector<SReport>& reports) : m_clock(clock), m_reports(reports) {}
    int GetPos() const override { return m_nPos; }
    void SetPos(int nPos) override
    {
        m_nPos = nPos;
        m_reports.push_back({double(m_clock.nsecsElapsed()) / 1e6, nPos});
    }
    void Close() override {}

private:
    const QElapsedTimer& m_clock;
    std::vector<SReport>& m_reports;
    int m_nPos = 0;
};

// The frame as the document reaches it: only its progress bar does anything.
class CRecordingFrame : public CMainFrameLink
{
public:
    QElapsedTimer m_clock;
    std::vector<SReport> m_reports;

    void RecalcCaption(const QString&) override {}
    void AddToRecentFileList(const QString&) override {}
    void UpdateZoomTimeSlider(int) override {}
    std::unique_ptr<CDocumentProgress> CreateProgressBar(const QString&, const QString&) override
    {
        return std::make_unique<CRecordedProgress>(m_clock, m_reports);
    }
    int ShowReviewDialog() override { return nReviewClosed; }
    bool ShowFeedbackDialog(QString&, QString&, QString&) override { return false; }
    qint64 ShellOpen(const QString&) override { return 0; }
    void WriteNextReviewTime(qint64) override {}
};

// Runs one format's command and prints its line: seconds, file size, reports, the longest
// stretch without a report and the stretches over 250 ms ("from%->to%: seconds").
bool Measure(CRecordingFrame& frame, const char* pszName, const QString& strPath,
             const std::function<bool(const QString&)>& save)
{
    frame.m_reports.clear();
    const double dCpuStart = ThreadSeconds();
    frame.m_clock.start();
    const bool bSaved = save(strPath);
    const double dTotal = double(frame.m_clock.nsecsElapsed()) / 1e6;
    const double dCpu = ThreadSeconds() - dCpuStart;
    if (!bSaved) {
        std::fprintf(stderr, "%s failed\n", pszName);
        return false;
    }
    std::vector<SReport> points;
    points.push_back({0, -1});
    points.insert(points.end(), frame.m_reports.begin(), frame.m_reports.end());
    points.push_back({dTotal, -1});
    double dLongest = 0;
    size_t nLongest = 1;
    QString strLong;
    for (size_t i = 1; i < points.size(); ++i) {
        const double dGap = points[i].dMs - points[i - 1].dMs;
        if (dGap > dLongest) {
            dLongest = dGap;
            nLongest = i;
        }
        if (dGap > 250)
            strLong += QStringLiteral(" %1%->%2%:%3s")
                           .arg(points[i - 1].nPercent)
                           .arg(points[i].nPercent)
                           .arg(dGap / 1000, 0, 'f', 2);
    }
    std::printf("%-20s %7.2f s (processor %6.2f s) %10lld bytes %5zu reports  longest pause %6.2f s (%d%% -> %d%%)  "
                "over 0.25 s:%s\n",
                pszName, dTotal / 1000, dCpu, static_cast<long long>(QFile(strPath).size()), frame.m_reports.size(),
                dLongest / 1000, points[nLongest - 1].nPercent, points[nLongest].nPercent,
                strLong.isEmpty() ? " none" : qPrintable(strLong));
    // When the bar first reached each multiple of five, for the time of each step.
    QString strReached;
    int nNext = 5;
    for (const SReport& report : frame.m_reports) {
        while (nNext <= 100 && report.nPercent >= nNext) {
            strReached += QStringLiteral(" %1%:%2").arg(nNext).arg(report.dMs / 1000, 0, 'f', 2);
            nNext += 5;
        }
    }
    std::printf("%-20s reached at (s):%s\n", "", qPrintable(strReached));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    QStringList listFormats;
    for (int i = 2; i < argc; ++i)
        listFormats << QString::fromLocal8Bit(argv[i]);
    const auto wanted = [&listFormats](const char* pszFormat) {
        return listFormats.isEmpty() || listFormats.contains(QLatin1StringView(pszFormat));
    };
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    g_nSourceHandOver = 0;
    auto pPool = MakePool(true);
    g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
    g_reference.BuildCaches();

    CRecordingFrame frame;
    CMainFrameLink* pPrevious = SetMainFrameLink(&frame);
    bool bDone = true;
    {
        CKalmoroDoc doc;
        CPack* pMain = doc.m_pBase->m_pMainPack;
        Generate(pMain, &g_reference, nTasks, true);
        pMain->m_nId = 0;
        pMain->InvalidateIndex();
        pMain->RebuildTime(3, true);
        std::printf("%s project, %d tasks, files in %s\n", ProjectKindName(true), nTasks, qPrintable(folder.path()));
        bDone = (!wanted("kpj") || Measure(frame, "project save (kpj)", folder.filePath(QStringLiteral("bench.kpj")),
                                           [&doc](const QString& strPath) { return doc.OnSaveDocument(strPath); })) &&
                (!wanted("xml") || Measure(frame, "project XML", folder.filePath(QStringLiteral("bench.xml")),
                                           [&doc](const QString& strPath) { return doc.SaveXML(strPath); })) &&
                (!wanted("msp") || Measure(frame, "Microsoft Project", folder.filePath(QStringLiteral("bench-msp.xml")),
                                           [&doc](const QString& strPath) { return doc.SaveMSP(strPath); }));
        doc.OnCloseDocument();
    }
    SetMainFrameLink(pPrevious);
    return bDone ? 0 : 1;
}
