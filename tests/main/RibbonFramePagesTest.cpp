#include "BaseCalss/document/Base.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"
#include "controls/RibbonElement.h"
#include "controls/RibbonKeyTips.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "tests/QtGeometryTraits.h"
#include "tests/controls/RibbonSnapshot.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

namespace
{
// The frame's ribbon as the program builds it, eagerly or with its pages built when shown:
// the readers before any page shows, then every category shown in turn at two widths.
struct SFrameRecord {
    QStringList listReaders;
    std::vector<bool> builtAtStart;
    std::vector<QStringList> pages;
    std::vector<QImage> pictures;
};

SFrameRecord RecordFrame(bool bEager)
{
    const bool bWas = CRibbonBar::GetBuildPagesWhenShown();
    CRibbonBar::SetBuildPagesWhenShown(!bEager);
    SFrameRecord record;
    {
        CMainFixture fx;
        fx.OpenNew();
        CRibbonBar::SetBuildPagesWhenShown(bWas);
        CMainFrame* pFrame = fx.Frame();
        CRibbonBar* pBar = pFrame->GetRibbonBar();
        CPPUNIT_ASSERT_EQUAL(!bEager, pBar->IsBuildPagesWhenShown());
        pFrame->resize(1500, 900);
        pFrame->show();
        QApplication::processEvents();
        pFrame->GetCommandRouter()->UpdateUI();
        record.listReaders = RibbonSnapshot::Readers(*pBar);
        for (int i = 0; i < pBar->GetCategoryCount(); ++i)
            record.builtAtStart.push_back(pBar->GetCategory(i)->AreWidgetsBuilt());
        for (int nWidth : {1500, 1000}) {
            pFrame->resize(nWidth, 900);
            QApplication::processEvents();
            for (int i = 0; i < pBar->GetCategoryCount(); ++i) {
                CRibbonCategory* pCategory = pBar->GetCategory(i);
                if (pCategory->GetContextId() != 0) {
                    pBar->HideAllContextCategories();
                    pBar->ShowContextCategories(pCategory->GetContextId());
                }
                pBar->SetActiveCategory(pCategory);
                QApplication::processEvents();
                pFrame->GetCommandRouter()->UpdateUI();
                QApplication::processEvents();
                record.pages.push_back(RibbonSnapshot::Page(pCategory));
                record.pictures.push_back(pBar->grab().toImage());
            }
        }
        record.listReaders += RibbonSnapshot::Readers(*pBar);
        pFrame->hide();
    }
    return record;
}

// The tick the target's update handler answers for a command (-1: none).
int AskCheck(CCmdTarget* pTarget, unsigned nId)
{
    CCmdUI cmdUI(nId);
    cmdUI.DoUpdate(pTarget, true);
    return cmdUI.GetCheck().value_or(-1);
}
} // namespace

class CRibbonFramePagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRibbonFramePagesTest);
    CPPUNIT_TEST(testPagesShowAsBuiltAtOnce);
    CPPUNIT_TEST(testCommandsOfPagesNeverShownRun);
    CPPUNIT_TEST_SUITE_END();

