// A task's calendar questions and moves over generated tasks against the resource record's
// own answers, and the float pass over generated networks against the plain sequence of
// passes that keeps whole copies of every record.
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/DateTimeText.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr qint64 H = 3600;
constexpr qint64 D = 86400;

std::string Text(qint64 t)
{
    return FormatDate(t, u"%d.%m.%Y %H:%M").toStdString() + " (" + std::to_string(t) + ")";
}

// The record's answers as the task hands the questions on: pool, inherited calendar id,
// primary switches, step and dynamic redistribution read afresh for every question.
struct SPlain {
    CTask* pTask;

    CResourceReference* Pool() const { return pTask->GetReference(); }
    int CalendarId() const { return pTask->GetCalendarId(true); }
    CResource& Record() const { return pTask->m_resource; }
    int Dynamic() const { return pTask->IsRedistributionDynamic() ? 1 : 0; }

    qint64 ValidStart(qint64 t) const
    {
        if (pTask->IsTrustedScheduling())
            return pTask->GetValidStartTime(t);
        if (pTask->m_bPrimaryStart)
            return Record().GetPrimaryStartTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, t, 1);
        if (pTask->GetDuration() == 0 &&
            Record().GetCalendarFinishTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, t) == t)
            return t;
        return Record().GetCalendarStartTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, t);
    }
    qint64 ValidFinish(qint64 t) const
    {
        if (pTask->IsTrustedScheduling())
            return pTask->GetValidFinishTime(t);
        if (pTask->m_bPrimaryStart) {
            const int bDynamic = Dynamic();
            qint64 s = Record().GetStartTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, t,
                                             pTask->m_bPrimaryStart, pTask->GetStepTime(), bDynamic, 0, 1.0);
            s = Record().GetPrimaryStartTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, s, 0);
            return Record().GetFinishTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, s, pTask->m_bPrimaryStart,
                                          pTask->GetStepTime(), bDynamic, 0, 1.0);
        }
        if (pTask->GetDuration() == 0 &&
            Record().GetCalendarStartTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, t) == t)
            return t;
        return Record().GetCalendarFinishTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, t);
    }
    qint64 Start2(qint64 tFinish, int nDirection) const
    {
        const qint64 s = Record().GetStartTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, tFinish,
                                               pTask->m_bPrimaryStart, pTask->GetStepTime(), Dynamic(), nDirection, 1.0);
        return pTask->m_bPrimaryStart
                   ? Record().GetPrimaryStartTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, s, nDirection)
                   : s;
    }
    qint64 Finish2(qint64 tStart, int nDirection) const
    {
        if (pTask->m_bPrimaryStart)
            tStart = Record().GetPrimaryStartTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, tStart, nDirection);
        return Record().GetFinishTime(Pool(), CalendarId(), pTask->m_bPrimaryCalendar, tStart, pTask->m_bPrimaryStart,
                                      pTask->GetStepTime(), Dynamic(), nDirection, 1.0);
    }
    qint64 Start1(qint64 t) const { return Start2(Finish2(ValidStart(t), 1), 0); }
    qint64 Finish1(qint64 t) const { return Finish2(Start2(ValidFinish(t), 0), 1); }
};

qint64 RoundUp(qint64 t, qint64 nStep)
{
    const qint64 nRest = t % nStep;
    return nRest > 0 ? t + nStep - nRest : t;
}

// An assignment of the fixture pool's employee or team.
void Assign(CTask* pTask, int nType, int nId, qint64 nVolume)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetUtilization(1.0);
    pVirtual->SetVolume(nVolume);
    pTask->m_resource.EditResourceVirtuals(nType).AddTail(pVirtual);
}

// A generated project: packs on the calendars of the pool (and one the pool lacks: around
// the clock), tasks of random durations (milestones, whole and broken hours), some starting
// on a working period, some with employees or teams; no-delay chains of neighbours; links of
// every type and delay kind to earlier tasks; some tasks begun, some fixed.
struct SGenProject {
    std::vector<CTask*> tasks;
};

