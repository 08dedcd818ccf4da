#include "server/RestErrorReport.h"
#include "server/RestAnswerTooLarge.h"
#include "server/RestHttpError.h"
#include "server/RestRedirectError.h"
#include "server/RestV2Client.h"

#include "foundation/McpCallState.h"
#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"
#include "platform/MemFile.h"

#include "tests/RecordingMessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <stdexcept>

namespace
{
std::string Std(const QString& strText)
{
    return strText.toStdString();
}

QString StatusText(int nStatus)
{
    return FormatResourceString(26696, nStatus);
}

// The server's answer to an upload refused by its size limit.
const std::string kTooLargeBody = "{\"status\":\"error\",\"code\":413,\"message\":\"Upload too large\",\"details\":"
                                  "\"Die Datei ist zu gro\xC3\x9F: 20,0 MiB gesendet, der Integration Server nimmt "
                                  "h\xC3\xB6" "chstens 15,0 MiB an.\"}";
} // namespace

// Turning failed requests into texts, and where those texts go.
class CRestErrorReportTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRestErrorReportTest);
    CPPUNIT_TEST(testBodyMessages);
    CPPUNIT_TEST(testErrorTexts);
    CPPUNIT_TEST(testReportOutsideMcpCall);
    CPPUNIT_TEST(testReportDuringProjectUpload);
    CPPUNIT_TEST(testReportInMcpCall);
    CPPUNIT_TEST(testHttpErrorCopies);
    CPPUNIT_TEST(testClientErrorsInTheInterfaceLanguage);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        g_strLastRestError.clear();
        g_strMcpRestError.clear();
        g_strRestErrorProject.clear();
        g_nRestErrorProjectTextId = 26690;
        g_bSuppressRestErrorBox = false;
        g_bMcpCallRunning = 0;
        g_bMcpDialogRecording = 0;
    }

    void tearDown() override { setUp(); }

    void testBodyMessages()
    {
        struct SCase {
            const char* pszName;
            std::string strBody;
            const char16_t* pszExpected;
        };
        const SCase cases[] = {
            {"details text", "{\"code\":409,\"details\":\"Projekt gesperrt\"}", u"Projekt gesperrt"},
            {"escape decoded", "{\"details\":\"ung\\u00fcltige Id\"}", u"ung\u00FCltige Id"},
            {"details array", "{\"details\":[{\"message\":\"eins\"},{\"projectId\":2},{\"message\":\"drei\"}]}",
             u"eins\ndrei"},
            {"array element not an object", "{\"details\":[\"x\",{\"message\":7},{\"message\":\"ok\"}]}", u"ok"},
            {"html page", "<html><head><title>413 Request Entity Too Large</title></head></html>", u""},
            {"message only", "{\"message\":\"An error occurred\"}", u""},
            {"details of another type", "{\"details\":{\"message\":\"x\"}}", u""},
            {"state dump", "{\"details\":\"x UploadedFile::__set_state(array())\"}", u""},
            {"white space trimmed", "{\"details\":\"  text \\n\"}", u"text"},
            {"empty", "", u""},
            {"not an object", "[1,2]", u""},
            {"lone surrogate shown as U+FFFD", "{\"details\":\"bad \\ud800 x\"}", u"bad \uFFFD x"},
            {"surrogate before a letter", "{\"details\":[{\"message\":\"\\udc00\\u0041\"}]}", u"\uFFFDA"},
            {"invalid bytes shown as U+FFFD",
             "{\"details\":\"ab\x80"
             "cd\"}",
             u"ab\uFFFDcd"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(QString::fromUtf16(c.pszExpected)),
                                         Std(DBErrorBodyMessage(c.strBody)));
    }

    void testErrorTexts()
    {
        const QString strServer = QStringLiteral(
            "Die Datei ist zu gro\u00DF: 20,0 MiB gesendet, der Integration Server nimmt h\u00F6chstens 15,0 MiB an.");
        const std::string strSymfony =
            "{\"status\":\"error\",\"code\":400,\"message\":\"An error occurred\",\"details\":\"Parameter "
            "\\u0022file\\u0022 of value \\u0022Symfony\\\\Component\\\\HttpFoundation\\\\File\\\\UploadedFile::__"
            "set_state(array(\\n   \\u0027error\\u0027 =\\u003E 1,\\n))\\u0022 violated a constraint \\u0022Die "
            "Datei ist zu gro\\u00df.\\u0022\"}";
        const QString strProject = QStringLiteral("Kundenprojekt");
        const QString strCase1 = DBHttpErrorText(CRestHttpError("Upload", 413, kTooLargeBody), strProject, 0);
        CPPUNIT_ASSERT_EQUAL(Std(FormatResourceString(26690, strProject) + QStringLiteral("\n\n") + strServer),
                             Std(strCase1));
        const QString strCase4 = DBHttpErrorText(CRestHttpError("Upload", 400, strSymfony), strProject, 0);
        CPPUNIT_ASSERT(strCase4.contains(strProject));
        CPPUNIT_ASSERT(strCase4.contains(StatusText(400)));
        for (const QString& strText : {strCase1, strCase4}) {
            for (const char* pszRaw : {"__set_state", "\\u00", "Body:", "{", "<"})
                CPPUNIT_ASSERT_MESSAGE(Std(strText), !strText.contains(QLatin1String(pszRaw)));
        }
        struct SCase {
            const char* pszName;
            std::string strOperation;
            int nStatus;
            std::string strBody;
            QString strExpected;
        };
        const SCase cases[] = {
            {"404 envelope", "Del", 404,
             "{\"status\":\"error\",\"code\":404,\"message\":\"An error occurred\",\"details\":\"ung\\u00fcltige Id\"}",
             QStringLiteral("ung\u00FCltige Id")},
            {"409 list", "Post", 409,
             "{\"code\":409,\"message\":\"An error occurred\",\"details\":[{\"projectId\":1,\"message\":\"gesperrt\"}]}",
             QStringLiteral("gesperrt")},
            {"html", "Upload", 413, "<html><head><title>413 Request Entity Too Large</title></head></html>",
             StatusText(413)},
            {"empty", "Get", 502, "", StatusText(502)},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strExpected),
                                         Std(DBHttpErrorText(CRestHttpError(c.strOperation, c.nStatus, c.strBody),
                                                             QString(), 0)));
        CPPUNIT_ASSERT_EQUAL(std::string("JWT-Token fehlt im Response"),
                             Std(DBHttpErrorText(std::runtime_error("JWT-Token fehlt im Response"), strProject, 0)));
        CPPUNIT_ASSERT(!StatusText(413).contains(QLatin1Char('{')) && StatusText(413).contains(QLatin1String("413")));
    }

    void testReportOutsideMcpCall()
    {
        CRecordingMessageBoxPresenter presenter;
        DBReportException(CRestHttpError("Post", 409, "{\"details\":\"Projekt gesperrt\"}"), true);
        CPPUNIT_ASSERT_EQUAL(std::string("Projekt gesperrt"), Std(g_strLastRestError));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(std::string("Projekt gesperrt"), Std(presenter.m_requests[0].strText));

        // A text with printf directives is shown as it stands.
        DBReportError(QStringLiteral("100% done %s %d"), true);
        CPPUNIT_ASSERT_EQUAL(std::string("100% done %s %d"), Std(presenter.m_requests[1].strText));

        g_bSuppressRestErrorBox = true;
        DBReportException(std::runtime_error("Verbindung abgebrochen"), true);
        CPPUNIT_ASSERT_EQUAL(std::string("Verbindung abgebrochen"), Std(g_strLastRestError));
        DBReportError(QStringLiteral("ohne Box"), false);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), presenter.m_requests.size());
        CPPUNIT_ASSERT(g_strMcpRestError.isEmpty());
    }

    void testReportDuringProjectUpload()
    {
        CRecordingMessageBoxPresenter presenter;
        g_strRestErrorProject = QStringLiteral("P1");
        DBReportException(CRestHttpError("Upload", 413, kTooLargeBody), true);
        CPPUNIT_ASSERT(g_strLastRestError.startsWith(FormatResourceString(26690, QStringLiteral("P1")) +
                                                     QStringLiteral("\n\nDie Datei ist zu gro\u00DF")));
        CPPUNIT_ASSERT(!g_strLastRestError.contains(StatusText(413)));
        g_nRestErrorProjectTextId = 26697;
        g_strRestErrorProject = QStringLiteral("Portfolio 157");
        DBReportException(CRestHttpError("Upload", 413, ""), true);
        CPPUNIT_ASSERT_EQUAL(Std(FormatResourceString(26697, QStringLiteral("Portfolio 157")) + QStringLiteral("\n\n") +
                                 StatusText(413)),
                             Std(g_strLastRestError));
        // A failure that is not an HTTP answer carries no project line.
        DBReportException(std::runtime_error("Connection refused"), true);
        CPPUNIT_ASSERT_EQUAL(std::string("Connection refused"), Std(g_strLastRestError));
    }

    void testReportInMcpCall()
    {
        CRecordingMessageBoxPresenter presenter;
        g_bMcpCallRunning = 1;
        g_strRestErrorProject = QStringLiteral("P1");
        g_strLastRestError = QStringLiteral("unchanged");
        DBReportException(CRestHttpError("Upload", 413, kTooLargeBody), true);
        CPPUNIT_ASSERT_EQUAL(std::string("HTTP-Fehler beim Upload: 413 Body: ") + kTooLargeBody, Std(g_strMcpRestError));
        CPPUNIT_ASSERT_EQUAL(std::string("unchanged"), Std(g_strLastRestError));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), presenter.m_requests.size());
        g_bMcpDialogRecording = 1;
        DBReportError(QStringLiteral("sichtbar"), true);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        DBReportError(QStringLiteral("nicht erbeten"), false);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(std::string("nicht erbeten"), Std(g_strMcpRestError));
    }

    // The REST client's own failures as a user is shown them, raised by the client where it
    // can without a server: the texts of the resource module, no German text of the client.
    void testClientErrorsInTheInterfaceLanguage()
    {
        struct SCase {
            const char* pszName;
            std::function<void()> raise;
            QString strExpected;
        };
        const QString strAddress = QStringLiteral("http://127.0.0.1:9/");
        const SCase cases[] = {
            {"request before Init", [] { CRestV2Client().GetClients("ReferenceRead"); }, LoadResourceString(26779)},
            {"stored token unusable",
             [&strAddress] {
                 CRestV2Client client;
                 client.Init(strAddress, QStringLiteral("to\x01ken"));
                 client.GetClients("ReferenceRead");
             },
             LoadResourceString(26778)},
            {"empty upload",
             [&strAddress] {
                 CRestV2Client client;
                 client.Init(strAddress, QString());
                 CMemFile file(1024);
                 client.PostAttachment(1, 1, file, {});
             },
             LoadResourceString(26780)},
            {"redirect", [] { throw CRestRedirectError(301, "http://elsewhere.example/api\r\n"); },
             FormatResourceString(26772, 301, QStringLiteral("http://elsewhere.example/api"))},
            {"redirect without target", [] { throw CRestRedirectError(302, std::string()); },
             FormatResourceString(26772, 302, LoadResourceString(26773))},
            {"answer body too large",
             [] { throw CRestAnswerTooLarge(CRestAnswerTooLarge::EWhat::Body, 2000, 1000); },
             FormatResourceString(26770, QStringLiteral("1000"), QStringLiteral("2000"))},
            {"parsed answer too large",
             [] { throw CRestAnswerTooLarge(CRestAnswerTooLarge::EWhat::Parsed, 9000, 1000); },
             FormatResourceString(26771, QStringLiteral("9000"), QStringLiteral("1000"))},
        };
        for (const SCase& testCase : cases) {
            CPPUNIT_ASSERT_MESSAGE(testCase.pszName, !testCase.strExpected.isEmpty());
            bool bRaised = false;
            try {
                testCase.raise();
            } catch (const std::exception& error) {
                bRaised = true;
                for (const bool bMcp : {false, true}) {
                    g_bMcpCallRunning = bMcp ? 1 : 0;
                    g_strLastRestError.clear();
                    g_strMcpRestError.clear();
                    DBReportException(error, false);
                    const QString strShown = bMcp ? g_strMcpRestError : g_strLastRestError;
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, Std(testCase.strExpected), Std(strShown));
                }
                g_bMcpCallRunning = 0;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(testCase.pszName, Std(testCase.strExpected),
                                             Std(DBHttpErrorText(error, QString(), 0)));
            }
            CPPUNIT_ASSERT_MESSAGE(testCase.pszName, bRaised);
        }
        DBReportUnknownException(false);
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(26782)), Std(g_strLastRestError));
    }

    void testHttpErrorCopies()
    {
        const CRestHttpError error("Upload", 413, "");
        const CRestHttpError copy(error);
        CPPUNIT_ASSERT_EQUAL(std::string("HTTP-Fehler beim Upload: 413 Body: "), std::string(copy.what()));
        CPPUNIT_ASSERT_EQUAL(std::string("Upload"), copy.m_operation);
        CPPUNIT_ASSERT_EQUAL(413, copy.m_status);
        CPPUNIT_ASSERT(copy.m_body.empty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRestErrorReportTest, "Server");
