#include "controls/RibbonBar.h"
#include "controls/RibbonCommandListChooser.h"
#include "controls/RibbonCustomization.h"
#include "controls/RibbonCustomizeQATPage.h"
#include "controls/RibbonCustomizeRibbonPage.h"
#include "controls/RibbonDefinition.h"
#include "controls/RibbonKeyTips.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "controls/VelmoraxDockBar.h"
#include "controls/VelmoraxPropertySheet.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "tests/QtGeometryTraits.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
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

// Two fixed categories with hidden elements, a context category, a drop-down and a split
// button with keyed menu items, the toolbar's default state.
const char* const kDefinition = R"(<ribbon applicationText="File">
  <backstage text="Backstage">
    <command id="10926" text="Options"/>
  </backstage>
  <category text="Start" keys="H">
    <panel text="Views" keys="ZV">
      <button id="11142" text="Gantt" image="0" largeImage="0" keys="G"/>
      <button id="11140" text="PERT" image="1" keys="P"/>
    </panel>
    <panel text="Saved views">
      <dropdown id="11174" text="More views" image="3" keys="V">
        <item id="11147" text="Material" image="4" keys="X" menuKeys="M"/>
        <item id="11148" text="Machine role" keys="R"/>
        <item id="11149" text="Machine" image="5"/>
      </dropdown>
      <split id="10600" text="New task" image="4" keys="T" menuKeys="N">
        <item id="10900" text="From file" image="5" keys="F"/>
        <item id="10901" text="From server" keys="S"/>
      </split>
    </panel>
    <panel text="Progress">
      <group>
        <button id="11257" text="0%" image="6"/>
        <button id="11269" text="100%" image="7"/>
      </group>
    </panel>
    <hidden id="57643" text="Undo" image="8"/>
    <hidden id="57644" text="Redo" image="9"/>
    <hidden id="11084" text="Save" image="10"/>
  </category>
  <category text="Build" keys="B">
    <panel text="Scheduling">
      <button id="10075" text="Keep times" image="0" largeImage="0" keys="K"/>
      <button id="10080" text="Left" image="1" keys="L"/>
    </panel>
    <panel text="Baselines">
      <button id="10010" text="Add baseline" image="2"/>
    </panel>
    <hidden id="10640" image="6"/>
  </category>
  <context id="28002" color="blue" text="View" contextText="Gantt">
    <panel text="Columns">
      <button id="11080" text="Columns" image="0"/>
    </panel>
  </context>
  <quickaccess>
    <command id="11084" shown="1"/>
    <command id="57643" shown="1"/>
    <command id="57644" shown="0"/>
  </quickaccess>
</ribbon>)";

const unsigned kCommands[] = {11142, 11140, 11174, 11147, 11148, 11149, 10600, 10900, 10901, 11257, 11269,
                              57643, 57644, 11084, 10075, 10080, 10010, 10640, 11080, 11150, 10926};

// The frame with the ribbon. bLoadFirst: the saved state is read before the definition
// builds the categories (as a frame that restores its workspace early does).
struct SFixture {
    explicit SFixture(const QString& strStore = QString(), bool bLoadFirst = false)
    {
        pFrame = std::make_unique<QMainWindow>();
        pRibbon = new CRibbonBar;
        pFrame->setMenuWidget(pRibbon);
        pFrame->setCentralWidget(new QLabel(QStringLiteral("view")));
        router.SetTarget(CCommandRouter::targetDocument, &document);
        pRibbon->SetCommandRouter(&router);
        for (unsigned nId : kCommands)
            document.Map(nId);
        if (bLoadFirst) {
            QSettings settings(strStore, QSettings::IniFormat);
            CVelmoraxDockBar::LoadBarState(pFrame.get(), settings, QStringLiteral("General"));
        }
        CRibbonDefinition definition;
        bLoaded = definition.LoadXml(kDefinition, *pRibbon);
        if (!strStore.isEmpty() && !bLoadFirst) {
            QSettings settings(strStore, QSettings::IniFormat);
            CVelmoraxDockBar::LoadBarState(pFrame.get(), settings, QStringLiteral("General"));
        }
        pFrame->resize(1200, 400);
        pFrame->show();
        router.UpdateUI();
        QApplication::processEvents();
    }
    ~SFixture() { router.SetTarget(CCommandRouter::targetDocument, nullptr); }

    void Save(const QString& strStore) const
    {
        QSettings settings(strStore, QSettings::IniFormat);
        CVelmoraxDockBar::SaveBarState(pFrame.get(), settings, QStringLiteral("General"));
    }

    CCountingTarget document;
    CCommandRouter router;
    std::unique_ptr<QMainWindow> pFrame;
    CRibbonBar* pRibbon = nullptr;
    bool bLoaded = false;
};

