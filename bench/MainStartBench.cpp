// Start of the program to the first paint of its window, with a generated project on the
// command line: the plain and the realistic 10,000-task projects of the document benchmarks
// (BenchDocumentProject.h), each written with its pool as the user's pool file. Every run is
// a process of its own (this program started again with --child), which goes through the
// application's start with the switch "z" (window shown and painted once, then the end) and
// prints how long each part took; the parent prints the medians. The view window of the
// Gantt view is measured as far as it is part of the program. Targets: up to 10,000 tasks
// under 0.5 s to the first paint; above, under 2 s to the first paint and 3 s for the whole
// process. Beside the wall-clock times the processor time of the start (all threads) is
// printed, which a machine busy with other work inflates far less, and the start's phases
// (resource pool, window build, file read, model build, passes at load, view set-up, list
// rows, chart shapes, first paint): when each was first entered and the time spent in it,
// medians over the runs.
//   velm_main_start_bench [TASKS [RUNS [plain|realistic]]]   (default 10000 5, both kinds)
// With VELM_BENCH_EAGER_ROWS=1 in the environment the Gantt list writes every row's cells
// while it builds (the way before rows were written when needed), for comparison; with
// VELM_BENCH_GRAB=FILE a child saves its window as painted at the end of the start (PNG).
//   velm_main_start_bench --write-fixture DIR N [realistic]   a project of N tasks (plain or
//                                                 realistic) as DIR/small.kpj, its pool beside it
//   velm_main_start_bench --resave FILE OUT        opens FILE as the start does (its pool the
//                                                 Kalmoro.xml beside it) and saves it as OUT, the
//                                                 times of the read and of the last update left
//                                                 out, to compare what two builds make of a file
#include "BaseCalss/document/ProgramState.h"
#include "Main/KalmoroApp.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "foundation/StartPhases.h"
#include "platform/HugePageHeap.h"
#include "views/BaseWnd.h"
#include "views/GanttListCtrl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstring>
#include <ctime>
#include <map>

#include "BenchDocumentProject.h"

