// The control-time driver over projects with booked time sheets, calendar "Standard"
// (Mon-Fri 08-12, 13-17; Thursday 3 October 2024 is a holiday): a task with bookings that
// lags behind the status date is cut into its booked and its open part, linked and drawn
// on one row, before the tasks are aligned with the status date.
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "tests/ModelFixture.h"
#include "tests/schedule/TimeSheetFixture.h"
#include "foundation/DateTimeText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <random>
#include <vector>

namespace {

using timesheet::AddEmployee;
using timesheet::H;
using timesheet::Oct;
using timesheet::Text;

// The finish_start link from pA to pB, if any.
const CSerial* LinkBetween(const CTask* pA, const CTask* pB)
{
    for (const CSerial* pSerial : pA->m_serialsNext)
        if (pSerial->m_pFinish == pB)
            return pSerial;
    return nullptr;
}

CTask* TaskWithUuidOtherThan(CPack* pPack, const CTask* pTask)
{
    CTasks list;
    pPack->GetAllTasks(list);
    for (CTask* p : list)
        if (p != pTask && p->m_strUUID == pTask->m_strUUID)
            return p;
    return nullptr;
}

} // namespace

class CSplitTimeSheetTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSplitTimeSheetTest);
    CPPUNIT_TEST(testBookedTaskBehindStatusIsSplit);
    CPPUNIT_TEST(testTasksLeftWhole);
    CPPUNIT_TEST(testSuccessorFollowsOpenPart);
    CPPUNIT_TEST(testGeneratedProjects);
    CPPUNIT_TEST_SUITE_END();

