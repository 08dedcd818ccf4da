#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{

std::string S(const QString& strText)
{
    return strText.toStdString();
}

std::string Journal(const CDocumentFixture& fx)
{
    return S(fx.journal.From().join(QStringLiteral(" | ")));
}

// A working copy of a task as the panel holds one (outside the tree's lists and index).
// The panel's working copy of a task: the shape's and the task's own fields, without the
// links and group (which a copy would share and its destructor would delete).
struct STaskCopy {
    explicit STaskCopy(const CTask& task)
    {
        copy.CShape::Copy(task);
        copy.m_dPercent = task.m_dPercent;
        copy.m_bPrimaryCalendar = task.m_bPrimaryCalendar;
        copy.m_bPrimaryStart = task.m_bPrimaryStart;
        copy.GetResource().Copy(task.GetResource());
    }
    CTask copy;
};

// Answers one HTTP request on 127.0.0.1 with a fixed status and keeps what it received.
class COneShotHttpServer
{
public:
    explicit COneShotHttpServer(int nStatus) : m_nStatus(nStatus)
    {
        m_nSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t nLength = sizeof address;
        getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&address), &nLength);
        m_nPort = ntohs(address.sin_port);
        listen(m_nSocket, 1);
        m_thread = std::thread([this] { Serve(); });
    }
    ~COneShotHttpServer()
    {
        shutdown(m_nSocket, SHUT_RDWR);
        close(m_nSocket);
        m_thread.join();
    }
    QString Site() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_nPort); }

    std::string m_strRequest;

private:
    void Serve()
    {
        const int nClient = accept(m_nSocket, nullptr, nullptr);
        if (nClient < 0)
            return;
        char buffer[4096];
        std::string strRequest;
        for (;;) {
            const ssize_t nRead = recv(nClient, buffer, sizeof buffer, 0);
            if (nRead <= 0)
                break;
            strRequest.append(buffer, size_t(nRead));
            const size_t nHeaderEnd = strRequest.find("\r\n\r\n");
            if (nHeaderEnd == std::string::npos)
                continue;
            const size_t nLengthAt = strRequest.find("Content-Length:");
            const size_t nBody = nLengthAt == std::string::npos ? 0 : std::stoul(strRequest.substr(nLengthAt + 15));
            if (strRequest.size() >= nHeaderEnd + 4 + nBody)
                break;
        }
        m_strRequest = strRequest;
        const std::string strAnswer = "HTTP/1.1 " + std::to_string(m_nStatus) +
                                      " Answer\r\nContent-Length: 0\r\nLocation: /thanks\r\nConnection: close\r\n\r\n";
        send(nClient, strAnswer.data(), strAnswer.size(), MSG_NOSIGNAL);
        shutdown(nClient, SHUT_RDWR);
        close(nClient);
    }

    int m_nStatus;
    int m_nSocket = -1;
    int m_nPort = 0;
    std::thread m_thread;
};

} // namespace

class CDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDialogTest);
    CPPUNIT_TEST(testDialogPackKinds);
    CPPUNIT_TEST(testDialogInfoAndElements);
    CPPUNIT_TEST(testPromptUnchangedAndOtherKinds);
    CPPUNIT_TEST(testPromptAnswers);
    CPPUNIT_TEST(testPromptPackSerialAndUse);
    CPPUNIT_TEST(testSerialIsDifferent);
    CPPUNIT_TEST(testReview);
    CPPUNIT_TEST(testFeedbackBody);
    CPPUNIT_TEST(testFeedbackSent);
    CPPUNIT_TEST_SUITE_END();

