#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "controls/Menu.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"
#include "controls/RibbonElement.h"
#include "controls/RibbonKeyTips.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "controls/RibbonToolTip.h"
#include "foundation/DateTimeText.h"
#include "foundation/DefaultFolders.h"
#include "foundation/Logger.h"
#include "foundation/ResourceData.h"
#include "foundation/ResourceStrings.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "tests/QtGeometryTraits.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <random>

namespace
{
constexpr qint64 nDaySeconds = 86400;

// The commands whose tooltips show a picture, with the picture's image id.
struct SPictureCase {
    unsigned nId;
    unsigned nBitmap;
};
constexpr SPictureCase s_pictureCases[] = {{11146, 15227}, {11152, 15228}, {11142, 15229}, {11141, 15230},
                                           {11140, 15231}, {11143, 15232}, {10600, 15233}, {10602, 15234},
                                           {10547, 15235}, {10531, 15236}};

// The fixture's frame shown at the given width, its events handled; its ribbon.
CRibbonBar* ShowFrame(CMainFixture& fx, int nWidth)
{
    fx.Frame()->resize(nWidth, 900);
    fx.Frame()->show();
    QCoreApplication::processEvents();
    return fx.Frame()->GetRibbonBar();
}

CRibbonCategory* Category(CMainFrame* pFrame, unsigned nCaption)
{
    CRibbonBar* pBar = pFrame->GetRibbonBar();
    for (int i = 0; i < pBar->GetCategoryCount(); ++i)
        if (pBar->GetCategory(i)->GetContextId() == 0 &&
            pBar->GetCategory(i)->GetDefaultName() == LoadResourceString(nCaption))
            return pBar->GetCategory(i);
    return nullptr;
}

QList<unsigned> PanelIds(const CRibbonPanel* pPanel)
{
    QList<unsigned> list;
    for (int i = 0; i < pPanel->GetCount(); ++i)
        if (const unsigned nId = pPanel->GetElement(i)->GetId())
            list.append(nId);
    return list;
}

QStringList PanelCaptions(const CRibbonCategory* pCategory)
{
    QStringList list;
    for (int i = 0; i < pCategory->GetPanelCount(); ++i)
        list.append(pCategory->GetPanel(i)->GetDefaultCaption());
    return list;
}

QStringList Captions(std::initializer_list<unsigned> ids)
{
    QStringList list;
    for (unsigned nId : ids)
        list.append(LoadResourceString(nId));
    return list;
}

// What the view's update handlers answer for a command.
struct SAnswer {
    bool bEnabled;
    int nCheck; // -1: not touched
};

SAnswer Ask(CCmdTarget* pTarget, unsigned nId)
{
    CCmdUI cmdUI(nId);
    cmdUI.DoUpdate(pTarget, true);
    return {cmdUI.GetEnabled().value_or(false), cmdUI.GetCheck().value_or(-1)};
}

QStringList SubItemTexts(const CRibbonElement* pElement)
{
    QStringList list;
    for (int i = 0; i < pElement->GetSubItemCount(); ++i)
        list.append(pElement->GetSubItem(i)->GetText());
    return list;
}

QList<unsigned> SubItemIds(const CRibbonElement* pElement)
{
    QList<unsigned> list;
    for (int i = 0; i < pElement->GetSubItemCount(); ++i)
        list.append(pElement->GetSubItem(i)->GetId());
    return list;
}

int UndoCount(const CBase* pBase)
{
    return int(pBase->m_pCommandHistory->m_listUndo.GetSize());
}

void WriteTemplate(const QString& strPath, const QByteArray& text)
{
    QFile file(strPath);
    CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Restores the reports folder and the trace level.
struct SGlobalsScope {
    QString strReports = g_strPathReports;
    int nLevel = theLogger.m_nLevel;
    ~SGlobalsScope()
    {
        g_strPathReports = strReports;
        theLogger.m_nLevel = nLevel;
    }
};
} // namespace

class CRibbonFrameTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRibbonFrameTest);
    CPPUNIT_TEST(testStartPanelsFollowViewSettings);
    CPPUNIT_TEST(testStartCategoryContent);
    CPPUNIT_TEST(testServerPanelNamesTheServer);
    CPPUNIT_TEST(testViewCategoriesHoldTheirElements);
    CPPUNIT_TEST(testTooltipMenusOfferEveryTooltipGroup);
    CPPUNIT_TEST(testTooltipPictures);
    CPPUNIT_TEST(testTooltipShowsCommandPicture);
    CPPUNIT_TEST(testSelectorsSwitchViews);
    CPPUNIT_TEST(testUndoAndRedoShowTheRestoredViewsCategory);
    CPPUNIT_TEST(testSelectorStates);
    CPPUNIT_TEST(testRandomSelectorStatesAgainstPlainRule);
    CPPUNIT_TEST(testLowerPaneAndChartStates);
    CPPUNIT_TEST(testBackstageItemsByTraceLevel);
    CPPUNIT_TEST(testQuickAccessDefaultsAndHiddenElements);
    CPPUNIT_TEST(testEveryCustomisableCommandHasAName);
    CPPUNIT_TEST(testReportMenus);
    CPPUNIT_TEST(testRandomReportFoldersAgainstPlainCount);
    CPPUNIT_TEST(testTemplateTextsAsInitialisationFiles);
    CPPUNIT_TEST(testReportItemRoutesToDocument);
    CPPUNIT_TEST(testStructureMenuFilledOnOpening);
    CPPUNIT_TEST(testStructureCommands);
    CPPUNIT_TEST(testSavedViewsMenuAndSelection);
    CPPUNIT_TEST(testSplitPointTexts);
    CPPUNIT_TEST(testRandomSplitSharesAgainstPlainRule);
    CPPUNIT_TEST(testSplitMenu);
    CPPUNIT_TEST(testTimeScale);
    CPPUNIT_TEST(testRandomTimeScalesUndoToTheBytes);
    CPPUNIT_TEST(testPinnedRecentFileSurvivesRestart);
    CPPUNIT_TEST(testKeyTipsRunCommands);
    CPPUNIT_TEST(testViewTabReachedByKeyTip);
    CPPUNIT_TEST(testCollapsedPanelsOpenByKeyTips);
    CPPUNIT_TEST(testQuietUpdatePassTouchesNoWidget);
    CPPUNIT_TEST_SUITE_END();

