// The ribbon's Start and Build categories and the context categories of the view types: which element
// carries which command, caption and image, in which panel and in which order. Enabling and
// ticking come from the update handlers of the commands.
#include "Main/MainFrm.h"

#include "BaseCalss/model/EnumTexts.h"
#include "controls/ImageList.h"
#include "controls/Menu.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"
#include "controls/RibbonElement.h"
#include "controls/RibbonPanel.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

#include <QIcon>

#include <initializer_list>
#include <iterator>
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

std::unique_ptr<CRibbonElement> Element(CRibbonElement::EKind kind, unsigned nId, unsigned nCaption, int nSmall = -1,
                                        int nLarge = -1)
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

namespace
{
// The view buttons: the view type is the command id - 11140.
constexpr unsigned nIdViewFirst = 11140;

// The setting that offers view type n (read once, when the ribbon is built).
bool ViewOffered(int n)
{
    return n >= 0 && n < int(std::size(g_settings.bShowControl)) && g_settings.bShowControl[n];
}

bool AnyViewOffered(std::initializer_list<int> set)
{
    for (int n : set)
        if (ViewOffered(n))
            return true;
    return false;
}

// The icon of a collapsed panel: image n of the frame's panel image list (bitmap 33003).
QIcon PanelIcon(int n)
{
    static CImageList* s_pImages = [] {
        auto* pImages = new CImageList;
        pImages->Create(33003, 16);
        return pImages;
    }();
    return s_pImages->ExtractIcon(n);
}

// A view button: shown when its view type is offered.
void AddViewButton(CRibbonPanel* pPanel, unsigned nId, unsigned nCaption, int nSmall, int nLarge = -1)
{
    if (ViewOffered(int(nId - nIdViewFirst)))
        pPanel->Add(Element(CRibbonElement::kindButton, nId, nCaption, nSmall, nLarge));
}

struct SSubImage {
    unsigned nId;
    int nImage;
};

// After a menu is attached, its items take small images of their own (an item may carry
// the button's own id).
void SetSubImages(CRibbonElement* pElement, std::initializer_list<SSubImage> images)
{
    for (const SSubImage& image : images)
        for (int i = 0; i < pElement->GetSubItemCount(); ++i)
            if (CRibbonElement* pItem = pElement->GetSubItem(i)->FindByID(image.nId)) {
                pItem->SetImages(image.nImage, -1);
                break;
            }
}
} // namespace

