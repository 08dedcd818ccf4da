// The properties panel across a switch of the view: what a row of a resource view put in the
// panel does not stay there once a chart view shows, whether chosen directly or as a saved
// view from the ribbon.
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "controls/MultiEditListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "platform/ui/CommandRouter.h"
#include "tests/AssignmentFixture.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/TableListCtrl.h"
#include "views/TableWnd.h"

#include <QTest>

#include <string>

namespace
{

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
} // namespace

class CPanelViewSwitchTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPanelViewSwitchTest);
    CPPUNIT_TEST(testRoleLeavesThePanelWhenAChartShows);
    CPPUNIT_TEST_SUITE_END();

public:
    // A role clicked in the role view (the view lists the roles the project uses: the panel
    // shows the role's use), then a Gantt view, chosen as a saved view from the ribbon or
    // directly: the panel shows the project's information, as the Gantt view shows it at first.
    void testRoleLeavesThePanelWhenAChartShows()
    {
        const struct {
            const char* name;
            bool bFavorit; // the Gantt view as a saved view
        } cases[] = {
            {"saved Gantt view", true},
            {"Gantt view", false},
        };
        for (const auto& c : cases) {
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNew();
            CBase* pBase = pDoc->m_pBase;
            CPack* pRoot = pBase->m_pMainPack;
            AddTestAssignment(pRoot->NewTask(pRoot, 1, QPoint(), pRoot->GetStartTime(), 0, 8 * nHour, false, 0), 2,
                              1101, 8 * nHour);
            pRoot->RebuildTime(3, true);
            auto* pFavorit = new CFavorit;
            pFavorit->m_strName = QStringLiteral("Plan");
            pFavorit->m_typeControl = 2;
            pRoot->m_arrFavorit.Add(pFavorit);
            pBase->m_pCommandHistory->ClearUndo();
            fx.Frame()->resize(1400, 900);
            fx.Frame()->show();
            SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 4, 0);
            Settle();
            fx.RetakePanel();
            auto* pWindow = dynamic_cast<CTableWnd*>(fx.View()->GetViewWindow());
            CPPUNIT_ASSERT_MESSAGE(c.name, pWindow != nullptr);
            CTableListCtrl* pTableList = pWindow->GetTableList();
            CMultiEditListCtrlExt& list = pTableList->GetList();
            int nRow = -1;
            for (int n = 0; n < list.GetRowCount() && nRow < 0; ++n) {
                const CResourceNode* pNode = pTableList->IsNodeRow(n) ? pTableList->GetNodeOfRow(n) : nullptr;
                if (pNode && pNode->m_nKey != -1 && pNode->m_pInfo && pNode->m_nLevelKind == pTableList->GetMainKind())
                    nRow = n;
            }
            CPPUNIT_ASSERT_MESSAGE(c.name, nRow >= 0);
            const QRect cell = list.GetEditCellRect(nRow, 0);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                              cell.center() - list.viewport()->geometry().topLeft());
            Settle();
            CSuperDialog* pPanel = dynamic_cast<CSuperDialog*>(GetPropertiesPanel());
            CPPUNIT_ASSERT_MESSAGE(c.name, pPanel != nullptr);
            const int nRoleKind = pPanel->GetType();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 10, nRoleKind);
            if (c.bFavorit)
                CPPUNIT_ASSERT_MESSAGE(c.name, fx.Frame()->GetCommandRouter()->Execute(15100));
            else
                CPPUNIT_ASSERT_MESSAGE(c.name, fx.Frame()->GetCommandRouter()->Execute(11140 + 2));
            Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 2, pBase->GetControl());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 5, pPanel->GetType());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPanelViewSwitchTest, "MainFrame");
