// Levelling leaves no resource over its capacity where the frame has room, and names every
// overload it leaves. Generated plans over a pool of their own: R employees (every fourth on a
// part-time calendar, mornings only), three employee roles, two machine roles with two and one
// machines; links of every type with every kind of delay and no-delay chains.
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/capacity/LevelQuantitys.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/MessageBox.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

#include <array>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
constexpr qint64 nDay = 86400;
constexpr int nEmployeeRoles = 3;
// Employees of the fixture pool.
constexpr int nBen = 1401;
constexpr int nCleo = 1501;

qint64 At(int nDayOfJuly, int nHourOfDay)
{
    return July2024(nDayOfJuly) + nHourOfDay * nHour;
}

int EmployeeId(int e)
{
    return (e + 1) * 100 + 1;
}

int EmployeeRoleId(int r)
{
    return 11001 + r;
}

int MachineRoleId(int r)
{
    return 11001 + r;
}

bool IsPartTime(int e)
{
    return e % 4 == 3;
}

// Persons with the employee role r, machines with the machine role r.
int PersonsOfRole(int nEmployees, int r)
{
    int n = 0;
    for (int e = 0; e < nEmployees; ++e)
        n += e % nEmployeeRoles == r ? 1 : 0;
    return n;
}

constexpr int arrMachinesOfRole[] = {2, 1};

QByteArray CalendarXml(int nId, const char* pszName, const char* pszShift)
{
    QByteArray xml = "<calendar id=\"" + QByteArray::number(nId) + "\" name=\"" + pszName + "\" notes=\"\" code=\"C" +
                     QByteArray::number(nId) + "\" rgb_color=\"0\"><week>";
    for (int nWeekday = 1; nWeekday <= 7; ++nWeekday)
        xml += "<dayweek id=\"" + QByteArray::number(nWeekday) + "\" shift=\"" +
               (nWeekday == 1 || nWeekday == 7 ? "" : pszShift) + "\"/>";
    return xml + "</week><exeption><day date=\"2024-07-15\" shift=\"\" idref_dayweek=\"\"/></exeption></calendar>";
}

std::unique_ptr<CResourceReference> MakePool(int nEmployees)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\"><calendars "
                     "max_id=\"2\">" +
                     CalendarXml(1, "Standard", "08:00-12:00;13:00-17:00") + CalendarXml(2, "Mornings", "08:00-12:00") +
                     "</calendars><employee_roles max_id=\"11000\" step=\"1000\"><employee_role_group id=\"11000\" "
                     "max_id=\"11003\" name=\"Roles\">";
    for (int r = 0; r < nEmployeeRoles; ++r)
        xml += "<employee_role id=\"" + QByteArray::number(EmployeeRoleId(r)) + "\" code=\"R" + QByteArray::number(r) +
               "\" rang=\"\" cost=\"50\" notes=\"\"/>";
    xml += "</employee_role_group></employee_roles><teams max_id=\"11000\" step=\"1000\"/><employees max_id=\"" +
           QByteArray::number(nEmployees * 100 + 1) + "\" step=\"100\">";
    for (int e = 0; e < nEmployees; ++e) {
        xml += "<employee_group id=\"" + QByteArray::number(EmployeeId(e) - 1) + "\" max_id=\"" +
               QByteArray::number(EmployeeId(e)) + "\" first_name=\"E\" last_name=\"" + QByteArray::number(e) +
               "\" email=\"\" idref_calendar=\"" + (IsPartTime(e) ? "2" : "") +
               "\" calendar_exeption=\"\" calendar_cycle=\"\" work_start_date=\"\" work_finish_date=\"\"><employee "
               "id=\"" +
               QByteArray::number(EmployeeId(e)) + "\" code=\"\" idref_team=\"\" idref_employee_role=\"" +
               QByteArray::number(EmployeeRoleId(e % nEmployeeRoles)) +
               "\" efficiency=\"1\" cost=\"40\" notes=\"\"/></employee_group>";
    }
    xml += "</employees><materials max_id=\"11000\" step=\"1000\"/><machine_roles max_id=\"11000\" step=\"1000\">"
           "<machine_role_group id=\"11000\" max_id=\"11002\" name=\"Machines\">";
    for (int r = 0; r < 2; ++r)
        xml += "<machine_role id=\"" + QByteArray::number(MachineRoleId(r)) + "\" code=\"M" + QByteArray::number(r) +
               "\" name=\"\" metric=\"h\" cost=\"80\" notes=\"\"/>";
    xml += "</machine_role_group></machine_roles><machines max_id=\"401\" step=\"100\">";
    int nMachine = 0;
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < arrMachinesOfRole[r]; ++k, ++nMachine) {
            const int nId = (nMachine + 1) * 100 + 1;
            xml += "<machine_group id=\"" + QByteArray::number(nId - 1) + "\" max_id=\"" + QByteArray::number(nId) +
                   "\" name=\"Machine\"><machine id=\"" + QByteArray::number(nId) +
                   "\" code=\"\" idref_team=\"\" idref_machine_role=\"" + QByteArray::number(MachineRoleId(r)) +
                   "\" cost=\"60\" notes=\"\"/></machine_group>";
        }
    }
    xml += "</machines><categorys max_id=\"1100\" step=\"100\"/><statuses max_id=\"1100\" step=\"100\"/>"
           "<customers max_id=\"1100\" step=\"100\"/></kalmoro_reference>";
    auto pPool = std::make_unique<CResourceReference>();
    CPPUNIT_ASSERT_MESSAGE("generated pool parses", pPool->m_pXmlDocument.LoadBytes(xml));
    pPool->BuildCaches();
    return pPool;
}

