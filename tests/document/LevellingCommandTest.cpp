// The document's levelling command: bracket 23250 around the levelling pass with the
// progress bar living around the bracket. Ben (1401) is an employee of the fixture pool.
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/formats/MsProjectExport.h"
#include "BaseCalss/formats/MsProjectXml.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFixture.h"

#include "foundation/DateTimeText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int nBen = 1401;
constexpr int nCrew = 11003;

qint64 At(int nDay, int nHourOfDay)
{
    return July2024(nDay) + nHourOfDay * nHour;
}

void Assign(CTask* pTask, int nKind, int nId)
{
    AddTestAssignment(pTask, nKind, nId, pTask->GetDuration());
}

// Ben's three one-day tasks all on Monday 1 July in a project that runs to Friday 12 July.
void BuildOverload(CDocumentFixture& fx)
{
    CPack* pMain = fx.Main();
    pMain->m_timeStart = At(1, 8);
    pMain->m_timeStatus = At(1, 8);
    for (int n = 0; n < 3; ++n)
        Assign(fx.model.AddTask(pMain, 11 + n, At(1, 8), 8 * nHour), typeResourceEmployee, nBen);
    pMain->m_timeFinish = At(12, 17);
}

// A chain of Ben's tasks Monday to Wednesday, with the status date on Wednesday: the first
// forward pass ends two days after the project's finish.
void BuildLateChain(CDocumentFixture& fx)
{
    CPack* pMain = fx.Main();
    pMain->m_timeStart = At(1, 8);
    CTask* pPrevious = nullptr;
    for (int n = 0; n < 3; ++n) {
        CTask* pTask = fx.model.AddTask(pMain, 11 + n, At(1 + n, 8), 8 * nHour);
        Assign(pTask, typeResourceEmployee, nBen);
        Assign(pTask, typeResourceTeam, nCrew);
        if (pPrevious)
            fx.model.AddLink(pPrevious, pTask);
        pPrevious = pTask;
    }
    Assign(fx.model.AddTask(pMain, 20, At(1, 8), 8 * nHour), typeResourceEmployee, nBen);
    pMain->m_timeFinish = At(3, 17);
    pMain->m_timeStatus = At(3, 8);
}

// The late chain with its first task and Ben's other task pinned on the status date: the two
// overlap there whatever levelling does.
void BuildPinnedOverlap(CDocumentFixture& fx)
{
    BuildLateChain(fx);
    for (const qint64 nId : {11, 20}) {
        CTask* pTask = fx.Task(nId);
        pTask->ChangeStartTime(At(3, 8));
        pTask->m_bFixTime = 1;
    }
}

std::string Text(qint64 t)
{
    return FormatDate(t, u"%d.%m.%Y %H:%M").toStdString();
}

bool Overlap(const CTask* p1, const CTask* p2)
{
    return p1->m_timeStart < p2->m_timeFinish && p2->m_timeStart < p1->m_timeFinish;
}

// The journal's entry of the levelling's progress bar: opened with its two texts.
QString LevellingProgressOpened()
{
    return QStringLiteral("progress open ") + LoadResourceString(nIdsLevelProgressTitle) + QStringLiteral(" | ") +
           LoadResourceString(nIdsLevelProgressText);
}

// The position the progress bar was closed at, -1 when it was not closed.
int ClosedAt(const CDocumentJournal& journal)
{
    for (const QString& strEntry : journal.m_entries) {
        if (strEntry.startsWith(QStringLiteral("progress close ")))
            return strEntry.mid(15).toInt();
    }
    return -1;
}
} // namespace

class CLevellingCommandTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLevellingCommandTest);
    CPPUNIT_TEST(testLevellingOneUndoStep);
    CPPUNIT_TEST(testRefusedLevellingLeavesExactBytes);
    CPPUNIT_TEST(testAcceptedExtensionRuns);
    CPPUNIT_TEST(testRefusedBracketClosesProgress);
    CPPUNIT_TEST(testSameProjectSameDates);
    CPPUNIT_TEST(testFinishFollowsLevelledTasks);
    CPPUNIT_TEST(testOverloadLeftIsReported);
    CPPUNIT_TEST(testExtensionInCalendarDays);
    CPPUNIT_TEST(testStatusTextSaysWhatLevellingCameTo);
    CPPUNIT_TEST(testNothingToLevelKeepsTheDates);
    CPPUNIT_TEST_SUITE_END();

