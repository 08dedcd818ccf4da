#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ElementClipboard.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "Main/KalmoroViewCommands.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/CommandRouter.h"
#include "tests/main/CountingClipboard.h"
#include "tests/main/MainFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <map>

namespace
{
using C = CKalmoroViewCommands;
constexpr qint64 nDayLength = 86400;

void ActivateWindow(QWidget* pWindow)
{
    pWindow->activateWindow();
    QApplication::setActiveWindow(pWindow);
    (void)QTest::qWaitForWindowActive(pWindow, 5000);
}

struct SEditProject {
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;
    CBase* pBase = nullptr;
    CPack* pRoot = nullptr;
    QObject owner;
    std::map<unsigned, QAction*> actions;

    SEditProject()
    {
        pDoc = fx.OpenNewOnMonday();
        pBase = pDoc->m_pBase;
        pRoot = pBase->m_pMainPack;
        const qint64 tStart = pRoot->GetStartTime();
        for (int n = 0; n < 3; ++n)
            pRoot->NewTask(pRoot, n + 1, QPoint(), tStart, tStart + 2 * nDayLength, 2 * nDayLength, false, 0);
        pRoot->RebuildTime(3, true);
        pBase->m_pCommandHistory->ClearUndo();
        pBase->m_pCommandHistory->ClearRedo();
        fx.RetakePanel();
    }
    CCommandRouter* Router() const { return fx.Frame()->GetCommandRouter(); }
    QAction* Action(unsigned nId)
    {
        auto it = actions.find(nId);
        if (it != actions.end())
            return it->second;
        auto* pAction = new QAction(&owner);
        Router()->BindAction(pAction, nId);
        actions[nId] = pAction;
        return pAction;
    }
    QAction* Updated(unsigned nId)
    {
        QAction* pAction = Action(nId);
        Router()->UpdateUI();
        return pAction;
    }
};
} // namespace

class CMainViewEditCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewEditCommandsTest);
    CPPUNIT_TEST(testUndoRedoCaptions);
    CPPUNIT_TEST(testCopyAndCutFollowSelection);
    CPPUNIT_TEST(testPasteEnableFromCachedOffer);
    CPPUNIT_TEST(testCopyPasteThroughRouter);
    CPPUNIT_TEST(testClipboardKeysInCellEditor);
    CPPUNIT_TEST_SUITE_END();

