// The timesheet pass and the link repair after reported progress, over the calendar
// "Standard" (Mon-Fri 08-12, 13-17; Thursday 3 October 2024 is a holiday).
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "tests/ModelFixture.h"
#include "tests/schedule/TimeSheetFixture.h"
#include "foundation/DateTimeText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <set>
#include <vector>

namespace {

using timesheet::AddEmployee;
using timesheet::H;
using timesheet::Oct;
using timesheet::Text;

bool HasSerial(const CPack* pPack, const CSerial* pSerial)
{
    CSerials list;
    pPack->GetAllSerials(list, 6, false);
    for (const CSerial* p : list)
        if (p == pSerial)
            return true;
    return false;
}

} // namespace

class CBuildSerialTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CBuildSerialTest);
    CPPUNIT_TEST(testPercentFromBookings);
    CPPUNIT_TEST(testAllWorkBooked);
    CPPUNIT_TEST(testOpenWorkMovesFinish);
    CPPUNIT_TEST(testSerialCases);
    CPPUNIT_TEST(testLinksOfSubPacks);
    CPPUNIT_TEST(testTimeSheetPassRepairsLinks);
    CPPUNIT_TEST(testGeneratedNetworks);
    CPPUNIT_TEST_SUITE_END();

public:
    // One period of 8 hours (reported, confirmed by the pass) and 8 hours open: half done.
    void testPercentFromBookings()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pTask = fx.AddTask(fx.Root(), 2, Oct(1, 8), 16 * H);
        CResourceVirtual* pVirtual = AddEmployee(pTask, 1101, 16 * H);
        pVirtual->GetTimeSheets().AddPeriod(Oct(1, 8), Oct(1, 16), 2);
        pVirtual->m_nVolumeOpen = 8 * H;
        pTask->m_nTimeSheet = 1;
        CTask* pOther = fx.AddTask(fx.Root(), 3, Oct(1, 8), 8 * H);
        pOther->m_nTimeSheet = 0;
        fx.Root()->UpdateTimeFromChildren();

        int nTasks = 0, nDeleted = 0, nRetimed = 0;
        BuildTimeSheet(fx.Root(), nTasks, nDeleted, nRetimed);
        CPPUNIT_ASSERT_EQUAL(1, nTasks);
        CPPUNIT_ASSERT_EQUAL(0, nDeleted);
        CPPUNIT_ASSERT_EQUAL(0, nRetimed);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, pTask->m_dPercent, 1e-12);
        CPPUNIT_ASSERT_EQUAL(1, pVirtual->GetTimeSheets().GetHead()->m_nValue);
        CPPUNIT_ASSERT_EQUAL(16 * H, pVirtual->GetVolume());
        CPPUNIT_ASSERT_EQUAL(8 * H, pVirtual->GetVolumeOpen());
        CPPUNIT_ASSERT_EQUAL(16 * H, pTask->m_resource.GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(qint32(0), pTask->m_nTimeSheet);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pOther->m_dPercent, 1e-12);
    }

    // Bookings cover all the work: the task spans its earliest booking to the end of its
    // last one, whichever assignment holds them.
    void testAllWorkBooked()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pTask = fx.AddTask(fx.Root(), 2, Oct(1, 8), 16 * H);
        CResourceVirtual* pFirst = AddEmployee(pTask, 1101, 8 * H);
        pFirst->GetTimeSheets().AddPeriod(Oct(2, 13), Oct(2, 17), 1);
        pFirst->GetTimeSheets().AddPeriod(Oct(4, 8), Oct(4, 12), 2);
        pFirst->m_nVolumeOpen = 0;
        CResourceVirtual* pSecond = AddEmployee(pTask, 1201, 8 * H);
        pSecond->GetTimeSheets().AddPeriod(Oct(2, 8), Oct(2, 12), 1);
        pSecond->m_nVolumeOpen = 0;
        pTask->m_nTimeSheet = 2;
        fx.Root()->UpdateTimeFromChildren();

        int nTasks = 0, nDeleted = 0, nRetimed = 0;
        BuildTimeSheet(fx.Root(), nTasks, nDeleted, nRetimed);
        CPPUNIT_ASSERT_EQUAL(1, nTasks);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pTask->m_dPercent, 1e-12);
        CPPUNIT_ASSERT_EQUAL(8 * H, pFirst->GetVolume());
        CPPUNIT_ASSERT_EQUAL(4 * H, pSecond->GetVolume());
        CPPUNIT_ASSERT_EQUAL(12 * H, pTask->m_resource.GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(Text(Oct(2, 8)), Text(pTask->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(4, 12)), Text(pTask->m_timeFinish));
    }

    // Work still open after the last booking: the finish is where the open work ends.
    void testOpenWorkMovesFinish()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pTask = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H); // planned finish Tue 17:00
        CResourceVirtual* pVirtual = AddEmployee(pTask, 1101, 8 * H);
        pVirtual->GetTimeSheets().AddPeriod(Oct(1, 8), Oct(1, 12), 1);
        pVirtual->GetTimeSheets().AddPeriod(Oct(2, 8), Oct(2, 12), 1);
        pVirtual->m_nVolumeOpen = 4 * H;
        pTask->m_nTimeSheet = 1;
        fx.Root()->UpdateTimeFromChildren();

        int nTasks = 0, nDeleted = 0, nRetimed = 0;
        BuildTimeSheet(fx.Root(), nTasks, nDeleted, nRetimed);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(8.0 / 12.0, pTask->m_dPercent, 1e-12);
        CPPUNIT_ASSERT_EQUAL(12 * H, pVirtual->GetVolume());
        // Four open hours after Wednesday 12:00: Wednesday 13:00 - 17:00.
        CPPUNIT_ASSERT_EQUAL(Text(Oct(2, 17)), Text(pTask->m_timeFinish));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(1, 8)), Text(pTask->m_timeStart));
    }

    // A (id 2) and B (id 3) on one link; the step time is one hour.
    void testSerialCases()
    {
        enum { keep, del, retime };
        struct SCase {
            const char* pszName;
            int nTypeLink;
            qint64 nDelay;
            qint64 timeStartA, nDurationA;
            double dPercentA;
            qint32 nTimeSheetA;
            qint64 timeStartB;
            double dPercentB;
            int nResult;
            qint64 nDelayAfter;
        };
        // A: 8 hours from Tue 08:00 finishes Tue 17:00.
        static const SCase cases[] = {
            {"begun successor, unfinished predecessor", 0, 0, Oct(1, 8), 8 * H, 0.5, 0, Oct(2, 8), 0.2, del, 0},
            {"begun 2 hours before the predecessor's finish", 0, 0, Oct(1, 8), 8 * H, 1.0, 0, Oct(1, 15), 0.2, retime,
             -2 * H},
            {"begun inside a positive delay: raised to the step", 0, 4 * H, Oct(1, 8), 8 * H, 1.0, 0,
             Oct(1, 18, 30), 0.2, retime, 2 * H},
            {"begun after the delay", 0, 2 * H, Oct(1, 8), 8 * H, 1.0, 0, Oct(2, 8), 0.2, keep, 2 * H},
            {"not begun, in order", 0, 0, Oct(1, 8), 8 * H, 0.0, 4, Oct(2, 8), 0.0, keep, 0},
            {"not begun, out of order, flag 4", 0, 0, Oct(1, 8), 8 * H, 0.0, 4, Oct(1, 13), 0.0, del, 0},
            {"not begun, out of order, flag 3", 0, 0, Oct(1, 8), 8 * H, 0.0, 3, Oct(1, 13), 0.0, retime, -4 * H},
            {"not begun, out of order, flag 1", 0, 0, Oct(1, 8), 8 * H, 0.0, 1, Oct(1, 13), 0.0, keep, 0},
            {"start_start, same start, flag 4", 2, 0, Oct(1, 8), 8 * H, 0.0, 4, Oct(1, 8), 0.0, del, 0},
            {"start_start, later start, flag 4", 2, 0, Oct(1, 8), 8 * H, 0.0, 4, Oct(1, 9), 0.0, keep, 0},
            // finish_finish: B (8 hours from Tue 09:00) finishes Wed 09:00 after A's Tue 17:00.
            {"finish_finish in order, flag 4", 3, 0, Oct(1, 8), 8 * H, 0.0, 4, Oct(1, 9), 0.0, keep, 0},
            // A negative delay that the begun successor keeps, yet out of order: flag 3 re-times.
            {"begun, negative delay kept, flag 3", 0, -3 * H, Oct(1, 8), 8 * H, 1.0, 3, Oct(1, 15), 0.2, retime,
             -2 * H},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(1);
            CTask* pA = fx.AddTask(fx.Root(), 2, c.timeStartA, c.nDurationA);
            CTask* pB = fx.AddTask(fx.Root(), 3, c.timeStartB, 8 * H);
            pA->m_dPercent = c.dPercentA;
            pA->m_nTimeSheet = c.nTimeSheetA;
            pB->m_dPercent = c.dPercentB;
            CSerial* pSerial = fx.AddLink(pA, pB, c.nTypeLink);
            pSerial->m_nDelayTime = c.nDelay;
            int nDeleted = 0, nRetimed = 0;
            BuildSerial(fx.Root(), nDeleted, nRetimed);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nResult == del ? 1 : 0, nDeleted);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nResult == retime ? 1 : 0, nRetimed);
            if (c.nResult == del) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.Root()->m_serials.IsEmpty());
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pA->m_serialsNext.IsEmpty() && pB->m_serialsPrevious.IsEmpty());
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nTypeLink, int(pSerial->m_nTypeLink));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int(typeDelayAbsolute), int(pSerial->m_nTypeDelay));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDelayAfter, pSerial->m_nDelayTime);
        }
    }

    // Links held by sub-packs are found and deleted from the pack that holds them; a
    // calendar delay that the begun successor violates becomes absolute.
    void testLinksOfSubPacks()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CPack* pSub = fx.AddPack(fx.Root(), 10);
        CTask* pA = fx.AddTask(pSub, 11, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(pSub, 12, Oct(2, 8), 8 * H);
        CTask* pC = fx.AddTask(fx.Root(), 13, Oct(2, 9), 8 * H);
        CTask* pD = fx.AddTask(fx.Root(), 14, Oct(1, 8), 8 * H);
        pA->m_dPercent = 0.5;
        pB->m_dPercent = 0.1;
        pD->m_dPercent = 1.0;
        pC->m_dPercent = 0.1;
        CSerial* pInner = fx.AddLink(pA, pB);
        CSerial* pOuter = fx.AddLink(pD, pC);
        pOuter->m_nTypeDelay = typeDelayCalendar;
        pOuter->m_nDelayTime = 4 * H; // half of D's work after its finish: Wed 12:00
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pSub->m_serials.GetCount());
        int nDeleted = 0, nRetimed = 0;
        BuildSerial(fx.Root(), nDeleted, nRetimed);
        CPPUNIT_ASSERT_EQUAL(1, nDeleted);
        CPPUNIT_ASSERT_EQUAL(1, nRetimed);
        CPPUNIT_ASSERT(pSub->m_serials.IsEmpty());
        CPPUNIT_ASSERT(!HasSerial(fx.Root(), pInner));
        CPPUNIT_ASSERT(HasSerial(fx.Root(), pOuter));
        CPPUNIT_ASSERT_EQUAL(int(typeDelayAbsolute), int(pOuter->m_nTypeDelay));
        // Tue 17:00 to Wed 09:00 is 16 hours apart.
        CPPUNIT_ASSERT_EQUAL(16 * H, pOuter->m_nDelayTime);
    }

    // The whole pass: a reported predecessor whose successor has begun keeps its link with
    // an overlap; flags are cleared; the counters add up.
    void testTimeSheetPassRepairsLinks()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CResourceVirtual* pVirtual = AddEmployee(pA, 1101, 8 * H);
        pVirtual->GetTimeSheets().AddPeriod(Oct(1, 8), Oct(1, 12), 2);
        pVirtual->GetTimeSheets().AddPeriod(Oct(1, 13), Oct(1, 17), 2);
        pVirtual->m_nVolumeOpen = 0;
        pA->m_nTimeSheet = 3;
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(1, 15), 8 * H);
        pB->m_dPercent = 0.25;
        CTask* pC = fx.AddTask(fx.Root(), 4, Oct(2, 8), 8 * H);
        pC->m_dPercent = 0.5;
        CTask* pE = fx.AddTask(fx.Root(), 5, Oct(4, 8), 8 * H);
        pE->m_dPercent = 0.1;
        CSerial* pAB = fx.AddLink(pA, pB);
        fx.AddLink(pC, pE); // begun into begun: the predecessor is not complete
        fx.Root()->UpdateTimeFromChildren();

        int nTasks = 0, nDeleted = 0, nRetimed = 0;
        BuildTimeSheet(fx.Root(), nTasks, nDeleted, nRetimed);
        CPPUNIT_ASSERT_EQUAL(1, nTasks);
        CPPUNIT_ASSERT_EQUAL(1, nDeleted);
        CPPUNIT_ASSERT_EQUAL(1, nRetimed);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pA->m_dPercent, 1e-12);
        CPPUNIT_ASSERT_EQUAL(-2 * H, pAB->m_nDelayTime);
        CPPUNIT_ASSERT_EQUAL(qint32(0), pA->m_nTimeSheet);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.Root()->m_serials.GetCount());
        CPPUNIT_ASSERT_EQUAL(Text(Oct(1, 17)), Text(pA->m_timeFinish));
        CPPUNIT_ASSERT_MESSAGE("the link holds after the pass",
                               pB->m_timeStart >= pA->m_timeFinish + pAB->m_nDelayTime);
    }

    // Random networks: whatever survives obeys the repair rules, the deleted links are out
    // of every list, and a repeat with the flags cleared deletes nothing.
    void testGeneratedNetworks()
    {
        std::mt19937 rng(1807);
        for (int nRound = 0; nRound < 40; ++nRound) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(1);
            std::vector<CPack*> packs{fx.Root()};
            for (int n = 0; n < 3; ++n)
                packs.push_back(fx.AddPack(packs[size_t(rng() % packs.size())], 100 + n));
            std::vector<CTask*> tasks;
            static const double percents[] = {0.0, 0.0, 0.3, 1.0};
            for (int n = 0; n < 12; ++n) {
                CTask* pTask = fx.AddTask(packs[size_t(rng() % packs.size())], 200 + n,
                                          Oct(1 + int(rng() % 6), 8 + int(rng() % 9)), qint64(rng() % 17) * H);
                pTask->m_dPercent = percents[rng() % 4];
                pTask->m_nTimeSheet = qint32(rng() % 5);
                tasks.push_back(pTask);
            }
            std::vector<CSerial*> links;
            for (int n = 0; n < 20; ++n) {
                CTask* pA = tasks[size_t(rng() % tasks.size())];
                CTask* pB = tasks[size_t(rng() % tasks.size())];
                if (pA == pB)
                    continue;
                CSerial* pSerial = fx.AddLink(pA, pB, int(rng() % 5));
                pSerial->m_nDelayTime = (qint64(rng() % 9) - 4) * 1800;
                links.push_back(pSerial);
            }
            int nDeleted = 0, nRetimed = 0;
            BuildSerial(fx.Root(), nDeleted, nRetimed);

            CSerials left;
            fx.Root()->GetAllSerials(left, 6, false);
            CPPUNIT_ASSERT_EQUAL(qsizetype(links.size()) - nDeleted, left.GetCount());
            std::set<const CSerial*> survivors;
            for (const CSerial* pSerial : left)
                survivors.insert(pSerial);
            for (CSerial* pSerial : links)
                if (!survivors.count(pSerial))
                    for (CTask* pTask : tasks)
                        CPPUNIT_ASSERT(!pTask->m_serialsNext.Find(pSerial) && !pTask->m_serialsPrevious.Find(pSerial));
            for (CSerial* pSerial : left) {
                const CTask* pA = pSerial->m_pStart;
                const CTask* pB = pSerial->m_pFinish;
                const qint64 timeA = pSerial->GetStartAnchor();
                const qint64 timeB = pSerial->GetFinishAnchor();
                CPPUNIT_ASSERT_MESSAGE("no begun task after an unfinished one",
                                       !(pB->m_dPercent > 0.0 && pA->m_dPercent < 1.0));
                if (pB->m_dPercent > 0.0) {
                    // Re-timed up to the step, or kept as it held.
                    CPPUNIT_ASSERT(timeB + H > timeA + pSerial->m_nDelayTime);
                }
                if (pB->m_dPercent == 0.0 && timeA >= timeB)
                    CPPUNIT_ASSERT_MESSAGE("flag 4 deletes links out of order", pA->m_nTimeSheet != 4);
                if (timeA >= timeB && pA->m_nTimeSheet == 3)
                    CPPUNIT_ASSERT_EQUAL(timeB - timeA, pSerial->m_nDelayTime);
            }
            // As after the timesheet pass, with the flags cleared: a repeat deletes nothing.
            for (CTask* pTask : tasks)
                pTask->m_nTimeSheet = 0;
            int nDeleted2 = 0, nRetimed2 = 0;
            BuildSerial(fx.Root(), nDeleted2, nRetimed2);
            CPPUNIT_ASSERT_EQUAL(0, nDeleted2);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CBuildSerialTest, "Model");
