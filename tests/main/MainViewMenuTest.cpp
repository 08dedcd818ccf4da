#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ElementParams.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/WindowMessage.h"
#include "tests/main/MainFixture.h"
#include "views/ModelCtrl.h"

#include <QPoint>

#include <algorithm>

namespace
{
// Records the link-delete requests posted to the view and lets them through.
class CDeleteRequestSpy : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent);
            pMessage && pMessage->GetMessage() == CModelCtrl::nMsgDeleteSerial)
            m_requests.append(
                ElementParams::FindSerial(m_pRoot, pMessage->GetWParam(), quint64(pMessage->GetLParam())));
        return false;
    }
    // The links the requests name, found by their tasks' ids while the link still exists.
    const CPack* m_pRoot = nullptr;
    QList<CSerial*> m_requests;
};

// A task with 60 predecessors and 60 successors, selected as a right click leaves it.
struct SHubProject {
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;
    CPack* pRoot = nullptr;
    CTask* pHub = nullptr;
    CTask* pFirstSuccessor = nullptr;

    SHubProject()
    {
        pDoc = fx.OpenNewOnMonday();
        pRoot = pDoc->m_pBase->m_pMainPack;
        const qint64 tStart = pRoot->GetStartTime();
        pHub = pRoot->NewTask(pRoot, 1, QPoint(), tStart + 10 * nDay, tStart + 11 * nDay, nDay, false, 0);
        for (int i = 0; i < 60; ++i) {
            CTask* pBefore = pRoot->NewTask(pRoot, 100 + i, QPoint(), tStart, tStart + nDay, nDay, false, 0);
            CTask* pAfter =
                pRoot->NewTask(pRoot, 200 + i, QPoint(), tStart + 20 * nDay, tStart + 21 * nDay, nDay, false, 0);
            if (!pFirstSuccessor)
                pFirstSuccessor = pAfter;
            pRoot->m_serials.AddTail(new CSerial(pBefore, pHub, typeConnectSerial0FS));
            pRoot->m_serials.AddTail(new CSerial(pHub, pAfter, typeConnectSerial0FS));
        }
        pRoot->RebuildTime(3, true);
        pDoc->m_pBase->m_pCommandHistory->ClearUndo();
        pDoc->m_pBase->m_pSelectShapes->RemoveAll();
        pDoc->m_pBase->m_pSelectShapes->AddTail(pHub);
        fx.RetakePanel();
    }
    CKalmoroView* View() const { return fx.View(); }
    void Command(unsigned nId) { SendWindowMessage(View(), WM_COMMAND, quintptr(nId)); }
};

CSerial* Nth(const CSerials& list, int n)
{
    int i = 0;
    for (CSerial* pSerial : list)
        if (i++ == n)
            return pSerial;
    return nullptr;
}
} // namespace

class CMainViewMenuTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewMenuTest);
    CPPUNIT_TEST(testLinkEntriesRequestTheirOwnLink);
    CPPUNIT_TEST(testDeleteAllSuccessorsIsOneUndoStep);
    CPPUNIT_TEST(testEntryDeletesItsOwnLinkInOneStep);
    CPPUNIT_TEST(testUpdateRules);
    CPPUNIT_TEST(testParallelLinksAreToldApart);
    CPPUNIT_TEST_SUITE_END();

