// The Random suite's draws: the 15-bit generator against the run time's known sequence and
// range, the draw by weight against a plain expansion of the weights, the default weights'
// total; the delay drawn for a link's delay change in the project's duration unit; and a
// suite's report notes in the XML report.
#include "BaseTestCase/RandomDraw.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Task.h"
#include "BaseTestCase/RandomTestCase.h"
#include "BaseTestCase/RunRegistry.h"
#include "BaseTestCase/SuiteReportNotes.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Adds two notes, one with characters that need escaping.
class CNotesTestCase : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CNotesTestCase);
    CPPUNIT_TEST(testAddNotes);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAddNotes()
    {
        AddSuiteReportNote(QStringLiteral("seed"), QStringLiteral("4711"));
        AddSuiteReportNote(QStringLiteral("kinds"), QStringLiteral("0 <a> & b"));
    }
};

// The Random suite's draws on a document of its own, without running the suite.
class CRandomProbe : public CRandomTestCase
{
public:
    void runTest() override {}
};
} // namespace

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CNotesTestCase, "SelfTestNotes");

class CRandomDrawTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRandomDrawTest);
    CPPUNIT_TEST(testKnownSequence);
    CPPUNIT_TEST(testRangeAndSeed);
    CPPUNIT_TEST(testDrawAgainstExpansion);
    CPPUNIT_TEST(testDefaultWeights);
    CPPUNIT_TEST(testDelayChangeInProjectUnit);
    CPPUNIT_TEST(testReportNotes);
    CPPUNIT_TEST_SUITE_END();