void CMainFrame::AddStartCategory()
{
    using E = CRibbonElement;
    CRibbonCategory* pCategory = m_pRibbon->AddCategory(LoadResourceString(28400), 33006, 33007);
    pCategory->SetKeys(LoadResourceString(30000));

    CRibbonPanel* pViews = pCategory->AddPanel(LoadResourceString(28780), PanelIcon(0));
    AddViewButton(pViews, 11142, 28600, 0, 0);
    AddViewButton(pViews, 11140, 28620, 2);
    AddViewButton(pViews, 11141, 28630, 3);

    if (AnyViewOffered({3, 16, 17})) {
        CRibbonPanel* pVariance = pCategory->AddPanel(LoadResourceString(28798), PanelIcon(0));
        AddViewButton(pVariance, 11143, 28610, 87);
        AddViewButton(pVariance, 11156, 28612, 88);
        AddViewButton(pVariance, 11157, 28614, 89);
    }
    if (AnyViewOffered({4, 5, 6, 7, 8, 9})) {
        CRibbonPanel* pResources = pCategory->AddPanel(LoadResourceString(28781), PanelIcon(1));
        AddViewButton(pResources, 11146, 28680, 4, 4);
        AddViewButton(pResources, 11144, 28660, 5);
        AddViewButton(pResources, 11145, 28670, 6);
        CRibbonElement* pMore = pResources->Add(Element(E::kindDropDown, 11174, 28650, 8));
        AttachMenu(pMore, 10551);
        SetSubImages(pMore, {{11147, 7}, {11148, 8}, {11149, 9}});
    }
    if (AnyViewOffered({12, 13})) {
        CRibbonPanel* pCapacity = pCategory->AddPanel(LoadResourceString(28782), PanelIcon(2));
        AddViewButton(pCapacity, 11152, 28720, 10);
        AddViewButton(pCapacity, 11153, 28725, 12);
    }

    CRibbonPanel* pLower = pCategory->AddPanel(LoadResourceString(28790), PanelIcon(3));
    AttachMenu(pLower->Add(Element(E::kindSplit, 11172, 28640, 13)), 10557);
    AttachMenu(pLower->Add(Element(E::kindSplit, 11173, 28746, 14)), 10558);
    pLower->Add(Element(E::kindButton, 11171, 28600, 34));

    CRibbonPanel* pSaved = pCategory->AddPanel(LoadResourceString(28793), PanelIcon(4));
    pSaved->Add(Element(E::kindButton, 11160, 28731, 56));
    pSaved->Add(Element(E::kindButton, 11161, 28732, 57));
    AttachMenu(pSaved->Add(Element(E::kindDropDown, 11162, 28733, 58)), 10553);

    CRibbonPanel* pProject = pCategory->AddPanel(LoadResourceString(28791), PanelIcon(5));
    pProject->Add(Element(E::kindButton, 10478, 28735, 21));
    pProject->Add(Element(E::kindButton, 10920, 28736, 22));
    pProject->Add(Element(E::kindButton, 10925, 28952, 90));

    // The percentages are figures, not texts of the resource module.
    CRibbonPanel* pProgress = pCategory->AddPanel(LoadResourceString(28794), PanelIcon(6));
    auto pPercent = std::make_unique<E>(E::kindGroup, 0);
    static constexpr struct {
        unsigned nId;
        const char* pszText;
        int nImage;
    } percents[] = {{11257, "0%", 35}, {11260, "25%", 36}, {11263, "50%", 37}, {11266, "75%", 38}, {11269, "100%", 39}};
    for (const auto& percent : percents)
        pPercent->AddSubItem(
            std::make_unique<E>(E::kindButton, percent.nId, QString::fromLatin1(percent.pszText), percent.nImage));
    pProgress->Add(std::move(pPercent));
    auto pSplit = std::make_unique<E>(E::kindGroup, 0);
    pSplit->AddSubItem(Element(E::kindButton, 10750, 28737, 40));
    pSplit->AddSubItem(Element(E::kindButton, 10740, 28738, 41));
    pSplit->AddSubItem(Element(E::kindButton, 10732, 28739, 42));
    AttachMenu(pSplit->AddSubItem(Element(E::kindDropDown, 10745, 28740, 64)), 10563);
    pProgress->Add(std::move(pSplit));

    CRibbonPanel* pInsert = pCategory->AddPanel(LoadResourceString(28795), PanelIcon(7));
    CRibbonElement* pNewTask = pInsert->Add(Element(E::kindSplit, 10600, 28741, 43));
    AttachMenu(pNewTask, 10559);
    SetSubImages(pNewTask, {{10900, 69}, {10901, 70}});
    CRibbonElement* pNewPack = pInsert->Add(Element(E::kindSplit, 10601, 28742, 44));
    AttachMenu(pNewPack, 10560);
    SetSubImages(pNewPack, {{10902, 71}, {10903, 72}});
    AttachMenu(pInsert->Add(Element(E::kindSplit, 10602, 28743, 45)), 10561);

    CRibbonPanel* pStructure = pCategory->AddPanel(LoadResourceString(28796), PanelIcon(8));
    AttachMenu(pStructure->Add(Element(E::kindDropDown, 10531, 28744, 65, 65)), 10554);
    CRibbonElement* pExpand = pStructure->Add(Element(E::kindSplit, 10540, 28757, 26));
    AttachMenu(pExpand, 10555);
    SetSubImages(pExpand, {{10540, 26}, {10541, 27}, {10542, 28}, {10543, 29}, {10544, 30}});
    CRibbonElement* pCollapse = pStructure->Add(Element(E::kindSplit, 10545, 28758, 31));
    AttachMenu(pCollapse, 10556);
    SetSubImages(pCollapse, {{10545, 31}, {10546, 32}});
    CRibbonElement* pMove = pStructure->Add(Element(E::kindSplit, 10606, 28759, 50));
    AttachMenu(pMove, 10562);
    SetSubImages(pMove, {{10606, 51}, {10607, 50}});

    CRibbonPanel* pEdit = pCategory->AddPanel(LoadResourceString(28792), PanelIcon(9));
    pEdit->Add(Element(E::kindButton, 10479, 28754, 23));
    CRibbonElement* pFilter = pEdit->Add(Element(E::kindSplit, 10480, 28755, 24));
    AttachMenu(pFilter, 10552);
    SetSubImages(pFilter, {{10480, 24}});
    pEdit->Add(Element(E::kindButton, 57636, 28756, 25));
    pEdit->Add(Element(E::kindButton, 10150, 28760, 47));
    pEdit->Add(Element(E::kindButton, 10140, 28761, 48));
    pEdit->Add(Element(E::kindButton, 10547, 28745, 49));

    CRibbonPanel* pShow = pCategory->AddPanel(LoadResourceString(28797), PanelIcon(10));
    pShow->Add(Element(E::kindButton, 10608, 28762, 60));
    pShow->Add(Element(E::kindButton, 10609, 28763, 61));
    CRibbonElement* pShowStart = pShow->Add(Element(E::kindSplit, 10610, 28764, 62));
    AttachMenu(pShowStart, 10564);
    SetSubImages(pShowStart, {{10610, 62}, {10611, 63}});

    static constexpr struct {
        unsigned nId;
        unsigned nCaption;
        int nImage;
    } hidden[] = {{57643, 28360, 15}, {57644, 28361, 16}, {57634, 28405, 66}, {57635, 28406, 67}, {57637, 28407, 68},
                  {10630, 0, 26},     {10631, 0, 27},     {10636, 0, 28},     {10632, 0, 29},     {10633, 0, 30},
                  {10635, 0, 31},     {10634, 0, 32},     {10684, 0, 81},     {10690, 0, 82},     {10720, 0, 83},
                  {10660, 0, 84},     {10665, 0, 92},     {10710, 0, 85},     {11258, 0, 73},     {11259, 0, 74},
                  {11261, 0, 75},     {11262, 0, 76},     {11264, 0, 77},     {11265, 0, 78},     {11267, 0, 79},
                  {11268, 0, 80},     {11088, 28127, 91}, {11084, 28130, 17}, {11085, 28140, 18}, {57600, 28021, 19},
                  {11082, 28033, 20}, {11083, 28362, 59}, {11087, 28363, 86}};
    for (const auto& element : hidden)
        pCategory->AddHidden(Element(E::kindButton, element.nId, element.nCaption, element.nImage));
}

