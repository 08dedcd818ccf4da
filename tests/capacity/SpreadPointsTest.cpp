// The spread demand of the levelling load built as points in a vector
// (GetTaskSpreadPoints) against the linked curve (CTask::GetOptimizationQuantitys):
// over generated tasks (employees and teams on their own calendars, part and added
// utilisation, disabled periods, two assignments, float windows with path weights leaning
// either way or neither, neighbours reaching into the window, no-delay chains) and filters,
// the points must be the curve's, time for time and bit for bit, also when built with the
// pieces and chunk times that the earlier tasks' spreads left; records the points do not
// serve (roles, machines, time sheets, substitutes) say so. Levelling generated projects with
// either build gives the same dates and the same load in every cycle. The working time of a
// window cut from a calendar's laid-out stretches is the walk's.
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/capacity/LevelQuantitys.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/calendar/WorkingTimePoints.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/model/TaskMoveClasses.h"
#include "BaseCalss/resources/ResourceLoadSelection.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/TaskSpreadPoints.h"
#include "foundation/MessageBox.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

#include <bit>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
// Employees of the fixture pool (1201 on a calendar of its own) and its teams.
const int arrEmployees[] = {1101, 1102, 1201, 1301, 1401, 1501};
const int arrTeams[] = {11001, 11002, 11003};

// What a generated task holds beyond employees: a team, a role, a machine, time sheets or a
// substitute (the last four are not built as points when the filter takes them).
enum EExtra { extraNone, extraTeam, extraRole, extraMachine, extraTimeSheet, extraSubstitute };

std::vector<CTask*> Generate(CModelFixture& fx, std::mt19937& random, int nTasks)
{
    CPack* pRoot = fx.Root();
    CPack* pPack = fx.AddPack(pRoot, 2);
    std::vector<CTask*> tasks;
    for (int n = 0; n < nTasks; ++n) {
        const qint64 nDuration = qint64(2 + random() % 40) * nHour;
        CTask* pTask = fx.AddTask(pPack, 10 + n, July2024(1 + int(random() % 20)) + 8 * nHour, nDuration);
        const int nExtra = random() % 3 == 0 ? int(random() % 6) : extraNone;
        if (nExtra != extraTeam || random() % 2 == 0) {
            const int nFirst = arrEmployees[random() % 6];
            CResourceVirtual* pVirtual =
                AddTestAssignment(pTask, typeResourceEmployee, nFirst, nDuration, random() % 3 == 0 ? 0.5 : 1.0);
            if (random() % 5 == 0)
                pVirtual->SetUtilizationAdd(0.25);
            if (random() % 6 == 0) {
                const qint64 tFrom = July2024(2 + int(random() % 25)) + qint64(random() % 24) * nHour;
                pVirtual->GetCalendarDisables().AddPeriod(tFrom, tFrom + qint64(1 + random() % 60) * nHour, 1);
            }
            if (nExtra == extraTimeSheet)
                pVirtual->GetTimeSheets().AddPeriod(pTask->m_timeStart, pTask->m_timeStart + 2 * nHour, 1);
            if (nExtra == extraSubstitute)
                pVirtual->SetSubstitutionId(arrEmployees[(random() % 5 + 1 + size_t(nFirst % 7)) % 6]);
            if (random() % 4 == 0) {
                const int nSecond = arrEmployees[random() % 6];
                if (nSecond != nFirst)
                    AddTestAssignment(pTask, typeResourceEmployee, nSecond, nDuration / 2, 0.5);
            }
        }
        if (nExtra == extraTeam)
            AddTestAssignment(pTask, typeResourceTeam, arrTeams[random() % 3], nDuration);
        if (nExtra == extraRole)
            AddTestAssignment(pTask, typeResourceEmployeeRole, 11002, nDuration);
        if (nExtra == extraMachine)
            AddTestAssignment(pTask, typeResourceMachine, 1101, nDuration);
        // The float window and the path weights: leaning early, late, both ways or not at all.
        pTask->m_timeEarliestStart = pTask->m_timeStart - qint64(random() % 4) * 86400;
        pTask->m_timeLatestFinish = pTask->m_timeFinish + qint64(random() % 40) * 86400 + qint64(random() % 9) * nHour;
        const double arrWeights[] = {0.0, 0.0, 1.0, 3.5, 40.0, 1.0e7};
        pTask->m_dVolumeBefore = arrWeights[random() % 6];
        pTask->m_dVolumeAfter = arrWeights[random() % 6];
        pTask->m_dDurationBefore = arrWeights[random() % 6];
        pTask->m_dDurationAfter = arrWeights[random() % 6];
        if (!tasks.empty() && random() % 2 == 0) {
            CTask* pEarlier = tasks[tasks.size() - 1 - random() % std::min<size_t>(tasks.size(), 6)];
            const bool bChain = random() % 5 == 0 && pEarlier == tasks.back() && !pEarlier->HasNoDelayLink();
            fx.AddLink(pEarlier, pTask, bChain ? typeConnectSerial1FSW : typeConnectSerial0FS);
        }
        tasks.push_back(pTask);
    }
    return tasks;
}