public:
    // Every one of the fifty successor entries and fifty predecessor entries asks to delete
    // its own link, the one at its position in the task's list; entries beyond a list's end
    // and a task not selected alone ask nothing.
    void testLinkEntriesRequestTheirOwnLink()
    {
        SHubProject project;
        QList<CSerial*> exits;
        QList<CSerial*> entrances;
        for (int i = 0; i < 50; ++i) {
            exits.append(Nth(project.pHub->m_serialsNext, i));
            entrances.append(Nth(project.pHub->m_serialsPrevious, i));
        }
        CDeleteRequestSpy spy;
        spy.m_pRoot = project.pRoot;
        project.View()->installEventFilter(&spy);
        for (int i = 0; i < 50; ++i) {
            project.Command(15050 + unsigned(i));
            project.Command(15000 + unsigned(i));
        }
        // The requests are posted: the spy sees each as it is dispatched, in order.
        QCoreApplication::sendPostedEvents(project.View());
        CPPUNIT_ASSERT_EQUAL(qsizetype(100), spy.m_requests.size());
        for (int i = 0; i < 50; ++i) {
            CPPUNIT_ASSERT_EQUAL(exits[i], spy.m_requests[2 * i]);
            CPPUNIT_ASSERT_EQUAL(entrances[i], spy.m_requests[2 * i + 1]);
        }
        spy.m_requests.clear();
        project.pDoc->m_pBase->m_pSelectShapes->AddTail(project.pFirstSuccessor);
        project.Command(15050);
        QCoreApplication::sendPostedEvents(project.View());
        CPPUNIT_ASSERT(spy.m_requests.isEmpty());
        project.View()->removeEventFilter(&spy);
    }

    void testDeleteAllSuccessorsIsOneUndoStep()
    {
        SHubProject project;
        const QByteArray before = CDocumentFileFixture::ProjectBytes(project.pRoot, false);
        project.Command(11436);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), project.pHub->m_serialsNext.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(60), project.pHub->m_serialsPrevious.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(60), project.pRoot->m_serials.GetCount());
        project.pDoc->OnEditUndo();
        CPPUNIT_ASSERT(before == CDocumentFileFixture::ProjectBytes(project.pDoc->m_pBase->m_pMainPack, false));
    }

    // Successor entry 7 and predecessor entry 31 each delete exactly their own link, each as
    // one undo step; undoing both gives the project's bytes back.
    void testEntryDeletesItsOwnLinkInOneStep()
    {
        SHubProject project;
        const QByteArray before = CDocumentFileFixture::ProjectBytes(project.pRoot, false);
        const CTask* pSeventhSuccessor = Nth(project.pHub->m_serialsNext, 7)->m_pFinish;
        const CTask* pPredecessor31 = Nth(project.pHub->m_serialsPrevious, 31)->m_pStart;
        project.Command(15057);
        QCoreApplication::sendPostedEvents(project.View());
        CPPUNIT_ASSERT_EQUAL(qsizetype(59), project.pHub->m_serialsNext.GetCount());
        for (const CSerial* pSerial : project.pHub->m_serialsNext)
            CPPUNIT_ASSERT(pSerial->m_pFinish != pSeventhSuccessor);
        CPPUNIT_ASSERT_EQUAL(qsizetype(60), project.pHub->m_serialsPrevious.GetCount());
        // The selection survives the step when the view keeps it; select the hub again.
        project.pDoc->m_pBase->m_pSelectShapes->RemoveAll();
        project.pDoc->m_pBase->m_pSelectShapes->AddTail(project.pHub);
        project.Command(15031);
        QCoreApplication::sendPostedEvents(project.View());
        CPPUNIT_ASSERT_EQUAL(qsizetype(59), project.pHub->m_serialsPrevious.GetCount());
        for (const CSerial* pSerial : project.pHub->m_serialsPrevious)
            CPPUNIT_ASSERT(pSerial->m_pStart != pPredecessor31);
        project.pDoc->OnEditUndo();
        project.pDoc->OnEditUndo();
        CPPUNIT_ASSERT(before == CDocumentFileFixture::ProjectBytes(project.pDoc->m_pBase->m_pMainPack, false));
        CPPUNIT_ASSERT(!project.pDoc->m_pBase->m_pCommandHistory->CanUndo());
    }

    // A and B are joined by a finish-start and a finish-finish link, B and C by a start-start
    // and a finish-finish link. Each entry and each command on the link of the press acts on
    // its own link, not on the first link between the same two tasks.
    void testParallelLinksAreToldApart()
    {
        struct SCase {
            const char* pszName;
            int nSelected;    // 0 A, 1 B, 2 C
            unsigned nId;
            int nHitLink;     // index into the links for the commands on the link of the press
            QList<int> listAB; // link types left between A and B, in ascending order
            QList<int> listBC;
        };
        static const SCase cases[] = {
            {"first predecessor entry", 1, 15000, -1, {3}, {2, 3}},
            {"second predecessor entry", 1, 15001, -1, {0}, {2, 3}},
            {"second successor entry", 1, 15051, -1, {0, 3}, {2}},
            {"delete the pressed link", 0, 10532, 1, {0}, {2, 3}},
            {"pressed link to start-start", 0, 10535, 1, {0, 2}, {2, 3}},
            {"pressed link to finish-start", 0, 10533, 3, {0, 3}, {0, 2}},
        };
        for (const SCase& c : cases) {
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNewOnMonday();
            CPack* pRoot = pDoc->m_pBase->m_pMainPack;
            const qint64 tStart = pRoot->GetStartTime();
            CTask* arrTasks[3];
            for (int i = 0; i < 3; ++i)
                arrTasks[i] = pRoot->NewTask(pRoot, 1 + i, QPoint(), tStart + 2 * i * nDay, tStart + (2 * i + 1) * nDay,
                                             nDay, false, 0);
            CSerial* arrLinks[] = {new CSerial(arrTasks[0], arrTasks[1], typeConnectSerial0FS),
                                   new CSerial(arrTasks[0], arrTasks[1], typeConnectSerial3FF),
                                   new CSerial(arrTasks[1], arrTasks[2], typeConnectSerial2SS),
                                   new CSerial(arrTasks[1], arrTasks[2], typeConnectSerial3FF)};
            for (CSerial* pLink : arrLinks)
                pRoot->m_serials.AddTail(pLink);
            pRoot->RebuildTime(3, true);
            pDoc->m_pBase->m_pCommandHistory->ClearUndo();
            pDoc->m_pBase->m_pSelectShapes->RemoveAll();
            pDoc->m_pBase->m_pSelectShapes->AddTail(arrTasks[c.nSelected]);
            if (c.nHitLink >= 0)
                pDoc->m_pBase->m_nInteractionMore[CModelCtrl::nHitSlotSerial] =
                    qint64(reinterpret_cast<quintptr>(arrLinks[c.nHitLink]));
            fx.RetakePanel();
            SendWindowMessage(fx.View(), WM_COMMAND, quintptr(c.nId));
            QCoreApplication::sendPostedEvents(fx.View());
            const auto typesBetween = [](const CTask* pFrom, const CTask* pTo) {
                QList<int> list;
                for (const CSerial* pSerial : pTo->m_serialsPrevious)
                    if (pSerial->m_pStart == pFrom)
                        list.append(pSerial->m_nTypeLink);
                std::sort(list.begin(), list.end());
                return list;
            };
            CPPUNIT_ASSERT_MESSAGE(c.pszName, typesBetween(arrTasks[0], arrTasks[1]) == c.listAB);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, typesBetween(arrTasks[1], arrTasks[2]) == c.listBC);
        }
    }

    // The entries' states through the view's update handlers, with the hub selected alone,
    // with two shapes selected, and for the link of the press by its finish task's progress.
    void testUpdateRules();
};

