// The ribbon's Build category and the context categories of the view types: which element
// carries which command, caption and image, in which panel and in which order. Enabling and
// ticking come from the update handlers of the commands.
#include "Main/MainFrm.h"

#include "BaseCalss/model/EnumTexts.h"
#include "controls/Menu.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"
#include "controls/RibbonElement.h"
#include "controls/RibbonPanel.h"
#include "foundation/ResourceStrings.h"

#include <initializer_list>
#include <memory>

namespace
{
// View-type sets of the context categories.
bool In(int n, std::initializer_list<int> set)
{
    for (int m : set)
        if (m == n)
            return true;
    return false;
}

bool IsTableType(int n)
{
    return (n >= 4 && n <= 9) || n == 12 || n == 13;
}

std::unique_ptr<CRibbonElement> Element(CRibbonElement::EKind kind, unsigned nId, unsigned nCaption,
                                        int nSmall = -1, int nLarge = -1)
{
    return std::make_unique<CRibbonElement>(kind, nId, nCaption ? LoadResourceString(nCaption) : QString(), nSmall,
                                            nLarge);
}

// A drop-down or split button takes the first popup of a menu of the resource module.
void AttachMenu(CRibbonElement* pElement, unsigned nMenuId)
{
    CMenu menu;
    if (!menu.LoadMenu(nMenuId))
        return;
    if (QMenu* pPopup = menu.GetSubMenu(0))
        pElement->SetMenu(pPopup);
}

CRibbonCategory::EColor ContextColor(int n)
{
    if (n <= 3 || n == 16 || n == 17)
        return CRibbonCategory::colorBlue;
    if (n <= 9)
        return CRibbonCategory::colorGreen;
    if (n == 10 || n == 11)
        return CRibbonCategory::colorRed;
    if (n == 12 || n == 13)
        return CRibbonCategory::colorViolet;
    // 14, 15 and 18 have no colour of their own: they take the Gantt views' blue.
    if (n == 19)
        return CRibbonCategory::colorNone;
    return CRibbonCategory::colorBlue;
}

// The caption of the grouping check box 11380 by view type; the material view has none.
unsigned GroupItemCaption(int n)
{
    switch (n) {
    case 4:
    case 12:
        return 29950;
    case 5:
        return 29951;
    case 6:
        return 29952;
    case 8:
    case 13:
        return 29953;
    case 9:
        return 29954;
    default:
        return 0;
    }
}
} // namespace

void CMainFrame::AddBuildCategory()
{
    using E = CRibbonElement;
    CRibbonCategory* pCategory = m_pRibbon->AddCategory(LoadResourceString(28401), 33008, 33009);

    CRibbonPanel* pPasses = pCategory->AddPanel(LoadResourceString(28960));
    pPasses->Add(Element(E::kindButton, 10075, 28808, 0, 0));
    pPasses->Add(Element(E::kindButton, 10080, 28810, 1));
    pPasses->Add(Element(E::kindButton, 10100, 28820, 2));
    CRibbonElement* pMore = pPasses->Add(Element(E::kindDropDown, 11193, 28830));
    AttachMenu(pMore, 11188);

    CRibbonPanel* pAssistant = pCategory->AddPanel(LoadResourceString(28970));
    AttachMenu(pAssistant->Add(Element(E::kindDropDown, 11194, 28840)), 11189);
    AttachMenu(pAssistant->Add(Element(E::kindDropDown, 11195, 28850)), 11190);
    pAssistant->Add(Element(E::kindButton, 10055, 28860, 12));
    struct SImage {
        unsigned nId;
        int nImage;
    };
    static constexpr SImage subImages[] = {{10060, 4},  {10063, 35}, {10090, 5},  {10040, 6},  {10042, 7},
                                           {10048, 8},  {10044, 9},  {10046, 10}, {10050, 11}};
    for (const SImage& image : subImages)
        if (CRibbonElement* pItem = pCategory->GetRibbonBar()->FindByID(image.nId))
            if (pItem->GetKind() == E::kindMenuItem)
                pItem->SetImages(image.nImage, -1);

    CRibbonPanel* pPlans = pCategory->AddPanel(LoadResourceString(28980));
    pPlans->Add(Element(E::kindButton, 10010, 28870, 13));
    pPlans->Add(Element(E::kindButton, 10015, 28880, 14));
    pPlans->Add(Element(E::kindButton, 10070, 28890, 15));

    CRibbonPanel* pPools = pCategory->AddPanel(LoadResourceString(28990));
    pPools->Add(Element(E::kindButton, 10922, 28912, 19, 19));
    pPools->Add(Element(E::kindButton, 10107, 28920, 21));
    pPools->Add(Element(E::kindButton, 10105, 28930, 22));

    CRibbonPanel* pSettings = pCategory->AddPanel(LoadResourceString(28992));
    pSettings->Add(Element(E::kindButton, 10923, 28913, 25));
    pSettings->Add(Element(E::kindButton, 10924, 28914, 26));

    // The program uses a server of its own, not the maker's hosted one.
    CRibbonPanel* pServer = pCategory->AddPanel(LoadResourceString(26668));
    pServer->Add(Element(E::kindButton, 10086, 28954, 34));
    pServer->Add(Element(E::kindButton, 10085, 28953, 33));
    pServer->AddSeparator();
    pServer->Add(Element(E::kindButton, 10007, 28955, 27));
    pServer->Add(Element(E::kindButton, 10008, 28956, 28));
    pServer->Add(Element(E::kindButton, 10009, 28957, 29));
    pServer->AddSeparator();
    pServer->Add(Element(E::kindButton, 10088, 28940, 23));
    pServer->Add(Element(E::kindButton, 10089, 28945, 30));

    static constexpr SImage hidden[] = {{10640, 6}, {10642, 7}, {10653, 8}, {10650, 9}, {10652, 10}, {10654, 11}};
    for (const SImage& image : hidden)
        pCategory->AddHidden(std::make_unique<CRibbonElement>(E::kindButton, image.nId, QString(), image.nImage));
}