public:
    void testStartPanelsFollowViewSettings()
    {
        const struct {
            const char* name;
            std::initializer_list<int> on;
            QStringList panels;
            QList<unsigned> views;     // panel 28780
            QList<unsigned> variance;  // panel 28798
            QList<unsigned> resources; // panel 28781
            QList<unsigned> capacity;  // panel 28782
        } cases[] = {
            {"all off", {}, Captions({28780, 28790, 28793, 28791, 28794, 28795, 28796, 28792, 28797}), {}, {}, {}, {}},
            {"only materials",
             {7},
             Captions({28780, 28781, 28790, 28793, 28791, 28794, 28795, 28796, 28792, 28797}),
             {},
             {},
             {11174},
             {}},
            {"only effort variance",
             {16},
             Captions({28780, 28798, 28790, 28793, 28791, 28794, 28795, 28796, 28792, 28797}),
             {},
             {11156},
             {},
             {}},
            {"defaults",
             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17},
             Captions({28780, 28798, 28781, 28782, 28790, 28793, 28791, 28794, 28795, 28796, 28792, 28797}),
             {11142, 11140, 11141},
             {11143, 11156, 11157},
             {11146, 11144, 11145, 11174},
             {11152, 11153}},
            {"Gantt and machine capacity",
             {2, 13},
             Captions({28780, 28782, 28790, 28793, 28791, 28794, 28795, 28796, 28792, 28797}),
             {11142},
             {},
             {},
             {11153}},
        };
        for (const auto& c : cases) {
            CMainFixture fx;
            for (bool& bOn : g_settings.bShowControl)
                bOn = false;
            for (int n : c.on)
                g_settings.bShowControl[n] = true;
            fx.OpenNew();
            CRibbonCategory* pStart = Category(fx.Frame(), 28400);
            CPPUNIT_ASSERT_MESSAGE(c.name, pStart != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.panels.join(u'|'), PanelCaptions(pStart).join(u'|'));
            const auto check = [&](unsigned nPanel, const QList<unsigned>& ids) {
                const CRibbonPanel* pPanel = pStart->FindPanelByCaption(LoadResourceString(nPanel));
                if (pPanel)
                    CPPUNIT_ASSERT_MESSAGE(c.name, ids == PanelIds(pPanel));
            };
            check(28780, c.views);
            check(28798, c.variance);
            check(28781, c.resources);
            check(28782, c.capacity);
        }
    }

    void testStartCategoryContent()
    {
        CMainFixture fx;
        fx.OpenNew();
        CRibbonBar* pBar = fx.Frame()->GetRibbonBar();
        // The fixed categories come first, Start before Build.
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(28400), pBar->GetCategory(0)->GetName());
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(28401), pBar->GetCategory(1)->GetName());
        CRibbonCategory* pStart = pBar->GetCategory(0);
        const CRibbonPanel* pProgress = pStart->FindPanelByCaption(LoadResourceString(28794));
        CPPUNIT_ASSERT_EQUAL(2, pProgress->GetCount());
        const CRibbonElement* pPercents = pProgress->GetElement(0);
        CPPUNIT_ASSERT_EQUAL(CRibbonElement::kindGroup, pPercents->GetKind());
        CPPUNIT_ASSERT_EQUAL(QString("0%|25%|50%|75%|100%"), SubItemTexts(pPercents).join(u'|'));
        CPPUNIT_ASSERT(QList<unsigned>({11257, 11260, 11263, 11266, 11269}) == SubItemIds(pPercents));
        CPPUNIT_ASSERT(QList<unsigned>({10750, 10740, 10732, 10745}) == SubItemIds(pProgress->GetElement(1)));

        // Elements with their kinds, menus and the images their menu items take.
        const struct {
            unsigned nId;
            CRibbonElement::EKind kind;
            QList<unsigned> items;
        } elements[] = {
            {11174, CRibbonElement::kindDropDown, {11147, 11148, 11149}},
            {10600, CRibbonElement::kindSplit, {10900, 10901}},
            {10601, CRibbonElement::kindSplit, {10902, 10903}},
            {10540, CRibbonElement::kindSplit, {10540, 10541, 10542, 10543, 10544}},
            {10545, CRibbonElement::kindSplit, {10545, 10546}},
            {10606, CRibbonElement::kindSplit, {10606, 10607}},
            {10610, CRibbonElement::kindSplit, {10610, 10611}},
            {10480, CRibbonElement::kindSplit, {10480}},
            {10531, CRibbonElement::kindDropDown, {}},
            {11172, CRibbonElement::kindSplit, {11175, 11176, 11177, 11178, 11179, 11180}},
        };
        for (const auto& e : elements) {
            const CRibbonElement* pElement = pStart->FindByID(e.nId, true);
            CPPUNIT_ASSERT_MESSAGE(std::to_string(e.nId), pElement != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(e.nId), e.kind, pElement->GetKind());
            if (!e.items.isEmpty())
                CPPUNIT_ASSERT_MESSAGE(std::to_string(e.nId), e.items == SubItemIds(pElement));
        }
        const CRibbonElement* pMore = pStart->FindByID(11174, true);
        CPPUNIT_ASSERT_EQUAL(7, pMore->GetSubItem(0)->GetSmallImage());
        CPPUNIT_ASSERT_EQUAL(9, pMore->GetSubItem(2)->GetSmallImage());
        const CRibbonElement* pExpand = pStart->FindByID(10540, true);
        CPPUNIT_ASSERT_EQUAL(30, pExpand->GetSubItem(4)->GetSmallImage());
        CPPUNIT_ASSERT(pStart->FindByID(11142, true)->IsLarge());
        CPPUNIT_ASSERT(!pStart->FindByID(11140, true)->IsLarge());
        // Build: the server panel and the collapsed-panel key tips.
        CRibbonCategory* pBuild = pBar->GetCategory(1);
        CPPUNIT_ASSERT(pBuild->FindPanelByCaption(LoadResourceString(26668)) != nullptr);
        CPPUNIT_ASSERT_EQUAL(QString("zc"), pBuild->FindPanelByCaption(LoadResourceString(28990))->GetKeys());
        CPPUNIT_ASSERT_EQUAL(QString("zc"), pBuild->FindPanelByCaption(LoadResourceString(28992))->GetKeys());
        CPPUNIT_ASSERT_EQUAL(300, pBar->GetToolTipWidth(false));
        CPPUNIT_ASSERT_EQUAL(370, pBar->GetToolTipWidth(true));
    }

    // The Build category's server panel is named after the server in use, as the backstage
    // pages name it.
    void testServerPanelNamesTheServer()
    {
        const struct {
            int bHosted;
            unsigned nCaption;
            unsigned nOther;
        } cases[] = {{0, 26668, 26667}, {1, 26667, 26668}};
        for (const auto& c : cases) {
            CMainFixture fx;
            g_settings.bRegisteredCloud = c.bHosted;
            fx.OpenNew();
            const CRibbonCategory* pBuild = fx.Frame()->GetRibbonBar()->GetCategory(1);
            const CRibbonPanel* pServer = pBuild->FindPanelByCaption(LoadResourceString(c.nCaption));
            CPPUNIT_ASSERT_MESSAGE(std::to_string(c.bHosted), pServer != nullptr);
            CPPUNIT_ASSERT_MESSAGE(std::to_string(c.bHosted),
                                   pBuild->FindPanelByCaption(LoadResourceString(c.nOther)) == nullptr);
            CPPUNIT_ASSERT(QList<unsigned>({10086, 10085, 10007, 10008, 10009, 10088, 10089}) == PanelIds(pServer));
        }
    }

    void testViewCategoriesHoldTheirElements()
    {
        // Panels by caption, each with its elements in order (0: a separator).
        using P = QList<unsigned>;
        const P tips = {11110, 11112, 11116, 11117, 11108, 11107};
        const P draw = {10252, 10254, 10256, 10260, 10257, 10258, 10259, 10160, 10153, 10159, 10156};
        const auto with = [](P list, std::initializer_list<unsigned> more) {
            for (unsigned nId : more)
                list.append(nId);
            return list;
        };
        const struct {
            int nType;
            QList<QPair<unsigned, P>> panels;
        } cases[] = {
            {0, {{29896, {10020}}, {29897, tips}, {29900, with(draw, {0, 10157})}}},
            {2, {{29896, {11080, 11081, 10020, 11389}}, {29897, tips}, {29900, with(draw, {0, 10157})}}},
            {3,
             {{29896, {11080, 11081, 10020}},
              {29897, tips},
              {29899, {10154, 10155}},
              {29900, with(draw, {0, 10157, 10255})}}},
            {4,
             {{29896, {11080, 11081, 10020, 11389}},
              {29897, tips},
              {29898, {11370, 11372, 11371, 11376}},
              {29900, with(draw, {0, 11388, 11385, 11386, 11387, 10158})},
              {29901, {11381, 11380}}}},
            {6,
             {{29896, {11080, 11081, 10020, 11389}},
              {29897, tips},
              {29898, {11370, 11372, 11373, 11371}},
              {29900, with(draw, {0, 11388, 11385, 11386, 11387, 10158, 10282})},
              {29901, {11381, 11380}}}},
            {13,
             {{29896, {11080, 11081, 10020, 11389}},
              {29897, tips},
              {29898, {11372, 11374, 11375}},
              {29900, with(draw, {0, 11388, 11385, 11386, 11387, 10158})},
              {29901, {11381, 11380}}}},
            {16,
             {{29896, {11080, 11081, 10020}},
              {29897, tips},
              {29895, {11377, 11378}},
              {29899, {10154, 10155}},
              {29900, with(draw, {10280})}}},
            {14, {{29896, {10020}}, {29897, tips}, {29900, with(draw, {0, 10157})}}},
            {19, {{29896, {10020}}, {29897, tips}, {29900, draw}}},
        };
        CMainFixture fx;
        fx.OpenNew();
        CRibbonBar* pBar = fx.Frame()->GetRibbonBar();
        for (const auto& c : cases) {
            const std::string name = std::to_string(c.nType);
            const CRibbonCategory* pCategory = pBar->FindContextCategory(28000u + unsigned(c.nType));
            CPPUNIT_ASSERT_MESSAGE(name, pCategory != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, int(c.panels.size()), pCategory->GetPanelCount());
            for (int i = 0; i < pCategory->GetPanelCount(); ++i) {
                const CRibbonPanel* pPanel = pCategory->GetPanel(i);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, LoadResourceString(c.panels[i].first), pPanel->GetDefaultCaption());
                P ids;
                for (int j = 0; j < pPanel->GetCount(); ++j)
                    ids.append(pPanel->GetElement(j)->GetId());
                CPPUNIT_ASSERT_MESSAGE(name + " panel " + std::to_string(i), c.panels[i].second == ids);
            }
        }
        // The sort drop-down: the tree's arrangements in the chart views, the list's sort orders in the tables.
        const QList<unsigned> arrangeTree = {10110, 10130, 10120, 10132, 10134};
        for (int nType : {2, 3, 16, 17}) {
            const CRibbonElement* pSort = pBar->FindContextCategory(28000u + unsigned(nType))->FindByID(11081);
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nType), arrangeTree == SubItemIds(pSort));
        }
        for (int nType : {4, 6, 9, 12, 13}) {
            CRibbonElement* pSort = pBar->FindContextCategory(28000u + unsigned(nType))->FindByID(11081);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nType), 8, pSort->GetSubItemCount());
            for (unsigned nId : {11320u, 11331u, 11348u, 11356u, 11366u})
                CPPUNIT_ASSERT_MESSAGE(std::to_string(nType) + " " + std::to_string(nId), pSort->FindByID(nId));
        }
        // The grouping box is named after the view's rows.
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(29952), pBar->FindContextCategory(28006)->FindByID(11380)->GetText());
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(29953), pBar->FindContextCategory(28013)->FindByID(11380)->GetText());
    }

    // The tooltip panel's check boxes and its two drop-downs together offer each tooltip group
    // once; a drop-down's menu lists its groups ticked as set, and an item toggles its group.
    void testTooltipMenusOfferEveryTooltipGroup()
    {
        CMainFixture fx;
        fx.OpenNew();
        CRibbonCategory* pCategory = fx.Frame()->GetRibbonBar()->FindContextCategory(28002);
        CPPUNIT_ASSERT(pCategory);
        pCategory->BuildWidgets();
        QList<unsigned> listOffered = {11110, 11112, 11116, 11117};
        bool bSaved[CSettings::nTooltipFields];
        std::copy(std::begin(g_settings.bTooltips), std::end(g_settings.bTooltips), std::begin(bSaved));
        for (int i = 0; i < CSettings::nTooltipFields; ++i)
            g_settings.bTooltips[i] = i % 3 == 0;
        for (unsigned nDropDown : {11107u, 11108u}) {
            const std::string name = std::to_string(nDropDown);
            CRibbonElement* pElement = pCategory->FindByID(nDropDown);
            CPPUNIT_ASSERT_MESSAGE(name, pElement);
            auto* pButton = qobject_cast<QToolButton*>(pElement->GetPanelWidget());
            CPPUNIT_ASSERT_MESSAGE(name, pButton && pButton->menu());
            Q_EMIT pButton->menu()->aboutToShow();
            int nItems = 0;
            for (QAction* pAction : pButton->menu()->actions()) {
                const unsigned nId = GetCommandId(pAction);
                if (pAction->isSeparator())
                    continue;
                ++nItems;
                CPPUNIT_ASSERT_MESSAGE(name, nId >= 11110 && nId <= 11128);
                CPPUNIT_ASSERT_MESSAGE(name + " " + std::to_string(nId), !pAction->text().isEmpty());
                CPPUNIT_ASSERT_MESSAGE(name + " " + std::to_string(nId), pAction->isEnabled());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name + " " + std::to_string(nId), g_settings.bTooltips[nId - 11110],
                                             pAction->isChecked());
                listOffered.append(nId);
            }
            CPPUNIT_ASSERT_MESSAGE(name, nItems > 0);
        }
        std::sort(listOffered.begin(), listOffered.end());
        QList<unsigned> listGroups;
        for (unsigned nId = 11110; nId <= 11128; ++nId)
            listGroups.append(nId);
        CPPUNIT_ASSERT(listGroups == listOffered);
        // An item of the menu toggles its group.
        CCommandRouter* pRouter = fx.Frame()->GetCommandRouter();
        for (unsigned nId : {11113u, 11119u, 11128u}) {
            const bool bBefore = g_settings.bTooltips[nId - 11110];
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pRouter->Execute(nId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nId), !bBefore, g_settings.bTooltips[nId - 11110]);
        }
        std::copy(std::begin(bSaved), std::end(bSaved), std::begin(g_settings.bTooltips));
    }

    void testTooltipPictures()
    {
        // Only the ten commands with a picture have one; each is its own image of the
        // resource module, handed out again on the next call and scaled for the screen.
        CPPUNIT_ASSERT(CMainFrame::GetRibbonCommandImage(10075, 1.0).isNull());
        CPPUNIT_ASSERT(CMainFrame::GetRibbonCommandImage(11144, 2.0).isNull());
        QList<QImage> listSeen;
        for (const SPictureCase& c : s_pictureCases) {
            const std::string name = std::to_string(c.nId);
            const QImage picture = CMainFrame::GetRibbonCommandImage(c.nId, 1.0);
            CPPUNIT_ASSERT_MESSAGE(name, !picture.isNull());
            const QImage stored(ResourceFilePath(u"images", c.nBitmap, u".png"));
            CPPUNIT_ASSERT_MESSAGE(name, !stored.isNull());
            CPPUNIT_ASSERT_MESSAGE(name, stored == picture);
            CPPUNIT_ASSERT_MESSAGE(name, CMainFrame::GetRibbonCommandImage(c.nId, 1.0) == picture);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, picture.size() * 2,
                                         CMainFrame::GetRibbonCommandImage(c.nId, 2.0).size());
            CPPUNIT_ASSERT_MESSAGE(name, !listSeen.contains(picture));
            listSeen.append(picture);
        }
    }

    void testTooltipShowsCommandPicture()
    {
        CMainFixture fx;
        fx.OpenNew();
        CRibbonBar* pBar = ShowFrame(fx, 3000);
        for (const SPictureCase& c : s_pictureCases) {
            const std::string name = std::to_string(c.nId);
            CRibbonElement* pElement = pBar->FindByID(c.nId);
            CPPUNIT_ASSERT_MESSAGE(name, pElement);
            pBar->SetActiveCategory(pElement->GetParentCategory());
            QCoreApplication::processEvents();
            QWidget* pWidget = pElement->GetPanelWidget();
            CPPUNIT_ASSERT_MESSAGE(name, pWidget && pWidget->isVisible());
            QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), pWidget->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(pWidget, &event);
            CRibbonToolTip* pTip = pBar->GetToolTip();
            CPPUNIT_ASSERT_MESSAGE(name, pTip->isVisible());
            const QImage picture = CMainFrame::GetRibbonCommandImage(c.nId);
            CPPUNIT_ASSERT_MESSAGE(name, pTip->HasPicture());
            CPPUNIT_ASSERT_MESSAGE(name, pTip->GetPicture() == picture);
            CPPUNIT_ASSERT_MESSAGE(name, pTip->width() >= picture.width());
            // Painted: every colour of the picture covers at least as many pixels of the
            // tooltip as it has in the picture.
            const QImage shown = pTip->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QHash<QRgb, qsizetype> pictureColours;
            QHash<QRgb, qsizetype> shownColours;
            const QImage plain = picture.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < plain.height(); ++y)
                for (int x = 0; x < plain.width(); ++x)
                    ++pictureColours[plain.pixel(x, y)];
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    ++shownColours[shown.pixel(x, y)];
            CPPUNIT_ASSERT_MESSAGE(name, pictureColours.size() > 3);
            for (auto it = pictureColours.cbegin(); it != pictureColours.cend(); ++it)
                VELM_ASSERT_PAINT(shown, "ribbon-tooltip-" + name, shownColours.value(it.key()) >= it.value());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(pWidget, &leave);
        }
        fx.Frame()->hide();
    }

    void testSelectorsSwitchViews()
    {
        const struct {
            unsigned nId;
            int nType;
        } cases[] = {{11146, 6}, {11140, 0}, {11152, 12}, {11144, 4}, {11153, 13}, {11141, 1}, {11142, 2}};
        CMainFixture fx;
        fx.OpenNew();
        CRibbonBar* pBar = fx.Frame()->GetRibbonBar();
        for (const auto& c : cases) {
            const std::string name = std::to_string(c.nId);
            CPPUNIT_ASSERT_MESSAGE(name, pBar->FireCommand(c.nId));
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nType, fx.Doc()->m_pBase->m_typeControl);
            // The view's own context category is the only one shown.
            for (int i = 0; i < pBar->GetCategoryCount(); ++i) {
                const CRibbonCategory* pCategory = pBar->GetCategory(i);
                if (pCategory->GetContextId() != 0)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(name, pCategory->GetContextId() == 28000u + unsigned(c.nType),
                                                 pCategory->IsVisible());
            }
            // The selector of the shown view is ticked after an update pass.
            fx.Frame()->GetCommandRouter()->UpdateUI();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 1, pBar->FindByID(c.nId)->GetCheck());
        }
    }

    // An undo or redo that brings another view type back shows that type's category alone,
    // also when it leaves a saved view.
    void testUndoAndRedoShowTheRestoredViewsCategory()
    {
        CMainFixture fx;
        fx.OpenNew();
        CBase* pBase = fx.Doc()->m_pBase;
        CRibbonBar* pBar = fx.Frame()->GetRibbonBar();
        auto* pFavorit = new CFavorit;
        pFavorit->m_strName = QStringLiteral("Employees");
        pFavorit->m_typeControl = 6;
        pBase->m_pMainPack->m_arrFavorit.Add(pFavorit);
        const auto shownContexts = [&] {
            QList<unsigned> list;
            for (int i = 0; i < pBar->GetCategoryCount(); ++i)
                if (pBar->GetCategory(i)->GetContextId() != 0 && pBar->GetCategory(i)->IsVisible())
                    list.append(pBar->GetCategory(i)->GetContextId());
            return list;
        };
        const auto run = [&](unsigned nId) {
            CPPUNIT_ASSERT(fx.Frame()->GetCommandRouter()->Execute(nId));
            QCoreApplication::processEvents();
        };
        const int nScale = pBase->m_pMainPack->GetConfig()->m_nScalePosTime;
        // A step taken in the Gantt chart, undone from the PERT view and redone.
        run(11142);
        CPPUNIT_ASSERT(fx.View()->ChangeScaleTime(nScale + 1));
        run(11140);
        CPPUNIT_ASSERT(QList<unsigned>{28000} == shownContexts());
        run(57643);
        CPPUNIT_ASSERT_EQUAL(2, pBase->m_typeControl);
        CPPUNIT_ASSERT(QList<unsigned>{28002} == shownContexts());
        run(57644);
        CPPUNIT_ASSERT_EQUAL(0, pBase->m_typeControl);
        CPPUNIT_ASSERT(QList<unsigned>{28000} == shownContexts());
        // A step taken in the saved view over the employee view: its undo shows that view.
        run(15100);
        CPPUNIT_ASSERT(QList<unsigned>{28015} == shownContexts());
        CPPUNIT_ASSERT(fx.View()->ChangeScaleTime(nScale + 2));
        run(57643);
        CPPUNIT_ASSERT_EQUAL(6, pBase->m_typeControl);
        CPPUNIT_ASSERT(QList<unsigned>{28006} == shownContexts());
    }

    void testSelectorStates()
    {
        const struct {
            const char* name;
            int nType;
            bool bCompare;
            int nSettingOff; // -1 none
            unsigned nId;
            SAnswer answer;
        } cases[] = {
            {"Gantt shown", 2, false, -1, 11142, {true, 1}},
            {"PERT not shown", 2, false, -1, 11140, {true, 0}},
            {"compare: time variance", 2, true, -1, 11143, {true, 0}},
            {"compare: Gantt", 2, true, -1, 11142, {false, 1}},
            {"compare: employees", 6, true, -1, 11146, {false, 1}},
            {"role view off but shown", 4, false, 4, 11144, {false, 1}},
            {"view 10 never offered", 2, false, -1, 11150, {false, 0}},
            {"machine capacity", 13, false, -1, 11153, {true, 1}},
        };
        for (const auto& c : cases) {
            CMainFixture fx;
            if (c.nSettingOff >= 0)
                g_settings.bShowControl[c.nSettingOff] = false;
            g_settings.bShowControl[10] = false;
            fx.OpenNew();
            fx.Doc()->m_pBase->m_typeControl = c.nType;
            fx.Doc()->m_pBase->m_bCompare = c.bCompare ? 1 : 0;
            const SAnswer answer = Ask(fx.View(), c.nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.answer.bEnabled, answer.bEnabled);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.answer.nCheck, answer.nCheck);
            fx.Doc()->m_pBase->m_bCompare = 0;
        }
    }

    void testRandomSelectorStatesAgainstPlainRule()
    {
        std::mt19937 random(5202);
        CMainFixture fx;
        fx.OpenNew();
        CBase* pBase = fx.Doc()->m_pBase;
        for (int nRound = 0; nRound < 300; ++nRound) {
            for (bool& bOn : g_settings.bShowControl)
                bOn = random() % 2;
            const bool bCompare = random() % 5 == 0;
            pBase->m_bCompare = bCompare;
            pBase->m_typeControl = int(random() % 20);
            pBase->m_typeControlBase = int(random() % 15);
            const unsigned nId = 11140 + unsigned(random() % 20);
            const int n = int(nId - 11140);
            const int nShown = pBase->m_typeControl == 15 ? pBase->m_typeControlBase : pBase->m_typeControl;
            const bool bEnabled = bCompare ? nId == 11143 : g_settings.bShowControl[n];
            const SAnswer answer = Ask(fx.View(), nId);
            CPPUNIT_ASSERT_EQUAL(bEnabled, answer.bEnabled);
            CPPUNIT_ASSERT_EQUAL(n == nShown ? 1 : 0, answer.nCheck);
        }
        pBase->m_bCompare = 0;
        pBase->m_typeControl = 2;
    }

    void testLowerPaneAndChartStates()
    {
        const struct {
            const char* name;
            int nType;
            int nControlAdd;
            int nChartCtrl;
            unsigned nId;
            SAnswer answer;
        } cases[] = {
            {"Gantt, load chart of teams", 2, 10, 5, 11176, {true, 1}},
            {"Gantt, load chart, other kind", 2, 10, 5, 11177, {true, 0}},
            {"Gantt, cost chart", 2, 11, 5, 11176, {false, -1}},
            {"Gantt, cost chart, employees", 2, 11, 6, 11177, {false, -1}},
            {"employee view", 6, 20, 20, 11177, {false, 1}},
            {"employee view, other kind", 6, 20, 20, 11175, {false, 0}},
            {"employee capacity", 12, 20, 20, 11175, {false, 1}},
            {"machine capacity: machine roles", 13, 20, 20, 11179, {false, 1}},
            {"machine capacity: machines", 13, 20, 20, 11180, {false, 0}},
            {"PERT", 0, 20, 20, 11175, {false, -1}},
            {"load chart in Gantt", 2, 10, 20, 11172, {true, 1}},
            {"load chart in PERT", 0, 20, 20, 11172, {false, 0}},
            {"cost chart in materials", 7, 11, 20, 11173, {true, 1}},
            {"cost chart in capacity", 12, 20, 20, 11173, {false, 0}},
            {"second Gantt in Gantt", 2, 14, 20, 11171, {false, 1}},
            {"second Gantt in network", 1, 14, 20, 11171, {true, 1}},
        };
        for (const auto& c : cases) {
            CMainFixture fx;
            fx.OpenNew();
            CBase* pBase = fx.Doc()->m_pBase;
            pBase->m_typeControl = c.nType;
            pBase->GetControlConfig(false)->m_typeControlAdd = c.nControlAdd;
            pBase->GetControlConfig(true)->m_typeChartCtrl = c.nChartCtrl;
            const SAnswer answer = Ask(fx.View(), c.nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.answer.bEnabled, answer.bEnabled);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.answer.nCheck, answer.nCheck);
        }
    }

    void testBackstageItemsByTraceLevel()
    {
        const struct {
            int nLevel;
            QList<unsigned> commands; // ids of the items, 0 for a page
        } cases[] = {
            {0, {0, 0, 0, 11315, 57603, 0, 0, 0, 0, 0, 0, 10926, 11304}},
            {3, {0, 0, 0, 11315, 57603, 11280, 10380, 0, 0, 0, 0, 0, 0, 10926, 11304}},
        };
        SGlobalsScope globals;
        for (const auto& c : cases) {
            theLogger.m_nLevel = c.nLevel;
            CMainFixture fx;
            fx.OpenNew();
            CRibbonBackstageView* pBackstage = fx.Frame()->GetRibbonBar()->GetBackstageView();
            QList<unsigned> ids;
            for (int i = 0; i < pBackstage->GetItemCount(); ++i)
                ids.append(pBackstage->GetItem(i)->GetId());
            CPPUNIT_ASSERT_EQUAL(int(c.commands.size()), pBackstage->GetItemCount());
            CPPUNIT_ASSERT(c.commands == ids);
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(28032), pBackstage->GetItem(2)->GetText());
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(28340),
                                 pBackstage->GetItem(pBackstage->GetItemCount() - 3)->GetText());
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(29999), fx.Frame()->GetRibbonBar()->GetApplicationButton()->text());
        }
    }

    void testQuickAccessDefaultsAndHiddenElements()
    {
        CMainFixture fx;
        fx.OpenNew();
        CRibbonBar* pBar = fx.Frame()->GetRibbonBar();
        const std::vector<CRibbonQuickAccessToolBar::SItem> expected = {{57600, false}, {11087, false}, {11082, true},
                                                                        {11083, false}, {11088, true},  {11084, true},
                                                                        {11085, false}, {57643, true},  {57644, true}};
        CPPUNIT_ASSERT(expected == pBar->GetQuickAccessToolBar()->GetDefaultState());
        // The toolbar's customisation offers the hidden elements of both categories.
        const std::vector<unsigned> hidden = pBar->GetHiddenCommandIds();
        for (unsigned nId : {57643u, 57637u, 10630u, 11268u, 11087u, 10640u, 10654u})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), std::find(hidden.begin(), hidden.end(), nId) != hidden.end());
        CPPUNIT_ASSERT_EQUAL(33, pBar->GetCategory(0)->GetHiddenCount());
        CPPUNIT_ASSERT_EQUAL(6, pBar->GetCategory(1)->GetHiddenCount());
    }

    void testEveryCustomisableCommandHasAName()
    {
        CMainFixture fx;
        fx.OpenNew();
        CRibbonBar* pBar = ShowFrame(fx, 3000);
        // The customisation lists name every command they offer, the hidden ones without a
        // caption of their own included; a bare command number names nothing.
        QStringList listUnnamed;
        for (unsigned nId : pBar->GetAllCommandIds()) {
            const QString strName = pBar->GetCommandText(nId);
            if (strName.isEmpty() || strName == QString::number(nId))
                listUnnamed.append(QString::number(nId));
        }
        CPPUNIT_ASSERT_EQUAL(std::string(), listUnnamed.join(u' ').toStdString());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Expand Subproject"), pBar->GetCommandText(10630));

        // Tooltips of elements without a caption: a hidden command put on the Quick Access
        // Toolbar shows its command's name; the material view's grouping check box, whose
        // command is named after another view's caption, shows no tip at all.
        CRibbonQuickAccessToolBar* pQuickAccess = pBar->GetQuickAccessToolBar();
        CPPUNIT_ASSERT(pQuickAccess->Add(10630));
        CRibbonCategory* pMaterials = pBar->FindContextCategory(28007);
        CPPUNIT_ASSERT(pMaterials);
        fx.Frame()->ShowViewContextCategory(28007);
        pBar->SetActiveCategory(pMaterials);
        QCoreApplication::processEvents();
        CRibbonElement* pGroupItem = pMaterials->GetPanel(pMaterials->GetPanelCount() - 1)->GetElement(1);
        CPPUNIT_ASSERT_EQUAL(11380u, pGroupItem->GetId());
        CPPUNIT_ASSERT(pGroupItem->GetText().isEmpty());
        const struct {
            const char* pszWhat;
            QWidget* pWidget;
            QString strTitle; // empty: no tip
        } cases[] = {
            {"toolbar button", pQuickAccess->GetButton(10630), QStringLiteral("Expand Subproject")},
            {"material grouping", pGroupItem->GetPanelWidget(), QString()},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_MESSAGE(c.pszWhat, c.pWidget && c.pWidget->isVisible());
            QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), c.pWidget->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(c.pWidget, &event);
            CRibbonToolTip* pTip = pBar->GetToolTip();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszWhat, !c.strTitle.isEmpty(), pTip->isVisible());
            if (!c.strTitle.isEmpty())
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszWhat, c.strTitle, pTip->GetTitle());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(c.pWidget, &leave);
        }
        fx.Frame()->hide();
    }

    void testReportMenus()
    {
        SGlobalsScope globals;
        QTemporaryDir root;
        g_strPathReports = root.path();
        const QString strFolder = CMainFrame::GetReportFolder(1);
        CPPUNIT_ASSERT_EQUAL(root.path() + "/Scheduler", strFolder);
        QDir().mkpath(strFolder);
        for (int i = 0; i < 60; ++i)
            WriteTemplate(QString("%1/t%2.lst").arg(strFolder).arg(i, 2, 10, QChar('0')),
                          QString("[Description]\ntext = Report %1\n").arg(i).toUtf8());
        WriteTemplate(strFolder + "/.hidden.lst", "[Description]\nText=hidden\n");
        QDir().mkpath(strFolder + "/folder.lst");
        WriteTemplate(strFolder + "/readme.txt", "[Description]\nText=no template\n");

        CMainFixture fx;
        fx.OpenNew();
        CRibbonElement button(CRibbonElement::kindDropDown, 11589, QStringLiteral("Reports"));
        CPPUNIT_ASSERT_EQUAL(qintptr(0), fx.Frame()->OnBeforeShowRibbonItemMenu(0, qintptr(&button)));
        CPPUNIT_ASSERT_EQUAL(49, button.GetSubItemCount());
        QList<unsigned> ids = SubItemIds(&button);
        CPPUNIT_ASSERT_EQUAL(13200u, ids.first());
        CPPUNIT_ASSERT_EQUAL(13248u, ids.last());
        for (const QString& strText : SubItemTexts(&button))
            CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.startsWith("Report "));

        // Rebuilt at each opening: one template fewer after a deletion, texts as written.
        for (int i = 12; i < 60; ++i)
            QFile::remove(QString("%1/t%2.lst").arg(strFolder).arg(i, 2, 10, QChar('0')));
        fx.Frame()->OnBeforeShowRibbonItemMenu(0, qintptr(&button));
        CPPUNIT_ASSERT_EQUAL(12, button.GetSubItemCount());
        QFile::remove(strFolder + "/t03.lst");
        fx.Frame()->OnBeforeShowRibbonItemMenu(0, qintptr(&button));
        CPPUNIT_ASSERT_EQUAL(11, button.GetSubItemCount());
        CPPUNIT_ASSERT(!SubItemTexts(&button).contains("Report 3"));
        CPPUNIT_ASSERT(SubItemTexts(&button).contains("Report 11"));

        // A template without the text, and an empty folder.
        QDir().mkpath(CMainFrame::GetReportFolder(4));
        WriteTemplate(CMainFrame::GetReportFolder(4) + "/a.lst", "[Other]\nText=x\n");
        CRibbonElement employees(CRibbonElement::kindDropDown, 11585, QStringLiteral("Employees"));
        fx.Frame()->OnBeforeShowRibbonItemMenu(0, qintptr(&employees));
        CPPUNIT_ASSERT_EQUAL(QString("Under Construction"), SubItemTexts(&employees).join(u'|'));
        CPPUNIT_ASSERT_EQUAL(13350u, employees.GetSubItem(0)->GetId());
        CRibbonElement teams(CRibbonElement::kindDropDown, 11584, QStringLiteral("Teams"));
        fx.Frame()->OnBeforeShowRibbonItemMenu(0, qintptr(&teams));
        CPPUNIT_ASSERT_EQUAL(0, teams.GetSubItemCount());

        // Two levels: seven submenus, each its folder's templates from its block.
        CRibbonElement all(CRibbonElement::kindDropDown, 11581, QStringLiteral("All"));
        fx.Frame()->OnBeforeShowRibbonItemMenu(0, qintptr(&all));
        CPPUNIT_ASSERT_EQUAL(7, all.GetSubItemCount());
        CPPUNIT_ASSERT_EQUAL(11, all.GetSubItem(0)->GetSubItemCount());
        CPPUNIT_ASSERT_EQUAL(14200u, all.GetSubItem(0)->GetSubItem(0)->GetId());
        CPPUNIT_ASSERT_EQUAL(0, all.GetSubItem(1)->GetSubItemCount());
        CPPUNIT_ASSERT_EQUAL(1, all.GetSubItem(3)->GetSubItemCount());
        CPPUNIT_ASSERT_EQUAL(14350u, all.GetSubItem(3)->GetSubItem(0)->GetId());
        // Any other element is left alone.
        CRibbonElement other(CRibbonElement::kindDropDown, 11590, QStringLiteral("Other"));
        other.AddMenuItem(1, QStringLiteral("kept"));
        CPPUNIT_ASSERT_EQUAL(qintptr(0), fx.Frame()->OnBeforeShowRibbonItemMenu(0, qintptr(&other)));
        CPPUNIT_ASSERT_EQUAL(1, other.GetSubItemCount());
    }

    void testRandomReportFoldersAgainstPlainCount()
    {
        std::mt19937 random(4711);
        for (int nRound = 0; nRound < 25; ++nRound) {
            QTemporaryDir root;
            int nVisible = 0;
            const int nFiles = int(random() % 80);
            for (int i = 0; i < nFiles; ++i) {
                switch (random() % 5) {
                case 0:
                    WriteTemplate(QString("%1/.h%2.lst").arg(root.path()).arg(i), "[Description]\nText=h\n");
                    break;
                case 1:
                    QDir().mkpath(QString("%1/d%2.lst").arg(root.path()).arg(i));
                    break;
                case 2:
                    WriteTemplate(QString("%1/o%2.lsx").arg(root.path()).arg(i), "[Description]\nText=o\n");
                    break;
                default:
                    WriteTemplate(QString("%1/f%2.lst").arg(root.path()).arg(i),
                                  QString("[Description]\nText=F%1\n").arg(i).toUtf8());
                    ++nVisible;
                }
            }
            QMenu menu;
            const int nCount = CMainFrame::AppendReportTemplates(&menu, root.path(), 13250, 13299);
            CPPUNIT_ASSERT_EQUAL(std::min(nVisible, 49), nCount);
            CPPUNIT_ASSERT_EQUAL(nCount, int(menu.actions().size()));
            for (int i = 0; i < nCount; ++i) {
                CPPUNIT_ASSERT_EQUAL(13250 + i, CMenu::GetCommandId(menu.actions()[i]));
                CPPUNIT_ASSERT(menu.actions()[i]->text().startsWith('F'));
            }
        }
    }

    // A template's menu text is read as an initialisation file reads it: section and key
    // without regard to case, blanks around the value dropped, enclosing quotes dropped.
    void testTemplateTextsAsInitialisationFiles()
    {
        const QString strLong(600, u'x');
        const struct {
            const char* name;
            QByteArray content;
            QString strText;
        } cases[] = {
            {"plain", "[Description]\nText=Monthly report\n", QStringLiteral("Monthly report")},
            {"double quotes", "[Description]\nText=\"Monthly report\"\n", QStringLiteral("Monthly report")},
            {"single quotes", "[description]\ntext = 'Weekly' \n", QStringLiteral("Weekly")},
            {"quotes inside kept", "[Description]\nText=Say \"hello\" now\n", QStringLiteral("Say \"hello\" now")},
            {"unmatched quote kept", "[Description]\nText=\"Open\n", QStringLiteral("\"Open")},
            {"mixed quotes kept", "[Description]\nText=\"Mixed'\n", QStringLiteral("\"Mixed'")},
            {"other section first", "[Other]\nText=no\n[Description]\nText=yes\n", QStringLiteral("yes")},
            {"no key", "[Other]\nText=no\n", QStringLiteral("Under Construction")},
            {"cut at 519", "[Description]\nText=" + strLong.toUtf8() + "\n", strLong.left(519)},
        };
        for (const auto& c : cases) {
            QTemporaryDir root;
            WriteTemplate(root.filePath(QStringLiteral("a.lst")), c.content);
            QMenu menu;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 1,
                                         CMainFrame::AppendReportTemplates(&menu, root.path(), 13250, 13299));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.strText, menu.actions().front()->text());
        }
    }

    void testReportItemRoutesToDocument()
    {
        CMainFixture fx;
        fx.OpenNew();
        CCommandRouter* pRouter = fx.Frame()->GetCommandRouter();
        // A report command opens no dialog; one opened by mistake would end itself with Cancel.
        const bool bSavedDialogs = g_bTestModeDialogs;
        const int nSavedOk = g_nTestModeDialogOk;
        const int nSavedDelay = g_nTestModeDialogDelayMs;
        g_bTestModeDialogs = true;
        g_nTestModeDialogOk = 0;
        g_nTestModeDialogDelayMs = 0;
        for (unsigned nId : {13200u, 13249u, 13250u, 13377u, 13549u}) {
            // The document's report handlers take the ids; the frame never sees them.
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), fx.View()->OnCmdMsg(nId, 0, nullptr, true));
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pRouter->Execute(nId));
        }
        g_bTestModeDialogs = bSavedDialogs;
        g_nTestModeDialogOk = nSavedOk;
        g_nTestModeDialogDelayMs = nSavedDelay;
        CPPUNIT_ASSERT(!fx.View()->OnCmdMsg(13650, 0, nullptr, true));
        CPPUNIT_ASSERT(pRouter->Execute(13650));
    }

    void testStructureMenuFilledOnOpening()
    {
        CMainFixture fx;
        fx.OpenNew();
        CRibbonElement* pStructures = fx.Frame()->GetRibbonBar()->FindByID(10531);
        CPPUNIT_ASSERT(pStructures != nullptr);
        for (int nType : {6, 4, 13}) {
            fx.Doc()->m_pBase->m_typeControl = nType;
            fx.Frame()->GetRibbonBar()->OnBeforeShowItemMenu(pStructures);
            QList<unsigned> expected;
            for (int nId : CStructureHelper::Instance().GetViewStructures(nType))
                expected.append(27200u + unsigned(nId));
            QList<unsigned> ids;
            QStringList submenus;
            for (int i = 0; i < pStructures->GetSubItemCount(); ++i) {
                const CRibbonElement* pItem = pStructures->GetSubItem(i);
                if (pItem->GetSubItemCount() > 0)
                    submenus.append(pItem->GetText());
                else if (pItem->GetId() >= 27200 && pItem->GetId() < 27300)
                    ids.append(pItem->GetId());
            }
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nType), !expected.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nType), expected == ids);
        }
    }

    void testStructureCommands()
    {
        const struct {
            unsigned nId;
            int nStructure;
            int nCombination;
        } cases[] = {{27205, 5, -7}, {27301, 100, 1}, {27410, 101, 10}, {27603, 102, 3}};
        for (const auto& c : cases) {
            CMainFixture fx;
            fx.OpenNew();
            CBase* pBase = fx.Doc()->m_pBase;
            pBase->m_typeControl = 6;
            CControlConfig* pLayout = pBase->GetControlConfig(false);
            pLayout->m_nStructureCombination = -7;
            pLayout->m_lstOpenItems.AddTail(QStringLiteral("x"));
            const int nSteps = UndoCount(pBase);
            CPPUNIT_ASSERT(fx.Frame()->GetCommandRouter()->Execute(c.nId));
            const std::string name = std::to_string(c.nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nStructure, pLayout->m_typeStructure);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nCombination, pLayout->m_nStructureCombination);
            CPPUNIT_ASSERT_MESSAGE(name, pLayout->m_lstOpenItems.IsEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nSteps + 1, UndoCount(pBase));
            // Its tick follows the layout; the four-level commands have no update handler.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nStructure == 102 ? -1 : 1, Ask(fx.View(), c.nId).nCheck);
        }
    }

    void testSavedViewsMenuAndSelection()
    {
        CMainFixture fx;
        fx.OpenNew();
        CBase* pBase = fx.Doc()->m_pBase;
        CRibbonElement* pSaved = fx.Frame()->GetRibbonBar()->FindByID(11162);
        CPPUNIT_ASSERT(pSaved != nullptr);
        // Without saved views: disabled and empty.
        CPPUNIT_ASSERT(!Ask(fx.View(), 11162).bEnabled);
        CPPUNIT_ASSERT(!Ask(fx.View(), 15100).bEnabled);
        fx.Frame()->GetRibbonBar()->OnBeforeShowItemMenu(pSaved);
        CPPUNIT_ASSERT_EQUAL(0, pSaved->GetSubItemCount());

        const int nScale = pBase->m_pMainPack->GetConfig()->m_nScalePosTime;
        for (const char* pszName : {"Resources", "Critical"}) {
            auto* pFavorit = new CFavorit;
            pFavorit->m_strName = QString::fromLatin1(pszName);
            pFavorit->m_typeControl = 6;
            pBase->m_pMainPack->m_arrFavorit.Add(pFavorit);
        }
        pBase->m_pMainPack->m_arrFavorit.GetAt(1)->m_typeControl = 2;
        pBase->m_pMainPack->m_arrFavorit.GetAt(1)->m_nScalePosTime = 40;
        CPPUNIT_ASSERT(Ask(fx.View(), 11162).bEnabled);
        CPPUNIT_ASSERT_EQUAL(0, Ask(fx.View(), 15101).nCheck);
        fx.Frame()->GetRibbonBar()->OnBeforeShowItemMenu(pSaved);
        CPPUNIT_ASSERT_EQUAL(QString("Resources|Critical"), SubItemTexts(pSaved).join(u'|'));
        CPPUNIT_ASSERT(QList<unsigned>({15100, 15101}) == SubItemIds(pSaved));

        // Choosing the first: view 15 over the employee view, its category named after it;
        // no stored scale keeps the scale.
        CPPUNIT_ASSERT(fx.Frame()->GetCommandRouter()->Execute(15100));
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(15, pBase->m_typeControl);
        CPPUNIT_ASSERT_EQUAL(6, pBase->GetControl());
        CPPUNIT_ASSERT(pBase->m_pFavorit == pBase->m_pMainPack->m_arrFavorit.GetAt(0));
        CPPUNIT_ASSERT_EQUAL(nScale, pBase->m_pMainPack->GetConfig()->m_nScalePosTime);
        CRibbonCategory* pCategory = fx.Frame()->GetRibbonBar()->FindContextCategory(28015);
        CPPUNIT_ASSERT(pCategory != nullptr);
        CPPUNIT_ASSERT(pCategory->IsVisible());
        CPPUNIT_ASSERT_EQUAL(QString("Resources"), pCategory->GetContextName());
        // The second stores a scale beyond the finest: clamped.
        fx.View()->FavoritSelect(1);
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(21, pBase->m_pMainPack->GetConfig()->m_nScalePosTime);
        CPPUNIT_ASSERT_EQUAL(QString("Critical"),
                             fx.Frame()->GetRibbonBar()->FindContextCategory(28015)->GetContextName());
        // An index past the list is refused and changes nothing.
        bool bThrown = false;
        try {
            fx.View()->FavoritSelect(2);
        } catch (const std::invalid_argument&) {
            bThrown = true;
        }
        CPPUNIT_ASSERT(bThrown);
        CPPUNIT_ASSERT(pBase->m_pFavorit == pBase->m_pMainPack->m_arrFavorit.GetAt(1));
    }

    void testSplitPointTexts()
    {
        const qint64 t = 1767571200 + 9 * 3600 + 30 * 60; // 05.01.26 09:30
        const QString strDate = FormatDate(t, u"%d.%m.%y");
        const struct {
            double dShare;
            const char* pszPercent;
        } cases[] = {{0.3, "30 %"}, {0.99996, "99 %"}, {0.999999999999, "100 %"}, {0.125, "12.5 %"},
                     {0.0, "0 %"},  {1.0, "100 %"},    {0.12345, "12.35 %"}};
        for (const auto& c : cases) {
            const QString strText = CKalmoroView::SplitPointText(t, c.dShare);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszPercent,
                                         FormatText(LoadResourceString(25920), strDate, QStringLiteral("09:30"),
                                                    QString::fromLatin1(c.pszPercent)),
                                         strText);
        }
    }

    void testRandomSplitSharesAgainstPlainRule()
    {
        std::mt19937 random(25920);
        std::uniform_real_distribution<double> share(0.0, 1.0);
        for (int i = 0; i < 3000; ++i) {
            double d = share(random);
            if (i % 3 == 0)
                d = 1.0 - std::pow(10.0, -double(random() % 12) - 1.0);
            // Plain reading: the share in percent at two decimals, but never 100 for a share
            // that is less than all the work.
            double dPercent = std::round(d * 100.0 * 100.0) / 100.0;
            if (dPercent >= 100.0 && d < 1.0 && std::round(d * 1e10) / 1e10 < 1.0)
                dPercent = std::floor(d * 2000.0 / 20.0);
            const QString strText = CKalmoroView::SplitPointText(0, d);
            const QString strPercent = strText.section('(', -1).chopped(1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(d), dPercent, strPercent.chopped(2).toDouble());
        }
    }

    void testSplitMenu()
    {
        CMainFixture fx;
        fx.OpenNewOnMonday();
        CBase* pBase = fx.Doc()->m_pBase;
        CPack* pRoot = pBase->m_pMainPack;
        const qint64 tStart = pRoot->GetStartTime();
        CTask* pTask = pRoot->NewTask(pRoot, 1, QPoint(), tStart, tStart + 4 * nDaySeconds, 4 * nDaySeconds, false, 0);
        CTask* pOther = pRoot->NewTask(pRoot, 2, QPoint(), tStart, tStart + 2 * nDaySeconds, 2 * nDaySeconds, false, 0);
        pRoot->RebuildTime(3, true);
        fx.RetakePanel();
        CRibbonElement* pSplit = fx.Frame()->GetRibbonBar()->FindByID(10745);
        CPPUNIT_ASSERT(pSplit != nullptr);
        const auto open = [&](const QList<CShape*>& selection) {
            pBase->m_pSelectShapes->RemoveAll();
            for (CShape* pShape : selection)
                pBase->m_pSelectShapes->AddTail(pShape);
            fx.Frame()->GetRibbonBar()->OnBeforeShowItemMenu(pSplit);
        };
        open({pTask});
        QList<CTask::SSplitPoint> points;
        pTask->GetSplitPoints(points, 99);
        CPPUNIT_ASSERT(!points.isEmpty());
        CPPUNIT_ASSERT_EQUAL(int(points.size()), pSplit->GetSubItemCount());
        for (int i = 0; i < points.size(); ++i) {
            CPPUNIT_ASSERT_EQUAL(13000u + unsigned(i), pSplit->GetSubItem(i)->GetId());
            CPPUNIT_ASSERT_EQUAL(CKalmoroView::SplitPointText(points[i].time, points[i].dRatio),
                                 pSplit->GetSubItem(i)->GetText());
        }
        // Two tasks, a pack, a completed task: one separator.
        const auto onlySeparator = [&]() {
            return pSplit->GetSubItemCount() == 1 && pSplit->GetSubItem(0)->GetKind() == CRibbonElement::kindSeparator;
        };
        open({pTask, pOther});
        CPPUNIT_ASSERT(onlySeparator());
        open({pRoot});
        CPPUNIT_ASSERT(onlySeparator());
        pTask->SetPercent(1.0);
        open({pTask});
        CPPUNIT_ASSERT(onlySeparator());
        pBase->m_pSelectShapes->RemoveAll();
    }

    void testTimeScale()
    {
        CMainFixture fx;
        fx.OpenNew();
        CBase* pBase = fx.Doc()->m_pBase;
        CConfig* pConfig = pBase->m_pMainPack->GetConfig();
        const struct {
            int nAsked;
            int nStored;
        } cases[] = {{-3, 0}, {0, 0}, {7, 7}, {21, 21}, {22, 21}, {1000, 21}};
        for (const auto& c : cases) {
            pConfig->m_nScalePosTime = 10;
            const int nSteps = UndoCount(pBase);
            CPPUNIT_ASSERT(fx.View()->ChangeScaleTime(c.nAsked));
            CPPUNIT_ASSERT_EQUAL(c.nStored, pConfig->m_nScalePosTime);
            CPPUNIT_ASSERT_EQUAL(nSteps + 1, UndoCount(pBase));
            CPPUNIT_ASSERT_EQUAL(c.nStored, fx.Frame()->GetZoomLevel());
        }
        // The MCP form does nothing at the current scale, one step otherwise.
        pConfig->m_nScalePosTime = 9;
        const int nSteps = UndoCount(pBase);
        CPPUNIT_ASSERT(fx.View()->McpApplyTimeScale(9));
        CPPUNIT_ASSERT_EQUAL(nSteps, UndoCount(pBase));
        CPPUNIT_ASSERT(fx.View()->McpApplyTimeScale(12));
        CPPUNIT_ASSERT_EQUAL(nSteps + 1, UndoCount(pBase));
        CPPUNIT_ASSERT_EQUAL(12, pConfig->m_nScalePosTime);
        // Scroll origins follow the scale: twice the seconds per pixel halves them.
        pBase->m_ptScroll[2].setX(1000);
        const double dBefore = pConfig->GetSecondsPerPixel();
        CPPUNIT_ASSERT(fx.View()->ChangeScaleTime(11));
        const double dRatio = dBefore / pConfig->GetSecondsPerPixel();
        CPPUNIT_ASSERT_EQUAL(int(1000 * dRatio), pBase->m_ptScroll[2].x());
    }

    void testRandomTimeScalesUndoToTheBytes()
    {
        std::mt19937 random(2169);
        CMainFixture fx;
        fx.OpenNew();
        CBase* pBase = fx.Doc()->m_pBase;
        const QByteArray before = CDocumentFileFixture::ProjectBytes(pBase->m_pMainPack, false);
        const int nInitial = pBase->m_pMainPack->GetConfig()->m_nScalePosTime;
        int nSteps = 0;
        int nExpected = nInitial;
        for (int i = 0; i < 40; ++i) {
            const int nAsked = int(random() % 40) - 10;
            const bool bMcp = random() % 2;
            const int nClamped = std::clamp(nAsked, 0, 21);
            const int nCount = UndoCount(pBase);
            CPPUNIT_ASSERT(bMcp ? fx.View()->McpApplyTimeScale(nAsked) : fx.View()->ChangeScaleTime(nAsked));
            CPPUNIT_ASSERT_EQUAL(nClamped, pBase->m_pMainPack->GetConfig()->m_nScalePosTime);
            // The scale the views have already takes no step.
            const bool bStep = nClamped != nExpected;
            CPPUNIT_ASSERT_EQUAL(nCount + (bStep ? 1 : 0), UndoCount(pBase));
            nSteps += bStep ? 1 : 0;
            nExpected = nClamped;
        }
        for (int i = 0; i < nSteps; ++i)
            fx.Doc()->OnEditUndo();
        CPPUNIT_ASSERT_EQUAL(nInitial, fx.Doc()->m_pBase->m_pMainPack->GetConfig()->m_nScalePosTime);
        CPPUNIT_ASSERT(before == CDocumentFileFixture::ProjectBytes(fx.Doc()->m_pBase->m_pMainPack, false));
    }

    void testPinnedRecentFileSurvivesRestart()
    {
        const QString strPath = QDir::tempPath() + "/pinned-ribbon-test.kpj";
        {
            CMainFixture fx;
            fx.OpenNew();
            CRibbonBar* pBar = fx.Frame()->GetRibbonBar();
            CPPUNIT_ASSERT(!pBar->IsPinned(strPath));
            pBar->SetPinned(strPath, true);
            fx.Frame()->SaveRibbonState();
        }
        {
            CMainFixture fx;
            fx.OpenNew();
            CRibbonBar* pBar = fx.Frame()->GetRibbonBar();
            CPPUNIT_ASSERT(pBar->IsPinned(strPath));
            pBar->SetPinned(strPath, false);
            fx.Frame()->SaveRibbonState();
        }
        CMainFixture fx;
        fx.OpenNew();
        CPPUNIT_ASSERT(!fx.Frame()->GetRibbonBar()->IsPinned(strPath));
    }

    void testKeyTipsRunCommands()
    {
        CMainFixture fx;
        fx.OpenNew();
        // The tabs' tips sit under the tabs: the window is shown, wide enough that no panel
        // collapses.
        CRibbonBar* pBar = ShowFrame(fx, 3000);
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(30004), pBar->FindByID(11142)->GetKeys());
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(30171), pBar->FindByID(10075)->GetKeys());
        const struct {
            const char* pszCategory;
            const char* pszKeys;
            int nType;
        } cases[] = {{"S", "EM", 6}, {"S", "PN", 0}, {"S", "GC", 2}};
        for (const auto& c : cases) {
            CRibbonKeyTips* pTips = pBar->GetKeyTips();
            pTips->ShowTop();
            for (QChar ch : QString::fromLatin1(c.pszCategory))
                CPPUNIT_ASSERT(pTips->TypeKey(QString(ch)));
            CPPUNIT_ASSERT_EQUAL(2, pTips->GetLevel());
            for (QChar ch : QString::fromLatin1(c.pszKeys))
                CPPUNIT_ASSERT_MESSAGE(c.pszKeys, pTips->TypeKey(QString(ch)));
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszKeys, c.nType, fx.Doc()->m_pBase->m_typeControl);
        }
        // Every tip of the Start and Build categories is reachable: no key is the start of
        // another one in the same category.
        for (int nCategory = 0; nCategory < 2; ++nCategory) {
            QStringList keys;
            const CRibbonCategory* pCategory = pBar->GetCategory(nCategory);
            for (int i = 0; i < pCategory->GetPanelCount(); ++i)
                for (int j = 0; j < pCategory->GetPanel(i)->GetCount(); ++j) {
                    const CRibbonElement* pElement = pCategory->GetPanel(i)->GetElement(j);
                    if (!pElement->GetKeys().isEmpty())
                        keys.append(pElement->GetKeys());
                    for (int k = 0; pElement->GetKind() == CRibbonElement::kindGroup && k < pElement->GetSubItemCount();
                         ++k)
                        keys.append(pElement->GetSubItem(k)->GetKeys());
                }
            for (const QString& a : keys)
                for (const QString& b : keys)
                    CPPUNIT_ASSERT_MESSAGE((a + " " + b).toStdString(), &a == &b || !b.startsWith(a));
        }
        fx.Frame()->hide();
    }

    // The shown view's own tab has its key tip beside the fixed tabs: typing it opens that
    // tab, whose elements then show their tips (the columns button, the tooltip boxes). The
    // favourites' tab, rebuilt under a saved view's name, keeps the key.
    void testViewTabReachedByKeyTip()
    {
        CMainFixture fx;
        fx.OpenNew();
        CRibbonBar* pBar = ShowFrame(fx, 3000);
        const QString strViewKeys = LoadResourceString(30220).toUpper();
        CPPUNIT_ASSERT(!strViewKeys.isEmpty());
        const struct {
            unsigned nSelector;
            int nType;
            unsigned nElement; // an element of that view's tab
        } cases[] = {{11140, 0, 11110}, {11142, 2, 11080}, {11146, 6, 11373}, {11152, 12, 11372}};
        for (const auto& c : cases) {
            const std::string name = std::to_string(c.nType);
            CPPUNIT_ASSERT_MESSAGE(name, pBar->FireCommand(c.nSelector));
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nType, fx.Doc()->m_pBase->m_typeControl);
            CRibbonKeyTips* pTips = pBar->GetKeyTips();
            pTips->ShowTop();
            CPPUNIT_ASSERT_MESSAGE(name, pTips->GetShownKeys().contains(strViewKeys));
            for (QChar ch : strViewKeys)
                CPPUNIT_ASSERT_MESSAGE(name, pTips->TypeKey(QString(ch)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 2, pTips->GetLevel());
            CPPUNIT_ASSERT_MESSAGE(name, pBar->GetActiveCategory() != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 28000u + unsigned(c.nType), pBar->GetActiveCategory()->GetContextId());
            CPPUNIT_ASSERT_MESSAGE(name,
                                   pTips->GetShownKeys().contains(pBar->FindByID(c.nElement)->GetKeys().toUpper()));
            pTips->Hide();
        }
        fx.Frame()->FavoritContextRename(6, QStringLiteral("My employees"));
        const CRibbonCategory* pFavourite = pBar->FindContextCategory(28015);
        CPPUNIT_ASSERT(pFavourite != nullptr);
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(30220), pFavourite->GetKeys());
        // Its elements keep their tips too (11373: the employee view's relative volume).
        CPPUNIT_ASSERT(pFavourite->FindByID(11373) != nullptr);
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(30248), pFavourite->FindByID(11373)->GetKeys());
        fx.Frame()->hide();
    }

    // At 1,600 px some Start panels collapse into drop-downs: Alt, the tab's keys and the
    // panel's tip open the panel, whose elements then show their own tips and run.
    void testCollapsedPanelsOpenByKeyTips()
    {
        CMainFixture fx;
        fx.OpenNew();
        CRibbonBar* pBar = ShowFrame(fx, 1600);
        CRibbonCategory* pStart = Category(fx.Frame(), 28400);
        CPPUNIT_ASSERT(pStart);
        pBar->SetActiveCategory(pStart);
        QCoreApplication::processEvents();
        QList<CRibbonPanel*> listCollapsed;
        for (int i = 0; i < pStart->GetPanelCount(); ++i)
            if (pStart->GetPanel(i)->IsCollapsed())
                listCollapsed.append(pStart->GetPanel(i));
        CPPUNIT_ASSERT(!listCollapsed.isEmpty());
        CRibbonKeyTips* pTips = pBar->GetKeyTips();
        QWidget* pTarget = pBar->window();
        const auto openStart = [&] {
            pTarget->activateWindow();
            QTest::keyClick(pTarget, Qt::Key_Alt);
            CPPUNIT_ASSERT_EQUAL(1, pTips->GetLevel());
            for (QChar ch : pStart->GetKeys())
                CPPUNIT_ASSERT(pTips->TypeKey(QString(ch)));
            CPPUNIT_ASSERT_EQUAL(2, pTips->GetLevel());
        };
        openStart();
        const QStringList listShown = pTips->GetShownKeys();
        for (const QString& a : listShown)
            for (const QString& b : listShown)
                CPPUNIT_ASSERT_MESSAGE((a + " " + b).toStdString(), &a == &b || !b.startsWith(a));
        QStringList listPanelKeys;
        for (CRibbonPanel* pPanel : listCollapsed) {
            const std::string name = pPanel->GetCaption().toStdString();
            if (pTips->GetLevel() != 2)
                openStart();
            // The panel's tip is the one shown on its drop-down button.
            QString strKeys;
            for (QLabel* pLabel : pTarget->findChildren<QLabel*>(QStringLiteral("ribbonKeyTip")))
                if (pLabel->isVisible() &&
                    pPanel->GetCollapsedButton()->rect().contains(
                        pPanel->GetCollapsedButton()->mapFrom(pTarget, pLabel->geometry().center() - QPoint(0, 1))))
                    strKeys = pLabel->text();
            CPPUNIT_ASSERT_MESSAGE(name, !strKeys.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(name, listShown.contains(strKeys));
            CPPUNIT_ASSERT_MESSAGE(name, !listPanelKeys.contains(strKeys));
            listPanelKeys.append(strKeys);
            for (QChar ch : strKeys)
                CPPUNIT_ASSERT_MESSAGE(name, pTips->TypeKey(QString(ch)));
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_MESSAGE(name, pPanel->IsPopupVisible());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 2, pTips->GetLevel());
            // The tips shown now are those of the panel's elements.
            QStringList listElementKeys;
            std::vector<const CRibbonElement*> listElements;
            for (int j = 0; j < pPanel->GetCount(); ++j) {
                listElements.push_back(pPanel->GetElement(j));
                for (int k = 0; pPanel->GetElement(j)->GetKind() == CRibbonElement::kindGroup &&
                                k < pPanel->GetElement(j)->GetSubItemCount();
                     ++k)
                    listElements.push_back(pPanel->GetElement(j)->GetSubItem(k));
            }
            for (const CRibbonElement* pElement : listElements)
                if (!pElement->GetKeys().isEmpty() && pElement->GetPanelWidget() &&
                    pElement->GetPanelWidget()->isVisible())
                    listElementKeys.append(pElement->GetKeys().toUpper());
            CPPUNIT_ASSERT_MESSAGE(name, !listElementKeys.isEmpty());
            for (const QString& strElement : listElementKeys)
                CPPUNIT_ASSERT_MESSAGE(name, pTips->GetShownKeys().contains(strElement));
            pTips->Hide();
            pPanel->ClosePopup();
            QCoreApplication::processEvents();
        }
        // A view selector inside a collapsed panel runs by its tip, as in the open panel.
        for (CRibbonPanel* pPanel : listCollapsed) {
            const CRibbonElement* pSelector = pPanel->FindByID(11146);
            if (!pSelector)
                pSelector = pPanel->FindByID(11152);
            if (!pSelector)
                continue;
            openStart();
            const QString strPanelKeys = listPanelKeys[listCollapsed.indexOf(pPanel)];
            for (QChar ch : strPanelKeys + pSelector->GetKeys().toUpper())
                CPPUNIT_ASSERT(pTips->TypeKey(QString(ch)));
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL(pSelector->GetId() == 11146 ? 6 : 12, fx.Doc()->m_pBase->m_typeControl);
            CPPUNIT_ASSERT(!pPanel->IsPopupVisible());
        }
        fx.Frame()->hide();
    }

    void testQuietUpdatePassTouchesNoWidget()
    {
        CMainFixture fx;
        fx.OpenNew();
        fx.Frame()->show();
        // The widgets of every category, not only of the pages shown so far.
        for (int i = 0; i < fx.Frame()->GetRibbonBar()->GetCategoryCount(); ++i)
            fx.Frame()->GetRibbonBar()->GetCategory(i)->BuildWidgets();
        CCommandRouter* pRouter = fx.Frame()->GetCommandRouter();
        pRouter->UpdateUI();
        // Count what a second pass writes into the ribbon's widgets.
        struct CCounter : QObject {
            int nWrites = 0;
            bool eventFilter(QObject*, QEvent* pEvent) override
            {
                if (pEvent->type() == QEvent::EnabledChange || pEvent->type() == QEvent::UpdateRequest ||
                    pEvent->type() == QEvent::FontChange)
                    ++nWrites;
                return false;
            }
        } counter;
        int nChecked = 0;
        const auto watch = [&](QWidget* pWidget) {
            for (QAbstractButton* pButton : pWidget->findChildren<QAbstractButton*>()) {
                pButton->installEventFilter(&counter);
                QObject::connect(pButton, &QAbstractButton::toggled, &counter, [&counter] { ++counter.nWrites; });
                ++nChecked;
            }
        };
        watch(fx.Frame()->GetRibbonBar());
        CPPUNIT_ASSERT(nChecked > 100);
        CPPUNIT_ASSERT_EQUAL(0, pRouter->UpdateUI());
        CPPUNIT_ASSERT_EQUAL(0, counter.nWrites);
        // A change shows: the selector of the new view is ticked, the old one cleared.
        fx.Doc()->m_pBase->m_typeControl = 6;
        CPPUNIT_ASSERT(pRouter->UpdateUI() >= 2);
        CPPUNIT_ASSERT(counter.nWrites > 0);
        fx.Doc()->m_pBase->m_typeControl = 2;
        fx.Frame()->hide();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRibbonFrameTest, "MainFrame");
