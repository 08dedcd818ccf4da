// The frame's ribbon: built once while the frame is created (application button, backstage,
// the Start and Build categories, the Quick Access Toolbar's defaults, the hidden context
// categories of the view types, key tips, the start page), the report-template menus that
// are filled each time they open, and the saved view's context category.
#include "Main/MainFrm.h"

#include "BaseCalss/document/ProgramState.h"
#include "Main/DevCommands.h"
#include "Main/KalmoroAppCommands.h"
#include "Main/KalmoroView.h"
#include "controls/IconTable.h"
#include "controls/Menu.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"
#include "controls/RibbonDefinition.h"
#include "controls/RibbonElement.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "controls/WindowPlacement.h"
#include "foundation/DefaultFolders.h"
#include "foundation/Logger.h"
#include "foundation/RecentFileAndURLList.h"
#include "foundation/ResourceData.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CommandRouter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSettings>

bool g_bFreshStart = false;
bool g_bSelfTestMode = false;

namespace
{
struct SSingleList {
    unsigned nElement;
    int nFolder;
    unsigned nMenu;
    unsigned nFirst;
};
constexpr SSingleList s_singleLists[] = {
    {11589, 1, 10590, 13200},  {11583, 2, 10584, 13250},  {11584, 3, 10585, 13300},  {11585, 4, 10586, 13350},
    {11586, 5, 10587, 13400},  {11587, 6, 10588, 13450},  {11588, 7, 10589, 13500},  {11598, 11, 10599, 13650},
    {11592, 12, 10593, 13700}, {11593, 13, 10594, 13750}, {11594, 14, 10595, 13800}, {11595, 15, 10596, 13850},
    {11596, 16, 10597, 13900}, {11597, 17, 10598, 13950},
};

struct STwoLevel {
    unsigned nElement;
    unsigned nMenu;
    int nFirstFolder;
    unsigned nFirstBlock;
};
constexpr STwoLevel s_twoLevels[] = {{11581, 10583, 1, 14200}, {11591, 10592, 11, 14650}};

constexpr int nFoldersPerTwoLevel = 7;
constexpr unsigned nBlockSize = 50;

// Key tips: command id and string id, applied in this order.
struct SKeyTip {
    unsigned nId;
    unsigned nString;
};
constexpr SKeyTip s_keyTips[] = {
    // Start category.
    {11140, 30001},
    {11141, 30003},
    {11142, 30004},
    {11143, 30005},
    {11156, 30006},
    {11157, 30007},
    {11144, 30008},
    {11145, 30009},
    {11146, 30010},
    {11147, 30011},
    {11148, 30012},
    {11149, 30013},
    {11152, 30014},
    {11153, 30015},
    {11174, 30020},
    {11172, 30030},
    {11173, 30031},
    {11171, 30032},
    {11160, 30040},
    {11161, 30041},
    {11162, 30042},
    {10478, 30050},
    {10920, 30051},
    {11257, 30060},
    {11260, 30061},
    {11263, 30062},
    {11266, 30063},
    {11269, 30064},
    {10750, 30065},
    {10740, 30066},
    {10732, 30067},
    {10745, 30068},
    {10600, 30070},
    {10900, 30071},
    {10901, 30072},
    {10601, 30073},
    {10902, 30074},
    {10903, 30075},
    {10602, 30076},
    {10904, 30077},
    {10906, 30078},
    {10907, 30079},
    {10908, 30080},
    {10909, 30081},
    {10531, 30090},
    {27200, 30091},
    {27201, 30092},
    {27202, 30093},
    {27203, 30094},
    {27204, 30095},
    {27205, 30096},
    {27206, 30097},
    {27207, 30098},
    {27208, 30099},
    {27209, 30100},
    {27210, 30101},
    {27211, 30102},
    {27212, 30103},
    {27213, 30104},
    {27214, 30105},
    {27215, 30106},
    {27216, 30107},
    {27217, 30108},
    {27218, 30109},
    {27219, 30110},
    {27220, 30111},
    {27221, 30112},
    {27222, 30113},
    {27223, 30114},
    {27224, 30115},
    {27225, 30116},
    {27226, 30117},
    {27227, 30118},
    {27228, 30119},
    {27229, 30120},
    {27230, 30121},
    {27231, 30122},
    {27232, 30123},
    {27233, 30124},
    {27234, 30125},
    {27235, 30126},
    {27236, 30127},
    {27237, 30128},
    {27238, 30129},
    {27239, 30130},
    {10540, 30131},
    {10541, 30132},
    {10542, 30133},
    {10543, 30134},
    {10544, 30135},
    {10545, 30136},
    {10546, 30137},
    {10606, 30138},
    {10607, 30140},
    {10479, 30150},
    {10480, 30151},
    {57636, 30152},
    {10150, 30153},
    {10140, 30154},
    {10547, 30155},
    {10608, 30160},
    {10609, 30161},
    {10610, 30162},
    // Report menus.
    {11589, 30201},
    {11585, 30202},
    {11583, 30203},
    {11584, 30204},
    {11586, 30205},
    {11587, 30206},
    {11588, 30207},
    {11580, 30208},
    {11581, 30209},
    {11594, 30210},
    {11592, 30211},
    {11593, 30212},
    {11595, 30213},
    {11596, 30214},
    {11597, 30215},
    {11598, 30216},
    {11590, 30217},
    {11591, 30218},
    // Build category.
    {10075, 30171},
    {10080, 30172},
    {10100, 30173},
    {11193, 30174},
    {10060, 30175},
    {10090, 30176},
    {11194, 30180},
    {10040, 30181},
    {10042, 30182},
    {10048, 30183},
    {11195, 30184},
    {10044, 30185},
    {10046, 30186},
    {10050, 30187},
    {10055, 30188},
    {10010, 30190},
    {10015, 30191},
    {10070, 30192},
    {10922, 30193},
    {10923, 30194},
    {10924, 30195},
    {10925, 30189},
    {10107, 30196},
    {10105, 30197},
    {10088, 30198},
    {10108, 30199},
    // View context categories.
    {11080, 30221},
    {11081, 30222},
    {10110, 30223},
    {10130, 30224},
    {10132, 30225},
    {10134, 30226},
    {10020, 30227},
    {11389, 30228},
    {11110, 30231},
    {11111, 30232},
    {11112, 30233},
    {11116, 30234},
    {11117, 30235},
    {11107, 30236},
    {11113, 30237},
    {11114, 30238},
    {11115, 30239},
    {11118, 30240},
    {11119, 30241},
    {11120, 30242},
    {11121, 30243},
    {11122, 30244},
    {11108, 30245},
    {11370, 30246},
    {11372, 30247},
    {11373, 30248},
    {11371, 30249},
    {11376, 30250},
    {10154, 30251},
    {10155, 30252},
    {10252, 30253},
    {10254, 30254},
    {10256, 30255},
    {10260, 30256},
    {10257, 30257},
    {10258, 30271},
    {10259, 30272},
    {10153, 30258},
    {10159, 30259},
    {10156, 30260},
    {10160, 30268},
    {11388, 30261},
    {11385, 30262},
    {11386, 30263},
    {11387, 30264},
    {10157, 30265},
    {10158, 30266},
    {10255, 30267},
    {11381, 30269},
    {11380, 30270},
};

// The screen's scale factor: its dots per inch / 96 when above 96, else 1.
double ScreenScaleFactor()
{
    const int nDpi = GetScreenDpi();
    return nDpi > 96 ? nDpi / 96.0 : 1.0;
}

// The text of a template's menu item: key "Text" of section "Description", as an
// initialisation file reads it (names without regard to case, enclosing quotes dropped), at
// most 519 characters.
QString ReadTemplateText(const QString& strPath)
{
    const QString strDefault = QStringLiteral("Under Construction");
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return strDefault;
    bool bInSection = false;
    while (!file.atEnd()) {
        const QString strLine = QString::fromUtf8(file.readLine()).trimmed();
        if (strLine.startsWith(u'[')) {
            bInSection = strLine.compare(QStringLiteral("[Description]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!bInSection)
            continue;
        const qsizetype nEqual = strLine.indexOf(u'=');
        if (nEqual > 0 && strLine.left(nEqual).trimmed().compare(QStringLiteral("Text"), Qt::CaseInsensitive) == 0) {
            QString strText = strLine.mid(nEqual + 1).trimmed();
            // A value in matching single or double quotes is read without them.
            if (strText.size() >= 2 && (strText.front() == u'"' || strText.front() == u'\'') &&
                strText.back() == strText.front())
                strText = strText.mid(1, strText.size() - 2);
            return strText.left(519);
        }
    }
    return strDefault;
}
} // namespace

QString CMainFrame::GetReportFolder(int nIndex)
{
    if (nIndex < 0 || nIndex >= g_nReportFolderCount)
        return QString();
    return g_strPathReports + g_strReportFolders[nIndex].toString();
}

int CMainFrame::AppendReportTemplates(QMenu* pMenu, const QString& strFolder, unsigned nFirst, unsigned nLast)
{
    if (!pMenu)
        return 0;
    // Plain files only, no hidden ones, in the order the folder lists them.
    const QDir folder(strFolder);
    const QFileInfoList listFiles = folder.entryInfoList({QStringLiteral("*.lst")}, QDir::Files, QDir::Unsorted);
    int nCount = 0;
    for (const QFileInfo& info : listFiles) {
        if (nFirst + unsigned(nCount) >= nLast)
            break;
        CMenu::AppendMenu(pMenu, int(nFirst) + nCount, ReadTemplateText(info.filePath()));
        ++nCount;
    }
    return nCount;
}

bool CMainFrame::CreateRibbonBar()
{
    CTraceScope trace(u"CMainFrame::CreateRibbonBar");
    m_pRibbon = new CRibbonBar(this);
    m_pRibbon->setObjectName(QStringLiteral("CRibbonBar"));
    m_pRibbon->SetToolTipWidths(300, 370);
    m_pRibbon->SetCommandRouter(m_pRouter);
    m_pRibbon->SetNotifyWindow(this);
    setMenuWidget(m_pRibbon);
    m_pRibbon->SetApplicationButton(LoadResourceString(29999));

    CRibbonBackstageView* pBackstage = m_pRibbon->GetBackstageView();
    if (!pBackstage)
        return false;
    pBackstage->SetCaption(LoadResourceString(28020));
    const auto page = [&](unsigned nLabel, unsigned nTemplate, const char* pszClass) {
        pBackstage->AddView(LoadResourceString(nLabel), nTemplate, QString::fromLatin1(pszClass),
                            GetBackstageFormFactory(QString::fromLatin1(pszClass)));
    };
    page(28021, 20460, "CBackStagePageNew");
    page(28033, 20460, "CBackStagePageOpen");
    m_pRecentFiles = std::make_unique<CRecentFileAndURLList>();
    m_pRecentFiles->ReadList();
    pBackstage->AddRecentView(LoadResourceString(28032), m_pRecentFiles.get(), CRibbonBackstageView::kRecentPins);
    pBackstage->m_onOpenRecentFile = [this](const QString& strPath) {
        auto* pApp = m_pRouter
                         ? dynamic_cast<CKalmoroAppCommands*>(m_pRouter->GetTarget(CCommandRouter::targetApplication))
                         : nullptr;
        if (pApp)
            pApp->OpenHereOrNew(strPath);
    };
    pBackstage->AddCommand(11315, LoadResourceString(28127));
    pBackstage->AddCommand(57603, LoadResourceString(28130));
    if (theLogger.m_nLevel != 0) {
        pBackstage->AddCommand(11280, LoadResourceString(28135));
        // The developers' way to the review and feedback prompt, which otherwise opens only
        // for a Store installation.
        pBackstage->AddCommand(CDevCommands::nIdReviewDialog, LoadResourceString(28136));
    }
    page(28140, 20460, "CBackStagePageSaveAs");
    page(28230, 20460, "CBackStagePageReferenceGlobal");
    page(28320, 20461, "CBackStagePagePrint");
    page(28245, 20460, "CBackStagePageImport");
    page(28270, 20460, "CBackStagePageExport");
    page(28340, 20462, "CBackStagePageInfo");
    pBackstage->AddCommand(10926, LoadResourceString(28330));
    pBackstage->AddCommand(11304, LoadResourceString(28335));

    AddStartCategory();
    AddBuildCategory();

    m_pRibbon->GetQuickAccessToolBar()->SetDefaultState({{57600, false},
                                                         {11087, false},
                                                         {11082, true},
                                                         {11083, false},
                                                         {11088, true},
                                                         {11084, true},
                                                         {11085, false},
                                                         {57643, true},
                                                         {57644, true}});

    for (int nType = 0; nType < 20; ++nType)
        AddViewContextCategory(nType, nullptr);
    SetRibbonKeyTips();

    if (g_bFreshStart && !g_bSelfTestMode) {
        const QString strClass = QStringLiteral("CStartPageDialog");
        if (CRibbonElement::FFormFactory factory = GetBackstageFormFactory(strClass))
            pBackstage->SetStartPage(QStringLiteral("StartPage"), 20463, strClass, factory);
    }

    m_pRibbon->SetToolTipPictureProvider([](unsigned nId) { return GetRibbonCommandImage(nId); });
    OnMessage(CRibbonBar::BeforeShowItemMenuMessage(), [this](quintptr wParam, qintptr lParam) -> qintptr {
        return OnBeforeShowRibbonItemMenu(wParam, lParam);
    });
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                    QStringLiteral("Velmorax Project 10.0"));
    m_pRibbon->LoadState(store, WorkspaceSection());
    return true;
}

void CMainFrame::SaveRibbonState() const
{
    if (!m_pRibbon)
        return;
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                    QStringLiteral("Velmorax Project 10.0"));
    m_pRibbon->SaveState(store, WorkspaceSection());
}

void CMainFrame::SetRibbonKeyTips()
{
    if (!m_pRibbon)
        return;
    for (const SKeyTip& tip : s_keyTips) {
        QString strKeys;
        QString strMenuKeys;
        CRibbonDefinition::SplitKeys(LoadResourceString(tip.nString), strKeys, strMenuKeys);
        m_pRibbon->SetElementKeys(tip.nId, strKeys, strMenuKeys);
    }
}

qintptr CMainFrame::OnBeforeShowRibbonItemMenu(quintptr wParam, qintptr lParam)
{
    auto* pElement = reinterpret_cast<CRibbonElement*>(lParam);
    if (!pElement)
        return 0;
    const unsigned nId = pElement->GetId();
    if (nId == 10531 || nId == 10745 || nId == 11162)
        return m_pView ? SendWindowMessage(m_pView, CRibbonBar::BeforeShowItemMenuMessage(), wParam, lParam) : 0;
    for (const SSingleList& row : s_singleLists) {
        if (row.nElement != nId)
            continue;
        pElement->RemoveAllSubItems();
        CMenu menu;
        QMenu* pMenu = menu.LoadMenu(row.nMenu) ? menu.GetSubMenu(0) : nullptr;
        if (!pMenu)
            return 0;
        CMenu::RemoveMenu(pMenu, int(row.nFirst));
        AppendReportTemplates(pMenu, GetReportFolder(row.nFolder), row.nFirst, row.nFirst + nBlockSize - 1);
        pElement->SetMenu(pMenu);
        return 0;
    }
    for (const STwoLevel& row : s_twoLevels) {
        if (row.nElement != nId)
            continue;
        pElement->RemoveAllSubItems();
        CMenu menu;
        QMenu* pMenu = menu.LoadMenu(row.nMenu) ? menu.GetSubMenu(0) : nullptr;
        if (!pMenu)
            return 0;
        QList<QMenu*> listSubMenus;
        for (QAction* pAction : pMenu->actions())
            if (pAction->menu())
                listSubMenus.append(pAction->menu());
        for (int i = 0; i < nFoldersPerTwoLevel; ++i) {
            const unsigned nFirst = row.nFirstBlock + unsigned(i) * nBlockSize;
            if (QMenu* pHolder = FindMenuWithCommand(pMenu, nFirst))
                CMenu::RemoveMenu(pHolder, int(nFirst));
            if (i < listSubMenus.size())
                AppendReportTemplates(listSubMenus[i], GetReportFolder(row.nFirstFolder + i), nFirst,
                                      nFirst + nBlockSize - 1);
        }
        pElement->SetMenu(pMenu);
        return 0;
    }
    return 0;
}

QImage CMainFrame::GetRibbonCommandImage(unsigned nId, double dScale)
{
    static constexpr struct {
        unsigned nId;
        unsigned nBitmap;
    } pictures[] = {{11146, 15227}, {11152, 15228}, {11142, 15229}, {11141, 15230}, {11140, 15231},
                    {11143, 15232}, {10600, 15233}, {10602, 15234}, {10547, 15235}, {10531, 15236}};
    unsigned nBitmap = 0;
    for (const auto& picture : pictures)
        if (picture.nId == nId)
            nBitmap = picture.nBitmap;
    if (!nBitmap)
        return QImage();
    if (dScale <= 0.0)
        dScale = ScreenScaleFactor();
    // Loaded once per command and scale, kept while the program runs.
    static QHash<QPair<unsigned, int>, QImage> s_pictures;
    const QPair<unsigned, int> key(nId, int(dScale * 100.0));
    if (const auto it = s_pictures.constFind(key); it != s_pictures.constEnd())
        return *it;
    (void)HasResourceData(u"images", 0);
    QImage picture(ResourceFilePath(u"images", nBitmap, u".png"));
    // The image table gives the picture; an id without an entry keeps its own, and is noted.
    const QIcon icon = picture.isNull() ? QIcon() : CIconTable::Icon(nBitmap, 0, picture);
    if (!icon.isNull() && CIconTable::Picture(nBitmap, 0) != u"@picture") {
        const QSize sizePicture = (QSizeF(picture.size()) * dScale).toSize();
        QImage imageTable(sizePicture, QImage::Format_ARGB32_Premultiplied);
        imageTable.fill(Qt::transparent);
        QPainter painter(&imageTable);
        icon.paint(&painter, imageTable.rect());
        painter.end();
        picture = imageTable;
    } else if (!picture.isNull() && dScale != 1.0) {
        picture =
            picture.scaled((QSizeF(picture.size()) * dScale).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    s_pictures.insert(key, picture);
    return picture;
}

void CMainFrame::FavoritContextRename(int nTypeControlBase, const QString& strName)
{
    if (!m_pRibbon)
        return;
    constexpr unsigned nFavoritContext = 28015;
    const bool bShown =
        m_pRibbon->FindContextCategory(nFavoritContext) && m_pRibbon->FindContextCategory(nFavoritContext)->IsVisible();
    while (CRibbonCategory* pOld = m_pRibbon->FindContextCategory(nFavoritContext))
        m_pRibbon->RemoveCategory(pOld);
    AddViewContextCategory(nTypeControlBase, &strName);
    // The new elements take their key tips as those built with the ribbon did.
    SetRibbonKeyTips();
    if (bShown)
        m_pRibbon->ShowContextCategories(nFavoritContext, true);
    m_pRibbon->RecalcLayout();
    update();
}

void CMainFrame::RegisterBackstageForm(const QString& strClassName, CRibbonElement::FFormFactory factory)
{
    BackstageForms()[strClassName] = std::move(factory);
}

CRibbonElement::FFormFactory CMainFrame::GetBackstageFormFactory(const QString& strClassName)
{
    return BackstageForms().value(strClassName);
}

QHash<QString, CRibbonElement::FFormFactory>& CMainFrame::BackstageForms()
{
    static QHash<QString, CRibbonElement::FFormFactory> s_forms;
    return s_forms;
}
