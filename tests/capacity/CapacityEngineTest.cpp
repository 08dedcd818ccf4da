// The capacity engine over small projects on the fixture pool (calendar "Standard":
// Mon-Fri 08-12 and 13-17; 1 July 2024 is a Monday). Employees Ben (1401) and Cleo (1501)
// hold the role Engineer (11002) in team Crew (11003), cost rates 40 and 60 per hour.
#include "BaseCalss/capacity/BuildResourceInfos.h"
#include "BaseCalss/capacity/CapacityDistribution.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QCryptographicHash>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
constexpr int nBen = 1401;
constexpr int nCleo = 1501;
constexpr int nEngineer = 11002;
constexpr int nCrane = 1101;
constexpr int nCraneRole = 11001;
constexpr int nBeam = 11001;

qint64 At(int nDay, int nHourOfDay)
{
    return July2024(nDay) + nHourOfDay * nHour;
}

CResourceVirtual* Assign(CTask* pTask, int nKind, int nId, double dUtilization, qint64 nVolume, quint32 nQuantity = 1)
{
    return AddTestAssignment(pTask, nKind, nId, nVolume, dUtilization, nQuantity);
}

// The shape of a generated combined project: at least nMinTasks tasks plus up to nMoreTasks,
// durations of 1 to nMaxHours hours, a role assignment on all but one task in nRoleOneIn.
struct SCombinedShape {
    int nMinTasks;
    int nMoreTasks;
    int nMaxHours;
    int nRoleOneIn;
};

// Two projects of a combined file, tasks with role and employee assignments of assorted
// utilization, rolled up.
void BuildCombinedProject(CModelFixture& fx, std::mt19937& random, const SCombinedShape& shape)
{
    fx.Root()->m_bCombine = 1;
    CPack* packs[] = {fx.AddPack(fx.Root(), 10), fx.AddPack(fx.Root(), 20)};
    const int nTasks = shape.nMinTasks + int(random() % unsigned(shape.nMoreTasks));
    for (int i = 0; i < nTasks; ++i) {
        CTask* pTask = fx.AddTask(packs[random() % 2], 100 + i, At(1 + int(random() % 10), 8 + int(random() % 9)),
                                  qint64(1 + random() % unsigned(shape.nMaxHours)) * nHour);
        const qint64 nDuration = pTask->m_resource.GetDuration();
        if (random() % unsigned(shape.nRoleOneIn) != 0)
            Assign(pTask, typeResourceEmployeeRole, nEngineer, 0.25 * double(1 + random() % 4), nDuration,
                   quint32(1 + random() % 2));
        for (const int nEmployee : {nBen, nCleo, 1101, 1102}) {
            if (random() % 3 == 0)
                Assign(pTask, typeResourceEmployee, nEmployee, 0.5 * double(1 + random() % 2), nDuration);
        }
    }
    for (CPack* pPack : {packs[0], packs[1], fx.Root()})
        pPack->UpdateTimeFromChildren();
}

class CRecordingProgress : public CProgressPosition
{
public:
    int GetPos() const override { return m_nPos; }
    void SetPos(int nPos) override
    {
        m_nMax = std::max(m_nMax, nPos);
        m_bBackwards = m_bBackwards || nPos < m_nPos;
        m_nPos = nPos;
    }
    int m_nPos = 0;
    int m_nMax = 0;
    bool m_bBackwards = false;
};

// Builds the capacity data of a view over the fixture project.
void Build(CResourceInfos& infos, CModelFixture& fx, int nViewType, const CResourceFilter& filter,
           CControlConfig* pLayout = nullptr, qint64 tFrom = 0, qint64 tTo = 0, CProgressPosition* pProgress = nullptr)
{
    CControlConfig layout;
    if (!pLayout) {
        layout.m_typeStructure = nViewType == 12 ? 34 : nViewType == 13 ? 37 : 6;
        pLayout = &layout;
    }
    infos.m_nRowKind = GetCapacityRowKind(nViewType);
    infos.m_nMemberKind = GetCapacityMemberKind(nViewType);
    BuildResourceInfos(infos, pProgress, fx.Root()->m_config.Get(), *pLayout, nViewType, fx.Root(), filter, tFrom, tTo,
                       QString(), false);
}

const CResourceInfo* FindRow(const CResourceInfos& infos, int nId, int nSequence = -1)
{
    for (const CResourceInfo* pInfo : infos) {
        if (pInfo->m_nResourceId == nId && pInfo->m_nSequence == nSequence)
            return pInfo;
    }
    return nullptr;
}

double MemberVolume(const CResourceInfo& row, int nMember)
{
    const CResourceQuantitysCache* pCurve = row.GetMemberQuantitys(nMember);
    return pCurve ? pCurve->GetVolume(0, INT64_MAX) : 0.0;
}

// The step rates of a curve as a plain walk finds them: per step start the value of the
// last point at or before it, 0 before the first point.
void CheckStepRates(const CResourceQuantitysCache& curve, const CSteps& steps)
{
    qsizetype nStarts = 0;
    for (qsizetype i = 0; i < steps.GetCount(); ++i) {
        const qint64 t = steps[i].m_tStart;
        if (i > 0 && steps[i - 1].m_tStart == t)
            continue;
        ++nStarts;
        double dExpected = 0.0;
        for (const CResourceQuantity* p = curve.GetFirst(); p && p->m_nTime <= t; p = p->m_pNext)
            dExpected = p->m_dValue;
        double dRate = -1.0;
        CPPUNIT_ASSERT(curve.GetStepRates().Lookup(t, dRate));
        CPPUNIT_ASSERT_EQUAL(dExpected, dRate);
    }
    CPPUNIT_ASSERT_EQUAL(nStarts, curve.GetStepRates().GetCount());
}

// The entries of a point index in its iteration order.
std::vector<std::pair<qint64, const CResourceQuantity*>> Entries(const CMapPlus<qint64, CResourceQuantity*>& index)
{
    std::vector<std::pair<qint64, const CResourceQuantity*>> entries;
    for (const auto& entry : index)
        entries.emplace_back(entry.key, entry.value);
    return entries;
}