public:
    // The captions name the newest step's command; with an empty list they name none.
    void testUndoRedoCaptions()
    {
        SEditProject p;
        const struct {
            const char* name;
            unsigned nIdRun; // 0: nothing run
            bool bUndoEnabled, bRedoEnabled;
            const char* pszUndo;
            const char* pszRedo;
        } cases[] = {
            {"fresh project", 0, false, false, "Undo", "Redo"},
            {"after a cut", C::nIdEditCut, true, false, "Undo Cut", "Redo"},
            {"after undo", 57643, false, true, "Undo", "Redo Cut"},
            {"after redo", 57644, true, false, "Undo Cut", "Redo"},
            {"after a second cut", C::nIdEditCut, true, false, "Undo Cut", "Redo"},
            {"after undo of one of two", 57643, true, true, "Undo Cut", "Redo Cut"},
        };
        for (const auto& test : cases) {
            if (test.nIdRun == C::nIdEditCut) {
                // Undo and redo restore the tree: the task is taken from the current one.
                p.pBase->m_pSelectShapes->RemoveAll();
                p.pBase->m_pSelectShapes->AddTail(p.pBase->m_pMainPack->m_tasks.GetHead());
            }
            if (test.nIdRun)
                CPPUNIT_ASSERT_MESSAGE(test.name, p.Router()->Execute(test.nIdRun));
            QAction* pUndo = p.Updated(57643);
            QAction* pRedo = p.Updated(57644);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bUndoEnabled, pUndo->isEnabled());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bRedoEnabled, pRedo->isEnabled());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, std::string(test.pszUndo), pUndo->text().toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, std::string(test.pszRedo), pRedo->text().toStdString());
        }
    }

    void testCopyAndCutFollowSelection()
    {
        SEditProject p;
        CCountingClipboard clipboard;
        for (bool bSelected : {false, true, false}) {
            p.pBase->m_pSelectShapes->RemoveAll();
            if (bSelected)
                p.pBase->m_pSelectShapes->AddTail(p.pRoot->m_tasks.GetHead());
            CPPUNIT_ASSERT_EQUAL(bSelected, p.Updated(C::nIdEditCopy)->isEnabled());
            CPPUNIT_ASSERT_EQUAL(bSelected, p.Updated(C::nIdEditCut)->isEnabled());
        }
    }

    // Paste follows the clipboard's offer as last noticed; the update pass asks the
    // clipboard nothing.
    void testPasteEnableFromCachedOffer()
    {
        SEditProject p;
        CCountingClipboard clipboard;
        for (bool bOffered : {false, true, true, false}) {
            clipboard.Notice(bOffered);
            for (int n = 0; n < 3; ++n)
                CPPUNIT_ASSERT_EQUAL(bOffered, p.Updated(C::nIdEditPaste)->isEnabled());
        }
        CPPUNIT_ASSERT_EQUAL(0, clipboard.m_nAsked);
        // Without a registered clipboard paste is never offered.
        CElementClipboard* pSaved = SetElementClipboard(nullptr);
        CPPUNIT_ASSERT(!p.Updated(C::nIdEditPaste)->isEnabled());
        SetElementClipboard(pSaved);
    }

    void testCopyPasteThroughRouter()
    {
        SEditProject p;
        CCountingClipboard clipboard;
        p.pBase->m_pSelectShapes->RemoveAll();
        p.pBase->m_pSelectShapes->AddTail(p.pRoot->m_tasks.GetHead());
        const qsizetype nTasks = p.pRoot->m_tasks.GetCount();
        CPPUNIT_ASSERT(p.Router()->Execute(C::nIdEditCopy));
        CPPUNIT_ASSERT(p.Updated(C::nIdEditPaste)->isEnabled());
        CPPUNIT_ASSERT(p.Router()->Execute(C::nIdEditPaste));
        CPPUNIT_ASSERT_EQUAL(nTasks + 1, p.pBase->m_pMainPack->m_tasks.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.pBase->m_pCommandHistory->m_listUndo.GetCount());
        CPPUNIT_ASSERT(p.Router()->Execute(57643));
        CPPUNIT_ASSERT_EQUAL(nTasks, p.pBase->m_pMainPack->m_tasks.GetCount());
    }

    // In a cell editor of the view the clipboard keys copy and paste elements whenever those
    // commands can run; otherwise, and for undo, the editor keeps its keys.
    void testClipboardKeysInCellEditor()
    {
        SEditProject p;
        CCountingClipboard clipboard;
        QWidget* pFrame = p.fx.Frame();
        pFrame->show();
        ActivateWindow(pFrame);
        auto* pEditor = new QLineEdit(p.fx.View());
        pEditor->show();
        pEditor->setFocus();
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(pEditor->hasFocus());

        const struct {
            const char* name;
            bool bSelected;
            bool bOffered;
            QKeySequence::StandardKey key;
            bool bCopied;    // the elements went to the clipboard
            int nTasksAdded; // elements pasted
        } cases[] = {
            {"copy without selection stays in the editor", false, false, QKeySequence::Copy, false, 0},
            {"copy with a selection copies the elements", true, false, QKeySequence::Copy, true, 0},
            {"paste without elements offered stays in the editor", true, false, QKeySequence::Paste, false, 0},
            {"paste with elements offered pastes them", false, true, QKeySequence::Paste, false, 1},
        };
        for (const auto& test : cases) {
            clipboard.m_bytes.clear();
            clipboard.Notice(false);
            if (test.bOffered) {
                p.pBase->m_pSelectShapes->RemoveAll();
                p.pBase->m_pSelectShapes->AddTail(p.pRoot->m_tasks.GetHead());
                CPPUNIT_ASSERT(p.Router()->Execute(C::nIdEditCopy));
                clipboard.Notice(true);
            }
            const QByteArray bytesBefore = clipboard.m_bytes;
            p.pBase->m_pSelectShapes->RemoveAll();
            if (test.bSelected)
                p.pBase->m_pSelectShapes->AddTail(p.pRoot->m_tasks.GetHead());
            const qsizetype nTasks = p.pBase->m_pMainPack->m_tasks.GetCount();
            pEditor->setFocus();
            QTest::keySequence(pEditor, QKeySequence(test.key));
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.bCopied, clipboard.m_bytes != bytesBefore);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, nTasks + test.nTasksAdded,
                                         p.pBase->m_pMainPack->m_tasks.GetCount());
        }
        // Undo stays with the editor's text.
        const qsizetype nSteps = p.pBase->m_pCommandHistory->m_listUndo.GetCount();
        CPPUNIT_ASSERT(nSteps > 0);
        pEditor->setFocus();
        QTest::keySequence(pEditor, QKeySequence(QKeySequence::Undo));
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(nSteps, p.pBase->m_pCommandHistory->m_listUndo.GetCount());
        pFrame->hide();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewEditCommandsTest, "MainFrame");
