#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonDefinition.h"
#include "controls/RibbonKeyTips.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "controls/RibbonRecentFilesPage.h"
#include "controls/RibbonToolTip.h"
#include "foundation/RecentFileAndURLList.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/MessageWnd.h"
#include "tests/QtGeometryTraits.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// A command target that counts the commands it ran by id.
class CCountingTarget : public CCmdTarget
{
public:
    void Map(unsigned nId)
    {
        OnCommand(nId, [this, nId] { ++m_runs[nId]; });
    }
    void MapUpdate(unsigned nId, std::function<void(CCmdUI*)> handler) { OnUpdateCommand(nId, std::move(handler)); }
    int Runs(unsigned nId) const
    {
        const auto it = m_runs.find(nId);
        return it == m_runs.end() ? 0 : it->second;
    }
    int Total() const
    {
        int nTotal = 0;
        for (const auto& [nId, nCount] : m_runs)
            nTotal += nCount;
        return nTotal;
    }

private:
    std::map<unsigned, int> m_runs;
};

// The frame: answers the ribbon's registered messages.
class CTestFrame : public QMainWindow, public CMessageWnd
{
public:
    CTestFrame() : CMessageWnd(this)
    {
        OnMessage(CRibbonBar::BeforeShowItemMenuMessage(), [this](quintptr, qintptr lParam) {
            auto* pElement = reinterpret_cast<CRibbonElement*>(lParam);
            ++m_nMenuRequests;
            if (pElement->GetId() == 11162) {
                // Fill the saved views at the moment the menu opens, as the view does.
                pElement->RemoveAllSubItems();
                for (int i = 0; i < m_nFavourites; ++i)
                    pElement->AddMenuItem(15100 + unsigned(i), QStringLiteral("View %1").arg(i));
            }
            return qintptr(0);
        });
        OnMessage(CRibbonBar::CustomizeMessage(), [this](quintptr wParam, qintptr) {
            m_listCustomize.push_back(int(wParam));
            return qintptr(1);
        });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QMainWindow::event(pEvent); }

    int m_nMenuRequests = 0;
    int m_nFavourites = 2;
    std::vector<int> m_listCustomize;
};

// A small ribbon of the program's shape: two fixed categories, two context categories,
// hidden elements, a backstage, the toolbar's default state and key tips.
const char* const kDefinition = R"(<ribbon application="" applicationText="File">
  <backstage text="Backstage">
    <view text="New" template="20460" class="CBackStagePageNew"/>
    <recent text="Recent" flags="2"/>
    <command id="11315" text="Reload"/>
    <command id="11280" text="Save as test case" if="traceLevel"/>
    <command id="10926" text="Options"/>
  </backstage>
  <category text="Start" keys="H">
    <panel text="Views" icon="0" keys="ZV">
      <button id="11142" text="Gantt" image="0" largeImage="0" keys="G"/>
      <button id="11140" text="PERT" image="1" keys="P" if="bShowControl.0"/>
      <button id="11141" text="Network" image="2" keys="N" if="bShowControl.1"/>
    </panel>
    <panel text="Saved views" keys="ZS">
      <dropdown id="11162" text="Favourites" image="3" keys="FV"/>
      <split id="10600" text="New task" image="4" keys="T">
        <item id="10900" text="From file" image="5"/>
        <item id="10901" text="From server"/>
      </split>
      <checkbox id="10252" text="Start times" keys="S"/>
    </panel>
    <panel text="Progress" keys="ZP">
      <group>
        <button id="11257" text="0%" image="6" keys="0"/>
        <button id="11269" text="100%" image="7" keys="1"/>
      </group>
      <combo id="10770" text="Scale" width="90" keys="SC">
        <item text="Days" data="86400"/>
        <item text="Weeks" data="604800"/>
      </combo>
      <slider id="32895" min="0" max="21" pos="4" width="100" zoomButtons="1"/>
      <separator/>
      <label text="Levels"/>
    </panel>
    <hidden id="57643" text="Undo" image="8"/>
    <hidden id="57644" text="Redo" image="9"/>
    <hidden id="11084" text="Save" image="10"/>
  </category>
  <category text="Build" keys="B">
    <panel text="Scheduling" keys="ZB">
      <button id="10075" text="Keep times" image="0" largeImage="0" keys="K"/>
      <button id="10080" text="Left" image="1" keys="L"/>
    </panel>
  </category>
  <context id="28002" color="blue" text="View" contextText="Gantt" keys="JG">
    <panel text="Columns">
      <button id="11080" text="Columns" image="0" largeImage="0" keys="C"/>
    </panel>
  </context>
  <context id="28004" color="green" text="View" contextText="Employee roles" keys="JE">
    <panel text="Values">
      <button id="11370" text="Maximum" image="0" keys="M"/>
    </panel>
  </context>
  <quickaccess>
    <command id="11084" shown="1"/>
    <command id="57643" shown="1"/>
    <command id="57644" shown="0"/>
  </quickaccess>
</ribbon>)";

QImage MakeSwatches(int nSize, int nCount)
{
    QImage strip(nSize * nCount, nSize, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < nCount; ++i) {
        const QColor color = QColor::fromHsv((i * 37) % 360, 160, 200);
        painter.setBrush(color);
        painter.setPen(color.darker(150));
        painter.drawRoundedRect(QRect(i * nSize + 1, 1, nSize - 3, nSize - 3), 3, 3);
    }
    return strip;
}

// The fixture: frame, router with view, document and frame targets, the ribbon built from
// the definition.
struct SFixture {
    explicit SFixture(std::function<bool(const QString&)> condition = nullptr)
    {
        pFrame = std::make_unique<CTestFrame>();
        pRibbon = new CRibbonBar;
        pFrame->setMenuWidget(pRibbon);
        pFrame->setCentralWidget(new QLabel(QStringLiteral("view")));
        pRibbon->SetNotifyWindow(pFrame.get());
        router.SetTarget(CCommandRouter::targetView, &view);
        router.SetTarget(CCommandRouter::targetDocument, &document);
        router.SetTarget(CCommandRouter::targetFrame, &frame);
        pRibbon->SetCommandRouter(&router);
        CRibbonDefinition definition;
        definition.SetCondition(condition ? condition : [](const QString& strName) {
            return strName != QStringLiteral("bShowControl.1") && strName != QStringLiteral("traceLevel");
        });
        definition.RegisterForm(QStringLiteral("CBackStagePageNew"), [this](QWidget* pParent) {
            ++nFormsMade;
            return new QLabel(QStringLiteral("new page"), pParent);
        });
        definition.SetRecentFileList(&recent);
        QString strError;
        bLoaded = definition.LoadXml(kDefinition, *pRibbon, &strError);
        for (int i = 0; i < pRibbon->GetCategoryCount(); ++i) {
            pRibbon->GetCategory(i)->GetSmallImages().CreateFromImage(MakeSwatches(16, 12), 16);
            pRibbon->GetCategory(i)->GetLargeImages().CreateFromImage(MakeSwatches(32, 12), 32);
        }
        pRibbon->RefreshImages();
        pFrame->resize(1000, 400);
        pFrame->show();
        QApplication::processEvents();
    }
    ~SFixture()
    {
        router.SetTarget(CCommandRouter::targetView, nullptr);
        router.SetTarget(CCommandRouter::targetDocument, nullptr);
        router.SetTarget(CCommandRouter::targetFrame, nullptr);
    }

    QWidget* Widget(unsigned nId) const
    {
        CRibbonElement* pElement = pRibbon->FindByID(nId);
        return pElement ? pElement->GetPanelWidget() : nullptr;
    }

    CCountingTarget view;
    CCountingTarget document;
    CCountingTarget frame;
    CCommandRouter router;
    CRecentFileAndURLList recent;
    std::unique_ptr<CTestFrame> pFrame;
    CRibbonBar* pRibbon = nullptr;
    int nFormsMade = 0;
    bool bLoaded = false;
};

// Pixels of the image inside the rectangle whose hue is near the colour's and that are
// saturated: how much of a context colour a region shows.
int CountHue(const QImage& image, const QRect& rect, const QColor& color)
{
    int nCount = 0;
    const QRect rectClipped = rect.intersected(image.rect());
    for (int y = rectClipped.top(); y <= rectClipped.bottom(); ++y) {
        for (int x = rectClipped.left(); x <= rectClipped.right(); ++x) {
            const QColor pixel = QColor::fromRgb(image.pixel(x, y));
            if (pixel.hsvSaturation() < 60 || pixel.hsvHue() < 0)
                continue;
            const int nDistance = std::abs(pixel.hsvHue() - color.hsvHue());
            if (std::min(nDistance, 360 - nDistance) <= 20)
                ++nCount;
        }
    }
    return nCount;
}

