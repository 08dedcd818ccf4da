// The pool editor on a pool of 10,000 employees: the time from constructing the sheet over a
// copy of the pool until its employee page shows every employee, and the time a filter word
// takes to refill that page (one word matching all employees, one matching a few). Targets:
// opening under 1 s, a refill under 200 ms. Also the time selecting a row takes until the
// record pane shows that employee (target 50 ms), over rows spread through the list.
//   velm_pool_editor_bench [EMPLOYEES [ROUNDS]]     (default 10000 5)
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/ResourceSheet.h"
#include "foundation/ResourceModule.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchPools.h"

namespace
{
void Report(const char* pszName, std::vector<double> values, double dTarget)
{
    std::sort(values.begin(), values.end());
    const double dMedian = values[values.size() / 2];
    std::printf("%-34s median %8.2f ms  max %8.2f ms  target %5.0f ms  %s\n", pszName, dMedian, values.back(), dTarget,
                dMedian < dTarget ? "met" : "MISSED");
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int nEmployees = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;
    const int nRounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (!LoadResourceModule().IsOk())
        std::printf("resource module not found: the sheet runs without its templates\n");
    auto pPool = bench::MakeEmployeePool(nEmployees, 20, "08:00-12:00;13:00-17:00");

    std::vector<double> arrOpen, arrAll, arrFew, arrClear, arrSelect;
    int nRows = 0;
    for (int nRound = 0; nRound < nRounds; ++nRound) {
        QElapsedTimer timer;
        timer.start();
        CResourceSheet sheet(25915, CResourceSheet::StartPageOfKind(2));
        sheet.m_reference.CopyFrom(*pPool);
        sheet.m_reference.BuildCaches();
        sheet.Create();
        sheet.show();
        CResourcePage* pPage = sheet.GetResourcePage(2);
        QApplication::processEvents();
        if (pPage->GetList()->GetRowCount() < nEmployees)
            pPage->OnReload();
        arrOpen.push_back(double(timer.nsecsElapsed()) / 1e6);
        nRows = pPage->GetList()->GetRowCount();

        // Selecting rows spread over the list fills the record pane.
        CVelmoraxListCtrlExt* pList = pPage->GetList();
        for (int i = 1; i <= 20; ++i) {
            const int nRow = int(qint64(pList->GetRowCount() - 2) * i / 21);
            timer.restart();
            pList->SetSelectedItem(nRow);
            QApplication::processEvents();
            arrSelect.push_back(double(timer.nsecsElapsed()) / 1e6);
        }

        for (auto [pszFilter, pArr] : {std::pair{"E", &arrAll}, std::pair{"123", &arrFew}, std::pair{"", &arrClear}}) {
            pPage->m_strFilter = QString::fromLatin1(pszFilter);
            timer.restart();
            pPage->ReloadItems(-1, true);
            pArr->push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        sheet.reject();
    }
    std::printf("pool editor, %d employees, %d rounds, %d rows shown\n", nEmployees, nRounds, nRows);
    Report("open sheet on the employee page", arrOpen, 1000);
    Report("filter \"E\" (every employee)", arrAll, 200);
    Report("filter \"123\" (a few)", arrFew, 200);
    Report("filter cleared", arrClear, 200);
    Report("select a row, record pane filled", arrSelect, 50);
    return 0;
}
