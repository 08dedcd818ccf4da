// The last guard of the event loop: a command that throws from an event handler ends at
// that event. The message says so, an open command bracket is ended as failed (its undo step
// restores the project), and the program goes on delivering events.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "Main/KalmoroApp.h"
#include "Main/VelmoraxApplication.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlError.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QEvent>

#include <functional>

namespace
{
constexpr int nKindRename = 23200;

// Runs its work for each event of its type it gets.
class CWorker : public QObject
{
public:
    static inline const QEvent::Type typeWork = QEvent::Type(QEvent::registerEventType());

    explicit CWorker(std::function<void()> work) : m_work(std::move(work)) {}
    int m_nDone = 0;

protected:
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() != typeWork)
            return QObject::event(pEvent);
        m_work();
        ++m_nDone;
        return true;
    }

private:
    std::function<void()> m_work;
};
} // namespace

class CEventLoopGuardTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CEventLoopGuardTest);
    CPPUNIT_TEST(testCommandExceptionUndoneAndReported);
    CPPUNIT_TEST(testExceptionOutsideCommandReported);
    CPPUNIT_TEST_SUITE_END();

public:
    // A command throws half-way through its change, as the pool's XPath layer does on a text
    // it cannot take: the project is as before, no bracket stays open, the next event runs.
    void testCommandExceptionUndoneAndReported()
    {
        CApplicationPoolScope pool;
        CKalmoroApp app;
        CKalmoroDoc* pDoc = app.GetTemplate().OpenDocumentFile(QString(), false);
        CPPUNIT_ASSERT(pDoc);
        CPack* pMain = pDoc->m_pBase->m_pMainPack;
        const QString strName = pMain->m_strName;
        CRecordingMessageBoxPresenter boxes(IDOK);
        bool bThrow = true;
        CWorker worker([&] {
            CPPUNIT_ASSERT(pDoc->BeginCommand(nKindRename));
            pDoc->m_pBase->m_pMainPack->m_strName = QStringLiteral("half done");
            if (bThrow)
                throw CXmlError(0x80004005u, QStringLiteral("Invalid expression"), QStringLiteral("XPath"));
            pDoc->EndCommand(nKindRename, false);
        });
        QEvent work(CWorker::typeWork);
        QCoreApplication::sendEvent(&worker, &work);
        CPPUNIT_ASSERT(!pDoc->IsCommandOpen());
        CPPUNIT_ASSERT_EQUAL(strName.toStdString(), pDoc->m_pBase->m_pMainPack->m_strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(1, int(boxes.m_requests.size()));
        CPPUNIT_ASSERT_EQUAL(int(CVelmoraxApplication::nIdsCommandUndone), int(boxes.m_requests[0].nMessageId));
        CPPUNIT_ASSERT_MESSAGE(boxes.m_requests[0].strText.toStdString(),
                               boxes.m_requests[0].strText.contains(QStringLiteral("Invalid expression")));
        bThrow = false;
        QCoreApplication::postEvent(&worker, new QEvent(CWorker::typeWork));
        QCoreApplication::sendPostedEvents(&worker, CWorker::typeWork);
        CPPUNIT_ASSERT_EQUAL(1, worker.m_nDone);
        CPPUNIT_ASSERT_EQUAL(std::string("half done"), pDoc->m_pBase->m_pMainPack->m_strName.toStdString());
        app.GetTemplate().CloseAll();
    }

    // Outside a command the guard only reports: nothing to undo.
    void testExceptionOutsideCommandReported()
    {
        CRecordingMessageBoxPresenter boxes(IDOK);
        CWorker worker([] { throw std::runtime_error("lost"); });
        QCoreApplication::postEvent(&worker, new QEvent(CWorker::typeWork));
        QCoreApplication::sendPostedEvents(&worker, CWorker::typeWork);
        CPPUNIT_ASSERT_EQUAL(1, int(boxes.m_requests.size()));
        CPPUNIT_ASSERT_EQUAL(int(CVelmoraxApplication::nIdsCommandStopped), int(boxes.m_requests[0].nMessageId));
        CPPUNIT_ASSERT_EQUAL(
            FormatResourceString(CVelmoraxApplication::nIdsCommandStopped, QStringLiteral("lost")).toStdString(),
            boxes.m_requests[0].strText.toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CEventLoopGuardTest, "MainFrame");