// The link's delay holds between its tasks as they lie (the anchors by link type).
bool LinkHolds(const CSerial* pSerial)
{
    const int n = pSerial->m_nTypeLink;
    const qint64 timeFrom = n == typeConnectSerial2SS || n == typeConnectSerial4SF ? pSerial->m_pStart->m_timeStart
                                                                                   : pSerial->m_pStart->m_timeFinish;
    const qint64 timeTo = n == typeConnectSerial3FF || n == typeConnectSerial4SF ? pSerial->m_pFinish->m_timeFinish
                                                                                 : pSerial->m_pFinish->m_timeStart;
    return timeTo >= CSerialDelay(pSerial).After(timeFrom);
}

// A levelled resource of a plan: kind, id, how many it counts, and hours a day it works.
struct SResource {
    int nKind;
    int nId;
    double dCapacity;
    qint64 nHoursPerDay;
};

struct SCase {
    const char* name;
    int nEmployees;
    int nTasks;
    bool bRoles; // tasks ask for employee roles instead of employees
    unsigned nSeed;
};

struct SPlan {
    std::vector<CTask*> tasks;
    std::vector<SResource> resources;
    std::map<std::pair<int, int>, qint64> work; // seconds of work per levelled resource
};

SPlan Generate(CModelFixture& fx, const SCase& c)
{
    std::mt19937 random(c.nSeed);
    SPlan plan;
    CPack* pRoot = fx.Root();
    pRoot->m_timeStart = At(1, 8);
    pRoot->m_timeStatus = At(1, 8);
    pRoot->m_bFixTime = 1;
    CPack* packs[] = {fx.AddPack(pRoot, 2), fx.AddPack(pRoot, 3)};
    std::set<std::pair<int, int>> used;
    for (int n = 0; n < c.nTasks; ++n) {
        const qint64 nDuration = qint64(4 * (1 + random() % 6)) * nHour;
        CTask* pTask = fx.AddTask(packs[random() % 2], 10 + n, At(1, 8), nDuration);
        std::pair<int, int> resource;
        if (c.bRoles)
            resource = {typeResourceEmployeeRole, EmployeeRoleId(int(random() % nEmployeeRoles))};
        else
            resource = {typeResourceEmployee, EmployeeId(int(random() % unsigned(c.nEmployees)))};
        if (random() % 6 == 0)
            resource = {typeResourceMachineRole, MachineRoleId(int(random() % 2))};
        AddTestAssignment(pTask, resource.first, resource.second, nDuration);
        if (random() % 8 == 0)
            AddTestAssignment(pTask, typeResourceMachine, 101, nDuration); // never levelled
        used.insert(resource);
        plan.work[resource] += nDuration;
        if (!plan.tasks.empty() && random() % 3 != 0) {
            CTask* pEarlier = plan.tasks[plan.tasks.size() - 1 - random() % std::min<size_t>(plan.tasks.size(), 8)];
            // A no-delay chain only between neighbours that have no other links yet.
            const bool bChain = pEarlier == plan.tasks.back() && random() % 4 == 0 &&
                                pEarlier->m_serialsNext.IsEmpty() && pTask->m_serialsPrevious.IsEmpty();
            const int nType = bChain ? typeConnectSerial1FSW : std::array{0, 0, 2, 3, 4}[random() % 5];
            CSerial* pSerial = fx.AddLink(pEarlier, pTask, nType);
            switch (random() % 5) {
            case 0:
                pSerial->m_nTypeDelay = typeDelayAbsolute;
                pSerial->m_nDelayTime = nDay;
                break;
            case 1:
                pSerial->m_nTypeDelay = typeDelayCalendar;
                pSerial->m_nDelayTime = 4 * nHour;
                break;
            case 2:
                pSerial->m_nTypeDelay = typeDelayRelative;
                pSerial->m_dDelayRelative = 0.5;
                break;
            default:
                break;
            }
        }
        plan.tasks.push_back(pTask);
    }
    for (const auto& [nKind, nId] : used) {
        double dCapacity = 1.0;
        qint64 nHours = 8;
        if (nKind == typeResourceEmployee)
            nHours = IsPartTime(nId / 100 - 1) ? 4 : 8;
        else if (nKind == typeResourceEmployeeRole)
            dCapacity = PersonsOfRole(c.nEmployees, nId - 11001);
        else
            dCapacity = arrMachinesOfRole[nId - 11001];
        plan.resources.push_back({nKind, nId, dCapacity, nHours});
    }
    pRoot->UpdateTimeFromChildren();
    return plan;
}

