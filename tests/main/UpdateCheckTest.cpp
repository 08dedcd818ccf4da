// The weekly update check against a local responder: when it asks, what it shows, and that
// a bad or missing document shows nothing.
#include "Main/UpdateCheck.h"
#include "foundation/MessageBox.h"
#include "foundation/RegistryKey.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRandomGenerator>
#include <QStringList>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

const QString g_strKey = QString::fromUtf16(VELM_REGISTRY_KEY) + QStringLiteral("\\Settings");
const QString g_strValue = QString::fromUtf16(kCheckUpdateTimeValue);

// Answers every connection on 127.0.0.1 with one fixed HTTP answer, on a thread of its own
// (the check waits for its answer on the calling thread).
class CLocalResponder
{
public:
    explicit CLocalResponder(QByteArray answer) : m_answer(std::move(answer))
    {
        m_nSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t nLength = sizeof address;
        ::getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&address), &nLength);
        m_nPort = ntohs(address.sin_port);
        ::listen(m_nSocket, 8);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CLocalResponder()
    {
        m_bStop = true;
        m_thread.join();
        ::close(m_nSocket);
    }

    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/update.xml").arg(m_nPort); }
    int Connections() const { return m_nConnections.load(); }

    static QByteArray Ok(const QByteArray& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void Serve()
    {
        while (!m_bStop) {
            pollfd wait{m_nSocket, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const int nClient = ::accept4(m_nSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (nClient < 0)
                continue;
            ++m_nConnections;
            QByteArray request;
            char buffer[4096];
            while (!request.contains("\r\n\r\n")) {
                pollfd in{nClient, POLLIN, 0};
                if (::poll(&in, 1, 30000) <= 0)
                    break;
                const ssize_t n = ::read(nClient, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                request.append(buffer, n);
            }
            qsizetype nDone = 0;
            while (nDone < m_answer.size()) {
                const ssize_t n =
                    ::send(nClient, m_answer.constData() + nDone, size_t(m_answer.size() - nDone), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                nDone += n;
            }
            ::shutdown(nClient, SHUT_WR);
            ::close(nClient);
        }
    }

    QByteArray m_answer;
    int m_nSocket = -1;
    int m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nConnections{0};
    std::thread m_thread;
};

// A port on which nothing listens.
int ClosedPort()
{
    const int nSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t nLength = sizeof address;
    ::getsockname(nSocket, reinterpret_cast<sockaddr*>(&address), &nLength);
    ::close(nSocket);
    return ntohs(address.sin_port);
}

const SUpdateVersion g_version{10, 0, 627, 1031, 1};
constexpr qint64 g_nNow = 1765591200;  // Sat 13.12.2025 02:00 UTC
constexpr qint32 g_nNext = 1766188800; // Sat 20.12.2025 00:00 UTC

struct SStored {
    bool bKey = false;
    bool bValue = false;
    qint32 nValue = 0;
    QString strSentinel;
};

SStored ReadStored()
{
    SStored stored;
    CRegistryKey key;
    key.SetRootKey(HKEY_CURRENT_USER, KEY_READ);
    stored.bKey = key.SetKey(g_strKey);
    if (stored.bKey) {
        stored.bValue = key.HasValue(g_strValue);
        stored.nValue = key.ReadInt(g_strValue, 0);
        stored.strSentinel = key.ReadString(QStringLiteral("UpdateCheckTestSentinel"), QString());
    }
    return stored;
}

// Leaves the settings key with the sentinel value, and the stored time when one is given.
void PrepareStored(bool bWithTime, qint32 nTime = 0)
{
    CRegistryKey key;
    key.SetLazy(false);
    key.SetRootKey(HKEY_CURRENT_USER, KEY_ALL_ACCESS);
    CPPUNIT_ASSERT(key.SetKey(g_strKey, true));
    CPPUNIT_ASSERT(key.WriteString(QStringLiteral("UpdateCheckTestSentinel"), QStringLiteral("kept")));
    key.DeleteValue(g_strValue);
    if (bWithTime)
        CPPUNIT_ASSERT(key.WriteInt(g_strValue, nTime));
}

CUpdateCheck MakeCheck(const QString& strUrl)
{
    CUpdateCheck check;
    check.m_strUrl = strUrl;
    check.m_version = g_version;
    check.m_limits = CRestLimits::FromValues(60, 60, 60, 1);
    check.m_now = [] { return g_nNow; };
    return check;
}

QByteArray Document(const QByteArray& elements)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qp>" + elements + "</qp>";
}
} // namespace

class CUpdateCheckTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CUpdateCheckTest);
    CPPUNIT_TEST(testQueries);
    CPPUNIT_TEST(testNextCheckTime);
    CPPUNIT_TEST(testSchedule);
    CPPUNIT_TEST(testNoticeIsShownLiterally);
    CPPUNIT_TEST(testBadDocumentsShowNothing);
    CPPUNIT_TEST(testGeneratedDocuments);
    CPPUNIT_TEST_SUITE_END();

public:
    void testQueries()
    {
        const struct {
            const char* pszElements;
            const char* pszText; // expected notice, nullptr for none
            const char* pszUrl;
        } cases[] = {
            {R"(<upgrade major="11" minor="0" language="1031" type="1" url="https://u/11">Version 11</upgrade>)",
             "Version 11", "https://u/11"},
            {R"(<upgrade major="10" minor="1" language="1031" type="1">Version 10.1</upgrade>)", "Version 10.1", ""},
            {R"(<upgrade major="10" minor="0" language="1031" type="1">same</upgrade>)", nullptr, nullptr},
            {R"(<upgrade major="9" minor="5" language="1031" type="1">older</upgrade>)", nullptr, nullptr},
            {R"(<upgrade major="11" minor="0" language="1033" type="1">English</upgrade>)", nullptr, nullptr},
            {R"(<upgrade major="11" minor="0" language="1031" type="2">other type</upgrade>)", nullptr, nullptr},
            {R"(<update major="10" minor="0" build="628" language="1031" type="1" url="https://u/628">Build 628</update>)",
             "Build 628", "https://u/628"},
            {R"(<update major="10" minor="0" build="627" language="1031" type="1">same build</update>)", nullptr,
             nullptr},
            {R"(<update major="10" minor="0" build="500" language="1031" type="1">lower build</update>)", nullptr,
             nullptr},
            {R"(<update major="10" minor="1" build="700" language="1031" type="1">other minor</update>)", nullptr,
             nullptr},
            // both match: only the upgrade counts, wherever it stands
            {R"(<update major="10" minor="0" build="628" language="1031" type="1">update</update><upgrade major="10" minor="2" language="1031" type="1">upgrade</upgrade>)",
             "upgrade", ""},
            {R"(<upgrade major="10" minor="0" language="1031" type="1">no</upgrade><update major="10" minor="0" build="630" language="1031" type="1">second</update>)",
             "second", ""},
        };
        for (const auto& c : cases) {
            const SUpdateNotice notice = FindUpdateNotice(Document(c.pszElements), g_version);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszElements, c.pszText != nullptr, notice.bFound);
            if (c.pszText != nullptr) {
                CPPUNIT_ASSERT_EQUAL(std::string(c.pszText), S(notice.strText));
                CPPUNIT_ASSERT_EQUAL(std::string(c.pszUrl), S(notice.strUrl));
            }
        }
    }

    void testNextCheckTime()
    {
        CPPUNIT_ASSERT_EQUAL(g_nNext, NextUpdateCheckTime(g_nNow));
        CPPUNIT_ASSERT_EQUAL(g_nNext, NextUpdateCheckTime(1765584000)); // midnight itself
        CPPUNIT_ASSERT_EQUAL(g_nNext, NextUpdateCheckTime(1765670399)); // last second of the day
        CPPUNIT_ASSERT_EQUAL(qint32(604800), NextUpdateCheckTime(0));
    }

    void testSchedule()
    {
        CRecordingMessageBoxPresenter presenter;
        const QByteArray body =
            Document(R"(<update major="10" minor="0" build="700" language="1031" type="1">new</update>)");
        CLocalResponder responder(CLocalResponder::Ok(body));

        // Without the settings key nothing is read or written.
        {
            CRegistryKey key;
            key.SetRootKey(HKEY_CURRENT_USER, KEY_ALL_ACCESS);
            key.SetKey(g_strKey, true);
            key.DeleteValue(g_strValue);
            key.DeleteValue(QStringLiteral("UpdateCheckTestSentinel"));
            key.SetKey(QString());
            key.DeleteSettingsKey(g_strKey);
        }
        CPPUNIT_ASSERT(!ReadStored().bKey);
        {
            CUpdateCheck check = MakeCheck(responder.Url());
            CPPUNIT_ASSERT_EQUAL(int(CUpdateCheck::NoSettingsKey), int(check.Run()));
            CPPUNIT_ASSERT(!ReadStored().bKey);
            CPPUNIT_ASSERT_EQUAL(0, responder.Connections());
        }

        const struct {
            bool bWithTime;
            qint64 nStored;
            int nOutcome;
            int nConnections; // after the case
            qint32 nAfter;    // the stored time afterwards
            int nShown;
        } cases[] = {
            {false, 0, CUpdateCheck::FirstTime, 0, g_nNext, 0},
            {true, g_nNow, CUpdateCheck::Shown, 1, g_nNext, 1}, // due exactly now
            {true, g_nNow + 1, CUpdateCheck::NotDue, 1, qint32(g_nNow + 1), 1},
            {true, g_nNow - 86400 * 30, CUpdateCheck::Shown, 2, g_nNext, 2},
        };
        for (const auto& c : cases) {
            PrepareStored(c.bWithTime, qint32(c.nStored));
            CUpdateCheck check = MakeCheck(responder.Url());
            CPPUNIT_ASSERT_EQUAL(c.nOutcome, int(check.Run()));
            const SStored stored = ReadStored();
            CPPUNIT_ASSERT(stored.bValue);
            CPPUNIT_ASSERT_EQUAL(c.nAfter, stored.nValue);
            CPPUNIT_ASSERT_EQUAL(std::string("kept"), S(stored.strSentinel));
            CPPUNIT_ASSERT_EQUAL(c.nConnections, responder.Connections());
            CPPUNIT_ASSERT_EQUAL(qsizetype(c.nShown), presenter.m_requests.size());
        }
    }

    void testNoticeIsShownLiterally()
    {
        CRecordingMessageBoxPresenter presenter;
        const QByteArray body = Document(
            R"(<upgrade major="10" minor="1" language="1031" type="1" url="https://www.velmorax.com/10.1">Neu: %s%n und 100% mehr</upgrade>)");
        CLocalResponder responder(CLocalResponder::Ok(body));
        PrepareStored(true, qint32(g_nNow - 1));
        CUpdateCheck check = MakeCheck(responder.Url());
        CPPUNIT_ASSERT_EQUAL(int(CUpdateCheck::Shown), int(check.Run()));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        const SMessageBoxRequest& request = presenter.m_requests.front();
        CPPUNIT_ASSERT_EQUAL(std::string("Neu: %s%n und 100% mehr"), S(request.strText));
        CPPUNIT_ASSERT_EQUAL(std::string("https://www.velmorax.com/10.1"), S(request.strLinkCaption));
        CPPUNIT_ASSERT_EQUAL(std::string("https://www.velmorax.com/10.1"), S(request.strLinkTarget));
        CPPUNIT_ASSERT_EQUAL(MB_ICONINFORMATION, request.nFlags & MB_ICONMASK);
    }

    void testBadDocumentsShowNothing()
    {
        const QByteArray valid =
            Document(R"(<update major="10" minor="0" build="700" language="1031" type="1">new</update>)");
        const struct {
            const char* pszName;
            QByteArray answer; // empty: nothing listens
        } cases[] = {
            {"unreachable", QByteArray()},
            {"truncated", CLocalResponder::Ok(valid.left(valid.size() / 2))},
            {"not xml", CLocalResponder::Ok("%s%n%x%x%x")},
            {"empty body", CLocalResponder::Ok(QByteArray())},
            {"other root", CLocalResponder::Ok("<other><update major=\"10\" minor=\"0\" build=\"700\" "
                                               "language=\"1031\" type=\"1\">x</update></other>")},
            {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: " + QByteArray::number(valid.size()) +
                              "\r\nConnection: close\r\n\r\n" + valid},
            {"redirect",
             "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
            {"not http", "%s%n garbage\r\n\r\n"},
        };
        for (const auto& c : cases) {
            CRecordingMessageBoxPresenter presenter;
            PrepareStored(true, qint32(g_nNow - 10));
            std::unique_ptr<CLocalResponder> pResponder;
            QString strUrl = QStringLiteral("http://127.0.0.1:%1/update.xml").arg(ClosedPort());
            if (!c.answer.isEmpty()) {
                pResponder = std::make_unique<CLocalResponder>(c.answer);
                strUrl = pResponder->Url();
            }
            CUpdateCheck check = MakeCheck(strUrl);
            const int nOutcome = int(check.Run());
            CPPUNIT_ASSERT_MESSAGE(c.pszName,
                                   nOutcome == CUpdateCheck::Unreadable || nOutcome == CUpdateCheck::NoNotice);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(0), presenter.m_requests.size());
            // Only the next check time moved on, as after any attempt.
            const SStored stored = ReadStored();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, g_nNext, stored.nValue);
            CPPUNIT_ASSERT_EQUAL(std::string("kept"), S(stored.strSentinel));
        }
    }

    // Random documents of upgrade and update elements against the rules written out plainly;
    // cut or spoilt copies never crash and never find what is not there.
    void testGeneratedDocuments()
    {
        QRandomGenerator random(55);
        for (int nRound = 0; nRound < 300; ++nRound) {
            struct SElement {
                bool bUpgrade;
                int nMajor, nMinor, nBuild, nLanguage, nType;
                QString strText;
            };
            QList<SElement> elements;
            const int nCount = random.bounded(6);
            QByteArray xml;
            for (int i = 0; i < nCount; ++i) {
                SElement e{random.bounded(2) == 0,
                           9 + random.bounded(3),
                           random.bounded(3),
                           620 + random.bounded(15),
                           random.bounded(2) == 0 ? 1031 : 1033,
                           1 + random.bounded(2),
                           QStringLiteral("notice %1 <&> %s").arg(i)};
                elements.append(e);
                const QByteArray name = e.bUpgrade ? "upgrade" : "update";
                xml += "<" + name + " major=\"" + QByteArray::number(e.nMajor) + "\" minor=\"" +
                       QByteArray::number(e.nMinor) + "\"";
                if (!e.bUpgrade || random.bounded(2) == 0)
                    xml += " build=\"" + QByteArray::number(e.nBuild) + "\"";
                xml += " language=\"" + QByteArray::number(e.nLanguage) + "\" type=\"" + QByteArray::number(e.nType) +
                       "\">" + e.strText.toHtmlEscaped().toUtf8() + "</" + name + ">";
            }
            const SUpdateVersion version{10, 1, 627, 1031, 1};
            const SElement* pExpected = nullptr;
            for (const SElement& e : elements) {
                if (e.bUpgrade &&
                    (e.nMajor > version.nMajor || (e.nMajor == version.nMajor && e.nMinor > version.nMinor)) &&
                    e.nLanguage == version.nLanguage && e.nType == version.nType) {
                    pExpected = &e;
                    break;
                }
            }
            for (const SElement& e : elements) {
                if (pExpected == nullptr && !e.bUpgrade && e.nMajor == version.nMajor && e.nMinor == version.nMinor &&
                    e.nBuild > version.nBuild && e.nLanguage == version.nLanguage && e.nType == version.nType) {
                    pExpected = &e;
                    break;
                }
            }
            const QByteArray document = Document(xml);
            const SUpdateNotice notice = FindUpdateNotice(document, version);
            CPPUNIT_ASSERT_EQUAL(pExpected != nullptr, notice.bFound);
            if (pExpected != nullptr)
                CPPUNIT_ASSERT_EQUAL(S(pExpected->strText), S(notice.strText));

            // A spoilt copy: cut short (never well-formed, so nothing is found), or bytes
            // replaced by random ones (read or refused, never a crash).
            QByteArray spoilt = document;
            if (random.bounded(2) == 0) {
                spoilt.truncate(random.bounded(int(spoilt.size())));
                CPPUNIT_ASSERT(!FindUpdateNotice(spoilt, version).bFound);
            } else {
                for (int i = 0; i < 4; ++i)
                    spoilt[random.bounded(int(spoilt.size()))] = char(random.bounded(256));
                FindUpdateNotice(spoilt, version);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CUpdateCheckTest, "Update");
