// Selecting another task in the properties panel on a 5,000-task project: the time from the
// document's hand-over (context and kind) until the panel shows the new task's pages, with the
// general page active (the case every selection in the Gantt list hits) and with the links
// and user-field pages active. Target: under 50 ms per selection.
// Then the employee page of a new task on a 10,000-employee pool: its enabled list on the first
// load (the pool searched) and from the cache. Targets: 200 ms and 50 ms.
//   velm_properties_panel_bench [TASKS [SELECTIONS]]     (default 5000 200)
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxPropertySheet.h"
#include "dialogs/SuperDialog.h"
#include "dialogs/TaskLinksPage.h"
#include "dialogs/TaskResourcePage.h"
#include "dialogs/UserFieldPage.h"
#include "foundation/ResourceModule.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "BenchPools.h"
#include "BenchTasks.h"

namespace
{
constexpr qint64 nDay = 86400;
constexpr qint64 timeStart = 1782864000; // 2026-07-01

void Report(const char* pszName, std::vector<double> values, double dTarget)
{
    std::sort(values.begin(), values.end());
    const double dMedian = values[values.size() / 2];
    const double dWorst = values.back();
    std::printf("%-28s median %7.2f ms  p95 %7.2f ms  max %7.2f ms  target %4.0f ms  %s\n", pszName, dMedian,
                values[values.size() * 95 / 100], dWorst, dTarget, dMedian < dTarget ? "met" : "MISSED");
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int nTasks = argc > 1 ? std::max(2, std::atoi(argv[1])) : 5000;
    const int nSelections = argc > 2 ? std::max(10, std::atoi(argv[2])) : 200;
    if (!LoadResourceModule().IsOk())
        std::printf("resource module not found: the panel runs without its templates\n");

    auto pPool = bench::MakeCalendarPool("08:00-12:00,13:00-17:00");
    CPack root;
    bench::SetUpRoot(&root, pPool.get(), timeStart);
    std::vector<CTask*> tasks;
    for (int n = 0; n < nTasks; ++n) {
        CPack* pPack = n % 50 == 0 ? bench::AddPack(&root, 100000 + n / 50) : root.m_packs.GetTail();
        const qint64 t = timeStart + (n % 200) * nDay;
        tasks.push_back(bench::AddTask(pPack, n + 1, t, t + 2 * nDay, 16 * 3600));
    }
    for (int n = 1; n < nTasks; n += 3) {
        auto* pSerial = new CSerial(tasks[size_t(n - 1)], tasks[size_t(n)], 0);
        root.m_serials.AddTail(pSerial);
    }

    CSuperDialog panel;
    panel.Create();
    panel.resize(1088, 235);
    panel.show();
    QCoreApplication::processEvents();
    std::mt19937 random(5000);
    {
        SPropertiesContext context;
        context.pMainPack = &root;
        context.pTask = tasks.front();
        panel.SetContext(context);
        panel.SetType(0, 0, 0);
    }
    CVelmoraxPropertySheet* pSheet = panel.GetSheet();
    const int arrPages[] = {0, pSheet->GetPageIndex(panel.GetTaskLinksPage()),
                            pSheet->GetPageIndex(panel.GetUserFieldPage())};
    for (int nCase = 0; nCase < 3; ++nCase) {
        const int nPage = arrPages[nCase];
        std::vector<double> values;
        for (int i = 0; i < nSelections; ++i) {
            CTask* pTask = tasks[random() % tasks.size()];
            QElapsedTimer timer;
            timer.start();
            SPropertiesContext context;
            context.pMainPack = &root;
            context.pTask = pTask;
            panel.SetContext(context);
            panel.SetType(0, 0, i == 0 ? nPage : -1);
            QCoreApplication::processEvents();
            values.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        static const char* const arrNames[] = {"select task, general page", "select task, links page",
                                               "select task, user fields"};
        Report(arrNames[nCase], values, 50);
    }
    panel.SetType(5, 0, -1);
    root.m_serials.RemoveAllDelete();

    // The employee page of a new task on a large pool.
    const int nEmployees = 10000;
    auto pEmployees = bench::MakeEmployeePool(nEmployees, 20, "08:00-12:00,13:00-17:00");
    CPack staffed;
    bench::SetUpRoot(&staffed, pEmployees.get(), timeStart);
    CTask* pNew = bench::AddTask(&staffed, 1, timeStart, timeStart + 2 * nDay, 16 * 3600);
    CTaskResourcePage* pEmployeePage = panel.GetTaskResourcePage(2);
    auto showEmployeePage = [&] {
        SPropertiesContext context;
        context.pMainPack = &staffed;
        context.pTask = pNew;
        panel.SetContext(context);
        panel.SetType(0, 0, -1);
        panel.SetActivePage(pSheet->GetPageIndex(pEmployeePage));
        QCoreApplication::processEvents();
    };
    showEmployeePage();
    const int nTrials = std::max(5, nSelections / 20);
    std::vector<double> first;
    std::vector<double> cached;
    for (int i = 0; i < nTrials; ++i) {
        panel.SetType(5, 0, -1);
        panel.ClearResource();
        QElapsedTimer timer;
        timer.start();
        showEmployeePage();
        first.push_back(double(timer.nsecsElapsed()) / 1e6);
        panel.SetType(5, 0, -1);
        timer.restart();
        showEmployeePage();
        cached.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("employee page: %d of %d employees listed\n", pEmployeePage->GetEnableList()->GetRowCount(),
                nEmployees);
    Report("employee list, first load", first, 200);
    Report("employee list, from cache", cached, 50);
    panel.SetType(5, 0, -1);
    return 0;
}