public:
    void testDialogPackKinds()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pSub = fx.Main()->GetPackById(10);
        CPack* pInner = fx.model.AddPack(pSub, 20);
        static const struct {
            const char* name;
            bool bPortfolio;
            bool bSummary; // pack 10 is a summary project
            int nPack;
            int nKind;
        } cases[] = {
            {"main pack of a project", false, false, 1, 1},  {"pack below it", false, false, 10, 2},
            {"deeper pack", false, false, 20, 2},            {"portfolio root", true, false, 1, 3},
            {"project below the root", true, false, 10, 1},  {"pack inside a project", true, false, 20, 2},
            {"summary project", true, true, 10, 4},
        };
        for (const auto& c : cases) {
            fx.Main()->m_bPortfolio = c.bPortfolio;
            pSub->m_bCombine = c.bSummary;
            fx.journal.Clear();
            CPack* pPack = c.nPack == 1 ? fx.Main() : fx.Main()->GetPackById(c.nPack);
            fx.Base()->m_pEditTask = fx.Task(12);
            fx.doc.DialogPack(pPack);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nKind, fx.panel.m_nType);
            CPPUNIT_ASSERT_MESSAGE(c.name, fx.Base()->m_pEditPack == pPack && !fx.Base()->m_pEditTask);
            CPPUNIT_ASSERT_MESSAGE(c.name, fx.panel.m_context.pPack == pPack);
            CPPUNIT_ASSERT_MESSAGE(c.name, fx.panel.m_context.pLineControl == fx.Base()->m_pLineControl);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, S(QStringLiteral("panel %1 page -1 | focus panel").arg(c.nKind)),
                                         Journal(fx));
        }
        (void)pInner;
    }

    void testDialogInfoAndElements()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Base()->m_pSelectShapes->AddTail(fx.Task(12));
        fx.doc.DialogInfo(1);
        CPPUNIT_ASSERT(fx.Base()->m_pSelectShapes->IsEmpty());
        fx.journal.Clear();
        fx.doc.DialogInfo(3);
        fx.doc.DialogInfo(0);
        CPPUNIT_ASSERT_EQUAL(std::string("panel 5 page 99 | focus panel | panel 5 page -1 | send 1070 nopurge | "
                                         "focus view | focus panel"),
                             Journal(fx));
        fx.journal.Clear();
        CSerial* pLink = fx.Task(11)->m_serialsNext.GetHead();
        fx.doc.DialogSerial(pLink);
        CPPUNIT_ASSERT(fx.Base()->m_pEditSerial == pLink && fx.panel.m_context.pSerial == pLink);
        CPPUNIT_ASSERT(!fx.panel.m_context.pMainPack);
        fx.doc.DialogTask(fx.Task(13));
        CPPUNIT_ASSERT(fx.Base()->m_pEditTask == fx.Task(13) && !fx.Base()->m_pEditSerial);
        CPPUNIT_ASSERT_EQUAL(std::string("panel 8 page -1 | send 1070 nopurge | focus panel | panel 0 page -1 | focus panel"),
                             Journal(fx));
    }

    void testPromptUnchangedAndOtherKinds()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        STaskCopy copy(*fx.Task(13));
        fx.doc.DialogTask(fx.Task(13));
        fx.panel.m_pTaskCopy = &copy.copy;
        CPPUNIT_ASSERT_EQUAL(0u, fx.doc.PromptSaveChange());
        // Information and groups never ask, whatever the copies hold.
        copy.copy.m_strName = QStringLiteral("changed");
        for (int nKind : {5, 9, 4, 22}) {
            fx.panel.m_nType = nKind;
            CPPUNIT_ASSERT_EQUAL(0u, fx.doc.PromptSaveChange());
        }
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        // A page that refuses its input.
        fx.panel.m_nType = 0;
        fx.panel.m_bSaveAccepts = false;
        CPPUNIT_ASSERT_EQUAL(3u, fx.doc.PromptSaveChange());
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
    }

    void testPromptAnswers()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        STaskCopy copy(*fx.Task(13));
        copy.copy.m_strName = QStringLiteral("changed");
        fx.doc.DialogTask(fx.Task(13));
        fx.panel.m_pTaskCopy = &copy.copy;

        fx.journal.Clear();
        fx.boxes.m_answers = {IDYES};
        CPPUNIT_ASSERT_EQUAL(1u, fx.doc.PromptSaveChange());
        CPPUNIT_ASSERT_EQUAL(25320, fx.boxes.m_requests.last().nMessageId);
        CPPUNIT_ASSERT_EQUAL(std::string("panel save | box 25320 | panel save | send 1086 nopurge"), Journal(fx));

        fx.journal.Clear();
        fx.boxes.m_answers = {IDNO};
        CPPUNIT_ASSERT_EQUAL(2u, fx.doc.PromptSaveChange());
        CPPUNIT_ASSERT_EQUAL(5, fx.panel.m_nType);
        CPPUNIT_ASSERT(!fx.Base()->m_pEditTask);
        CPPUNIT_ASSERT(Journal(fx).find("send 1070 nopurge") != std::string::npos);

        // During a call without published boxes: discarded, the question becomes a hint.
        fx.doc.DialogTask(fx.Task(13));
        CRecordingMcpCall call(false);
        const qsizetype nBoxes = fx.boxes.m_requests.size();
        CPPUNIT_ASSERT_EQUAL(2u, fx.doc.PromptSaveChange());
        CPPUNIT_ASSERT_EQUAL(nBoxes, fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(S(LoadResourceString(25320)), S(fx.doc.m_strlstMcpHinweise.GetAt(0)));
    }

    void testPromptPackSerialAndUse()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.boxes.m_answers = {IDYES, IDYES, IDYES, IDYES};
        // Packs: project 25310, subproject 25330.
        CPack* pSub = fx.Main()->GetPackById(10);
        CPack packCopy;
        packCopy.Copy(pSub);
        packCopy.m_strName = QStringLiteral("renamed");
        fx.doc.DialogPack(pSub);
        fx.panel.m_pPackCopy = &packCopy;
        CPPUNIT_ASSERT_EQUAL(1u, fx.doc.PromptSaveChange());
        CPPUNIT_ASSERT_EQUAL(25330, fx.boxes.m_requests.last().nMessageId);
        CPPUNIT_ASSERT(fx.journal.From().last() == QStringLiteral("send 1084 nopurge"));
        // Links: 25335 and message 1085.
        CSerial* pLink = fx.Task(11)->m_serialsNext.GetHead();
        CSerial linkCopy;
        linkCopy.Copy(*pLink);
        linkCopy.m_nDelayTime = nHour;
        fx.doc.DialogSerial(pLink);
        fx.panel.m_pSerialCopy = &linkCopy;
        CPPUNIT_ASSERT_EQUAL(1u, fx.doc.PromptSaveChange());
        CPPUNIT_ASSERT_EQUAL(25335, fx.boxes.m_requests.last().nMessageId);
        CPPUNIT_ASSERT(fx.journal.From().last() == QStringLiteral("send 1085 nopurge"));
        linkCopy.m_pStart = nullptr; // pointers are not compared
        linkCopy.m_nDelayTime = pLink->m_nDelayTime;
        CPPUNIT_ASSERT(!CSerial::IsDifferent(*pLink, linkCopy));
        CPPUNIT_ASSERT_EQUAL(8, fx.panel.m_nType);
        CPPUNIT_ASSERT_EQUAL(0u, fx.doc.PromptSaveChange());
        // Use pages: the question follows the resource kind; 1123 applies.
        CResource resourceCopy;
        resourceCopy.Copy(fx.Task(12)->m_resource);
        resourceCopy.SetDuration(resourceCopy.GetDuration() + nHour);
        fx.panel.m_nType = 16;
        fx.panel.m_nResourceKind = 4;
        fx.panel.m_useItems = {{&resourceCopy, &fx.Task(12)->m_resource}};
        CPPUNIT_ASSERT_EQUAL(1u, fx.doc.PromptSaveChange());
        CPPUNIT_ASSERT_EQUAL(25345, fx.boxes.m_requests.last().nMessageId);
        CPPUNIT_ASSERT(fx.journal.From().last() == QStringLiteral("send 1123 nopurge"));
        // Time sheets (kind 23): a task copy that differs from the project's task.
        fx.panel.m_useItems.clear();
        fx.panel.m_nType = 23;
        fx.panel.m_nResourceKind = 2;
        STaskCopy sheet(*fx.Task(11));
        fx.panel.m_timeSheetCopies = {&sheet.copy};
        CPPUNIT_ASSERT_EQUAL(0u, fx.doc.PromptSaveChange());
        sheet.copy.m_timeFinish += nHour;
        CPPUNIT_ASSERT_EQUAL(1u, fx.doc.PromptSaveChange());
        CPPUNIT_ASSERT_EQUAL(25342, fx.boxes.m_requests.last().nMessageId);
    }

    void testSerialIsDifferent()
    {
        CSerial base;
        base.m_strStartUuid = QStringLiteral("a");
        base.m_strFinishUuid = QStringLiteral("b");
        static const struct {
            const char* name;
            void (*change)(CSerial&);
            bool bDifferent;
        } cases[] = {
            {"equal", [](CSerial&) {}, false},
            {"delay", [](CSerial& s) { s.m_nDelayTime = 5; }, true},
            {"relative delay", [](CSerial& s) { s.m_dDelayRelative = 0.5; }, true},
            {"link type", [](CSerial& s) { s.m_nTypeLink = 2; }, true},
            {"delay type", [](CSerial& s) { s.m_nTypeDelay = 1; }, true},
            {"colour", [](CSerial& s) { s.m_colorref = 0xFF; }, true},
            {"bold", [](CSerial& s) { s.m_bBold = 1; }, true},
            {"start uuid", [](CSerial& s) { s.m_strStartUuid = QStringLiteral("c"); }, true},
            {"finish uuid", [](CSerial& s) { s.m_strFinishUuid = QStringLiteral("c"); }, true},
            {"start time", [](CSerial& s) { s.m_nTimeStored = 9; }, true},
            {"finish time", [](CSerial& s) { s.m_nTimeOtherEnd = 9; }, true},
            {"confirmed", [](CSerial& s) { s.m_nStoredFlag = 1; }, true},
            {"end pointers", [](CSerial& s) { s.m_pStart = reinterpret_cast<CTask*>(8); }, false},
        };
        for (const auto& c : cases) {
            CSerial other;
            other.Copy(base);
            c.change(other);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bDifferent, CSerial::IsDifferent(base, other));
            other.m_pStart = nullptr;
        }
    }

    void testReview()
    {
        static const struct {
            const char* name;
            int nResult;
            qint64 nShellResult;
            qint64 nDays;
            int nBox;
        } cases[] = {
            {"later", CMainFrameLink::nReviewLater, 42, 31, 0},
            {"closed", CMainFrameLink::nReviewClosed, 42, 31, 0},
            {"rate", CMainFrameLink::nReviewRate, 42, 3650, 0},
            {"rate, shell failed", CMainFrameLink::nReviewRate, 32, 3650, 31211},
            {"feedback cancelled", CMainFrameLink::nReviewFeedback, 42, 365, 0},
            {"other", 1, 42, 0, 0},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            g_timeTestFixedStart = July2024(3);
            fx.frame.m_nReviewResult = c.nResult;
            fx.frame.m_nShellResult = c.nShellResult;
            fx.doc.DialogReview();
            g_timeTestFixedStart = 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, July2024(3) + c.nDays * nDay, fx.frame.m_timeNextReview);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nBox ? qsizetype(1) : qsizetype(0), fx.boxes.m_requests.size());
            if (c.nBox)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nBox, fx.boxes.m_requests[0].nMessageId);
        }
    }

    void testFeedbackBody()
    {
        const QString strBody = CKalmoroDoc::BuildFeedbackBody(QStringLiteral("https://www.example.org/"),
                                                               QStringLiteral("Jörg B"), QStringLiteral("a@b.c"),
                                                               QStringLiteral("x&y=z"));
        const QStringList fields = strBody.split(u'&');
        QStringList keys;
        for (const QString& strField : fields)
            keys.append(strField.section(u'=', 0, 0));
        CPPUNIT_ASSERT_EQUAL(std::string("subject address success error build language name email notes"),
                             S(keys.join(u' ')));
        CPPUNIT_ASSERT(fields.contains(QStringLiteral("subject=feedback")));
        CPPUNIT_ASSERT(fields.contains(QStringLiteral("address=www.example.org")));
        CPPUNIT_ASSERT(fields.contains(QStringLiteral("success=https%3A%2F%2Fwww.example.org%2F")));
        CPPUNIT_ASSERT(fields.contains(QStringLiteral("name=J%C3%B6rg%20B")));
        CPPUNIT_ASSERT(fields.contains(QStringLiteral("notes=x%26y%3Dz")));
        CPPUNIT_ASSERT(fields.contains(QStringLiteral("language=EN")));
    }

    void testFeedbackSent()
    {
        static const struct {
            int nStatus;
            bool bSent;
        } cases[] = {{200, true}, {301, true}, {302, true}, {303, true}, {304, false}, {404, false}, {500, false}};
        const QString strSaved = CKalmoroDoc::s_strFeedbackSite;
        for (const auto& c : cases) {
            COneShotHttpServer server(c.nStatus);
            CKalmoroDoc::s_strFeedbackSite = server.Site();
            CKalmoroDoc doc;
            const std::string strCase = std::to_string(c.nStatus);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bSent,
                                         doc.SendFeedback(QStringLiteral("N"), QStringLiteral("e"), QStringLiteral("t")));
            CPPUNIT_ASSERT_MESSAGE(strCase, server.m_strRequest.rfind("POST /submit.php ", 0) == 0);
            CPPUNIT_ASSERT_MESSAGE(strCase, server.m_strRequest.find("application/x-www-form-urlencoded") != std::string::npos);
            CPPUNIT_ASSERT_MESSAGE(strCase, server.m_strRequest.find("&notes=t") != std::string::npos);
        }
        // Nobody listening: not sent, no exception.
        int nPort = 0;
        {
            COneShotHttpServer closed(200);
            nPort = QStringView(closed.Site()).mid(17).toString().section(u'/', 0, 0).toInt();
        }
        CKalmoroDoc::s_strFeedbackSite = QStringLiteral("http://127.0.0.1:%1/").arg(nPort);
        CKalmoroDoc doc;
        CPPUNIT_ASSERT(!doc.SendFeedback(QStringLiteral("N"), QStringLiteral("e"), QStringLiteral("t")));
        CKalmoroDoc::s_strFeedbackSite = strSaved;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDialogTest, "Document");