namespace
{
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Report(const char* pszName, const std::vector<double>& values, double dTarget)
{
    const double dMedian = Median(values);
    std::printf("%-24s median %9.1f ms  min %9.1f ms  max %9.1f ms  target %7.0f ms  %s\n", pszName, dMedian,
                *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
                dTarget, dMedian < dTarget ? "met" : "MISSED");
}

// Writes the generated project and its pool (as DIR/Kalmoro.xml) into the folder.
bool WriteProject(const QString& strFolder, const QString& strName, int nTasks, bool bRealistic)
{
    g_nSourceHandOver = 0;
    auto pPool = MakePool(bRealistic);
    g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
    g_reference.BuildCaches();
    QDir().mkpath(strFolder);
    {
        QFile pool(QDir(strFolder).filePath(QStringLiteral("Kalmoro.xml")));
        if (!pool.open(QIODevice::WriteOnly))
            return false;
        pool.write(g_reference.m_pXmlDocument.SaveToBytes());
    }
    CKalmoroDoc doc;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    Generate(pMain, &g_reference, nTasks, bRealistic);
    pMain->m_nId = 0;
    pMain->m_strName = strName;
    pMain->InvalidateIndex();
    pMain->RebuildTime(3, true);
    const bool bSaved = doc.OnSaveDocument(QDir(strFolder).filePath(strName + QStringLiteral(".kpj")));
    doc.OnCloseDocument();
    return bSaved;
}

// Opens the project through the document, passes at load included, and saves it again.
bool ResaveProject(const QString& strPath, const QString& strOut)
{
    g_nSourceHandOver = 0;
    QFile pool(QFileInfo(strPath).dir().filePath(QStringLiteral("Kalmoro.xml")));
    if (!pool.open(QIODevice::ReadOnly))
        return false;
    g_reference.m_pXmlDocument.LoadXml(QString::fromUtf8(pool.readAll()));
    g_reference.BuildCaches();
    CKalmoroDoc doc;
    if (!doc.OnOpenDocument(strPath))
        return false;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    pMain->m_timeRead = 0;
    pMain->m_timeUpdate = 0;
    const bool bSaved = doc.OnSaveDocument(strOut);
    doc.OnCloseDocument();
    return bSaved;
}

// One start in this process: prints a line "phase NAME FIRST TOTAL" per phase of the start,
// then "figures INIT PAINTED TASKS WINDOW RUNNING CPU", the times in milliseconds.
int RunChild(int argc, char** argv, const QString& strProject)
{
    CStartPhases::StartClock();
    const std::clock_t cpuStart = std::clock();
    if (qEnvironmentVariableIntValue("VELM_BENCH_EAGER_ROWS") == 1)
        CGanttListCtrl::SetLazyRowsDefault(false);
    QElapsedTimer clock;
    clock.start();
    QApplication application(argc, argv);
    g_bSilent = true;
    const qint64 nApplication = clock.elapsed();
    CKalmoroApp app;
    const bool bRunning = app.InitInstance({QStringLiteral("-z"), strProject});
    const qint64 nShown = clock.elapsed();
    const long long nCpu = static_cast<long long>((std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC);
    CMainFrame* pFrame = app.GetMainFrame();
    int nTasks = -1;
    QString strWindow;
    // The window as painted, to compare two builds' pictures.
    if (const QString strGrab = qEnvironmentVariable("VELM_BENCH_GRAB"); pFrame && !strGrab.isEmpty())
        pFrame->grab().save(strGrab);
    if (pFrame) {
        nTasks = int(pFrame->GetDocument()->m_pBase->m_pMainPack->GetTaskCount());
        if (CBaseWnd* pWindow = pFrame->GetActiveView()->GetViewWindow())
            strWindow = pWindow->objectName();
    }
    app.ExitInstance(0);
    for (const CStartPhases::SPhase& phase : CStartPhases::GetPhases()) {
        QString strName = phase.strName;
        std::printf("phase %s %.1f %.1f\n", qPrintable(strName.replace(QLatin1Char(' '), QLatin1Char('_'))),
                    phase.dFirstMs, phase.dTotalMs);
    }
    std::printf("figures %lld %lld %d %s %d %lld\n", static_cast<long long>(nApplication),
                static_cast<long long>(nShown), nTasks, qPrintable(strWindow), bRunning ? 1 : 0, nCpu);
    return 0;
}

struct SStartFigures {
    std::vector<double> starts;    // process start to the painted window (inside the process)
    std::vector<double> processes; // whole process, exit included
    std::vector<double> cpu;       // processor time of the start to the painted window
    // Per phase of the start (in the order first seen): first entry and time inside, per run.
    std::vector<QString> phaseNames;
    std::map<QString, std::pair<std::vector<double>, std::vector<double>>> phases;
    int nTasks = -1;
    QString strWindow;
};

bool RunStarts(const QString& strProject, int nRuns, const QString& strHome, SStartFigures& figures)
{
    for (int nRun = 0; nRun < nRuns; ++nRun) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), strHome);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), strHome + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), strHome + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), strHome + QStringLiteral("/run"));
        child.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), strProject});
        if (!child.waitForFinished(120000))
            return false;
        const double dProcess = double(clock.elapsed());
        const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
        for (const QByteArray& line : lines) {
            const QList<QByteArray> phase = line.split(' ');
            if (phase.size() != 4 || phase[0] != "phase")
                continue;
            const QString strName = QString::fromUtf8(phase[1]).replace(QLatin1Char('_'), QLatin1Char(' '));
            if (!figures.phases.count(strName))
                figures.phaseNames.push_back(strName);
            figures.phases[strName].first.push_back(phase[2].toDouble());
            figures.phases[strName].second.push_back(phase[3].toDouble());
        }
        const QList<QByteArray> fields = lines.last().split(' ');
        if (fields.size() < 7 || fields[0] != "figures" || fields[5] != "0") {
            std::fprintf(stderr, "start did not end as the switch asks: %s\n",
                         child.readAllStandardError().constData());
            return false;
        }
        figures.starts.push_back(fields[2].toDouble());
        figures.processes.push_back(dProcess);
        figures.cpu.push_back(fields[6].toDouble());
        figures.nTasks = fields[3].toInt();
        figures.strWindow = QString::fromUtf8(fields[4]);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        // As the program's own start does (VELM_HUGE_PAGE_HEAP=0 measures without it).
        CHugePageHeap::RestartIfUseful(argv);
        return RunChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    if (argc >= 4 && std::strcmp(argv[1], "--write-fixture") == 0) {
        const bool bRealistic = argc > 4 && std::strcmp(argv[4], "realistic") == 0;
        return WriteProject(QString::fromLocal8Bit(argv[2]), QStringLiteral("small"), std::atoi(argv[3]), bRealistic)
                   ? 0
                   : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--resave") == 0)
        return ResaveProject(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nRuns = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
    const char* pszKind = argc > 3 ? argv[3] : "";
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString strDataFolder = home.filePath(QStringLiteral(".local/share/Velmorax Project"));
    for (const bool bRealistic : g_projectKinds) {
        if (*pszKind && std::strcmp(pszKind, ProjectKindName(bRealistic)) != 0)
            continue;
        if (!WriteProject(strDataFolder, QStringLiteral("bench"), nTasks, bRealistic)) {
            std::fprintf(stderr, "project not written\n");
            return 1;
        }
        SStartFigures figures;
        if (!RunStarts(QDir(strDataFolder).filePath(QStringLiteral("bench.kpj")), nRuns, home.path(), figures))
            return 1;
        std::printf("%s project: %d tasks opened, view window %s\n", ProjectKindName(bRealistic), figures.nTasks,
                    qPrintable(figures.strWindow));
        const bool bLarge = nTasks > 10000;
        Report("start to first paint", figures.starts, bLarge ? 2000 : 500);
        Report("  processor time", figures.cpu, bLarge ? 2000 : 500);
        Report("whole process", figures.processes, bLarge ? 3000 : 1500);
        for (const QString& strName : figures.phaseNames) {
            const auto& phase = figures.phases[strName];
            std::printf("  phase %-20s first entered at %8.1f ms, inside %8.1f ms (medians)\n", qPrintable(strName),
                        Median(phase.first), Median(phase.second));
        }
        std::fflush(stdout);
    }
    return 0;
}