int TabIndexOf(const CRibbonBar& ribbon, const QString& strContextName)
{
    const std::vector<CRibbonCategory*> list = ribbon.GetVisibleCategories();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->GetContextName() == strContextName)
            return int(i);
    }
    return -1;
}
} // namespace

class CRibbonTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRibbonTest);
    CPPUNIT_TEST(testDefinitionBuildsElements);
    CPPUNIT_TEST(testBadDefinitionAddsNothing);
    CPPUNIT_TEST(testClickRoutesToFirstTargetThatMapsId);
    CPPUNIT_TEST(testUpdateUISetsEnableTickAndText);
    CPPUNIT_TEST(testContextCategoryShownAndHidden);
    CPPUNIT_TEST(testMinimizeAndRestore);
    CPPUNIT_TEST(testAltKeyTipRunsItsCommand);
    CPPUNIT_TEST(testBeforeShowMenuRefillsSubItems);
    CPPUNIT_TEST(testComboSliderAndCheckBox);
    CPPUNIT_TEST(testPanelsCollapseWhenNarrow);
    CPPUNIT_TEST(testChooseCollapsedAgainstBruteForce);
    CPPUNIT_TEST(testQuickAccessEditsAgainstPlainList);
    CPPUNIT_TEST(testQuickAccessAndPinsSurviveRestart);
    CPPUNIT_TEST(testBackstageItemsAndRecentFiles);
    CPPUNIT_TEST(testBackstageCommandsFollowTheirUpdate);
    CPPUNIT_TEST(testPictureTooltip);
    CPPUNIT_TEST(testCustomizeRequests);
    CPPUNIT_TEST(testElementMenuItemsAndStates);
    CPPUNIT_TEST(testQuickAccessMenuHoldsItsTitle);
    CPPUNIT_TEST(testCollapsedPanelKeys);
    CPPUNIT_TEST(testRandomCollapsedPanelKeysAgainstPlainRule);
    CPPUNIT_TEST_SUITE_END();