// A member curve's point index against the plain build: every step start (null) when the
// curve was indexed at the steps, then every point at its time, one insertion after another.
// One of the two forms (with and without the step starts) must match exactly, with its table
// size.
void CheckPointIndex(const CResourceQuantitysCache& curve, const CSteps& steps)
{
    const auto entries = Entries(curve.GetPointIndex());
    bool bMatched = false;
    for (const bool bIndexed : {true, false}) {
        const int nTable = bIndexed ? int(std::max<qsizetype>(17, steps.GetCount())) : std::max(17, curve.GetCount());
        CMapPlus<qint64, CResourceQuantity*> plain(nTable, 10);
        if (bIndexed) {
            for (const CStep& step : steps)
                plain[step.m_tStart] = nullptr;
        }
        for (CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
            plain[p->m_nTime] = p;
        bMatched = bMatched ||
                   (plain.GetHashTableSize() == curve.GetPointIndex().GetHashTableSize() && Entries(plain) == entries);
    }
    CPPUNIT_ASSERT_MESSAGE("point index as the plain build", bMatched);
}

// The stored form of one curve.
QByteArray StoredCurve(const CResourceQuantitysCache& curve)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        curve.Store(ar);
        ar.Close();
    }
    return file.Detach();
}

// What a plain build writes for a curve of the distribution, from its points and the steps
// alone: with bVolumes each step's integral (segment by segment, the part after the last
// point left out) in a map filled in step order; with nIndexTable > 0 the point index in a
// map of that many buckets, every step start first when bIndexed (null), then every point
// at its time.
QByteArray PlainStoredCurve(const CResourceQuantitysCache& curve, const CSteps& steps, bool bVolumes, int nIndexTable,
                            bool bIndexed)
{
    const qsizetype nSteps = steps.GetCount();
    CMapPlus<qint64, double> volumes(nSteps > 17 ? int(std::min<qsizetype>(nSteps, 1 << 24)) : 17, 10);
    for (qsizetype i = 0; bVolumes && i < nSteps; ++i) {
        const qint64 s = steps[i].m_tStart;
        const qint64 e = s + steps[i].m_nLength;
        double dVolume = 0.0;
        for (const CResourceQuantity* p = curve.GetFirst(); p && p->m_pNext; p = p->m_pNext) {
            const qint64 tFrom = std::max(p->m_nTime, s);
            const qint64 tTo = std::min(p->m_pNext->m_nTime, e);
            if (tFrom < tTo)
                dVolume += double(tTo - tFrom) * p->m_dValue;
        }
        volumes[s] = dVolume;
    }
    CMapPlus<qint64, CResourceQuantity*> index(std::max(17, nIndexTable), 10);
    if (nIndexTable > 0) {
        if (bIndexed) {
            for (const CStep& step : steps)
                index[step.m_tStart] = nullptr;
        }
        for (CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
            index[p->m_nTime] = p;
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteInt32Count(curve.GetCount());
        for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
            ar << qint64(p->m_nTime) << p->m_dValue << qint32(p->m_nCount);
        ar.WriteInt32Count(volumes.GetCount());
        for (const auto& entry : volumes)
            ar << qint64(entry.key) << entry.value;
        ar.WriteInt32Count(index.GetCount());
        for (const auto& entry : index)
            ar << qint64(entry.key);
        ar.Close();
    }
    return file.Detach();
}

// Stored form of the rows plus what it leaves out: each member curve's step rates and point
// index (key, time of the point), the blocks' step rates.
QByteArray Fingerprint(CResourceInfos& infos)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        infos.SerializeInfos(ar, nullptr);
        const auto rates = [&](const CResourceQuantitysCache& curve) {
            for (const CStep& step : infos.m_steps) {
                double d = -1.0;
                curve.GetStepRates().Lookup(step.m_tStart, d);
                ar << d;
            }
        };
        for (const CResourceInfo* pInfo : infos) {
            for (const int nId : pInfo->m_mapMemberQuantitys.GetSortedIds()) {
                const CResourceQuantitysCache* pCurve = pInfo->m_mapMemberQuantitys.Find(nId);
                rates(*pCurve);
                for (const auto& entry : pCurve->GetPointIndex())
                    ar << entry.key << qint64(entry.value ? entry.value->m_nTime : -1);
            }
        }
        for (const int nId : infos.m_mapBlockQuantitys.GetSortedIds())
            rates(*infos.m_mapBlockQuantitys.Find(nId));
        ar.Close();
    }
    return file.Detach();
}

// Ben works T11 (Mon-Tue) and T12 (Mon), Cleo works T13 (Wed).
struct SEmployeeProject {
    CModelFixture fx;
    CTask* pT11 = nullptr;
    CTask* pT12 = nullptr;
    CTask* pT13 = nullptr;

    SEmployeeProject()
    {
        fx.Root()->m_config->m_nScalePosVolume = 1;
        pT11 = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        pT12 = fx.AddTask(fx.Root(), 12, At(1, 8), 8 * nHour);
        pT13 = fx.AddTask(fx.Root(), 13, At(3, 8), 8 * nHour);
        Assign(pT11, typeResourceEmployee, nBen, 1.0, 16 * nHour);
        Assign(pT12, typeResourceEmployee, nBen, 1.0, 8 * nHour);
        Assign(pT13, typeResourceEmployee, nCleo, 1.0, 8 * nHour);
        fx.Root()->UpdateTimeFromChildren();
    }
};
} // namespace

class CCapacityEngineTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCapacityEngineTest);
    CPPUNIT_TEST(testEmployeeView);
    CPPUNIT_TEST(testEmployeeViewWindow);
    CPPUNIT_TEST(testRoleView);
    CPPUNIT_TEST(testMaterialView);
    CPPUNIT_TEST(testSharedMachine);
    CPPUNIT_TEST(testNoSelectionStaysEmpty);
    CPPUNIT_TEST(testSortSettingFiveKeepsRows);
    CPPUNIT_TEST(testEmployeeCapacity);
    CPPUNIT_TEST(testTeamRestriction);
    CPPUNIT_TEST(testArchiveRoundTrip);
    CPPUNIT_TEST(testSchema116);
    CPPUNIT_TEST(testIsEqualOrder);
    CPPUNIT_TEST(testStructureRows);
    CPPUNIT_TEST(testCapacityCellTexts);
    CPPUNIT_TEST(testRandomProjectsInvariants);
    CPPUNIT_TEST(testRandomDistributionIndexes);
    CPPUNIT_TEST(testRandomStepRatesAsEagerIndex);
    CPPUNIT_TEST(testRandomDistributionKeptRecords);
    CPPUNIT_TEST(testRandomStoredCurvesAsPlainMaps);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEmployeeView()
    {
        SEmployeeProject p;
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, nBen, 1);
        filter.AddResource(typeResourceEmployee, nCleo, 1);
        CResourceInfos infos;
        CRecordingProgress progress;
        Build(infos, p.fx, 6, filter, nullptr, 0, 0, &progress);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), infos.GetSize());
        const CResourceInfo* pBen = FindRow(infos, nBen);
        const CResourceInfo* pCleo = FindRow(infos, nCleo);
        CPPUNIT_ASSERT(pBen && pCleo);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(24.0 * nHour, pBen->m_dTotalVolume, 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(24.0 * 40, pBen->m_dTotalCost, 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, pBen->m_dPeakRate, 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pBen->m_dLowestRate, 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(40.0, pBen->m_dLowestCostRate, 1e-12);
        CPPUNIT_ASSERT_EQUAL(At(1, 8), pBen->m_timeEarliestStart);
        CPPUNIT_ASSERT_EQUAL(At(2, 17), pBen->m_timeLatestFinish);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pBen->m_taskInfos.GetCount());
        CPPUNIT_ASSERT_EQUAL(2, pBen->m_taskInfos.m_nLanes);
        CPPUNIT_ASSERT(pBen->m_strUnit == QStringLiteral("person-h"));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(8.0 * nHour, pCleo->m_dTotalVolume, 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(480.0, pCleo->m_dTotalCost, 1e-6);
        // Person blocks 1400 and 1500 hold the summed demand.
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), infos.m_mapBlockQuantitys.GetCount());
        infos.BuildOverloadVolumes(p.fx.Pool()->m_nStep);
        // Monday: Ben at rate 2 for 8 hours, half of it over-allocation.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(8.0 * nHour, pBen->m_dOverloadVolume, 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pCleo->m_dOverloadVolume, 1e-12);
        CPPUNIT_ASSERT(!progress.m_bBackwards);
        CPPUNIT_ASSERT(progress.m_nMax <= 95);
        CPPUNIT_ASSERT_EQUAL(95, progress.m_nPos);
    }

    // A task ending at the window's start and one starting at its end are left out.
    void testEmployeeViewWindow()
    {
        SEmployeeProject p;
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, nBen, 1);
        filter.AddResource(typeResourceEmployee, nCleo, 1);
        CResourceInfos infos;
        Build(infos, p.fx, 6, filter, nullptr, At(2, 0), At(3, 8));
        const CResourceInfo* pBen = FindRow(infos, nBen);
        CPPUNIT_ASSERT(pBen);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pBen->m_taskInfos.GetCount());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(8.0 * nHour, pBen->m_dTotalVolume, 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(320.0, pBen->m_dTotalCost, 1e-6);
        // Cleo's task starts at the window's end: with use_resource her row goes.
        CPPUNIT_ASSERT(!FindRow(infos, nCleo));
    }

    // Employee-role rows take the demand of the role assignments.
    void testRoleView()
    {
        CModelFixture fx;
        fx.Root()->m_config->m_nScalePosVolume = 1;
        CTask* pT = fx.AddTask(fx.Root(), 11, At(1, 8), 16 * nHour);
        Assign(pT, typeResourceEmployeeRole, nEngineer, 0.5, 16 * nHour, 2);
        fx.Root()->UpdateTimeFromChildren();
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployeeRole, nEngineer, 1);
        CResourceInfos infos;
        Build(infos, fx, 4, filter);
        const CResourceInfo* pRow = FindRow(infos, nEngineer);
        CPPUNIT_ASSERT(pRow);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pRow->m_taskInfos.GetCount());
        const CTaskInfo* pInfo = pRow->m_taskInfos.GetHead();
        CPPUNIT_ASSERT_EQUAL(2, pInfo->m_nQuantity);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, pInfo->m_dUnits, 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(pRow->m_dTotalVolume, pInfo->m_dVolume, 1e-9);
        CPPUNIT_ASSERT(pRow->m_dTotalVolume > 0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(60.0, pRow->m_dHighestCostRate, 1e-12);
        // The assigned count is the role's quantity wherever the row has demand.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, pRow->m_quantitysAssignedCount.GetPeak(At(1, 8), At(1, 9)), 1e-12);
        CPPUNIT_ASSERT_EQUAL(0, int(pRow->m_quantitysAssignedCount.GetPeak(At(1, 12), At(1, 13))));
    }

    // Material rows sum the amounts; the cost follows the dated cost exception.
    void testMaterialView()
    {
        CModelFixture fx;
        CTask* pEarly = fx.AddTask(fx.Root(), 11, At(1, 8), 8 * nHour);
        CTask* pLate = fx.AddTask(fx.Root(), 12, At(16, 8), 8 * nHour);
        for (CTask* pTask : {pEarly, pLate}) {
            CResourceVirtual* pVirtual = Assign(pTask, typeResourceMaterial, nBeam, 0.0, 0);
            pVirtual->SetTypeCalculate(typeCalculateFix);
            pVirtual->SetAmount(2.0);
        }
        fx.Root()->UpdateTimeFromChildren();
        CResourceFilter filter;
        filter.AddResource(typeResourceMaterial, nBeam, 1);
        CResourceInfos infos;
        Build(infos, fx, 7, filter);
        const CResourceInfo* pRow = FindRow(infos, nBeam);
        CPPUNIT_ASSERT(pRow);
        CPPUNIT_ASSERT(pRow->m_strUnit == QStringLiteral("t"));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(4.0, pRow->m_dTotalVolume, 1e-12);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pRow->m_amounts.GetCount());
        // Base 50 before 15 July, 55 from then on.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(50.0, pRow->m_dLowestCostRate, 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(55.0, pRow->m_dHighestCostRate, 1e-9);
    }

    // One crane shared by three tasks is one crane: a row of its own, counted once.
    void testSharedMachine()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        CTask* pT1 = fx.AddTask(pPack, 11, At(1, 8), 16 * nHour);
        CTask* pT2 = fx.AddTask(pPack, 12, At(1, 8), 8 * nHour);
        CTask* pT3 = fx.AddTask(pPack, 13, At(3, 8), 8 * nHour);
        auto* pShared = new CResourceShared(nCrane, 0, 1.0);
        for (CTask* pTask : {pT1, pT2, pT3})
            pShared->m_tasks.AddTail(pTask);
        pPack->GetResourceShareds(typeResourceMachine).AddTail(pShared);
        pPack->UpdateTimeFromChildren();
        fx.Root()->UpdateTimeFromChildren();
        CResourceFilter filter;
        filter.AddResource(typeResourceMachine, nCrane, 1);
        CResourceInfos infos;
        Build(infos, fx, 9, filter);
        // The pool row without tasks goes (the crane is shared); the shared row stays.
        CPPUNIT_ASSERT(!FindRow(infos, nCrane, -1));
        const CResourceInfo* pRow = FindRow(infos, nCrane, 1);
        CPPUNIT_ASSERT(pRow);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), pRow->m_taskInfos.GetCount());
        // Mon, Tue and Wed at level 1: 24 hours, never 2 at once.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(24.0 * nHour, pRow->m_dTotalVolume, 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pRow->m_dPeakRate, 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(24.0 * 150, pRow->m_dTotalCost, 1e-6);
        // T1 shares Monday with T2: 4 + 8 hours.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(12.0 * nHour, pRow->m_taskInfos.GetHead()->m_dVolume, 1.0);
    }

    void testNoSelectionStaysEmpty()
    {
        SEmployeeProject p;
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, nBen, 0);
        filter.AddResource(typeResourceEmployee, nCleo, 0);
        filter.m_bUseResource = 0;
        CResourceInfos infos;
        CControlConfig layout;
        layout.m_typeStructure = 6;
        infos.m_nRowKind = 2;
        infos.m_nMemberKind = 6;
        // A filter without any selection of kinds 0-5 gets the view's defaults (employee
        // view: every listed employee selected): a view of a role filter without roles
        // selects nothing.
        CResourceFilter roles;
        roles.AddResource(typeResourceEmployeeRole, nEngineer, 0);
        roles.AddResource(typeResourceEmployee, nBen, 0);
        roles.GetMapResources(typeResourceEmployee).SetAt(nBen, 0);
        BuildResourceInfos(infos, nullptr, p.fx.Root()->m_config.Get(), layout, 6, p.fx.Root(), roles, 0, 0, QString(),
                           false);
        for (const CResourceInfo* pInfo : infos)
            CPPUNIT_ASSERT(pInfo->m_nResourceId == nBen);
        infos.m_nRowKind = 6;
        BuildResourceInfos(infos, nullptr, p.fx.Root()->m_config.Get(), layout, 6, p.fx.Root(), filter, 0, 0, QString(),
                           false);
        CPPUNIT_ASSERT(infos.IsEmpty());
    }

    // Sort setting 5 (or the default 7) orders by outline and keeps the rows' figures.
    void testSortSettingFiveKeepsRows()
    {
        SEmployeeProject p;
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, nBen, 1);
        for (const int nSort : {0, 1, 3, 5, 6, 7}) {
            CControlConfig layout;
            layout.m_typeStructure = 6;
            layout.m_arrSortItem[10] = nSort;
            CResourceInfos infos;
            Build(infos, p.fx, 6, filter, &layout);
            const CResourceInfo* pBen = FindRow(infos, nBen);
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nSort), pBen && pBen->m_taskInfos.GetCount() == 2);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(24.0 * nHour, pBen->m_dTotalVolume, 1e-6);
        }
    }

    // Employee capacity: Ben is assigned to T21 (Mon) in his role; T22 (Tue) needs the role
    // without anyone assigned. Cleo is free all along.
    void testEmployeeCapacity()
    {
        CModelFixture fx;
        fx.Root()->m_config->m_nScalePosVolume = 1;
        CTask* pT21 = fx.AddTask(fx.Root(), 21, At(1, 8), 8 * nHour);
        CTask* pT22 = fx.AddTask(fx.Root(), 22, At(2, 8), 8 * nHour);
        Assign(pT21, typeResourceEmployeeRole, nEngineer, 1.0, 8 * nHour);
        Assign(pT21, typeResourceEmployee, nBen, 1.0, 8 * nHour);
        Assign(pT22, typeResourceEmployeeRole, nEngineer, 1.0, 8 * nHour);
        fx.Root()->UpdateTimeFromChildren();
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployeeRole, nEngineer, 1);
        CResourceInfos infos;
        CRecordingProgress progress;
        Build(infos, fx, 12, filter, nullptr, 0, 0, &progress);
        const CResourceInfo* pRow = FindRow(infos, nEngineer);
        CPPUNIT_ASSERT(pRow);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(16.0 * nHour, pRow->m_dTotalVolume, 1e-6);
        CPPUNIT_ASSERT(pRow->m_arrMembers.contains(nBen));
        CPPUNIT_ASSERT(pRow->m_arrMembers.contains(nCleo));
        CPPUNIT_ASSERT(!infos.m_steps.IsEmpty());
        // Monday: Ben through his task, Cleo's free time; Tuesday: both hand out all.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(16.0 * nHour, MemberVolume(*pRow, nBen), 1.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(16.0 * nHour, MemberVolume(*pRow, nCleo), 1.0);
        // Demand is covered everywhere.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pRow->GetVolume(0, INT64_MAX), 1e-9);
        // Employee 1101 holds the role too, but his team A is off from 1 to 5 July.
        CPPUNIT_ASSERT(pRow->m_arrMembers.contains(1101));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, MemberVolume(*pRow, 1101), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, infos.GetPeakCapacity(), 1e-12);
        infos.BuildOverloadVolumes(fx.Pool()->m_nStep);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pRow->m_dOverloadVolume, 1e-12);
        CPPUNIT_ASSERT_EQUAL(95, progress.m_nPos);
        CPPUNIT_ASSERT(!progress.m_bBackwards);
    }

    // Rows by project in a combined project: a group whose pack allows only team A takes
    // capacity from team A's employees only (Ben and Cleo are in team Crew).
    void testTeamRestriction()
    {
        CModelFixture fx;
        fx.Root()->m_bCombine = 1;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        CTask* pTask = fx.AddTask(pPack, 11, At(18, 8), 8 * nHour);
        Assign(pTask, typeResourceEmployeeRole, nEngineer, 1.0, 8 * nHour);
        auto* pTeam = new CResourceShared(11001, 1.0);
        pPack->GetResourceShareds(typeResourceTeam).AddTail(pTeam);
        pPack->UpdateTimeFromChildren();
        fx.Root()->UpdateTimeFromChildren();
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployeeRole, nEngineer, 1);
        CControlConfig layout;
        layout.m_typeStructure = 35; // role > project
        CResourceInfos infos;
        Build(infos, fx, 12, filter, &layout);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), infos.m_packsProjectGroup.GetCount());
        const CResourceInfo* pRow = FindRow(infos, nEngineer);
        CPPUNIT_ASSERT(pRow);
        CPPUNIT_ASSERT(pRow->m_pProjectGroup == pPack);
        CPPUNIT_ASSERT(pRow->m_arrMembers == QList<int>{1101});
        CPPUNIT_ASSERT(MemberVolume(*pRow, 1101) > 0);
        CPPUNIT_ASSERT(!pRow->IsTeamAllowed(11003));
        CPPUNIT_ASSERT(pRow->IsTeamAllowed(11001));
        CPPUNIT_ASSERT(!pRow->IsAnyTeamAllowed(fx.Pool(), typeResourceEmployee, {nBen, nCleo}));
        // The structure rows: role > project.
        infos.BuildResourceNodes({0, 9}, fx.Root());
        QList<CResourceNode*> nodes;
        infos.m_mapResourceNodes.GetNodes(nodes);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), nodes.size());
        QList<CResourceNode*> below;
        nodes[0]->m_children.GetNodes(below);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), below.size());
        CPPUNIT_ASSERT_EQUAL(qint64(10), below[0]->m_nKey);
        CPPUNIT_ASSERT(below[0]->m_pInfo == pRow);
    }

    void testArchiveRoundTrip()
    {
        SEmployeeProject p;
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, nBen, 1);
        filter.AddResource(typeResourceEmployee, nCleo, 1);
        CResourceInfos infos;
        Build(infos, p.fx, 6, filter);
        infos.BuildOverloadVolumes(p.fx.Pool()->m_nStep);
        CMapShapes map;
        map[p.fx.Root()->GetId()] = p.fx.Root();
        for (CTask* pTask : {p.pT11, p.pT12, p.pT13})
            map[pTask->GetId()] = pTask;
        const QByteArray bytes = Store(infos, map);
        CResourceInfos loaded;
        Load(loaded, bytes, map, 127);
        CPPUNIT_ASSERT(loaded.IsEqual(infos));
        CPPUNIT_ASSERT(infos.IsEqual(loaded));
        for (const CResourceInfo* pInfo : loaded)
            CPPUNIT_ASSERT_EQUAL(6, pInfo->m_nKind);
        // Store, load, store gives the same bytes.
        CPPUNIT_ASSERT(Store(loaded, map) == bytes);
        // A changed figure is noticed.
        loaded[0]->m_dTotalCost += 1;
        CPPUNIT_ASSERT(!loaded.IsEqual(infos));
    }

    // Schema 116 and older have no overload volume per row.
    void testSchema116()
    {
        SEmployeeProject p;
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, nBen, 1);
        CResourceInfos infos;
        Build(infos, p.fx, 6, filter);
        infos.BuildOverloadVolumes(p.fx.Pool()->m_nStep);
        CMapShapes map;
        for (CTask* pTask : {p.pT11, p.pT12, p.pT13})
            map[pTask->GetId()] = pTask;
        const QByteArray bytes = Store(infos, map);
        // Cut the 8 overload bytes after id and sequence of the one row.
        QByteArray old = bytes;
        old.remove(4 + 4 + 4, 8);
        CResourceInfos loaded;
        Load(loaded, old, map, 116);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), loaded.GetSize());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, loaded[0]->m_dOverloadVolume, 0.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(infos[0]->m_dTotalVolume, loaded[0]->m_dTotalVolume, 0.0);
        CPPUNIT_ASSERT(!loaded.IsEqual(infos));
        loaded[0]->m_dOverloadVolume = infos[0]->m_dOverloadVolume;
        CPPUNIT_ASSERT(loaded.IsEqual(infos));
        // A truncated archive is refused, not read past its end.
        CResourceInfos broken;
        bool bThrown = false;
        try {
            Load(broken, bytes.left(bytes.size() / 2), map, 127);
        } catch (...) {
            bThrown = true;
        }
        CPPUNIT_ASSERT(bThrown);
    }

    void testIsEqualOrder()
    {
        SEmployeeProject p;
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, nBen, 1);
        filter.AddResource(typeResourceEmployee, nCleo, 1);
        CResourceInfos first;
        CResourceInfos second;
        Build(first, p.fx, 6, filter);
        Build(second, p.fx, 6, filter);
        CPPUNIT_ASSERT(first.IsEqual(second));
        std::swap(second[0], second[1]);
        CPPUNIT_ASSERT(!first.IsEqual(second));
    }

    // Structure team > employee: one group row (Crew) above both employees.
    void testStructureRows()
    {
        SEmployeeProject p;
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, nBen, 1);
        filter.AddResource(typeResourceEmployee, nCleo, 1);
        CResourceInfos infos;
        Build(infos, p.fx, 6, filter);
        infos.BuildResourceNodes({1, 2}, p.fx.Root());
        QList<CResourceNode*> nodes;
        infos.m_mapResourceNodes.GetNodes(nodes);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), nodes.size());
        CResourceNode* pTeam = nodes[0];
        CPPUNIT_ASSERT_EQUAL(qint64(11003), pTeam->m_nKey);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(32.0 * nHour, pTeam->GetTasksVolume(), 1e-6);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(24.0 * 40 + 480.0, pTeam->GetTotalCost(), 1e-6);
        CPPUNIT_ASSERT_EQUAL(At(1, 8), pTeam->GetEarliestStart());
        CPPUNIT_ASSERT_EQUAL(At(3, 17), pTeam->GetLatestFinish());
        // Collapsed: one row; expanded: both employees, and with the task chart their lanes.
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), infos.m_mapResourceNodes.CountVisibleRows(true, true, true));
        pTeam->m_nExpanded = 1;
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), infos.m_mapResourceNodes.CountVisibleRows(false, false, false));
        QList<CResourceNode*> visible;
        infos.m_mapResourceNodes.GetVisibleNodes(visible);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), visible.size());
        // Sorting by name: Ben (Stone) and Cleo (Hart).
        pTeam->m_children.BuildSortedRows(1, true, p.fx.Root(), p.fx.Pool());
        QList<CResourceNode*> sorted;
        pTeam->m_children.GetSortedNodes(sorted);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), sorted.size());
        // Cell text of the group row on Monday, in hours (effort unit 1).
        CControlConfig layout;
        QString strText;
        int nState = 0;
        pTeam->GetCellText(strText, nState, infos, p.fx.Root(), layout, 6, At(1, 0), At(2, 0));
        CPPUNIT_ASSERT_EQUAL(std::string("16"), strText.toStdString());
        // A group row without tasks keeps the no-start value.
        CResourceNode empty(-1, 1);
        CPPUNIT_ASSERT_EQUAL(CResourceInfo::timeNoStart, empty.GetEarliestStart());
        // Cell states: Ben is assigned and over-allocated on Monday, assigned on Tuesday.
        CResourceNode* pBenNode = nullptr;
        for (CResourceNode* pNode : sorted) {
            if (pNode->m_pInfo && pNode->m_pInfo->m_nResourceId == nBen)
                pBenNode = pNode;
        }
        CPPUNIT_ASSERT(pBenNode);
        CPPUNIT_ASSERT_EQUAL(4, pBenNode->GetCellState(infos, p.fx.Pool(), nullptr, layout, At(1, 0), At(2, 0)));
        CPPUNIT_ASSERT_EQUAL(2, pBenNode->GetCellState(infos, p.fx.Pool(), nullptr, layout, At(2, 0), At(3, 0)));
        CPPUNIT_ASSERT_EQUAL(4, pTeam->GetCellState(infos, p.fx.Pool(), nullptr, layout, At(1, 0), At(2, 0)));
    }

    void testCapacityCellTexts()
    {
        struct SCase {
            const char* pszName;
            int nType;
            double x, c, b, e;
            const char* pszText;
            int nState;
        };
        static const SCase cases[] = {
            {"nothing", 0, 0, 0, 0, 1, "", 0},
            {"covered exactly", 0, 8, 8, 0, 1, "8", 0},
            {"free capacity", 0, 6, 8, 0, 1, "6\n+2", 0},
            {"short", 0, 8, 6, -2, 1, "8\n-2", 1},
            {"short in part", 0, 8, 7, -3, 1, "8\n-3 / -1", 1},
            {"short with free capacity elsewhere", 0, 8, 9, -1, 1, "8\n-1 / +1", 2},
            {"percent below 100", 2, 0.996, 1, 0, 1, "99%\n+0", 0},
            {"percent short", 3, 8, 6, -2, 0.1, "80%\n-20", 1},
            {"surplus", 0, 4, 8, 2, 1, "4\n+4", 3},
        };
        for (const SCase& c : cases) {
            QString strText;
            int nState = -1;
            FormatCapacityCell(strText, nState, c.nType, c.x, c.c, c.b, c.e);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszText), strText.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nState, nState);
        }
    }

    // Random small projects: the rows of the employee view add up to the block curves;
    // in the capacity view no person hands out more than the time it has.
    void testRandomProjectsInvariants()
    {
        std::mt19937 random(4711);
        for (int nRound = 0; nRound < 12; ++nRound) {
            CModelFixture fx;
            for (int i = 0; i < 8; ++i) {
                CTask* pTask = fx.AddTask(fx.Root(), 100 + i, At(1 + int(random() % 8), 8 + int(random() % 8)),
                                          qint64(1 + random() % 20) * nHour);
                const qint64 nDuration = pTask->m_resource.GetDuration();
                if (random() % 2)
                    Assign(pTask, typeResourceEmployeeRole, nEngineer, 1.0, nDuration);
                if (random() % 2)
                    Assign(pTask, typeResourceEmployee, nBen, 0.5 + 0.5 * double(random() % 2), nDuration);
                if (random() % 2)
                    Assign(pTask, typeResourceEmployee, nCleo, 1.0, nDuration);
            }
            fx.Root()->UpdateTimeFromChildren();
            CResourceFilter filter;
            filter.AddResource(typeResourceEmployee, nBen, 1);
            filter.AddResource(typeResourceEmployee, nCleo, 1);
            CResourceInfos view;
            Build(view, fx, 6, filter);
            for (const CResourceInfo* pInfo : view) {
                const CResourceQuantitysCache* pBlock = view.m_mapBlockQuantitys.Find(pInfo->m_nResourceId / 100 * 100);
                CPPUNIT_ASSERT(pBlock);
                CPPUNIT_ASSERT_DOUBLES_EQUAL(pBlock->GetVolume(0, INT64_MAX), pInfo->m_dTotalVolume, 1e-6);
                CPPUNIT_ASSERT_DOUBLES_EQUAL(pBlock->GetVolume(0, INT64_MAX),
                                             pInfo->m_quantitysDemand.GetVolume(0, INT64_MAX), 1e-6);
            }
            CResourceFilter roles;
            roles.AddResource(typeResourceEmployeeRole, nEngineer, 1);
            CResourceInfos capacity;
            Build(capacity, fx, 12, roles);
            for (const CResourceInfo* pInfo : capacity) {
                for (const int nMember : pInfo->m_arrMembers) {
                    CResourceQuantitys availability;
                    fx.Pool()->GetResourceAvailability(availability, 1, typeResourceEmployee, nMember, At(1, 0),
                                                       At(20, 0));
                    CPPUNIT_ASSERT(MemberVolume(*pInfo, nMember) <= availability.GetVolume(0, INT64_MAX) + 1e-6);
                }
            }
            // A second build gives the same data.
            CResourceInfos again;
            Build(again, fx, 12, roles);
            CPPUNIT_ASSERT(again.IsEqual(capacity));
        }
    }

    // Generated projects (two projects of a combined file, tasks with role and employee
    // assignments of assorted utilization) in the employee capacity view by role, by role and
    // project, and grouped: the step rates and point indexes of every curve are those of a
    // plain build, no working record outlives the distribution, a second build stores the
    // same bytes, and the whole matches the digest of the data as first built (the rows'
    // unit texts included).
    void testRandomDistributionIndexes()
    {
        std::mt19937 random(5858);
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (int nRound = 0; nRound < 10; ++nRound) {
            CModelFixture fx;
            BuildCombinedProject(fx, random, {6, 14, 30, 3});
            CResourceFilter roles;
            roles.AddResource(typeResourceEmployeeRole, nEngineer, 1);
            struct SLayout {
                int nStructure;
                bool bGrouping;
            };
            for (const SLayout& l : {SLayout{34, false}, SLayout{35, false}, SLayout{34, true}, SLayout{35, true}}) {
                CControlConfig layout;
                layout.m_typeStructure = l.nStructure;
                layout.m_bGroupItem = l.bGrouping ? 1 : 0;
                CResourceInfos infos;
                Build(infos, fx, 12, roles, &layout);
                for (const CResourceInfo* pInfo : infos) {
                    CPPUNIT_ASSERT(pInfo->m_mapCapacitys.IsEmpty());
                    for (const auto& entry : pInfo->m_mapMemberQuantitys) {
                        CheckStepRates(*entry.value, infos.m_steps);
                        CheckPointIndex(*entry.value, infos.m_steps);
                    }
                }
                for (const auto& entry : infos.m_mapBlockQuantitys)
                    CheckStepRates(*entry.value, infos.m_steps);
                const QByteArray bytes = Fingerprint(infos);
                CResourceInfos again;
                Build(again, fx, 12, roles, &layout);
                CPPUNIT_ASSERT(Fingerprint(again) == bytes);
                digest.addData(bytes);
            }
        }
        CPPUNIT_ASSERT_EQUAL(std::string("7bfa0f367ccb72aa257c484a41bc4b7c24657af6"),
                             digest.result().toHex().toStdString());
    }

    // Generated projects with two subprojects, by role, by role and project, by project and
    // role, each with and without grouping: the step rates the curves fill when first read
    // are, entry for entry and in table order, those of the eager index over the same steps,
    // and the peaks read through them are the same.
    void testRandomStepRatesAsEagerIndex()
    {
        using SRates = std::vector<std::pair<qint64, double>>;
        const auto ratesOf = [](const CResourceInfos& infos) {
            std::vector<std::pair<int, SRates>> all;
            const auto add = [&](const CMapResourceId2Quantitys& map) {
                for (const int nId : map.GetSortedIds()) {
                    const CMapPlus<qint64, double>& rates = map.Find(nId)->GetStepRates();
                    SRates entries;
                    for (const auto& entry : rates)
                        entries.emplace_back(entry.key, entry.value);
                    entries.emplace_back(rates.GetHashTableSize(), 0.0);
                    all.emplace_back(nId, std::move(entries));
                }
            };
            for (const CResourceInfo* pInfo : infos)
                add(pInfo->m_mapMemberQuantitys);
            add(infos.m_mapBlockQuantitys);
            return all;
        };
        std::mt19937 random(6161);
        for (int nRound = 0; nRound < 8; ++nRound) {
            CModelFixture fx;
            BuildCombinedProject(fx, random, {4, 16, 40, 2});
            CResourceFilter roles;
            roles.AddResource(typeResourceEmployeeRole, nEngineer, 1);
            for (const int nStructure : {34, 35, 36}) {
                for (const bool bGrouping : {false, true}) {
                    CControlConfig layout;
                    layout.m_typeStructure = nStructure;
                    layout.m_bGroupItem = bGrouping ? 1 : 0;
                    CResourceInfos infos;
                    Build(infos, fx, 12, roles, &layout);
                    const double dPeak = infos.GetPeakCapacity();
                    QList<CResourceInfo*> rows;
                    for (CResourceInfo* pInfo : infos)
                        rows.append(pInfo);
                    const double dLoad = infos.GetPeakLoad(rows, 0, INT64_MAX);
                    const auto lazy = ratesOf(infos);
                    for (CResourceInfo* pInfo : infos)
                        pInfo->m_mapMemberQuantitys.BuildStepIndex(infos.m_steps);
                    infos.m_mapBlockQuantitys.BuildStepIndex(infos.m_steps);
                    CPPUNIT_ASSERT(lazy == ratesOf(infos));
                    CPPUNIT_ASSERT_EQUAL(dPeak, infos.GetPeakCapacity());
                    CPPUNIT_ASSERT_EQUAL(dLoad, infos.GetPeakLoad(rows, 0, INT64_MAX));
                }
            }
        }
    }

    // Generated projects with two subprojects by role and project and by project and role,
    // with and without grouping: a distribution that keeps its working records from one step
    // to the next stores the same bytes, indexes and rates as one that looks them up in every
    // step.
    void testRandomDistributionKeptRecords()
    {
        std::mt19937 random(5859);
        int nRowsSeen = 0;
        for (int nRound = 0; nRound < 12; ++nRound) {
            CModelFixture fx;
            BuildCombinedProject(fx, random, {8, 24, 30, 2 + nRound % 3});
            CResourceFilter roles;
            roles.AddResource(typeResourceEmployeeRole, nEngineer, 1);
            for (const int nStructure : {35, 36}) {
                for (const bool bGrouping : {false, true}) {
                    CControlConfig layout;
                    layout.m_typeStructure = nStructure;
                    layout.m_bGroupItem = bGrouping ? 1 : 0;
                    CResourceInfos kept;
                    Build(kept, fx, 12, roles, &layout);
                    SetCapacityDistributionLookups(true);
                    CResourceInfos looked;
                    Build(looked, fx, 12, roles, &layout);
                    SetCapacityDistributionLookups(false);
                    CPPUNIT_ASSERT(!kept.m_steps.IsEmpty());
                    CPPUNIT_ASSERT(Fingerprint(kept) == Fingerprint(looked));
                    nRowsSeen = std::max(nRowsSeen, int(kept.GetSize()));
                }
            }
        }
        // Rows of one role in both subprojects share the role's members.
        CPPUNIT_ASSERT(nRowsSeen >= 2);
    }

    // Generated projects by role, by role and project, with and without grouping: every row
    // curve (demand, assigned counts and units, grouped demand) and member curve stores the
    // bytes a plain build of its step volumes and point index writes from its points and
    // the steps; a loaded copy equals it both ways, and the step volumes read by start are
    // the plain ones.
    void testRandomStoredCurvesAsPlainMaps()
    {
        std::mt19937 random(5859);
        for (int nRound = 0; nRound < 6; ++nRound) {
            CModelFixture fx;
            BuildCombinedProject(fx, random, {6, 14, 30, 3});
            CResourceFilter roles;
            roles.AddResource(typeResourceEmployeeRole, nEngineer, 1);
            for (const int nStructure : {34, 35}) {
                for (const bool bGrouping : {false, true}) {
                    CControlConfig layout;
                    layout.m_typeStructure = nStructure;
                    layout.m_bGroupItem = bGrouping ? 1 : 0;
                    CResourceInfos infos;
                    Build(infos, fx, 12, roles, &layout);
                    const CSteps& steps = infos.m_steps;
                    CPPUNIT_ASSERT(steps.GetCount() > 17);
                    const auto checkLoaded = [&](const CResourceQuantitysCache& curve, const QByteArray& bytes) {
                        CResourceQuantitysCache loaded;
                        CMemFile file(bytes);
                        CArchive ar(&file, CArchive::load);
                        loaded.Load(ar);
                        CPPUNIT_ASSERT(loaded.IsEqual(curve) && curve.IsEqual(loaded));
                    };
                    qsizetype nRowCurves = 0;
                    for (const CResourceInfo* pInfo : infos) {
                        std::vector<const CResourceQuantitysCache*> rowCurves = {&pInfo->m_quantitysDemand,
                                                                                 &pInfo->m_quantitysAssignedCount,
                                                                                 &pInfo->m_quantitysAssignedUnits};
                        for (const auto& entry : pInfo->m_mapGroupedQuantitys)
                            rowCurves.push_back(entry.value);
                        for (const CResourceQuantitysCache* pCurve : rowCurves) {
                            const QByteArray bytes = StoredCurve(*pCurve);
                            CPPUNIT_ASSERT(bytes == PlainStoredCurve(*pCurve, steps, true, 0, false));
                            checkLoaded(*pCurve, bytes);
                            CResourceQuantitysCache loaded;
                            CMemFile file(bytes);
                            CArchive ar(&file, CArchive::load);
                            loaded.Load(ar);
                            for (const CStep& step : steps) {
                                CPPUNIT_ASSERT_EQUAL(loaded.GetStepVolume(step.m_tStart),
                                                     pCurve->GetStepVolume(step.m_tStart));
                                CPPUNIT_ASSERT_EQUAL(0.0, pCurve->GetStepVolume(step.m_tStart + 1));
                            }
                            ++nRowCurves;
                        }
                        for (const auto& entry : pInfo->m_mapMemberQuantitys) {
                            const CResourceQuantitysCache& curve = *entry.value;
                            const QByteArray bytes = StoredCurve(curve);
                            const int nIndexed = int(std::max<qsizetype>(17, steps.GetCount()));
                            CPPUNIT_ASSERT(
                                bytes == PlainStoredCurve(curve, steps, false, nIndexed, true) ||
                                bytes == PlainStoredCurve(curve, steps, false, std::max(17, curve.GetCount()), false));
                            checkLoaded(curve, bytes);
                        }
                    }
                    CPPUNIT_ASSERT(nRowCurves >= 3 * infos.GetSize());
                }
            }
        }
    }

private:
    static QByteArray Store(CResourceInfos& infos, CMapShapes& map)
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            infos.SerializeInfos(ar, &map);
            ar.Close();
        }
        return file.Detach();
    }
    static void Load(CResourceInfos& infos, const QByteArray& bytes, CMapShapes& map, unsigned nSchema)
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        ar.SetSchema(nSchema);
        infos.SerializeInfos(ar, &map);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCapacityEngineTest, "Capacity");