// A test sheet with the two pages and the three extra command lists of the options sheet.
struct SSheet {
    explicit SSheet(CRibbonBar* pBar) : sheet(0), ribbonPage(pBar), qatPage(pBar)
    {
        const std::vector<unsigned> listPopular = {11082, 11083, 11084, 11085, 57643, 57644};
        for (auto* pPage : std::initializer_list<CVelmoraxPropertyPage*>{&ribbonPage, &qatPage}) {
            auto add = [pPage](const QString& strCaption, const std::vector<unsigned>& listIds) {
                if (auto* pRibbonPage = dynamic_cast<CRibbonCustomizeRibbonPage*>(pPage))
                    pRibbonPage->AddCustomCategory(strCaption, listIds);
                else
                    static_cast<CRibbonCustomizeQATPage*>(pPage)->AddCustomCategory(strCaption, listIds);
            };
            add(QStringLiteral("Popular"), listPopular);
            add(QStringLiteral("Not in the ribbon"), pBar->GetHiddenCommandIds());
            add(QStringLiteral("All"), pBar->GetAllCommandIds());
            sheet.AddPage(pPage);
        }
        bCreated = sheet.Create();
        sheet.show();
        // Both pages are shown once, so both apply on OK.
        sheet.SetActivePage(1);
        sheet.SetActivePage(0);
        QApplication::processEvents();
    }
    void Click(QWidget* pPage, const char* pszButton)
    {
        auto* pButton = pPage->findChild<QPushButton*>(QLatin1String(pszButton));
        CPPUNIT_ASSERT_MESSAGE(pszButton, pButton && pButton->isEnabled());
        QTest::mouseClick(pButton, Qt::LeftButton);
    }

    CVelmoraxPropertySheet sheet;
    CRibbonCustomizeRibbonPage ribbonPage;
    CRibbonCustomizeQATPage qatPage;
    bool bCreated = false;
};

std::vector<QString> TabTexts(const CRibbonBar& ribbon)
{
    std::vector<QString> list;
    for (int i = 0; i < ribbon.GetTabBar()->count(); ++i)
        list.push_back(ribbon.GetTabBar()->tabText(i));
    return list;
}

std::vector<unsigned> PanelIds(const CRibbonPanel* pPanel)
{
    std::vector<unsigned> list;
    for (int i = 0; i < pPanel->GetCount(); ++i)
        list.push_back(pPanel->GetElement(i)->GetId());
    return list;
}

CRibbonCategory* CategoryByKey(const CRibbonBar& ribbon, const QString& strKey)
{
    for (int i = 0; i < ribbon.GetCategoryCount(); ++i) {
        if (ribbon.GetCategory(i)->GetCustomizeKey() == strKey)
            return ribbon.GetCategory(i);
    }
    return nullptr;
}

// The plain model of the generated test: the same edits written out directly.
struct SPlainPanel {
    QString strKey;
    QString strDefault;
    QString strShown; // the name shown
    bool bShown = true;
    bool bCustom = false;
    std::vector<unsigned> listIds;
};
struct SPlainCategory {
    QString strKey;
    QString strDefault;
    QString strShown;
    bool bShown = true;
    std::vector<SPlainPanel> panels;
};

class CPlainLayout
{
public:
    explicit CPlainLayout(const CRibbonCustomization& defaults)
    {
        for (const auto& category : defaults.GetCategories()) {
            SPlainCategory plain{category.strKey, category.strDefaultName, category.strDefaultName, true, {}};
            for (const auto& panel : category.panels)
                plain.panels.push_back({panel.strKey, panel.strDefaultName, panel.strDefaultName, true, false, {}});
            m_list.push_back(plain);
        }
    }
    std::vector<SPlainCategory> m_list;

    bool HasCategory(int c) const { return c >= 0 && c < int(m_list.size()); }
    bool HasPanel(int c, int p) const { return HasCategory(c) && p >= 0 && p < int(m_list[size_t(c)].panels.size()); }
    SPlainPanel* Custom(int c, int p)
    {
        return HasPanel(c, p) && m_list[size_t(c)].panels[size_t(p)].bCustom ? &m_list[size_t(c)].panels[size_t(p)]
                                                                             : nullptr;
    }
    template <typename T> static bool Move(std::vector<T>& list, int i, int j)
    {
        if (i < 0 || j < 0 || i >= int(list.size()) || j >= int(list.size()))
            return false;
        T item = list[size_t(i)];
        list.erase(list.begin() + i);
        list.insert(list.begin() + j, item);
        return true;
    }
    static QString Named(const QString& strName, const QString& strDefault)
    {
        return strName.trimmed().isEmpty() ? strDefault : strName;
    }
    int AddPanel(int c, const QString& strName, int nAt)
    {
        if (!HasCategory(c) || strName.trimmed().isEmpty())
            return -1;
        int nLargest = 0;
        for (const auto& category : m_list) {
            for (const auto& panel : category.panels) {
                if (panel.bCustom)
                    nLargest = std::max(nLargest, panel.strKey.mid(1).toInt());
            }
        }
        auto& panels = m_list[size_t(c)].panels;
        if (nAt < 0 || nAt > int(panels.size()))
            nAt = int(panels.size());
        panels.insert(
            panels.begin() + nAt,
            SPlainPanel{QStringLiteral("*") + QString::number(nLargest + 1), strName, strName, true, true, {}});
        return nAt;
    }
    bool AddCommand(int c, int p, unsigned nId, int nAt)
    {
        SPlainPanel* pPanel = Custom(c, p);
        if (!pPanel || nId == 0 || std::count(pPanel->listIds.begin(), pPanel->listIds.end(), nId))
            return false;
        if (nAt < 0 || nAt > int(pPanel->listIds.size()))
            nAt = int(pPanel->listIds.size());
        pPanel->listIds.insert(pPanel->listIds.begin() + nAt, nId);
        return true;
    }
};

