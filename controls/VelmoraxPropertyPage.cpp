#include "controls/VelmoraxPropertyPage.h"

#include "controls/DialogTemplateLoader.h"
#include "controls/VelmoraxDialog.h"
#include "controls/VelmoraxPropertySheet.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/WindowMessage.h"

CVelmoraxPropertyPage::CVelmoraxPropertyPage(int nTemplateId, unsigned nCaptionId, int nHelpId, int nResizeFlags)
    : QWidget(nullptr), CResize(this, nResizeFlags), m_nTemplateId(nTemplateId), m_nCaptionId(nCaptionId),
      m_nHelpId(nHelpId)
{
}

CVelmoraxPropertyPage::~CVelmoraxPropertyPage()
{
    if (m_pSheet)
        m_pSheet->ForgetPage(this);
    ClearItems();
}

bool CVelmoraxPropertyPage::Create()
{
    if (m_bCreated)
        return true;
    if (!CDialogTemplateLoader::LoadInto(this, m_nTemplateId))
        return false;
    m_bCreated = true;
    OnInitDialog();
    return true;
}

QString CVelmoraxPropertyPage::GetCaption() const
{
    if (m_nCaptionId != 0)
        return LoadResourceString(m_nCaptionId);
    return windowTitle();
}

void CVelmoraxPropertyPage::SetModified(bool bChanged)
{
    m_bModified = bChanged;
    if (m_pSheet)
        m_pSheet->UpdateApply();
}

bool CVelmoraxPropertyPage::OnInitDialog()
{
    CResize::Init();
    return true;
}

bool CVelmoraxPropertyPage::OnSetActive()
{
    return true;
}

bool CVelmoraxPropertyPage::OnKillActive()
{
    return true;
}

int CVelmoraxPropertyPage::OnWizardNext()
{
    return kNeighbourPage;
}

int CVelmoraxPropertyPage::OnWizardBack()
{
    return kNeighbourPage;
}

bool CVelmoraxPropertyPage::OnWizardFinish()
{
    return true;
}

bool CVelmoraxPropertyPage::OnApply()
{
    OnOK();
    return true;
}

void CVelmoraxPropertyPage::OnOK()
{
    m_bModified = false;
}

void CVelmoraxPropertyPage::OnCancel() {}

bool CVelmoraxPropertyPage::OnQueryCancel()
{
    return true;
}

void CVelmoraxPropertyPage::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    Resize(false);
}

bool CVelmoraxPropertyPage::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, CVelmoraxDialog::kRefreshItemRectsMessage)) {
        RefreshItemRects();
        pMessage->SetResult(1);
        return true;
    }
    return QWidget::event(pEvent);
}
