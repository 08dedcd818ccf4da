#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/calendar/CalendarCycle.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/UsedResourcesMerge.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/Array.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// The filter suite's pool: employees 1101, 1102 (person 1100), 1201, 1301; teams 11001-11003;
// employee roles 11001, 11002, 12001; machines 1101, 1102; calendars 1-5.
std::unique_ptr<CResourceReference> LoadPool()
{
    auto pPool = std::make_unique<CResourceReference>();
    QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/filter/pool.xml"));
    CPPUNIT_ASSERT_MESSAGE("filter pool", file.open(QIODevice::ReadOnly));
    CPPUNIT_ASSERT_MESSAGE("filter pool parses", pPool->m_pXmlDocument.LoadBytes(file.readAll()));
    pPool->BuildCaches();
    return pPool;
}

using CEntries = std::map<int, int>;

void Set(CMapResources& map, const CEntries& entries)
{
    for (const auto& [nId, nValue] : entries)
        map[nId] = nValue;
}

CEntries Entries(const CMapResources& map)
{
    CEntries entries;
    for (const auto& entry : map)
        entries[entry.key] = entry.value;
    return entries;
}

std::string Show(const CEntries& entries)
{
    std::string strText;
    for (const auto& [nId, nValue] : entries)
        strText += std::to_string(nId) + '=' + std::to_string(nValue) + ' ';
    return strText;
}

void CheckMap(const std::string& strName, const CEntries& expected, const CMapResources& map)
{
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, Show(expected), Show(Entries(map)));
}

// A filter with entries of every kind and calendars, and a pattern of flags.
void FillEveryKind(CResourceFilter& filter)
{
    Set(filter.m_mapCalendars, {{1, 1}, {2, 0}, {77, 1}});
    for (int nType = 0; nType < g_nPoolKindCount; ++nType)
        Set(filter.GetMapResources(nType), {{1000 + nType, 1}, {2000 + nType, 0}, {-1, nType % 2}});
    filter.m_bExtraCost = 1;
    filter.m_bLatePaymentCost = 1;
    filter.m_bUseResource = 0;
    filter.m_bHideTaskCompleted = 1;
    filter.SetDirty();
}

void CheckSameFilter(const std::string& strName, const CResourceFilter& expected, const CResourceFilter& actual)
{
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, expected.m_bExtraCost, actual.m_bExtraCost);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, expected.m_bPaymentCost, actual.m_bPaymentCost);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, expected.m_bLatePaymentCost, actual.m_bLatePaymentCost);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, expected.m_bProblemResource, actual.m_bProblemResource);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, expected.m_bUseResource, actual.m_bUseResource);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, expected.m_bHideTaskCompleted, actual.m_bHideTaskCompleted);
    CPPUNIT_ASSERT_MESSAGE(strName, !CResourceFilter::HasDifferentEntries(expected, actual));
    CPPUNIT_ASSERT_MESSAGE(strName, expected.m_mapCalendars.IsEqual(actual.m_mapCalendars));
    for (int nType = 0; nType < g_nPoolKindCount; ++nType)
        CPPUNIT_ASSERT_MESSAGE(strName + " kind " + std::to_string(nType),
                               expected.GetMapResources(nType).IsEqual(actual.GetMapResources(nType)));
}

// Records the positions a sweep sets.
class CProgressRecorder : public CProgressPosition
{
public:
    int GetPos() const override { return m_nPos; }
    void SetPos(int nPos) override
    {
        m_nPos = nPos;
        m_arrPositions.push_back(nPos);
    }
    int m_nPos = 0;
    std::vector<int> m_arrPositions;
};

QByteArray StoredFilter(const CResourceFilter& filter)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ArchiveStoreResourceFilter(ar, filter);
    ar.Close();
    return file.GetData();
}

int LoadFilterCause(const QByteArray& bytes, CResourceFilter& filter, int nKindCount = g_nPoolKindCount)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    try {
        ArchiveLoadResourceFilter(ar, filter, nKindCount);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

CShape* FakeShape(quintptr nValue)
{
    // The shape list holds pointers it never follows.
    return reinterpret_cast<CShape*>(nValue);
}

// Every map of the filter in iteration order with its values and bucket count, and the
// selection cache flag.
std::string Layout(const CResourceFilter& filter)
{
    std::string strText = "dirty " + std::to_string(filter.m_bDirty);
    const auto add = [&strText](const char* pszName, const CMapResources& map) {
        strText += std::string(" | ") + pszName + " /" + std::to_string(map.GetHashTableSize()) + ':';
        for (const auto& entry : map)
            strText += ' ' + std::to_string(entry.key) + '=' + std::to_string(entry.value);
    };
    add("calendars", filter.m_mapCalendars);
    for (int nType = 0; nType < g_nPoolKindCount; ++nType)
        add(std::to_string(nType).c_str(), filter.GetMapResources(nType));
    return strText;
}
} // namespace

class CResourceFilterTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceFilterTest);
    CPPUNIT_TEST(testNewFilter);
    CPPUNIT_TEST(testEntriesAndCopies);
    CPPUNIT_TEST(testSelectionQueries);
    CPPUNIT_TEST(testUseDays);
    CPPUNIT_TEST(testResourceInFilter);
    CPPUNIT_TEST(testReferencedEntries);
    CPPUNIT_TEST(testInitFromReference);
    CPPUNIT_TEST(testGroupsRolesAndTeams);
    CPPUNIT_TEST(testUnselectAndRemoveMissing);
    CPPUNIT_TEST(testMergeAndUpdateUsedResources);
    CPPUNIT_TEST(testKeptMergeAsPlainMerge);
    CPPUNIT_TEST(testAdjustWithoutSelection);
    CPPUNIT_TEST(testAdjustCapacityMembers);
    CPPUNIT_TEST(testXmlRoundTrip);
    CPPUNIT_TEST(testXmlReading);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testSortItems);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNewFilter()
    {
        const CResourceFilter filter;
        CPPUNIT_ASSERT_EQUAL(2, filter.m_typeLabourLevel);
        CPPUNIT_ASSERT_EQUAL(5, filter.m_typeMachineLevel);
        CPPUNIT_ASSERT_EQUAL(1, filter.m_bUseResource);
        CPPUNIT_ASSERT_EQUAL(0, filter.m_bExtraCost + filter.m_bPaymentCost + filter.m_bLatePaymentCost +
                                    filter.m_bProblemResource + filter.m_bHideTaskCompleted);
        CPPUNIT_ASSERT(filter.m_mapCalendars.IsEmpty());
        for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
            CPPUNIT_ASSERT(filter.GetMapResources(nType).IsEmpty());
            CPPUNIT_ASSERT(!filter.HasSelection(nType));
        }
        CPPUNIT_ASSERT(!filter.IsActive());
    }

    void testEntriesAndCopies()
    {
        CResourceFilter filter;
        filter.AddResource(typeResourceTeam, 11001, 0);
        filter.AddResource(typeResourceTeam, 11001, 1); // listed already: keeps 0
        filter.AddResource(typeResourceTeam, 11002, 1);
        filter.AddCalendar(3);
        filter.m_mapCalendars[4] = 0;
        filter.AddCalendar(4);
        CheckMap("AddResource", {{11001, 0}, {11002, 1}}, filter.GetMapResources(typeResourceTeam));
        CheckMap("AddCalendar", {{3, 1}, {4, 0}}, filter.m_mapCalendars);

        filter.m_listShapes.AddTail(FakeShape(0x10));
        filter.SelectAll(typeResourceTeam, 1);
        CheckMap("SelectAll", {{11001, 1}, {11002, 1}}, filter.GetMapResources(typeResourceTeam));
        CPPUNIT_ASSERT(filter.m_listShapes.IsEmpty());

        CResourceFilter other;
        other.AddResource(typeResourceEmployee, 1101, 1);
        other.AddResource(typeResourceTeam, 11003, 1);
        other.AddCalendar(9);
        filter.SetAllFrom(other, 0);
        CheckMap("SetAllFrom teams", {{11001, 1}, {11002, 1}, {11003, 0}}, filter.GetMapResources(typeResourceTeam));
        CheckMap("SetAllFrom employees", {{1101, 0}}, filter.GetMapResources(typeResourceEmployee));
        CheckMap("SetAllFrom leaves calendars", {{3, 1}, {4, 0}}, filter.m_mapCalendars);

        // Assignment copies flags, levels, maps and shapes, not the use times.
        filter.m_typeLabourLevel = typeResourceEmployeeRole;
        filter.m_bPaymentCost = 1;
        filter.m_bUseResource = 0;
        filter.AddUseTimes(typeResourceEmployee, 1101, 10, 20);
        filter.m_listShapes.AddTail(FakeShape(0x20));
        filter.m_listShapes.AddTail(FakeShape(0x30));
        CResourceFilter copy;
        copy.AddResource(typeProjectCustomer, 1101, 1);
        copy = filter;
        CheckSameFilter("assignment", filter, copy);
        CPPUNIT_ASSERT_EQUAL(int(typeResourceEmployeeRole), copy.m_typeLabourLevel);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), copy.m_listShapes.GetCount());
        CPPUNIT_ASSERT_EQUAL(qint64(0), copy.GetUseDays(typeResourceEmployee, 1101));
        CPPUNIT_ASSERT(copy.GetMapResources(typeProjectCustomer).IsEmpty());

        // Reset after customers were selected leaves none.
        filter.AddResource(typeProjectCustomer, 1101, 1);
        CPPUNIT_ASSERT(filter.HasSelection(typeProjectCustomer));
        filter.Reset();
        CPPUNIT_ASSERT(filter.GetMapResources(typeProjectCustomer).IsEmpty());
        CPPUNIT_ASSERT(!filter.HasSelection(typeProjectCustomer));
        CPPUNIT_ASSERT_EQUAL(1, filter.m_bUseResource);
        CPPUNIT_ASSERT_EQUAL(0, filter.m_bPaymentCost);
        CPPUNIT_ASSERT_EQUAL(int(typeResourceEmployee), filter.m_typeLabourLevel);
        CPPUNIT_ASSERT(filter.m_mapCalendars.IsEmpty());
        // The use times and the shape list survive a reset.
        CPPUNIT_ASSERT_EQUAL(qint64(86400), filter.GetUseDays(typeResourceEmployee, 1101));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), filter.m_listShapes.GetCount());
    }

    void testSelectionQueries()
    {
        struct SCase {
            const char* pszName;
            int nType; // kind given one selected entry; -1 none
            int nFlag; // flag switched on: 0 none, 1 problem resource, 2 hide completed, 3 extra cost
            bool bActive;
            bool bResourceKind;
            bool bProjectKind;
        };
        const SCase cases[] = {
            {"nothing", -1, 0, false, false, false},
            {"employee role", typeResourceEmployeeRole, 0, true, true, false},
            {"machine", typeResourceMachine, 0, true, true, false},
            {"category", typeProjectCategory, 0, true, false, true},
            {"customer", typeProjectCustomer, 0, true, false, true},
            {"problem resource", -1, 1, true, false, false},
            {"hide completed tasks", -1, 2, true, false, false},
            {"cost flags do not count", -1, 3, false, false, false},
        };
        for (const SCase& c : cases) {
            CResourceFilter filter;
            for (int nType = 0; nType < g_nPoolKindCount; ++nType)
                filter.AddResource(nType, 5, 0);
            if (c.nType >= 0)
                filter.AddResource(c.nType, 6, 1);
            filter.m_bProblemResource = c.nFlag == 1;
            filter.m_bHideTaskCompleted = c.nFlag == 2;
            filter.m_bExtraCost = filter.m_bPaymentCost = filter.m_bLatePaymentCost = c.nFlag == 3;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bActive, filter.IsActive());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bResourceKind, filter.IsResourceKindSelected());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bProjectKind, filter.IsProjectKindSelected());
            for (int nType = 0; nType < g_nPoolKindCount; ++nType)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nType == c.nType, filter.HasSelection(nType));
        }
        // The cache follows changes made through the maps once they are marked.
        CResourceFilter filter;
        filter.AddResource(typeResourceTeam, 1, 0);
        CPPUNIT_ASSERT(!filter.HasSelection(typeResourceTeam));
        filter.GetMapResources(typeResourceTeam)[1] = 1;
        filter.SetDirty();
        CPPUNIT_ASSERT(filter.HasSelection(typeResourceTeam));
        CPPUNIT_ASSERT_EQUAL(1, filter.IsSelected(typeResourceTeam, 1));
        CPPUNIT_ASSERT_EQUAL(0, filter.IsSelected(typeResourceTeam, 2));
    }

    void testUseDays()
    {
        CResourceFilter filter;
        filter.AddUseTimes(typeResourceEmployee, 1, 500, 86400);
        filter.AddUseTimes(typeResourceEmployee, 2, 500, 86401);
        filter.AddUseTimes(typeResourceEmployee, 3, 0, 0);
        filter.AddUseTimes(typeResourceEmployee, 4, -90000, -86401);
        // A later task widens the use times, an inner one does not narrow them.
        filter.AddUseTimes(typeResourceEmployee, 5, 1000, 2000);
        filter.AddUseTimes(typeResourceEmployee, 5, 400, 1500);
        filter.AddUseTimes(typeResourceEmployee, 5, 1200, 90000);
        struct SCase {
            const char* pszName;
            int nId;
            qint64 nDays;
        };
        const SCase cases[] = {
            {"whole day stays", 1, 86400},
            {"one second more is a day more", 2, 172800},
            {"zero", 3, 0},
            {"before 1970", 4, -86400},
            {"widened", 5, 172800},
            {"unlisted", 6, 0},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDays, filter.GetUseDays(typeResourceEmployee, c.nId));
        CPPUNIT_ASSERT_EQUAL(qint64(400), filter.GetUseStart(typeResourceEmployee, 5));
    }

    void testResourceInFilter()
    {
        const auto pPool = LoadPool();
        struct SCase {
            const char* pszName;
            int nSelectedType;
            CEntries selected;
            int nType;
            int nId;
            bool bIn;
        };
        const SCase cases[] = {
            {"employee by its role", typeResourceEmployeeRole, {{11002, 1}}, typeResourceEmployee, 1101, true},
            {"employee of another role", typeResourceEmployeeRole, {{11002, 1}}, typeResourceEmployee, 1102, false},
            {"employee without role", typeResourceEmployeeRole, {{11002, 1}}, typeResourceEmployee, 1201, false},
            {"the role itself", typeResourceEmployeeRole, {{11002, 1}}, typeResourceEmployeeRole, 11002, true},
            {"employee by its team", typeResourceTeam, {{11002, 1}}, typeResourceEmployee, 1201, true},
            {"machine by its team", typeResourceTeam, {{11003, 1}}, typeResourceMachine, 1101, true},
            {"machine without team", typeResourceTeam, {{11003, 1}}, typeResourceMachine, 1102, false},
            {"machine by its role", typeResourceMachineRole, {{11001, 1}}, typeResourceMachine, 1101, true},
            {"employee selected itself", typeResourceEmployee, {{1101, 1}}, typeResourceEmployee, 1101, true},
            {"employee listed unselected",
             typeResourceEmployee,
             {{1101, 1}, {1102, 0}},
             typeResourceEmployee,
             1102,
             false},
            {"material", typeResourceMaterial, {{11001, 1}}, typeResourceMaterial, 11001, true},
            {"material not selected", typeResourceMaterial, {{11001, 0}}, typeResourceMaterial, 11001, false},
            {"team by an employee's selection", typeResourceEmployee, {{1101, 1}}, typeResourceTeam, 11001, false},
        };
        for (const SCase& c : cases) {
            CResourceFilter filter;
            Set(filter.GetMapResources(c.nSelectedType), c.selected);
            filter.SetDirty();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bIn, filter.IsResourceInFilter(pPool.get(), c.nType, c.nId));
        }
        // A kind whose entries are all 0 does not restrict: the role decides.
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, 1101, 0);
        filter.AddResource(typeResourceEmployeeRole, 11002, 1);
        CPPUNIT_ASSERT(filter.IsResourceInFilter(pPool.get(), typeResourceEmployee, 1101));
    }

    void testReferencedEntries()
    {
        const auto pPool = LoadPool();
        CResourceFilter filter;
        Set(filter.GetMapResources(typeResourceEmployee), {{1101, 0}, {1201, 1}});
        Set(filter.GetMapResources(typeResourceMachine), {{1101, 1}});
        Set(filter.GetMapResources(typeResourceTeam), {{11001, 0}});
        CProgressRecorder progress;
        progress.m_nPos = 10;
        filter.AddReferencedEntries(pPool.get(), &progress, 110);
        CheckMap("teams (listed keep their value)", {{11001, 0}, {11002, 1}, {11003, 1}},
                 filter.GetMapResources(typeResourceTeam));
        CheckMap("employee roles", {{11002, 1}}, filter.GetMapResources(typeResourceEmployeeRole));
        CheckMap("machine roles", {{11001, 1}}, filter.GetMapResources(typeResourceMachineRole));
        // Persons 1100 (3, cycle 4) and 1200 (2); teams 11001 (1, cycle 2) and 11003 (5).
        CheckMap("calendars", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, filter.m_mapCalendars);
        const std::vector<int> positions = {10, 35, 60, 85, 10, 60, 10, 43, 76};
        CPPUNIT_ASSERT(positions == progress.m_arrPositions);

        // Without the machine its team (and the team's calendar) is not referenced.
        CResourceFilter people;
        Set(people.GetMapResources(typeResourceEmployee), {{1301, 1}});
        people.AddReferencedEntries(pPool.get(), nullptr, 0);
        CheckMap("role only", {{12001, 1}}, people.GetMapResources(typeResourceEmployeeRole));
        CPPUNIT_ASSERT(people.GetMapResources(typeResourceTeam).IsEmpty());
        CPPUNIT_ASSERT(people.m_mapCalendars.IsEmpty());

        // A cycle in a year the two-digit text form cannot carry still names its calendar.
        const CXmlNode cycle = pPool->m_pXmlDocument.GetDocumentElement().SelectSingleNode(
            u"//calendar_cycle[ @idref_calendar='4' ]");
        CPPUNIT_ASSERT(!cycle.IsNull());
        cycle.SetAttribute(u"start_date", u"2098-07-10");
        cycle.SetAttribute(u"finish_date", u"2099-07-11");
        CResourceFilter late;
        Set(late.GetMapResources(typeResourceEmployee), {{1101, 1}});
        late.AddReferencedEntries(pPool.get(), nullptr, 0);
        CPPUNIT_ASSERT(late.m_mapCalendars.PLookup(4) != nullptr);
    }

    void testInitFromReference()
    {
        const auto pPool = LoadPool();
        CResourceFilter filter;
        filter.AddResource(typeProjectStatus, 1101, 1);
        filter.InitFromReference(pPool.get(), nullptr, 0);
        CheckMap("teams", {{11001, 0}, {11002, 0}, {11003, 0}}, filter.GetMapResources(typeResourceTeam));
        CheckMap("employees", {{1101, 0}, {1102, 0}, {1201, 0}, {1301, 0}},
                 filter.GetMapResources(typeResourceEmployee));
        CheckMap("machines", {{1101, 0}, {1102, 0}}, filter.GetMapResources(typeResourceMachine));
        CheckMap("employee roles stay selected", {{11001, 1}, {11002, 1}, {12001, 1}},
                 filter.GetMapResources(typeResourceEmployeeRole));
        CheckMap("machine roles", {{11001, 1}}, filter.GetMapResources(typeResourceMachineRole));
        CheckMap("calendars", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, filter.m_mapCalendars);
        CPPUNIT_ASSERT(filter.GetMapResources(typeProjectStatus).IsEmpty());
        CPPUNIT_ASSERT(filter.HasSelection(typeResourceEmployeeRole));
        CPPUNIT_ASSERT(!filter.HasSelection(typeResourceEmployee));
    }

    void testGroupsRolesAndTeams()
    {
        const auto pPool = LoadPool();
        CResourceFilter groups;
        Set(groups.GetMapResources(typeResourceEmployee), {{1101, 1}, {1201, 0}});
        groups.m_listShapes.AddTail(FakeShape(0x10));
        groups.SelectWholeGroups(typeResourceEmployee, pPool.get());
        CheckMap("the person of 1101 selected whole", {{1101, 1}, {1102, 1}, {1201, 0}},
                 groups.GetMapResources(typeResourceEmployee));
        CPPUNIT_ASSERT(groups.m_listShapes.IsEmpty());

        CResourceFilter employees;
        Set(employees.GetMapResources(typeResourceEmployee), {{1101, 1}, {1201, 0}, {1301, 1}});
        Set(employees.GetMapResources(typeResourceEmployeeRole), {{11002, 0}});
        employees.PropagateToRolesAndTeams(typeResourceEmployee, pPool.get());
        CheckMap("roles keep their values", {{11002, 0}, {12001, 1}},
                 employees.GetMapResources(typeResourceEmployeeRole));
        CheckMap("teams take the role's value", {{11001, 0}, {11002, 0}}, employees.GetMapResources(typeResourceTeam));

        CResourceFilter machines;
        Set(machines.GetMapResources(typeResourceMachine), {{1101, 1}, {1102, 1}});
        machines.PropagateToRolesAndTeams(typeResourceMachine, pPool.get());
        CheckMap("machine role", {{11001, 1}}, machines.GetMapResources(typeResourceMachineRole));
        CheckMap("machine team", {{11003, 1}}, machines.GetMapResources(typeResourceTeam));

        CResourceFilter teams;
        Set(teams.GetMapResources(typeResourceTeam), {{11001, 1}});
        teams.PropagateToRolesAndTeams(typeResourceTeam, pPool.get());
        CheckMap("other kinds do nothing", {{11001, 1}}, teams.GetMapResources(typeResourceTeam));
    }

    void testUnselectAndRemoveMissing()
    {
        const auto pPool = LoadPool();
        CResourceFilter filter;
        Set(filter.GetMapResources(typeResourceEmployee), {{1101, 1}, {9999, 1}});
        Set(filter.GetMapResources(typeProjectCustomer), {{1101, 1}});
        Set(filter.m_mapCalendars, {{1, 1}, {77, 1}});
        filter.UnselectPoolResources(pPool.get());
        CheckMap("pool employees unselected", {{1101, 0}, {9999, 1}}, filter.GetMapResources(typeResourceEmployee));
        CheckMap("pool customers unselected", {{1101, 0}}, filter.GetMapResources(typeProjectCustomer));
        CheckMap("calendars untouched", {{1, 1}, {77, 1}}, filter.m_mapCalendars);
        filter.UnselectPoolCalendars(pPool.get());
        CheckMap("pool calendars unselected", {{1, 0}, {77, 1}}, filter.m_mapCalendars);

        CResourceFilter missing;
        Set(missing.GetMapResources(typeResourceEmployee), {{1101, 1}, {9999, 1}, {0, 1}, {-5, 1}});
        Set(missing.GetMapResources(typeResourceMachine), {{1102, 1}, {1199, 0}});
        Set(missing.m_mapCalendars, {{1, 1}, {77, 0}, {-1, 1}});
        CPPUNIT_ASSERT_EQUAL(3, missing.RemoveMissing(pPool.get()));
        CheckMap("ids of 0 and below stay", {{-5, 1}, {0, 1}, {1101, 1}},
                 missing.GetMapResources(typeResourceEmployee));
        CheckMap("machines", {{1102, 1}}, missing.GetMapResources(typeResourceMachine));
        CheckMap("calendars", {{-1, 1}, {1, 1}}, missing.m_mapCalendars);
        CPPUNIT_ASSERT_EQUAL(0, missing.RemoveMissing(pPool.get()));
    }

    void testMergeAndUpdateUsedResources()
    {
        CResourceFilter filter;
        Set(filter.GetMapResources(typeResourceEmployee), {{1101, 0}, {1102, 0}});
        Set(filter.GetMapResources(typeResourceTeam), {{11001, 1}, {11002, 0}, {11003, 1}});
        Set(filter.m_mapCalendars, {{5, 1}});
        CResourceFilter other;
        Set(other.GetMapResources(typeResourceEmployee), {{1101, 1}, {1201, 1}});
        Set(other.GetMapResources(typeResourceTeam), {{11002, 1}, {11003, 0}, {11009, 1}});
        Set(other.m_mapCalendars, {{1, 0}});
        filter.MergeFrom(other);
        CheckMap("no selection: listed, all 0", {{1101, 0}, {1201, 0}}, filter.GetMapResources(typeResourceEmployee));
        CheckMap("selection: own values, new ids the other's", {{11002, 0}, {11003, 1}, {11009, 1}},
                 filter.GetMapResources(typeResourceTeam));
        CheckMap("calendars copied", {{1, 0}}, filter.m_mapCalendars);

        const auto pPool = LoadPool();
        CResourceFilter view;
        Set(view.GetMapResources(typeResourceEmployee), {{1101, 1}, {9999, 1}});
        CResourceFilter used;
        Set(used.GetMapResources(typeResourceEmployee), {{1101, 1}, {1102, 1}});
        view.UpdateUsedResources(used, pPool.get(), false);
        CheckMap("merged", {{1101, 1}, {1102, 1}}, view.GetMapResources(typeResourceEmployee));
        CheckMap("referenced teams listed unselected", {{11001, 0}}, view.GetMapResources(typeResourceTeam));
        CheckMap("referenced calendars of person and team", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, view.m_mapCalendars);

        CResourceFilter fixed;
        fixed.m_bUseResource = 0;
        Set(fixed.GetMapResources(typeResourceEmployee), {{1101, 1}, {9999, 1}});
        Set(fixed.GetMapResources(typeProjectCategory), {{1101, 1}, {1150, 0}});
        CResourceFilter usedNothing;
        fixed.UpdateUsedResources(usedNothing, pPool.get(), false);
        CheckMap("use resource off, not forced", {{1101, 1}, {9999, 1}}, fixed.GetMapResources(typeResourceEmployee));
        fixed.UpdateUsedResources(usedNothing, pPool.get(), true);
        CheckMap("forced: gone records removed", {{1101, 1}}, fixed.GetMapResources(typeResourceEmployee));
        CheckMap("forced: every kind", {{1101, 1}}, fixed.GetMapResources(typeProjectCategory));
    }

    // A filter that follows the used resources through the kept merge against a twin merged
    // the plain way, over generated steps: the used resources changed or not (other ids,
    // values, order), the filter edited, pool records edited (teams, roles, calendars, shift
    // cycles, new items) with their caches dropped, another pool. Same entries, order, values
    // and selection cache flag after every step; the kept merge leaves some merges out.
    void testKeptMergeAsPlainMerge()
    {
        std::mt19937 random(2718);
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const auto pPool = LoadPool();
        const auto pOther = LoadPool();
        const int arrEmployees[] = {1101, 1102, 1201, 1301, 9999};
        const int arrMachines[] = {1101, 1102};
        const int arrTeams[] = {11001, 11002, 11003};
        const auto makeUsed = [&](CResourceFilter& used, unsigned nSeed) {
            std::mt19937 local(nSeed);
            const auto add = [&](int nType, const int* pIds, int nCount) {
                std::vector<int> ids(pIds, pIds + nCount);
                std::shuffle(ids.begin(), ids.end(), local);
                for (const int nId : ids)
                    if (local() % 3 != 0)
                        used.AddResource(nType, nId, int(local() % 4 != 0));
            };
            add(typeResourceEmployee, arrEmployees, 5);
            add(typeResourceMachine, arrMachines, 2);
            add(typeResourceTeam, arrTeams, 3);
            if (local() % 2)
                used.AddResource(typeProjectCategory, 1101, 1);
            if (local() % 2)
                used.AddCalendar(int(1 + local() % 5));
        };
        int nLeftOut = 0;
        int nMerged = 0;
        for (int nCase = 0; nCase < 40; ++nCase) {
            CUsedResourcesMerge kept;
            CResourceFilter plain;
            CResourceFilter filter;
            CResourceReference* pReference = pPool.get();
            unsigned nUsedSeed = unsigned(pick(1000));
            for (int nStep = 0; nStep < 30; ++nStep) {
                const std::string strCase = "case " + std::to_string(nCase) + " step " + std::to_string(nStep);
                switch (pick(10)) {
                case 0: // other resources used
                    nUsedSeed = unsigned(pick(1000));
                    break;
                case 1: { // an entry of the filter edited
                    const int nType = pick(2) ? typeResourceEmployee : typeResourceTeam;
                    const int nId = nType == typeResourceEmployee ? arrEmployees[pick(5)] : arrTeams[pick(3)];
                    const int nValue = pick(2);
                    for (CResourceFilter* pFilter : {&plain, &filter}) {
                        pFilter->GetMapResources(nType)[nId] = nValue;
                        pFilter->SetDirty();
                    }
                    break;
                }
                case 2: // an entry removed from the filter
                    for (CResourceFilter* pFilter : {&plain, &filter})
                        pFilter->GetMapResources(typeResourceEmployee).RemoveKey(1101);
                    break;
                case 3: { // a pool record edited, the caches dropped
                    CResourceReference* pEdited = pick(2) ? pPool.get() : pOther.get();
                    const CXmlNode item = pEdited->GetNodeResource(typeResourceEmployee, arrEmployees[pick(4)]);
                    switch (pick(5)) {
                    case 0:
                        SetAttributIntXML(item, u"idref_team", arrTeams[pick(3)]);
                        break;
                    case 1:
                        SetAttributStringXML(item, u"idref_employee_role", pick(2) ? u"12001" : u"");
                        break;
                    case 2:
                        SetAttributIntXML(item.GetParentNode(), u"idref_calendar", 1 + pick(5));
                        break;
                    case 3: {
                        CArray<SCalendarCycle> cycles;
                        SCalendarCycle cycle;
                        cycle.m_nCalendarId = 1 + pick(5);
                        cycle.m_timeStart = 1720000000 + qint64(pick(10)) * 86400;
                        cycle.m_timeFinish = cycle.m_timeStart + 86400;
                        cycles.Add(cycle);
                        CResourceReference::SetNodeCalendarCycleArray(item.GetParentNode(), cycles);
                        break;
                    }
                    default: {
                        const CXmlNode team = pEdited->GetNodeResource(typeResourceTeam, arrTeams[pick(3)]);
                        SetAttributIntXML(team, u"idref_calendar", 1 + pick(5));
                        break;
                    }
                    }
                    if (pick(2))
                        pEdited->BuildCaches();
                    else
                        pEdited->ClearCaches();
                    break;
                }
                case 4: // the other pool
                    pReference = pReference == pPool.get() ? pOther.get() : pPool.get();
                    break;
                case 5: // use resource switched
                    plain.m_bUseResource = filter.m_bUseResource = pick(4) == 0 ? 0 : 1;
                    break;
                default: // the same resources again
                    break;
                }
                CResourceFilter usedPlain;
                CResourceFilter usedKept;
                makeUsed(usedPlain, nUsedSeed);
                makeUsed(usedKept, nUsedSeed);
                plain.m_bDirty = 0;
                filter.m_bDirty = 0;
                plain.UpdateUsedResources(usedPlain, pReference, false);
                kept.Merge(filter, usedKept, pReference);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Layout(plain), Layout(filter));
                ++(kept.WasLeftOut() ? nLeftOut : nMerged);
            }
        }
        CPPUNIT_ASSERT(nLeftOut > 100);
        CPPUNIT_ASSERT(nMerged > 100);
    }

    void testAdjustWithoutSelection()
    {
        const auto pPool = LoadPool();
        // Per view type the value each listed kind gets (kinds 0-8).
        struct SCase {
            int nControlType;
            const char* pszValues;
        };
        const SCase cases[] = {
            {0, "000000000"},  {2, "000000111"},  {4, "100000111"},  {9, "000001111"},  {11, "111111111"},
            {12, "101000111"}, {13, "000011111"}, {14, "000000111"}, {17, "000000000"},
        };
        const CResourceFilter used;
        for (const SCase& c : cases) {
            CResourceFilter filter;
            for (int nType = 0; nType < g_nPoolKindCount; ++nType)
                filter.AddResource(nType, 1101, 0);
            filter.AdjustToControlType(c.nControlType, pPool.get(), used);
            const std::string strName = "control type " + std::to_string(c.nControlType);
            for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
                for (const auto& entry : filter.GetMapResources(nType))
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " kind " + std::to_string(nType), c.pszValues[nType] - '0',
                                                 entry.value);
            }
            const qsizetype nEmployees = c.nControlType == 12 ? 4 : 1;
            const qsizetype nMachines = c.nControlType == 13 ? 2 : 1;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, nEmployees, filter.GetMapResources(typeResourceEmployee).GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, nMachines, filter.GetMapResources(typeResourceMachine).GetCount());
        }
    }

    void testAdjustCapacityMembers()
    {
        const auto pPool = LoadPool();
        CResourceFilter used;
        used.AddResource(typeResourceEmployeeRole, 12001, 1);

        // Selected roles decide which employees are members.
        CResourceFilter roles;
        Set(roles.GetMapResources(typeResourceEmployeeRole), {{11002, 1}});
        roles.AdjustToControlType(12, pPool.get(), used);
        CheckMap("members by role", {{1101, 1}, {1102, 0}, {1201, 0}, {1301, 0}},
                 roles.GetMapResources(typeResourceEmployee));
        CheckMap("selected roles kept", {{11002, 1}}, roles.GetMapResources(typeResourceEmployeeRole));

        // Without roles the used roles are selected, and selected teams decide.
        CResourceFilter teams;
        Set(teams.GetMapResources(typeResourceTeam), {{11002, 1}});
        teams.AdjustToControlType(12, pPool.get(), used);
        CheckMap("members by team", {{1101, 0}, {1102, 0}, {1201, 1}, {1301, 0}},
                 teams.GetMapResources(typeResourceEmployee));
        CheckMap("used roles selected", {{12001, 1}}, teams.GetMapResources(typeResourceEmployeeRole));

        // A selection elsewhere only: every employee is a member.
        CResourceFilter other;
        Set(other.GetMapResources(typeResourceMaterial), {{11001, 1}});
        other.AdjustToControlType(12, pPool.get(), CResourceFilter());
        CheckMap("all members", {{1101, 1}, {1102, 1}, {1201, 1}, {1301, 1}},
                 other.GetMapResources(typeResourceEmployee));

        // Machine capacity by machine role; other view types change nothing.
        CResourceFilter machines;
        Set(machines.GetMapResources(typeResourceMachineRole), {{11001, 1}});
        machines.AdjustToControlType(13, pPool.get(), used);
        CheckMap("machines by role", {{1101, 1}, {1102, 0}}, machines.GetMapResources(typeResourceMachine));
        CResourceFilter gantt;
        Set(gantt.GetMapResources(typeResourceMachineRole), {{11001, 1}});
        gantt.AdjustToControlType(2, pPool.get(), used);
        CPPUNIT_ASSERT(gantt.GetMapResources(typeResourceMachine).IsEmpty());
    }

    void testXmlRoundTrip()
    {
        CResourceFilter filter;
        FillEveryKind(filter);
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"favorit");
        const CXmlNode element = document.GetDocumentElement();
        filter.SaveXML(element);
        CPPUNIT_ASSERT_EQUAL(std::string("-1"), element.GetAttribute(u"extra_cost").toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("0"), element.GetAttribute(u"use_resource").toStdString());
        CPPUNIT_ASSERT_EQUAL(3, element.SelectNodes(u"calendars/map").GetLength());
        CPPUNIT_ASSERT_EQUAL(
            std::string("77"),
            element.SelectSingleNode(u"calendars/map[@select!='0' and @id='77']/@id").GetText().toStdString());
        for (int nType = 0; nType < g_nPoolKindCount; ++nType)
            CPPUNIT_ASSERT_EQUAL(3, element.SelectNodes(QStringLiteral("resources%1/map").arg(nType)).GetLength());

        // Through the text form, so that the reader sees what the writer wrote.
        CXmlDocument reread = CXmlDocument::Create();
        InitDocumentXML(reread);
        CPPUNIT_ASSERT(reread.LoadXml(document.GetXml()));
        CResourceFilter loaded;
        loaded.LoadXML(reread.GetDocumentElement());
        CheckSameFilter("XML", filter, loaded);

        // Each flag alone.
        for (int nFlag = 0; nFlag < 6; ++nFlag) {
            CResourceFilter single;
            int* const flags[] = {&single.m_bExtraCost,       &single.m_bPaymentCost, &single.m_bLatePaymentCost,
                                  &single.m_bProblemResource, &single.m_bUseResource, &single.m_bHideTaskCompleted};
            for (int i = 0; i < 6; ++i)
                *flags[i] = i == nFlag;
            CXmlDocument flagDocument = CXmlDocument::Create();
            InitDocumentXML(flagDocument, u"filter");
            single.SaveXML(flagDocument.GetDocumentElement());
            CResourceFilter back;
            back.LoadXML(flagDocument.GetDocumentElement());
            CheckSameFilter("flag " + std::to_string(nFlag), single, back);
        }
    }

    void testXmlReading()
    {
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document);
        CPPUNIT_ASSERT(document.LoadXml(u"<filter problem_resource='1'><resources2><map id='7' select='-1'/><map "
                                        u"select='1'/><map id='8'/></resources2>"
                                        "<calendars><map id='3' select='0'/></calendars></filter>"_qs));
        CResourceFilter filter;
        Set(filter.GetMapResources(typeResourceEmployee), {{5, 1}});
        Set(filter.GetMapResources(typeResourceMaterial), {{11001, 1}});
        filter.LoadXML(document.GetDocumentElement());
        CPPUNIT_ASSERT_EQUAL(0, filter.m_bUseResource); // absent reads as off
        CPPUNIT_ASSERT_EQUAL(1, filter.m_bProblemResource);
        CheckMap("entries added to what was there", {{0, 1}, {5, 1}, {7, 1}, {8, 0}},
                 filter.GetMapResources(typeResourceEmployee));
        CheckMap("absent child leaves the map", {{11001, 1}}, filter.GetMapResources(typeResourceMaterial));
        CheckMap("calendars", {{3, 0}}, filter.m_mapCalendars);
        CPPUNIT_ASSERT(filter.HasSelection(typeResourceEmployee));
    }

    void testArchiveRoundTrip()
    {
        CResourceFilter filter;
        FillEveryKind(filter);
        const QByteArray bytes = StoredFilter(filter);
        // 6 flags, then 10 maps of 3 entries: 24 + 10 x (4 + 3 x 8) bytes.
        CPPUNIT_ASSERT_EQUAL(qsizetype(24 + 10 * 28), bytes.size());
        CResourceFilter loaded;
        Set(loaded.GetMapResources(typeResourceTeam), {{42, 1}});
        CPPUNIT_ASSERT_EQUAL(-1, LoadFilterCause(bytes, loaded));
        CheckSameFilter("archive", filter, loaded);
        CPPUNIT_ASSERT(loaded.HasSelection(typeResourceEmployeeRole));

        // The older form with eight kind maps leaves the customers alone.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            for (int i = 0; i < 6; ++i)
                ar << qint32(i == 4);
            ArchiveStoreMapResources(ar, filter.m_mapCalendars);
            for (int nType = 0; nType < 8; ++nType)
                ArchiveStoreMapResources(ar, filter.GetMapResources(nType));
            ar.Close();
        }
        CResourceFilter older;
        Set(older.GetMapResources(typeProjectCustomer), {{9, 1}});
        CPPUNIT_ASSERT_EQUAL(-1, LoadFilterCause(file.GetData(), older, 8));
        CheckMap("customers untouched", {{9, 1}}, older.GetMapResources(typeProjectCustomer));
        CPPUNIT_ASSERT(older.GetMapResources(typeProjectStatus).IsEqual(filter.GetMapResources(typeProjectStatus)));

        for (qsizetype nLength = 0; nLength < bytes.size(); ++nLength) {
            CResourceFilter truncated;
            CPPUNIT_ASSERT_EQUAL_MESSAGE("truncated to " + std::to_string(nLength), int(CArchiveException::endOfFile),
                                         LoadFilterCause(bytes.left(nLength), truncated));
        }

        CMemFile source(bytes);
        CArchive loading(&source, CArchive::load);
        CPPUNIT_ASSERT_THROW(ArchiveStoreResourceFilter(loading, filter), CArchiveException);
    }

    void testSortItems()
    {
        const auto pPool = LoadPool();
        CMapResources map;
        Set(map, {{1102, 1}, {1301, 0}, {1101, 1}, {1201, 0}});
        struct SCase {
            const char* pszName;
            int nMode;
            std::vector<qint64> ids;
        };
        const SCase cases[] = {
            {"by id", 0, {1101, 1102, 1201, 1301}},
            {"by code", 2, {1301, 1101, 1102, 1201}},
            {"by cost", 6, {1201, 1101, 1301, 1102}},
        };
        for (const SCase& c : cases) {
            map.SortItems(c.nMode, pPool.get(), typeResourceEmployee);
            std::vector<qint64> ids;
            for (qsizetype i = 0; i < map.m_arraySort.GetSize(); ++i)
                ids.push_back(map.m_arraySort[i].m_nId);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, c.ids == ids);
        }
        map.SortItems(2, pPool.get(), typeResourceEmployee);
        CPPUNIT_ASSERT_EQUAL(std::string("E-0000001301"), map.m_arraySort[0].m_strKey.toStdString());
        // By name: the texts ascend and end with the id.
        map.SortItems(1, pPool.get(), typeResourceEmployee);
        for (qsizetype i = 0; i < map.m_arraySort.GetSize(); ++i) {
            const CSortHelper& item = map.m_arraySort[i];
            CPPUNIT_ASSERT(item.m_strKey.endsWith(QStringLiteral("%1").arg(item.m_nId, 9, 10, QLatin1Char('0'))));
            if (i > 0)
                CPPUNIT_ASSERT(map.m_arraySort[i - 1].m_strKey < item.m_strKey);
        }

        CQArray<CSortHelper> single;
        CSortHelper helper;
        helper.m_nId = 5;
        single.Add(helper);
        errno = 0;
        CPPUNIT_ASSERT(!CQArray<CSortHelper>::QuickSort(single.GetData(), single.GetSize(), true));
        CPPUNIT_ASSERT_EQUAL(EINVAL, errno);
        CPPUNIT_ASSERT_EQUAL(qint64(5), single[0].m_nId);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceFilterTest, "Model");
