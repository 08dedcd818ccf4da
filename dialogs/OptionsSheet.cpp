#include "dialogs/OptionsSheet.h"

#include "controls/RibbonBar.h"
#include "controls/RibbonCustomizeQATPage.h"
#include "controls/RibbonCustomizeRibbonPage.h"
#include "controls/VelmoraxDialog.h"
#include "dialogs/OptionExtendedPage.h"
#include "dialogs/OptionGeneralPage.h"
#include "dialogs/OptionMcpPage.h"
#include "dialogs/OptionViewPage.h"
#include "foundation/ResourceStrings.h"

const std::vector<unsigned>& CMainOptionPropertySheet::PopularCommands()
{
    static const std::vector<unsigned> listIds = {11082, 11083, 11084, 11085, 57643, 57644};
    return listIds;
}

CMainOptionPropertySheet::CMainOptionPropertySheet(CRibbonBar* pRibbon, unsigned nCaptionId, QWidget* pParent,
                                                   int nSelectPage)
    : CVelmoraxPropertySheet(nCaptionId, pParent, nSelectPage), m_pGeneralPage(std::make_unique<COptionGeneralPage>()),
      m_pViewPage(std::make_unique<COptionViewPage>()), m_pExtendedPage(std::make_unique<COptionExtendedPage>()),
      m_pMcpPage(std::make_unique<COptionMcpPage>()),
      m_pRibbonPage(std::make_unique<CRibbonCustomizeRibbonPage>(pRibbon)),
      m_pQuickAccessPage(std::make_unique<CRibbonCustomizeQATPage>(pRibbon))
{
    m_pRibbonPage->SetHelpId(nHelpRibbon);
    m_pQuickAccessPage->SetHelpId(nHelpQuickAccess);
    const std::vector<unsigned> listHidden = pRibbon ? pRibbon->GetHiddenCommandIds() : std::vector<unsigned>();
    const std::vector<unsigned> listAll = pRibbon ? pRibbon->GetAllCommandIds() : std::vector<unsigned>();
    const QString strPopular = LoadResourceString(nIdsPopular);
    const QString strHidden = LoadResourceString(nIdsHidden);
    const QString strAll = LoadResourceString(nIdsAll);
    m_pRibbonPage->AddCustomCategory(strPopular, PopularCommands());
    m_pRibbonPage->AddCustomCategory(strHidden, listHidden);
    m_pRibbonPage->AddCustomCategory(strAll, listAll);
    m_pQuickAccessPage->AddCustomCategory(strPopular, PopularCommands());
    m_pQuickAccessPage->AddCustomCategory(strHidden, listHidden);
    m_pQuickAccessPage->AddCustomCategory(strAll, listAll);
    AddPage(m_pGeneralPage.get());
    AddPage(m_pViewPage.get());
    AddPage(m_pExtendedPage.get());
    AddPage(m_pMcpPage.get());
    AddPage(m_pRibbonPage.get());
    AddPage(m_pQuickAccessPage.get());
}

CMainOptionPropertySheet::~CMainOptionPropertySheet()
{
    // The pages go back to this sheet before they are deleted.
    while (GetPageCount() > 0)
        RemovePage(GetPageCount() - 1);
}

int CMainOptionPropertySheet::GetActiveHelpId() const
{
    const CVelmoraxPropertyPage* pPage = GetActivePage();
    if (!pPage)
        return 0;
    if (pPage == m_pMcpPage.get())
        return COptionMcpPage::nHelpId;
    if (pPage == m_pExtendedPage.get())
        return COptionExtendedPage::nHelpId;
    if (pPage == m_pViewPage.get())
        return COptionViewPage::nHelpId;
    if (pPage == m_pGeneralPage.get())
        return COptionGeneralPage::nHelpId;
    if (pPage == m_pRibbonPage.get())
        return nHelpRibbon;
    if (pPage == m_pQuickAccessPage.get())
        return nHelpQuickAccess;
    return 0;
}

void CMainOptionPropertySheet::OnHelp()
{
    if (const int nHelpId = GetActiveHelpId(); nHelpId != 0)
        CVelmoraxDialog::OpenHelpTarget(nHelpId);
}

void CMainOptionPropertySheet::ShowHelp()
{
    OnHelp();
}