public:
    void testDefinitionBuildsElements()
    {
        SFixture fixture;
        CPPUNIT_ASSERT(fixture.bLoaded);
        CRibbonBar& ribbon = *fixture.pRibbon;
        // Fixed categories show; context categories wait for their context.
        CPPUNIT_ASSERT_EQUAL(4, ribbon.GetCategoryCount());
        CPPUNIT_ASSERT_EQUAL(size_t(2), ribbon.GetVisibleCategories().size());
        struct SCase {
            const char* name;
            unsigned nId;
            bool bFound;
            bool bVisibleOnly;
            CRibbonElement::EKind kind;
        };
        static const SCase cases[] = {
            {"large button", 11142, true, true, CRibbonElement::kindButton},
            {"condition true", 11140, true, true, CRibbonElement::kindButton},
            {"condition false", 11141, false, false, CRibbonElement::kindButton},
            {"hidden element, all", 57643, true, false, CRibbonElement::kindButton},
            {"hidden element, visible only", 57643, false, true, CRibbonElement::kindButton},
            {"split", 10600, true, true, CRibbonElement::kindSplit},
            {"split's sub-item", 10900, true, true, CRibbonElement::kindMenuItem},
            {"drop-down", 11162, true, true, CRibbonElement::kindDropDown},
            {"button in a group", 11269, true, true, CRibbonElement::kindButton},
            {"combo", 10770, true, true, CRibbonElement::kindCombo},
            {"slider", 32895, true, true, CRibbonElement::kindSlider},
            {"context category's element", 11080, true, false, CRibbonElement::kindButton},
            {"backstage command", 11315, true, false, CRibbonElement::kindButton},
            {"backstage command, condition false", 11280, false, false, CRibbonElement::kindButton},
        };
        for (const SCase& c : cases) {
            CRibbonElement* pElement = ribbon.FindByID(c.nId, c.bVisibleOnly);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bFound, pElement != nullptr);
            if (pElement)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, int(c.kind), int(pElement->GetKind()));
        }
        CPPUNIT_ASSERT_EQUAL(2, ribbon.FindByID(10600)->GetSubItemCount());
        CPPUNIT_ASSERT_EQUAL(5, ribbon.FindByID(10900)->GetSmallImage());
        CPPUNIT_ASSERT(ribbon.FindByID(11142)->IsLarge());
        CPPUNIT_ASSERT(!ribbon.FindByID(11140)->IsLarge());
        // Customisation lists: the hidden list holds the hidden elements and the backstage's
        // commands; the whole list also the panels' elements.
        const std::vector<unsigned> listHidden = ribbon.GetHiddenCommandIds();
        CPPUNIT_ASSERT((std::vector<unsigned>{57643, 57644, 11084, 11315, 10926}) == listHidden);
        const std::vector<unsigned> listAll = ribbon.GetAllCommandIds();
        for (unsigned nId : {11142u, 10900u, 11257u, 57643u, 11080u, 11370u, 11315u})
            CPPUNIT_ASSERT(std::find(listAll.begin(), listAll.end(), nId) != listAll.end());
        // The toolbar's default state: shown ones get buttons.
        CPPUNIT_ASSERT((std::vector<unsigned>{11084, 57643}) == ribbon.GetQuickAccessToolBar()->GetCommands());
        CPPUNIT_ASSERT(ribbon.GetQuickAccessToolBar()->GetButton(57643) != nullptr);
        CPPUNIT_ASSERT(ribbon.GetQuickAccessToolBar()->GetButton(57644) == nullptr);
    }

    void testBadDefinitionAddsNothing()
    {
        struct SCase {
            const char* name;
            const char* xml;
        };
        static const SCase cases[] = {
            {"not XML", "<ribbon><category text=\"x\">"},
            {"other root", "<menu/>"},
            {"empty", ""},
            {"unclosed attribute", "<ribbon><category text=\"x/></ribbon>"},
        };
        for (const SCase& c : cases) {
            CRibbonBar ribbon;
            CRibbonDefinition definition;
            QString strError;
            CPPUNIT_ASSERT_MESSAGE(c.name, !definition.LoadXml(c.xml, ribbon, &strError));
            CPPUNIT_ASSERT_MESSAGE(c.name, strError.startsWith(QStringLiteral("line ")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, ribbon.GetCategoryCount());
        }
        QString strKeys;
        QString strMenuKeys;
        CRibbonDefinition::SplitKeys(QStringLiteral("Z&X&Y"), strKeys, strMenuKeys);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Z"), strKeys);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("X&Y"), strMenuKeys);
        CRibbonDefinition::SplitKeys(QStringLiteral("GA"), strKeys, strMenuKeys);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("GA"), strKeys);
        CPPUNIT_ASSERT(strMenuKeys.isEmpty());
    }

    void testClickRoutesToFirstTargetThatMapsId()
    {
        SFixture fixture;
        fixture.view.Map(11142);
        fixture.document.Map(11142); // the view comes first
        fixture.document.Map(10075);
        fixture.frame.Map(10075); // the document comes first
        fixture.frame.Map(11140);
        fixture.document.Map(10600);
        fixture.document.Map(10900);
        fixture.frame.Map(57643);
        struct SCase {
            const char* name;
            unsigned nId;
            bool bViaToolBar;
            int nView;
            int nDocument;
            int nFrame;
        };
        static const SCase cases[] = {
            {"view before document", 11142, false, 1, 0, 0},
            {"document before frame", 10075, false, 0, 1, 0},
            {"frame only", 11140, false, 0, 0, 1},
            {"split's main part", 10600, false, 0, 1, 0},
            {"hidden element on the toolbar", 57643, true, 0, 0, 1},
        };
        for (const SCase& c : cases) {
            const int nViewBefore = fixture.view.Runs(c.nId);
            const int nDocumentBefore = fixture.document.Runs(c.nId);
            const int nFrameBefore = fixture.frame.Runs(c.nId);
            CRibbonElement* pElement = fixture.pRibbon->FindByID(c.nId);
            CPPUNIT_ASSERT_MESSAGE(c.name, pElement);
            if (CRibbonCategory* pCategory = pElement->GetParentCategory(); pCategory && !c.bViaToolBar)
                fixture.pRibbon->SetActiveCategory(pCategory);
            fixture.router.UpdateUI();
            QApplication::processEvents();
            QWidget* pWidget =
                c.bViaToolBar ? fixture.pRibbon->GetQuickAccessToolBar()->GetButton(c.nId) : pElement->GetPanelWidget();
            CPPUNIT_ASSERT_MESSAGE(c.name, pWidget && pWidget->isVisible() && pWidget->isEnabled());
            // The main part of a split button is its left side.
            QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, QPoint(6, pWidget->height() / 2));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nView, fixture.view.Runs(c.nId) - nViewBefore);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nDocument, fixture.document.Runs(c.nId) - nDocumentBefore);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nFrame, fixture.frame.Runs(c.nId) - nFrameBefore);
        }
        // A menu item of the split reaches its handler through the same routing.
        CRibbonElement* pSplit = fixture.pRibbon->FindByID(10600);
        auto* pButton = qobject_cast<QToolButton*>(pSplit->GetPanelWidget());
        QMenu* pMenu = pButton->menu();
        Q_EMIT pMenu->aboutToShow();
        QAction* pItem = nullptr;
        for (QAction* pAction : pMenu->actions()) {
            if (GetCommandId(pAction) == 10900)
                pItem = pAction;
        }
        CPPUNIT_ASSERT(pItem && pItem->isEnabled());
        pItem->trigger();
        CPPUNIT_ASSERT_EQUAL(1, fixture.document.Runs(10900));
    }

    void testUpdateUISetsEnableTickAndText()
    {
        SFixture fixture;
        bool bEnabled = false;
        int nCheck = 0;
        QString strText = QStringLiteral("Undo typing");
        fixture.document.Map(57643);
        fixture.document.MapUpdate(57643, [&](CCmdUI* pCmdUI) {
            pCmdUI->Enable(bEnabled);
            pCmdUI->SetText(strText);
        });
        fixture.document.Map(10252);
        fixture.document.MapUpdate(10252, [&](CCmdUI* pCmdUI) { pCmdUI->SetCheck(nCheck); });
        fixture.view.Map(11142);
        fixture.view.MapUpdate(11142, [&](CCmdUI* pCmdUI) { pCmdUI->SetCheck(nCheck); });
        fixture.router.UpdateUI();
        auto* pUndo = fixture.pRibbon->GetQuickAccessToolBar()->GetButton(57643);
        auto* pCheck = qobject_cast<QCheckBox*>(fixture.Widget(10252));
        auto* pGantt = qobject_cast<QToolButton*>(fixture.Widget(11142));
        CPPUNIT_ASSERT(pUndo && pCheck && pGantt);
        struct SCase {
            const char* name;
            bool bEnabled;
            int nCheck;
            const char* text;
        };
        static const SCase cases[] = {
            {"disabled, unticked", false, 0, "Undo typing"},
            {"enabled, ticked", true, 1, "Undo move"},
            {"disabled again, unticked", false, 0, "Undo"},
        };
        for (const SCase& c : cases) {
            bEnabled = c.bEnabled;
            nCheck = c.nCheck;
            strText = QString::fromUtf8(c.text);
            fixture.router.UpdateUI();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bEnabled, pUndo->isEnabled());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bEnabled, fixture.pRibbon->FindByID(57643)->IsEnabled());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, strText, pUndo->text());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nCheck == 1, pCheck->isChecked());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nCheck == 1, pGantt->isChecked());
        }
        // A pass that changes nothing writes nothing; an element without a handler is disabled.
        CPPUNIT_ASSERT_EQUAL(0, fixture.router.UpdateUI());
        CPPUNIT_ASSERT(!fixture.Widget(10080)->isEnabled());
    }

    void testContextCategoryShownAndHidden()
    {
        SFixture fixture;
        CRibbonBar& ribbon = *fixture.pRibbon;
        const QColor blue = CRibbonCategory::ColorOf(CRibbonCategory::colorBlue);
        const QColor green = CRibbonCategory::ColorOf(CRibbonCategory::colorGreen);
        QString strName;
        CPPUNIT_ASSERT(ribbon.GetContextName(28002, strName));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Gantt"), strName);
        CPPUNIT_ASSERT(!ribbon.GetContextName(28099, strName));
        // The rows of the captions and tabs right of the application button (the pages' icons
        // and the button have colours of their own).
        const QPoint pointTabsEnd = ribbon.GetTabBar()->mapTo(&ribbon, QPoint(0, ribbon.GetTabBar()->height()));
        const QRect rectTabRows(pointTabsEnd.x(), 0, ribbon.width() - pointTabsEnd.x(), pointTabsEnd.y());
        const QImage imageNone = ribbon.grab().toImage();
        CPPUNIT_ASSERT_EQUAL(0, CountHue(imageNone, rectTabRows, green));
        CPPUNIT_ASSERT_EQUAL(0, CountHue(imageNone, rectTabRows, blue));

        struct SStep {
            const char* name;
            unsigned nShow;     // the context shown after hiding all
            const char* shown;  // its context caption
            const char* hidden; // a context caption no longer shown
        };
        static const SStep steps[] = {
            {"Gantt", 28002, "Gantt", "Employee roles"},
            {"employee roles after Gantt", 28004, "Employee roles", "Gantt"},
            {"Gantt again", 28002, "Gantt", "Employee roles"},
        };
        for (const SStep& step : steps) {
            ribbon.HideAllContextCategories();
            ribbon.ShowContextCategories(step.nShow);
            ribbon.RecalcLayout();
            QApplication::processEvents();
            const int nShown = TabIndexOf(ribbon, QString::fromUtf8(step.shown));
            CPPUNIT_ASSERT_MESSAGE(step.name, nShown >= 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, -1, TabIndexOf(ribbon, QString::fromUtf8(step.hidden)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, 3, ribbon.GetTabBar()->count());
            // The shown context's tab is painted in its colour, the other context's colour is
            // nowhere; a fixed tab carries no context colour.
            const QImage image = ribbon.grab().toImage();
            const CRibbonCategory* pShown = ribbon.GetVisibleCategories()[size_t(nShown)];
            const QRect rectTab = ribbon.GetTabRect(pShown);
            const QColor colorShown = step.nShow == 28002 ? blue : green;
            const QColor colorOther = step.nShow == 28002 ? green : blue;
            VELM_ASSERT_PAINT(image, "ribbon-context-tab", CountHue(image, rectTab, colorShown) > rectTab.width());
            VELM_ASSERT_PAINT(image, "ribbon-context-other", CountHue(image, rectTabRows, colorOther) == 0);
            const QRect rectFixed = ribbon.GetTabRect(ribbon.GetVisibleCategories()[1]);
            VELM_ASSERT_PAINT(image, "ribbon-fixed-tab", CountHue(image, rectFixed, colorShown) == 0);
            // The context caption sits above its tab in the context colour.
            const QRect rectAbove(rectTab.left(), 0, rectTab.width(), rectTab.top());
            VELM_ASSERT_PAINT(image, "ribbon-context-caption", CountHue(image, rectAbove, colorShown) > 0);
        }
        // Choosing the context tab shows its page with its elements.
        const int nIndex = TabIndexOf(ribbon, QStringLiteral("Gantt"));
        QTest::mouseClick(ribbon.GetTabBar(), Qt::LeftButton, Qt::NoModifier,
                          ribbon.GetTabBar()->tabRect(nIndex).center());
        CPPUNIT_ASSERT(ribbon.GetActiveCategory() == ribbon.FindContextCategory(28002));
        CPPUNIT_ASSERT(fixture.Widget(11080)->isVisible());
        // Hiding the active context falls back to a fixed category.
        ribbon.HideAllContextCategories();
        CPPUNIT_ASSERT_EQUAL(2, ribbon.GetTabBar()->count());
        CPPUNIT_ASSERT(ribbon.GetActiveCategory()->GetContextId() == 0);
        CPPUNIT_ASSERT(!fixture.Widget(11080)->isVisible());

        if (const char* pszPng = std::getenv("VELM_RIBBON_PNG")) {
            ribbon.ShowContextCategories(28002);
            ribbon.SetActiveCategory(ribbon.GetVisibleCategories()[0]);
            fixture.pFrame->resize(1100, 420);
            QApplication::processEvents();
            fixture.pFrame->grab().save(QString::fromLocal8Bit(pszPng));
            ribbon.GetKeyTips()->ShowTop();
            QApplication::processEvents();
            fixture.pFrame->grab().save(
                QString::fromLocal8Bit(pszPng).replace(QStringLiteral(".png"), QStringLiteral("-keytips.png")));
            ribbon.GetKeyTips()->Hide();
        }
    }

    void testMinimizeAndRestore()
    {
        SFixture fixture;
        CRibbonBar& ribbon = *fixture.pRibbon;
        fixture.document.Map(10075);
        const int nFullHeight = ribbon.sizeHint().height();
        QWidget* pKeep = fixture.Widget(11142);
        CPPUNIT_ASSERT(pKeep->isVisible());
        // Double-clicking a tab minimises: the page goes, the tabs stay.
        QTest::mouseDClick(ribbon.GetTabBar(), Qt::LeftButton, Qt::NoModifier, ribbon.GetTabBar()->tabRect(0).center());
        QApplication::processEvents();
        CPPUNIT_ASSERT(ribbon.IsMinimized());
        CPPUNIT_ASSERT(!pKeep->isVisible());
        CPPUNIT_ASSERT(ribbon.GetTabBar()->isVisible());
        CPPUNIT_ASSERT(ribbon.sizeHint().height() < nFullHeight - 50);
        // A tab click while minimised shows the page until a command runs.
        QTest::mouseClick(ribbon.GetTabBar(), Qt::LeftButton, Qt::NoModifier, ribbon.GetTabBar()->tabRect(1).center());
        QApplication::processEvents();
        CPPUNIT_ASSERT(ribbon.IsPagePoppedUp());
        QWidget* pKeepTimes = fixture.Widget(10075);
        CPPUNIT_ASSERT(pKeepTimes->isVisible());
        fixture.router.UpdateUI();
        QTest::mouseClick(pKeepTimes, Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, fixture.document.Runs(10075));
        CPPUNIT_ASSERT(!ribbon.IsPagePoppedUp());
        CPPUNIT_ASSERT(!pKeepTimes->isVisible());
        CPPUNIT_ASSERT(ribbon.IsMinimized());
        // The minimise button restores.
        auto* pButton = ribbon.findChild<QToolButton*>(QStringLiteral("ribbonMinimizeButton"));
        QTest::mouseClick(pButton, Qt::LeftButton);
        QApplication::processEvents();
        CPPUNIT_ASSERT(!ribbon.IsMinimized());
        CPPUNIT_ASSERT_EQUAL(nFullHeight, ribbon.sizeHint().height());
        CPPUNIT_ASSERT(pKeepTimes->isVisible());
    }

    void testAltKeyTipRunsItsCommand()
    {
        SFixture fixture;
        CRibbonBar& ribbon = *fixture.pRibbon;
        for (unsigned nId : {11142u, 11140u, 10075u, 11269u, 10252u, 57643u, 11084u})
            fixture.document.Map(nId);
        fixture.router.UpdateUI();
        QWidget* pTarget = fixture.pFrame->centralWidget();
        struct SCase {
            const char* name;
            const char* keys; // typed after Alt
            unsigned nId;     // command that runs, 0 none
            int nLevelAfter;  // key-tip level after typing
        };
        static const SCase cases[] = {
            {"start tab, Gantt", "HG", 11142, 0},       {"build tab, keep times", "BK", 10075, 0},
            {"button in a group", "H1", 11269, 0},      {"check box", "HS", 10252, 0},
            {"toolbar's second button", "2", 57643, 0}, {"toolbar's first button", "1", 11084, 0},
            {"letter no tip starts with", "HQ", 0, 2},  {"two-letter tip, first letter", "HF", 0, 2},
        };
        for (const SCase& c : cases) {
            const int nTotalBefore = fixture.document.Total();
            const int nRunsBefore = c.nId ? fixture.document.Runs(c.nId) : 0;
            QTest::keyClick(pTarget, Qt::Key_Alt);
            CPPUNIT_ASSERT_MESSAGE(c.name, ribbon.GetKeyTips()->IsShown());
            CPPUNIT_ASSERT_MESSAGE(c.name, ribbon.GetKeyTips()->GetShownKeys().contains(QStringLiteral("H")));
            for (const char* p = c.keys; *p; ++p)
                QTest::keyClick(pTarget, *p);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nLevelAfter, ribbon.GetKeyTips()->GetLevel());
            if (c.nId)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nRunsBefore + 1, fixture.document.Runs(c.nId));
            else
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nTotalBefore, fixture.document.Total());
            // Escape twice leaves the mode from any level.
            QTest::keyClick(pTarget, Qt::Key_Escape);
            QTest::keyClick(pTarget, Qt::Key_Escape);
            CPPUNIT_ASSERT_MESSAGE(c.name, !ribbon.GetKeyTips()->IsShown());
        }
        // Typing narrows: after "F" only the tips starting with it remain.
        QTest::keyClick(pTarget, Qt::Key_Alt);
        QTest::keyClick(pTarget, 'H');
        QTest::keyClick(pTarget, 'F');
        CPPUNIT_ASSERT(QStringList{QStringLiteral("FV")} == ribbon.GetKeyTips()->GetShownKeys());
        QTest::keyClick(pTarget, Qt::Key_Escape);
        CPPUNIT_ASSERT_EQUAL(1, ribbon.GetKeyTips()->GetLevel());
        // Alt again ends the mode; an Alt used with another key shows nothing.
        QTest::keyClick(pTarget, Qt::Key_Alt);
        CPPUNIT_ASSERT(!ribbon.GetKeyTips()->IsShown());
        QTest::keyPress(pTarget, Qt::Key_Alt);
        QTest::keyClick(pTarget, Qt::Key_X, Qt::AltModifier);
        QTest::keyRelease(pTarget, Qt::Key_Alt);
        CPPUNIT_ASSERT(!ribbon.GetKeyTips()->IsShown());
    }

    void testBeforeShowMenuRefillsSubItems()
    {
        SFixture fixture;
        fixture.view.Map(15100);
        fixture.view.Map(15101);
        fixture.view.Map(15102);
        CRibbonElement* pFavourites = fixture.pRibbon->FindByID(11162);
        auto* pButton = qobject_cast<QToolButton*>(pFavourites->GetPanelWidget());
        CPPUNIT_ASSERT(pButton && pButton->menu());
        struct SCase {
            const char* name;
            int nFavourites;
        };
        static const SCase cases[] = {{"two", 2}, {"three", 3}, {"none", 0}};
        for (const SCase& c : cases) {
            fixture.pFrame->m_nFavourites = c.nFavourites;
            const int nRequests = fixture.pFrame->m_nMenuRequests;
            Q_EMIT pButton->menu()->aboutToShow();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nRequests + 1, fixture.pFrame->m_nMenuRequests);
            const QList<QAction*> listActions = pButton->menu()->actions();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(c.nFavourites), listActions.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nFavourites, pFavourites->GetSubItemCount());
            for (int i = 0; i < c.nFavourites; ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 15100u + unsigned(i), GetCommandId(listActions[i]));
        }
        fixture.pFrame->m_nFavourites = 2;
        Q_EMIT pButton->menu()->aboutToShow();
        pButton->menu()->actions().at(1)->trigger();
        CPPUNIT_ASSERT_EQUAL(1, fixture.view.Runs(15101));
        // SetMenu copies a menu's items, separators and submenus into sub-items.
        QMenu menu;
        menu.addAction(QStringLiteral("a"))->setProperty(kCmdIdProperty, 500u);
        menu.addSeparator();
        QMenu* pSub = menu.addMenu(QStringLiteral("sub"));
        pSub->addAction(QStringLiteral("b"))->setProperty(kCmdIdProperty, 501u);
        pFavourites->SetMenu(&menu);
        CPPUNIT_ASSERT_EQUAL(3, pFavourites->GetSubItemCount());
        CPPUNIT_ASSERT_EQUAL(int(CRibbonElement::kindSeparator), int(pFavourites->GetSubItem(1)->GetKind()));
        CPPUNIT_ASSERT(pFavourites->FindByID(501) == pFavourites->GetSubItem(2)->GetSubItem(0));
    }

    void testComboSliderAndCheckBox()
    {
        SFixture fixture;
        fixture.document.Map(10770);
        fixture.document.Map(32895);
        fixture.router.UpdateUI();
        CRibbonElement* pCombo = fixture.pRibbon->FindByID(10770);
        CPPUNIT_ASSERT_EQUAL(2, pCombo->GetCount());
        CPPUNIT_ASSERT_EQUAL(qintptr(604800), pCombo->GetItemData(1));
        CPPUNIT_ASSERT_EQUAL(1, pCombo->FindItemByData(604800));
        CPPUNIT_ASSERT_EQUAL(-1, pCombo->FindItemByData(7));
        auto* pBox = fixture.Widget(10770)->findChild<QComboBox*>();
        CPPUNIT_ASSERT(pBox);
        // The user's choice sets the selection and runs the command.
        pBox->setCurrentIndex(1);
        Q_EMIT pBox->activated(1);
        CPPUNIT_ASSERT_EQUAL(1, pCombo->GetCurSel());
        CPPUNIT_ASSERT_EQUAL(1, fixture.document.Runs(10770));
        // The program's selection shows without running it.
        CPPUNIT_ASSERT(pCombo->SelectItem(0));
        CPPUNIT_ASSERT_EQUAL(0, pBox->currentIndex());
        CPPUNIT_ASSERT(!pCombo->SelectItem(5));
        CPPUNIT_ASSERT_EQUAL(1, fixture.document.Runs(10770));

        CRibbonElement* pSlider = fixture.pRibbon->FindByID(32895);
        CPPUNIT_ASSERT_EQUAL(21, pSlider->GetRangeMax());
        CPPUNIT_ASSERT_EQUAL(4, pSlider->GetPos());
        pSlider->SetPos(40);
        CPPUNIT_ASSERT_EQUAL(21, pSlider->GetPos());
        pSlider->SetPos(7);
        auto* pPlus = fixture.Widget(32895)->findChildren<QToolButton*>().last();
        QTest::mouseClick(pPlus, Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(8, pSlider->GetPos());
        CPPUNIT_ASSERT_EQUAL(1, fixture.document.Runs(32895));
    }

    void testPanelsCollapseWhenNarrow()
    {
        SFixture fixture;
        CRibbonCategory* pStart = fixture.pRibbon->GetCategory(0);
        fixture.pRibbon->SetActiveCategory(pStart);
        struct SCase {
            const char* name;
            int nWidth;
        };
        static const SCase cases[] = {{"wide", 1400}, {"narrow", 260}, {"middle", 520}, {"wide again", 1400}};
        for (const SCase& c : cases) {
            fixture.pFrame->resize(c.nWidth, 400);
            QApplication::processEvents();
            // Collapsed panels are a suffix and exactly as many as ChooseCollapsed says.
            std::vector<int> listFull;
            std::vector<int> listCollapsed;
            int nCollapsed = 0;
            for (int i = 0; i < pStart->GetPanelCount(); ++i) {
                CRibbonPanel* pPanel = pStart->GetPanel(i);
                listFull.push_back(pPanel->GetFullWidth());
                listCollapsed.push_back(pPanel->GetCollapsedWidth());
                if (pPanel->IsCollapsed()) {
                    ++nCollapsed;
                } else {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, nCollapsed);
                }
            }
            const QWidget* pPage = pStart->GetPage();
            const QMargins margins = pPage->layout()->contentsMargins();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name,
                                         CRibbonCategory::ChooseCollapsed(
                                             listFull, listCollapsed, pPage->width() - margins.left() - margins.right(),
                                             pPage->layout()->spacing()),
                                         nCollapsed);
            if (c.nWidth >= 1400)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, nCollapsed);
            if (c.nWidth <= 260)
                CPPUNIT_ASSERT_MESSAGE(c.name, nCollapsed >= 2);
        }
        // A collapsed panel's button opens the panel, whose elements still run their commands.
        fixture.pFrame->resize(260, 400);
        QApplication::processEvents();
        CRibbonPanel* pLast = pStart->GetPanel(pStart->GetPanelCount() - 1);
        CPPUNIT_ASSERT(pLast->IsCollapsed());
        QTest::mouseClick(pLast->GetCollapsedButton(), Qt::LeftButton);
        CPPUNIT_ASSERT(pLast->IsPopupVisible());
        fixture.document.Map(11257);
        fixture.router.UpdateUI();
        QTest::mouseClick(fixture.Widget(11257), Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, fixture.document.Runs(11257));
        CPPUNIT_ASSERT(!pLast->IsPopupVisible());

        // Wherever the window stands, the opened panel stays whole on the screen and below the
        // button unless the screen's bottom pushes it up.
        const QRect rectScreen = fixture.pFrame->screen()->availableGeometry();
        const struct {
            const char* name;
            QPoint pointFrame;
        } places[] = {
            {"left edge", rectScreen.topLeft()},
            {"right edge", QPoint(rectScreen.right() + 1 - 260, rectScreen.top())},
            {"half off the right edge", QPoint(rectScreen.right() + 1 - 130, rectScreen.top())},
        };
        for (const auto& place : places) {
            fixture.pFrame->move(place.pointFrame);
            QApplication::processEvents();
            pLast->ShowPopup();
            QApplication::processEvents();
            QWidget* pShown = nullptr;
            for (QWidget* pTop : QApplication::topLevelWidgets())
                if (pTop->isVisible() && pTop != fixture.pFrame.get() && pTop->isAncestorOf(fixture.Widget(11257)))
                    pShown = pTop;
            CPPUNIT_ASSERT_MESSAGE(place.name, pShown);
            const QRect rectPopup = pShown->frameGeometry();
            CPPUNIT_ASSERT_MESSAGE(place.name, rectScreen.contains(rectPopup));
            const QPoint pointButton = pLast->GetCollapsedButton()->mapToGlobal(QPoint(0, 0));
            CPPUNIT_ASSERT_MESSAGE(place.name, rectPopup.top() >= pointButton.y());
            pLast->ClosePopup();
        }
    }

    void testChooseCollapsedAgainstBruteForce()
    {
        std::mt19937 random(4711);
        for (int nRun = 0; nRun < 2000; ++nRun) {
            const int nCount = int(random() % 8);
            std::vector<int> listFull;
            std::vector<int> listCollapsed;
            for (int i = 0; i < nCount; ++i) {
                listFull.push_back(20 + int(random() % 300));
                listCollapsed.push_back(30 + int(random() % 40));
            }
            const int nWidth = int(random() % 1500);
            const int nSpacing = int(random() % 6);
            // The smallest number of panels collapsed from the right whose widths fit.
            int nExpected = nCount;
            for (int k = 0; k <= nCount; ++k) {
                long long nTotal = nCount > 0 ? (long long)nSpacing * (nCount - 1) : 0;
                for (int i = 0; i < nCount; ++i)
                    nTotal += i >= nCount - k ? listCollapsed[size_t(i)] : listFull[size_t(i)];
                if (nTotal <= nWidth) {
                    nExpected = k;
                    break;
                }
            }
            CPPUNIT_ASSERT_EQUAL(nExpected,
                                 CRibbonCategory::ChooseCollapsed(listFull, listCollapsed, nWidth, nSpacing));
        }
    }

    void testQuickAccessEditsAgainstPlainList()
    {
        SFixture fixture;
        CRibbonQuickAccessToolBar* pToolBar = fixture.pRibbon->GetQuickAccessToolBar();
        const std::vector<unsigned> listPool = {11084, 57643, 57644, 11142, 10075, 10252, 4242};
        std::mt19937 random(17);
        for (int nRun = 0; nRun < 20; ++nRun) {
            pToolBar->ResetToDefault();
            // The plain model: the shown commands in order.
            std::vector<unsigned> listModel = {11084, 57643};
            for (int nStep = 0; nStep < 25; ++nStep) {
                const unsigned nId = listPool[random() % listPool.size()];
                const auto itModel = std::find(listModel.begin(), listModel.end(), nId);
                switch (random() % 3) {
                case 0: {
                    const bool bExpected = nId != 4242 && itModel == listModel.end();
                    std::vector<unsigned> listOrder;
                    for (const auto& item : pToolBar->GetItems())
                        listOrder.push_back(item.nId);
                    const bool bInList = std::find(listOrder.begin(), listOrder.end(), nId) != listOrder.end();
                    CPPUNIT_ASSERT_EQUAL(bExpected, pToolBar->Add(nId));
                    if (bExpected) {
                        // A command still in the list comes back at its place; a new one goes last.
                        listModel.push_back(nId);
                        if (bInList) {
                            std::stable_sort(listModel.begin(), listModel.end(), [&](unsigned a, unsigned b) {
                                return std::find(listOrder.begin(), listOrder.end(), a) <
                                       std::find(listOrder.begin(), listOrder.end(), b);
                            });
                        }
                    }
                    break;
                }
                case 1:
                    CPPUNIT_ASSERT_EQUAL(itModel != listModel.end(), pToolBar->Remove(nId));
                    if (itModel != listModel.end())
                        listModel.erase(itModel);
                    break;
                default: {
                    const int nTo = int(random() % 6) - 1;
                    CPPUNIT_ASSERT_EQUAL(itModel != listModel.end(), pToolBar->Move(nId, nTo));
                    if (itModel != listModel.end()) {
                        listModel.erase(itModel);
                        listModel.insert(listModel.begin() + std::clamp(nTo, 0, int(listModel.size())), nId);
                    }
                    break;
                }
                }
                CPPUNIT_ASSERT(listModel == pToolBar->GetCommands());
                // Every shown command has its button, in order.
                std::vector<unsigned> listButtons;
                for (unsigned nShown : pToolBar->GetCommands()) {
                    if (pToolBar->GetButton(nShown))
                        listButtons.push_back(nShown);
                }
                CPPUNIT_ASSERT(listModel == listButtons);
            }
            // The saved text reads back to the same state.
            const std::vector<CRibbonQuickAccessToolBar::SItem> listItems = pToolBar->GetItems();
            const QString strSaved = pToolBar->SaveText();
            pToolBar->ResetToDefault();
            CPPUNIT_ASSERT(pToolBar->LoadText(strSaved));
            CPPUNIT_ASSERT(listItems == pToolBar->GetItems());
        }
        // Texts that are no toolbar state change nothing.
        const std::vector<CRibbonQuickAccessToolBar::SItem> listBefore = pToolBar->GetItems();
        for (const char* pszBad : {"", "x", "11084", "11084:7", ":1", "0:1", ",,,"})
            CPPUNIT_ASSERT_MESSAGE(pszBad, !pToolBar->LoadText(QString::fromUtf8(pszBad)));
        CPPUNIT_ASSERT(listBefore == pToolBar->GetItems());
        // Bad entries are skipped, duplicates read once.
        CPPUNIT_ASSERT(pToolBar->LoadText(QStringLiteral("57644:1,bad,57644:0,11084:1")));
        CPPUNIT_ASSERT((std::vector<unsigned>{57644, 11084}) == pToolBar->GetCommands());
    }

    void testQuickAccessAndPinsSurviveRestart()
    {
        QTemporaryDir folder;
        const QString strStore = folder.filePath(QStringLiteral("settings.ini"));
        const QString strPinned = folder.filePath(QStringLiteral("pinned.vpx"));
        {
            SFixture fixture;
            CRibbonBar& ribbon = *fixture.pRibbon;
            // The user adds a command through the element's context menu...
            QWidget* pGantt = fixture.Widget(11142);
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), pGantt->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(pGantt, &event);
            auto* pMenu = ribbon.findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
            CPPUNIT_ASSERT(pMenu && pMenu->isVisible());
            pMenu->actions().first()->trigger();
            pMenu->close();
            // ...another from the toolbar's own menu, moves one and removes one.
            CPPUNIT_ASSERT(ribbon.GetQuickAccessToolBar()->Add(57644));
            CPPUNIT_ASSERT(ribbon.GetQuickAccessToolBar()->Move(11142, 0));
            CPPUNIT_ASSERT(ribbon.GetQuickAccessToolBar()->Remove(11084));
            ribbon.SetPinned(strPinned, true);
            ribbon.SetMinimized(true);
            QSettings settings(strStore, QSettings::IniFormat);
            ribbon.SaveState(settings, QStringLiteral("General"));
        }
        const std::vector<unsigned> listExpected = {11142, 57643, 57644};
        {
            SFixture fixture;
            CRibbonBar& ribbon = *fixture.pRibbon;
            CPPUNIT_ASSERT((std::vector<unsigned>{11084, 57643}) == ribbon.GetQuickAccessToolBar()->GetCommands());
            QSettings settings(strStore, QSettings::IniFormat);
            ribbon.LoadState(settings, QStringLiteral("General"));
            CPPUNIT_ASSERT(listExpected == ribbon.GetQuickAccessToolBar()->GetCommands());
            CPPUNIT_ASSERT(ribbon.GetQuickAccessToolBar()->GetButton(11142));
            CPPUNIT_ASSERT(!ribbon.GetQuickAccessToolBar()->GetButton(11084));
            CPPUNIT_ASSERT(ribbon.IsMinimized());
            CPPUNIT_ASSERT(ribbon.IsPinned(strPinned));
            // The restored toolbar's buttons run their commands.
            fixture.view.Map(11142);
            fixture.router.UpdateUI();
            QTest::mouseClick(ribbon.GetQuickAccessToolBar()->GetButton(11142), Qt::LeftButton);
            CPPUNIT_ASSERT_EQUAL(1, fixture.view.Runs(11142));
            // Unpinning is saved too.
            ribbon.SetPinned(strPinned, false);
            ribbon.SaveState(settings, QStringLiteral("General"));
        }
        {
            SFixture fixture;
            QSettings settings(strStore, QSettings::IniFormat);
            fixture.pRibbon->LoadState(settings, QStringLiteral("General"));
            CPPUNIT_ASSERT(!fixture.pRibbon->IsPinned(strPinned));
            CPPUNIT_ASSERT(listExpected == fixture.pRibbon->GetQuickAccessToolBar()->GetCommands());
        }
        // Values that do not read leave the ribbon as it is.
        {
            QSettings settings(strStore, QSettings::IniFormat);
            settings.setValue(QStringLiteral("General/RibbonQuickAccess"), QStringLiteral("garbage"));
            settings.setValue(QStringLiteral("General/RibbonMinimized"), 7);
            SFixture fixture;
            fixture.pRibbon->LoadState(settings, QStringLiteral("General"));
            CPPUNIT_ASSERT((std::vector<unsigned>{11084, 57643}) ==
                           fixture.pRibbon->GetQuickAccessToolBar()->GetCommands());
            CPPUNIT_ASSERT(!fixture.pRibbon->IsMinimized());
        }
    }

    // A command of the backstage column is greyed while its update handler disables it, a
    // click on it then runs nothing and leaves the view open, and its text reads lighter
    // than that of an enabled command.
    void testBackstageCommandsFollowTheirUpdate()
    {
        SFixture fixture;
        CRibbonBackstageView* pBackstage = fixture.pRibbon->GetBackstageView();
        bool bEnabled = false;
        fixture.document.Map(11315);
        fixture.document.MapUpdate(11315, [&](CCmdUI* pCmdUI) { pCmdUI->Enable(bEnabled); });
        fixture.frame.Map(10926);
        QToolButton* pReload = nullptr;
        QToolButton* pOptions = nullptr;
        for (QToolButton* pButton : pBackstage->findChildren<QToolButton*>()) {
            if (GetCommandId(pButton) == 11315)
                pReload = pButton;
            if (GetCommandId(pButton) == 10926)
                pOptions = pButton;
        }
        CPPUNIT_ASSERT(pReload && pOptions);
        // The darkest lightness of the button's painted text.
        const auto darkestInk = [](QToolButton* pButton) {
            const QImage image = pButton->grab().toImage();
            int nDarkest = 255;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    nDarkest = std::min(nDarkest, image.pixelColor(x, y).lightness());
            }
            return nDarkest;
        };
        struct SCase {
            const char* name;
            bool bEnabled;
        };
        static const SCase cases[] = {{"disabled", false}, {"enabled", true}, {"disabled again", false}};
        int nRuns = 0;
        for (const SCase& c : cases) {
            bEnabled = c.bEnabled;
            fixture.router.UpdateUI();
            pBackstage->Open(0);
            QApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bEnabled, pReload->isEnabled());
            CPPUNIT_ASSERT_MESSAGE(c.name, pOptions->isEnabled());
            const int nReloadInk = darkestInk(pReload);
            const int nOptionsInk = darkestInk(pOptions);
            if (c.bEnabled)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nOptionsInk, nReloadInk);
            else
                CPPUNIT_ASSERT_MESSAGE(c.name, nReloadInk > nOptionsInk + 40);
            QTest::mouseClick(pReload, Qt::LeftButton);
            nRuns += c.bEnabled ? 1 : 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nRuns, fixture.document.Runs(11315));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, !c.bEnabled, pBackstage->IsOpen());
            pBackstage->Close();
        }
    }

    void testBackstageItemsAndRecentFiles()
    {
        SFixture fixture;
        CRibbonBar& ribbon = *fixture.pRibbon;
        CRibbonBackstageView* pBackstage = ribbon.GetBackstageView();
        // Items in order: the page, the recent page, the commands; the condition left one out.
        CPPUNIT_ASSERT_EQUAL(4, pBackstage->GetItemCount());
        const unsigned listIds[] = {0, 0, 11315, 10926};
        for (int i = 0; i < 4; ++i) {
            CPPUNIT_ASSERT_EQUAL(listIds[i], pBackstage->GetItem(i)->GetId());
            CPPUNIT_ASSERT(pBackstage->GetItem(i)->IsBackstageItem());
        }
        CRibbonElement* pForm = pBackstage->GetItem(0)->GetSubItem(0);
        CPPUNIT_ASSERT(pForm);
        CPPUNIT_ASSERT_EQUAL(20460u, pForm->GetTemplateId());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("CBackStagePageNew"), pForm->GetClassName());
        // The application button opens the first page; its form is made once.
        QTest::mouseClick(ribbon.GetApplicationButton(), Qt::LeftButton);
        CPPUNIT_ASSERT(pBackstage->IsOpen());
        CPPUNIT_ASSERT_EQUAL(fixture.pFrame->rect(), pBackstage->geometry());
        CPPUNIT_ASSERT_EQUAL(1, fixture.nFormsMade);
        pBackstage->Close();
        pBackstage->Open(0);
        CPPUNIT_ASSERT_EQUAL(1, fixture.nFormsMade);
        // A command item runs its id and closes the view.
        fixture.document.Map(11315);
        fixture.router.UpdateUI();
        auto listButtons = pBackstage->findChildren<QToolButton*>();
        QToolButton* pReload = nullptr;
        for (QToolButton* pButton : listButtons) {
            if (GetCommandId(pButton) == 11315)
                pReload = pButton;
        }
        CPPUNIT_ASSERT(pReload);
        QTest::mouseClick(pReload, Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, fixture.document.Runs(11315));
        CPPUNIT_ASSERT(!pBackstage->IsOpen());
        // Escape closes it.
        pBackstage->Open(0);
        QTest::keyClick(pBackstage, Qt::Key_Escape);
        CPPUNIT_ASSERT(!pBackstage->IsOpen());

        // Recent files: pinned ones first; opening runs the command of the list position.
        QTemporaryDir folder;
        const QString strA = folder.filePath(QStringLiteral("a.vpx"));
        const QString strB = folder.filePath(QStringLiteral("b.vpx"));
        const QString strC = folder.filePath(QStringLiteral("c.vpx"));
        fixture.recent.Add(strA);
        fixture.recent.Add(strB);
        fixture.recent.Add(strC); // list: c, b, a
        for (unsigned nId = CRibbonBar::ID_FILE_MRU_FILE1; nId < CRibbonBar::ID_FILE_MRU_FILE1 + 16; ++nId)
            fixture.frame.Map(nId);
        pBackstage->Open(1);
        auto* pPage = dynamic_cast<CRibbonRecentFilesPage*>(pBackstage->GetCurrentPage());
        CPPUNIT_ASSERT(pPage);
        CPPUNIT_ASSERT((QStringList{strC, strB, strA}) == pPage->GetShownPaths());
        QTest::mouseClick(pPage->GetPinButton(strA), Qt::LeftButton);
        CPPUNIT_ASSERT(ribbon.IsPinned(strA));
        CPPUNIT_ASSERT((QStringList{strA, strC, strB}) == pPage->GetShownPaths());
        QApplication::processEvents();
        QTest::mouseClick(pPage->GetOpenButton(strA), Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, fixture.frame.Runs(CRibbonBar::ID_FILE_MRU_FILE1 + 2));
        CPPUNIT_ASSERT(!pBackstage->IsOpen());
        // A pinned file that left the list stays shown and opens through the handler.
        CRecentFileAndURLList shortList(QStringLiteral("Recent File List"), QStringLiteral("File%d"), 2);
        shortList.Add(strB);
        shortList.Add(strC);
        CRibbonRecentFilesPage shortPage(&ribbon, &shortList, CRibbonBackstageView::kRecentPins, nullptr);
        CPPUNIT_ASSERT((QStringList{strA, strC, strB}) == shortPage.GetShownPaths());
        QString strOpened;
        shortPage.m_onOpenFile = [&strOpened](const QString& strPath) { strOpened = strPath; };
        CPPUNIT_ASSERT(shortPage.OpenFile(strA));
        CPPUNIT_ASSERT_EQUAL(strA, strOpened);
    }

    void testPictureTooltip()
    {
        SFixture fixture;
        CRibbonBar& ribbon = *fixture.pRibbon;
        ribbon.SetToolTipWidths(300, 370);
        QImage picture(420, 120, QImage::Format_RGB32);
        picture.fill(QColor(0xC0, 0x20, 0x20));
        ribbon.SetToolTipPictureProvider([&picture](unsigned nId) { return nId == 11142 ? picture : QImage(); });
        struct SCase {
            const char* name;
            unsigned nId;
            bool bPicture;
            int nWidth;
        };
        static const SCase cases[] = {
            {"with a picture wider than the tooltip", 11142, true, 420},
            {"without a picture", 10075, false, 300},
        };
        for (const SCase& c : cases) {
            QWidget* pWidget = fixture.Widget(c.nId);
            QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), pWidget->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(pWidget, &event);
            CRibbonToolTip* pTip = ribbon.GetToolTip();
            CPPUNIT_ASSERT_MESSAGE(c.name, pTip->isVisible());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, ribbon.FindByID(c.nId)->GetText(), pTip->GetTitle());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bPicture, pTip->HasPicture());
            CPPUNIT_ASSERT_MESSAGE(c.name, pTip->width() >= c.nWidth);
            CPPUNIT_ASSERT_MESSAGE(c.name, pTip->width() <= std::max(c.nWidth + 20, c.bPicture ? 370 : 300));
            // The picture is painted: the tooltip shows the picture's colour over at least its area.
            const QImage image = pTip->grab().toImage();
            const int nRed = CountHue(image, image.rect(), QColor(0xC0, 0x20, 0x20));
            if (c.bPicture)
                VELM_ASSERT_PAINT(image, "ribbon-tooltip-picture", nRed >= picture.width() * picture.height());
            else
                VELM_ASSERT_PAINT(image, "ribbon-tooltip-plain", nRed == 0);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(pWidget, &leave);
            CPPUNIT_ASSERT_MESSAGE(c.name, !pTip->isVisible());
        }
    }

    void testCollapsedPanelKeys()
    {
        using P = QList<QPair<QString, QString>>;
        const struct {
            const char* name;
            QStringList listTaken;
            P listPanels;
            QStringList listExpected;
        } cases[] = {
            {"own keys kept", {"GC", "PN"}, {{"zc", "Clipboard"}}, {"ZC"}},
            {"no keys: Z and the caption's first letter", {"GC"}, {{"", "Views"}, {"", "Lower pane"}}, {"ZV", "ZL"}},
            {"a letter taken goes to the caption's next one", {"ZV"}, {{"", "Views"}}, {"ZI"}},
            {"the same own keys twice", {}, {{"zc", "Pools"}, {"zc", "Settings"}}, {"ZC", "ZS"}},
            {"own keys begun by an element's", {"Z"}, {{"zc", "Pools"}}, {"AA"}},
            {"own keys beginning an element's", {"ZCA"}, {{"zc", "Clip"}}, {"ZL"}},
            {"a caption without letters", {"ZA"}, {{"", "1 2"}}, {"ZB"}},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.listExpected.join(u','),
                                         CRibbonKeyTips::AssignPanelKeys(c.listTaken, c.listPanels).join(u','));
    }

    // Random tips and panels: every panel gets a key, all keys shown together stay apart (no
    // key begins another), and a panel keeps its own keys exactly when they were free.
    void testRandomCollapsedPanelKeysAgainstPlainRule()
    {
        std::mt19937 random(4711);
        const auto randomKeys = [&random](int nMax) {
            QString str;
            const int nLength = std::uniform_int_distribution<int>(1, nMax)(random);
            for (int i = 0; i < nLength; ++i)
                str += QChar(u'A' + std::uniform_int_distribution<int>(0, 25)(random));
            return str;
        };
        const auto apart = [](const QString& a, const QString& b) { return !a.startsWith(b) && !b.startsWith(a); };
        for (int nRound = 0; nRound < 300; ++nRound) {
            QStringList listTaken;
            const int nTaken = std::uniform_int_distribution<int>(0, 40)(random);
            while (listTaken.size() < nTaken) {
                const QString str = randomKeys(2);
                if (std::all_of(listTaken.cbegin(), listTaken.cend(), [&](const QString& s) { return apart(s, str); }))
                    listTaken.append(str);
            }
            QList<QPair<QString, QString>> listPanels;
            const int nPanels = std::uniform_int_distribution<int>(1, 12)(random);
            for (int i = 0; i < nPanels; ++i) {
                const bool bOwn = random() % 2 == 0;
                listPanels.append({bOwn ? randomKeys(2).toLower() : QString(), randomKeys(8)});
            }
            const QStringList listKeys = CRibbonKeyTips::AssignPanelKeys(listTaken, listPanels);
            CPPUNIT_ASSERT_EQUAL(listPanels.size(), listKeys.size());
            QStringList listShown = listTaken;
            for (qsizetype i = 0; i < listKeys.size(); ++i) {
                const QString strOwn = listPanels[i].first.toUpper();
                const bool bOwnFree =
                    !strOwn.isEmpty() && std::all_of(listShown.cbegin(), listShown.cend(),
                                                     [&](const QString& s) { return apart(s, strOwn); });
                CPPUNIT_ASSERT(!listKeys[i].isEmpty());
                CPPUNIT_ASSERT_EQUAL(bOwnFree, listKeys[i] == strOwn);
                if (!bOwnFree && std::none_of(listShown.cbegin(), listShown.cend(),
                                              [](const QString& s) { return s.startsWith(u'Z') && s.size() == 1; }))
                    CPPUNIT_ASSERT(listKeys[i].startsWith(u'Z') ||
                                   std::count_if(listShown.cbegin(), listShown.cend(),
                                                 [](const QString& s) { return s.startsWith(u'Z'); }) >= 26);
                for (const QString& s : listShown)
                    CPPUNIT_ASSERT(apart(s, listKeys[i]));
                listShown.append(listKeys[i]);
            }
        }
    }

    // The context menu of a ribbon element and of a toolbar button: adding or removing as the
    // toolbar holds the command, the two customisation requests (toolbar page 0, ribbon page
    // 1) and the minimise tick at the ribbon's state.
    void testElementMenuItemsAndStates()
    {
        struct SCase {
            const char* name;
            unsigned nId;
            bool bToolBarButton;
            bool bMinimized;
            unsigned nFirstText;
            std::vector<unsigned> listOnToolBar; // after the first item ran
        };
        const SCase cases[] = {
            {"element off the toolbar", 11142, false, false, CRibbonBar::IDS_QAT_ADD, {11084, 57643, 11142}},
            {"toolbar button", 11084, true, true, CRibbonBar::IDS_QAT_REMOVE, {57643}},
        };
        for (const SCase& c : cases) {
            SFixture fixture;
            CRibbonBar& ribbon = *fixture.pRibbon;
            ribbon.SetMinimized(c.bMinimized);
            QWidget* pWidget =
                c.bToolBarButton ? ribbon.GetQuickAccessToolBar()->GetButton(c.nId) : fixture.Widget(c.nId);
            CPPUNIT_ASSERT_MESSAGE(c.name, pWidget != nullptr);
            const auto openMenu = [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), pWidget->mapToGlobal(QPoint(4, 4)));
                QApplication::sendEvent(pWidget, &event);
                auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                CPPUNIT_ASSERT_MESSAGE(c.name, pMenu != nullptr);
                return pMenu;
            };
            QMenu* pMenu = openMenu();
            QStringList listItems;
            for (const QAction* pAction : pMenu->actions()) {
                QString strItem = pAction->isSeparator() ? QStringLiteral("-") : pAction->text();
                if (!pAction->isEnabled())
                    strItem += QStringLiteral(" (greyed)");
                if (pAction->isCheckable())
                    strItem += pAction->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
                listItems << strItem;
            }
            const QStringList listExpected = {LoadResourceString(c.nFirstText),
                                              QStringLiteral("-"),
                                              LoadResourceString(CRibbonBar::IDS_CUSTOMIZE_QAT),
                                              LoadResourceString(CRibbonBar::IDS_CUSTOMIZE_RIBBON),
                                              QStringLiteral("-"),
                                              LoadResourceString(CRibbonBar::IDS_MINIMIZE_RIBBON) +
                                                  (c.bMinimized ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"))};
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, listExpected.join(u'|').toStdString(),
                                         listItems.join(u'|').toStdString());
            pMenu->actions().at(2)->trigger();
            pMenu->close();
            pMenu = openMenu();
            pMenu->actions().at(3)->trigger();
            pMenu->close();
            CPPUNIT_ASSERT_MESSAGE(c.name, (std::vector<int>{0, 1}) == fixture.pFrame->m_listCustomize);
            pMenu = openMenu();
            pMenu->actions().at(0)->trigger();
            pMenu->close();
            CPPUNIT_ASSERT_MESSAGE(c.name, c.listOnToolBar == ribbon.GetQuickAccessToolBar()->GetCommands());
        }
    }

    // The toolbar's own menu shows its title whole: the title row's ink is as wide as the
    // title drawn alone in the menu's font.
    void testQuickAccessMenuHoldsItsTitle()
    {
        SFixture fixture;
        QMenu* pMenu = fixture.pRibbon->GetQuickAccessToolBar()->GetCustomizeButton()->menu();
        CPPUNIT_ASSERT(pMenu);
        pMenu->popup(fixture.pFrame->mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        CPPUNIT_ASSERT(pMenu->isVisible());
        const QString strTitle = LoadResourceString(CRibbonBar::IDS_QAT_CUSTOMIZE_MENU);
        CPPUNIT_ASSERT_EQUAL(strTitle.toStdString(), pMenu->actions().first()->text().toStdString());
        const auto inkWidth = [](const QImage& image, const QRect& rect) {
            const int nBackground = qGray(image.pixel(rect.right(), rect.center().y()));
            int nLeft = INT_MAX;
            int nRight = -1;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    if (std::abs(qGray(image.pixel(x, y)) - nBackground) > 100) {
                        nLeft = std::min(nLeft, x);
                        nRight = std::max(nRight, x);
                    }
                }
            }
            return nRight < 0 ? 0 : nRight - nLeft + 1;
        };
        const QImage menu = pMenu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect rectTitle = pMenu->actionGeometry(pMenu->actions().first()).intersected(menu.rect());
        const QFontMetrics metrics(pMenu->font());
        QImage alone(metrics.horizontalAdvance(strTitle) + 40, metrics.height() + 10, QImage::Format_RGB32);
        alone.fill(Qt::white);
        {
            QPainter painter(&alone);
            painter.setFont(pMenu->font());
            painter.setPen(Qt::black);
            painter.drawText(QPoint(20, 5 + metrics.ascent()), strTitle);
        }
        const int nAlone = inkWidth(alone, alone.rect());
        const int nShown = inkWidth(menu, rectTitle);
        CPPUNIT_ASSERT(nAlone > 0);
        CPPUNIT_ASSERT_MESSAGE("title ink " + std::to_string(nShown) + " px of " + std::to_string(nAlone),
                               nShown >= nAlone - 2);
        pMenu->close();
    }

    void testCustomizeRequests()
    {
        SFixture fixture;
        CRibbonBar& ribbon = *fixture.pRibbon;
        QMenu menu;
        ribbon.GetQuickAccessToolBar()->FillCustomizeMenu(&menu);
        // The toolbar's menu lists the default commands with their ticks.
        std::vector<std::pair<QString, bool>> listTicks;
        for (QAction* pAction : menu.actions()) {
            if (pAction->isCheckable())
                listTicks.emplace_back(pAction->text(), pAction->isChecked());
        }
        const std::vector<std::pair<QString, bool>> listExpected = {
            {QStringLiteral("Save"), true},
            {QStringLiteral("Undo"), true},
            {QStringLiteral("Redo"), false},
            {LoadResourceString(CRibbonBar::IDS_MINIMIZE_RIBBON), false}};
        CPPUNIT_ASSERT(listExpected == listTicks);
        // Ticking Redo shows it; "More commands" asks the frame for the toolbar page.
        for (QAction* pAction : menu.actions()) {
            if (pAction->text() == QStringLiteral("Redo"))
                pAction->trigger();
            else if (pAction->text() == LoadResourceString(CRibbonBar::IDS_QAT_MORE_COMMANDS))
                pAction->trigger();
        }
        CPPUNIT_ASSERT((std::vector<unsigned>{11084, 57643, 57644}) == ribbon.GetQuickAccessToolBar()->GetCommands());
        ribbon.RequestCustomize(true);
        CPPUNIT_ASSERT((std::vector<int>{0, 1}) == fixture.pFrame->m_listCustomize);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRibbonTest, "Window");
