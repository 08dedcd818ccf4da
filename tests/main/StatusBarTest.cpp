#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "Main/MainStatusIndicators.h"
#include "controls/Menu.h"
#include "controls/StatusSlider.h"
#include "controls/VelmoraxStatusBar.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRandomGenerator>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CStatusBarTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStatusBarTest);
    CPPUNIT_TEST(testElementsAndLabels);
    CPPUNIT_TEST(testScreenZoomText);
    CPPUNIT_TEST(testScreenZoomTextGenerated);
    CPPUNIT_TEST(testTimeScaleSlider);
    CPPUNIT_TEST(testSliderButtonsStepOnce);
    CPPUNIT_TEST(testIndicatorTexts);
    CPPUNIT_TEST(testEnableRules);
    CPPUNIT_TEST(testPassWithoutChangeWritesNothing);
    CPPUNIT_TEST(testRemovedElementLeavesOthersShown);
    CPPUNIT_TEST_SUITE_END();

    static CVelmoraxStatusBar* Bar(const CMainFixture& fx) { return fx.Frame()->GetStatusBar(); }
    static QString Pane(const CMainFixture& fx, unsigned nId)
    {
        fx.Frame()->GetCommandRouter()->UpdateUI();
        return Bar(fx)->GetPaneText(nId);
    }
    static QString MenuText(unsigned nMenu, int nCommand)
    {
        CMenu menu;
        CPPUNIT_ASSERT(menu.LoadMenu(nMenu));
        QAction* pAction = CMenu::FindCommand(menu.GetMenu(), nCommand);
        return pAction ? pAction->text() : QString();
    }