// The days a resource's load exceeds its capacity, from the tasks as they lie.
std::vector<qint64> OverloadDays(const SPlan& plan, const SResource& resource, double* pPeak = nullptr)
{
    CResourceFilter filter;
    filter.AddResource(resource.nKind, resource.nId, 1);
    CResourceQuantitys load;
    for (const CTask* pTask : plan.tasks) {
        CResourceQuantitys demand;
        pTask->GetQuantitys(demand, &filter, nullptr, 1.0, 1);
        load.Add(load.GetFirst(), demand.GetFirst(), 1.0, 0, INT64_MAX);
    }
    if (pPeak)
        *pPeak = load.GetPeak(INT64_MIN, INT64_MAX);
    std::vector<qint64> days;
    for (const CResourceQuantity* pPoint = load.GetFirst(); pPoint && pPoint->m_pNext; pPoint = pPoint->m_pNext) {
        if (pPoint->m_dValue <= resource.dCapacity + 1e-6)
            continue;
        for (qint64 t = pPoint->m_nTime - pPoint->m_nTime % nDay; t < pPoint->m_pNext->m_nTime; t += nDay) {
            if (days.empty() || days.back() < t)
                days.push_back(t);
        }
    }
    return days;
}

CResourcePrioritys LevelList(const SPlan& plan)
{
    CResourcePrioritys list;
    for (const SResource& resource : plan.resources)
        list.Add(resource.nKind, resource.nId);
    return list;
}

std::string Name(const SCase& c, const char* pszFrame)
{
    return std::string(c.name) + " (" + pszFrame + ")";
}

// A small plan of the tests below: task ids from 10 on, each worked by one employee of the
// generated pool, at most one incoming link.
struct SSmallTask {
    qint64 nHours;
    int nEmployee;
    int nFrom; // the predecessor's id, 0 for none
    int nTypeLink;
};

struct SSmallPlan {
    std::vector<CTask*> tasks;
    std::vector<SResource> resources;
};