// The model against the plain one, field by field.
void CheckModel(const CRibbonCustomization& model, const CPlainLayout& plain, const std::string& strWhere)
{
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, int(plain.m_list.size()), model.GetCategoryCount());
    for (int c = 0; c < model.GetCategoryCount(); ++c) {
        const auto& category = model.GetCategories()[size_t(c)];
        const SPlainCategory& expected = plain.m_list[size_t(c)];
        const std::string strCategory = strWhere + ", category " + std::to_string(c);
        CPPUNIT_ASSERT_MESSAGE(strCategory, expected.strKey == category.strKey);
        CPPUNIT_ASSERT_MESSAGE(strCategory, expected.strShown == category.GetDisplayName());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCategory, expected.bShown, category.bShown);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCategory, expected.panels.size(), category.panels.size());
        for (size_t p = 0; p < category.panels.size(); ++p) {
            const auto& panel = category.panels[p];
            const SPlainPanel& panelExpected = expected.panels[p];
            const std::string strPanel = strCategory + ", panel " + std::to_string(p);
            CPPUNIT_ASSERT_MESSAGE(strPanel, panelExpected.strKey == panel.strKey);
            CPPUNIT_ASSERT_MESSAGE(strPanel, panelExpected.strShown == panel.GetDisplayName());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strPanel, panelExpected.bShown, panel.bShown);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strPanel, panelExpected.bCustom, panel.bCustom);
            CPPUNIT_ASSERT_MESSAGE(strPanel, panelExpected.listIds == panel.listCommands);
        }
    }
}

// The ribbon after the model was applied: categories, tabs, panels and their elements as
// the plain model has them (commands no element carries are left off the user's panels).
void CheckRibbon(const CRibbonBar& ribbon, const CPlainLayout& plain, const std::string& strWhere)
{
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, int(plain.m_list.size()), ribbon.GetCategoryCount());
    std::vector<QString> listTabs;
    for (int c = 0; c < ribbon.GetCategoryCount(); ++c) {
        const CRibbonCategory* pCategory = ribbon.GetCategory(c);
        const SPlainCategory& expected = plain.m_list[size_t(c)];
        const std::string strCategory = strWhere + ", category " + expected.strKey.toStdString();
        CPPUNIT_ASSERT_MESSAGE(strCategory, expected.strKey == pCategory->GetCustomizeKey());
        CPPUNIT_ASSERT_MESSAGE(strCategory, expected.strShown == pCategory->GetName());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCategory, expected.bShown, pCategory->IsShownByUser());
        if (pCategory->GetContextId() == 0 && expected.bShown)
            listTabs.push_back(expected.strShown);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCategory, int(expected.panels.size()), pCategory->GetPanelCount());
        for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
            const CRibbonPanel* pPanel = pCategory->GetPanel(p);
            const SPlainPanel& panel = expected.panels[size_t(p)];
            const std::string strPanel = strCategory + ", panel " + std::to_string(p);
            CPPUNIT_ASSERT_MESSAGE(strPanel, panel.strKey == pPanel->GetCustomizeKey());
            CPPUNIT_ASSERT_MESSAGE(strPanel, panel.strShown == pPanel->GetCaption());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strPanel, panel.bShown, pPanel->IsShownByUser());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strPanel, !panel.bShown, pPanel->isHidden());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strPanel, panel.bCustom, pPanel->IsCustom());
            if (!panel.bCustom)
                continue;
            std::vector<unsigned> listKnown;
            for (unsigned nId : panel.listIds) {
                if (ribbon.FindOriginalByID(nId))
                    listKnown.push_back(nId);
            }
            CPPUNIT_ASSERT_MESSAGE(strPanel, listKnown == PanelIds(pPanel));
        }
    }
    CPPUNIT_ASSERT_MESSAGE(strWhere + ", tabs", listTabs == TabTexts(ribbon));
}
} // namespace

class CRibbonCustomizeTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRibbonCustomizeTest);
    CPPUNIT_TEST(testChooserOffersListsAndHiddenElements);
    CPPUNIT_TEST(testPagesChangeRibbonAndSurviveRestart);
    CPPUNIT_TEST(testResetRestoresDefaults);
    CPPUNIT_TEST(testSavedTextThatDoesNotReadChangesNothing);
    CPPUNIT_TEST(testCustomizationEditsAgainstPlainModel);
    CPPUNIT_TEST(testMenuKeyTipsRunItems);
    CPPUNIT_TEST_SUITE_END();