public:
    // After srand(1) the run time's rand() gives 41, 18467, 6334, ...
    void testKnownSequence()
    {
        CRandom15 random;
        for (int nExpected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464})
            CPPUNIT_ASSERT_EQUAL(nExpected, random.Next());
    }

    // Every value lies in 0..32767 and the whole range is reached; one seed, one sequence.
    void testRangeAndSeed()
    {
        CRandom15 first(20261216);
        CRandom15 second(20261216);
        int nMin = 32767;
        int nMax = 0;
        for (int i = 0; i < 200000; ++i) {
            const int n = first.Next();
            CPPUNIT_ASSERT_EQUAL(n, second.Next());
            CPPUNIT_ASSERT(n >= 0 && n <= 32767);
            nMin = std::min(nMin, n);
            nMax = std::max(nMax, n);
        }
        CPPUNIT_ASSERT_EQUAL(0, nMin);
        CPPUNIT_ASSERT_EQUAL(32767, nMax);
        first.Seed(7);
        second.Seed(8);
        CPPUNIT_ASSERT(first.Next() != second.Next());
    }

    // Random weight tables (zeros included): every f below the total draws the kind that a
    // list holding each kind as often as its weight has at position f.
    void testDrawAgainstExpansion()
    {
        CRandom15 random(99);
        for (int nTable = 0; nTable < 200; ++nTable) {
            std::array<int, 96> weights{};
            std::vector<int> expansion;
            for (int k = 0; k < 96; ++k) {
                weights[size_t(k)] = random.Next() % 4 == 0 ? 0 : random.Next() % 30;
                for (int i = 0; i < weights[size_t(k)]; ++i)
                    expansion.push_back(k);
            }
            const int nTotal = int(expansion.size());
            for (int f = 0; f < nTotal; ++f)
                CPPUNIT_ASSERT_EQUAL(expansion[size_t(f)], DrawKindByWeight(weights, f));
            CPPUNIT_ASSERT_EQUAL(-1, DrawKindByWeight(weights, nTotal));
            CPPUNIT_ASSERT_EQUAL(-1, DrawKindByWeight(weights, -1));
        }
    }

    // The defaults add up to 3795; kinds 39, 48 and 92 to 95 are never drawn by default.
    void testDefaultWeights()
    {
        int nTotal = 0;
        for (int k = 0; k < 96; ++k)
            nTotal += RandomDefaultWeight(k);
        CPPUNIT_ASSERT_EQUAL(3795, nTotal);
        const std::pair<int, int> cases[] = {{0, 200}, {1, 100}, {10, 25}, {13, 20}, {39, 0},  {41, 80},
                                             {48, 0},  {57, 10}, {56, 5},  {69, 50}, {81, 50}, {84, 200},
                                             {87, 100}, {89, 80}, {93, 0},  {96, 0},  {-1, 0}};
        for (const auto& [nKind, nWeight] : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nKind), nWeight, RandomDefaultWeight(nKind));
    }

    // A link's delay change draws 50 to 149 % of the task's duration (or 0) and writes it in
    // the project's duration unit: minutes, hours, a day of 86400 seconds for codes 2 and 3,
    // a week of 604800, whatever the task's working day or week. A text in the task's own
    // unit (a day of 8 hours) lies three times higher, outside the band.
    void testDelayChangeInProjectUnit()
    {
        struct SCase {
            int nScalePosDuration;
            qint64 nUnitSeconds;
            qint64 nDuration;
        };
        const SCase cases[] = {
            {0, 60, 8 * nHour},       {1, 3600, 16 * nHour},     {2, nDay, 4 * 8 * nHour},
            {3, nDay, 4 * 8 * nHour}, {3, nDay, 10 * 8 * nHour}, {4, 7 * nDay, 15 * 8 * nHour},
        };
        for (const SCase& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            CTask* pTask = fx.model.AddTask(fx.Main(), 20, July2024(8) + 8 * nHour, c.nDuration);
            fx.Main()->GetConfig()->m_nScalePosDuration = c.nScalePosDuration;
            CRandomProbe probe;
            probe.m_pKalmoroDoc = &fx.doc;
            const double dUnit = double(c.nUnitSeconds);
            const double dLow = 0.5 * double(pTask->GetDuration()) / dUnit - 0.005;
            const double dHigh = 1.49 * double(pTask->GetDuration()) / dUnit + 0.005;
            bool bNonZero = false;
            for (int i = 0; i < 200; ++i) {
                const QString strText = probe.RandomDelayChangeText(pTask);
                const std::string strCase =
                    "unit code " + std::to_string(c.nScalePosDuration) + ": " + strText.toStdString();
                bool bNumber = false;
                const double dValue = std::abs(strText.toDouble(&bNumber));
                CPPUNIT_ASSERT_MESSAGE(strCase, bNumber);
                CPPUNIT_ASSERT_MESSAGE(strCase, dValue == 0.0 || (dValue >= dLow && dValue <= dHigh));
                bNonZero = bNonZero || dValue != 0.0;
            }
            CPPUNIT_ASSERT(bNonZero);
        }
    }

    // A suite's notes stand at the end of the report, escaped; the next run starts without them.
    void testReportNotes()
    {
        QTemporaryDir folder;
        const QString strReport = folder.filePath(QStringLiteral("report.xml"));
        CPPUNIT_ASSERT_EQUAL(0, RunRegistry(QStringLiteral("SelfTestNotes"), strReport));
        QFile file(strReport);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        const QByteArray report = QString::fromUtf8(file.readAll())
                                      .replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"))
                                      .toUtf8();
        CPPUNIT_ASSERT_MESSAGE(report.toStdString(),
                               report.contains("<Notes><Note name=\"seed\">4711</Note><Note name=\"kinds\">0 "
                                               "&lt;a&gt; &amp; b</Note></Notes>"));
        CPPUNIT_ASSERT(report.indexOf("<Notes>") > report.indexOf("</Statistics>"));
        file.close();
        const QString strPassing = folder.filePath(QStringLiteral("passing.xml"));
        CPPUNIT_ASSERT_EQUAL(0, RunRegistry(QStringLiteral("SelfTestPassing"), strPassing));
        QFile passing(strPassing);
        CPPUNIT_ASSERT(passing.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(!passing.readAll().contains("<Notes>"));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRandomDrawTest, "SelfTest");
