// The tree-facing forms of the curve, cost-curve and filter operations.
#include "BaseCalss/calendar/ResourceCost.h"
#include "BaseCalss/calendar/ResourceCosts.h"
#include "BaseCalss/capacity/ConfigScaleBoundaries.h"
#include "BaseCalss/capacity/Steps.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
constexpr qint64 nHour = 3600;

void Assign(CTask* pTask, int nId, qint64 nVolume)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetUtilization(1.0);
    pVirtual->SetEfficiency(1.0);
    pVirtual->SetVolume(nVolume);
    pTask->m_resource.EditResourceVirtuals(typeResourceEmployee).InsertSorted(pVirtual);
}
} // namespace

class CShapeFacingTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CShapeFacingTest);
    CPPUNIT_TEST(testCostCurveFromShapes);
    CPPUNIT_TEST(testEmployeeTimes);
    CPPUNIT_TEST(testScaleAndStepVolumes);
    CPPUNIT_TEST_SUITE_END();

public:
    // Ben (40 per hour): 8 hours on Monday and 8 on Wednesday.
    void testCostCurveFromShapes()
    {
        CModelFixture fx;
        CTask* p1 = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* p2 = fx.AddTask(fx.Root(), 12, July2024(3) + 8 * nHour, 8 * nHour);
        Assign(p1, 1401, 8 * nHour);
        Assign(p2, 1401, 8 * nHour);
        CShapes shapes;
        shapes.AddTail(p1);
        shapes.AddTail(p2);
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, 1401, 1);
        CResourceCosts costs;
        costs.Build(nullptr, 100, shapes, filter, 0, 0);
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), costs.GetCount());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(640.0, costs.m_dMax, 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(320.0, costs.GetHead()->m_dValue + 320.0, 1e-9);
        // A range that holds only Wednesday keeps only the second task.
        CResourceCosts ranged;
        ranged.Build(nullptr, 100, shapes, filter, July2024(3), July2024(4));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), ranged.GetCount());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(320.0, ranged.m_dMax, 1e-9);
        shapes.RemoveAll();
    }

    void testEmployeeTimes()
    {
        CModelFixture fx;
        CTask* p1 = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* p2 = fx.AddTask(fx.Root(), 12, July2024(3) + 8 * nHour, 8 * nHour);
        Assign(p1, 1401, 8 * nHour);
        Assign(p2, 1401, 8 * nHour);
        CResourceFilter filter;
        filter.CollectEmployeeTimes(fx.Root());
        CPPUNIT_ASSERT_EQUAL(p1->GetStartTime(), filter.GetUseStart(typeResourceEmployee, 1401));
        qint64 tFinish = 0;
        CPPUNIT_ASSERT(filter.m_mapUseFinish[typeResourceEmployee].Lookup(1401, tFinish));
        CPPUNIT_ASSERT_EQUAL(p2->GetFinishTime(), tFinish);
    }

    void testScaleAndStepVolumes()
    {
        CModelFixture fx;
        CResourceQuantitysCache curve;
        curve.AddTail(July2024(1) + 8 * nHour, 1.0);
        curve.AddTail(July2024(2) + 12 * nHour, 0.0);
        CConfig config; // day scale
        BuildScaleVolumes(curve, config);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(16.0 * nHour, curve.GetVolume(July2024(1), July2024(2)), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(12.0 * nHour, curve.GetVolume(July2024(2), July2024(3)), 1e-9);
        CSteps steps;
        steps.Add(July2024(1), 86400);
        steps.Add(July2024(2), 86400);
        BuildStepVolumes(curve, steps);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(16.0 * nHour, curve.GetStepVolume(July2024(1)), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(12.0 * nHour, curve.GetStepVolume(July2024(2)), 1e-9);
        SItemValueSource source;
        fx.Root()->GetItemValueSource(source);
        CPPUNIT_ASSERT(source.pReference == fx.Pool());
        CPPUNIT_ASSERT_EQUAL(1, source.nCalendarId);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CShapeFacingTest, "Capacity");
