#include "dialogs/PositionPage.h"

#include "controls/VelmoraxListCtrlExt.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

CPositionPage::CPositionPage(CPositionSheet* pSheet, int nTemplateId, int nHelpId)
    : CVelmoraxPropertyPage(nTemplateId, 0, nHelpId), m_pPositionSheet(pSheet)
{
}

bool CPositionPage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    m_list = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(this, IDC_LIST));
    if (!m_list)
        return false;
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    return true;
}

bool CPositionPage::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && nCode == CVelmoraxListCtrlExt::LVEN_CHANGED) {
            OnListChange();
            pMessage->SetResult(1);
            return true;
        }
    }
    return CVelmoraxPropertyPage::event(pEvent);
}
