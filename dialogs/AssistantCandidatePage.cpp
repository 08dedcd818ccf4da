#include "dialogs/AssistantCandidatePage.h"

#include "BaseCalss/capacity/AssistantCandidate.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/document/AssistantSession.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/AssistantSheet.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

namespace
{
constexpr unsigned nIntro = 27728;
constexpr unsigned nStatusOpen = 27740;
constexpr unsigned nStatusAssigned = 27741;
constexpr unsigned nStatusFilled = 27742;
constexpr unsigned nStatusSameBlock = 27743;
constexpr unsigned nBusy = 27744;

QString StatusText(const SAssistantCandidate& row)
{
    if (row.nStatus == SAssistantCandidate::nStatusAssigned)
        return LoadResourceString(nStatusAssigned);
    if (row.bSameBlock)
        return LoadResourceString(nStatusSameBlock);
    if (row.nStatus == SAssistantCandidate::nStatusOpen)
        return LoadResourceString(nStatusOpen);
    return LoadResourceString(nStatusFilled);
}
} // namespace

CAssistantCandidatePage::CAssistantCandidatePage(CAssistantSheet* pSheet, int nTemplateId, unsigned nListId)
    : CAssistantPage(pSheet, nTemplateId, nListId, &g_settings.ColumnWidths.AssistantEmployeeRolePage)
{
}

bool CAssistantCandidatePage::OnSetActive()
{
    SetIntroText(LoadResourceString(nIntro));
    if (m_list && m_list->GetColumnCountExt() == 0)
        AddColumns();
    if (m_list)
        ReloadItems();
    if (CVelmoraxPropertySheet* pSheet = GetSheet())
        pSheet->ShowButtons(CVelmoraxPropertySheet::kButtonBack | CVelmoraxPropertySheet::kButtonFinish);
    return CAssistantPage::OnSetActive();
}

void CAssistantCandidatePage::AddColumns()
{
    using L = CVelmoraxListCtrlExt;
    const CAssistantSession* pSession = GetSession();
    const bool bMachine = pSession && pSession->GetKind() == typeResourceMachine;
    m_list->AddColumnBoolOrCustomId(27730, COL_CHECK, CListCtrl::LVCFMT_CENTER, nCheckColumnWidth, L::kindCheckBox, 3,
                                    true, false);
    m_list->AddColumnStringId(24160, COL_NUMBER, CListCtrl::LVCFMT_LEFT, 60, L::kindText, 0, true, false, 0);
    m_list->AddColumnStringId(26236, COL_TASK, CListCtrl::LVCFMT_LEFT, 130, L::kindText, 0, true, false, 0);
    m_list->AddColumnStringId(bMachine ? 26214 : 26210, COL_ROLE, CListCtrl::LVCFMT_LEFT, 110, L::kindText, 0, true,
                              false, 0);
    m_list->AddColumnStringId(bMachine ? 26215 : 26212, COL_RESOURCE, CListCtrl::LVCFMT_LEFT, 120, L::kindText, 0, true,
                              false, 0);
    m_list->AddColumnStringId(24416, COL_STATUS, CListCtrl::LVCFMT_LEFT, 90, L::kindText, 0, true, false, 0);
    m_list->AddColumnDoubleId(27733, COL_MISSING, CListCtrl::LVCFMT_RIGHT, 60, L::kindDecimal2, 0, true, false, -1e9,
                              1e9);
    m_list->AddColumnStringId(24347, COL_AVAILABILITY, CListCtrl::LVCFMT_RIGHT, 80, L::kindText, 0, true, false, 0);
    m_list->AddColumnStringId(27734, COL_BUSY, CListCtrl::LVCFMT_LEFT, 50, L::kindText, 0, true, false, 0);
    RestoreColumnWidths();
}

void CAssistantCandidatePage::ReloadItems()
{
    m_list->EndEdit(true);
    m_list->DeleteAllItems();
    m_listRows.clear();
    CAssistantSession* pSession = GetSession();
    CResourceReference* pReference = pSession ? pSession->GetReference() : nullptr;
    if (pSession && pReference) {
        const int nKind = pSession->GetKind();
        const int nRoleKind = pSession->GetRoleKind();
        CResourcePrioritys list;
        pSession->BuildPriorityList(list);
        QList<QPair<CTask*, int>> listKept;
        for (const CResourcePriority& entry : list) {
            QList<SAssistantCandidate> listCandidates;
            pSession->GetCandidates(entry.m_nId, listCandidates);
            const QString strResource = pReference->GetResourceName(nKind, entry.m_nId, 0, 0);
            for (const SAssistantCandidate& candidate : listCandidates) {
                const QPair<CTask*, int> pair(candidate.pTask, entry.m_nId);
                const bool bOpen = candidate.nStatus == SAssistantCandidate::nStatusOpen;
                const bool bPicked = bOpen && pSession->m_listPairs.contains(pair);
                if (bPicked)
                    listKept.append(pair);
                const int nRow = m_list->GetRowCount();
                m_list->InsertItem(nRow);
                m_listRows.append(pair);
                m_list->SetItemData(nRow, quint64(entry.m_nId));
                m_list->SetItemValue(nRow, COL_CHECK, bOpen ? (bPicked ? 1 : 0) : -1);
                m_list->SetItemString(nRow, COL_NUMBER, candidate.pTask->GetNumberText());
                m_list->SetItemString(nRow, COL_TASK, candidate.pTask->m_strName);
                m_list->SetItemString(nRow, COL_ROLE, pReference->GetResourceName(nRoleKind, candidate.nRoleId, 0, 0));
                m_list->SetItemString(nRow, COL_RESOURCE, strResource);
                m_list->SetItemString(nRow, COL_STATUS, StatusText(candidate));
                m_list->SetItemDouble(nRow, COL_MISSING, candidate.dMissing);
                m_list->SetItemString(nRow, COL_AVAILABILITY,
                                      QString::number(candidate.dAvailability * 100.0, 'f', 1) + QStringLiteral(" %"));
                m_list->SetItemString(nRow, COL_BUSY, candidate.bBusy ? LoadResourceString(nBusy) : QString());
            }
        }
        // Picks whose row went (another task choice, another tick) are dropped.
        pSession->m_listPairs = listKept;
    }
    m_list->SetItemCountEx(m_list->GetRowCount());
}

int CAssistantCandidatePage::FindRow(const CTask* pTask, int nId) const
{
    for (int nRow = 0; nRow < int(m_listRows.size()); ++nRow) {
        if (m_listRows[nRow].first == pTask && m_listRows[nRow].second == nId)
            return nRow;
    }
    return -1;
}

void CAssistantCandidatePage::OnListChange()
{
    CAssistantSession* pSession = GetSession();
    if (!pSession || !m_list)
        return;
    pSession->m_listPairs.clear();
    for (int nRow = 0; nRow < int(m_listRows.size()) && nRow < m_list->GetRowCount(); ++nRow) {
        if (m_list->GetItemValue(nRow, COL_CHECK) == 1)
            pSession->m_listPairs.append(m_listRows[nRow]);
    }
}
