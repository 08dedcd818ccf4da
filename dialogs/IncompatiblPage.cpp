#include "dialogs/IncompatiblPage.h"

#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"

CIncompatiblPage::CIncompatiblPage() : CBasePage(nTemplateId, 0, nHelpId) {}

CIncompatiblPage::~CIncompatiblPage() = default;

bool CIncompatiblPage::OnInitDialog()
{
    CTraceScope trace(u"CIncompatiblPage::OnInitDialog");
    CBasePage::OnInitDialog();
    if (auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST); pList && pList->GetColumnCountExt() == 0) {
        using L = CVelmoraxListCtrlExt;
        pList->AddColumnStringId(24160, 0, 0, 60, L::kindId, 0, true, false, 255);
        pList->AddColumnStringId(24217, 1, 0, 60, L::kindText, 0, true, false, 255);
        pList->AddColumnDoubleId(24090, 2, 1, 60, L::kindDecimal, 0, true, false, -1e18, 1e18);
    }
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    return true;
}

void CIncompatiblPage::Load()
{
    CTraceScope trace(u"CIncompatiblPage::Load");
    m_bLoadPending = false;
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    pList->EndEdit(false);
    pList->DeleteAllItems();
    if (m_pSuperDialog) {
        // Durations in hours, whatever the project's duration unit.
        for (const CTask* pTask : m_pSuperDialog->m_incompatiblTasks) {
            if (!pTask)
                continue;
            const int nRow = pList->AppendItem();
            pList->SetItemData(nRow, quint64(pTask->m_nId));
            pList->SetItemString(nRow, 0, pTask->GetNumberText());
            pList->SetItemString(nRow, 1, pTask->m_strName);
            pList->SetItemDouble(nRow, 2, RoundDouble(double(pTask->GetDuration()) / 3600.0, 2));
        }
    }
    pList->StretchColumnToClient(1);
    pList->Resort();
}

bool CIncompatiblPage::Save()
{
    if (auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST))
        pList->EndEdit(true);
    return true;
}

bool CIncompatiblPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId == IDC_LIST && nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK) {
        OnIncompatiblTaskDblClick();
        return true;
    }
    return CBasePage::OnListNotify(nCtrlId, nCode);
}

void CIncompatiblPage::OnIncompatiblTaskDblClick()
{
    GoToSelected(IDC_LIST);
}