void CMainFrame::AddBuildCategory()
{
    using E = CRibbonElement;
    CRibbonCategory* pCategory = m_pRibbon->AddCategory(LoadResourceString(28401), 33008, 33009);
    pCategory->SetKeys(LoadResourceString(30170));

    CRibbonPanel* pPasses = pCategory->AddPanel(LoadResourceString(28960), PanelIcon(11));
    pPasses->Add(Element(E::kindButton, 10075, 28808, 0, 0));
    pPasses->Add(Element(E::kindButton, 10080, 28810, 1));
    pPasses->Add(Element(E::kindButton, 10100, 28820, 2));
    CRibbonElement* pMore = pPasses->Add(Element(E::kindDropDown, 11193, 28830));
    AttachMenu(pMore, 11188);

    CRibbonPanel* pAssistant = pCategory->AddPanel(LoadResourceString(28970), PanelIcon(12));
    AttachMenu(pAssistant->Add(Element(E::kindDropDown, 11194, 28840)), 11189);
    AttachMenu(pAssistant->Add(Element(E::kindDropDown, 11195, 28850)), 11190);
    pAssistant->Add(Element(E::kindButton, 10055, 28860, 12));
    struct SImage {
        unsigned nId;
        int nImage;
    };
    static constexpr SImage subImages[] = {{10060, 4}, {10063, 35}, {10090, 5},  {10040, 6}, {10042, 7},
                                           {10048, 8}, {10044, 9},  {10046, 10}, {10050, 11}};
    for (const SImage& image : subImages)
        if (CRibbonElement* pItem = pCategory->GetRibbonBar()->FindByID(image.nId))
            if (pItem->GetKind() == E::kindMenuItem)
                pItem->SetImages(image.nImage, -1);

    CRibbonPanel* pPlans = pCategory->AddPanel(LoadResourceString(28980), PanelIcon(13));
    pPlans->Add(Element(E::kindButton, 10010, 28870, 13));
    pPlans->Add(Element(E::kindButton, 10015, 28880, 14));
    pPlans->Add(Element(E::kindButton, 10070, 28890, 15));

    CRibbonPanel* pPools = pCategory->AddPanel(LoadResourceString(28990), PanelIcon(14));
    pPools->SetKeys(QStringLiteral("zc"));
    pPools->Add(Element(E::kindButton, 10922, 28912, 19, 19));
    pPools->Add(Element(E::kindButton, 10107, 28920, 21));
    pPools->Add(Element(E::kindButton, 10105, 28930, 22));

    CRibbonPanel* pSettings = pCategory->AddPanel(LoadResourceString(28992), PanelIcon(25));
    pSettings->SetKeys(QStringLiteral("zc"));
    pSettings->Add(Element(E::kindButton, 10923, 28913, 25));
    pSettings->Add(Element(E::kindButton, 10924, 28914, 26));

    // Named after the server in use: the maker's hosted one, or one of the user's own.
    CRibbonPanel* pServer =
        pCategory->AddPanel(LoadResourceString(g_settings.bRegisteredCloud ? 26667 : 26668), PanelIcon(15));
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
    CRibbonCategory* pCategory =
        m_pRibbon->AddContextCategory(LoadResourceString(28403), strContext, nContextId, ContextColor(n), 33012, 33013);
    // The tab of the shown view is reached from the keyboard like the fixed ones.
    pCategory->SetKeys(LoadResourceString(30220));

    CRibbonPanel* pColumns = pCategory->AddPanel(LoadResourceString(29896), PanelIcon(18));
    const bool bColumns = In(n, {2, 3, 16, 17}) || IsTableType(n);
    if (bColumns) {
        pColumns->Add(Element(E::kindButton, 11080, 29903, 4, 4));
        AttachMenu(pColumns->Add(Element(E::kindDropDown, 11081, 29904, 0, 0)), In(n, {2, 3, 16, 17}) ? 11186 : 11185);
    }
    pColumns->Add(Element(E::kindButton, 10020, 29905, 16, 16));
    if (n == 2 || IsTableType(n))
        pColumns->Add(Element(E::kindButton, 11389, 29906, 3, 3));

    CRibbonPanel* pTips = pCategory->AddPanel(LoadResourceString(29897), PanelIcon(20));
    pTips->Add(Element(E::kindCheckBox, 11110, 29910));
    pTips->Add(Element(E::kindCheckBox, 11112, 29912));
    pTips->Add(Element(E::kindCheckBox, 11116, 29913));
    pTips->Add(Element(E::kindCheckBox, 11117, 29914));
    AttachMenu(pTips->Add(Element(E::kindDropDown, 11108, 29915)), 10566);
    AttachMenu(pTips->Add(Element(E::kindDropDown, 11107, 28800)), 10565);

    if (In(n, {16, 17})) {
        CRibbonPanel* pAnalysis = pCategory->AddPanel(LoadResourceString(29895), PanelIcon(24));
        pAnalysis->Add(Element(E::kindButton, 11377, 29956, 27));
        pAnalysis->Add(Element(E::kindButton, 11378, 29957, 28));
    }
    if (IsTableType(n)) {
        CRibbonPanel* pValues = pCategory->AddPanel(LoadResourceString(29898), PanelIcon(21));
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
        CRibbonPanel* pProgress = pCategory->AddPanel(LoadResourceString(29899), PanelIcon(22));
        pProgress->Add(Element(E::kindCheckBox, 10154, 29935));
        pProgress->Add(Element(E::kindCheckBox, 10155, 29936));
    }

    CRibbonPanel* pDraw = pCategory->AddPanel(LoadResourceString(29900), PanelIcon(23));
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
        for (const SCheck& check :
             {SCheck{11388, 29930}, SCheck{11385, 29931}, SCheck{11386, 29932}, SCheck{11387, 29933}})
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
        CRibbonPanel* pGroup = pCategory->AddPanel(LoadResourceString(29901), PanelIcon(24));
        pGroup->Add(Element(E::kindCheckBox, 11381, 29934));
        pGroup->Add(Element(E::kindCheckBox, 11380, GroupItemCaption(n)));
    }
    return 1;
}
