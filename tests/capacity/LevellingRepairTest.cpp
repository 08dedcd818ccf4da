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

    void testTightFrameReportsEveryOverload()
    {
        // The frame ends at the early finish: what stays over its capacity is reported, by
        // resource and with exactly the days on which it is, and every link still holds.
        for (const SCase& c : arrCases) {
            auto pPool = MakePool(c.nEmployees);
            CModelFixture fx;
            fx.Root()->m_pReference = pPool.get();
            const SPlan plan = Generate(fx, c);
            fx.Root()->m_timeFinish = At(1, 8) + 365 * nDay;
            fx.Root()->m_timeFinish = BuildLeftTime(fx.Root(), 2, fx.Root()->m_timeStatus);
            CRecordingMessageBoxPresenter boxes(IDYES);
            std::vector<SLevelOverload> overloads;
            CPPUNIT_ASSERT(BuildOptimization(nullptr, fx.Root(), LevelList(plan), fx.Root()->m_timeStatus, {},
                                             ELevelPasses::levelIncremental, &overloads) == ELevelResult::levelDone);
            const std::string strName = Name(c, "tight");
            std::map<std::pair<int, int>, std::vector<qint64>> reported;
            for (const SLevelOverload& overload : overloads)
                reported[{overload.nKind, overload.nId}] = overload.days;
            for (const SResource& resource : plan.resources) {
                const std::vector<qint64> days = OverloadDays(plan, resource);
                const auto it = reported.find({resource.nKind, resource.nId});
                const std::vector<qint64> listed = it == reported.end() ? std::vector<qint64>() : it->second;
                CPPUNIT_ASSERT_MESSAGE(strName + ": days of resource " + std::to_string(resource.nId), days == listed);
            }
            for (const CTask* pTask : plan.tasks) {
                for (const CSerial* pSerial : pTask->m_serialsNext)
                    CPPUNIT_ASSERT_MESSAGE(strName + ": link from task " + std::to_string(pTask->m_nId) + " holds",
                                           LinkHolds(pSerial));
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLevellingRepairTest, "Capacity");