// Builds the tasks at the project start and sets the frame nDaysAfter calendar days past
// the early finish.
SSmallPlan MakeSmallPlan(CModelFixture& fx, const std::vector<SSmallTask>& tasks, int nEmployees, qint64 nDaysAfter)
{
    SSmallPlan plan;
    CPack* pRoot = fx.Root();
    pRoot->m_timeStart = At(1, 8);
    pRoot->m_timeStatus = At(1, 8);
    pRoot->m_bFixTime = 1;
    for (const SSmallTask& task : tasks) {
        CTask* pTask = fx.AddTask(pRoot, 10 + qint64(plan.tasks.size()), At(1, 8), task.nHours * nHour);
        AddTestAssignment(pTask, typeResourceEmployee, EmployeeId(task.nEmployee), task.nHours * nHour);
        if (task.nFrom != 0)
            fx.AddLink(plan.tasks[size_t(task.nFrom - 10)], pTask, task.nTypeLink);
        plan.tasks.push_back(pTask);
    }
    for (int e = 0; e < nEmployees; ++e)
        plan.resources.push_back({typeResourceEmployee, EmployeeId(e), 1.0, 8});
    pRoot->m_timeFinish = At(1, 8) + 365 * nDay;
    pRoot->m_timeFinish = BuildLeftTime(pRoot, 2, pRoot->m_timeStatus) + nDaysAfter * nDay;
    pRoot->UpdateTimeFromChildren();
    return plan;
}

// Levels every employee of the small plan; gives back the overloads left.
std::vector<SLevelOverload> LevelSmallPlan(CModelFixture& fx, const SSmallPlan& plan)
{
    CRecordingMessageBoxPresenter boxes(IDYES);
    std::vector<SLevelOverload> overloads;
    CResourcePrioritys list;
    for (const SResource& resource : plan.resources)
        list.Add(resource.nKind, resource.nId);
    CPPUNIT_ASSERT(BuildOptimization(nullptr, fx.Root(), list, fx.Root()->m_timeStatus, {},
                                     ELevelPasses::levelIncremental, &overloads) == ELevelResult::levelDone);
    return overloads;
}

// A task of employee e at tStart (fixed there when bFixed), effort equal to its duration.
CTask* AddWork(CModelFixture& fx, qint64 nId, qint64 tStart, qint64 nHours, int e, bool bFixed = false)
{
    CTask* pTask = fx.AddTask(fx.Root(), nId, tStart, nHours * nHour);
    pTask->m_bFixTime = bFixed ? 1 : 0;
    AddTestAssignment(pTask, typeResourceEmployee, EmployeeId(e), nHours * nHour);
    return pTask;
}

// Levels employee 0 in a project from Monday 1 July 08:00 to tFinish; gives back what the
// cycle that placed the task nId saw.
SLevelCycle LevelFirstEmployee(CModelFixture& fx, qint64 tFinish, qint64 nId, std::vector<SLevelOverload>& overloads)
{
    CPack* pRoot = fx.Root();
    pRoot->m_timeStart = At(1, 8);
    pRoot->m_timeStatus = At(1, 8);
    pRoot->m_bFixTime = 1;
    pRoot->UpdateTimeFromChildren();
    pRoot->m_timeFinish = tFinish;
    CResourcePrioritys list;
    list.Add(typeResourceEmployee, EmployeeId(0));
    CRecordingMessageBoxPresenter boxes(IDYES);
    SLevelCycle cycleOfTask;
    CPPUNIT_ASSERT(BuildOptimization(
                       nullptr, pRoot, list, pRoot->m_timeStatus,
                       [&](const SLevelCycle& cycle) {
                           if (cycle.nChosenId == nId)
                               cycleOfTask = cycle;
                       },
                       ELevelPasses::levelIncremental, &overloads) == ELevelResult::levelDone);
    return cycleOfTask;
}

const SCase arrCases[] = {
    {"5 employees", 5, 40, false, 1},     {"5 employees, other seed", 5, 50, false, 2},
    {"12 employees", 12, 60, false, 3},   {"40 employees", 40, 60, false, 4},
    {"150 employees", 150, 50, false, 5}, {"500 employees", 500, 60, false, 6},
    {"roles of 5", 5, 40, true, 7},       {"roles of 40", 40, 60, true, 8},
};
} // namespace

class CLevellingRepairTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLevellingRepairTest);
    CPPUNIT_TEST(testRoomyFrameLeavesNoOverload);
    CPPUNIT_TEST(testTightFrameReportsEveryOverload);
    CPPUNIT_TEST(testOthersLoadOutweighsOverlap);
    CPPUNIT_TEST(testHeldTasksLeaveEachOther);
    CPPUNIT_TEST(testLeastRoomPlacedFirst);
    CPPUNIT_TEST(testStrongFlagKeepsNarrowWindow);
    CPPUNIT_TEST(testToleratedTryOnTop);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRoomyFrameLeavesNoOverload()
    {
        // A frame of the early finish plus every levelled resource's work, each at its
        // capacity and working hours (weekends, the holiday and a margin for the delays
        // added): nothing stays over its capacity, every link holds, every task lies in the
        // frame and nothing is reported.
        for (const SCase& c : arrCases) {
            auto pPool = MakePool(c.nEmployees);
            CModelFixture fx;
            fx.Root()->m_pReference = pPool.get();
            const SPlan plan = Generate(fx, c);
            fx.Root()->m_timeFinish = At(1, 8) + 365 * nDay;
            const qint64 timeEarlyFinish = BuildLeftTime(fx.Root(), 2, fx.Root()->m_timeStatus);
            qint64 nRoom = 7 * nDay;
            for (const SResource& resource : plan.resources) {
                const qint64 nHours = plan.work.at({resource.nKind, resource.nId}) / nHour;
                const qint64 nWorkDays =
                    qint64(double(nHours) / resource.dCapacity / double(resource.nHoursPerDay)) + 1;
                nRoom += (nWorkDays * 7 / 5 + 3) * nDay;
            }
            fx.Root()->m_timeFinish = timeEarlyFinish + nRoom;
            CRecordingMessageBoxPresenter boxes(IDYES);
            std::vector<SLevelOverload> overloads;
            CPPUNIT_ASSERT(BuildOptimization(nullptr, fx.Root(), LevelList(plan), fx.Root()->m_timeStatus, {},
                                             ELevelPasses::levelIncremental, &overloads) == ELevelResult::levelDone);
            const std::string strName = Name(c, "roomy");
            for (const SResource& resource : plan.resources) {
                double dPeak = 0.0;
                const std::vector<qint64> days = OverloadDays(plan, resource, &dPeak);
                CPPUNIT_ASSERT_MESSAGE(strName + ": resource " + std::to_string(resource.nId) + " peaks at " +
                                           std::to_string(dPeak) + " over its capacity " +
                                           std::to_string(resource.dCapacity),
                                       days.empty());
            }
            CPPUNIT_ASSERT_MESSAGE(strName + ": nothing reported", overloads.empty());
            for (const CTask* pTask : plan.tasks) {
                CPPUNIT_ASSERT_MESSAGE(strName + ": in the frame", pTask->m_timeStart >= At(1, 8) &&
                                                                       pTask->m_timeFinish <= fx.Root()->m_timeFinish);
                for (const CSerial* pSerial : pTask->m_serialsNext)
                    CPPUNIT_ASSERT_MESSAGE(strName + ": link from task " + std::to_string(pTask->m_nId) + " holds",
                                           LinkHolds(pSerial));
            }
        }
    }

    void testOthersLoadOutweighsOverlap()
    {
        // The placement scores a place by the levelled load plus a tenth of everybody else's:
        // Monday, where Ben's fixed task lies (1.0), beats a free Tuesday on which eleven of
        // Cleo's tasks run (1.1), and the cycles put Ben's second task on top of his first.
        // Afterwards it goes to Tuesday, where Ben is free.
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        pRoot->m_timeStart = At(1, 8);
        pRoot->m_timeFinish = At(2, 17);
        pRoot->m_timeStatus = At(1, 8);
        pRoot->m_bFixTime = 1;
        CTask* pFixed = fx.AddTask(pRoot, 11, At(1, 8), 8 * nHour);
        pFixed->m_bFixTime = 1;
        AddTestAssignment(pFixed, typeResourceEmployee, nBen, 8 * nHour);
        CTask* pFree = fx.AddTask(pRoot, 12, At(1, 8), 8 * nHour);
        AddTestAssignment(pFree, typeResourceEmployee, nBen, 8 * nHour);
        for (int n = 0; n < 11; ++n) {
            CTask* pOther = fx.AddTask(pRoot, 20 + n, At(2, 8), 8 * nHour);
            pOther->m_bFixTime = 1;
            AddTestAssignment(pOther, typeResourceEmployee, nCleo, 8 * nHour);
        }
        pRoot->UpdateTimeFromChildren();
        CResourcePrioritys list;
        list.Add(typeResourceEmployee, nBen);
        CRecordingMessageBoxPresenter boxes(IDYES);
        double dScore = 0.0;
        std::vector<SLevelOverload> overloads;
        CPPUNIT_ASSERT(BuildOptimization(
                           nullptr, pRoot, list, pRoot->m_timeStatus,
                           [&](const SLevelCycle& cycle) { dScore = cycle.h; }, ELevelPasses::levelIncremental,
                           &overloads) == ELevelResult::levelDone);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, dScore, 1e-9); // the cycle's best place was on top
        CPPUNIT_ASSERT_EQUAL(At(2, 8), pFree->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(1, 8), pFixed->m_timeStart);
        CPPUNIT_ASSERT(overloads.empty());
    }

    void testHeldTasksLeaveEachOther()
    {
        // The cycles put task 12 at the end of the frame (Thursday 13:00 to Friday 17:00),
        // which leaves its start-start successor 13 and that one's finish-finish successor 14
        // without float: both are held where they lie, on top of each other on Friday, for
        // the same employee. The frame has room earlier: afterwards they no longer overlap,
        // while still held and linked.
        CModelFixture fx;
        auto pPool = MakePool(3);
        fx.Root()->m_pReference = pPool.get();
        const SSmallPlan plan = MakeSmallPlan(fx,
                                              {{16, 2, 0, 0},
                                               {4, 1, 10, typeConnectSerial2SS},
                                               {12, 1, 11, typeConnectSerial0FS},
                                               {12, 2, 12, typeConnectSerial2SS},
                                               {8, 2, 13, typeConnectSerial3FF}},
                                              3, 4);
        const std::vector<SLevelOverload> overloads = LevelSmallPlan(fx, plan);
        CPPUNIT_ASSERT_EQUAL(nLevelMarkHeld, plan.tasks[3]->m_nBuildMark);
        CPPUNIT_ASSERT_EQUAL(nLevelMarkHeld, plan.tasks[4]->m_nBuildMark);
        CPPUNIT_ASSERT(overloads.empty());
        for (const SResource& resource : plan.resources)
            CPPUNIT_ASSERT(OverloadDays(SPlan{plan.tasks, {}, {}}, resource).empty());
        for (const CTask* pTask : plan.tasks) {
            CPPUNIT_ASSERT(pTask->m_timeStart >= At(1, 8) && pTask->m_timeFinish <= fx.Root()->m_timeFinish);
            for (const CSerial* pSerial : pTask->m_serialsNext)
                CPPUNIT_ASSERT(LinkHolds(pSerial));
        }
    }

    void testLeastRoomPlacedFirst()
    {
        // Task 10 (Monday) has a successor on another employee and the frame ends on
        // Wednesday; task 12 of the same employee has no successor. The cycles leave 12 on top
        // of 10; placing 12 first (it starts first) pushes 10 and so 11 past the frame. The
        // task with the earlier latest start goes first: 10 on Monday, 11 and 12 on Tuesday.
        CModelFixture fx;
        auto pPool = MakePool(2);
        fx.Root()->m_pReference = pPool.get();
        const SSmallPlan plan =
            MakeSmallPlan(fx, {{8, 0, 0, 0}, {8, 1, 10, typeConnectSerial0FS}, {12, 0, 0, 0}}, 2, 1);
        CPPUNIT_ASSERT_EQUAL(At(3, 17), fx.Root()->m_timeFinish);
        const std::vector<SLevelOverload> overloads = LevelSmallPlan(fx, plan);
        CPPUNIT_ASSERT(overloads.empty());
        CPPUNIT_ASSERT_EQUAL(At(1, 8), plan.tasks[0]->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(2, 8), plan.tasks[1]->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(2, 8), plan.tasks[2]->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(3, 12), plan.tasks[2]->m_timeFinish);
    }

    void testStrongFlagKeepsNarrowWindow()
    {
        // Task X (employee 0, Tuesday to Thursday in its float) has two predecessors and two
        // successors of as much work on others: its strong flag stays set, so only its narrow
        // window (Wednesday and Thursday, where employee 0 has fixed tasks) is scored, never
        // Tuesday, which is free, and X is put on top of one of them. Afterwards X lies where
        // employee 0 is free.
        CModelFixture fx;
        auto pPool = MakePool(5);
        fx.Root()->m_pReference = pPool.get();
        CTask* pX = AddWork(fx, 20, At(1, 8), 8, 0);
        for (int n = 0; n < 2; ++n) {
            fx.AddLink(AddWork(fx, 21 + n, At(1, 8), 8, 1 + n), pX);
            fx.AddLink(pX, AddWork(fx, 23 + n, At(1, 8), 8, 3 + n));
        }
        const std::vector<CTask*> fixed{AddWork(fx, 30, At(3, 8), 8, 0, true), AddWork(fx, 31, At(4, 8), 8, 0, true)};
        std::vector<SLevelOverload> overloads;
        const SLevelCycle cycleX = LevelFirstEmployee(fx, At(8, 17), pX->m_nId, overloads);
        // The cycle scored only the narrow window, on top of a fixed task.
        CPPUNIT_ASSERT(cycleX.bStrong);
        CPPUNIT_ASSERT_EQUAL(At(2, 8), cycleX.timeES);
        CPPUNIT_ASSERT_EQUAL(At(3, 8), cycleX.timeO);
        CPPUNIT_ASSERT(cycleX.h >= 1.0);
        CPPUNIT_ASSERT(cycleX.timeStart == At(3, 8) || cycleX.timeStart == At(4, 8));
        CPPUNIT_ASSERT(overloads.empty());
        for (const CTask* pFixed : fixed) {
            CPPUNIT_ASSERT(pX->m_timeFinish <= pFixed->m_timeStart || pX->m_timeStart >= pFixed->m_timeFinish);
            CPPUNIT_ASSERT_EQUAL(qint64(At(3, 8) + (pFixed->m_nId - 30) * nDay), pFixed->m_timeStart);
        }
        CPPUNIT_ASSERT(pX->m_timeFinish <= fx.Root()->m_timeFinish);
        for (const CSerial* pSerial : pX->m_serialsNext)
            CPPUNIT_ASSERT(LinkHolds(pSerial) && pSerial->m_pFinish->m_timeFinish <= fx.Root()->m_timeFinish);
        for (const CSerial* pSerial : pX->m_serialsPrevious)
            CPPUNIT_ASSERT(LinkHolds(pSerial));
    }

    void testToleratedTryOnTop()
    {
        // Task X (employee 0, two days) follows two predecessors of one day each on others,
        // which the early try packs one after the other: it starts X on Wednesday, a day
        // after X's best place (Tuesday, where nine other persons' fixed tasks weigh 0.9).
        // Wednesday to Thursday scores 1.0 on Thursday, employee 0's fixed task, within 1.3
        // times 0.9: the try is taken and X lies on top of it. Afterwards X lies on Tuesday
        // and Wednesday.
        CModelFixture fx;
        auto pPool = MakePool(10);
        fx.Root()->m_pReference = pPool.get();
        CTask* pX = AddWork(fx, 20, At(1, 8), 16, 0);
        for (int n = 0; n < 2; ++n)
            fx.AddLink(AddWork(fx, 21 + n, At(1, 8), 8, 1 + n), pX);
        // Each of the nine works Tuesday and Wednesday, the part-time ones two mornings.
        for (int e = 1; e <= 9; ++e)
            AddWork(fx, 30 + e, At(2, 8), IsPartTime(e) ? 8 : 16, e, true);
        CTask* pFixed = AddWork(fx, 40, At(4, 8), 8, 0, true);
        std::vector<SLevelOverload> overloads;
        const SLevelCycle cycleX = LevelFirstEmployee(fx, At(5, 17), pX->m_nId, overloads);
        // The cycle's best place was free of employee 0; the taken try was not.
        CPPUNIT_ASSERT(!cycleX.bStrong);
        CPPUNIT_ASSERT(cycleX.h < 1.0);
        CPPUNIT_ASSERT_EQUAL(size_t(1), cycleX.tries.size());
        CPPUNIT_ASSERT(cycleX.tries.front().bEarly && cycleX.tries.front().bTaken);
        CPPUNIT_ASSERT(cycleX.tries.front().dScore >= 1.0 && cycleX.tries.front().dScore <= 1.3 * cycleX.h);
        CPPUNIT_ASSERT_EQUAL(At(3, 8), cycleX.timeStart);
        CPPUNIT_ASSERT(overloads.empty());
        CPPUNIT_ASSERT_EQUAL(At(2, 8), pX->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(At(4, 8), pFixed->m_timeStart);
        for (const CSerial* pSerial : pX->m_serialsPrevious)
            CPPUNIT_ASSERT(LinkHolds(pSerial));
    }

    void testTightFrameReportsEveryOverload()
    {
        // The frame ends at the early finish, or 30 % of the early span later (where the
        // overloaded tasks often find no room where the others lie, and every task is placed
        // again in the order of the links): what stays over its capacity is reported, by
        // resource and with exactly the days on which it is, every task lies in the frame and
        // every link still holds.
        struct SFrame {
            const char* name;
            qint64 nPercent; // of the early span, added to the early finish
        };
        static const SFrame arrFrames[] = {{"early finish", 0}, {"early finish + 30 %", 30}};
        for (const SFrame& frame : arrFrames) {
            for (const SCase& c : arrCases) {
                auto pPool = MakePool(c.nEmployees);
                CModelFixture fx;
                fx.Root()->m_pReference = pPool.get();
                const SPlan plan = Generate(fx, c);
                fx.Root()->m_timeFinish = At(1, 8) + 365 * nDay;
                const qint64 timeEarlyFinish = BuildLeftTime(fx.Root(), 2, fx.Root()->m_timeStatus);
                fx.Root()->m_timeFinish = timeEarlyFinish + (timeEarlyFinish - At(1, 8)) * frame.nPercent / 100;
                CRecordingMessageBoxPresenter boxes(IDYES);
                std::vector<SLevelOverload> overloads;
                CPPUNIT_ASSERT(BuildOptimization(nullptr, fx.Root(), LevelList(plan), fx.Root()->m_timeStatus, {},
                                                 ELevelPasses::levelIncremental,
                                                 &overloads) == ELevelResult::levelDone);
                const std::string strName = Name(c, frame.name);
                std::map<std::pair<int, int>, std::vector<qint64>> reported;
                for (const SLevelOverload& overload : overloads)
                    reported[{overload.nKind, overload.nId}] = overload.days;
                for (const SResource& resource : plan.resources) {
                    const std::vector<qint64> days = OverloadDays(plan, resource);
                    const auto it = reported.find({resource.nKind, resource.nId});
                    const std::vector<qint64> listed = it == reported.end() ? std::vector<qint64>() : it->second;
                    CPPUNIT_ASSERT_MESSAGE(strName + ": days of resource " + std::to_string(resource.nId),
                                           days == listed);
                }
                for (const CTask* pTask : plan.tasks) {
                    CPPUNIT_ASSERT_MESSAGE(strName + ": task " + std::to_string(pTask->m_nId) + " in the frame",
                                           pTask->m_timeStart >= At(1, 8) &&
                                               pTask->m_timeFinish <= fx.Root()->m_timeFinish);
                    for (const CSerial* pSerial : pTask->m_serialsNext)
                        CPPUNIT_ASSERT_MESSAGE(strName + ": link from task " + std::to_string(pTask->m_nId) + " holds",
                                               LinkHolds(pSerial));
                }
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLevellingRepairTest, "Capacity");
