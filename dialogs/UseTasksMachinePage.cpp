#include "dialogs/UseTasksMachinePage.h"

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

void CUseTasksMachinePage::AddColumns()
{
    CIconEditListCtrlExt* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    pList->AddColumnStringId(24236, 7, 0, 110, L::kindText, 0, true, true, 255);
    pList->AddColumnLong(24139, 8, 1, 30, L::kindInteger, 0, true, true, 1, 2147483647);
    pList->AddColumnDoubleId(24472, 9, 1, 35, L::kindDecimal, 3, true, false, 0.01, 100);
    pList->AddColumnStringId(24242, 10, 0, 205, L::kindText, 3, false, true, 255);
}

void CUseTasksMachinePage::UpdateVirtual(int nRow, CResourceVirtual* pVirtual)
{
    SetCell(nRow, 7, GetRecordName(nRow));
    if (!pVirtual) {
        for (int nColumn : {9, 10})
            SetCell(nRow, nColumn, QString());
        return;
    }
    SetCell(nRow, 9, PercentText(pVirtual->GetUtilization(), 1));
    SetCell(nRow, 10, pVirtual->GetNotes());
}
