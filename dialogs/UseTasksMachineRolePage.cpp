#include "dialogs/UseTasksMachineRolePage.h"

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

void CUseTasksMachineRolePage::AddColumns()
{
    CIconEditListCtrlExt* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    pList->AddColumnStringId(24236, 7, 0, 110, L::kindText, 0, true, true, 255);
    pList->AddColumnLong(24342, 8, 1, 70, L::kindInteger, 3, true, false, 1, 2147483647);
    pList->AddColumnDoubleId(24472, 9, 1, 50, L::kindDecimal, 3, true, true, 0.01, 100);
    pList->AddColumnStringId(24242, 10, 0, 160, L::kindText, 3, false, true, 255);
}

void CUseTasksMachineRolePage::UpdateVirtual(int nRow, CResourceVirtual* pVirtual)
{
    SetCell(nRow, 7, GetRecordName(nRow));
    if (!pVirtual) {
        for (int nColumn : {8, 9, 10})
            SetCell(nRow, nColumn, QString());
        return;
    }
    GetList()->SetItemLong(nRow, 8, qint32(pVirtual->GetQuantity()));
    SetCell(nRow, 9, PercentText(pVirtual->GetUtilization(), 1));
    SetCell(nRow, 10, pVirtual->GetNotes());
}