// Whether the points are the curve's, time for time and bit for bit.
bool SamePoints(const CResourceQuantitys& curve, const std::vector<SQuantityPoint>& points, std::string& strWhy)
{
    if (size_t(curve.GetCount()) != points.size()) {
        strWhy = "count " + std::to_string(curve.GetCount()) + " / " + std::to_string(points.size());
        return false;
    }
    size_t i = 0;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext, ++i) {
        if (p->m_nTime != points[i].nTime ||
            std::bit_cast<quint64>(p->m_dValue) != std::bit_cast<quint64>(points[i].dValue)) {
            strWhy = "point " + std::to_string(i) + ": " + std::to_string(p->m_nTime) + " " +
                     std::to_string(p->m_dValue) + " / " + std::to_string(points[i].nTime) + " " +
                     std::to_string(points[i].dValue);
            return false;
        }
    }
    return true;
}

// Per task id: start and finish after levelling; per cycle the task chosen and the load.
using CLevelled = std::tuple<std::vector<std::tuple<qint64, qint64, qint64>>,
                             std::vector<std::vector<std::tuple<qint64, quint64, int>>>>;

CLevelled Level(unsigned nSeed, bool bCurves)
{
    CLevelQuantitys::SetSpreadsAsCurves(bCurves);
    CModelFixture fx;
    std::mt19937 random(nSeed);
    CPack* pRoot = fx.Root();
    pRoot->m_timeStart = July2024(1) + 8 * nHour;
    pRoot->m_timeStatus = pRoot->m_timeStart;
    pRoot->m_timeFinish = July2024(60) + 17 * nHour;
    pRoot->m_bFixTime = 1;
    std::vector<CTask*> tasks;
    for (int n = 0; n < 40; ++n) {
        const qint64 nDuration = qint64(4 + random() % 30) * nHour;
        CTask* pTask = fx.AddTask(pRoot, 10 + n, pRoot->m_timeStart, nDuration);
        CResourceVirtual* pVirtual = AddTestAssignment(pTask, typeResourceEmployee, arrEmployees[random() % 6],
                                                       nDuration, random() % 4 == 0 ? 0.5 : 1.0);
        if (random() % 7 == 0) {
            const qint64 tFrom = July2024(3 + int(random() % 20)) + 8 * nHour;
            pVirtual->GetCalendarDisables().AddPeriod(tFrom, tFrom + 86400, 1);
        }
        if (random() % 9 == 0)
            AddTestAssignment(pTask, typeResourceTeam, arrTeams[random() % 3], nDuration);
        if (random() % 11 == 0)
            AddTestAssignment(pTask, typeResourceMachine, 1101, nDuration);
        if (!tasks.empty() && random() % 4 != 0) {
            CTask* pEarlier = tasks[tasks.size() - 1 - random() % std::min<size_t>(tasks.size(), 8)];
            CSerial* pSerial = fx.AddLink(pEarlier, pTask, typeConnectSerial0FS);
            pSerial->m_nTypeDelay = typeDelayCalendar;
            pSerial->m_nDelayTime = qint64(random() % 3) * 8 * nHour;
        }
        tasks.push_back(pTask);
    }
    pRoot->UpdateTimeFromChildren();
    CResourcePrioritys list;
    for (const int nId : arrEmployees)
        list.Add(typeResourceEmployee, nId);
    CRecordingMessageBoxPresenter boxes(IDYES);
    CLevelled levelled;
    auto& dates = std::get<0>(levelled);
    auto& loads = std::get<1>(levelled);
    const auto observer = [&loads](const SLevelCycle& c) {
        std::vector<std::tuple<qint64, quint64, int>> load;
        load.emplace_back(c.nChosenId, 0, 0);
        for (const CResourceQuantity* p = c.pLoad->GetFirst(); p; p = p->m_pNext)
            load.emplace_back(p->m_nTime, std::bit_cast<quint64>(p->m_dValue), p->m_nCount);
        loads.push_back(std::move(load));
    };
    const ELevelResult eResult = BuildOptimization(nullptr, pRoot, list, pRoot->m_timeStatus, observer);
    CLevelQuantitys::SetSpreadsAsCurves(false);
    CPPUNIT_ASSERT(eResult == ELevelResult::levelDone);
    for (const CTask* pTask : tasks)
        dates.emplace_back(pTask->m_nId, pTask->m_timeStart, pTask->m_timeFinish);
    return levelled;
}
// Up to three shifts of a day on the quarter hour, some touching the one before or the
// day's ends; a week of them with holidays and odd days over two years from tFirst.
void FillRandomCalendar(std::mt19937& random, CCalendar& calendar, qint64 tFirst)
{
    const auto shifts = [&random](CPeriods& day) {
        qint64 t = random() % 3 == 0 ? 0 : qint64(random() % 40) * 900;
        for (int n = int(random() % 4); n > 0 && t < 86400; --n) {
            const qint64 tFinish = std::min<qint64>(86400, t + qint64(1 + random() % 24) * 900);
            day.AddTail(t, tFinish, 1);
            t = tFinish + (random() % 3 == 0 ? 0 : qint64(1 + random() % 16) * 900);
        }
    };
    calendar.m_arrWeek.SetSize(7);
    for (int i = 0; i < 7; ++i) {
        calendar.m_arrWeek[i] = new CPeriods;
        if (random() % 5 != 0)
            shifts(*calendar.m_arrWeek[i]);
    }
    for (int n = int(random() % 60); n > 0; --n) {
        const qint64 tDay = tFirst + qint64(random() % 730) * 86400;
        if (calendar.m_mapExeptions.GetDay(tDay))
            continue;
        auto* pDay = new CPeriods;
        if (random() % 2 == 0)
            shifts(*pDay);
        calendar.m_mapExeptions.SetAt(tDay, pDay);
    }
    calendar.ClearCache();
}
} // namespace

class CSpreadPointsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSpreadPointsTest);
    CPPUNIT_TEST(testPointsAreTheCurve);
    CPPUNIT_TEST(testLevellingAsWithCurves);
    CPPUNIT_TEST(testWorkingTimeCutAsWalked);
    CPPUNIT_TEST(testPlacementDemandPointsAreTheCurve);
    CPPUNIT_TEST_SUITE_END();

public:
    // The working time of a window cut from a calendar class's laid-out stretches against
    // the walk along the calendar (GetWorkingTimePoints), bit for bit: windows starting and
    // ending on and off working time, on a stretch's edge, inside and across the span laid
    // out so far (which then grows), at rates of every size; a rate not above 0 is left to
    // the walk.
    void testWorkingTimeCutAsWalked()
    {
        const qint64 tFirst = July2024(1);
        int nCut = 0;
        for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
            std::mt19937 random(nSeed * 104729);
            CCalendar arrCalendars[3];
            for (CCalendar& calendar : arrCalendars)
                FillRandomCalendar(random, calendar, tFirst);
            CDemandPieces pieces;
            for (int n = 0; n < 600; ++n) {
                const qint64 nClass = qint64(random() % 3);
                CCalendar& calendar = arrCalendars[nClass];
                // Times on the quarter hour (a stretch's edges among them) or anywhere.
                const auto pick = [&random](qint64 tFrom, qint64 nDays) {
                    const qint64 t = tFrom + qint64(random() % quint64(nDays * 96)) * 900;
                    return random() % 4 == 0 ? t + qint64(random() % 900) : t;
                };
                const qint64 nSpan = n < 200 ? 30 : 700;
                const qint64 tFrom = pick(tFirst + qint64(random() % 30) * 86400, nSpan);
                const qint64 tTo = random() % 10 == 0 ? tFrom + qint64(random() % 3) : pick(tFrom, 1 + nSpan / 2);
                const double arrRates[] = {1.0, 0.1, 0.5, 1.0 / 3.0, 7.25e-5, 3.0e9, 0.0, -0.0, -1.0};
                const double dRate = random() % 7 == 0 ? arrRates[random() % 9] : double(random() % 1000) / 997.0;
                std::vector<SQuantityPoint> walked;
                GetWorkingTimePoints(calendar, nullptr, walked, tFrom, tTo, dRate);
                std::vector<SQuantityPoint> cut;
                const bool bCut = pieces.AppendWorkingTime(nClass, calendar, tFrom, tTo, dRate, cut);
                const std::string strWhat = "seed " + std::to_string(nSeed) + " case " + std::to_string(n) + " [" +
                                            std::to_string(tFrom) + ", " + std::to_string(tTo) + ") rate " +
                                            std::to_string(dRate);
                if (!(dRate > 0.0) || tFrom >= tTo) {
                    CPPUNIT_ASSERT_MESSAGE(strWhat + " left to the walk", !bCut && cut.empty());
                    continue;
                }
                if (!bCut) {
                    CPPUNIT_ASSERT_MESSAGE(strWhat + " points untouched", cut.empty());
                    continue;
                }
                ++nCut;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat + " count", walked.size(), cut.size());
                for (size_t i = 0; i < walked.size(); ++i) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat + " time " + std::to_string(i), walked[i].nTime,
                                                 cut[i].nTime);
                    CPPUNIT_ASSERT_MESSAGE(strWhat + " value " + std::to_string(i),
                                           std::bit_cast<quint64>(walked[i].dValue) ==
                                               std::bit_cast<quint64>(cut[i].dValue));
                }
            }
        }
        // Most windows were cut from the layout.
        CPPUNIT_ASSERT(nCut > 2000);
    }

    // A placement's demand of a task over a window, built as points (with and without the
    // calendar classes' laid-out stretches, which windows of all sizes grow), is the linked
    // curve's, bit for bit: generated tasks of every kind of record under several filters,
    // windows starting and ending on and off working time, empty and reversed ones.
    void testPlacementDemandPointsAreTheCurve()
    {
        int nPoints = 0;
        for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
            std::mt19937 random(nSeed * 104729);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, 50);
            CResourceFilter filterOne;
            filterOne.AddResource(typeResourceEmployee, arrEmployees[nSeed % 6], 1);
            CResourceFilter filterTeam;
            filterTeam.AddResource(typeResourceTeam, arrTeams[nSeed % 3], 1);
            CResourceFilter filterRole;
            filterRole.AddResource(typeResourceEmployeeRole, 11002, 1);
            const CResourceFilter* arrFilters[] = {nullptr, &filterOne, &filterTeam, &filterRole};
            CDemandPieces pieces;
            CTaskMoveClasses classes;
            for (CTask* pTask : tasks) {
                for (int nWindow = 0; nWindow < 6; ++nWindow) {
                    qint64 tFrom = pTask->m_timeEarliestStart + (qint64(random() % 97) - 48) * 1800;
                    qint64 tTo = pTask->m_timeLatestFinish + (qint64(random() % 97) - 48) * 1800;
                    if (nWindow == 4)
                        tTo = tFrom;
                    if (nWindow == 5)
                        std::swap(tFrom, tTo);
                    const CResourceFilter* pFilter = arrFilters[random() % 4];
                    CResourceQuantitys curve;
                    CLevelQuantitys::GetPlacementDemand(pTask, pFilter, tFrom, tTo, curve);
                    std::vector<SQuantityPoint> points{{1, 1.0}};
                    CLevelQuantitys::GetPlacementDemandPoints(pTask, pFilter, tFrom, tTo, points);
                    std::vector<SQuantityPoint> cut{{1, 1.0}};
                    CLevelQuantitys::GetPlacementDemandPoints(pTask, pFilter, tFrom, tTo, cut, &pieces, &classes);
                    const std::string strWhat = "seed " + std::to_string(nSeed) + " task " +
                                                std::to_string(pTask->m_nId) + " window " + std::to_string(nWindow);
                    std::string strWhy;
                    CPPUNIT_ASSERT_MESSAGE(strWhat + ": " + strWhy, SamePoints(curve, points, strWhy));
                    CPPUNIT_ASSERT_MESSAGE(strWhat + " cut: " + strWhy, SamePoints(curve, cut, strWhy));
                    nPoints += int(points.size());
                }
            }
        }
        CPPUNIT_ASSERT(nPoints > 10000);
    }

    void testPointsAreTheCurve()
    {
        int nBuilt = 0;
        int nChunked = 0;
        int nRefused = 0;
        for (unsigned nSeed = 1; nSeed <= 12; ++nSeed) {
            std::mt19937 random(nSeed * 7919);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, 60);
            CResourceFilter filterOne;
            filterOne.AddResource(typeResourceEmployee, arrEmployees[nSeed % 6], 1);
            CResourceFilter filterOthers;
            fx.Root()->AddResourcesToFilter(filterOthers, 0);
            filterOthers.SelectAll(typeResourceMaterial, 0);
            filterOthers.GetMapResources(typeResourceEmployee)[arrEmployees[nSeed % 6]] = 0;
            filterOthers.SetDirty();
            CResourceFilter filterTeam;
            filterTeam.AddResource(typeResourceTeam, arrTeams[nSeed % 3], 1);
            const CResourceFilter* arrFilters[] = {nullptr, &filterOne, &filterOthers, &filterTeam};
            // Kept over the seed's tasks: tasks of one move class share the chunk times.
            CDemandPieces pieces;
            CTaskMoveClasses classes;
            std::map<std::vector<qint64>, int> classIds;
            const auto chunkClass = [&](const CTask& task) {
                const int nType = task.m_resource.GetCalendarType();
                if (task.IsRedistributionDynamic() || task.HasEmployeeTimeSheet() || nType < 0)
                    return -1;
                for (const CResourceVirtual* pVirtual : task.m_resource.GetResourceVirtuals(nType)) {
                    if (pVirtual->HasTimeSheets())
                        return -1;
                }
                std::vector<qint64> signature;
                classes.GetSignature(&task, signature);
                signature.push_back(task.m_resource.GetDuration());
                return classIds.try_emplace(signature, int(classIds.size())).first->second;
            };
            for (CTask* pTask : tasks) {
                for (const CResourceFilter* pFilter : arrFilters) {
                    for (const double dFactor : {1.0, 0.1}) {
                        CResourceQuantitys curve;
                        pTask->GetOptimizationQuantitys(curve, pFilter, dFactor);
                        std::vector<SQuantityPoint> points{{1, 1.0}};
                        if (!GetTaskSpreadPoints(*pTask, points, pFilter, dFactor)) {
                            ++nRefused;
                            continue;
                        }
                        ++nBuilt;
                        nChunked += curve.GetCount() > 2 && pTask->m_dVolumeBefore != pTask->m_dVolumeAfter ? 1 : 0;
                        std::string strWhy;
                        const bool bSame = SamePoints(curve, points, strWhy);
                        const std::string strWhat = "seed " + std::to_string(nSeed) + " task " +
                                                    std::to_string(pTask->m_nId) + " factor " +
                                                    std::to_string(dFactor);
                        CPPUNIT_ASSERT_MESSAGE(strWhat + ": " + strWhy, bSame);
                        // Again with the pieces and chunk times the earlier tasks left.
                        std::vector<SQuantityPoint> kept{{1, 1.0}};
                        CPPUNIT_ASSERT(GetTaskSpreadPoints(*pTask, kept, pFilter, dFactor, &pieces, &classes,
                                                           chunkClass(*pTask)));
                        const bool bKeptSame = SamePoints(curve, kept, strWhy);
                        CPPUNIT_ASSERT_MESSAGE(strWhat + " kept: " + strWhy, bKeptSame);
                    }
                }
            }
        }
        // Both kinds of record and chunked spreads were met.
        CPPUNIT_ASSERT(nBuilt > 1000);
        CPPUNIT_ASSERT(nChunked > 200);
        CPPUNIT_ASSERT(nRefused > 50);
    }

    void testLevellingAsWithCurves()
    {
        for (unsigned nSeed = 1; nSeed <= 6; ++nSeed) {
            const CLevelled curves = Level(nSeed, true);
            const CLevelled points = Level(nSeed, false);
            const std::string strSeed = "seed " + std::to_string(nSeed);
            CPPUNIT_ASSERT_MESSAGE(strSeed, !std::get<1>(points).empty());
            CPPUNIT_ASSERT_MESSAGE(strSeed + " dates", std::get<0>(curves) == std::get<0>(points));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + " cycles", std::get<1>(curves).size(), std::get<1>(points).size());
            for (size_t n = 0; n < std::get<1>(curves).size(); ++n)
                CPPUNIT_ASSERT_MESSAGE(strSeed + " cycle " + std::to_string(n),
                                       std::get<1>(curves)[n] == std::get<1>(points)[n]);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSpreadPointsTest, "Capacity");