public:
    // The bar's elements in the order of their areas, one context-menu entry per element
    // (a group once), and hiding through that menu.
    void testElementsAndLabels()
    {
        CMainFixture fx;
        fx.OpenNew();
        const std::vector<unsigned> expected = {32891, 10921, 11411, 11413, 11414, 11412, 11415, 11416,
                                                32892, 11142, 11144, 11152, 32894, 32895, 32897};
        CPPUNIT_ASSERT(expected == Bar(fx)->GetElementIds());
        std::unique_ptr<QMenu> pMenu(Bar(fx)->CreateElementsMenu(nullptr));
        QStringList labels;
        for (QAction* pAction : pMenu->actions())
            labels << pAction->text();
        CPPUNIT_ASSERT_EQUAL(
            QStringList({"Resource Pool Source", "Reload Resource Pool", "Portfolio Projects", "Pool Kind",
                         "Portfolio Kind", "Lock State", "Filter State", "Resource Structure", "Information",
                         "View Switches", "Time Scale", "Time Zoom", "Screen Zoom"})
                .join(u'|'),
            labels.join(u'|'));
        // The time-zoom label hides the slider, and ticks it again.
        QAction* pSlider = pMenu->actions().at(11);
        pSlider->toggle();
        CPPUNIT_ASSERT(!Bar(fx)->IsElementVisible(32895));
        CPPUNIT_ASSERT(Bar(fx)->IsElementVisible(32894));
        pSlider->toggle();
        CPPUNIT_ASSERT(Bar(fx)->IsElementVisible(32895));
        // The view switches and the reload button carry their images; the drop-downs their menus.
        for (unsigned nId : {10921u, 11142u, 11144u, 11152u}) {
            auto* pButton = qobject_cast<QToolButton*>(Bar(fx)->GetElement(nId));
            CPPUNIT_ASSERT(pButton && !pButton->icon().isNull());
        }
        auto* pScales = qobject_cast<QToolButton*>(Bar(fx)->GetElement(32894));
        CPPUNIT_ASSERT(pScales && pScales->menu());
        CPPUNIT_ASSERT_EQUAL(22, int(pScales->menu()->actions().size()));
        CPPUNIT_ASSERT_EQUAL(11221, CMenu::GetCommandId(pScales->menu()->actions().back()));
        auto* pZoom = qobject_cast<QToolButton*>(Bar(fx)->GetElement(32897));
        CPPUNIT_ASSERT(pZoom && CMenu::FindCommand(pZoom->menu(), 11078));
        // The drop-downs open their menus whether or not a target handles their own ids.
        fx.Frame()->GetCommandRouter()->UpdateUI();
        CPPUNIT_ASSERT(pScales->isEnabled() && pZoom->isEnabled());
        auto* pSliderElement = dynamic_cast<CStatusSlider*>(Bar(fx)->GetElement(32895));
        CPPUNIT_ASSERT(pSliderElement && pSliderElement->GetZoomInButton()->isVisibleTo(pSliderElement));
    }

    void testScreenZoomText()
    {
        const struct {
            double dStep;
            const char* pszText;
        } cases[] = {{1.25, "125 %"}, {1.0, "100 %"},           {0.996, "99 %"}, {0.5, "50 %"},    {1.004, "100 %"},
                     {0.995, "99 %"}, {0.99999999999, "100 %"}, {2.5, "250 %"},  {0.9949, "99 %"}, {0.755, "76 %"}};
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.dStep), QString::fromUtf8(c.pszText),
                                         CMainFrame::FormatScaleStepText(c.dStep));
        // The frame's button follows the setting.
        CMainFixture fx;
        fx.OpenNew();
        CPPUNIT_ASSERT_EQUAL(CMainFrame::FormatScaleStepText(g_settings.Editor.dScaleStep),
                             Bar(fx)->GetPaneText(32897));
        g_settings.Editor.dScaleStep = 1.25;
        fx.Frame()->UpdateDpiZoomButton();
        CPPUNIT_ASSERT_EQUAL(QString("125 %"), Bar(fx)->GetPaneText(32897));
    }

    // Factors in thousandths (halves left out, where binary fractions decide) against whole
    // number arithmetic: round half up, but never 100 below a factor of 1.
    void testScreenZoomTextGenerated()
    {
        QRandomGenerator random(52);
        for (int i = 0; i < 2000; ++i) {
            int k = int(random.bounded(500, 4000));
            if (i % 4 == 0)
                k = int(random.bounded(990, 1010));
            if (k % 10 == 5)
                ++k;
            int nPercent = (k + 5) / 10;
            if (nPercent == 100 && k < 1000)
                nPercent = k / 10;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(k), QStringLiteral("%1 %").arg(nPercent),
                                         CMainFrame::FormatScaleStepText(k / 1000.0));
        }
    }

    void testTimeScaleSlider()
    {
        CMainFixture fx;
        fx.OpenNew();
        auto* pSlider = dynamic_cast<CStatusSlider*>(Bar(fx)->GetElement(32895));
        const struct {
            int nIndex;
            int nCommand; // 0: no item
        } cases[] = {{21, 11221}, {0, 11200}, {10, 11210}, {22, 0}};
        for (const auto& c : cases) {
            fx.Frame()->UpdateZoomTimeSlider(c.nIndex);
            CPPUNIT_ASSERT_EQUAL(0, pSlider->GetMin());
            CPPUNIT_ASSERT_EQUAL(21, pSlider->GetMax());
            CPPUNIT_ASSERT_EQUAL(std::min(c.nIndex, 21), pSlider->GetPos());
            const QString strExpected = c.nCommand ? MenuText(11197, c.nCommand) : QString();
            CPPUNIT_ASSERT(c.nCommand == 0 || !strExpected.isEmpty());
            CPPUNIT_ASSERT_EQUAL(strExpected, Bar(fx)->GetPaneText(32894));
        }
    }

    // A click on a zoom button moves the slider by one step and runs its command once;
    // holding the button repeats nothing.
    void testSliderButtonsStepOnce()
    {
        CMainFixture fx;
        fx.OpenNew();
        fx.Frame()->UpdateZoomTimeSlider(10);
        auto* pSlider = dynamic_cast<CStatusSlider*>(Bar(fx)->GetElement(32895));
        int nCommands = 0;
        const auto previous = pSlider->m_onChanged;
        pSlider->m_onChanged = [&nCommands](unsigned nId) { nCommands += nId == 32895 ? 1 : 100; };
        QTest::mouseClick(pSlider->GetZoomInButton(), Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(11, pSlider->GetPos());
        QTest::mouseClick(pSlider->GetZoomOutButton(), Qt::LeftButton);
        QTest::mouseClick(pSlider->GetZoomOutButton(), Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(9, pSlider->GetPos());
        CPPUNIT_ASSERT_EQUAL(3, nCommands);
        CPPUNIT_ASSERT(!pSlider->GetZoomInButton()->autoRepeat());
        CPPUNIT_ASSERT(!pSlider->GetZoomOutButton()->autoRepeat());
        pSlider->m_onChanged = previous;
    }

    void testIndicatorTexts()
    {
        struct SCase {
            const char* pszName;
            unsigned nPane;
            std::function<void(CKalmoroDoc*)> setUp;
            const char* pszText;
        };
        const SCase cases[] = {
            {"read-only file", 11412, [](CKalmoroDoc* p) { p->m_bReadOnly = 1; }, "Read-only"},
            {"read-only server project without lock", 11412,
             [](CKalmoroDoc* p) {
                 p->m_bReadOnly = 1;
                 p->m_pBase->m_typeSource = 6;
                 p->m_nTypeLock = 1;
             },
             "Read-only"},
            {"server project without lock", 11412,
             [](CKalmoroDoc* p) {
                 p->m_pBase->m_typeSource = 6;
                 p->m_nTypeLock = 1;
             },
             "No lock"},
            {"server template without lock", 11412,
             [](CKalmoroDoc* p) {
                 p->m_pBase->m_typeSource = 7;
                 p->m_nTypeLock = 1;
             },
             "No lock"},
            {"file with the no-lock flag", 11412, [](CKalmoroDoc* p) { p->m_nTypeLock = 1; }, "Locked"},
            {"server project with lock", 11412, [](CKalmoroDoc* p) { p->m_pBase->m_typeSource = 6; }, "Locked"},
            {"own pool copy", 11413, [](CKalmoroDoc* p) { p->m_pBase->m_pMainPack->m_nReferenceMode = 0; },
             "Own pool copy"},
            {"application pool", 11413, [](CKalmoroDoc* p) { p->m_pBase->m_pMainPack->m_nReferenceMode = 1; },
             "Application pool"},
            {"no pool", 11413, [](CKalmoroDoc* p) { p->m_pBase->m_pMainPack->m_nReferenceMode = 2; },
             "Application pool"},
            {"no server portfolio", 11414, [](CKalmoroDoc* p) { p->m_bCombine = 1; }, ""},
            {"server portfolio", 11414, [](CKalmoroDoc* p) { p->m_nPortfolioId = 4; }, "Portfolio"},
            {"combined server portfolio", 11414,
             [](CKalmoroDoc* p) {
                 p->m_nPortfolioId = 4;
                 p->m_bCombine = 1;
             },
             "Combined portfolio"},
            {"no filter", 11415, [](CKalmoroDoc*) {}, "Filter off"},
            {"text filter", 11415, [](CKalmoroDoc* p) { p->m_pBase->m_strFilterText = QStringLiteral("a"); },
             "Filter on"},
            {"time filter", 11415,
             [](CKalmoroDoc* p) {
                 p->m_pBase->m_pSnippet[0] = 86400;
                 p->m_pBase->m_pSnippet[1] = 2 * 86400;
             },
             "Filter on"},
            {"time filter with one end", 11415, [](CKalmoroDoc* p) { p->m_pBase->m_pSnippet[0] = 86400; },
             "Filter off"},
            {"pack filter", 11415, [](CKalmoroDoc* p) { p->m_pBase->m_pPack = new CPack; }, "Filter on"},
            {"resource filter", 11415, [](CKalmoroDoc* p) { p->m_pBase->GetFilter()->m_bHideTaskCompleted = 1; },
             "Filter on"},
            {"no portfolio projects", 11411, [](CKalmoroDoc*) {}, "No portfolio projects"},
            {"Gantt view has no structure", 11416, [](CKalmoroDoc* p) { p->m_pBase->m_typeControl = 2; }, ""},
        };
        for (const SCase& c : cases) {
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNew();
            CPack* pSavedPack = pDoc->m_pBase->m_pPack;
            c.setUp(pDoc);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf8(c.pszText), Pane(fx, c.nPane));
            if (pDoc->m_pBase->m_pPack != pSavedPack) {
                delete pDoc->m_pBase->m_pPack;
                pDoc->m_pBase->m_pPack = pSavedPack;
            }
            pDoc->m_pBase->GetFilter()->m_bHideTaskCompleted = 0;
        }
        // A loaded portfolio project, and a resource view's structure.
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        CPack project;
        g_loadedPortfolioPacks.AddTail(&project);
        CPPUNIT_ASSERT_EQUAL(QString("Portfolio projects loaded"), Pane(fx, 11411));
        g_loadedPortfolioPacks.RemoveAll();
        CPPUNIT_ASSERT_EQUAL(QString("No portfolio projects"), Pane(fx, 11411));
        pDoc->m_pBase->m_typeControl = 4;
        QList<int> levels;
        CStructureHelper::Instance().GetLayoutStructureTypes(levels, 4, *pDoc->m_pBase->GetControlConfig(false));
        CPPUNIT_ASSERT(!levels.isEmpty());
        CPPUNIT_ASSERT_EQUAL(CStructureHelper::FormatStructureName(levels), Pane(fx, 11416));
        CPPUNIT_ASSERT(!Pane(fx, 11416).isEmpty());
    }

    void testEnableRules()
    {
        struct SCase {
            const char* pszName;
            unsigned nId;
            std::function<void(CKalmoroDoc*)> setUp;
            bool bEnabled;
        };
        const auto portfolio = [](CKalmoroDoc* p) { p->m_pBase->m_pMainPack->m_bPortfolio = 1; };
        const SCase cases[] = {
            {"save without changes", 57603, [](CKalmoroDoc*) {}, false},
            {"save after a change", 57603, [](CKalmoroDoc* p) { p->SetModifiedFlag(true); }, true},
            {"save of a read-only change", 11084,
             [](CKalmoroDoc* p) {
                 p->SetModifiedFlag(true);
                 p->m_bReadOnly = 1;
             },
             false},
            {"save as", 57604, [](CKalmoroDoc*) {}, true},
            {"save as in a portfolio", 57604, portfolio, false},
            {"quick save as in a portfolio", 11085, portfolio, false},
            {"save as template in a portfolio", 11281, portfolio, false},
            {"server save as project in a portfolio", 11506, portfolio, false},
            {"server save as template in a portfolio", 11444, portfolio, false},
            {"server save as template", 11444, [](CKalmoroDoc*) {}, true},
            {"server save read-only", 11503, [](CKalmoroDoc* p) { p->m_bReadOnly = 1; }, false},
            {"export in a portfolio", 11292, portfolio, true},
            {"reload of a new project", 11088, [](CKalmoroDoc*) {}, false},
            {"reload of a project file", 11088,
             [](CKalmoroDoc* p) { p->SetPathName(QStringLiteral("/tmp/a.kpj"), false); }, false},
            {"reload of a portfolio file", 11315,
             [](CKalmoroDoc* p) {
                 p->SetPathName(QStringLiteral("/tmp/a.kpp"), false);
                 p->m_pBase->m_pMainPack->m_bPortfolio = 1;
             },
             true},
            {"reload of a server project", 11088,
             [](CKalmoroDoc* p) {
                 p->m_pBase->m_typeSource = 6;
                 p->m_nProjectId = 12;
             },
             true},
            {"show commands in PERT", 10610, [](CKalmoroDoc* p) { p->m_pBase->m_typeControl = 0; }, false},
            {"show commands in Gantt", 10612, [](CKalmoroDoc* p) { p->m_pBase->m_typeControl = 2; }, true},
            {"own pool editing with own copy", 10922,
             [](CKalmoroDoc* p) { p->m_pBase->m_pMainPack->m_nReferenceMode = 0; }, true},
            {"own pool editing with application pool", 10922,
             [](CKalmoroDoc* p) { p->m_pBase->m_pMainPack->m_nReferenceMode = 1; }, false},
        };
        for (const SCase& c : cases) {
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNew();
            c.setUp(pDoc);
            CCmdUI cmdUI(c.nId);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, cmdUI.DoUpdate(fx.Frame()->GetCommandRouter(), true));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, cmdUI.GetEnabled().has_value());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bEnabled, *cmdUI.GetEnabled());
            pDoc->m_pBase->m_pMainPack->m_bPortfolio = 0;
            pDoc->SetModifiedFlag(false);
        }
    }

    // The indicators are written when their text changes, not on every pass.
    void testPassWithoutChangeWritesNothing()
    {
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        CCommandRouter* pRouter = fx.Frame()->GetCommandRouter();
        pRouter->UpdateUI();
        CPPUNIT_ASSERT_EQUAL(0, pRouter->UpdateUI());
        pDoc->m_bReadOnly = 1;
        CPPUNIT_ASSERT_EQUAL(1, pRouter->UpdateUI());
        CPPUNIT_ASSERT_EQUAL(QString("Read-only"), Bar(fx)->GetPaneText(11412));
        CPPUNIT_ASSERT_EQUAL(0, pRouter->UpdateUI());
    }

    // Dynamic elements (a progress display's) come and go: every other element keeps its
    // state, the view buttons of the extended area after the main area's last element too.
    void testRemovedElementLeavesOthersShown()
    {
        struct SCase {
            const char* pszName;
            std::vector<unsigned> added; // dynamic elements added at the main area's end
            unsigned nRemoved;
        };
        const SCase cases[] = {
            {"the last of one", {32890}, 32890},
            {"the last of two", {32899, 32890}, 32890},
            {"the first of two", {32899, 32890}, 32899},
            {"the last of three", {32899, 32890, 32898}, 32898},
        };
        for (const SCase& c : cases) {
            CMainFixture fx;
            fx.OpenNew();
            fx.Frame()->resize(1400, 700);
            fx.Frame()->show();
            CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(fx.Frame(), 60000));
            CVelmoraxStatusBar* pBar = Bar(fx);
            for (const unsigned nId : c.added)
                pBar->AddDynamicElement(nId, new QLabel(QStringLiteral("x")), QString());
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            std::vector<std::pair<unsigned, bool>> before;
            for (const unsigned nId : pBar->GetElementIds()) {
                if (nId != c.nRemoved)
                    before.emplace_back(nId, pBar->GetElement(nId)->isVisible());
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pBar->GetElement(11142)->isVisible());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pBar->RemoveElement(c.nRemoved));
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pBar->GetElement(c.nRemoved) == nullptr);
            for (const auto& [nId, bVisible] : before) {
                const std::string strCase = std::string(c.pszName) + ", element " + std::to_string(nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bVisible, pBar->GetElement(nId)->isVisible());
            }
            fx.Frame()->hide();
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStatusBarTest, "MainFrame");