public:
    void testChooserOffersListsAndHiddenElements()
    {
        SFixture fixture;
        CPPUNIT_ASSERT(fixture.bLoaded);
        SSheet host(fixture.pRibbon);
        CPPUNIT_ASSERT(host.bCreated);
        for (CRibbonCommandListChooser* pChooser : {host.ribbonPage.GetChooser(), host.qatPage.GetChooser()}) {
            // The extra lists first, in order, then one list per category.
            const std::vector<QString> listExpected = {QStringLiteral("Popular"), QStringLiteral("Not in the ribbon"),
                                                       QStringLiteral("All"), QStringLiteral("Start"),
                                                       QStringLiteral("Build")};
            CPPUNIT_ASSERT_EQUAL(6, pChooser->GetListCount());
            for (size_t i = 0; i < listExpected.size(); ++i)
                CPPUNIT_ASSERT(listExpected[i] == pChooser->GetListCaption(int(i)));
            CPPUNIT_ASSERT(pChooser->GetListCaption(5).contains(QStringLiteral("Gantt")));
            // Ids of no element (11082, 11083, 11085 here) are not listed.
            CPPUNIT_ASSERT((std::vector<unsigned>{11084, 57643, 57644}) == pChooser->GetShownCommands());
            // The hidden elements of both categories are offered, through the box as a user
            // chooses.
            pChooser->GetListBox()->setCurrentIndex(1);
            const std::vector<unsigned> listHidden = pChooser->GetShownCommands();
            for (unsigned nId : {57643u, 57644u, 11084u, 10640u})
                CPPUNIT_ASSERT(std::count(listHidden.begin(), listHidden.end(), nId) == 1);
            // A category's list: its panels' commands, a group's buttons one by one, no menu
            // items and no hidden elements.
            pChooser->SelectList(3);
            CPPUNIT_ASSERT((std::vector<unsigned>{11142, 11140, 11174, 10600, 11257, 11269}) ==
                           pChooser->GetShownCommands());
            // Items show the command's text.
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("Gantt"), pChooser->GetCommandList()->item(0)->text());
        }
        // Edits on both pages and Cancel: the ribbon stays as it was.
        const CRibbonCustomization before = fixture.pRibbon->GetCustomization();
        CPPUNIT_ASSERT(host.ribbonPage.Select(0));
        CPPUNIT_ASSERT(host.ribbonPage.ShowSelected(false));
        CPPUNIT_ASSERT(host.ribbonPage.AddPanel());
        CPPUNIT_ASSERT(host.qatPage.RemoveCommand(0));
        host.sheet.PressButton(CVelmoraxPropertySheet::PSBTN_CANCEL);
        CPPUNIT_ASSERT(before == fixture.pRibbon->GetCustomization());
        CPPUNIT_ASSERT(!fixture.pRibbon->IsCustomized());
        CPPUNIT_ASSERT((std::vector<unsigned>{11084, 57643}) ==
                       fixture.pRibbon->GetQuickAccessToolBar()->GetCommands());
        CPPUNIT_ASSERT((std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Build")}) ==
                       TabTexts(*fixture.pRibbon));
    }

    void testPagesChangeRibbonAndSurviveRestart()
    {
        QTemporaryDir folder;
        const QString strStore = folder.filePath(QStringLiteral("settings.ini"));
        CRibbonCustomization customized;
        {
            SFixture fixture;
            CRibbonBar& ribbon = *fixture.pRibbon;
            SSheet host(&ribbon);
            CRibbonCustomizeRibbonPage& page = host.ribbonPage;
            // Build before Start, by the Up button.
            CPPUNIT_ASSERT(page.Select(1));
            host.Click(&page, "up");
            // Start renamed, its "Saved views" panel hidden through the check box, "Views"
            // renamed.
            CPPUNIT_ASSERT(page.Select(1));
            CPPUNIT_ASSERT(page.RenameSelected(QStringLiteral("Home")));
            page.FindItem(1, 1)->setCheckState(0, Qt::Unchecked);
            CPPUNIT_ASSERT(page.Select(1, 0));
            CPPUNIT_ASSERT(page.RenameSelected(QStringLiteral("My views")));
            // A new panel after "Views" with Undo (a hidden element) and Keep times (from the
            // other category).
            host.Click(&page, "newPanel");
            int nCategory = -1;
            int nPanel = -1;
            int nCommand = -1;
            page.GetSelection(nCategory, nPanel, nCommand);
            CPPUNIT_ASSERT_EQUAL(1, nCategory);
            CPPUNIT_ASSERT_EQUAL(1, nPanel);
            page.GetChooser()->SelectList(1);
            CPPUNIT_ASSERT(page.GetChooser()->SelectCommand(57643));
            host.Click(&page, "add");
            page.GetChooser()->SelectList(4);
            CPPUNIT_ASSERT(page.GetChooser()->SelectCommand(10075));
            host.Click(&page, "add");
            // Not yet on the ribbon: the page edits a copy.
            CPPUNIT_ASSERT(!ribbon.IsCustomized());
            CPPUNIT_ASSERT((std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Build")}) ==
                           TabTexts(ribbon));

            // The toolbar: Left added after Save, Undo removed, Left moved first.
            CRibbonCustomizeQATPage& qat = host.qatPage;
            host.sheet.SetActivePage(1);
            CPPUNIT_ASSERT((std::vector<unsigned>{11084, 57643}) == qat.GetCommands());
            qat.SelectIndex(0);
            qat.GetChooser()->SelectList(4);
            CPPUNIT_ASSERT(qat.GetChooser()->SelectCommand(10080));
            host.Click(&qat, "add");
            CPPUNIT_ASSERT((std::vector<unsigned>{11084, 10080, 57643}) == qat.GetCommands());
            qat.SelectIndex(2);
            host.Click(&qat, "remove");
            qat.SelectIndex(1);
            host.Click(&qat, "up");
            CPPUNIT_ASSERT((std::vector<unsigned>{10080, 11084}) == qat.GetCommands());
            CPPUNIT_ASSERT((std::vector<unsigned>{11084, 57643}) == ribbon.GetQuickAccessToolBar()->GetCommands());

            host.sheet.PressButton(CVelmoraxPropertySheet::PSBTN_OK);
            QApplication::processEvents();
            CPPUNIT_ASSERT(ribbon.IsCustomized());
            CPPUNIT_ASSERT((std::vector<QString>{QStringLiteral("Build"), QStringLiteral("Home")}) == TabTexts(ribbon));
            CRibbonCategory* pStart = CategoryByKey(ribbon, QStringLiteral("0:Start"));
            CPPUNIT_ASSERT(pStart && pStart->GetPanelCount() == 4);
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("My views"), pStart->GetPanel(0)->GetCaption());
            CPPUNIT_ASSERT(pStart->GetPanel(1)->IsCustom());
            CPPUNIT_ASSERT((std::vector<unsigned>{57643, 10075}) == PanelIds(pStart->GetPanel(1)));
            CPPUNIT_ASSERT(pStart->GetPanel(2)->isHidden());
            CPPUNIT_ASSERT((std::vector<unsigned>{10080, 11084}) == ribbon.GetQuickAccessToolBar()->GetCommands());
            // The new panel's buttons run their commands and follow update-UI.
            ribbon.SetActiveCategory(pStart);
            QApplication::processEvents();
            auto* pUndo = qobject_cast<QToolButton*>(pStart->GetPanel(1)->GetElement(0)->GetPanelWidget());
            CPPUNIT_ASSERT(pUndo && pUndo->isVisible());
            QTest::mouseClick(pUndo, Qt::LeftButton);
            CPPUNIT_ASSERT_EQUAL(1, fixture.document.Runs(57643));
            fixture.document.MapUpdate(10075, [](CCmdUI* pCmdUI) { pCmdUI->Enable(false); });
            fixture.router.UpdateUI();
            CPPUNIT_ASSERT(!pStart->GetPanel(1)->GetElement(1)->GetPanelWidget()->isEnabled());
            customized = ribbon.GetCustomization();
            fixture.Save(strStore);
        }
        // A restart, reading the state after the ribbon is built and before.
        for (bool bLoadFirst : {false, true}) {
            SFixture fixture(strStore, bLoadFirst);
            const std::string strCase = bLoadFirst ? "state read first" : "state read after";
            CRibbonBar& ribbon = *fixture.pRibbon;
            CPPUNIT_ASSERT_MESSAGE(strCase, ribbon.IsCustomized());
            CPPUNIT_ASSERT_MESSAGE(strCase, customized == ribbon.GetCustomization());
            CPPUNIT_ASSERT_MESSAGE(strCase, (std::vector<QString>{QStringLiteral("Build"), QStringLiteral("Home")}) ==
                                                TabTexts(ribbon));
            CPPUNIT_ASSERT_MESSAGE(strCase, (std::vector<unsigned>{10080, 11084}) ==
                                                ribbon.GetQuickAccessToolBar()->GetCommands());
            CPPUNIT_ASSERT_MESSAGE(strCase, ribbon.GetQuickAccessToolBar()->GetButton(10080));
            CRibbonCategory* pStart = CategoryByKey(ribbon, QStringLiteral("0:Start"));
            ribbon.SetActiveCategory(pStart);
            QApplication::processEvents();
            QWidget* pKeep = pStart->GetPanel(1)->GetElement(1)->GetPanelWidget();
            CPPUNIT_ASSERT_MESSAGE(strCase, pKeep && pKeep->isVisible());
            QTest::mouseClick(pKeep, Qt::LeftButton);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, fixture.document.Runs(10075));
        }
    }

    void testResetRestoresDefaults()
    {
        QTemporaryDir folder;
        const QString strStore = folder.filePath(QStringLiteral("settings.ini"));
        CRibbonCustomization defaults;
        {
            SFixture fixture;
            CRibbonBar& ribbon = *fixture.pRibbon;
            defaults = ribbon.GetCustomization();
            CPPUNIT_ASSERT(defaults == ribbon.GetDefaultCustomization());
            CRibbonCustomization layout = defaults;
            CPPUNIT_ASSERT(layout.MoveCategory(0, 1));
            CPPUNIT_ASSERT(layout.ShowPanel(1, 0, false));
            const int nPanel = layout.AddCustomPanel(0, QStringLiteral("Mine"), 0);
            CPPUNIT_ASSERT(layout.AddCommand(0, nPanel, 10010));
            ribbon.SetCustomization(layout);
            ribbon.GetQuickAccessToolBar()->SetCommands({10010});
            fixture.Save(strStore);
            CPPUNIT_ASSERT(ribbon.IsCustomized());
        }
        {
            SFixture fixture(strStore);
            CRibbonBar& ribbon = *fixture.pRibbon;
            CPPUNIT_ASSERT(ribbon.IsCustomized());
            CPPUNIT_ASSERT(ribbon.FindOriginalByID(10010) != ribbon.FindByID(10010));
            SSheet host(&ribbon);
            host.Click(&host.ribbonPage, "reset");
            host.sheet.SetActivePage(1);
            host.Click(&host.qatPage, "reset");
            CPPUNIT_ASSERT((std::vector<unsigned>{11084, 57643}) == host.qatPage.GetCommands());
            host.sheet.PressButton(CVelmoraxPropertySheet::PSBTN_OK);
            CPPUNIT_ASSERT(!ribbon.IsCustomized());
            CPPUNIT_ASSERT(defaults == ribbon.GetCustomization());
            CPPUNIT_ASSERT(!ribbon.GetQuickAccessToolBar()->IsCustomized());
            CPPUNIT_ASSERT((std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Build")}) ==
                           TabTexts(ribbon));
            // The copies on the user's panel are gone, with their toolbar button.
            CPPUNIT_ASSERT_EQUAL(ribbon.FindOriginalByID(10010), ribbon.FindByID(10010));
            CPPUNIT_ASSERT(!ribbon.GetQuickAccessToolBar()->GetButton(10010));
            fixture.Save(strStore);
        }
        {
            QSettings settings(strStore, QSettings::IniFormat);
            CPPUNIT_ASSERT(!settings.contains(QStringLiteral("General/RibbonCustomization")));
            SFixture fixture(strStore);
            CPPUNIT_ASSERT(!fixture.pRibbon->IsCustomized());
            CPPUNIT_ASSERT(defaults == fixture.pRibbon->GetCustomization());
        }
    }

    void testSavedTextThatDoesNotReadChangesNothing()
    {
        struct SCase {
            const char* name;
            const char* text;
            bool bReads;
        };
        static const SCase cases[] = {
            {"not JSON", "{categories", false},
            {"no category list", R"({"panels":[]})", false},
            {"an array", "[1,2]", false},
            {"empty list", R"({"categories":[]})", true},
            {"unknown keys and bad entries are skipped",
             R"({"categories":[{"key":"0:Nothing"},{"name":"no key"},{"key":"0:Build","shown":false,
                 "panels":[{"key":"*1","name":"bad, not custom"},{"key":"*2","custom":true,"name":" "},
                           {"key":"Scheduling","custom":true,"name":"custom without a star"},
                           {"key":"*3","custom":true,"name":"Mine","commands":[10010,10010,-4,0,1.5,4294967296]}]}]})",
             true},
        };
        for (const SCase& c : cases) {
            SFixture fixture;
            CRibbonBar& ribbon = *fixture.pRibbon;
            const CRibbonCustomization defaults = ribbon.GetDefaultCustomization();
            CRibbonCustomization saved;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bReads, saved.LoadText(QString::fromUtf8(c.text)));
            QTemporaryDir folder;
            const QString strStore = folder.filePath(QStringLiteral("settings.ini"));
            {
                QSettings settings(strStore, QSettings::IniFormat);
                settings.setValue(QStringLiteral("General/RibbonCustomization"), QString::fromUtf8(c.text));
            }
            QSettings settings(strStore, QSettings::IniFormat);
            ribbon.LoadState(settings, QStringLiteral("General"));
            if (std::string(c.name) != "unknown keys and bad entries are skipped") {
                CPPUNIT_ASSERT_MESSAGE(c.name, defaults == ribbon.GetCustomization());
                continue;
            }
            // Build hidden and moved first; its one readable user's panel holds 10010 once.
            const CRibbonCustomization layout = ribbon.GetCustomization();
            CPPUNIT_ASSERT_MESSAGE(c.name, layout.GetCategory(0)->strKey == QStringLiteral("0:Build"));
            CPPUNIT_ASSERT_MESSAGE(c.name, !layout.GetCategory(0)->bShown);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 3, layout.GetPanelCount(0));
            CPPUNIT_ASSERT_MESSAGE(c.name, layout.GetPanel(0, 0)->strKey == QStringLiteral("*3"));
            CPPUNIT_ASSERT_MESSAGE(c.name, (std::vector<unsigned>{10010}) == layout.GetPanel(0, 0)->listCommands);
            CPPUNIT_ASSERT_MESSAGE(c.name, (std::vector<QString>{QStringLiteral("Start")}) == TabTexts(ribbon));
        }
    }

    void testCustomizationEditsAgainstPlainModel()
    {
        SFixture fixture;
        CRibbonBar& ribbon = *fixture.pRibbon;
        const CRibbonCustomization defaults = ribbon.GetDefaultCustomization();
        const QString listNames[] = {QString(),
                                     QStringLiteral("  "),
                                     QStringLiteral("Alpha"),
                                     QStringLiteral("Beta"),
                                     QStringLiteral("Start"),
                                     QStringLiteral("Views"),
                                     QStringLiteral("Scheduling")};
        const unsigned listIds[] = {0, 57643, 10075, 11142, 11147, 11257, 10926, 99999};
        std::mt19937 random(20261214);
        for (int nRound = 0; nRound < 40; ++nRound) {
            CRibbonCustomization model = defaults;
            CPlainLayout plain(defaults);
            auto pick = [&random](int nLow, int nHigh) {
                return std::uniform_int_distribution<int>(nLow, nHigh)(random);
            };
            for (int nStep = 0; nStep < 30; ++nStep) {
                const int nCategories = int(plain.m_list.size());
                const int c = pick(-1, nCategories);
                const int nPanels = plain.HasCategory(c) ? int(plain.m_list[size_t(c)].panels.size()) : 1;
                const int p = pick(-1, nPanels);
                const int nCommands =
                    plain.HasPanel(c, p) ? int(plain.m_list[size_t(c)].panels[size_t(p)].listIds.size()) : 1;
                const int i = pick(-1, nCommands);
                const QString& strName = listNames[pick(0, int(std::size(listNames)) - 1)];
                const bool bShow = pick(0, 1) == 1;
                const std::string strWhere = "round " + std::to_string(nRound) + ", step " + std::to_string(nStep);
                bool bModel = false;
                bool bPlain = false;
                switch (pick(0, 10)) {
                case 0: {
                    const int j = pick(-1, nCategories);
                    bModel = model.MoveCategory(c, j);
                    bPlain = CPlainLayout::Move(plain.m_list, c, j);
                    break;
                }
                case 1:
                    bModel = model.ShowCategory(c, bShow);
                    if ((bPlain = plain.HasCategory(c)))
                        plain.m_list[size_t(c)].bShown = bShow;
                    break;
                case 2:
                    bModel = model.RenameCategory(c, strName);
                    if ((bPlain = plain.HasCategory(c)))
                        plain.m_list[size_t(c)].strShown =
                            CPlainLayout::Named(strName, plain.m_list[size_t(c)].strDefault);
                    break;
                case 3: {
                    const int j = pick(-1, nPanels);
                    bModel = model.MovePanel(c, p, j);
                    bPlain = plain.HasCategory(c) && CPlainLayout::Move(plain.m_list[size_t(c)].panels, p, j);
                    break;
                }
                case 4:
                    bModel = model.ShowPanel(c, p, bShow);
                    if ((bPlain = plain.HasPanel(c, p)))
                        plain.m_list[size_t(c)].panels[size_t(p)].bShown = bShow;
                    break;
                case 5:
                    bModel = model.RenamePanel(c, p, strName);
                    if ((bPlain = plain.HasPanel(c, p))) {
                        SPlainPanel& panel = plain.m_list[size_t(c)].panels[size_t(p)];
                        panel.strShown = CPlainLayout::Named(strName, panel.strDefault);
                    }
                    break;
                case 6: {
                    const int nModel = model.AddCustomPanel(c, strName, p);
                    const int nPlain = plain.AddPanel(c, strName, p);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, nPlain, nModel);
                    bModel = bPlain = nModel >= 0;
                    break;
                }
                case 7:
                    bModel = model.RemovePanel(c, p);
                    if ((bPlain = plain.Custom(c, p) != nullptr))
                        plain.m_list[size_t(c)].panels.erase(plain.m_list[size_t(c)].panels.begin() + p);
                    break;
                case 8: {
                    const unsigned nId = listIds[pick(0, int(std::size(listIds)) - 1)];
                    bModel = model.AddCommand(c, p, nId, i);
                    bPlain = plain.AddCommand(c, p, nId, i);
                    break;
                }
                case 9:
                    bModel = model.RemoveCommand(c, p, i);
                    if (SPlainPanel* pPanel = plain.Custom(c, p); pPanel && i >= 0 && i < int(pPanel->listIds.size())) {
                        pPanel->listIds.erase(pPanel->listIds.begin() + i);
                        bPlain = true;
                    }
                    break;
                default: {
                    const int j = pick(-1, nCommands);
                    bModel = model.MoveCommand(c, p, i, j);
                    SPlainPanel* pPanel = plain.Custom(c, p);
                    bPlain = pPanel && CPlainLayout::Move(pPanel->listIds, i, j);
                    break;
                }
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, bPlain, bModel);
                CheckModel(model, plain, strWhere);
            }
            const std::string strRound = "round " + std::to_string(nRound);
            // The saved text reads back to the same layout over the defaults.
            CRibbonCustomization read;
            CPPUNIT_ASSERT_MESSAGE(strRound, read.LoadText(model.SaveText()));
            CPPUNIT_ASSERT_MESSAGE(strRound, model == CRibbonCustomization::Merge(defaults, read));
            // The ribbon shows it, and says whether it differs from its own layout.
            ribbon.SetCustomization(model);
            CheckRibbon(ribbon, plain, strRound);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strRound, !(model == defaults), ribbon.IsCustomized());
        }
        ribbon.ResetCustomization();
        CheckRibbon(ribbon, CPlainLayout(defaults), "reset");
    }

    void testMenuKeyTipsRunItems()
    {
        SFixture fixture;
        CRibbonBar& ribbon = *fixture.pRibbon;
        CRibbonKeyTips& tips = *ribbon.GetKeyTips();
        // A submenu in the drop-down's menu, and a greyed item.
        CRibbonElement* pMore = ribbon.FindByID(11174);
        auto pSub = std::make_unique<CRibbonElement>(CRibbonElement::kindMenuItem, 0, QStringLiteral("Further"));
        pSub->AddMenuItem(11150, QStringLiteral("Machine groups"))->SetKeys(QStringLiteral("Q"));
        pSub->SetKeys(QStringLiteral("U"));
        pMore->AddSubItem(std::move(pSub));
        fixture.document.MapUpdate(11148, [](CCmdUI* pCmdUI) { pCmdUI->Enable(false); });
        fixture.router.UpdateUI();
        QWidget* pTarget = fixture.pFrame->centralWidget();
        const auto type = [&tips, pTarget](const char* pszKeys) {
            for (const char* p = pszKeys; *p; ++p) {
                QWidget* pReceiver = tips.GetMenu() ? static_cast<QWidget*>(tips.GetMenu()) : pTarget;
                QTest::keyClick(pReceiver, *p);
            }
        };
        struct SCase {
            const char* name;
            const char* keys;         // after Alt
            QStringList listMenuTips; // the tips of the menu open after the keys, empty: none
            const char* keysInMenu;   // typed into the menu
            unsigned nRuns;           // the command that runs, 0 none
            int nLevelAfter;
        };
        const SCase cases[] = {
            {"drop-down, item by its menu keys",
             "HV",
             {QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("U")},
             "M",
             11147,
             0},
            {"drop-down, item keys are not the menu keys",
             "HV",
             {QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("U")},
             "X",
             0,
             3},
            {"greyed item keeps the menu",
             "HV",
             {QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("U")},
             "R",
             0,
             3},
            {"submenu, then its item",
             "HV",
             {QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("U")},
             "UQ",
             11150,
             0},
            {"split's keys run its own command", "HT", {}, "", 10600, 0},
            {"split's menu keys open its menu", "HN", {QStringLiteral("F"), QStringLiteral("S")}, "S", 10901, 0},
        };
        for (const SCase& c : cases) {
            const int nTotal = fixture.document.Total();
            const int nRuns = c.nRuns ? fixture.document.Runs(c.nRuns) : 0;
            QTest::keyClick(pTarget, Qt::Key_Alt);
            CPPUNIT_ASSERT_MESSAGE(c.name, tips.IsShown());
            type(c.keys);
            if (!c.listMenuTips.isEmpty()) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 3, tips.GetLevel());
                QMenu* pMenu = tips.GetMenu();
                CPPUNIT_ASSERT_MESSAGE(c.name, pMenu && pMenu->isVisible());
                CPPUNIT_ASSERT_MESSAGE(c.name, c.listMenuTips == tips.GetShownKeys());
                // The tips stand on their items, inside the menu.
                for (QLabel* pLabel : pMenu->findChildren<QLabel*>(QStringLiteral("ribbonKeyTip")))
                    CPPUNIT_ASSERT_MESSAGE(c.name, pMenu->rect().contains(pLabel->geometry()));
                type(c.keysInMenu);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nLevelAfter, tips.GetLevel());
            if (c.nRuns)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nRuns + 1, fixture.document.Runs(c.nRuns));
            else
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nTotal, fixture.document.Total());
            if (c.nLevelAfter == 0) {
                // The menus close once an item ran.
                for (QMenu* pMenu : ribbon.findChildren<QMenu*>())
                    CPPUNIT_ASSERT_MESSAGE(c.name, !pMenu->isVisible());
                continue;
            }
            // Escape closes the menu and goes back to the category's tips, then further.
            QMenu* pMenu = tips.GetMenu();
            QTest::keyClick(pMenu, Qt::Key_Escape);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 2, tips.GetLevel());
            CPPUNIT_ASSERT_MESSAGE(c.name, !pMenu->isVisible());
            CPPUNIT_ASSERT_MESSAGE(c.name, tips.GetShownKeys().contains(QStringLiteral("V")));
            QTest::keyClick(pTarget, Qt::Key_Escape);
            QTest::keyClick(pTarget, Qt::Key_Escape);
            CPPUNIT_ASSERT_MESSAGE(c.name, !tips.IsShown());
        }
        // Escape in a submenu goes back to its parent menu's tips; Alt ends the mode and
        // closes the menus.
        QTest::keyClick(pTarget, Qt::Key_Alt);
        type("HVU");
        QMenu* pSubMenu = tips.GetMenu();
        CPPUNIT_ASSERT(QStringList{QStringLiteral("Q")} == tips.GetShownKeys());
        QTest::keyClick(pSubMenu, Qt::Key_Escape);
        CPPUNIT_ASSERT_EQUAL(3, tips.GetLevel());
        CPPUNIT_ASSERT(!pSubMenu->isVisible());
        CPPUNIT_ASSERT((QStringList{QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("U")}) ==
                       tips.GetShownKeys());
        QMenu* pMenu = tips.GetMenu();
        QTest::keyClick(pMenu, Qt::Key_Alt);
        CPPUNIT_ASSERT(!tips.IsShown());
        CPPUNIT_ASSERT(!pMenu->isVisible());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRibbonCustomizeTest, "Window");
