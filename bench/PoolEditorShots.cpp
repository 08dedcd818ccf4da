// Shows one window of the pool editor over a small pool so that it can be looked at under a
// display server: the sheet on its calendar tab or its employee tab, or one of the period
// editors, or the record picker. It stays open until it is closed.
//   velm_pool_editor_shots sheet|calendar|cycle|exception|cost|picker
#include "controls/FPSMiniCalendarCtrl.h"
#include "dialogs/ChangeCalendarCycleDialog.h"
#include "dialogs/ChangeCalendarExeptionDialog.h"
#include "dialogs/ChangeCostDialog.h"
#include "dialogs/ResourceSheet.h"
#include "dialogs/SelectResourceDialog.h"
#include "foundation/ResourceModule.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

#include "BenchPools.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const char* pszWhich = argc > 1 ? argv[1] : "sheet";
    if (!LoadResourceModule().IsOk())
        std::printf("resource module not found\n");
    auto pPool = bench::MakeEmployeePool(40, 6, "08:00-12:00;13:00-17:00");
    if (!std::strcmp(pszWhich, "sheet") || !std::strcmp(pszWhich, "calendar")) {
        CResourceSheet sheet(25915, std::strcmp(pszWhich, "sheet") ? 0 : CResourceSheet::StartPageOfKind(2));
        sheet.m_reference.CopyFrom(*pPool);
        sheet.m_reference.BuildCaches();
        return int(sheet.DoModal());
    }
    if (!std::strcmp(pszWhich, "cycle")) {
        CChangeCalendarCycleDialog dialog;
        dialog.m_pReference = pPool.get();
        dialog.m_strHeadline = QStringLiteral("1.01 E 0");
        dialog.m_strLabel = QStringLiteral("Employee:");
        dialog.m_strCycles = QStringLiteral("05.01.26-11.01.26/1;12.01.26-18.01.26/1");
        return int(dialog.DoModal());
    }
    if (!std::strcmp(pszWhich, "exception")) {
        CChangeCalendarExeptionDialog dialog;
        dialog.m_strHeadline = QStringLiteral("1.01 E 0");
        dialog.m_strLabel = QStringLiteral("Employee:");
        dialog.m_strExeptions = QStringLiteral("24.12.26-26.12.26/U;03.08.26-14.08.26/H");
        dialog.m_pCalendar = pPool->GetCalendar(1, 0, 2, bench::EmployeeId(0));
        return int(dialog.DoModal());
    }
    if (!std::strcmp(pszWhich, "cost")) {
        CChangeCostDialog dialog;
        dialog.m_strHeadline = QStringLiteral("1.01 E 0");
        dialog.m_strLabel = QStringLiteral("Employee:");
        dialog.m_strCaption = QStringLiteral("Cost exceptions");
        dialog.m_strBaseTitle = QStringLiteral("Cost");
        dialog.m_strBase = QStringLiteral("1200");
        dialog.m_strCostExeptions = QStringLiteral("01.03.26/1;01.07.26/1.5");
        return int(dialog.DoModal());
    }
    CSelectResourceDialog dialog(0);
    dialog.m_pReference = pPool.get();
    dialog.m_strHeadline = QStringLiteral("1.01 E 0");
    dialog.m_strLabel = QStringLiteral("Employee:");
    dialog.SetValue(QStringLiteral("1.003"));
    return int(dialog.DoModal());
}