public:
    // The frame's ribbon with its pages built when shown answers every reader as the ribbon
    // built at once, before any page shows and after; each category shown in turn, at two
    // widths, has the same widgets, states and geometry, and the ribbon paints the same.
    void testPagesShowAsBuiltAtOnce()
    {
        const SFrameRecord eager = RecordFrame(true);
        const SFrameRecord lazy = RecordFrame(false);
        for (qsizetype i = 0; i < std::min(eager.listReaders.size(), lazy.listReaders.size()); ++i)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("reader " + std::to_string(i), eager.listReaders[i], lazy.listReaders[i]);
        CPPUNIT_ASSERT_EQUAL(eager.listReaders.size(), lazy.listReaders.size());
        // Only the page shown at start is built at once; the view categories wait.
        int nDeferred = 0;
        for (size_t i = 0; i < lazy.builtAtStart.size(); ++i) {
            CPPUNIT_ASSERT(eager.builtAtStart[i]);
            nDeferred += lazy.builtAtStart[i] ? 0 : 1;
        }
        CPPUNIT_ASSERT(nDeferred >= 20);
        CPPUNIT_ASSERT_EQUAL(eager.pages.size(), lazy.pages.size());
        for (size_t i = 0; i < eager.pages.size(); ++i) {
            const std::string strName = "ribbon-page-" + std::to_string(i);
            for (qsizetype j = 0; j < std::min(eager.pages[i].size(), lazy.pages[i].size()); ++j)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " line " + std::to_string(j), eager.pages[i][j], lazy.pages[i][j]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, eager.pages[i].size(), lazy.pages[i].size());
            VELM_ASSERT_PAINT(lazy.pictures[i], strName, eager.pictures[i] == lazy.pictures[i]);
        }
    }

    // Commands of categories whose pages never showed: update-UI reaches them, the Quick
    // Access Toolbar runs one, and key tips open a category never shown and its drop-down.
    void testCommandsOfPagesNeverShownRun()
    {
        CMainFixture fx;
        fx.OpenNew();
        CMainFrame* pFrame = fx.Frame();
        pFrame->resize(3000, 900);
        pFrame->show();
        QApplication::processEvents();
        CRibbonBar* pBar = pFrame->GetRibbonBar();
        CCommandRouter* pRouter = pFrame->GetCommandRouter();
        pRouter->UpdateUI();
        const int nType = fx.Doc()->m_pBase->m_typeControl;
        CRibbonCategory* pViewCategory = pBar->FindContextCategory(28000u + unsigned(nType));
        CRibbonCategory* pBuild = pBar->FindByID(10075)->GetParentCategory();
        CPPUNIT_ASSERT(pViewCategory && pViewCategory->IsVisible() && !pViewCategory->AreWidgetsBuilt());
        CPPUNIT_ASSERT(pBuild && !pBuild->AreWidgetsBuilt());
        // Update-UI wrote the view's answer into the element of the page never shown.
        CRibbonElement* pStartTimes = pViewCategory->FindByID(10252);
        CPPUNIT_ASSERT(pStartTimes);
        const int nBefore = AskCheck(fx.View(), 10252);
        CPPUNIT_ASSERT_EQUAL(nBefore, pStartTimes->GetCheck());
        // The toolbar runs it: the view's setting turns, element and button follow.
        pBar->GetQuickAccessToolBar()->Add(10252);
        QToolButton* pQuick = pBar->GetQuickAccessToolBar()->GetButton(10252);
        CPPUNIT_ASSERT(pQuick && pQuick->isEnabled());
        QTest::mouseClick(pQuick, Qt::LeftButton);
        QApplication::processEvents();
        pRouter->UpdateUI();
        const int nAfter = AskCheck(fx.View(), 10252);
        CPPUNIT_ASSERT(nBefore != nAfter);
        CPPUNIT_ASSERT_EQUAL(nAfter, pStartTimes->GetCheck());
        CPPUNIT_ASSERT_EQUAL(nAfter == 1, pQuick->isChecked());
        CPPUNIT_ASSERT(!pViewCategory->AreWidgetsBuilt());
        // Key tips: Alt, the Build tab's keys, the drop-down's keys: its menu opens with the
        // element's items, the page built on the way.
        CRibbonElement* pMore = pBar->FindByID(11193);
        CPPUNIT_ASSERT(pMore && pMore->GetParentCategory() == pBuild && !pMore->GetKeys().isEmpty());
        CRibbonKeyTips* pTips = pBar->GetKeyTips();
        pTips->ShowTop();
        for (QChar ch : pBuild->GetKeys())
            CPPUNIT_ASSERT(pTips->TypeKey(QString(ch)));
        CPPUNIT_ASSERT(pBuild->AreWidgetsBuilt());
        CPPUNIT_ASSERT_EQUAL(2, pTips->GetLevel());
        for (QChar ch : pMore->GetKeys())
            CPPUNIT_ASSERT(pTips->TypeKey(QString(ch)));
        QApplication::processEvents();
        auto* pButton = qobject_cast<QToolButton*>(pMore->GetPanelWidget());
        CPPUNIT_ASSERT(pButton && pButton->isVisible() && pButton->menu());
        QStringList listShown;
        for (QAction* pAction : pButton->menu()->actions())
            if (!pAction->isSeparator())
                listShown.append(pAction->text());
        QStringList listItems;
        for (int i = 0; i < pMore->GetSubItemCount(); ++i)
            if (pMore->GetSubItem(i)->GetKind() != CRibbonElement::kindSeparator)
                listItems.append(pMore->GetSubItem(i)->GetText());
        CPPUNIT_ASSERT(!listItems.isEmpty());
        CPPUNIT_ASSERT(listShown == listItems);
        pTips->Hide();
        pButton->menu()->hide();
        pBar->GetQuickAccessToolBar()->Remove(10252);
        pFrame->hide();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRibbonFramePagesTest, "MainFrame");
