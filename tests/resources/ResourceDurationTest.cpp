// Effort, duration and utilisations of a task's resource record under each fixing mode,
// task times on the employees' and teams' calendars, and the dynamic redistribution of a
// role's work. The pool (tests/data/model/resourcepool.xml): calendar 1 Mon-Fri 08-12,
// 13-17; calendar 2 Mon-Fri 08-12; employees 1101, 1501 (role 11001, calendar 1), 1201
// (role 11001, calendar 1, absent Tue 2 July 2024), 1301 (role 11001, calendar 2), 1401
// (role 11002, calendar 1); teams 11001 (calendar 1) and 11002 (calendar 1, absent Tue).
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "tests/PoolCacheFixture.h"

#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <memory>

namespace
{

constexpr qint64 H = 3600;
constexpr qint64 nStep = 3600;
constexpr int nTaskCalendar = 1;

std::unique_ptr<CResourceReference> LoadResourcePool()
{
    auto pPool = std::make_unique<CResourceReference>();
    QFile file(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/resourcepool.xml"));
    CPPUNIT_ASSERT_MESSAGE("resource pool fixture", file.open(QIODevice::ReadOnly));
    CPPUNIT_ASSERT_MESSAGE("resource pool parses", pPool->m_pXmlDocument.LoadBytes(file.readAll()));
    pPool->BuildCaches();
    return pPool;
}

// Model time of a working hour in the week of Monday 1 July 2024 (day 1 = Monday).
qint64 At(int nDay, int nHour)
{
    return July2024(nDay) + nHour * H;
}

CResourceVirtual* Add(CResource& resource, int nType, int nId, double dUtilization, qint64 nVolume,
                      double dFactor = 1.0)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetUtilization(dUtilization);
    pVirtual->SetVolume(nVolume);
    if (nType == typeResourceEmployeeRole || nType == typeResourceMachineRole)
        pVirtual->SetQuantity(quint32(dFactor));
    else if (nType == typeResourceTeam)
        pVirtual->SetProductivity(dFactor);
    else if (nType == typeResourceEmployee)
        pVirtual->SetEfficiency(dFactor);
    resource.EditResourceVirtuals(nType).AddTail(pVirtual);
    return pVirtual;
}

} // namespace

class CResourceDurationTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceDurationTest);
    CPPUNIT_TEST(testEffortRaisedUnderEachMode);
    CPPUNIT_TEST(testEffortSharedByWeight);
    CPPUNIT_TEST(testLabourIntensityModes);
    CPPUNIT_TEST(testDurationSetUnderEachMode);
    CPPUNIT_TEST(testSpanChangedOnTeamCalendars);
    CPPUNIT_TEST(testAssignmentDuration);
    CPPUNIT_TEST(testFinishAndStartOnEmployeeCalendars);
    CPPUNIT_TEST(testFallbackOnTaskCalendar);
    CPPUNIT_TEST(testCalendarQueries);
    CPPUNIT_TEST(testShortfallAndSubstitute);
    CPPUNIT_TEST(testDurationSetWithDynamicRoles);
    CPPUNIT_TEST(testRedistributionEqualCalendars);
    CPPUNIT_TEST(testRedistributionFinishesTogether);
    CPPUNIT_TEST(testRedistributionLeavesSingletonsAndIdle);
    CPPUNIT_TEST(testZeroDivisorsGuarded);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { m_pPool = LoadResourcePool(); }
    void tearDown() override { m_pPool.reset(); }

    // An employee role of quantity 1 and duration 8 hours whose effort rises from 8 to 24
    // hours.
    void testEffortRaisedUnderEachMode()
    {
        struct SCase {
            const char* pszName;
            int nTypeFixed;
            quint32 nQuantity;
            double dUtilization;
            qint64 nDuration;
        };
        static const SCase s_cases[] = {
            {"fixed duration: quantity grows", typeFixedDuration, 3, 1.0, 8 * H},
            {"fixed effort: duration grows", typeFixedLabourIntensity, 1, 1.0, 24 * H},
            {"fixed all: quantity grows", typeFixedAll, 3, 1.0, 8 * H},
        };
        for (const SCase& c : s_cases) {
            CResource resource;
            resource.SetTypeFixed(c.nTypeFixed);
            CResourceVirtual* pRole = Add(resource, typeResourceEmployeeRole, 11001, 1.0, 8 * H, 1);
            resource.SetDuration(8 * H);
            resource.SetLabourIntensity(24 * H);
            resource.DistributeLabourIntensity(nStep);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 24 * H, pRole->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 24 * H, pRole->GetVolumeOpen());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nQuantity, pRole->GetQuantity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dUtilization, pRole->GetUtilization());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDuration, resource.GetDuration());
        }
    }

    // Two employees (utilisations 1 and 0.5) share 12 hours: factor 8 hours.
    void testEffortSharedByWeight()
    {
        CResource resource;
        resource.SetTypeFixed(typeFixedLabourIntensity);
        CResourceVirtual* pFirst = Add(resource, typeResourceEmployee, 1101, 1.0, 0);
        CResourceVirtual* pSecond = Add(resource, typeResourceEmployee, 1501, 0.5, 0);
        Add(resource, typeResourceTeam, 11001, 1.0, 99 * H); // not the leading list
        resource.SetLabourIntensity(12 * H);
        resource.DistributeLabourIntensity(nStep);
        CPPUNIT_ASSERT_EQUAL(8 * H, pFirst->GetVolume());
        CPPUNIT_ASSERT_EQUAL(4 * H, pSecond->GetVolume());
        CPPUNIT_ASSERT_EQUAL(0.5, pSecond->GetUtilization());
        CPPUNIT_ASSERT_EQUAL(8 * H, resource.GetDuration());
        CPPUNIT_ASSERT_EQUAL(99 * H, resource.GetResourceVirtuals(typeResourceTeam).GetHead()->GetVolume());

        // Under a fixed duration of 4 hours the utilisations follow the volumes.
        resource.SetTypeFixed(typeFixedDuration);
        resource.SetDuration(4 * H);
        resource.DistributeLabourIntensity(nStep);
        CPPUNIT_ASSERT_EQUAL(2.0, pFirst->GetUtilization());
        CPPUNIT_ASSERT_EQUAL(1.0, pSecond->GetUtilization());
        CPPUNIT_ASSERT_EQUAL(4 * H, resource.GetDuration());
    }

    void testLabourIntensityModes()
    {
        CResource resource;
        resource.SetPhysicalNorm(1800);
        Add(resource, typeResourceEmployee, 1101, 1.0, 6 * H);
        CResourceVirtual* pSubstitute = Add(resource, typeResourceEmployee, 1501, 1.0, 2 * H);
        pSubstitute->SetSubstitutionId(1101);
        resource.UpdateLabourIntensity(1, nStep);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("substitute work left out", 6 * H, resource.GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(12.0, resource.GetPhysicalVolume());

        // Effort from the physical quantity, then spread: 1800 s x 11 units.
        CResource physical;
        physical.SetTypeFixed(typeFixedLabourIntensity);
        physical.SetPhysicalNorm(1800);
        physical.SetPhysicalVolume(11);
        CResourceVirtual* pTeam = Add(physical, typeResourceTeam, 11001, 1.0, 0);
        physical.UpdateLabourIntensity(0, nStep);
        CPPUNIT_ASSERT_EQUAL(19800LL, physical.GetLabourIntensity());
        CPPUNIT_ASSERT_EQUAL(19800LL, pTeam->GetVolume());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("rounded up to the step", 6 * H, physical.GetDuration());

        // Other modes do nothing.
        physical.UpdateLabourIntensity(2, nStep);
        CPPUNIT_ASSERT_EQUAL(19800LL, physical.GetLabourIntensity());
    }

    // One team of 8 hours' work whose duration is set to 16 hours.
    void testDurationSetUnderEachMode()
    {
        struct SCase {
            const char* pszName;
            int nTypeFixed;
            qint64 nVolume;
            double dUtilization;
        };
        static const SCase s_cases[] = {
            {"fixed duration: volume follows", typeFixedDuration, 16 * H, 1.0},
            {"fixed effort: utilisation follows", typeFixedLabourIntensity, 8 * H, 0.5},
            {"fixed all: utilisation follows", typeFixedAll, 8 * H, 0.5},
            {"other types change nothing", 3, 8 * H, 1.0},
        };
        for (const SCase& c : s_cases) {
            CResource resource;
            resource.SetTypeFixed(c.nTypeFixed);
            resource.SetPhysicalNorm(3600);
            CResourceVirtual* pTeam = Add(resource, typeResourceTeam, 11001, 1.0, 8 * H);
            resource.SetDuration(16 * H);
            CPPUNIT_ASSERT(resource.ApplyDuration(m_pPool.get(), nTaskCalendar, 0, At(1, 8), nStep, 0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nVolume, pTeam->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dUtilization, pTeam->GetUtilization());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nVolume, resource.GetLabourIntensity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, double(c.nVolume) / 3600, resource.GetPhysicalVolume());
        }
    }

    // Two teams over Mon 08:00 - Wed 17:00 (24 working hours); team 11002 is absent on
    // Tuesday and offers 16.
    void testSpanChangedOnTeamCalendars()
    {
        struct SCase {
            const char* pszName;
            int nTypeFixed;
            int bDynamic;
            qint64 nVolumeA, nVolumeB;
            double dUtilizationA, dUtilizationB;
            qint64 nDuration;
        };
        static const SCase s_cases[] = {
            {"fixed duration", typeFixedDuration, 0, 16 * H, 16 * H, 1.0, 1.0, 16 * H},
            {"fixed duration, dynamic", typeFixedDuration, 1, 24 * H, 16 * H, 1.0, 1.0, 24 * H},
            {"fixed effort", typeFixedLabourIntensity, 0, 8 * H, 8 * H, 0.5, 0.5, 16 * H},
            {"fixed all, dynamic", typeFixedAll, 1, 8 * H, 8 * H, 8.0 / 24, 0.5, 24 * H},
        };
        for (const SCase& c : s_cases) {
            CResource resource;
            resource.SetTypeFixed(c.nTypeFixed);
            CResourceVirtual* pA = Add(resource, typeResourceTeam, 11001, 1.0, 8 * H);
            CResourceVirtual* pB = Add(resource, typeResourceTeam, 11002, 1.0, 8 * H);
            resource.RebuildDuration(m_pPool.get(), nTaskCalendar, 0, At(1, 8), At(3, 17), nStep, c.bDynamic);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nVolumeA, pA->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nVolumeB, pB->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dUtilizationA, pA->GetUtilization(), 1e-12);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dUtilizationB, pB->GetUtilization(), 1e-12);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDuration, resource.GetDuration());
        }

        // Without personnel the duration is the task calendar's working time.
        CResource empty;
        empty.RebuildDuration(m_pPool.get(), nTaskCalendar, 0, At(1, 8), At(3, 17), nStep, 0);
        CPPUNIT_ASSERT_EQUAL(24 * H, empty.GetDuration());
    }

    void testAssignmentDuration()
    {
        struct SCase {
            const char* pszName;
            int nType;
            double dUtilization;
            qint64 nVolume;
            double dFactor;
            qint64 nDuration;
        };
        static const SCase s_cases[] = {
            {"role of two", typeResourceEmployeeRole, 0.5, 8 * H, 2, 8 * H},
            {"team rounded up to the step", typeResourceTeam, 1.0, 5400, 1.0, 2 * H},
            {"employee of efficiency 0.8", typeResourceEmployee, 1.0, 8 * H, 0.8, 10 * H},
            {"no volume", typeResourceEmployee, 1.0, 0, 1.0, 0},
            {"no utilisation", typeResourceEmployee, 0.0, 8 * H, 1.0, 0},
            {"no efficiency", typeResourceEmployee, 1.0, 8 * H, 0.0, 0},
            {"role without quantity", typeResourceEmployeeRole, 1.0, 8 * H, 0, 0},
            {"machine", typeResourceMachine, 1.0, 8 * H, 1.0, 0},
        };
        for (const SCase& c : s_cases) {
            CResource resource;
            CResourceVirtual* pVirtual = Add(resource, c.nType, 1, c.dUtilization, c.nVolume, c.dFactor);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDuration, pVirtual->GetDuration(c.nType, nStep));
        }

        // Booked out: the confirmed time-sheet periods count, not the volume.
        CResourceVirtual booked(1101);
        booked.SetUtilization(1.0);
        booked.SetEfficiency(1.0);
        booked.GetTimeSheets().AddPeriod(At(1, 8), At(1, 12), 1);
        booked.GetTimeSheets().AddPeriod(At(1, 13), At(1, 15), 0);
        booked.SetVolume(99 * H);
        booked.SetVolumeOpen(0);
        CPPUNIT_ASSERT_EQUAL(4 * H, booked.GetDuration(typeResourceEmployee, nStep));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("time sheets keep the open volume", 0LL, booked.GetVolumeOpen());
    }

    void testFinishAndStartOnEmployeeCalendars()
    {
        CPool pool{m_pPool.get()};
        CResource resource;
        Add(resource, typeResourceEmployee, 1101, 1.0, 16 * H);
        Add(resource, typeResourceEmployee, 1201, 1.0, 16 * H); // absent on Tuesday
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the absent employee ends last", At(3, 17), pool.Finish(resource, At(1, 8)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("unchecked", At(3, 17), pool.Finish(resource, At(1, 8), 1));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(
            "three quarters of the work", At(3, 12),
            resource.GetFinishTime(m_pPool.get(), nTaskCalendar, 0, At(1, 8), 0, nStep, 0, 1, 0.75));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(
            "half of the work", At(1, 17),
            resource.GetFinishTime(m_pPool.get(), nTaskCalendar, 0, At(1, 8), 0, nStep, 0, 1, 0.5));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(
            "start for a finish", At(1, 8),
            resource.GetStartTime(m_pPool.get(), nTaskCalendar, 0, At(3, 17), 0, nStep, 0, 0, 1.0));

        // Morning calendar: 8 hours are two mornings.
        CResource mornings;
        Add(mornings, typeResourceEmployee, 1301, 1.0, 8 * H);
        CPPUNIT_ASSERT_EQUAL(At(2, 12), pool.Finish(mornings, At(1, 8)));
        CPPUNIT_ASSERT_EQUAL(At(1, 8),
                             mornings.GetStartTime(m_pPool.get(), nTaskCalendar, 0, At(2, 12), 0, nStep, 0, 1, 1.0));

        // Teams are used when no employee is assigned; utilisation 0.5 doubles the time.
        CResource teams;
        Add(teams, typeResourceTeam, 11002, 0.5, 8 * H);
        CPPUNIT_ASSERT_EQUAL(At(3, 17), pool.Finish(teams, At(1, 8)));
    }

    // Without employees and teams: the task calendar and the task's duration.
    void testFallbackOnTaskCalendar()
    {
        CPool pool{m_pPool.get()};
        CResource resource;
        Add(resource, typeResourceEmployeeRole, 11001, 1.0, 99 * H, 1);
        resource.SetDuration(16 * H);
        CPPUNIT_ASSERT_EQUAL(At(2, 17), pool.Finish(resource, At(1, 8)));
        CPPUNIT_ASSERT_EQUAL(At(1, 17),
                             resource.GetFinishTime(m_pPool.get(), nTaskCalendar, 0, At(1, 8), 0, nStep, 0, 1, 0.5));
        CPPUNIT_ASSERT_EQUAL(At(1, 8),
                             resource.GetStartTime(m_pPool.get(), nTaskCalendar, 0, At(2, 17), 0, nStep, 0, 0, 1.0));
        // A task calendar the pool does not have: the work runs around the clock.
        CPPUNIT_ASSERT_EQUAL(At(1, 8) + 16 * H,
                             resource.GetFinishTime(m_pPool.get(), 77, 0, At(1, 8), 0, nStep, 0, 1, 1.0));
    }

    void testCalendarQueries()
    {
        CResource resource;
        Add(resource, typeResourceEmployee, 1101, 1.0, 8 * H);
        Add(resource, typeResourceEmployee, 1201, 1.0, 8 * H);
        CResourceReference* pPool = m_pPool.get();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("smallest working time", 16 * H,
                                     resource.GetCalendarDuration(pPool, nTaskCalendar, 0, At(1, 8), At(3, 17), nStep));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("next working time", At(2, 8),
                                     resource.GetCalendarStartTime(pPool, nTaskCalendar, 0, At(1, 17)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("previous end of work", At(2, 17),
                                     resource.GetCalendarFinishTime(pPool, nTaskCalendar, 0, At(3, 7)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("earliest day start after", At(2, 8),
                                     resource.GetPrimaryStartTime(pPool, nTaskCalendar, 0, At(1, 10), 1));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("latest day start before", At(1, 8),
                                     resource.GetPrimaryStartTime(pPool, nTaskCalendar, 0, At(1, 10), 0));

        CResource mornings;
        Add(mornings, typeResourceEmployee, 1301, 1.0, 8 * H);
        Add(mornings, typeResourceEmployee, 1101, 1.0, 8 * H);
        CPPUNIT_ASSERT_EQUAL(12 * H, mornings.GetCalendarDuration(pPool, nTaskCalendar, 0, At(1, 8), At(3, 17), nStep));
        CPPUNIT_ASSERT_EQUAL(At(1, 13), mornings.GetCalendarStartTime(pPool, nTaskCalendar, 0, At(1, 12)));
        CPPUNIT_ASSERT_EQUAL(At(1, 17), mornings.GetCalendarFinishTime(pPool, nTaskCalendar, 0, At(1, 18)));

        CResource none;
        CPPUNIT_ASSERT_EQUAL(4 * H,
                             none.GetCalendarDuration(pPool, nTaskCalendar, 0, At(1, 8), At(1, 12) + 1800, nStep));
    }

    void testShortfallAndSubstitute()
    {
        struct SCase {
            const char* pszName;
            double dUtilization;
            qint64 nVolume;
            qint64 nCompensator;
            double dUtilizationAdd;
        };
        // Employee 1201 has 16 working hours in Mon 08:00 - Wed 17:00.
        static const SCase s_cases[] = {
            {"covered", 1.0, 16 * H, 0, 0.25},
            {"short, the extra would exceed 1", 1.0, 20 * H, -4 * H, 0.0},
            {"short, the extra fits", 0.5, 10 * H, -2 * H, 0.125},
        };
        for (const SCase& c : s_cases) {
            CResource resource;
            CResourceVirtual* pVirtual = Add(resource, typeResourceEmployee, 1201, c.dUtilization, c.nVolume);
            pVirtual->SetUtilizationAdd(0.25);
            resource.RebuildVirtualVolumes(m_pPool.get(), nTaskCalendar, 0, At(1, 8), At(3, 17));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCompensator, pVirtual->GetVolumeCompensator());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dUtilizationAdd, pVirtual->GetUtilizationAdd());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nVolume, pVirtual->GetVolume());
        }

        // 1101 stands in for 1201 on Tuesday, at 1201's utilisation.
        CResource resource;
        CResourceVirtual* pAbsent = Add(resource, typeResourceEmployee, 1201, 0.5, 8 * H);
        CResourceVirtual* pSubstitute = Add(resource, typeResourceEmployee, 1101, 1.0, 0);
        pSubstitute->SetSubstitutionId(1201);
        resource.RebuildVirtualVolumes(m_pPool.get(), nTaskCalendar, 0, At(1, 8), At(3, 17));
        CPPUNIT_ASSERT_EQUAL(0.5, pSubstitute->GetUtilization());
        CPPUNIT_ASSERT_EQUAL(4 * H, pSubstitute->GetVolume());
        CPPUNIT_ASSERT_EQUAL(4 * H, pSubstitute->GetVolumeOpen());
        CPPUNIT_ASSERT_EQUAL(0LL, pAbsent->GetVolumeCompensator());
        resource.UpdateLabourIntensity(1, nStep);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("substitute work is not effort", 8 * H, resource.GetLabourIntensity());

        // An employee absent for the whole span: no added utilisation can help.
        CResource absent;
        CResourceVirtual* pVirtual = Add(absent, typeResourceEmployee, 1201, 1.0, 8 * H);
        absent.RebuildVirtualVolumes(m_pPool.get(), nTaskCalendar, 0, At(2, 8), At(2, 17));
        CPPUNIT_ASSERT_EQUAL(-8 * H, pVirtual->GetVolumeCompensator());
        CPPUNIT_ASSERT_EQUAL(0.0, pVirtual->GetUtilizationAdd());
    }

    // Employees 1101 (full days) and 1301 (mornings) of one role, duration set to 16 hours
    // with the dynamic flag: both end on Tuesday at 17:00.
    void testDurationSetWithDynamicRoles()
    {
        struct SCase {
            const char* pszName;
            int nTypeFixed;
            qint64 nVolumeFull, nVolumeMornings;
            double dUtilizationFull, dUtilizationMornings;
            qint64 nLabourIntensity;
        };
        static const SCase s_cases[] = {
            {"fixed duration", typeFixedDuration, 16 * H, 8 * H, 1.0, 1.0, 24 * H},
            {"fixed effort", typeFixedLabourIntensity, 8 * H, 8 * H, 0.5, 1.0, 16 * H},
        };
        for (const SCase& c : s_cases) {
            CResource resource;
            resource.SetTypeFixed(c.nTypeFixed);
            CResourceVirtual* pFull = Add(resource, typeResourceEmployee, 1101, 1.0, 8 * H);
            CResourceVirtual* pMornings = Add(resource, typeResourceEmployee, 1301, 1.0, 8 * H);
            resource.SetDuration(16 * H);
            resource.ApplyDuration(m_pPool.get(), nTaskCalendar, 0, At(1, 8), nStep, 1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nVolumeFull, pFull->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nVolumeMornings, pMornings->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dUtilizationFull, pFull->GetUtilization());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dUtilizationMornings, pMornings->GetUtilization());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nLabourIntensity, resource.GetLabourIntensity());
            CPool pool{m_pPool.get()};
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, At(2, 17), pool.Finish(resource, At(1, 8), 1));
        }
    }

    void testRedistributionEqualCalendars()
    {
        CResource resource;
        CResourceVirtual* pFirst = Add(resource, typeResourceEmployee, 1101, 1.0, 10 * H);
        CResourceVirtual* pSecond = Add(resource, typeResourceEmployee, 1501, 1.0, 6 * H);
        resource.RedistributionDynamic(m_pPool.get(), nTaskCalendar, 0, At(1, 8), 0, nStep);
        CPPUNIT_ASSERT_EQUAL(8 * H, pFirst->GetVolume());
        CPPUNIT_ASSERT_EQUAL(8 * H, pSecond->GetVolume());
        CPPUNIT_ASSERT_EQUAL(8 * H, pSecond->GetVolumeOpen());

        // Backward from a finish: the same balance.
        pFirst->SetVolume(3 * H);
        pSecond->SetVolume(13 * H);
        resource.RedistributionDynamic(m_pPool.get(), nTaskCalendar, 0, At(3, 17), 1, nStep);
        CPPUNIT_ASSERT_EQUAL(8 * H, pFirst->GetVolume());
        CPPUNIT_ASSERT_EQUAL(8 * H, pSecond->GetVolume());
    }

    // Full days (1101) and mornings (1301) share 24 hours: the proportional split (12 and 12)
    // ends on Wednesday noon; moving work to 1101 ends both on Tuesday.
    void testRedistributionFinishesTogether()
    {
        CResource resource;
        CResourceVirtual* pFull = Add(resource, typeResourceEmployee, 1101, 1.0, 20 * H);
        CResourceVirtual* pMornings = Add(resource, typeResourceEmployee, 1301, 1.0, 4 * H);
        CPool pool{m_pPool.get()};
        CPPUNIT_ASSERT_EQUAL_MESSAGE("before", At(3, 12), pool.Finish(resource, At(1, 8), 1));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("dynamic", At(2, 17), pool.Finish(resource, At(1, 8), 0, 1));
        CPPUNIT_ASSERT_EQUAL(16 * H, pFull->GetVolume());
        CPPUNIT_ASSERT_EQUAL(8 * H, pMornings->GetVolume());

        // Backward: both start on Monday morning for a finish on Tuesday evening.
        pFull->SetVolume(8 * H);
        pMornings->SetVolume(16 * H);
        CPPUNIT_ASSERT_EQUAL(At(1, 8),
                             resource.GetStartTime(m_pPool.get(), nTaskCalendar, 0, At(2, 17), 0, nStep, 1, 0, 1.0));
        CPPUNIT_ASSERT_EQUAL(16 * H, pFull->GetVolume());
        CPPUNIT_ASSERT_EQUAL(8 * H, pMornings->GetVolume());
    }

    void testRedistributionLeavesSingletonsAndIdle()
    {
        // Different roles are never balanced against each other.
        CResource roles;
        CResourceVirtual* pMason = Add(roles, typeResourceEmployee, 1101, 1.0, 10 * H);
        CResourceVirtual* pCarpenter = Add(roles, typeResourceEmployee, 1401, 1.0, 6 * H);
        roles.RedistributionDynamic(m_pPool.get(), nTaskCalendar, 0, At(1, 8), 0, nStep);
        CPPUNIT_ASSERT_EQUAL(10 * H, pMason->GetVolume());
        CPPUNIT_ASSERT_EQUAL(6 * H, pCarpenter->GetVolume());

        // An employee with utilisation 0 never receives work.
        CResource idle;
        CResourceVirtual* pIdle = Add(idle, typeResourceEmployee, 1101, 0.0, 0);
        CResourceVirtual* pBusy = Add(idle, typeResourceEmployee, 1501, 1.0, 16 * H);
        idle.RedistributionDynamic(m_pPool.get(), nTaskCalendar, 0, At(1, 8), 0, nStep);
        CPPUNIT_ASSERT_EQUAL(0LL, pIdle->GetVolume());
        CPPUNIT_ASSERT_EQUAL(16 * H, pBusy->GetVolume());

        // The role's total stays with unequal calendars and efficiencies.
        CResource mixed;
        Add(mixed, typeResourceEmployee, 1101, 0.7, 11 * H + 17, 1.3);
        Add(mixed, typeResourceEmployee, 1201, 0.9, 5 * H + 5, 0.6);
        Add(mixed, typeResourceEmployee, 1301, 1.0, 7 * H, 1.0);
        mixed.RedistributionDynamic(m_pPool.get(), nTaskCalendar, 0, At(1, 8), 0, nStep);
        qint64 nTotal = 0;
        for (const CResourceVirtual* pVirtual : mixed.GetResourceVirtuals(typeResourceEmployee))
            nTotal += pVirtual->GetVolume();
        CPPUNIT_ASSERT_EQUAL(23 * H + 22, nTotal);
    }

    void testZeroDivisorsGuarded()
    {
        // No capacity at all: the effort is still spread and nothing divides by zero.
        CResource idle;
        idle.SetTypeFixed(typeFixedDuration);
        idle.SetDuration(8 * H);
        CResourceVirtual* pFirst = Add(idle, typeResourceEmployee, 1101, 0.0, 0, 0.0);
        CResourceVirtual* pSecond = Add(idle, typeResourceEmployee, 1501, 0.0, 0, 0.0);
        idle.SetLabourIntensity(9 * H);
        idle.DistributeLabourIntensity(nStep);
        CPPUNIT_ASSERT_EQUAL(9 * H, pFirst->GetVolume() + pSecond->GetVolume());
        CPPUNIT_ASSERT_EQUAL(0.0, pFirst->GetUtilization());
        CPPUNIT_ASSERT_EQUAL(0LL, idle.GetDuration());

        // A role without quantity that must carry work gets one.
        CResource role;
        role.SetDuration(8 * H);
        CResourceVirtual* pRole = Add(role, typeResourceEmployeeRole, 11001, 1.0, 0, 0);
        role.SetLabourIntensity(4 * H);
        role.DistributeLabourIntensity(nStep);
        CPPUNIT_ASSERT_EQUAL(quint32(1), pRole->GetQuantity());
        CPPUNIT_ASSERT_EQUAL(0.5, pRole->GetUtilization());

        // A duration of 0 under a fixed effort: the volume follows (to 0), no utilisation
        // is divided by it; a zero efficiency leaves the utilisation.
        CResource zero;
        zero.SetTypeFixed(typeFixedLabourIntensity);
        CResourceVirtual* pEmployee = Add(zero, typeResourceEmployee, 1101, 0.5, 8 * H, 0.0);
        zero.SetDuration(4 * H);
        zero.ApplyDuration(m_pPool.get(), nTaskCalendar, 0, At(1, 8), nStep, 0);
        CPPUNIT_ASSERT_EQUAL(0.5, pEmployee->GetUtilization());
        pEmployee->SetEfficiency(1.0);
        zero.SetDuration(0);
        zero.ApplyDuration(m_pPool.get(), nTaskCalendar, 0, At(1, 8), nStep, 0);
        CPPUNIT_ASSERT_EQUAL(0LL, pEmployee->GetVolume());
        CPPUNIT_ASSERT_EQUAL(0LL, zero.GetLabourIntensity());

        // No rate: the work ends where it starts.
        CResource rateless;
        Add(rateless, typeResourceEmployee, 1101, 0.0, 8 * H);
        CPPUNIT_ASSERT_EQUAL(At(1, 8),
                             rateless.GetFinishTime(m_pPool.get(), nTaskCalendar, 0, At(1, 8), 0, nStep, 0, 1, 1.0));
        // Redistribution of a role without capacity leaves the volumes.
        CResource stuck;
        CResourceVirtual* pA = Add(stuck, typeResourceEmployee, 1101, 0.0, 3 * H);
        CResourceVirtual* pB = Add(stuck, typeResourceEmployee, 1501, 0.0, 5 * H);
        stuck.RedistributeRoleVolumes(m_pPool.get());
        CPPUNIT_ASSERT_EQUAL(3 * H, pA->GetVolume());
        CPPUNIT_ASSERT_EQUAL(5 * H, pB->GetVolume());
    }

private:
    // The task's usual arguments around a finish query.
    struct CPool {
        CResourceReference* pPool;
        qint64 Finish(CResource& resource, qint64 tStart, int bNoCheck = 0, int bDynamic = 0) const
        {
            return resource.GetFinishTime(pPool, nTaskCalendar, 0, tStart, 0, nStep, bDynamic, bNoCheck, 1.0);
        }
    };

    std::unique_ptr<CResourceReference> m_pPool;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceDurationTest, "Model");
