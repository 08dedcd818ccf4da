#include "BaseCalss/document/RootTypeReference.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{

constexpr int nKindTaskOk = 23226;
constexpr int nKindOpen = 23293;

// A task with plain dates (no calendar), for gap arithmetic.
CTask* AddPlainTask(CDocumentFixture& fx, CPack* pParent, qint64 nId, qint64 timeStart, qint64 timeFinish)
{
    CTask* pTask = fx.model.AddTask(pParent, nId, timeStart, 0);
    pTask->m_timeFinish = timeFinish;
    return pTask;
}

// An external finish_start link between two tasks, by UUID, held by the main pack.
CSerial* AddExternal(CDocumentFixture& fx, const CTask* pStart, const CTask* pFinish, qint64 nDelay)
{
    auto* pSerial = new CSerial;
    pSerial->m_strStartUuid = pStart->m_strUUID;
    pSerial->m_strFinishUuid = pFinish->m_strUUID;
    pSerial->m_nDelayTime = nDelay;
    fx.Main()->AddSerial(pSerial);
    return pSerial;
}

// A server record of a cross-project link.
CSerial* AddRecord(CDocumentFixture& fx, const QString& strStart, const QString& strFinish, qint64 nDelay)
{
    auto* pRecord = new CSerial;
    pRecord->m_strStartUuid = strStart;
    pRecord->m_strFinishUuid = strFinish;
    pRecord->m_nDelayTime = nDelay;
    fx.doc.m_aDBLinks.Add(pRecord);
    return pRecord;
}

} // namespace

class CUpdateTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CUpdateTest);
    CPPUNIT_TEST(testDBSerialDelays);
    CPPUNIT_TEST(testDBSerialNegativeGaps);
    CPPUNIT_TEST(testDBSerialDropsLinkWithoutEnd);
    CPPUNIT_TEST(testDBSerialMissingNeighbour);
    CPPUNIT_TEST(testUpdateDocumentStatusDate);
    CPPUNIT_TEST(testUpdateDocumentInsideBracket);
    CPPUNIT_TEST(testUpdateDocumentWarnings);
    CPPUNIT_TEST(testRestoryMainPlan);
    CPPUNIT_TEST(testFocusAndStatusBar);
    CPPUNIT_TEST(testRootTypeReference);
    CPPUNIT_TEST_SUITE_END();

