#include "dialogs/TaskLinksPage.h"

#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "controls/ListColumnFit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"

namespace
{
constexpr unsigned arrLinkTypeIds[] = {23790, 23800, 23810, 23820, 23830};
// The unit of the duration column, shown with its title in the header's tip.
constexpr unsigned nIdsHours = 24950;
// The widest a column grows to show its title and texts whole.
constexpr int nFitMaxWidth = 320;

QString LinkTypeText(int nType)
{
    return nType >= 0 && nType < 5 ? LoadResourceString(arrLinkTypeIds[nType]) : QString();
}

// Number, name and duration in hours from column nFirst on.
void FillTask(CVelmoraxListCtrlExt& list, int nRow, int nFirst, const CTask& task)
{
    list.SetItemData(nRow, quint64(task.m_nId));
    list.SetItemString(nRow, nFirst, task.GetNumberText());
    list.SetItemString(nRow, nFirst + 1, task.m_strName);
    list.SetItemString(nRow, nFirst + 2, DoubleToText(RoundDouble(double(task.GetDuration()) / 3600.0, 2)));
}

// The name column takes the list's width; a column narrower than its title or its texts
// grows to show them whole, and the name column gives that room back.
void FitColumns(CVelmoraxListCtrlExt& list, int nNameColumn)
{
    list.StretchColumnToClient(nNameColumn);
    CListColumnFit::Fit(list, list.GetRowCount(), nFitMaxWidth);
    list.Resort();
}

void Clear(CVelmoraxListCtrlExt* pList)
{
    if (!pList)
        return;
    pList->EndEdit(false);
    pList->DeleteAllItems();
    pList->SetItemCountEx(0);
}
} // namespace

CTaskLinksPage::CTaskLinksPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CTaskLinksPage::~CTaskLinksPage() = default;

bool CTaskLinksPage::OnInitDialog()
{
    CBasePage::OnInitDialog();
    for (int nId : {int(IDC_PREVIOUS), int(IDC_NEXT), int(IDC_INCOMPATIBLE)}) {
        auto* pList = Item<CVelmoraxListCtrlExt>(nId);
        if (!pList || pList->GetColumnCountExt() > 0)
            continue;
        int nPosition = 0;
        if (nId != IDC_INCOMPATIBLE)
            pList->AddColumnStringId(24043, nPosition++, 0, 90, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        pList->AddColumnStringId(24160, nPosition++, 0, 60, CVelmoraxListCtrlExt::kindId, 0, true, false, 255);
        pList->AddColumnStringId(24217, nPosition++, 0, 60, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        pList->AddColumnDoubleId(24090, nPosition, 1, 40, CVelmoraxListCtrlExt::kindDecimal2, 0, true, false, -1e18,
                                 1e18);
        pList->GetColumn(nPosition)->m_strMetric = LoadResourceString(nIdsHours);
        pList->UpdateColumnTooltips();
    }
    // The lists share the width 30 / 30 / 40 and take the whole height change.
    SetAnchor(IDC_PREVIOUS, 0.0f, 0.0f, 0.3f, 1.0f);
    SetAnchor(IDC_NEXT, 0.3f, 0.0f, 0.6f, 1.0f);
    SetAnchor(IDC_NEXT_CAPTION, 0.3f, 0.0f, 0.3f, 0.0f);
    SetAnchor(IDC_INCOMPATIBLE, 0.6f, 0.0f, 1.0f, 1.0f);
    SetAnchor(IDC_INCOMPATIBLE_CAPTION, 0.6f, 0.0f, 0.6f, 0.0f);
    return true;
}

bool CTaskLinksPage::event(QEvent* pEvent)
{
    const bool bDone = CBasePage::event(pEvent);
    if ((pEvent->type() != QEvent::Show && pEvent->type() != QEvent::Resize) || !m_bCreated)
        return bDone;
    // Shown or resized, the lists' name columns take the lists' new widths.
    for (const auto& [nId, nNameColumn] : {std::pair{int(IDC_PREVIOUS), 2}, std::pair{int(IDC_NEXT), 2},
                                           std::pair{int(IDC_INCOMPATIBLE), 1}}) {
        if (auto* pList = Item<CVelmoraxListCtrlExt>(nId); pList && pList->GetColumnCountExt() > 0)
            FitColumns(*pList, nNameColumn);
    }
    return bDone;
}

void CTaskLinksPage::Load()
{
    m_bLoadPending = false;
    auto* pPrevious = Item<CVelmoraxListCtrlExt>(IDC_PREVIOUS);
    auto* pNext = Item<CVelmoraxListCtrlExt>(IDC_NEXT);
    auto* pIncompatible = Item<CVelmoraxListCtrlExt>(IDC_INCOMPATIBLE);
    Clear(pPrevious);
    Clear(pNext);
    Clear(pIncompatible);
    const CTask* pTask = m_pSuperDialog ? m_pSuperDialog->m_pTaskCopy : nullptr;
    if (!pTask)
        return;
    for (const auto& [pList, bIncoming] : {std::pair{pPrevious, true}, std::pair{pNext, false}}) {
        if (!pList)
            continue;
        for (const CSerial* pSerial : bIncoming ? pTask->m_serialsPrevious : pTask->m_serialsNext) {
            const CTask* pOther = bIncoming ? pSerial->m_pStart : pSerial->m_pFinish;
            if (!pOther)
                continue;
            const int nRow = pList->AppendItem();
            pList->SetItemString(nRow, 0, LinkTypeText(pSerial->m_nTypeLink));
            FillTask(*pList, nRow, 1, *pOther);
        }
        FitColumns(*pList, 2);
    }
    if (pIncompatible && pTask->m_pIncompatibl) {
        for (const CTask* pOther : pTask->m_pIncompatibl->m_tasks) {
            if (!pOther || pOther->m_nId == pTask->m_nId)
                continue;
            FillTask(*pIncompatible, pIncompatible->AppendItem(), 0, *pOther);
        }
    }
    if (pIncompatible)
        FitColumns(*pIncompatible, 1);
}

bool CTaskLinksPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK) {
        if (nCtrlId == IDC_PREVIOUS)
            OnPrevTaskDblClick();
        else if (nCtrlId == IDC_NEXT)
            OnNextTaskDblClick();
        else if (nCtrlId == IDC_INCOMPATIBLE)
            OnIncompatiblTaskDblClick();
        return true;
    }
    return CBasePage::OnListNotify(nCtrlId, nCode);
}

void CTaskLinksPage::OnPrevTaskDblClick()
{
    GoToSelected(IDC_PREVIOUS);
}

void CTaskLinksPage::OnNextTaskDblClick()
{
    GoToSelected(IDC_NEXT);
}

void CTaskLinksPage::OnIncompatiblTaskDblClick()
{
    GoToSelected(IDC_INCOMPATIBLE);
}
