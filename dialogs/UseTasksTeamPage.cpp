#include "dialogs/UseTasksTeamPage.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "controls/IconEditListCtrlExt.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"

namespace
{
using L = CVelmoraxListCtrlExt;
} // namespace

void CUseTasksTeamPage::AddColumns()
{
    CIconEditListCtrlExt* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    pList->AddColumnLong(24347, 7, 1, 30, L::kindInteger, 0, true, true, 1, 2147483647);
    pList->AddColumnLong(24139, 8, 1, 30, L::kindInteger, 0, true, true, 1, 2147483647);
    pList->AddColumnDoubleId(24337, 9, 1, 50, L::kindDecimal, 3, true, false, 0.1, 2147483647);
    pList->AddColumnDoubleId(24472, 10, 1, 50, L::kindDecimal, 3, true, false, 0.01, 100);
    pList->AddColumnDoubleId(24495, 11, 1, 50, L::kindDecimal, 3, true, false, 0, 2147483647);
    pList->AddColumnStringId(24242, 12, 0, 180, L::kindText, 3, false, true, 255);
}

void CUseTasksTeamPage::UpdateVirtual(int nRow, CResourceVirtual* pVirtual)
{
    const double dAvailability = GetRecordAvailability(nRow);
    SetCell(nRow, 7, dAvailability < 0 ? QString() : PercentText(dAvailability, 0));
    if (!pVirtual) {
        for (int nColumn : {9, 10, 11, 12})
            SetCell(nRow, nColumn, QString());
        return;
    }
    GetList()->SetItemDouble(nRow, 9, pVirtual->GetProductivity());
    SetCell(nRow, 10, PercentText(pVirtual->GetUtilization(), 1));
    SetCell(nRow, 11, VolumeText(pVirtual->GetVolume()));
    SetCell(nRow, 12, pVirtual->GetNotes());
}
