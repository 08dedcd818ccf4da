#include "dialogs/AssistantResourcePage.h"

#include "BaseCalss/capacity/BuildAssistant.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/document/AssistantSession.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/AssistantSheet.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

#include <QSet>

namespace
{
constexpr unsigned nIntroAdd = 27720;
constexpr unsigned nIntroRemove = 27721;
} // namespace

CAssistantResourcePage::CAssistantResourcePage(CAssistantSheet* pSheet, int nTemplateId, unsigned nListId)
    : CAssistantPage(pSheet, nTemplateId, nListId, &g_settings.ColumnWidths.AssistantEmployeePage)
{
}

bool CAssistantResourcePage::OnSetActive()
{
    const CAssistantSession* pSession = GetSession();
    const bool bRemove = pSession && (pSession->GetMode() == 1 || pSession->GetMode() == 3);
    SetIntroText(LoadResourceString(bRemove ? nIntroRemove : nIntroAdd));
    if (m_list && m_list->GetColumnCountExt() == 0)
        AddColumns();
    if (m_list)
        ReloadItems();
    if (CVelmoraxPropertySheet* pSheet = GetSheet())
        pSheet->ShowButtons(CVelmoraxPropertySheet::kButtonNext);
    return CAssistantPage::OnSetActive();
}

void CAssistantResourcePage::AddColumns()
{
    using L = CVelmoraxListCtrlExt;
    const CAssistantSession* pSession = GetSession();
    const bool bMachine = pSession && pSession->GetKind() == typeResourceMachine;
    m_list->AddColumnBoolOrCustomId(27730, COL_CHECK, CListCtrl::LVCFMT_CENTER, nCheckColumnWidth, L::kindCheckBox, 3,
                                    true, false);
    m_list->AddColumnStringId(64102, COL_ID, CListCtrl::LVCFMT_RIGHT, 70, L::kindId, 0, true, false, 0);
    m_list->AddColumnStringId(24217, COL_NAME, CListCtrl::LVCFMT_LEFT, 280, L::kindText, 0, true, false, 0);
    m_list->AddColumnStringId(bMachine ? 26214 : 26210, COL_ROLE, CListCtrl::LVCFMT_LEFT, 220, L::kindText, 0, true,
                              false, 0);
    m_list->AddColumnDoubleId(24046, COL_COST, CListCtrl::LVCFMT_RIGHT, 100, L::kindDecimal2, 0, true, false, 0.0,
                              1e12);
    RestoreColumnWidths();
}

void CAssistantResourcePage::ReloadItems()
{
    m_list->EndEdit(true);
    m_list->DeleteAllItems();
    CAssistantSession* pSession = GetSession();
    CResourceReference* pReference = pSession ? pSession->GetReference() : nullptr;
    if (pSession && pReference) {
        const int nKind = pSession->GetKind();
        const int nMode = pSession->GetMode();
        CResourcePrioritys list;
        if (nMode == 1 || nMode == 3) {
            // The resources assigned to a task the mode may change.
            QList<int> listIds;
            QSet<int> setIds;
            for (const CTask* pTask : pSession->GetValidTasks()) {
                for (const CResourceVirtual* pVirtual : pTask->GetResource().GetResourceVirtuals(nKind)) {
                    if (!setIds.contains(pVirtual->GetId())) {
                        setIds.insert(pVirtual->GetId());
                        listIds.append(pVirtual->GetId());
                    }
                }
            }
            if (!listIds.isEmpty())
                CBuildAssistant::BuildPriorityList(pReference, nKind, nullptr, &listIds, nullptr, list);
        } else {
            CBuildAssistant::BuildPriorityList(pReference, nKind, nullptr, nullptr, &pSession->GetValidTasks(), list);
        }
        for (const CResourcePriority& entry : list) {
            const int nRow = m_list->GetRowCount();
            m_list->InsertItem(nRow);
            m_list->SetItemData(nRow, quint64(entry.m_nId));
            m_list->SetItemValue(nRow, COL_CHECK, pSession->m_mapResourceIds.value(entry.m_nId, 0) != 0 ? 1 : 0);
            m_list->SetItemString(nRow, COL_ID, QString::number(entry.m_nId));
            m_list->SetItemString(nRow, COL_NAME, pReference->GetResourceName(nKind, entry.m_nId, 0, 0));
            const int nRoleKind = pSession->GetRoleKind();
            const int nRole = pReference->GetRoleId(nKind, entry.m_nId);
            m_list->SetItemString(nRow, COL_ROLE,
                                  nRole > 0 ? pReference->GetResourceName(nRoleKind, nRole, 0, 0) : QString());
            m_list->SetItemDouble(nRow, COL_COST, entry.m_dPriority == 0.0 ? 0.0 : -entry.m_dPriority);
        }
    }
    m_list->SetItemCountEx(m_list->GetRowCount());
}

int CAssistantResourcePage::FindRow(int nId) const
{
    for (int nRow = 0; m_list && nRow < m_list->GetRowCount(); ++nRow) {
        if (int(m_list->GetItemData(nRow)) == nId)
            return nRow;
    }
    return -1;
}

void CAssistantResourcePage::OnListChange()
{
    CAssistantSession* pSession = GetSession();
    if (!pSession || !m_list)
        return;
    for (int nRow = 0; nRow < m_list->GetRowCount(); ++nRow) {
        const int nId = int(m_list->GetItemData(nRow));
        if (m_list->GetItemValue(nRow, COL_CHECK) == 1)
            pSession->m_mapResourceIds.insert(nId, 1);
        else
            pSession->m_mapResourceIds.remove(nId);
    }
}
