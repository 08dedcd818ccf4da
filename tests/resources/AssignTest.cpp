// Creating, changing and removing a task's assignments with the others of their kind
// re-balanced under each fixing mode, and the upkeep of assignments after renumbered or
// deleted pool records and booked time sheets. The pool is the fixture pool
// (tests/data/pool/poolcache.xml): employees 1101 (role 11002, efficiency 0.8), 1102
// (role 11001, 1.2), 1201 (no role, 1.0), 1301 (role 11001, efficiency 0 read as 1.0),
// 1401 and 1501 (role 11002, 1.0); teams 11001 (productivity 1) and 11002 (3.5); machine
// 1101 of machine role 11001; calendar 1 "Standard" Mon-Fri 08-12, 13-17.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "tests/ModelFixture.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cmath>
#include <memory>

namespace
{

constexpr qint64 H = 3600;
constexpr double dEpsilon = 1e-9;

// Model time of an hour of a day in the week of Monday 1 July 2024 (day 1 = Monday).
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

void Prepare(CResource& resource, int nTypeFixed, qint64 nEffort, qint64 nDuration)
{
    resource.SetTypeFixed(nTypeFixed);
    resource.SetLabourIntensity(nEffort);
    resource.SetDuration(nDuration);
}

// Creates and appends as the caller does.
CResourceVirtual* Assign(CResource& resource, int nType, int nId, CResourceReference* pPool, int bSubstitution = 0,
                         int bRoleShare = 0)
{
    CResourceVirtual* pVirtual = resource.NewResourceVirtual(nType, nId, pPool, bSubstitution, bRoleShare);
    resource.EditResourceVirtuals(nType).AddTail(pVirtual);
    return pVirtual;
}

qint64 SumVolumes(const CResourceVirtuals& list)
{
    qint64 nTotal = 0;
    for (const CResourceVirtual* pVirtual : list)
        nTotal += pVirtual->GetVolume();
    return nTotal;
}

QString PeriodsText(const CPeriods& periods)
{
    QString strText;
    for (const CPeriod* p = periods.GetHead(); p; p = p->m_pNext)
        strText += QStringLiteral("[%1,%2)").arg((p->m_tStart - July2024(1)) / H).arg((p->m_tFinish - July2024(1)) / H);
    return strText;
}

} // namespace

class CAssignTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CAssignTest);
    CPPUNIT_TEST(testRoleCreatedUnderEachMode);
    CPPUNIT_TEST(testTeamCreatedUnderEachMode);
    CPPUNIT_TEST(testEmployeeWithoutRole);
    CPPUNIT_TEST(testEmployeeTakesRoleShare);
    CPPUNIT_TEST(testEmployeeJoinsCoveredRole);
    CPPUNIT_TEST(testEmployeesRaisedToRoleUtilization);
    CPPUNIT_TEST(testSubstitutionSearch);
    CPPUNIT_TEST(testMaterialsAndMachines);
    CPPUNIT_TEST(testDistributeVolumeCarriesRemainder);
    CPPUNIT_TEST(testCheckVolume);
    CPPUNIT_TEST(testChangeQuantity);
    CPPUNIT_TEST(testChangeUtilization);
    CPPUNIT_TEST(testChangeVolume);
    CPPUNIT_TEST(testTypedVolumeMayUseUpItsLimit);
    CPPUNIT_TEST(testTypedVolumesNeverPassTheirLimit);
    CPPUNIT_TEST(testRefusedChangesLeaveAssignment);
    CPPUNIT_TEST(testChangeOtherProperties);
    CPPUNIT_TEST(testRebalanceAfterRemove);
    CPPUNIT_TEST(testChangeVolumeOfMachines);
    CPPUNIT_TEST(testZeroFactorsGuarded);
    CPPUNIT_TEST(testRemapAndRemoveInList);
    CPPUNIT_TEST(testPackRemapsReferenceIds);
    CPPUNIT_TEST(testPackClearsDeletedReferenceIds);
    CPPUNIT_TEST(testBookedTime);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { m_pFixture = std::make_unique<CModelFixture>(); }
    void tearDown() override { m_pFixture.reset(); }

    CResourceReference* Pool() const { return m_pFixture->Pool(); }

    void testRoleCreatedUnderEachMode()
    {
        struct SCase {
            const char* name;
            int nTypeFixed;
            qint64 nEffort;
            qint64 nDuration;
            int nExisting; // roles of 8 hours, quantity 1, utilisation 1 already assigned
            qint64 nVolume;
            quint32 nQuantity;
            double dUtilization;
            qint64 nExistingVolume;
        };
        static const SCase cases[] = {
            {"fixed duration takes the duration", typeFixedDuration, 24 * H, 8 * H, 0, 8 * H, 1, 1.0, 0},
            {"fixed effort, first role takes the effort", typeFixedLabourIntensity, 24 * H, 8 * H, 0, 24 * H, 1, 1.0,
             0},
            {"fixed effort, second role shares it", typeFixedLabourIntensity, 24 * H, 8 * H, 1, 12 * H, 1, 1.0, 12 * H},
            {"fixed both, third role of 24 h in 8 h", typeFixedAll, 24 * H, 8 * H, 2, 8 * H, 1, 1.0, 8 * H},
            {"fixed both, 30 h over three roles need two units", typeFixedAll, 30 * H, 8 * H, 2, 10 * H, 2, 0.625,
             10 * H},
            {"fixed both without duration", typeFixedAll, 24 * H, 0, 1, 0, 1, 1.0, 8 * H},
        };
        for (const SCase& c : cases) {
            CResource resource;
            Prepare(resource, c.nTypeFixed, c.nEffort, c.nDuration);
            for (int i = 0; i < c.nExisting; ++i)
                Add(resource, typeResourceEmployeeRole, 11001 + i, 1.0, 8 * H, 1);
            CResourceVirtual* pNew = Assign(resource, typeResourceEmployeeRole, 11009, Pool());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolume, pNew->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolume, pNew->GetVolumeOpen());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nQuantity, pNew->GetQuantity());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dUtilization, pNew->GetUtilization(), dEpsilon);
            for (const CResourceVirtual* pRole : resource.GetResourceVirtuals(typeResourceEmployeeRole)) {
                if (pRole == pNew)
                    continue;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExistingVolume, pRole->GetVolume());
                if (c.nTypeFixed == typeFixedAll && c.nDuration > 0) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nQuantity, pRole->GetQuantity());
                    CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dUtilization, pRole->GetUtilization(), dEpsilon);
                }
            }
        }
    }

    void testTeamCreatedUnderEachMode()
    {
        struct SCase {
            const char* name;
            int nTypeFixed;
            qint64 nEffort;
            qint64 nDuration;
            bool bExisting; // team 11001, productivity 1, utilisation 1, 2 h
            qint64 nVolume;
            double dUtilization;
            qint64 nExistingVolume;
            double dExistingUtilization;
        };
        static const SCase cases[] = {
            {"fixed duration: duration x productivity", typeFixedDuration, 9 * H, 8 * H, false, 28 * H, 1.0, 0, 0.0},
            {"fixed effort, first team", typeFixedLabourIntensity, 9 * H, 2 * H, false, 9 * H, 1.0, 0, 0.0},
            {"fixed effort, shared by productivity", typeFixedLabourIntensity, 9 * H, 2 * H, true, 7 * H, 1.0, 2 * H,
             1.0},
            {"fixed both, spread over the duration", typeFixedAll, 9 * H / 2, 2 * H, true, 7 * H / 2, 0.5, H, 0.5},
        };
        for (const SCase& c : cases) {
            CResource resource;
            Prepare(resource, c.nTypeFixed, c.nEffort, c.nDuration);
            CResourceVirtual* pExisting =
                c.bExisting ? Add(resource, typeResourceTeam, 11001, 1.0, 2 * H, 1.0) : nullptr;
            CResourceVirtual* pNew = Assign(resource, typeResourceTeam, 11002, Pool());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, 3.5, pNew->GetProductivity(), dEpsilon);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolume, pNew->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dUtilization, pNew->GetUtilization(), dEpsilon);
            if (pExisting) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExistingVolume, pExisting->GetVolume());
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dExistingUtilization, pExisting->GetUtilization(),
                                                     dEpsilon);
            }
        }
    }

    void testEmployeeWithoutRole()
    {
        struct SCase {
            const char* name;
            int nTypeFixed;
            qint64 nEffort;
            qint64 nDuration;
            bool bExisting; // employee 1201, efficiency 1, utilisation 1, 10 h
            qint64 nVolume;
            double dUtilization;
            qint64 nExistingVolume;
        };
        static const SCase cases[] = {
            {"fixed duration: duration x efficiency", typeFixedDuration, 10 * H, 8 * H, false, 23040, 1.0, 0},
            {"fixed effort, first employee takes the effort", typeFixedLabourIntensity, 10 * H, 8 * H, false, 10 * H,
             1.0, 0},
            {"fixed effort, shared by efficiency", typeFixedLabourIntensity, 10 * H, 8 * H, true, 16000, 1.0, 20000},
            {"fixed both, first employee", typeFixedAll, 8 * H, 10 * H, false, 8 * H, 1.0, 0},
            {"fixed both, first employee without effort", typeFixedAll, 0, 10 * H, false, 10 * H, 1.25, 0},
            {"fixed both, spread by efficiency", typeFixedAll, 9 * H, 10 * H, true, 4 * H, 0.5, 5 * H},
        };
        for (const SCase& c : cases) {
            CResource resource;
            Prepare(resource, c.nTypeFixed, c.nEffort, c.nDuration);
            CResourceVirtual* pExisting =
                c.bExisting ? Add(resource, typeResourceEmployee, 1201, 1.0, 10 * H, 1.0) : nullptr;
            CResourceVirtual* pNew = Assign(resource, typeResourceEmployee, 1101, Pool());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, 0.8, pNew->GetEfficiency(), dEpsilon);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolume, pNew->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dUtilization, pNew->GetUtilization(), dEpsilon);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, pNew->GetSubstitutionId());
            if (pExisting)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExistingVolume, pExisting->GetVolume());
        }
    }

    void testEmployeeTakesRoleShare()
    {
        struct SCase {
            const char* name;
            int nTypeFixed;
            int bRoleShare;
            qint64 nVolume;
            double dUtilization;
        };
        // Role 11002: quantity 2, utilisation 0.5, 16 h; task of 8 h duration and 16 h effort.
        static const SCase cases[] = {
            {"fixed duration follows the role's utilisation", typeFixedDuration, 0, 11520, 0.5},
            {"fixed effort takes a head's share", typeFixedLabourIntensity, 0, 8 * H, 0.5},
            {"fixed both takes a head's share", typeFixedAll, 0, 8 * H, 0.5},
            {"role share flag scales by efficiency", typeFixedAll, 1, 23040, 0.5},
        };
        for (const SCase& c : cases) {
            CResource resource;
            Prepare(resource, c.nTypeFixed, 16 * H, 8 * H);
            Add(resource, typeResourceEmployeeRole, 11002, 0.5, 16 * H, 2);
            CResourceVirtual* pNew = Assign(resource, typeResourceEmployee, 1101, Pool(), 0, c.bRoleShare);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolume, pNew->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dUtilization, pNew->GetUtilization(), dEpsilon);
        }
    }

    void testEmployeeJoinsCoveredRole()
    {
        // Employee 1401 already covers the role's 16 h: the newcomer is spread in by
        // efficiency, d = 16 h / ((1 + 0.8) x 8 h).
        CResource resource;
        Prepare(resource, typeFixedLabourIntensity, 16 * H, 8 * H);
        Add(resource, typeResourceEmployeeRole, 11002, 1.0, 16 * H, 2);
        CResourceVirtual* pCovering = Add(resource, typeResourceEmployee, 1401, 1.0, 16 * H, 1.0);
        CResourceVirtual* pNew = Assign(resource, typeResourceEmployee, 1101, Pool());
        CPPUNIT_ASSERT_EQUAL(qint64(32000), pCovering->GetVolume());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(32000.0 / 28800.0, pCovering->GetUtilization(), dEpsilon);
        CPPUNIT_ASSERT_EQUAL(qint64(25600), pNew->GetVolume());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(25600.0 / 28800.0 / 0.8, pNew->GetUtilization(), dEpsilon);
    }

    void testEmployeesRaisedToRoleUtilization()
    {
        // Role 11002 at full utilisation is covered by 1401; spreading 8 h over 16 h leaves
        // both employees at 0.2778, below the role: under a fixed effort they are raised so
        // that the role's busiest employee reaches the role's utilisation. The role share
        // flag leaves them.
        for (int bRoleShare = 0; bRoleShare <= 1; ++bRoleShare) {
            CResource resource;
            Prepare(resource, typeFixedLabourIntensity, 8 * H, 16 * H);
            Add(resource, typeResourceEmployeeRole, 11002, 1.0, 8 * H, 1);
            CResourceVirtual* pCovering = Add(resource, typeResourceEmployee, 1401, 0.5, 8 * H, 1.0);
            CResourceVirtual* pNew = Assign(resource, typeResourceEmployee, 1101, Pool(), 0, bRoleShare);
            const double dSpread = 8.0 / (1.8 * 16.0);
            const double dExpected = bRoleShare ? dSpread : 1.0;
            const std::string strName = bRoleShare ? "role share flag" : "raised";
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strName, dExpected, pCovering->GetUtilization(), 1e-6);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strName, dExpected, pNew->GetUtilization(), 1e-6);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, qint64(12800), pNew->GetVolume());
        }
    }

    void testSubstitutionSearch()
    {
        struct SCase {
            const char* name;
            int bSubstitution;
            qint64 nCompensator;
            double dUtilizationAdd;
            bool bAlreadySubstituted;
            int nExpectedSubstitution;
        };
        static const SCase cases[] = {
            {"absent colleague is substituted", 1, -2 * H, 0.0, false, 1401},
            {"no search requested", 0, -2 * H, 0.0, false, 0},
            {"no shortfall", 1, 0, 0.0, false, 0},
            {"extra utilisation proposed instead", 1, -2 * H, 0.1, false, 0},
            {"already substituted", 1, -2 * H, 0.0, true, 0},
        };
        for (const SCase& c : cases) {
            CResource resource;
            Prepare(resource, typeFixedLabourIntensity, 8 * H, 8 * H);
            CResourceVirtual* pAbsent = Add(resource, typeResourceEmployee, 1401, 0.5, 8 * H, 1.0);
            pAbsent->SetVolumeCompensator(c.nCompensator);
            pAbsent->SetUtilizationAdd(c.dUtilizationAdd);
            if (c.bAlreadySubstituted)
                Add(resource, typeResourceEmployee, 1101, 0.5, 2 * H, 0.8)->SetSubstitutionId(1401);
            CResourceVirtual* pNew = Assign(resource, typeResourceEmployee, 1501, Pool(), c.bSubstitution);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpectedSubstitution, pNew->GetSubstitutionId());
            if (c.nExpectedSubstitution) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 2 * H, pNew->GetVolume());
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, 0.5, pNew->GetUtilization(), dEpsilon);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 8 * H, pAbsent->GetVolume());
            }
        }
    }

    void testMaterialsAndMachines()
    {
        CResource resource;
        Prepare(resource, typeFixedAll, 8 * H, 8 * H);
        const std::unique_ptr<CResourceVirtual> pMaterial(
            resource.NewResourceVirtual(typeResourceMaterial, 11001, Pool(), 0, 0));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pMaterial->GetAmount(), dEpsilon);
        CPPUNIT_ASSERT_EQUAL(int(typeCalculateFix), pMaterial->GetTypeCalculate());

        CResourceVirtual* pRole = Assign(resource, typeResourceMachineRole, 11001, Pool());
        CPPUNIT_ASSERT_EQUAL(quint32(1), pRole->GetQuantity());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pRole->GetUtilization(), dEpsilon);

        pRole->SetUtilization(0.4);
        const std::unique_ptr<CResourceVirtual> pMachine(
            resource.NewResourceVirtual(typeResourceMachine, 1101, Pool(), 0, 0));
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("utilisation of its machine role", 0.4, pMachine->GetUtilization(),
                                             dEpsilon);
        resource.EditResourceVirtuals(typeResourceMachineRole).DeleteAll();
        const std::unique_ptr<CResourceVirtual> pAlone(
            resource.NewResourceVirtual(typeResourceMachine, 1101, Pool(), 0, 0));
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("without its role", 1.0, pAlone->GetUtilization(), dEpsilon);
    }

    void testDistributeVolumeCarriesRemainder()
    {
        CResource resource;
        CResourceVirtuals& roles = resource.EditResourceVirtuals(typeResourceEmployeeRole);
        for (int i = 0; i < 3; ++i)
            Add(resource, typeResourceEmployeeRole, 11001 + i, 1.0, 0, 1);
        CPPUNIT_ASSERT_EQUAL(qint64(0), resource.DistributeVolume(roles, 100, typeResourceEmployeeRole, 0.0));
        const qint64 expected[] = {33, 34, 33};
        int i = 0;
        for (const CResourceVirtual* pRole : roles)
            CPPUNIT_ASSERT_EQUAL(expected[i++], pRole->GetVolume());

        // Half the weight in reserve for a newcomer: 100 / 3.5 per unit of weight.
        CPPUNIT_ASSERT_EQUAL(qint64(14), resource.DistributeVolume(roles, 100, typeResourceEmployeeRole, 0.5));
        CPPUNIT_ASSERT_EQUAL(qint64(86), SumVolumes(roles));
    }

    void testCheckVolume()
    {
        struct SCase {
            const char* name;
            int nTypeFixed;
            int nType;
            double dFactor;
            double dHours;
            int nExpected;
        };
        // Task: 8 h duration, 10 h effort; the unit is one hour.
        static const SCase cases[] = {
            {"duration: 7.9 h fit one role", typeFixedDuration, typeResourceEmployeeRole, 1, 7.9,
             CResource::checkVolumeFine},
            {"duration: exactly 8 h fit one role", typeFixedDuration, typeResourceEmployeeRole, 1, 8.0,
             CResource::checkVolumeFine},
            {"duration: 8 h and a minute do not", typeFixedDuration, typeResourceEmployeeRole, 1, 8.02,
             CResource::checkVolumeBeyondDuration},
            {"duration: two units take 16 h", typeFixedDuration, typeResourceEmployeeRole, 2, 16.0,
             CResource::checkVolumeFine},
            {"duration: two units take 15 h", typeFixedDuration, typeResourceEmployeeRole, 2, 15.0,
             CResource::checkVolumeFine},
            {"duration: productivity 3.5 takes 27 h", typeFixedDuration, typeResourceTeam, 3.5, 27.0,
             CResource::checkVolumeFine},
            {"duration: efficiency 0.8 fills 8 h with 6.4 h", typeFixedDuration, typeResourceEmployee, 0.8, 6.4,
             CResource::checkVolumeFine},
            {"duration: efficiency 0.8 not 6.42 h", typeFixedDuration, typeResourceEmployee, 0.8, 6.42,
             CResource::checkVolumeBeyondDuration},
            {"duration: zero", typeFixedDuration, typeResourceEmployee, 1.0, 0.0, CResource::checkVolumeZero},
            {"duration: zero efficiency fits nothing", typeFixedDuration, typeResourceEmployee, 0.0, 1.0,
             CResource::checkVolumeBeyondDuration},
            {"effort: 9.9 h", typeFixedLabourIntensity, typeResourceEmployee, 1.0, 9.9, CResource::checkVolumeFine},
            {"effort: the whole 10 h", typeFixedLabourIntensity, typeResourceEmployee, 1.0, 10.0,
             CResource::checkVolumeFine},
            {"effort: 10 h and a minute exceed", typeFixedLabourIntensity, typeResourceEmployee, 1.0, 10.02,
             CResource::checkVolumeBeyondEffort},
            {"both: the whole 10 h", typeFixedAll, typeResourceTeam, 1.0, 10.0, CResource::checkVolumeFine},
            {"effort: zero", typeFixedLabourIntensity, typeResourceEmployee, 1.0, 0.0, CResource::checkVolumeZero},
            {"both: exceeds", typeFixedAll, typeResourceTeam, 1.0, 11.0, CResource::checkVolumeBeyondEffort},
            {"negative volume", typeFixedAll, typeResourceTeam, 1.0, -1.0, CResource::checkVolumeZero},
            {"other fixing modes check nothing", 3, typeResourceEmployee, 1.0, 0.0, CResource::checkVolumeFine},
        };
        for (const SCase& c : cases) {
            CResource resource;
            Prepare(resource, c.nTypeFixed, 10 * H, 8 * H);
            CResourceVirtual* pVirtual = Add(resource, c.nType, 1, 1.0, H, c.dFactor);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpected,
                                         resource.CheckResourceVirtual(c.nType, pVirtual, c.dHours, H));
        }
    }

    void testChangeQuantity()
    {
        // Fixed duration: the volume follows quantity x utilisation x duration.
        {
            CResource resource;
            Prepare(resource, typeFixedDuration, 8 * H, 8 * H);
            CResourceVirtual* pRole = Add(resource, typeResourceEmployeeRole, 11001, 0.5, 4 * H, 1);
            CPPUNIT_ASSERT(resource.ChangeResourceVirtual(typeResourceEmployeeRole, CResource::propertyQuantity, pRole,
                                                          {11001}, 3, 0.0, 0, QString(), nullptr));
            CPPUNIT_ASSERT_EQUAL(quint32(3), pRole->GetQuantity());
            CPPUNIT_ASSERT_EQUAL(12 * H, pRole->GetVolume());
        }
        // Fixed both: 24 h in 8 h need three units; with fewer the old quantity stays.
        struct SCase {
            const char* name;
            quint32 nQuantity;
            quint32 nExpectedQuantity;
            qint64 nVolumeA;
            qint64 nVolumeB;
        };
        static const SCase cases[] = {
            {"raised to two: effort re-spread", 2, 2, 16 * H, 8 * H},
            {"lowered to zero: too few units, restored", 0, 1, 12 * H, 12 * H},
        };
        for (const SCase& c : cases) {
            CResource resource;
            Prepare(resource, typeFixedAll, 24 * H, 8 * H);
            CResourceVirtual* pA = Add(resource, typeResourceEmployeeRole, 11001, 1.0, 12 * H, 1);
            CResourceVirtual* pB = Add(resource, typeResourceEmployeeRole, 11002, 1.0, 12 * H, 1);
            resource.ChangeResourceVirtual(typeResourceEmployeeRole, CResource::propertyQuantity, pA, {11001},
                                           c.nQuantity, 0.0, 0, QString(), nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpectedQuantity, pA->GetQuantity());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolumeA, pA->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolumeB, pB->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, 1.0, pA->GetUtilization(), dEpsilon);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, 1.0, pB->GetUtilization(), dEpsilon);
        }
    }

    void testChangeUtilization()
    {
        struct SCase {
            const char* name;
            int nTypeFixed;
            double dPercent;
            qint64 nEffort;
            double dEfficiencyA;
            qint64 nVolumeA;
            double dUtilizationA;
            qint64 nVolumeB;
            double dUtilizationB;
        };
        // Two employees at full utilisation, 8 h each, on an 8 h task; A is edited. With
        // efficiency 1.5, 70 % of A would do 8.4 h: its utilisation is lowered to 6 h / 8 h
        // and B is left without work.
        static const SCase cases[] = {
            {"fixed duration: volume follows", typeFixedDuration, 50, 16 * H, 1.0, 4 * H, 0.5, 8 * H, 1.0},
            {"fixed effort: the other takes the rest", typeFixedLabourIntensity, 50, 16 * H, 1.0, 4 * H, 0.5, 12 * H,
             1.5},
            {"fixed both: the other takes the rest", typeFixedAll, 25, 10 * H, 1.0, 2 * H, 0.25, 8 * H, 1.0},
            {"fixed both: lowered to the effort", typeFixedAll, 70, 6 * H, 1.5, 6 * H, 0.75, 0, 0.0},
        };
        for (const SCase& c : cases) {
            CResource resource;
            Prepare(resource, c.nTypeFixed, c.nEffort, 8 * H);
            CResourceVirtual* pA = Add(resource, typeResourceEmployee, 1401, 1.0, 8 * H, c.dEfficiencyA);
            CResourceVirtual* pB = Add(resource, typeResourceEmployee, 1501, 1.0, 8 * H, 1.0);
            CPPUNIT_ASSERT_MESSAGE(c.name,
                                   resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyUtilization,
                                                                  pA, {1401}, 0, c.dPercent, 0, QString(), nullptr));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolumeA, pA->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dUtilizationA, pA->GetUtilization(), dEpsilon);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolumeB, pB->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dUtilizationB, pB->GetUtilization(), dEpsilon);
        }
    }

    // Two employees of efficiency 1 on a task of 4 days of 8 h (unit: the day). An employee's
    // typed labour intensity may use up the duration (fixed duration) or the whole effort
    // (fixed all, the other then stays at 0); a minute more is refused.
    void testTypedVolumeMayUseUpItsLimit()
    {
        constexpr qint64 D = 8 * H;
        m_pFixture->Root()->m_config->m_nScalePosVolume = 3; // working days
        CTask* pTask = m_pFixture->AddTask(m_pFixture->Root(), 11, At(1, 8), 4 * D);
        CPPUNIT_ASSERT_EQUAL(D, pTask->GetVolumeUnitSeconds());
        CResource& resource = pTask->GetResource();
        const double dMinuteMore = 4.0 + 60.0 / double(D);

        // Fixed duration: A at 1.0 (4 days), B at 0.5 (2 days); B typed 4 days.
        Prepare(resource, typeFixedDuration, 6 * D, 4 * D);
        CResourceVirtual* pA = Add(resource, typeResourceEmployee, 1401, 1.0, 4 * D, 1.0);
        CResourceVirtual* pB = Add(resource, typeResourceEmployee, 1501, 0.5, 2 * D, 1.0);
        {
            CRecordingMessageBoxPresenter presenter;
            CPPUNIT_ASSERT(!resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyVolume, pB,
                                                           {1401, 1501}, 0, dMinuteMore, 0, QString(), pTask));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT_EQUAL(25842, presenter.m_requests[0].nMessageId);
        }
        CPPUNIT_ASSERT(resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyVolume, pB, {1401, 1501},
                                                      0, 4.0, 0, QString(), pTask));
        CPPUNIT_ASSERT_EQUAL(4 * D, pB->GetVolume());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pB->GetUtilization(), dEpsilon);
        CPPUNIT_ASSERT_EQUAL(4 * D, pA->GetVolume());

        // Fixed all, effort 4 days shared 2 and 2: A typed the whole 4 days.
        resource.RemoveAllVirtuals();
        Prepare(resource, typeFixedAll, 4 * D, 4 * D);
        pA = Add(resource, typeResourceEmployee, 1401, 0.5, 2 * D, 1.0);
        pB = Add(resource, typeResourceEmployee, 1501, 0.5, 2 * D, 1.0);
        {
            CRecordingMessageBoxPresenter presenter;
            CPPUNIT_ASSERT(!resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyVolume, pA, {1401},
                                                           0, dMinuteMore, 0, QString(), pTask));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT_EQUAL(25843, presenter.m_requests[0].nMessageId);
        }
        CPPUNIT_ASSERT(resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyVolume, pA, {1401}, 0,
                                                      4.0, 0, QString(), pTask));
        CPPUNIT_ASSERT_EQUAL(4 * D, pA->GetVolume());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pA->GetUtilization(), dEpsilon);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pB->GetVolume());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pB->GetUtilization(), dEpsilon);
    }

    // Generated values around the limits: a typed volume is accepted exactly when the volume
    // stored for it (whole minutes) fits, and an accepted one never needs more than full
    // utilisation (fixed duration) or more than the effort (fixed all).
    void testTypedVolumesNeverPassTheirLimit()
    {
        m_pFixture->Root()->m_config->m_nScalePosVolume = 1; // hours
        CTask* pTask = m_pFixture->AddTask(m_pFixture->Root(), 11, At(1, 8), 8 * H);
        CResource& resource = pTask->GetResource();
        static const double arrEfficiency[] = {1.0, 0.8, 0.3, 1.2};
        quint32 nSeed = 12345;
        auto next = [&nSeed]() {
            nSeed = nSeed * 1103515245u + 12345u;
            return (nSeed >> 8) & 0xffffu;
        };
        for (int i = 0; i < 400; ++i) {
            const int nTypeFixed = (i % 2) == 0 ? typeFixedDuration : typeFixedAll;
            const double dEfficiency = arrEfficiency[i % 4];
            const qint64 nLimit = nTypeFixed == typeFixedDuration ? qint64(std::llround(dEfficiency * 8 * H)) : 8 * H;
            // Within five minutes either side of the limit, in whole seconds.
            const qint64 nTyped = nLimit - 300 + qint64(next() % 601);
            const double dHours = double(nTyped) / double(H);
            // The stored volume: whole seconds to the nearest minute, halves up.
            const qint64 nSeconds = qint64(double(H) * dHours);
            const qint64 nStored = (nSeconds + 30) / 60 * 60;
            CRecordingMessageBoxPresenter presenter;
            resource.RemoveAllVirtuals();
            Prepare(resource, nTypeFixed, 8 * H, 8 * H);
            CResourceVirtual* pA = Add(resource, typeResourceEmployee, 1401, 0.5, 4 * H, dEfficiency);
            Add(resource, typeResourceEmployee, 1501, 0.5, 4 * H, 1.0);
            const bool bAccepted = resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyVolume, pA,
                                                                  {1401}, 0, dHours, 0, QString(), pTask);
            const std::string strCase = QStringLiteral("mode %1, efficiency %2, %3 s typed")
                                            .arg(nTypeFixed)
                                            .arg(dEfficiency)
                                            .arg(nTyped)
                                            .toStdString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nStored <= nLimit, bAccepted);
            if (!bAccepted)
                continue;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nStored, pA->GetVolume());
            if (nTypeFixed == typeFixedDuration)
                CPPUNIT_ASSERT_MESSAGE(strCase, pA->GetUtilization() <= 1.0 + dEpsilon);
            else
                CPPUNIT_ASSERT_MESSAGE(strCase,
                                       SumVolumes(resource.GetResourceVirtuals(typeResourceEmployee)) <= 8 * H);
        }
    }

    void testChangeVolume()
    {
        m_pFixture->Root()->m_config->m_nScalePosVolume = 1; // hours
        CTask* pTask = m_pFixture->AddTask(m_pFixture->Root(), 11, At(1, 8), 8 * H);
        struct SCase {
            const char* name;
            double dHours;
            qint64 nVolume;
        };
        // Whole seconds rounded to the nearest minute.
        static const SCase cases[] = {
            {"1.2 h", 1.2, 4320},
            {"1.2083 h (4349 s)", 1.2083, 4320},
            {"1.2084 h (4350 s)", 1.2084, 4380},
        };
        for (const SCase& c : cases) {
            CResource& resource = pTask->GetResource();
            resource.RemoveAllVirtuals();
            Prepare(resource, typeFixedDuration, 8 * H, 8 * H);
            CResourceVirtual* pRole = Add(resource, typeResourceEmployeeRole, 11001, 1.0, 8 * H, 2);
            CPPUNIT_ASSERT_MESSAGE(c.name,
                                   resource.ChangeResourceVirtual(typeResourceEmployeeRole, CResource::propertyVolume,
                                                                  pRole, {11001}, 0, c.dHours, 0, QString(), pTask));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolume, pRole->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, double(c.nVolume) / 2 / (8 * H), pRole->GetUtilization(),
                                                 dEpsilon);
        }

        // Fixed effort: the edited employee keeps 3 h, the other two share the remaining
        // 9 h, and the effort is then spread by the new weights.
        CResource& resource = pTask->GetResource();
        resource.RemoveAllVirtuals();
        Prepare(resource, typeFixedLabourIntensity, 12 * H, 8 * H);
        CResourceVirtual* pA = Add(resource, typeResourceEmployee, 1401, 0.5, 4 * H, 1.0);
        CResourceVirtual* pB = Add(resource, typeResourceEmployee, 1501, 0.5, 4 * H, 1.0);
        CResourceVirtual* pC = Add(resource, typeResourceEmployee, 1201, 0.5, 4 * H, 1.0);
        CPPUNIT_ASSERT(resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyVolume, pA, {1401}, 0,
                                                      3.0, 0, QString(), pTask));
        CPPUNIT_ASSERT_EQUAL(3 * H, pA->GetVolume());
        CPPUNIT_ASSERT_EQUAL(9 * H / 2, pB->GetVolume());
        CPPUNIT_ASSERT_EQUAL(9 * H / 2, pC->GetVolume());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(3.0 / 8.0, pA->GetUtilization(), dEpsilon);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(4.5 / 8.0, pB->GetUtilization(), dEpsilon);
        CPPUNIT_ASSERT_EQUAL(12 * H, SumVolumes(resource.GetResourceVirtuals(typeResourceEmployee)));
    }

    void testRefusedChangesLeaveAssignment()
    {
        m_pFixture->Root()->m_config->m_nScalePosVolume = 1; // hours
        CTask* pTask = m_pFixture->AddTask(m_pFixture->Root(), 11, At(1, 8), 8 * H);
        struct SCase {
            const char* name;
            int nTypeFixed;
            qint64 nEffort;
            int nProperty;
            double dValue;
            int nMessageId;
        };
        static const SCase cases[] = {
            {"150 % on 8 h with 10 h of effort", typeFixedAll, 10 * H, CResource::propertyUtilization, 150.0, 25843},
            {"zero volume under a fixed effort", typeFixedLabourIntensity, 10 * H, CResource::propertyVolume, 0.0,
             25775},
            {"volume beyond the effort", typeFixedLabourIntensity, 10 * H, CResource::propertyVolume, 10.02, 25843},
            {"volume beyond the duration", typeFixedDuration, 10 * H, CResource::propertyVolume, 9.0, 25842},
        };
        for (const SCase& c : cases) {
            CRecordingMessageBoxPresenter presenter;
            CResource& resource = pTask->GetResource();
            resource.RemoveAllVirtuals();
            Prepare(resource, c.nTypeFixed, c.nEffort, 8 * H);
            CResourceVirtual* pEmployee = Add(resource, typeResourceEmployee, 1401, 1.0, 8 * H, 1.0);
            CResourceVirtual* pOther = Add(resource, typeResourceEmployee, 1501, 0.25, 2 * H, 1.0);
            CResourceVirtual before(0);
            before.Copy(*pEmployee);
            CPPUNIT_ASSERT_MESSAGE(c.name, !resource.ChangeResourceVirtual(typeResourceEmployee, c.nProperty, pEmployee,
                                                                           {1401}, 0, c.dValue, 0, QString(), pTask));
            CPPUNIT_ASSERT_MESSAGE(c.name, pEmployee->IsEqual(before));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 2 * H, pOther->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nMessageId, presenter.m_requests[0].nMessageId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, MB_ICONWARNING, presenter.m_requests[0].nFlags & MB_ICONMASK);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, LoadResourceString(unsigned(c.nMessageId)).toStdString(),
                                         presenter.m_requests[0].strText.toStdString());
        }
    }

    void testChangeOtherProperties()
    {
        CTask* pTask = m_pFixture->AddTask(m_pFixture->Root(), 11, At(1, 8), 16 * H);
        CResource& resource = pTask->GetResource();
        Prepare(resource, typeFixedDuration, 16 * H, 16 * H);
        CResourceVirtual* pEmployee = Add(resource, typeResourceEmployee, 1401, 0.5, 8 * H, 1.0);

        // Efficiency in percent: the volume follows under a fixed duration.
        resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyEfficiency, pEmployee, {}, 150, 0.0, 0,
                                       QString(), pTask);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.5, pEmployee->GetEfficiency(), dEpsilon);
        CPPUNIT_ASSERT_EQUAL(12 * H, pEmployee->GetVolume());

        // Disabling Tuesday leaves the 8 working hours of Monday.
        resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyCalendarDisables, pEmployee, {}, 0, 0.0,
                                       0, QStringLiteral("02.07.24"), pTask);
        CPPUNIT_ASSERT_EQUAL(1, pEmployee->GetCalendarDisables().GetCount());
        CPPUNIT_ASSERT_EQUAL(July2024(2), pEmployee->GetCalendarDisables().GetHead()->m_tStart);
        CPPUNIT_ASSERT_EQUAL(6 * H, pEmployee->GetVolume());

        // A team's productivity under a fixed effort re-spreads the teams.
        Prepare(resource, typeFixedLabourIntensity, 10 * H, 16 * H);
        CResourceVirtual* pTeamA = Add(resource, typeResourceTeam, 11001, 1.0, 5 * H, 1.0);
        CResourceVirtual* pTeamB = Add(resource, typeResourceTeam, 11002, 1.0, 5 * H, 1.0);
        resource.ChangeResourceVirtual(typeResourceTeam, CResource::propertyProductivity, pTeamB, {}, 0, 4.0, 0,
                                       QString(), pTask);
        CPPUNIT_ASSERT_EQUAL(2 * H, pTeamA->GetVolume());
        CPPUNIT_ASSERT_EQUAL(8 * H, pTeamB->GetVolume());

        struct STextCase {
            const char* name;
            QString strText;
            int nExpected;
        };
        const STextCase texts[] = {
            {"text of 26355", LoadResourceString(26355), 0},
            {"text of 26358", LoadResourceString(26358), 3},
            {"any other text", QStringLiteral("per lorry"), typeCalculateDefault},
        };
        CResourceVirtual* pMaterial = Add(resource, typeResourceMaterial, 11001, 0.0, 0);
        for (const STextCase& c : texts) {
            resource.ChangeResourceVirtual(typeResourceMaterial, CResource::propertyTypeCalculate, pMaterial, {}, 0,
                                           0.0, 0, c.strText, pTask);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpected, pMaterial->GetTypeCalculate());
        }
        resource.ChangeResourceVirtual(typeResourceMaterial, CResource::propertyAmount, pMaterial, {}, 0, 2.5, 0,
                                       QString(), pTask);
        resource.ChangeResourceVirtual(typeResourceMaterial, CResource::propertyNotes, pMaterial, {}, 0, 0.0, 0,
                                       QStringLiteral("on site"), pTask);
        resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyOwner, pEmployee, {}, 0, 0.0, 1,
                                       QString(), pTask);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.5, pMaterial->GetAmount(), dEpsilon);
        CPPUNIT_ASSERT_EQUAL(std::string("on site"), pMaterial->GetNotes().toStdString());
        CPPUNIT_ASSERT_EQUAL(1, pEmployee->GetOwner());
        resource.ChangeResourceVirtual(typeResourceMaterial, CResource::propertyNotes, pMaterial, {}, 0, 0.0, 0,
                                       QString(), pTask);
        CPPUNIT_ASSERT(pMaterial->GetNotes().isEmpty());
    }

    void testRebalanceAfterRemove()
    {
        struct SCase {
            const char* name;
            int nTypeFixed;
            int nType;
            quint32 nRoleQuantity; // of the one role 11002 (0: no role)
            qint64 nEffort;
            qint64 nDuration;
            qint64 nVolumeA;
            double dUtilizationA;
            qint64 nVolumeB;
            double dUtilizationB;
            quint32 nQuantity; // of the remaining assignments (roles)
        };
        // Left after the removal: A (utilisation 1) and B (utilisation 0.5), 1 h each.
        static const SCase cases[] = {
            {"fixed effort re-spreads two employees by weight", typeFixedLabourIntensity, typeResourceEmployee, 0,
             12 * H, 8 * H, 8 * H, 1.0, 4 * H, 0.5, 0},
            {"roles still ask for more employees", typeFixedLabourIntensity, typeResourceEmployee, 3, 12 * H, 8 * H, H,
             1.0, H, 0.5, 0},
            {"fixed duration changes nothing", typeFixedDuration, typeResourceEmployee, 0, 12 * H, 8 * H, H, 1.0, H,
             0.5, 0},
            {"fixed both spreads employees over the duration", typeFixedAll, typeResourceEmployee, 0, 8 * H, 8 * H,
             4 * H, 0.5, 4 * H, 0.5, 0},
            {"fixed both shares the effort among roles", typeFixedAll, typeResourceEmployeeRole, 0, 24 * H, 8 * H,
             12 * H, 0.75, 12 * H, 0.75, 2},
        };
        for (const SCase& c : cases) {
            CResource resource;
            Prepare(resource, c.nTypeFixed, c.nEffort, c.nDuration);
            if (c.nRoleQuantity)
                Add(resource, typeResourceEmployeeRole, 11002, 1.0, 12 * H, c.nRoleQuantity);
            CResourceVirtual* pA = Add(resource, c.nType, 1401, 1.0, H, 1.0);
            CResourceVirtual* pB = Add(resource, c.nType, 1501, 0.5, H, 1.0);
            CResourceVirtual* pRemoved = Add(resource, c.nType, 1101, 1.0, 10 * H, 1.0);
            resource.EditResourceVirtuals(c.nType).RemoveVirtual(pRemoved);
            resource.RebalanceAfterRemove(c.nType);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolumeA, pA->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dUtilizationA, pA->GetUtilization(), dEpsilon);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolumeB, pB->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dUtilizationB, pB->GetUtilization(), dEpsilon);
            if (c.nQuantity) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nQuantity, pA->GetQuantity());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nQuantity, pB->GetQuantity());
            }
        }

        // Machines and machine roles share a fixed effort by weight as well; materials have
        // no weight and keep their values. Left: A (utilisation 1) and B (0.5), 1 h each.
        struct SOtherCase {
            const char* name;
            int nType;
            qint64 nVolumeA;
            qint64 nVolumeB;
        };
        static const SOtherCase others[] = {
            {"machines", typeResourceMachine, 6 * H, 3 * H},
            {"machine roles", typeResourceMachineRole, 6 * H, 3 * H},
            {"materials", typeResourceMaterial, H, H},
        };
        for (const SOtherCase& c : others) {
            CResource resource;
            Prepare(resource, typeFixedLabourIntensity, 9 * H, 8 * H);
            CResourceVirtual* pA = Add(resource, c.nType, 1101, 1.0, H);
            CResourceVirtual* pB = Add(resource, c.nType, 1102, 0.5, H);
            CResourceVirtual* pRemoved = Add(resource, c.nType, 1103, 1.0, 7 * H);
            resource.EditResourceVirtuals(c.nType).RemoveVirtual(pRemoved);
            resource.RebalanceAfterRemove(c.nType);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolumeA, pA->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolumeB, pB->GetVolume());
        }
    }

    void testChangeVolumeOfMachines()
    {
        m_pFixture->Root()->m_config->m_nScalePosVolume = 1; // hours
        CTask* pTask = m_pFixture->AddTask(m_pFixture->Root(), 11, At(1, 8), 8 * H);
        struct SCase {
            const char* name;
            int nType;
            int nTypeFixed;
            qint64 nVolumeA;
            double dUtilizationA;
            qint64 nVolumeB;
        };
        // A set to 3 h (held): B takes the rest of the 8 h effort.
        static const SCase cases[] = {
            {"machines, fixed effort", typeResourceMachine, typeFixedLabourIntensity, 3 * H, 3.0 / 8.0, 5 * H},
            {"machine roles, fixed effort", typeResourceMachineRole, typeFixedLabourIntensity, 3 * H, 3.0 / 8.0, 5 * H},
            {"machines, fixed both", typeResourceMachine, typeFixedAll, 3 * H, 3.0 / 8.0, 5 * H},
            {"materials keep the others", typeResourceMaterial, typeFixedLabourIntensity, 3 * H, 1.0, 2 * H},
        };
        for (const SCase& c : cases) {
            CResource& resource = pTask->GetResource();
            resource.RemoveAllVirtuals();
            Prepare(resource, c.nTypeFixed, 8 * H, 8 * H);
            CResourceVirtual* pA = Add(resource, c.nType, 1101, 1.0, 6 * H);
            CResourceVirtual* pB = Add(resource, c.nType, 1102, 1.0, 2 * H);
            CPPUNIT_ASSERT_MESSAGE(c.name, resource.ChangeResourceVirtual(c.nType, CResource::propertyVolume, pA,
                                                                          {1101}, 0, 3.0, 0, QString(), pTask));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolumeA, pA->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dUtilizationA, pA->GetUtilization(), dEpsilon);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nVolumeB, pB->GetVolume());
            CPPUNIT_ASSERT(std::isfinite(pB->GetUtilization()));
        }
    }

    void testZeroFactorsGuarded()
    {
        // Every efficiency 0: weights and factors sum to 0.
        CResource resource;
        Prepare(resource, typeFixedAll, 8 * H, 8 * H);
        CResourceVirtual* pA = Add(resource, typeResourceEmployee, 1401, 0.0, H, 0.0);
        CResourceVirtual* pB = Add(resource, typeResourceEmployee, 1501, 0.0, H, 0.0);
        qint64 nVolume = -1;
        double dUtilization = -1.0;
        resource.DistributeByWeight(typeResourceEmployee, 0.0, nVolume, dUtilization);
        CPPUNIT_ASSERT_EQUAL(qint64(0), nVolume);
        CPPUNIT_ASSERT(std::isfinite(dUtilization));
        CPPUNIT_ASSERT(std::isfinite(pA->GetUtilization()) && std::isfinite(pB->GetUtilization()));

        // Without any weight the amount is split evenly and still adds up.
        CPPUNIT_ASSERT_EQUAL(qint64(0), resource.DistributeVolume(resource.EditResourceVirtuals(typeResourceEmployee),
                                                                  8 * H + 1, typeResourceEmployee, 0.0));
        CPPUNIT_ASSERT_EQUAL(4 * H, pA->GetVolume());
        CPPUNIT_ASSERT_EQUAL(4 * H + 1, pB->GetVolume());

        // Utilisation and volume edits on an employee of efficiency 0.
        resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyUtilization, pA, {1401}, 0, 50.0, 0,
                                       QString(), nullptr);
        CPPUNIT_ASSERT(std::isfinite(pA->GetUtilization()) && std::isfinite(pB->GetUtilization()));
        resource.SetTypeFixed(typeFixedDuration);
        {
            CRecordingMessageBoxPresenter presenter;
            CPPUNIT_ASSERT(!resource.ChangeResourceVirtual(typeResourceEmployee, CResource::propertyVolume, pA, {1401},
                                                           0, 1.0, 0, QString(), nullptr));
        }

        // A pool efficiency of 0 is read as 1.0; a role without duration gets no NaN.
        CResource other;
        Prepare(other, typeFixedAll, 8 * H, 0);
        CResourceVirtual* pNew = Assign(other, typeResourceEmployee, 1301, Pool());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pNew->GetEfficiency(), dEpsilon);
        CPPUNIT_ASSERT(std::isfinite(pNew->GetUtilization()));
        // A share of 0 s still asks for one unit.
        Prepare(other, typeFixedAll, 1, 8 * H);
        Add(other, typeResourceEmployeeRole, 11001, 1.0, 1, 1);
        Add(other, typeResourceEmployeeRole, 11003, 1.0, 0, 1);
        CResourceVirtual* pRole = Assign(other, typeResourceEmployeeRole, 11002, Pool());
        CPPUNIT_ASSERT_EQUAL(quint32(1), pRole->GetQuantity());
        CPPUNIT_ASSERT(std::isfinite(pRole->GetUtilization()));
    }

    void testRemapAndRemoveInList()
    {
        CResource resource;
        CResourceVirtuals& employees = resource.EditResourceVirtuals(typeResourceEmployee);
        Add(resource, typeResourceEmployee, 1401, 1.0, H);
        Add(resource, typeResourceEmployee, 1501, 1.0, H)->SetSubstitutionId(1401);
        Add(resource, typeResourceEmployee, 1101, 1.0, H);

        employees.RemapIds({{1401, 1402}, {1501, 1502}});
        QList<int> ids;
        QList<int> substitutions;
        for (const CResourceVirtual* pVirtual : employees) {
            ids.append(pVirtual->GetId());
            substitutions.append(pVirtual->GetSubstitutionId());
        }
        CPPUNIT_ASSERT(ids == QList<int>({1402, 1502, 1101}));
        CPPUNIT_ASSERT(substitutions == QList<int>({0, 1402, 0}));

        // The substitute goes with the employee it stands in for; a zero flag keeps 1101.
        employees.RemoveDeleted({{1402, 1}, {1101, 0}});
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), employees.GetCount());
        CPPUNIT_ASSERT_EQUAL(1101, employees.GetHead()->GetId());
    }

    void testPackRemapsReferenceIds()
    {
        CPack* pRoot = m_pFixture->Root();
        CPack* pSub = m_pFixture->AddPack(pRoot, 10);
        CTask* pTask = m_pFixture->AddTask(pSub, 11, At(1, 8), 8 * H);
        CTask* pInherited = m_pFixture->AddTask(pRoot, 12, At(1, 8), 8 * H);
        pTask->m_nCalendarId = 5;
        pInherited->m_nCalendarId = 0;
        pSub->m_nCalendarId = 5;
        pRoot->m_nCustomerId = 1101;
        Add(pTask->GetResource(), typeResourceEmployee, 1401, 1.0, H);
        Add(pTask->GetResource(), typeResourceMachine, 1101, 1.0, H);
        auto* pShared = new CResourceShared(1101, 1.0);
        pSub->GetResourceShareds(typeResourceMachine).AddTail(pShared);

        pRoot->RemapReferenceIds(9, {{5, 7}, {0, 3}});
        CPPUNIT_ASSERT_EQUAL(7, pTask->m_nCalendarId);
        CPPUNIT_ASSERT_EQUAL(7, pSub->m_nCalendarId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("inherited stays", 0, pInherited->m_nCalendarId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("root calendar not in the map", 1, pRoot->m_nCalendarId);

        pRoot->RemapReferenceIds(typeResourceMachine, {{1101, 1102}});
        CPPUNIT_ASSERT_EQUAL(1102, pShared->GetId());
        CPPUNIT_ASSERT_EQUAL(1102, pTask->GetResource().GetResourceVirtuals(typeResourceMachine).GetHead()->GetId());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("other kinds keep their ids", 1401,
                                     pTask->GetResource().GetResourceVirtuals(typeResourceEmployee).GetHead()->GetId());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("customer is kind 8", 1101, pRoot->m_nCustomerId);

        pRoot->RemapReferenceIds(8, {{1101, 1105}});
        CPPUNIT_ASSERT_EQUAL(1105, pRoot->m_nCustomerId);
    }

    void testPackClearsDeletedReferenceIds()
    {
        CPack* pRoot = m_pFixture->Root();
        CPack* pSub = m_pFixture->AddPack(pRoot, 10);
        CTask* pTask = m_pFixture->AddTask(pSub, 11, At(1, 8), 8 * H);
        pRoot->m_nCustomerId = 1101;
        pRoot->m_nCategoryId = 1101;
        pTask->m_nCalendarId = 3;
        CResource& resource = pTask->GetResource();
        Add(resource, typeResourceEmployee, 1401, 1.0, H);
        Add(resource, typeResourceEmployee, 1501, 1.0, H)->SetSubstitutionId(1401);
        Add(resource, typeResourceEmployee, 1101, 1.0, H);
        pSub->GetResourceShareds(typeResourceMachine).AddTail(new CResourceShared(1101, 1.0));
        pSub->GetResourceShareds(typeResourceMachine).AddTail(new CResourceShared(1102, 1.0));

        pRoot->ClearDeletedReferenceIds(8, {{1101, 1}});
        CPPUNIT_ASSERT_EQUAL(0, pRoot->m_nCustomerId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("category is another kind", 1101, pRoot->m_nCategoryId);

        pRoot->ClearDeletedReferenceIds(9, {{3, 1}});
        CPPUNIT_ASSERT_EQUAL(0, pTask->m_nCalendarId);

        pRoot->ClearDeletedReferenceIds(typeResourceEmployee, {{1401, 1}});
        const CResourceVirtuals& employees = resource.GetResourceVirtuals(typeResourceEmployee);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the substitute goes too", qsizetype(1), employees.GetCount());
        CPPUNIT_ASSERT_EQUAL(1101, employees.GetHead()->GetId());

        pRoot->ClearDeletedReferenceIds(typeResourceMachine, {{1101, 1}, {1102, 0}});
        const CResourceShareds& shareds = pSub->GetResourceShareds(typeResourceMachine);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), shareds.GetCount());
        CPPUNIT_ASSERT_EQUAL(1102, shareds.GetHead()->GetId());
    }

    void testBookedTime()
    {
        // Task from Monday 1 July 08:00 on "Standard" (08-12, 13-17); hours below count from
        // Monday 00:00, so Tuesday 08:00 is 32.
        CTask* pTask = m_pFixture->AddTask(m_pFixture->Root(), 11, At(1, 8), 16 * H);
        struct SPeriod {
            int nFrom;
            int nTo;
        };
        struct SCase {
            const char* name;
            QList<SPeriod> before;
            qint64 nTarget;
            QString strAfter;
        };
        const SCase cases[] = {
            {"nothing booked: from the start of the work", {}, 6 * H, QStringLiteral("[8,12)[13,15)")},
            {"grows after the latest period", {{8, 12}}, 6 * H, QStringLiteral("[8,12)[13,15)")},
            {"a running stretch is booked from the end on", {{8, 10}}, 4 * H, QStringLiteral("[8,10)[10,12)")},
            {"grows into the next day", {{8, 12}}, 10 * H, QStringLiteral("[8,12)[13,17)[32,34)")},
            {"no work after the latest period", {{32, 36}}, 6 * H, QStringLiteral("[32,36)")},
            {"deletes the latest and shortens the next",
             {{8, 12}, {13, 17}, {32, 36}},
             6 * H,
             QStringLiteral("[8,12)[13,15)")},
            {"deletes what fits into the excess exactly",
             {{8, 12}, {13, 17}, {32, 36}},
             4 * H,
             QStringLiteral("[8,12)")},
            {"target 0 deletes every period", {{8, 12}, {13, 17}}, 0, QString()},
            {"target reached changes nothing", {{8, 12}, {13, 17}}, 8 * H, QStringLiteral("[8,12)[13,17)")},
        };
        for (const SCase& c : cases) {
            CResourceVirtual employee(1401);
            employee.SetEfficiency(1.0);
            employee.SetUtilization(1.0);
            for (const SPeriod& p : c.before)
                employee.GetTimeSheets().AddPeriod(July2024(1) + p.nFrom * H, July2024(1) + p.nTo * H, 1);
            employee.SetBookedTime(pTask, c.nTarget);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.strAfter.toStdString(),
                                         PeriodsText(employee.GetTimeSheets()).toStdString());
        }
    }

private:
    std::unique_ptr<CModelFixture> m_pFixture;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CAssignTest, "Model");