SGenProject Generate(CModelFixture& fx, std::mt19937& random, int nTasks, bool bLinks)
{
    SGenProject project;
    const qint64 t0 = July2024(1);
    fx.Root()->m_timeStart = t0;
    static const int calendars[] = {0, 1, 2, 3, 77};
    std::vector<CPack*> packs;
    for (int i = 0; i < 4; ++i) {
        CPack* pPack = fx.AddPack(fx.Root(), 10 + i);
        pPack->m_nCalendarId = calendars[random() % 5];
        packs.push_back(pPack);
    }
    for (int i = 0; i < nTasks; ++i) {
        const qint64 nDuration = random() % 6 == 0 ? 0 : qint64(random() % 40 + 1) * (random() % 3 ? H : 900);
        const qint64 tStart = t0 + qint64(random() % (20 * D));
        CTask* pTask = fx.AddTask(packs[random() % packs.size()], 100 + i, tStart, 0);
        pTask->m_resource.SetDuration(nDuration);
        pTask->m_resource.SetLabourIntensity(nDuration);
        pTask->m_timeFinish = tStart + nDuration;
        pTask->m_nCalendarId = random() % 4 == 0 ? calendars[random() % 5] : 0;
        pTask->m_bPrimaryStart = random() % 5 == 0;
        pTask->m_bPrimaryCalendar = random() % 4 == 0;
        if (nDuration > 0 && random() % 3 == 0) {
            switch (random() % 4) {
            case 0:
                Assign(pTask, typeResourceEmployee, 1101, nDuration);
                break;
            case 1:
                Assign(pTask, typeResourceTeam, 11001, nDuration);
                break;
            default:
                // Two employees of one role with unequal work: dynamic redistribution has
                // something to even out.
                Assign(pTask, typeResourceEmployee, 1401, nDuration);
                Assign(pTask, typeResourceEmployee, 1501, nDuration / 2);
                break;
            }
        }
        project.tasks.push_back(pTask);
    }
    if (!bLinks)
        return project;
    // No-delay chains between neighbours, each task in at most one link of them; no other
    // link joins two tasks of one chain (the link editor refuses it).
    std::vector<int> chainOf(size_t(nTasks), -1);
    for (int i = 0; i + 1 < nTasks; ++i) {
        CTask* pA = project.tasks[size_t(i)];
        CTask* pB = project.tasks[size_t(i + 1)];
        if (pA->GetDuration() == 0 || pB->GetDuration() == 0 || random() % 4 != 0)
            continue;
        CSerial* pSerial = fx.AddLink(pA, pB, typeConnectSerial1FSW);
        if (random() % 3 == 0) {
            pSerial->m_nTypeDelay = typeDelayCalendar;
            pSerial->m_nDelayTime = qint64(random() % 8 + 1) * H;
        }
        if (chainOf[size_t(i)] < 0)
            chainOf[size_t(i)] = i;
        chainOf[size_t(i + 1)] = chainOf[size_t(i)];
    }
    for (int i = 1; i < nTasks; ++i)
        for (int k = 0; k < 2; ++k) {
            if (random() % 3 == 0)
                continue;
            const int j = int(random() % unsigned(i));
            if (chainOf[size_t(j)] >= 0 && chainOf[size_t(j)] == chainOf[size_t(i)])
                continue;
            static const int types[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                        typeConnectSerial4SF};
            CSerial* pSerial = fx.AddLink(project.tasks[size_t(j)], project.tasks[size_t(i)], types[random() % 4]);
            switch (random() % 5) {
            case 0:
                pSerial->m_nTypeDelay = typeDelayAbsolute;
                pSerial->m_nDelayTime = qint64(random() % 48) * H;
                break;
            case 1:
                pSerial->m_nTypeDelay = typeDelayCalendar;
                pSerial->m_nDelayTime = qint64(random() % 16) * H;
                break;
            case 2:
                pSerial->m_nTypeDelay = typeDelayRelative;
                pSerial->m_dDelayRelative = double(random() % 5) / 4.0;
                break;
            default:
                break;
            }
        }
    for (CTask* pTask : project.tasks) {
        if (random() % 8 == 0)
            pTask->m_bFixTime = 1;
        else if (random() % 8 == 0 && pTask->GetDuration() > 0)
            pTask->m_dPercent = random() % 2 ? 0.5 : 1.0;
    }
    fx.Root()->UpdateTimeFromChildren();
    return project;
}

