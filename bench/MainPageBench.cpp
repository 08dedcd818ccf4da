// Page Down in the program's own window: a generated project (the plain and the realistic
// one of the document benchmarks, BenchDocumentProject.h) opened by the application's start
// on the offscreen screen (1920 x 1080), a task of the Gantt list selected with a click, then
// key presses of Page Down (and Down) as a person gives them, each followed by the events it
// queues and the paint of the window. So the figures take in what the window does for a
// selection move: the list, the chart, the properties panel with its working copy, the
// ribbon and the status bar. Prints the median, 90th percentile and worst time per press on
// the wall clock and as the thread's processor time, and how often the chart's row index
// was built during the presses (0 while the rows do not change).
//   velm_main_page_bench [TASKS [PRESSES [plain|realistic]]]   (default 100000 100, both kinds)
//   velm_main_page_bench --write DIR TASKS [realistic]   writes the project as DIR/bench.kpj
//                                                        and its pool as DIR/Kalmoro.xml
// Every kind runs in a process of its own (this program started again with --child).
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/model/Packs.h"
#include "Main/KalmoroApp.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "controls/MultiEditListCtrlExt.h"
#include "platform/ui/WindowMessage.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttChartRowIndex.h"
#include "views/GanttListColumn.h"
#include "views/GanttListCtrl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <time.h>

#include <cstring>

#include "BenchDocumentProject.h"

namespace
{
double ThreadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double Quantile(std::vector<double> values, double dShare)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * dShare))];
}

bool WriteProject(const QString& strFolder, int nTasks, bool bRealistic)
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
    pMain->m_strName = QStringLiteral("bench");
    pMain->InvalidateIndex();
    pMain->RebuildTime(3, true);
    const bool bSaved = doc.OnSaveDocument(QDir(strFolder).filePath(QStringLiteral("bench.kpj")));
    doc.OnCloseDocument();
    return bSaved;
}

// What a press queues (the list's notices, the panel, the chart's update) and the paint.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct SPresses {
    std::vector<double> wall;
    std::vector<double> cpu;
};

SPresses Press(int nKey, int nPresses)
{
    SPresses presses;
    for (int i = 0; i < nPresses; ++i) {
        QWidget* pFocus = QApplication::focusWidget();
        if (!pFocus)
            break;
        QElapsedTimer timer;
        timer.start();
        const double dCpu = ThreadMs();
        QTest::keyClick(pFocus, Qt::Key(nKey));
        Settle();
        presses.wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        presses.cpu.push_back(ThreadMs() - dCpu);
    }
    return presses;
}

void Print(const char* pszName, const SPresses& presses)
{
    std::printf("%-12s wall median %7.2f ms  p90 %7.2f ms  worst %7.2f ms | processor median %7.2f ms  p90 %7.2f ms\n",
                pszName, Quantile(presses.wall, 0.5), Quantile(presses.wall, 0.9), Quantile(presses.wall, 1.0),
                Quantile(presses.cpu, 0.5), Quantile(presses.cpu, 0.9));
}

int RunChild(int argc, char** argv, const QString& strProject, int nPresses)
{
    QApplication application(argc, argv);
    g_bSilent = true;
    CKalmoroApp app;
    if (!app.InitInstance({strProject})) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    CMainFrame* pFrame = app.GetMainFrame();
    pFrame->showNormal();
    pFrame->setGeometry(0, 0, 1920, 1080);
    Settle();
    auto* pWindow = dynamic_cast<CGanttBaseWnd*>(pFrame->GetActiveView()->GetViewWindow());
    if (!pWindow) {
        std::fprintf(stderr, "no Gantt view\n");
        return 1;
    }
    // Every pack open: a row for each task, as in the list benchmark.
    CPacks packs;
    pFrame->GetDocument()->m_pBase->m_pMainPack->GetAllPacks(packs);
    for (CPack* pPack : packs)
        pPack->m_bExpanded = 1;
    SendWindowMessage(pFrame->GetActiveView(), CKalmoroView::nMsgReloadCtrl, 0, 0);
    Settle();
    CGanttListCtrl* pGanttList = pWindow->GetGanttList();
    CMultiEditListCtrlExt& list = pGanttList->GetList();
    int nRow = 0;
    while (nRow < list.GetRowCount() && !pGanttList->GetTaskOfRow(nRow))
        ++nRow;
    const QRect rect = list.GetEditCellRect(nRow, list.GetDisplayIndex(CGanttListColumn::COLUMN_NAME));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      rect.center() - list.viewport()->geometry().topLeft());
    Settle();
    std::printf("%lld tasks, %d rows in the list, %d a page; the keys go to %s\n",
                static_cast<long long>(pFrame->GetDocument()->m_pBase->m_pMainPack->GetTaskCount()), list.GetRowCount(),
                list.GetCountPerPage(),
                QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nobody");
    const quint64 nBuilds = CGanttChartRowIndex::GetBuildCount();
    const SPresses downs = Press(Qt::Key_Down, nPresses);
    const quint64 nDownBuilds = CGanttChartRowIndex::GetBuildCount() - nBuilds;
    const SPresses pages = Press(Qt::Key_PageDown, nPresses);
    const quint64 nPageBuilds = CGanttChartRowIndex::GetBuildCount() - nBuilds - nDownBuilds;
    Print("Page Down", pages);
    Print("Down", downs);
    std::printf("row index built %llu times over %zu Page Down presses, %llu times over %zu Down presses\n",
                static_cast<unsigned long long>(nPageBuilds), pages.wall.size(),
                static_cast<unsigned long long>(nDownBuilds), downs.wall.size());
    std::fflush(stdout);
    app.ExitInstance(0);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    if (argc >= 4 && std::strcmp(argv[1], "--write") == 0) {
        const bool bRealistic = argc > 4 && std::strcmp(argv[4], "realistic") == 0;
        return WriteProject(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), bRealistic) ? 0 : 1;
    }
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int nPresses = std::max(1, argc > 2 ? std::atoi(argv[2]) : 100);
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
        if (!WriteProject(strDataFolder, nTasks, bRealistic)) {
            std::fprintf(stderr, "project not written\n");
            return 1;
        }
        std::printf("%s project\n", ProjectKindName(bRealistic));
        std::fflush(stdout);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QDir(strDataFolder).filePath(QStringLiteral("bench.kpj")),
                     QString::number(nPresses)});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            return 1;
    }
    return 0;
}
