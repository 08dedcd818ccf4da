// The document's step of the command routing: the document's own commands, which its view
// keeps, run when the command is routed through the document itself.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "Main/KalmoroViewCommands.h"
#include "foundation/Settings.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandRouter.h"
#include "tests/main/MainFixture.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
using C = CKalmoroViewCommands;
// The totals row of the resource tables: a command of the view's own map.
constexpr unsigned nIdTableShowSumm = 11388;
} // namespace

class CDocumentCommandRoutingTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDocumentCommandRoutingTest);
    CPPUNIT_TEST(testDocumentRunsItsCommands);
    CPPUNIT_TEST(testRouterRunsTheCommandOnce);
    CPPUNIT_TEST(testDocumentAnswersLikeTheCommandMap);
    CPPUNIT_TEST_SUITE_END();

public:
    void testDocumentRunsItsCommands()
    {
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        fx.RetakePanel();
        CBase* pBase = pDoc->m_pBase;
        pBase->m_typeControl = 2;
        pBase->m_typeControlBase = 20;
        g_settings.bDrawNowTime = false;
        g_settings.bDrawStartTime = false;
        struct SCase {
            const char* pszName;
            unsigned nId;
            int nCode;
            bool bQuery;
            bool bHandled;
            bool bNowAfter;
            bool bStartAfter;
        };
        const SCase cases[] = {
            {"now line on", C::nIdDrawNowTime, CN_COMMAND, false, true, true, false},
            {"handler query runs nothing", C::nIdDrawNowTime, CN_COMMAND, true, true, true, false},
            {"update request is no command", C::nIdDrawNowTime, CN_UPDATE_COMMAND_UI, false, false, true, false},
            {"start line, another switch", C::nIdDrawStartTime, CN_COMMAND, false, true, true, true},
            {"now line off", C::nIdDrawNowTime, CN_COMMAND, false, true, false, true},
            {"the view's own command", nIdTableShowSumm, CN_COMMAND, false, false, false, true},
            {"an id nobody maps", 9, CN_COMMAND, false, false, false, true},
        };
        for (const SCase& item : cases) {
            const int nSumm = pBase->GetControlConfig(false)->m_bShowSumm;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.bHandled,
                                         pDoc->OnCmdMsg(item.nId, item.nCode, item.bQuery));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.bNowAfter, bool(g_settings.bDrawNowTime));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.bStartAfter, bool(g_settings.bDrawStartTime));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, nSumm, pBase->GetControlConfig(false)->m_bShowSumm);
        }
        // A display switch is no undo step and no change of the project.
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), pBase->m_pCommandHistory->m_listUndo.GetCount());
        CPPUNIT_ASSERT(!pDoc->IsModified());

        // Without its view the document keeps no command.
        pDoc->SetFirstView(nullptr);
        CPPUNIT_ASSERT(!pDoc->OnCmdMsg(C::nIdDrawNowTime, CN_COMMAND, false));
        CPPUNIT_ASSERT(!g_settings.bDrawNowTime);
        pDoc->SetFirstView(fx.View());
    }

    // The frame's routing reaches the command by the view first; the document's step must not
    // run it a second time.
    void testRouterRunsTheCommandOnce()
    {
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        fx.RetakePanel();
        pDoc->m_pBase->m_typeControl = 2;
        pDoc->m_pBase->m_typeControlBase = 20;
        CCommandRouter* pRouter = fx.Frame()->GetCommandRouter();
        CPPUNIT_ASSERT(pRouter);
        g_settings.bDrawNowTime = false;
        CPPUNIT_ASSERT(pRouter->Execute(C::nIdDrawNowTime));
        CPPUNIT_ASSERT(g_settings.bDrawNowTime);
        CPPUNIT_ASSERT(pRouter->Execute(C::nIdDrawNowTime));
        CPPUNIT_ASSERT(!g_settings.bDrawNowTime);
        // With the view taken out of the routing the document's step runs it.
        CCmdTarget* pView = pRouter->GetTarget(CCommandRouter::targetView);
        pRouter->SetTarget(CCommandRouter::targetView, nullptr);
        CPPUNIT_ASSERT(pRouter->Execute(C::nIdDrawNowTime));
        CPPUNIT_ASSERT(g_settings.bDrawNowTime);
        pRouter->SetTarget(CCommandRouter::targetView, pView);
    }

    // Over the whole range of command ids: the document claims exactly the commands its view
    // keeps for it, and none of the view's own.
    void testDocumentAnswersLikeTheCommandMap()
    {
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        CKalmoroView* pView = fx.View();
        CKalmoroViewCommands* pCommands = pView->GetDocumentCommands();
        CPPUNIT_ASSERT(pCommands);
        int nClaimed = 0;
        for (unsigned nId = 1; nId < 65536; ++nId) {
            const bool bKept = pCommands->HasCommandHandler(nId);
            CPPUNIT_ASSERT_EQUAL(bKept, pDoc->OnCmdMsg(nId, CN_COMMAND, true));
            if (bKept) {
                ++nClaimed;
                CPPUNIT_ASSERT(!pDoc->OnCmdMsg(nId, CN_UPDATE_COMMAND_UI, true));
            }
        }
        CPPUNIT_ASSERT(nClaimed > 0);
        CPPUNIT_ASSERT(pView->HasCommandHandler(nIdTableShowSumm));
        CPPUNIT_ASSERT(!pDoc->OnCmdMsg(nIdTableShowSumm, CN_COMMAND, true));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDocumentCommandRoutingTest, "MainFrame");
