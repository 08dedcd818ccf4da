#include "dialogs/AssistantTaskPage.h"

#include "BaseCalss/document/AssistantSession.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/AssistantSheet.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

#include <QSet>

namespace
{
// Intro texts: nIntroFirst + mode.
constexpr unsigned nIntroFirst = 27722;
} // namespace

CAssistantTaskPage::CAssistantTaskPage(CAssistantSheet* pSheet)
    : CAssistantPage(pSheet, nTemplateId, IDC_LIST, &g_settings.ColumnWidths.AssistantTaskPage)
{
}

bool CAssistantTaskPage::OnSetActive()
{
    const CAssistantSession* pSession = GetSession();
    const int nMode = pSession ? pSession->GetMode() : m_pAssistantSheet->GetType();
    SetIntroText(LoadResourceString(nIntroFirst + unsigned(nMode)));
    if (m_list && m_list->GetColumnCountExt() == 0)
        AddColumns();
    if (m_list)
        ReloadItems();
    if (CVelmoraxPropertySheet* pSheet = GetSheet()) {
        const bool bFirst = pSheet->GetPageIndex(this) == 0;
        const bool bLast = pSheet->GetPageIndex(this) == pSheet->GetPageCount() - 1;
        pSheet->ShowButtons((bFirst ? 0u : CVelmoraxPropertySheet::kButtonBack) |
                            (bLast ? CVelmoraxPropertySheet::kButtonFinish : CVelmoraxPropertySheet::kButtonNext));
    }
    return CAssistantPage::OnSetActive();
}

void CAssistantTaskPage::AddColumns()
{
    using L = CVelmoraxListCtrlExt;
    m_list->AddColumnBoolOrCustomId(27730, COL_CHECK, CListCtrl::LVCFMT_CENTER, nCheckColumnWidth, L::kindCheckBox, 3,
                                    true, false);
    m_list->AddColumnStringId(24160, COL_NUMBER, CListCtrl::LVCFMT_LEFT, 70, L::kindText, 0, true, false, 0);
    m_list->AddColumnStringId(24217, COL_NAME, CListCtrl::LVCFMT_LEFT, 220, L::kindText, 0, true, false, 0);
    m_list->AddColumnStringId(24612, COL_START, CListCtrl::LVCFMT_LEFT, 110, L::kindText, 0, true, false, 0);
    m_list->AddColumnStringId(24613, COL_FINISH, CListCtrl::LVCFMT_LEFT, 110, L::kindText, 0, true, false, 0);
    m_list->AddColumnStringId(27731, COL_PERCENT, CListCtrl::LVCFMT_RIGHT, 60, L::kindText, 0, true, false, 0);
    m_list->AddColumnStringId(27732, COL_RESOURCES, CListCtrl::LVCFMT_LEFT, 130, L::kindText, 0, true, false, 0);
    RestoreColumnWidths();
}

void CAssistantTaskPage::ReloadItems()
{
    m_list->EndEdit(true);
    m_list->DeleteAllItems();
    const CAssistantSession* pSession = GetSession();
    if (pSession) {
        QSet<const CTask*> setChosen;
        for (const CTask* pTask : pSession->m_tasksChosen)
            setChosen.insert(pTask);
        CResourceReference* pReference = pSession->GetReference();
        // The column of assigned resources (removing, keeping roles) or of the roles asked for.
        const int nMode = pSession->GetMode();
        const int nShownKind = (nMode == 0 || nMode == 2) ? pSession->GetRoleKind() : pSession->GetKind();
        for (CTask* pTask : pSession->GetValidTasks()) {
            const int nRow = m_list->GetRowCount();
            m_list->InsertItem(nRow);
            m_list->SetItemData(nRow, quint64(pTask->m_nId));
            m_list->SetItemValue(nRow, COL_CHECK, setChosen.contains(pTask) ? 1 : 0);
            m_list->SetItemString(nRow, COL_NUMBER, pTask->GetNumberText());
            m_list->SetItemString(nRow, COL_NAME, pTask->m_strName);
            m_list->SetItemString(nRow, COL_START, FormatDateTime(pTask->m_timeStart));
            m_list->SetItemString(nRow, COL_FINISH, FormatDateTime(pTask->m_timeFinish));
            m_list->SetItemString(nRow, COL_PERCENT,
                                  QString::number(qRound(pTask->m_dPercent * 100.0)) + QStringLiteral(" %"));
            QStringList listNames;
            for (const CResourceVirtual* pVirtual : pTask->GetResource().GetResourceVirtuals(nShownKind))
                listNames.append(pReference ? pReference->GetResourceName(nShownKind, pVirtual->GetId(), 0, 0)
                                            : QString::number(pVirtual->GetId()));
            m_list->SetItemString(nRow, COL_RESOURCES, listNames.join(QStringLiteral(", ")));
        }
    }
    m_list->SetItemCountEx(m_list->GetRowCount());
}

int CAssistantTaskPage::FindRow(const CTask* pTask) const
{
    for (int nRow = 0; pTask && m_list && nRow < m_list->GetRowCount(); ++nRow) {
        if (qint64(m_list->GetItemData(nRow)) == pTask->m_nId)
            return nRow;
    }
    return -1;
}

void CAssistantTaskPage::OnListChange()
{
    CAssistantSession* pSession = GetSession();
    if (!pSession || !m_list)
        return;
    // The rows follow the valid tasks one to one.
    CTasks listChosen;
    int nRow = 0;
    for (CTask* pTask : pSession->GetValidTasks()) {
        if (nRow < m_list->GetRowCount() && m_list->GetItemValue(nRow, COL_CHECK) == 1)
            listChosen.AddTail(pTask);
        ++nRow;
    }
    pSession->m_tasksChosen.RemoveAll();
    pSession->m_tasksChosen.AddTail(&listChosen);
    // Picked pairs of tasks no longer chosen are dropped.
    QSet<const CTask*> setChosen;
    for (const CTask* pTask : listChosen)
        setChosen.insert(pTask);
    pSession->m_listPairs.removeIf(
        [&setChosen](const QPair<CTask*, int>& pair) { return !setChosen.contains(pair.first); });
}
