#include "controls/Menu.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRouter.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cppunit/extensions/HelperMacros.h>

#include <map>

namespace
{
// The frame's menus as the resource module gives them: a popup with items, a separator and
// a submenu.
const char* const kFrameMenu = R"(<menu>
  <popup text="&amp;View">
    <item id="32772" text="&amp;Gantt"/>
    <item id="32773" text="&amp;PERT"/>
    <separator/>
    <popup text="&amp;Zoom">
      <item id="32780" text="Zoom &amp;in"/>
      <item id="32781" text="Zoom &amp;out"/>
    </popup>
  </popup>
  <popup text="&amp;Edit">
    <item id="57643" text="&amp;Undo"/>
  </popup>
</menu>)";

class CDocumentTarget : public CCmdTarget
{
public:
    CDocumentTarget()
    {
        for (unsigned nId : {32772u, 32780u, 57643u, 32790u})
            OnCommand(nId, [this, nId] { ++m_runs[nId]; });
        OnUpdateCommand(32772, [this](CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nView == 2 ? 1 : 0); });
        OnUpdateCommand(32780, [this](CCmdUI* pCmdUI) {
            pCmdUI->Enable(m_nZoom < 21);
            pCmdUI->SetText(QStringLiteral("Zoom in (%1)").arg(m_nZoom));
        });
        OnUpdateCommand(57643, [this](CCmdUI* pCmdUI) { pCmdUI->Enable(m_bCanUndo); });
    }
    std::map<unsigned, int> m_runs;
    int m_nView = 2;
    int m_nZoom = 4;
    bool m_bCanUndo = false;
};

QAction* ActionOf(QMenu* pMenu, int nId)
{
    return CMenu::FindCommand(pMenu, nId);
}
} // namespace

class CFrameMenuTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFrameMenuTest);
    CPPUNIT_TEST(testMenuBarFollowsUpdateHandlers);
    CPPUNIT_TEST(testContextMenuRoutesItsChoice);
    CPPUNIT_TEST_SUITE_END();

public:
    void testMenuBarFollowsUpdateHandlers()
    {
        CDocumentTarget document;
        CCommandRouter router;
        router.SetTarget(CCommandRouter::targetDocument, &document);
        QMainWindow frame;
        CMenu menu;
        CPPUNIT_ASSERT(menu.LoadMenuXml(kFrameMenu));
        QMenu* pView = menu.GetSubMenu(0);
        frame.menuBar()->addMenu(pView);
        router.BindMenuBar(frame.menuBar());
        // A menu added after the binding is bound as well.
        QMenu* pEdit = menu.GetSubMenu(1);
        frame.menuBar()->addMenu(pEdit);
        frame.show();
        QMenu* pZoom = CMenu::FindMenuWithCommand(pView, 32780);
        CPPUNIT_ASSERT(pZoom && pZoom != pView);

        struct SCase {
            const char* name;
            int nView;
            int nZoom;
            bool bCanUndo;
        };
        static const SCase cases[] = {
            {"Gantt shown, zoom 4, nothing to undo", 2, 4, false},
            {"PERT shown, zoom at its end, undo", 0, 21, true},
        };
        for (const SCase& c : cases) {
            document.m_nView = c.nView;
            document.m_nZoom = c.nZoom;
            document.m_bCanUndo = c.bCanUndo;
            // Opening each menu brings its items up to date first.
            Q_EMIT pView->aboutToShow();
            Q_EMIT pZoom->aboutToShow();
            Q_EMIT pEdit->aboutToShow();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nView == 2, ActionOf(pView, 32772)->isChecked());
            // No handler anywhere: disabled (also in the submenu).
            CPPUNIT_ASSERT_MESSAGE(c.name, !ActionOf(pView, 32773)->isEnabled());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nZoom < 21, ActionOf(pView, 32780)->isEnabled());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QStringLiteral("Zoom in (%1)").arg(c.nZoom),
                                         ActionOf(pView, 32780)->text());
            CPPUNIT_ASSERT_MESSAGE(c.name, !ActionOf(pView, 32781)->isEnabled());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bCanUndo, ActionOf(pEdit, 57643)->isEnabled());
        }
        // A chosen item runs once, also from a submenu; a disabled one does not run.
        ActionOf(pView, 32780)->trigger();
        CPPUNIT_ASSERT_EQUAL(0, document.m_runs[32780]);
        document.m_nZoom = 5;
        Q_EMIT pZoom->aboutToShow();
        ActionOf(pView, 32780)->trigger();
        ActionOf(pEdit, 57643)->trigger();
        CPPUNIT_ASSERT_EQUAL(1, document.m_runs[32780]);
        CPPUNIT_ASSERT_EQUAL(1, document.m_runs[57643]);
        router.SetTarget(CCommandRouter::targetDocument, nullptr);
    }

    void testContextMenuRoutesItsChoice()
    {
        CDocumentTarget document;
        CCommandRouter router;
        router.SetTarget(CCommandRouter::targetDocument, &document);
        QMenu menu;
        QAction* pItem = CMenu::AppendMenu(&menu, 32790, QStringLiteral("Properties"));
        QAction* pOther = CMenu::AppendMenu(&menu, 32791, QStringLiteral("Nothing"));
        router.PopupMenu(&menu, QPoint(100, 100));
        QApplication::processEvents();
        // Shown without waiting, already updated.
        CPPUNIT_ASSERT(menu.isVisible());
        CPPUNIT_ASSERT(pItem->isEnabled());
        CPPUNIT_ASSERT(!pOther->isEnabled());
        pItem->trigger();
        menu.close();
        CPPUNIT_ASSERT_EQUAL(1, document.m_runs[32790]);
        // Showing it again binds nothing twice: one choice, one run.
        router.PopupMenu(&menu, QPoint(100, 100));
        pItem->trigger();
        menu.close();
        CPPUNIT_ASSERT_EQUAL(2, document.m_runs[32790]);
        router.SetTarget(CCommandRouter::targetDocument, nullptr);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFrameMenuTest, "Window");
