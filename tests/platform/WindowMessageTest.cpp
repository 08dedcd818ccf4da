#include "platform/ui/WindowMessage.h"
#include "platform/ui/WindowTimers.h"

#include <QCoreApplication>
#include <QObject>

#include <cppunit/extensions/HelperMacros.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Answers every window message with wParam + lParam and records what it got.
class CReceiver : public QObject
{
public:
    struct SReceived {
        unsigned nMessage;
        quintptr wParam;
        qintptr lParam;
    };

    bool event(QEvent* pEvent) override
    {
        if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent)) {
            m_received.push_back({pMessage->GetMessage(), pMessage->GetWParam(), pMessage->GetLParam()});
            pMessage->SetResult(qintptr(pMessage->GetWParam()) + pMessage->GetLParam());
            return true;
        }
        return QObject::event(pEvent);
    }

    std::vector<SReceived> m_received;
};
} // namespace

class CWindowMessageTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CWindowMessageTest);
    CPPUNIT_TEST(testMessageTypes);
    CPPUNIT_TEST(testSendPostPurge);
    CPPUNIT_TEST(testSendFromAnotherThread);
    CPPUNIT_TEST(testTimersById);
    CPPUNIT_TEST_SUITE_END();

public:
    void testMessageTypes()
    {
        const QEvent::Type typeRefresh = CWindowMessageEvent::TypeOf(WM_USER + 110);
        CPPUNIT_ASSERT_EQUAL(int(QEvent::User) + 1134, int(typeRefresh));
        CPPUNIT_ASSERT_EQUAL(int(typeRefresh), int(CWindowMessageEvent::TypeOf(1134)));
        CPPUNIT_ASSERT(CWindowMessageEvent::TypeOf(WM_APP + 2) != typeRefresh);
        QEvent other(QEvent::User);
        CPPUNIT_ASSERT(!CWindowMessageEvent::From(&other));
        CWindowMessageEvent message(1134, 1, 2);
        CPPUNIT_ASSERT(CWindowMessageEvent::From(&message, 1134));
        CPPUNIT_ASSERT(!CWindowMessageEvent::From(&message, 1135));
    }

    void testSendPostPurge()
    {
        CReceiver receiver;
        CPPUNIT_ASSERT_EQUAL(qintptr(7), SendWindowMessage(&receiver, WM_USER + 17, 3, 4));
        CPPUNIT_ASSERT_EQUAL(size_t(1), receiver.m_received.size());

        PostWindowMessage(&receiver, WM_USER + 20, 1, 0);
        PostWindowMessage(&receiver, WM_USER + 21, 2, 0);
        PostWindowMessage(&receiver, WM_USER + 20, 3, 0);
        CPPUNIT_ASSERT_EQUAL(size_t(1), receiver.m_received.size());
        // Purging one message leaves the others queued, in order.
        PurgeWindowMessages(&receiver, WM_USER + 20);
        QCoreApplication::sendPostedEvents(&receiver);
        CPPUNIT_ASSERT_EQUAL(size_t(2), receiver.m_received.size());
        CPPUNIT_ASSERT_EQUAL(WM_USER + 21, receiver.m_received.back().nMessage);
        CPPUNIT_ASSERT_EQUAL(quintptr(2), receiver.m_received.back().wParam);
    }

    void testSendFromAnotherThread()
    {
        CReceiver receiver;
        std::atomic<bool> bDone = false;
        qintptr lResult = 0;
        std::thread worker([&] {
            lResult = SendWindowMessage(&receiver, WM_APP + 2, 40, 2);
            bDone = true;
        });
        // The receiver's thread handles the message in its loop while the sender waits.
        while (!bDone)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        worker.join();
        CPPUNIT_ASSERT_EQUAL(qintptr(42), lResult);
        CPPUNIT_ASSERT_EQUAL(size_t(1), receiver.m_received.size());
        CPPUNIT_ASSERT_EQUAL(WM_APP + 2, receiver.m_received.front().nMessage);
    }

    void testTimersById()
    {
        std::vector<unsigned> fired;
        CWindowTimers timers([&](unsigned nId) { fired.push_back(nId); });
        CPPUNIT_ASSERT(!timers.IsActive(888));
        CPPUNIT_ASSERT_EQUAL(-1, timers.GetInterval(888));
        timers.SetTimer(888, 2000);
        timers.SetTimer(1, 500);
        CPPUNIT_ASSERT_EQUAL(2000, timers.GetInterval(888));
        // Setting a running id again restarts it with the new period.
        timers.SetTimer(888, 1000);
        CPPUNIT_ASSERT_EQUAL(1000, timers.GetInterval(888));
        CPPUNIT_ASSERT(timers.KillTimer(888));
        CPPUNIT_ASSERT(!timers.KillTimer(888));
        CPPUNIT_ASSERT(!timers.KillTimer(5));
        CPPUNIT_ASSERT(timers.IsActive(1));
        timers.KillAll();
        CPPUNIT_ASSERT(!timers.IsActive(1));
        CPPUNIT_ASSERT(fired.empty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CWindowMessageTest, "Dialogs");