public:
    // Both tasks loaded: the link never asks for more than the gap the tasks have.
    void testDBSerialDelays()
    {
        static const struct {
            const char* name;
            int nGapDays;
            qint64 nRecordDays;
            qint64 nExpectedDays;
        } cases[] = {
            {"2 days apart, record 3 days", 2, 3, 2},
            {"4 days apart, record 3 days", 4, 3, 3},
            {"3 days apart, record 3 days", 3, 3, 3},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            CTask* pA = AddPlainTask(fx, fx.Main(), 11, July2024(1), July2024(2));
            CTask* pB = AddPlainTask(fx, fx.Main(), 12, July2024(2 + c.nGapDays), July2024(10));
            CSerial* pLink = AddExternal(fx, pA, pB, 0);
            AddRecord(fx, pA->m_strUUID, pB->m_strUUID, c.nRecordDays * nDay);
            fx.doc.UpdateDBSerial();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpectedDays * nDay, pLink->m_nDelayTime);
        }
        // Without a record the delay is the gap.
        CDocumentFixture fx;
        CTask* pA = AddPlainTask(fx, fx.Main(), 11, July2024(1), July2024(2));
        CTask* pB = AddPlainTask(fx, fx.Main(), 12, July2024(5), July2024(10));
        CSerial* pLink = AddExternal(fx, pA, pB, 7 * nDay);
        fx.doc.UpdateDBSerial();
        CPPUNIT_ASSERT_EQUAL(3 * nDay, pLink->m_nDelayTime);
    }

    // Overlapping tasks (a negative gap): the link keeps the gap when its own delay asks for
    // less overlap than the tasks have, or when the record asks for more; otherwise the
    // record's delay stands.
    void testDBSerialNegativeGaps()
    {
        static const struct {
            const char* name;
            int nGapDays;
            qint64 nOwnDays;
            qint64 nRecordDays;
            qint64 nExpectedDays;
        } cases[] = {
            {"own delay 0 above the gap", -2, 0, -5, -2},
            {"own delay below the gap", -2, -3, -5, -5},
            {"own delay equal to the gap", -2, -2, -5, -5},
            {"gap below the record", -2, -3, -1, -2},
            {"positive record", -2, -3, 3, -2},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            CTask* pA = AddPlainTask(fx, fx.Main(), 11, July2024(1), July2024(10));
            CTask* pB = AddPlainTask(fx, fx.Main(), 12, July2024(10 + c.nGapDays), July2024(20));
            CSerial* pLink = AddExternal(fx, pA, pB, c.nOwnDays * nDay);
            AddRecord(fx, pA->m_strUUID, pB->m_strUUID, c.nRecordDays * nDay);
            fx.doc.UpdateDBSerial();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpectedDays * nDay, pLink->m_nDelayTime);
        }
    }

    void testDBSerialDropsLinkWithoutEnd()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pSub = fx.Main()->GetPackById(10);
        CTask* pA = fx.Task(11);
        CTask* pGone = AddPlainTask(fx, pSub, 20, July2024(5), July2024(6));
        auto* pSerial = new CSerial;
        pSerial->m_strStartUuid = pA->m_strUUID;
        pSerial->m_strFinishUuid = pGone->m_strUUID;
        pSub->AddSerial(pSerial);
        pSub->UnregisterShape(pGone);
        pSub->m_tasks.Remove(pGone);
        delete pGone;
        // The next bracket with after-column 9 removes it.
        CPPUNIT_ASSERT(fx.Run(nKindTaskOk, [] {}));
        CPPUNIT_ASSERT(pSub->m_sortSerials.IsEmpty());
    }

    void testDBSerialMissingNeighbour()
    {
        CDocumentFixture fx;
        CTask* pB = AddPlainTask(fx, fx.Main(), 12, July2024(10), July2024(12));
        CTask* pC = AddPlainTask(fx, fx.Main(), 13, July2024(1), July2024(3));
        // Predecessor in a project that is not loaded; its stored anchor is 5 July.
        CSerial* pRecord = AddRecord(fx, QStringLiteral("not-loaded"), pB->m_strUUID, nDay);
        pRecord->m_nTimeOtherEnd = July2024(5);
        // Successor not loaded either way: C's successor slack from the stored anchor 8 July.
        CSerial* pNext = AddRecord(fx, pC->m_strUUID, QStringLiteral("elsewhere"), 0);
        pNext->m_nTimeOtherEnd = July2024(8);
        fx.doc.UpdateDBSerial();
        CPPUNIT_ASSERT_EQUAL(1, pB->m_bDBPreviousMissing);
        CPPUNIT_ASSERT_EQUAL(0, pB->m_bDBNextMissing);
        CPPUNIT_ASSERT_EQUAL(5 * nDay - nDay, pB->m_timeDBReserveBefore);
        CPPUNIT_ASSERT_EQUAL(CShape::timeNoDate, pB->m_timeDBReserveAfter);
        CPPUNIT_ASSERT_EQUAL(1, pC->m_bDBNextMissing);
        CPPUNIT_ASSERT_EQUAL(5 * nDay, pC->m_timeDBReserveAfter);
        // Without records every task gets its fields back.
        fx.doc.m_aDBLinks.RemoveAll();
        fx.doc.UpdateDBSerial();
        CPPUNIT_ASSERT_EQUAL(0, pB->m_bDBPreviousMissing);
        CPPUNIT_ASSERT_EQUAL(CShape::timeNoDate, pC->m_timeDBReserveAfter);
    }

    void testUpdateDocumentStatusDate()
    {
        static const struct {
            const char* name;
            qint64 timeStatus;
            qint64 timeMainFinish;
            qint64 timeExpected;
        } cases[] = {
            {"last week moves to today", July2024(8), July2024(20), July2024(15)},
            {"after today stays", July2024(18), July2024(20), July2024(18)},
            {"ended before today stops at the end", July2024(1), July2024(12), July2024(12)},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            g_timeTestFixedStart = July2024(15);
            g_settings.Calendar.bUpdateControlTime = true;
            fx.Main()->m_timeStatus = c.timeStatus;
            fx.Main()->m_timeFinish = c.timeMainFinish;
            fx.Main()->m_timeLastFinish = c.timeMainFinish;
            const bool bDone = fx.doc.UpdateDocument(false, false, nKindOpen);
            g_timeTestFixedStart = 0;
            CPPUNIT_ASSERT_MESSAGE(c.name, bDone);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.timeExpected, fx.Main()->m_timeStatus);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.timeExpected, fx.Base()->m_pLineControl->m_time);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, fx.Main()->m_timeStart, fx.Base()->m_pLineStart->m_time);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, fx.Main()->m_timeFinish, fx.Base()->m_pLineFinish->m_time);
            CPPUNIT_ASSERT(!fx.doc.IsCommandOpen());
        }
        // Switched off: the status date stays.
        CDocumentFixture fx;
        fx.BuildProject();
        g_settings.Calendar.bUpdateControlTime = false;
        fx.Main()->m_timeStatus = July2024(2);
        CPPUNIT_ASSERT(fx.doc.UpdateDocument(false, true, nKindOpen));
        CPPUNIT_ASSERT_EQUAL(July2024(2), fx.Main()->m_timeStatus);
        CPPUNIT_ASSERT(fx.doc.IsModified());
    }

    void testUpdateDocumentInsideBracket()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPPUNIT_ASSERT(fx.doc.BeginCommand(nKindTaskOk));
        CPPUNIT_ASSERT(!fx.doc.UpdateDocument(true, true, nKindOpen));
        CPPUNIT_ASSERT(fx.doc.EndCommand(nKindTaskOk, false));
    }

    // Warnings are posted before the bracket, so the view shows them after the load.
    void testUpdateDocumentWarnings()
    {
        // A step finer in the pool than in the project: warning 3, times rebuilt, modified.
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Main()->m_config.Get().m_nStepTime = 3600;
        fx.journal.Clear();
        CPPUNIT_ASSERT(fx.doc.UpdateDocument(false, false, nKindOpen));
        CPPUNIT_ASSERT_EQUAL(std::string("post 1109 3"), fx.journal.From().first().toStdString());
        CPPUNIT_ASSERT(fx.journal.From().indexOf(QStringLiteral("freeze")) > 0);
        CPPUNIT_ASSERT(fx.Main()->m_config.Peek().m_nStepTime < 3600);
        CPPUNIT_ASSERT(fx.doc.IsModified());
        // Nothing to report: no warning, not modified.
        fx.journal.Clear();
        CPPUNIT_ASSERT(fx.doc.UpdateDocument(true, false, nKindOpen));
        CPPUNIT_ASSERT(!fx.journal.From().join(u' ').contains(QStringLiteral("1109")));
        CPPUNIT_ASSERT(!fx.doc.IsModified());
        // A project of the application's pool holding its own, different copy: warning 0.
        CDocumentFixture own;
        own.BuildProject();
        own.Main()->SetReference(0, own.model.Pool());
        own.journal.Clear();
        CPPUNIT_ASSERT(own.doc.UpdateDocument(false, false, nKindOpen));
        CPPUNIT_ASSERT(own.journal.From().contains(QStringLiteral("post 1109 0")));
        CPPUNIT_ASSERT_EQUAL(0, own.Main()->m_nReferenceMode);
    }

    void testRestoryMainPlan()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPPUNIT_ASSERT(!fx.doc.RestoryMainPlan());
        const QByteArray bytes = fx.Bytes();
        CPPUNIT_ASSERT(bytes == fx.Bytes());

        CPack* pSub = fx.Main();
        CPlan* pPlan = pSub->AddPlan(QStringLiteral("loaded"));
        CPPUNIT_ASSERT(pPlan);
        fx.doc.m_mapProjectId.SetAt(1, 501);
        fx.doc.m_mapPlanTemp.SetAt(1, pPlan->m_nId);
        fx.doc.m_mapPlanSelect.SetAt(1, 0);
        fx.doc.m_mapPlanTemp.SetAt(777, 1); // a pack id without a pack
        CPPUNIT_ASSERT(fx.doc.RestoryMainPlan());
        CPPUNIT_ASSERT(pSub->m_plans.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qint64(0), pSub->m_nPlanSelect);
        CPPUNIT_ASSERT(fx.doc.m_mapPlanTemp.IsEmpty() && fx.doc.m_mapPlanSelect.IsEmpty());
    }

    void testFocusAndStatusBar()
    {
        CDocumentFixture fx;
        fx.Main()->m_config.Get().m_nScalePosTime = 7;
        fx.doc.UpdateStatusBar();
        fx.doc.UpdateDialogFocus();
        fx.panel.m_bBarVisible = false;
        fx.doc.UpdateDialogFocus();
        CPPUNIT_ASSERT_EQUAL(std::string("zoom 7 | focus panel | focus view"),
                             fx.journal.From().join(QStringLiteral(" | ")).toStdString());
    }

    void testRootTypeReference()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Main()->m_nTypeReference = 0;
        CPPUNIT_ASSERT_EQUAL(0, GetRootTypeReference(fx.Task(12)));
        fx.Main()->m_nTypeReference = 1;
        CPPUNIT_ASSERT_EQUAL(1, GetRootTypeReference(fx.Task(12)));
        CPPUNIT_ASSERT_EQUAL(0, GetRootTypeReference(nullptr));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CUpdateTest, "Document");