public:
    // 16 hours from Tue 08:00, Tuesday booked (8 hours), 8 hours open; status Wed 12:00.
    // The booked part keeps Tuesday and is complete; the open part starts at the status
    // date: Wed 13:00-17:00, Thursday is a holiday, Fri 08:00-12:00.
    void testBookedTaskBehindStatusIsSplit()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        fx.Root()->m_timeStatus = Oct(2, 12);
        CTask* pTask = fx.AddTask(fx.Root(), 2, Oct(1, 8), 16 * H);
        pTask->m_strUUID = QStringLiteral("5c3a1f0e-0000-4000-8000-000000000002");
        CResourceVirtual* pVirtual = AddEmployee(pTask, 1101, 16 * H);
        pVirtual->GetTimeSheets().AddPeriod(Oct(1, 8), Oct(1, 12), 1);
        pVirtual->GetTimeSheets().AddPeriod(Oct(1, 13), Oct(1, 17), 1);
        pVirtual->m_nVolumeOpen = 8 * H;
        pTask->SetPercent(0.5);
        fx.Root()->UpdateTimeFromChildren();
        CPPUNIT_ASSERT(pTask->GetProgressTime() < fx.Root()->m_timeStatus);

        fx.Root()->BuildSplitTimeSheet();

        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.Root()->m_tasks.GetCount());
        CTask* pOpen = TaskWithUuidOtherThan(fx.Root(), pTask);
        CPPUNIT_ASSERT(pOpen);
        CPPUNIT_ASSERT_EQUAL(qint64(3), pOpen->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("same row", qint32(1), pOpen->m_bSubItem);
        const CSerial* pLink = LinkBetween(pTask, pOpen);
        CPPUNIT_ASSERT_MESSAGE("the parts are linked", pLink);
        CPPUNIT_ASSERT_EQUAL(0, int(pLink->m_nTypeLink));

        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pTask->m_dPercent, 1e-12);
        CPPUNIT_ASSERT_EQUAL(8 * H, pTask->m_resource.GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(Text(Oct(1, 8)), Text(pTask->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(1, 17)), Text(pTask->m_timeFinish));

        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pOpen->m_dPercent, 1e-12);
        CPPUNIT_ASSERT_EQUAL(8 * H, pOpen->m_resource.GetLabourIntensity());
        CPPUNIT_ASSERT(!pOpen->HasEmployeeTimeSheet());
        CPPUNIT_ASSERT_EQUAL(Text(Oct(2, 13)), Text(pOpen->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(4, 12)), Text(pOpen->m_timeFinish));

        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.Root()->m_serialsIncompatibl.GetCount());
        CPPUNIT_ASSERT_EQUAL(Text(Oct(4, 12)), Text(fx.Root()->m_timeFinish));
    }

    // Left whole: complete with bookings, bookings with the progress at the status date, begun without bookings (only aligned: its progress moves to the status date).
    void testTasksLeftWhole()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        fx.Root()->m_timeStatus = Oct(2, 12);
        CTask* pComplete = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CResourceVirtual* pBookedAll = AddEmployee(pComplete, 1101, 8 * H);
        pBookedAll->GetTimeSheets().AddPeriod(Oct(1, 8), Oct(1, 17), 1);
        pBookedAll->m_nVolumeOpen = 0;
        pComplete->SetPercent(1.0);
        CTask* pAhead = fx.AddTask(fx.Root(), 3, Oct(1, 8), 16 * H);
        CResourceVirtual* pBookedAhead = AddEmployee(pAhead, 1201, 16 * H);
        pBookedAhead->GetTimeSheets().AddPeriod(Oct(1, 8), Oct(1, 17), 1);
        pBookedAhead->GetTimeSheets().AddPeriod(Oct(2, 8), Oct(2, 12), 1);
        pBookedAhead->m_nVolumeOpen = 4 * H;
        pAhead->SetPercent(0.75); // 12 of 16 hours: progress Wed 12:00, the status date itself
        CTask* pUnbooked = fx.AddTask(fx.Root(), 4, Oct(1, 8), 16 * H);
        AddEmployee(pUnbooked, 1301, 16 * H);
        pUnbooked->SetPercent(0.25); // progress Tue 12:00
        fx.Root()->UpdateTimeFromChildren();
        CPPUNIT_ASSERT_EQUAL(Text(fx.Root()->m_timeStatus), Text(pAhead->GetProgressTime()));

        fx.Root()->BuildSplitTimeSheet();

        CPPUNIT_ASSERT_EQUAL(qsizetype(3), fx.Root()->m_tasks.GetCount());
        CPPUNIT_ASSERT(fx.Root()->m_serials.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(Text(Oct(1, 8)), Text(pComplete->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(1, 17)), Text(pComplete->m_timeFinish));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(1, 8)), Text(pAhead->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(2, 17)), Text(pAhead->m_timeFinish));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.75, pAhead->m_dPercent, 1e-12);
        // The task without bookings is shifted so that its progress sits at Wed 12:00.
        CPPUNIT_ASSERT_EQUAL(16 * H, pUnbooked->m_resource.GetLabourIntensity());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.25, pUnbooked->m_dPercent, 1e-12);
        CPPUNIT_ASSERT_EQUAL(Text(Oct(2, 12)), Text(pUnbooked->GetProgressTime()));
    }

    // The successor of the split task is linked to the open part and moves behind it.
    void testSuccessorFollowsOpenPart()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        fx.Root()->m_timeStatus = Oct(2, 12);
        CTask* pTask = fx.AddTask(fx.Root(), 2, Oct(1, 8), 16 * H);
        CResourceVirtual* pVirtual = AddEmployee(pTask, 1101, 16 * H);
        pVirtual->GetTimeSheets().AddPeriod(Oct(1, 8), Oct(1, 17), 1);
        pVirtual->m_nVolumeOpen = 8 * H;
        pTask->SetPercent(0.5);
        CTask* pNext = fx.AddTask(fx.Root(), 3, Oct(2, 17), 8 * H);
        pTask->m_strUUID = QStringLiteral("5c3a1f0e-0000-4000-8000-000000000002");
        pNext->m_strUUID = QStringLiteral("5c3a1f0e-0000-4000-8000-000000000003");
        fx.AddLink(pTask, pNext);
        fx.Root()->UpdateTimeFromChildren();

        fx.Root()->BuildSplitTimeSheet();

        CTask* pOpen = TaskWithUuidOtherThan(fx.Root(), pTask);
        CPPUNIT_ASSERT(pOpen);
        CPPUNIT_ASSERT(LinkBetween(pTask, pOpen));
        CPPUNIT_ASSERT(LinkBetween(pOpen, pNext));
        CPPUNIT_ASSERT(!LinkBetween(pTask, pNext));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pTask->m_serialsNext.GetCount());
        CPPUNIT_ASSERT_EQUAL(Text(Oct(4, 12)), Text(pOpen->m_timeFinish));
        // Fri 13:00-17:00 and Mon 08:00-12:00.
        CPPUNIT_ASSERT_EQUAL(Text(Oct(4, 13)), Text(pNext->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(7, 12)), Text(pNext->m_timeFinish));
    }

    // Generated projects with bookings run through the timesheet pass and then the driver:
    // every task that was cut is linked finish_start to its open part, which starts after
    // it; the work of the two parts adds up to the work before; the link of every task
    // holds; a second run cuts nothing.
    void testGeneratedProjects()
    {
        std::mt19937 rng(2112);
        int nSplits = 0;
        for (int nRound = 0; nRound < 40; ++nRound) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(1);
            fx.Root()->m_timeStatus = Oct(7 + int(rng() % 3), 8 + int(rng() % 9));
            std::vector<CPack*> packs{fx.Root(), fx.AddPack(fx.Root(), 100)};
            std::vector<CTask*> tasks;
            std::map<const CTask*, qint64> work;
            for (int n = 0; n < 10; ++n) {
                const qint64 nWork = qint64(4 + rng() % 20) * H;
                CTask* pTask = fx.AddTask(packs[rng() % 2], 200 + n, Oct(1 + int(rng() % 10), 8), nWork);
                pTask->m_strUUID = QStringLiteral("5c3a1f0e-0000-4000-8000-%1").arg(200 + n, 12, 10, QChar(u'0'));
                CResourceVirtual* pVirtual = AddEmployee(pTask, 1101 + 100 * int(rng() % 3), nWork);
                if (rng() % 3 != 0) {
                    // Bookings of whole hours from the task's start; open work is the rest
                    // or nothing.
                    const qint64 nBooked = qint64(1 + rng() % 6) * H;
                    const qint64 tFirst = pTask->m_timeStart;
                    pVirtual->GetTimeSheets().AddPeriod(tFirst, tFirst + nBooked, 1);
                    pVirtual->m_nVolumeOpen = rng() % 4 == 0 ? 0 : std::max<qint64>(0, nWork - nBooked);
                    pTask->m_nTimeSheet = 1;
                }
                tasks.push_back(pTask);
            }
            for (int n = 0; n < 6; ++n) {
                CTask* pA = tasks[rng() % tasks.size()];
                CTask* pB = tasks[rng() % tasks.size()];
                if (pA != pB && !LinkBetween(pA, pB) && !LinkBetween(pB, pA) && pA->m_nId < pB->m_nId)
                    fx.AddLink(pA, pB);
            }
            fx.Root()->UpdateTimeFromChildren();
            int nTasks = 0, nDeleted = 0, nRetimed = 0;
            BuildTimeSheet(fx.Root(), nTasks, nDeleted, nRetimed);
            for (CTask* pTask : tasks)
                work[pTask] = pTask->m_resource.GetLabourIntensity();
            std::map<const CTask*, bool> toSplit;
            for (CTask* pTask : tasks)
                toSplit[pTask] = pTask->HasEmployeeTimeSheet() && pTask->m_dPercent != 1.0 &&
                                 pTask->GetProgressTime() < fx.Root()->m_timeStatus;

            fx.Root()->BuildSplitTimeSheet();

            CTasks all;
            fx.Root()->GetAllTasks(all);
            qsizetype nExpected = qsizetype(tasks.size());
            for (CTask* pTask : tasks) {
                const std::string strTask = "round " + std::to_string(nRound) + " task " + std::to_string(pTask->m_nId);
                CTask* pOpen = TaskWithUuidOtherThan(fx.Root(), pTask);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask, toSplit[pTask], pOpen != nullptr);
                if (!pOpen) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask, work[pTask], pTask->m_resource.GetLabourIntensity());
                    continue;
                }
                ++nExpected;
                ++nSplits;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask, pTask->m_pParent, pOpen->m_pParent);
                const CSerial* pLink = LinkBetween(pTask, pOpen);
                CPPUNIT_ASSERT_MESSAGE(strTask + " linked", pLink && pLink->m_nTypeLink == 0);
                CPPUNIT_ASSERT_MESSAGE(strTask + " in order", pOpen->m_timeStart >= pTask->m_timeFinish);
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strTask, 1.0, pTask->m_dPercent, 1e-12);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " work kept", work[pTask],
                                             pTask->m_resource.GetLabourIntensity() +
                                                 pOpen->m_resource.GetLabourIntensity());
                CPPUNIT_ASSERT_MESSAGE(strTask + " open part not before the status date",
                                       pOpen->m_timeStart >= fx.Root()->m_timeStatus);
            }
            CPPUNIT_ASSERT_EQUAL(nExpected, all.GetCount());
            CSerials links;
            fx.Root()->GetAllSerials(links, 6, false);
            for (const CSerial* pSerial : links)
                CPPUNIT_ASSERT_MESSAGE("link holds",
                                       pSerial->m_pFinish->m_timeStart >= pSerial->m_pStart->m_timeFinish +
                                                                              pSerial->m_nDelayTime);
            CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.Root()->m_serialsIncompatibl.GetCount());

            fx.Root()->BuildSplitTimeSheet();
            CTasks again;
            fx.Root()->GetAllTasks(again);
            CPPUNIT_ASSERT_EQUAL_MESSAGE("a second run cuts nothing", all.GetCount(), again.GetCount());
        }
        CPPUNIT_ASSERT(nSplits > 20);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSplitTimeSheetTest, "Model");