int CMainFrame::AddViewContextCategory(int n, const QString* pstrName)
{
    using E = CRibbonElement;
    const unsigned nContextId = pstrName ? 28015 : 28000 + unsigned(n);
    const QString strContext = pstrName ? *pstrName : GetViewTypeText(n);
    CRibbonCategory* pCategory = m_pRibbon->AddContextCategory(LoadResourceString(28403), strContext, nContextId,
                                                               ContextColor(n), 33012, 33013);

    CRibbonPanel* pColumns = pCategory->AddPanel(LoadResourceString(29896));
    const bool bColumns = In(n, {2, 3, 16, 17}) || IsTableType(n);
    if (bColumns) {
        pColumns->Add(Element(E::kindButton, 11080, 29903, 4, 4));
        AttachMenu(pColumns->Add(Element(E::kindDropDown, 11081, 29904, 0, 0)),
                   In(n, {2, 3, 16, 17}) ? 11186 : 11185);
    }
    pColumns->Add(Element(E::kindButton, 10020, 29905, 16, 16));
    if (n == 2 || IsTableType(n))
        pColumns->Add(Element(E::kindButton, 11389, 29906, 3, 3));

    CRibbonPanel* pTips = pCategory->AddPanel(LoadResourceString(29897));
    pTips->Add(Element(E::kindCheckBox, 11110, 29910));
    pTips->Add(Element(E::kindCheckBox, 11112, 29912));
    pTips->Add(Element(E::kindCheckBox, 11116, 29913));
    pTips->Add(Element(E::kindCheckBox, 11117, 29914));
    AttachMenu(pTips->Add(Element(E::kindDropDown, 11108, 29915)), 10566);
    AttachMenu(pTips->Add(Element(E::kindDropDown, 11107, 28800)), 10565);

    if (In(n, {16, 17})) {
        CRibbonPanel* pAnalysis = pCategory->AddPanel(LoadResourceString(29895));
        pAnalysis->Add(Element(E::kindButton, 11377, 29956, 27));
        pAnalysis->Add(Element(E::kindButton, 11378, 29957, 28));
    }
    if (IsTableType(n)) {
        CRibbonPanel* pValues = pCategory->AddPanel(LoadResourceString(29898));
        if (n <= 9) {
            pValues->Add(Element(E::kindButton, 11370, 29916, 7));
            pValues->Add(Element(E::kindButton, 11372, 29917, 9));
            if (n == 6)
                pValues->Add(Element(E::kindButton, 11373, 29918, 12));
            pValues->Add(Element(E::kindButton, 11371, 29921, 8));
            if (n == 4)
                pValues->Add(Element(E::kindButton, 11376, 29949, 29));
        } else {
            pValues->Add(Element(E::kindButton, 11372, 29917, 9));
            pValues->Add(Element(E::kindButton, 11374, 29919, 30));
            pValues->Add(Element(E::kindButton, 11375, 29920, 31));
        }
    }
    if (In(n, {3, 16, 17})) {
        CRibbonPanel* pProgress = pCategory->AddPanel(LoadResourceString(29899));
        pProgress->Add(Element(E::kindCheckBox, 10154, 29935));
        pProgress->Add(Element(E::kindCheckBox, 10155, 29936));
    }

    CRibbonPanel* pDraw = pCategory->AddPanel(LoadResourceString(29900));
    struct SCheck {
        unsigned nId;
        unsigned nCaption;
    };
    static constexpr SCheck always[] = {{10252, 29941}, {10254, 29942}, {10256, 29943}, {10260, 29944},
                                        {10257, 29945}, {10258, 29958}, {10259, 29959}, {10160, 29948},
                                        {10153, 29937}, {10159, 29938}, {10156, 29939}};
    for (const SCheck& check : always)
        pDraw->Add(Element(E::kindCheckBox, check.nId, check.nCaption));
    if ((n >= 0 && n <= 9) || (n >= 12 && n <= 14))
        pDraw->AddSeparator();
    if (IsTableType(n)) {
        for (const SCheck& check : {SCheck{11388, 29930}, SCheck{11385, 29931}, SCheck{11386, 29932},
                                    SCheck{11387, 29933}})
            pDraw->Add(Element(E::kindCheckBox, check.nId, check.nCaption));
    }
    if ((n >= 0 && n <= 3) || n == 14)
        pDraw->Add(Element(E::kindCheckBox, 10157, 29940));
    if (IsTableType(n))
        pDraw->Add(Element(E::kindCheckBox, 10158, 29947));
    if (n == 3)
        pDraw->Add(Element(E::kindCheckBox, 10255, 29946));
    if (In(n, {16, 17}))
        pDraw->Add(Element(E::kindCheckBox, 10280, 29960));
    if (In(n, {5, 6}))
        pDraw->Add(Element(E::kindCheckBox, 10282, 29961));

    if (IsTableType(n)) {
        CRibbonPanel* pGroup = pCategory->AddPanel(LoadResourceString(29901));
        pGroup->Add(Element(E::kindCheckBox, 11381, 29934));
        pGroup->Add(Element(E::kindCheckBox, 11380, GroupItemCaption(n)));
    }
    return 1;
}
