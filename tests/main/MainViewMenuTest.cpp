#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "platform/ui/WindowMessage.h"
#include "tests/main/MainFixture.h"
#include "views/ModelCtrl.h"

#include <QPoint>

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
            m_requests.append(pMessage->GetWParam());
        return false;
    }
    QList<quintptr> m_requests;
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
        pDoc = fx.OpenNew();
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
    CPPUNIT_TEST_SUITE_END();

public:
    // Every one of the fifty successor entries and fifty predecessor entries asks to delete
    // its own link, the one at its position in the task's list; entries beyond a list's end
    // and a task not selected alone ask nothing.
    void testLinkEntriesRequestTheirOwnLink()
    {
        SHubProject project;
        QList<quintptr> exits;
        QList<quintptr> entrances;
        for (int i = 0; i < 50; ++i) {
            exits.append(reinterpret_cast<quintptr>(Nth(project.pHub->m_serialsNext, i)));
            entrances.append(reinterpret_cast<quintptr>(Nth(project.pHub->m_serialsPrevious, i)));
        }
        CDeleteRequestSpy spy;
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
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewMenuTest, "MainFrame");
