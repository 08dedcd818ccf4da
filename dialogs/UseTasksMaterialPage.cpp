#include "dialogs/UseTasksMaterialPage.h"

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

void CUseTasksMaterialPage::AddColumns()
{
    CIconEditListCtrlExt* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    QStringList arrChoices;
    for (unsigned nId = 26355; nId <= 26358; ++nId)
        arrChoices << LoadResourceString(nId);
    pList->AddColumnComboBox(24464, 7, 0, 100, L::kindText, 3, true, false, arrChoices);
    pList->AddColumnDoubleId(24004, 8, 1, 70, L::kindDecimal, 3, true, false, 0, 2147483647);
    pList->AddColumnStringId(24242, 9, 0, 220, L::kindText, 3, false, true, 255);
}

void CUseTasksMaterialPage::UpdateVirtual(int nRow, CResourceVirtual* pVirtual)
{
    if (!pVirtual) {
        for (int nColumn : {7, 8, 9})
            SetCell(nRow, nColumn, QString());
        return;
    }
    const int nType = pVirtual->GetTypeCalculate();
    SetCell(nRow, 7, nType >= 0 && nType <= 3 ? LoadResourceString(unsigned(26355 + nType)) : QString());
    GetList()->SetItemDouble(nRow, 8, pVirtual->GetAmount());
    SetCell(nRow, 9, pVirtual->GetNotes());
}