std::pair<int, int> UpdateOf(CKalmoroView* pView, unsigned nId);

void CMainViewMenuTest::testUpdateRules()
{
    SHubProject project;
    CKalmoroView* pView = project.View();
    CBase* pBase = project.pDoc->m_pBase;
    CSerial* pLink = project.pHub->m_serialsNext.GetHead();
    pBase->m_nInteractionMore[CModelCtrl::nHitSlotSerial] = qint64(reinterpret_cast<quintptr>(pLink));
    struct SCase {
        const char* pszName;
        unsigned nId;
        int nEnabled;
        int nCheck;
    };
    static const SCase alone[] = {
        {"first predecessor entry", 15000, 1, -1},
        {"last successor entry", 15099, 1, -1},
        {"delete all predecessors", 11435, 1, -1},
        {"delete all successors", 11436, 1, -1},
        {"finish-start, the link's type", 10533, 1, 1},
        {"glued", 10534, 1, 0},
        {"start-start", 10535, 1, 0},
        {"progress at the status date", 10750, 1, -1},
        {"split at the progress of a task not begun", 10740, 0, -1},
        {"split at a pause", 13000, 1, -1},
        {"detach from the group", 12005, 1, -1},
    };
    for (const SCase& c : alone) {
        const auto state = UpdateOf(pView, c.nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nEnabled, state.first);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCheck, state.second);
    }
    // Started finish task: no type of this link may be set; half done: split at progress.
    pLink->m_pFinish->m_dPercent = 0.5;
    project.pHub->m_dPercent = 0.5;
    CPPUNIT_ASSERT_EQUAL(0, UpdateOf(pView, 10533).first);
    CPPUNIT_ASSERT_EQUAL(1, UpdateOf(pView, 10533).second);
    CPPUNIT_ASSERT_EQUAL(1, UpdateOf(pView, 10740).first);
    project.pHub->m_dPercent = 1.0;
    CPPUNIT_ASSERT_EQUAL(0, UpdateOf(pView, 13000).first);
    // Two shapes selected: no single-task entry.
    pBase->m_pSelectShapes->AddTail(project.pFirstSuccessor);
    for (unsigned nId : {15000u, 15050u, 11435u, 11436u, 10750u})
        CPPUNIT_ASSERT_EQUAL(0, UpdateOf(pView, nId).first);
}

// (enabled, ticked) of a command as the view's update handlers give it; -1 when untouched.
std::pair<int, int> UpdateOf(CKalmoroView* pView, unsigned nId)
{
    CCmdUI ui(nId);
    ui.DoUpdate(pView, false);
    return {ui.GetEnabled() ? int(*ui.GetEnabled()) : -1, ui.GetCheck() ? *ui.GetCheck() : -1};
}

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewMenuTest, "MainFrame");
