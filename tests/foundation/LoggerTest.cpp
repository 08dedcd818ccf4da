#include "foundation/Logger.h"
#include "foundation/TraceScope.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cppunit/extensions/HelperMacros.h>

#include <cstdlib>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace
{
QString TestFolder(const char* pszName)
{
    return QString::fromLocal8Bit(std::getenv("VELM_TEST_ROOT")) + QStringLiteral("/logger/") +
           QString::fromLatin1(pszName);
}

// The lines of a log file without their CR LF ends.
QStringList ReadLines(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString strText = QString::fromUtf8(file.readAll());
    QStringList lines = strText.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The counter, level and message of a line: "dd/mm/yyyy hh:mm:ss.mmm ,n, level, message".
QString Tail(const QString& strLine)
{
    return strLine.mid(24);
}
} // namespace

class CLoggerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLoggerTest);
    CPPUNIT_TEST(testSilentUntilStarted);
    CPPUNIT_TEST(testLevelThreshold);
    CPPUNIT_TEST(testLineFormat);
    CPPUNIT_TEST(testRepeatsAreDroppedButCounted);
    CPPUNIT_TEST(testSuppressedMessageDoesNotBecomeLast);
    CPPUNIT_TEST(testMissingFolder);
    CPPUNIT_TEST(testLongMessagesAreCut);
    CPPUNIT_TEST(testTraceScope);
    CPPUNIT_TEST(testLinesFromSeveralThreads);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_saved.m_nCount = theLogger.m_nCount;
        m_saved.m_nLevel = theLogger.m_nLevel;
        m_saved.m_strPath = theLogger.m_strPath;
        m_saved.m_strLast = theLogger.m_strLast;
        m_saved.m_strPrevious = theLogger.m_strPrevious;
        theLogger.m_strLast.clear();
        theLogger.m_strPrevious.clear();
    }

    void tearDown() override
    {
        theLogger.m_nCount = m_saved.m_nCount;
        theLogger.m_nLevel = m_saved.m_nLevel;
        theLogger.m_strPath = m_saved.m_strPath;
        theLogger.m_strLast = m_saved.m_strLast;
        theLogger.m_strPrevious = m_saved.m_strPrevious;
    }

    // Threads logging generated messages at once: every message once, each line whole, the
    // counters 0 to n - 1 each once (one writer at a time).
    void testLinesFromSeveralThreads()
    {
        const QString strPath = TestFolder("threads") + QStringLiteral("/Kalmoro.log");
        QDir().mkpath(TestFolder("threads"));
        QFile::remove(strPath);
        theLogger.m_nCount = 0;
        theLogger.m_nLevel = 4;
        theLogger.m_strPath = strPath;
        constexpr int nThreads = 4;
        constexpr int nLines = 150;
        std::vector<std::thread> threads;
        for (int t = 0; t < nThreads; ++t) {
            threads.emplace_back([t] {
                std::mt19937 random(unsigned(t + 1));
                for (int i = 0; i < nLines; ++i)
                    theLogger.Log(1000 + 1000 * (random() % 4), u"thread %d line %d %s", t, i,
                                  QString(int(random() % 40), QLatin1Char('x')));
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        const QStringList lines = ReadLines(strPath);
        CPPUNIT_ASSERT_EQUAL(qsizetype(nThreads * nLines), lines.size());
        static const QRegularExpression line(QStringLiteral(
            "^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3} ,(\\d+), [1-4]000, thread (\\d) line (\\d+) x*$"));
        std::set<int> counters;
        std::set<std::pair<int, int>> messages;
        for (const QString& strLine : lines) {
            const QRegularExpressionMatch match = line.match(strLine);
            CPPUNIT_ASSERT_MESSAGE(strLine.toStdString(), match.hasMatch());
            counters.insert(match.captured(1).toInt());
            messages.insert({match.captured(2).toInt(), match.captured(3).toInt()});
        }
        CPPUNIT_ASSERT_EQUAL(size_t(nThreads * nLines), counters.size());
        CPPUNIT_ASSERT_EQUAL(0, *counters.begin());
        CPPUNIT_ASSERT_EQUAL(nThreads * nLines - 1, *counters.rbegin());
        CPPUNIT_ASSERT_EQUAL(size_t(nThreads * nLines), messages.size());
    }

    void testSilentUntilStarted()
    {
        theLogger.m_nCount = 0;
        theLogger.m_nLevel = 0;
        theLogger.m_strPath.clear();
        for (int i = 0; i < 10000; ++i)
            theLogger.Log(4000, u"< %s", "CTask::RebuildDuration");
        CPPUNIT_ASSERT_EQUAL(0, theLogger.m_nCount);
        CPPUNIT_ASSERT(theLogger.m_strLast.isEmpty());
        // Level 0 passes a threshold of 0: 0 / 1000 is not greater than 0.
        theLogger.Log(999, u"fine detail");
        CPPUNIT_ASSERT_EQUAL(1, theLogger.m_nCount);
    }

    void testLevelThreshold()
    {
        const struct {
            const char* pszName;
            int nThreshold;
            unsigned nLevel;
            bool bWritten;
        } cases[] = {
            {"exit above threshold 4", 4, 5000, false},
            {"4999 counts as 4", 4, 4999, true},
            {"entry at threshold 4", 4, 4000, true},
            {"6500 counts as 6", 6, 6500, true},
            {"7000 above threshold 6", 6, 7000, false},
            {"threshold 7 shows exits", 7, 7000, true},
            {"negative threshold lets everything through", -1, 9000, true},
            {"negative threshold, highest level", -1, 0xFFFFFFFFu, true},
            {"threshold 0 blocks information", 0, 1000, false},
        };
        const QString strPath = TestFolder("level") + QStringLiteral("/Kalmoro.log");
        QDir().mkpath(TestFolder("level"));
        for (const auto& c : cases) {
            QFile::remove(strPath);
            theLogger.m_nCount = 0;
            theLogger.m_nLevel = c.nThreshold;
            theLogger.m_strPath = strPath;
            theLogger.m_strLast.clear();
            theLogger.m_strPrevious.clear();
            theLogger.Log(c.nLevel, u"\tOptimum -> %d", 42);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bWritten ? 1 : 0, theLogger.m_nCount);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bWritten ? qsizetype(1) : qsizetype(0),
                                         ReadLines(strPath).size());
        }
    }

    void testLineFormat()
    {
        const QString strPath = TestFolder("format") + QStringLiteral("/Kalmoro.log");
        QDir().mkpath(TestFolder("format"));
        theLogger.m_nCount = 0;
        theLogger.m_nLevel = 9;
        theLogger.m_strPath = strPath;
        theLogger.Log(4000, u"< %s-%d", QStringLiteral("CMainFrame::PreSettings"), 3);
        theLogger.Log(6500, u"\t------------- Block %d -------------", 2);

        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        CPPUNIT_ASSERT(bytes.endsWith("\r\n"));
        const QStringList lines = ReadLines(strPath);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), lines.size());
        static const QRegularExpression timeStamp(
            QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3} ,"));
        CPPUNIT_ASSERT(timeStamp.match(lines[0]).hasMatch());
        CPPUNIT_ASSERT_EQUAL(std::string(",0, 4000, < CMainFrame::PreSettings-3"), Tail(lines[0]).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string(",1, 6500, \t------------- Block 2 -------------"),
                             Tail(lines[1]).toStdString());
    }

    void testRepeatsAreDroppedButCounted()
    {
        const QString strPath = TestFolder("repeats") + QStringLiteral("/Kalmoro.log");
        QDir().mkpath(TestFolder("repeats"));
        theLogger.m_nCount = 0;
        theLogger.m_nLevel = 4;
        theLogger.m_strPath = strPath;
        for (const char16_t* pszMessage : {u"A", u"A", u"B", u"A", u"C", u"C", u"A"})
            theLogger.Log(1000, pszMessage);
        const QStringList lines = ReadLines(strPath);
        const char* expected[] = {",0, 1000, A", ",2, 1000, B", ",4, 1000, C", ",6, 1000, A"};
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), lines.size());
        for (int i = 0; i < 4; ++i)
            CPPUNIT_ASSERT_EQUAL(std::string(expected[i]), Tail(lines[i]).toStdString());
        CPPUNIT_ASSERT_EQUAL(7, theLogger.m_nCount);
    }

    void testSuppressedMessageDoesNotBecomeLast()
    {
        const QString strPath = TestFolder("suppressed") + QStringLiteral("/Kalmoro.log");
        QDir().mkpath(TestFolder("suppressed"));
        theLogger.m_nCount = 0;
        theLogger.m_nLevel = 4;
        theLogger.m_strPath = strPath;
        for (const char16_t* pszMessage : {u"A", u"B", u"B", u"B"})
            theLogger.Log(4000, pszMessage);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), ReadLines(strPath).size());
        CPPUNIT_ASSERT_EQUAL(std::string("B"), theLogger.m_strLast.toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("A"), theLogger.m_strPrevious.toStdString());
        CPPUNIT_ASSERT_EQUAL(4, theLogger.m_nCount);
    }

    void testMissingFolder()
    {
        const QString strFolder = TestFolder("missing");
        const QString strPath = strFolder + QStringLiteral("/Kalmoro.log");
        theLogger.m_nCount = 0;
        theLogger.m_nLevel = 5;
        theLogger.m_strPath = strPath;
        theLogger.Log(4000, u"< %s", "CX::One");
        theLogger.Log(5000, u" >%s", "CX::One");
        CPPUNIT_ASSERT_EQUAL(2, theLogger.m_nCount);
        CPPUNIT_ASSERT(!QFile::exists(strPath));

        // Once the folder exists, the remembered messages still suppress their repeats.
        CPPUNIT_ASSERT(QDir().mkpath(strFolder));
        theLogger.Log(4000, u"< %s", "CX::One");
        theLogger.Log(4000, u"< %s", "CX::Two");
        const QStringList lines = ReadLines(strPath);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), lines.size());
        CPPUNIT_ASSERT_EQUAL(std::string(",3, 4000, < CX::Two"), Tail(lines[0]).toStdString());
    }

    void testLongMessagesAreCut()
    {
        const QString strPath = TestFolder("long") + QStringLiteral("/Kalmoro.log");
        QDir().mkpath(TestFolder("long"));
        theLogger.m_nCount = 0;
        theLogger.m_nLevel = 1;
        theLogger.m_strPath = strPath;
        theLogger.Log(1000, u"%s", QString(5000, u'x'));
        CPPUNIT_ASSERT_EQUAL(qsizetype(4096), theLogger.m_strLast.size());
        // The line is cut at 4095 characters, its end included.
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        CPPUNIT_ASSERT_EQUAL(qsizetype(4095), bytes.size());
        CPPUNIT_ASSERT(bytes.endsWith('x'));
    }

    void testTraceScope()
    {
        const QString strPath = TestFolder("scope") + QStringLiteral("/Kalmoro.log");
        QDir().mkpath(TestFolder("scope"));
        theLogger.m_nCount = 0;
        theLogger.m_strPath = strPath;
        const struct {
            const char* pszName;
            int nThreshold;
            bool bInner;
            const char* pszExpected;
        } cases[] = {
            {"entry and exit", 5, false, ",0, 4000, < CPack::Rebuild|,1, 5000,  >CPack::Rebuild"},
            {"entry only", 4, false, ",0, 4000, < CPack::Rebuild"},
            {"inner step, entry only", 6, true, ",0, 6000, < CPack::Rebuild"},
            {"inner step, both", 7, true, ",0, 6000, < CPack::Rebuild|,1, 7000,  >CPack::Rebuild"},
            {"silent", 3, false, ""},
        };
        for (const auto& c : cases) {
            QFile::remove(strPath);
            theLogger.m_nCount = 0;
            theLogger.m_nLevel = c.nThreshold;
            theLogger.m_strLast.clear();
            theLogger.m_strPrevious.clear();
            {
                CTraceScope scope(u"CPack::Rebuild", c.bInner ? 6000 : 4000, c.bInner ? 7000 : 5000);
            }
            QStringList tails;
            for (const QString& strLine : ReadLines(strPath))
                tails.append(Tail(strLine));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), tails.join(u'|').toStdString());
        }
    }

private:
    struct {
        int m_nCount = 0;
        int m_nLevel = 0;
        QString m_strPath;
        QString m_strLast;
        QString m_strPrevious;
    } m_saved;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLoggerTest, "Foundation");