// Ids of the tasks at the other ends of a link list, in list order.
std::vector<qint64> Ends(const CSerials& links, bool bStarts)
{
    std::vector<qint64> ids;
    for (const CSerial* pSerial : links)
        ids.push_back(bStarts ? pSerial->m_pStart->m_nId : pSerial->m_pFinish->m_nId);
    return ids;
}

} // namespace

class CTaskMoveTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskMoveTest);
    CPPUNIT_TEST(testQuestionsAndMovesOverGeneratedTasks);
    CPPUNIT_TEST(testFloatPassOverGeneratedNetworks);
    CPPUNIT_TEST_SUITE_END();

public:
    void testQuestionsAndMovesOverGeneratedTasks()
    {
        std::mt19937 random(4711);
        for (int nProject = 0; nProject < 24; ++nProject) {
            CModelFixture fx;
            fx.Root()->m_bTrustedScheduling = nProject % 4 == 3;
            SGenProject project = Generate(fx, random, 60, false);
            for (CTask* pTask : project.tasks) {
                const SPlain plain{pTask};
                const std::string strTask = "project " + std::to_string(nProject) + " task " +
                                            std::to_string(pTask->m_nId) + " duration " +
                                            std::to_string(pTask->GetDuration()) + " calendar " +
                                            std::to_string(pTask->GetCalendarId(true)) +
                                            (pTask->m_bPrimaryStart ? " primary start" : "");
                for (int nProbe = 0; nProbe < 4; ++nProbe) {
                    const qint64 t = July2024(1) + qint64(random() % (30 * D)) / 60 * 60;
                    const int nDirection = int(random() % 2);
                    const std::string strAt = strTask + " at " + Text(t);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt + " valid start", Text(plain.ValidStart(t)),
                                                 Text(pTask->GetValidStartTime(t)));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt + " valid finish", Text(plain.ValidFinish(t)),
                                                 Text(pTask->GetValidFinishTime(t)));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt + " start of work ending", Text(plain.Start2(t, nDirection)),
                                                 Text(pTask->GetCalendarBalanceStartTime2(t, nDirection)));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt + " finish of work begun", Text(plain.Finish2(t, nDirection)),
                                                 Text(pTask->GetCalendarBalanceFinishTime2(t, nDirection)));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt + " balanced start", Text(plain.Start1(t)),
                                                 Text(pTask->GetCalendarBalanceStartTime1(t)));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt + " balanced finish", Text(plain.Finish1(t)),
                                                 Text(pTask->GetCalendarBalanceFinishTime1(t)));
                    if (pTask->IsTrustedScheduling())
                        continue;
                    // A move: the balanced start of the wish raised to the step, and the end
                    // of the work begun there (the other way round for the finish).
                    const qint64 nStep = pTask->GetStepTime();
                    if (nProbe % 2 == 0) {
                        const qint64 s = plain.Start1(RoundUp(t, nStep));
                        const qint64 f = plain.Finish2(s, 1);
                        pTask->ChangeStartTime(t);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt + " moved start", Text(s), Text(pTask->m_timeStart));
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt + " moved finish", Text(f), Text(pTask->m_timeFinish));
                    } else {
                        const qint64 f = plain.Finish1(RoundUp(t, nStep));
                        const qint64 s = plain.Start2(f, 0);
                        pTask->ChangeFinishTime(t);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt + " moved finish", Text(f), Text(pTask->m_timeFinish));
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt + " moved start", Text(s), Text(pTask->m_timeStart));
                    }
                }
            }
        }
    }

    void testFloatPassOverGeneratedNetworks()
    {
        for (int nNetwork = 0; nNetwork < 60; ++nNetwork) {
            // Twin projects from one seed: one gets the float pass, the other the plain
            // sequence with whole copies of every record.
            std::mt19937 randomA(9000 + nNetwork), randomB(9000 + nNetwork);
            CModelFixture fxA, fxB;
            SGenProject a = Generate(fxA, randomA, 40, true);
            SGenProject b = Generate(fxB, randomB, 40, true);
            const qint64 timeStatus = July2024(1) + qint64(nNetwork % 10) * D + 10 * H;
            fxA.Root()->m_bRedistributionDynamic = fxB.Root()->m_bRedistributionDynamic = nNetwork % 3 == 1;
            fxA.Root()->m_bTrustedScheduling = fxB.Root()->m_bTrustedScheduling = nNetwork % 3 == 2;

            std::vector<std::unique_ptr<CResource>> before;
            for (CTask* pTask : a.tasks) {
                before.push_back(std::make_unique<CResource>());
                before.back()->Copy(pTask->m_resource);
            }
            BuildReserveTime(fxA.Root(), timeStatus);

            std::vector<std::unique_ptr<CResource>> saved;
            std::vector<std::pair<qint64, qint64>> dates;
            for (CTask* pTask : b.tasks) {
                saved.push_back(std::make_unique<CResource>());
                saved.back()->Copy(pTask->m_resource);
                dates.emplace_back(pTask->m_timeStart, pTask->m_timeFinish);
                pTask->m_timeEarliestStart = std::numeric_limits<qint64>::max();
                pTask->m_timeLatestFinish = 0;
            }
            CSerials listDetached;
            BuildControlTime(fxB.Root(), timeStatus, &listDetached);
            BuildLeftTime(fxB.Root(), 2, timeStatus);
            BuildRightTime(fxB.Root(), 2);
            for (size_t i = 0; i < b.tasks.size(); ++i) {
                b.tasks[i]->m_resource.Copy(*saved[i]);
                b.tasks[i]->m_timeStart = dates[i].first;
                b.tasks[i]->m_timeFinish = dates[i].second;
            }
            for (CSerial* pSerial : listDetached) {
                pSerial->m_pStart->m_serialsNext.AddTail(pSerial);
                pSerial->m_pFinish->m_serialsPrevious.AddTail(pSerial);
            }

            for (size_t i = 0; i < a.tasks.size(); ++i) {
                const CTask* pA = a.tasks[i];
                const CTask* pB = b.tasks[i];
                const std::string strTask = "network " + std::to_string(nNetwork) + " task " + std::to_string(i);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " earliest start", Text(pB->m_timeEarliestStart),
                                             Text(pA->m_timeEarliestStart));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " latest finish", Text(pB->m_timeLatestFinish),
                                             Text(pA->m_timeLatestFinish));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " start kept", Text(pB->m_timeStart), Text(pA->m_timeStart));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " finish kept", Text(pB->m_timeFinish), Text(pA->m_timeFinish));
                CPPUNIT_ASSERT_MESSAGE(strTask + " record as before", pA->m_resource.IsEqual(*before[i]));
                CPPUNIT_ASSERT_MESSAGE(strTask + " record as in the plain sequence", pA->m_resource.IsEqual(pB->m_resource));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " duration before", pB->m_dDurationBefore, pA->m_dDurationBefore);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " volume before", pB->m_dVolumeBefore, pA->m_dVolumeBefore);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " duration after", pB->m_dDurationAfter, pA->m_dDurationAfter);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " volume after", pB->m_dVolumeAfter, pA->m_dVolumeAfter);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " pass limit", pB->m_nScheduleMark, pA->m_nScheduleMark);
                CPPUNIT_ASSERT_MESSAGE(strTask + " incoming links in order",
                                       Ends(pA->m_serialsPrevious, true) == Ends(pB->m_serialsPrevious, true));
                CPPUNIT_ASSERT_MESSAGE(strTask + " outgoing links in order",
                                       Ends(pA->m_serialsNext, false) == Ends(pB->m_serialsNext, false));
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskMoveTest, "Model");
