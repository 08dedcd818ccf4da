#pragma once

// The program's options dialog: one modal sheet with the general, view, extended and MCP
// server pages and the ribbon's two customisation pages (ribbon, Quick Access Toolbar),
// which get three extra command lists (popular commands, the commands not on the ribbon's
// panels, all commands). The option pages write the settings only when the sheet ends with
// OK. Help shows the help target of the page on show (message 26631 when there is none).
#include "controls/VelmoraxPropertySheet.h"

#include <memory>

class CRibbonBar;
class CRibbonCustomizeQATPage;
class CRibbonCustomizeRibbonPage;
class COptionExtendedPage;
class COptionGeneralPage;
class COptionMcpPage;
class COptionViewPage;

class CMainOptionPropertySheet : public CVelmoraxPropertySheet
{
public:
    enum EPage { pageGeneral, pageView, pageExtended, pageMcp, pageRibbon, pageQuickAccess, nPages };
    static constexpr unsigned nIdsPopular = 28350;
    static constexpr unsigned nIdsHidden = 28351;
    static constexpr unsigned nIdsAll = 28352;
    static constexpr int nHelpRibbon = 21972;
    static constexpr int nHelpQuickAccess = 21970;

    // The commands of the first extra list.
    static const std::vector<unsigned>& PopularCommands();

    CMainOptionPropertySheet(CRibbonBar* pRibbon, unsigned nCaptionId, QWidget* pParent, int nSelectPage);
    ~CMainOptionPropertySheet() override;

    COptionGeneralPage* GetGeneralPage() const { return m_pGeneralPage.get(); }
    COptionViewPage* GetViewPage() const { return m_pViewPage.get(); }
    COptionExtendedPage* GetExtendedPage() const { return m_pExtendedPage.get(); }
    COptionMcpPage* GetMcpPage() const { return m_pMcpPage.get(); }
    CRibbonCustomizeRibbonPage* GetRibbonPage() const { return m_pRibbonPage.get(); }
    CRibbonCustomizeQATPage* GetQuickAccessPage() const { return m_pQuickAccessPage.get(); }

    // The help string of the active page (0: no page the sheet knows).
    int GetActiveHelpId() const;
    // The Help button: the active page's help target, or message 26631 with its id.
    void OnHelp();
    void ShowHelp() override;

private:
    std::unique_ptr<COptionGeneralPage> m_pGeneralPage;
    std::unique_ptr<COptionViewPage> m_pViewPage;
    std::unique_ptr<COptionExtendedPage> m_pExtendedPage;
    std::unique_ptr<COptionMcpPage> m_pMcpPage;
    std::unique_ptr<CRibbonCustomizeRibbonPage> m_pRibbonPage;
    std::unique_ptr<CRibbonCustomizeQATPage> m_pQuickAccessPage;
};
