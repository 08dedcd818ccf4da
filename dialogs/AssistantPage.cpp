#include "dialogs/AssistantPage.h"

#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/AssistantSheet.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QLabel>

CAssistantPage::CAssistantPage(CAssistantSheet* pSheet, int nTemplateId, unsigned nListId, QString* pWidths)
    : CVelmoraxPropertyPage(nTemplateId), m_pAssistantSheet(pSheet), m_nListId(nListId), m_pWidths(pWidths)
{
}

CAssistantSession* CAssistantPage::GetSession() const
{
    return m_pAssistantSheet ? m_pAssistantSheet->GetSession() : nullptr;
}

bool CAssistantPage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    m_list = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(this, int(m_nListId)));
    if (!m_list)
        return false;
    if (m_images.Create(nCheckImagesId, 16))
        m_list->SetSmallImageList(&m_images);
    // The first column's image place is the whole check column.
    m_list->SetImageWidth(nCheckColumnWidth);
    SetAnchor(int(IDC_TEXT), 0, 0, 1, 0);
    SetAnchor(int(m_nListId), 0, 0, 1, 1);
    return true;
}

void CAssistantPage::SetIntroText(const QString& strText)
{
    if (auto* pLabel = dynamic_cast<QLabel*>(GetDlgItem(this, IDC_TEXT))) {
        pLabel->setWordWrap(true);
        pLabel->setText(strText);
    }
}

void CAssistantPage::RestoreColumnWidths()
{
    if (m_list && m_pWidths && !m_pWidths->isEmpty())
        m_list->SetColumnWidthsText(*m_pWidths);
}

void CAssistantPage::StoreColumnWidths()
{
    if (m_list && m_pWidths && m_list->GetColumnCountExt() > 0)
        *m_pWidths = m_list->GetColumnWidthsText();
}

bool CAssistantPage::OnKillActive()
{
    if (m_list)
        m_list->EndEdit(true);
    StoreColumnWidths();
    return CVelmoraxPropertyPage::OnKillActive();
}

bool CAssistantPage::OnWizardFinish()
{
    if (m_list)
        m_list->EndEdit(true);
    StoreColumnWidths();
    return CVelmoraxPropertyPage::OnWizardFinish();
}

void CAssistantPage::OnCancel()
{
    StoreColumnWidths();
    CVelmoraxPropertyPage::OnCancel();
}

bool CAssistantPage::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == int(m_nListId) && nCode == CVelmoraxListCtrlExt::LVEN_CHANGED) {
            OnListChange();
            pMessage->SetResult(1);
            return true;
        }
    }
    return CVelmoraxPropertyPage::event(pEvent);
}