public:
    void testLevellingOneUndoStep()
    {
        CDocumentFixture fx;
        BuildOverload(fx);
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.BuildOptimization(fx.Main());
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        CPPUNIT_ASSERT(!fx.doc.IsCommandOpen());
        CPPUNIT_ASSERT(!Overlap(fx.Task(11), fx.Task(12)));
        CPPUNIT_ASSERT(!Overlap(fx.Task(11), fx.Task(13)));
        CPPUNIT_ASSERT(!Overlap(fx.Task(12), fx.Task(13)));
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        // The bar opens before the bracket, one message is pumped inside it, and the bar
        // closes last, at the levelling's final position.
        const QStringList entries = fx.journal.m_entries;
        CPPUNIT_ASSERT(!LoadResourceString(nIdsLevelProgressTitle).isEmpty());
        CPPUNIT_ASSERT(!LoadResourceString(nIdsLevelProgressText).isEmpty());
        CPPUNIT_ASSERT_EQUAL(LevellingProgressOpened().toStdString(), entries.front().toStdString());
        CPPUNIT_ASSERT(entries.contains(QStringLiteral("pump")));
        CPPUNIT_ASSERT(entries.back().startsWith(QStringLiteral("progress close")));
        const int nClosed = ClosedAt(fx.journal);
        CPPUNIT_ASSERT(nClosed > 1 && nClosed <= 66);
    }

    void testRefusedLevellingLeavesExactBytes()
    {
        CDocumentFixture fx;
        BuildLateChain(fx);
        // An empty bracket of the same kind first, so that its refreshes are in the bytes.
        CPPUNIT_ASSERT(fx.Run(23250, [] {}));
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        fx.boxes.m_answers = {IDNO};
        fx.doc.BuildOptimization(fx.Main());
        CPPUNIT_ASSERT(fx.journal.m_entries.contains(QStringLiteral("box %1").arg(nIdsLevelExtension)));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(MB_YESNO | MB_ICONWARNING,
                             fx.boxes.m_requests.front().nFlags & (MB_TYPEMASK | MB_ICONMASK));
        // The chain ends Friday 17:00 instead of Wednesday 17:00: 48 hours, 2 days.
        const QString strText = fx.boxes.m_requests.front().strText;
        CPPUNIT_ASSERT(!LoadResourceString(nIdsLevelExtension).isEmpty());
        CPPUNIT_ASSERT_EQUAL(FormatResourceString(nIdsLevelExtension, 48.0, 2.0).toStdString(), strText.toStdString());
        CPPUNIT_ASSERT(strText.contains(QStringLiteral("48.00")) && strText.contains(QStringLiteral("2.00")));
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        CPPUNIT_ASSERT(!fx.doc.IsCommandOpen());
        CPPUNIT_ASSERT(fx.journal.m_entries.back().startsWith(QStringLiteral("progress close")));
    }

    void testAcceptedExtensionRuns()
    {
        // Yes extends the project as far as the load needs: Ben's fourth day of work goes
        // after the chain, past the finish the question named, and nothing stays over.
        CDocumentFixture fx;
        BuildLateChain(fx);
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        fx.boxes.m_answers = {IDYES, IDOK};
        fx.doc.BuildOptimization(fx.Main());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(nIdsLevelExtension, fx.boxes.m_requests.front().nMessageId);
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        CPPUNIT_ASSERT(bytes != fx.Bytes());
        // The chain starts at the status date; its links hold.
        CPPUNIT_ASSERT(fx.Task(11)->m_timeStart >= At(3, 8));
        CPPUNIT_ASSERT(fx.Task(12)->m_timeStart >= fx.Task(11)->m_timeFinish);
        CPPUNIT_ASSERT(fx.Task(13)->m_timeStart >= fx.Task(12)->m_timeFinish);
        for (const qint64 nId : {11, 12, 13})
            CPPUNIT_ASSERT(!Overlap(fx.Task(nId), fx.Task(20)));
        CPPUNIT_ASSERT(fx.Task(20)->m_timeFinish > At(5, 17));
    }

    void testRefusedBracketClosesProgress()
    {
        CDocumentFixture fx;
        BuildOverload(fx);
        const QByteArray bytes = fx.Bytes();
        CPPUNIT_ASSERT(fx.doc.BeginCommand(23290));
        fx.journal.Clear();
        fx.doc.BuildOptimization(fx.Main());
        CPPUNIT_ASSERT_EQUAL(LevellingProgressOpened().toStdString(), fx.journal.m_entries.front().toStdString());
        CPPUNIT_ASSERT(fx.journal.m_entries.back() == QStringLiteral("progress close 0"));
        CPPUNIT_ASSERT(!fx.journal.m_entries.contains(QStringLiteral("pump")));
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        fx.doc.EndCommand(23290, false);
    }

    void testSameProjectSameDates()
    {
        // Two documents built alike end with the same dates.
        QList<qint64> results[2];
        for (QList<qint64>& result : results) {
            CDocumentFixture fx;
            BuildOverload(fx);
            for (int n = 0; n < 4; ++n) {
                CTask* pTask = fx.model.AddTask(fx.Main(), 21 + n, At(2, 8), (4 + 2 * n) * nHour);
                Assign(pTask, typeResourceEmployee, nBen);
                if (n > 0)
                    fx.model.AddLink(fx.Task(20 + n), pTask);
            }
            fx.doc.BuildOptimization(fx.Main());
            for (const qint64 nId : {11, 12, 13, 21, 22, 23, 24})
                result << fx.Task(nId)->m_timeStart << fx.Task(nId)->m_timeFinish;
        }
        CPPUNIT_ASSERT(results[0] == results[1]);
    }

    void testFinishFollowsLevelledTasks()
    {
        // After "Yes" to the extension Ben's tasks end on the Monday after: the project's
        // finish, its finish marker and the exported FinishDate follow them.
        CDocumentFixture fx;
        BuildLateChain(fx);
        fx.boxes.m_answers = {IDYES, IDOK};
        fx.doc.BuildOptimization(fx.Main());
        qint64 timeLast = 0;
        for (const qint64 nId : {11, 12, 13, 20})
            timeLast = std::max(timeLast, fx.Task(nId)->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(At(8, 17), timeLast);
        CPPUNIT_ASSERT_EQUAL(timeLast, fx.Main()->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(timeLast, fx.doc.m_pBase->m_pLineFinish->m_time);
        const QByteArray xml = BuildMsProjectBytes(fx.Main(), At(1, 8), LoadMsProjectTemplateText());
        CPPUNIT_ASSERT(xml.contains("FinishDate>2024-07-08T17:00:00<"));
    }

    void testOverloadLeftIsReported()
    {
        // Two of Ben's tasks pinned on the same day: levelling names him and the day he stays
        // over, after the bracket, with a warning.
        CDocumentFixture fx;
        BuildPinnedOverlap(fx);
        fx.boxes.m_answers = {IDYES, IDOK};
        fx.doc.BuildOptimization(fx.Main());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.boxes.m_requests.size());
        const SMessageBoxRequest& report = fx.boxes.m_requests.back();
        CPPUNIT_ASSERT_EQUAL(nIdsLevelOverloadsLeft, report.nMessageId);
        CPPUNIT_ASSERT_EQUAL(MB_OK | MB_ICONWARNING, report.nFlags & (MB_TYPEMASK | MB_ICONMASK));
        const QString strBen = fx.Main()->GetReference()->GetResourceName(typeResourceEmployee, nBen, 0, 0);
        CPPUNIT_ASSERT(!strBen.isEmpty());
        qint64 timeDay = 0;
        for (const qint64 nId : {11, 12, 13}) {
            if (Overlap(fx.Task(nId), fx.Task(20)))
                timeDay = fx.Task(nId)->m_timeStart - fx.Task(nId)->m_timeStart % 86400;
        }
        CPPUNIT_ASSERT(timeDay != 0);
        const QString strLine = FormatResourceString(nIdsLevelOverloadLine, strBen, 1, FormatDate(timeDay));
        CPPUNIT_ASSERT_EQUAL(FormatResourceString(nIdsLevelOverloadsLeft, strLine).toStdString(),
                             report.strText.toStdString());
        CPPUNIT_ASSERT(!fx.doc.IsCommandOpen());
    }

    void testExtensionInCalendarDays()
    {
        // The question names elapsed hours and calendar days (48 hours are 2 calendar days,
        // not 6 working days of 8 hours), and says so.
        CDocumentFixture fx;
        BuildLateChain(fx);
        fx.boxes.m_answers = {IDNO};
        fx.doc.BuildOptimization(fx.Main());
        const QString strText = fx.boxes.m_requests.front().strText;
        CPPUNIT_ASSERT(strText.contains(QStringLiteral("48.00 hours (2.00 calendar days)")));
        // The figure is how far the first forward pass already ends after the project's
        // finish (the chain ends Friday 17:00 instead of Wednesday 17:00), not what levelling
        // will add, and the question says so.
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(),
                               strText.contains(QStringLiteral("already ends 48.00 hours (2.00 calendar days) after "
                                                               "the project's finish")));
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(QStringLiteral("may move its end further")));
    }

    void testStatusTextSaysWhatLevellingCameTo()
    {
        // Levelling is never silent: every overload resolved, or how many resources stay
        // over their capacity (with the warning naming them); a refused extension levels
        // nothing and says nothing.
        const struct {
            const char* name;
            bool bLate;
            QList<qint64> answers;
            QStringList expected;
        } cases[] = {
            {"resolved", false, {}, {LoadResourceString(nIdsLevelDone)}},
            {"overload left", true, {IDYES, IDOK}, {FormatResourceString(nIdsLevelDoneOverloads, 1)}},
            {"refused", true, {IDNO}, {}},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            if (c.bLate)
                BuildPinnedOverlap(fx);
            else
                BuildOverload(fx);
            fx.boxes.m_answers = c.answers;
            fx.doc.BuildOptimization(fx.Main());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.expected.join(u'|').toStdString(),
                                         fx.frame.m_listInformation.join(u'|').toStdString());
        }
        CPPUNIT_ASSERT(LoadResourceString(nIdsLevelDone).startsWith(QStringLiteral("Levelling done")));
    }

    void testNothingToLevelKeepsTheDates()
    {
        // Tasks side by side on Monday with room to Friday 12 July, none with personnel:
        // levelling has nothing to do and leaves every date where the plan had it.
        CDocumentFixture fx;
        CPack* pMain = fx.Main();
        pMain->m_timeStart = At(1, 8);
        pMain->m_timeStatus = At(1, 8);
        CTask* pA = fx.model.AddTask(pMain, 11, At(1, 8), 8 * nHour);
        fx.model.AddTask(pMain, 12, At(1, 8), 8 * nHour);
        fx.model.AddLink(pA, fx.model.AddTask(pMain, 13, At(2, 8), 8 * nHour));
        fx.model.AddTask(pMain, 14, At(1, 8), 16 * nHour);
        pMain->m_timeFinish = At(12, 17);
        CTasks tasks;
        pMain->GetAllTasks(tasks);
        std::vector<std::pair<qint64, qint64>> before;
        for (const CTask* pTask : tasks)
            before.emplace_back(pTask->m_timeStart, pTask->m_timeFinish);
        fx.doc.BuildOptimization(pMain);
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
        size_t i = 0;
        for (const CTask* pTask : tasks) {
            const std::string strName = std::to_string(pTask->m_nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, Text(before[i].first), Text(pTask->m_timeStart));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, Text(before[i].second), Text(pTask->m_timeFinish));
            ++i;
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLevellingCommandTest, "Document");
