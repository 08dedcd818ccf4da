// The Excel export of a Gantt view of 10,000 tasks (packs of 100, tasks of one to ten days
// over two years, each with an employee): the Gantt list reloaded in a view window beside
// the Gantt chart pane, then CBaseWnd::ExportExcel into a temporary file: the list's rows and
// shown columns, the chart's effort per period of the third scale row, and the save. Prints
// the median and worst of 7 exports on the wall clock and as the thread's processor time,
// with the sheet's size and the file's bytes.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/Settings.h"
#include "views/BaseWnd.h"
#include "views/GanttCtrl.h"
#include "views/GanttListCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "BenchPools.h"
#include "BenchTasks.h"

namespace
{
constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;
constexpr int nRuns = 7;
// Zoom level whose third scale row has weeks: two years give about 105 columns.
constexpr int nScalePosition = 8;

double ThreadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

class CExportWindow : public CBaseWnd
{
public:
    void SetPanes(CBaseCtrl* pList, CBaseCtrl* pChart)
    {
        m_pList = pList;
        m_pChart = pChart;
    }
    CBaseCtrl* GetLeftCtrl() const override { return m_pList; }
    CBaseCtrl* GetListCtrl() const override { return m_pList; }
    CBaseCtrl* GetChartCtrl() const override { return m_pChart; }

private:
    CBaseCtrl* m_pList = nullptr;
    CBaseCtrl* m_pChart = nullptr;
};

void Measure(int nTasks)
{
    std::unique_ptr<CResourceReference> pPool = bench::MakeEmployeePool(50, 5, "08:00-12:00;13:00-17:00", 2030);
    auto pRoot = std::make_unique<CPack>();
    bench::SetUpRoot(pRoot.get(), pPool.get(), timeProjectStart);
    CBase base;
    CPack* pOwnMain = base.m_pMainPack;
    base.m_pMainPack = pRoot.get();
    base.m_pPack = pRoot.get();
    base.m_typeControl = 2;
    pRoot->GetConfig()->m_nScalePosTime = nScalePosition;
    std::mt19937 random(51);
    const qint64 nSpan = 2 * 365 * 86400LL;
    qint64 nId = 2;
    CPack* pPack = nullptr;
    CTask* pLast = nullptr;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0) {
            pPack = bench::AddPack(pRoot.get(), nId++);
            pPack->m_strName = QStringLiteral("Pack %1").arg(i / 100);
        }
        const qint64 tDay = timeProjectStart + nSpan * i / nTasks / 86400 * 86400;
        const qint64 tStart = tDay + 8 * 3600;
        const int nDays = 1 + int(random() % 10);
        const qint64 tFinish = tStart + (nDays - 1) * 86400 + 9 * 3600;
        pLast = bench::AddTask(pPack, nId++, tStart, tFinish, nDays * nDayWork);
        pLast->m_strName = QStringLiteral("Task %1").arg(i);
        bench::AssignEmployee(pLast, bench::EmployeeId(i % 50), nDays * nDayWork);
    }
    for (CPack* p : pRoot->m_packs) {
        p->m_timeStart = p->m_tasks.GetHead()->m_timeStart;
        p->m_timeFinish = p->m_tasks.GetTail()->m_timeFinish;
    }
    pRoot->m_timeFinish = pLast->m_timeFinish;
    pRoot->InvalidateIndex();
    CControlConfig* pLayout = base.GetControlConfig(false);
    pLayout->m_strColumnWidths.clear();
    pLayout->m_strColumnVisibles.clear();
    pLayout->m_strColumnOrders.clear();

    QWidget host;
    host.resize(1600, 900);
    auto* pWindow = new CExportWindow;
    pWindow->SetBase(&base);
    pWindow->Create(&host, QRect(0, 0, 1600, 900));
    auto* pList = new CGanttListCtrl(2, pWindow);
    pList->SetBase(&base);
    auto* pChart = new CGanttCtrl(2, pWindow);
    pChart->SetBase(&base);
    pWindow->SetPanes(pList, pChart);
    pList->Create(pWindow, QRect(0, 0, 600, 860), 22170);
    pChart->Create(pWindow, QRect(600, 0, 1000, 860), 22160);
    pList->Reload();

    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("gantt.xls"));
    std::vector<double> wall;
    std::vector<double> cpu;
    bool bWritten = true;
    for (int n = 0; n < nRuns; ++n) {
        QElapsedTimer timer;
        timer.start();
        const double dCpu = ThreadMs();
        bWritten = pWindow->ExportExcel(strPath) && bWritten;
        cpu.push_back(ThreadMs() - dCpu);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%6d tasks, %d list rows: %s, %lld bytes\n", nTasks, pList->GetList().GetItemCount() - 3,
                bWritten ? "written" : "NOT WRITTEN", qlonglong(QFileInfo(strPath).size()));
    std::printf("  export  wall median %8.1f ms  worst %8.1f ms | cpu median %8.1f ms  worst %8.1f ms\n",
                wall[wall.size() / 2], wall.back(), cpu[cpu.size() / 2], cpu.back());
    delete pWindow;
    base.m_pMainPack = pOwnMain;
    base.m_pPack = pOwnMain;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_settings.Editor.dScaleStep = 1.0;
    g_settings.dDpiFactor = 1.0;
    std::printf("Excel export of a Gantt view, zoom level %d, %d runs\n", nScalePosition, nRuns);
    Measure(1000);
    Measure(10000);
    return 0;
}
