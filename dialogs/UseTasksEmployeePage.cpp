#include "dialogs/UseTasksEmployeePage.h"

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

void CUseTasksEmployeePage::AddColumns()
{
    CIconEditListCtrlExt* pList = Item<CIconEditListCtrlExt>(IDC_LIST);
    pList->AddColumnStringId(24232, 7, 0, 110, L::kindText, 0, true, true, 255);
    pList->AddColumnDoubleId(24007, 8, 1, 30, L::kindDecimalSigned, 0, true, true, -2147483648.0, 2147483647);
    pList->AddColumnLong(24347, 9, 1, 30, L::kindInteger, 0, true, true, 1, 2147483647);
    pList->AddColumnLong(24139, 10, 1, 30, L::kindInteger, 0, true, true, 1, 2147483647);
    // Tenths of a percent show (75.5), so the editor takes them (see the panel's employee page).
    pList->AddColumnDoubleId(24102, 11, 1, 30, L::kindDecimal, 3, true, false, 1, 2147483647);
    pList->AddColumnDoubleId(24472, 12, 1, 35, L::kindDecimal, 3, true, false, 0.01, 100);
    pList->AddColumnStringId(24473, 13, 1, 35, L::kindText, 0, true, true, 255);
    pList->AddColumnBoolOrCustomId(24476, 14, 1, 30, L::kindCustom, 1, true, true);
    pList->AddColumnDoubleId(24495, 15, 1, 35, L::kindDecimal, 3, true, false, 0, 2147483647);
    pList->AddColumnStringId(24496, 16, 1, 35, L::kindText, 0, true, true, 255);
    pList->AddColumnStringId(24419, 17, 1, 110, L::kindText, 0, true, true, 255);
    pList->AddColumnBoolOrCustomId(24246, 18, 1, 35, L::kindCheckBox, 3, false, true);
    pList->AddColumnStringId(24242, 19, 0, 60, L::kindText, 3, false, true, 255);
}

void CUseTasksEmployeePage::UpdateVirtual(int nRow, CResourceVirtual* pVirtual)
{
    CResourceReference* pPool = GetPool();
    const CSafeResourceVirtual* pRecord = GetRecord(nRow);
    if (pRecord && pPool) {
        const int nRole = pPool->GetEmployeeRoleId(2, pRecord->m_nId);
        SetCell(nRow, 7, pPool->GetResourceName(0, nRole, 0, 0));
        // A signed column: a surplus reads with its "+".
        GetList()->SetItemDouble(nRow, 8, RoundDouble(pRecord->GetTask()->GetRoleVolume(nRole), 2));
        SetCell(nRow, 9, PercentText(GetRecordAvailability(nRow), 1));
    } else {
        SetCell(nRow, 7,
                pVirtual && pPool ? pPool->GetResourceName(0, pPool->GetEmployeeRoleId(2, pVirtual->GetId()), 0, 0)
                                  : QString());
        SetCell(nRow, 8, QString());
        SetCell(nRow, 9, QString());
    }
    if (!pVirtual) {
        for (int nColumn : {11, 12, 13, 14, 15, 16, 17, 18, 19})
            SetCell(nRow, nColumn, QString());
        GetList()->SetItemValue(nRow, 18, -1);
        return;
    }
    SetCell(nRow, 11, PercentText(pVirtual->GetEfficiency(), 1));
    SetCell(nRow, 12, PercentText(pVirtual->GetUtilization(), 1));
    SetCell(nRow, 13,
            pVirtual->GetUtilizationAdd() != 0 ? u'+' + FormatPercentValue(pVirtual->GetUtilizationAdd(), {}, 1)
                                               : QString());
    SetCell(nRow, 14, pVirtual->GetCalendarDisables().GetText(true));
    SetCell(nRow, 15, VolumeText(pVirtual->GetVolume()));
    SetCell(nRow, 16, pVirtual->GetVolumeCompensator() != 0 ? VolumeText(pVirtual->GetVolumeCompensator()) : QString());
    SetCell(nRow, 17,
            pVirtual->GetSubstitutionId() != 0 && pPool ? pPool->GetResourceGroupName(2, pVirtual->GetSubstitutionId())
                                                        : QString());
    GetList()->SetItemLong(nRow, 18, pVirtual->GetOwner());
    GetList()->SetItemValue(nRow, 18, pVirtual->GetOwner() != 0 ? 1 : 0);
    SetCell(nRow, 19, pVirtual->GetNotes());
}
