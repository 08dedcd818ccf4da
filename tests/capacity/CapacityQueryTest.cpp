// Post-processing and queries of the capacity data: working durations per scale step,
// project groups, peak load and capacity factor.
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Pack.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

class CCapacityQueryTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCapacityQueryTest);
    CPPUNIT_TEST(testDurationMapDays);
    CPPUNIT_TEST(testDurationMapHours);
    CPPUNIT_TEST(testSameProjectGroup);
    CPPUNIT_TEST(testPeakLoadWithoutRows);
    CPPUNIT_TEST(testRowVolumeIgnoresSmallGaps);
    CPPUNIT_TEST_SUITE_END();

public:
    // Day scale: Saturday has no working time and counts one typical day (8 hours).
    void testDurationMapDays()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        pRoot->m_timeStart = July2024(5);  // Friday
        pRoot->m_timeFinish = July2024(7); // Sunday 00:00
        pRoot->m_config->m_nScalePosTime = 10;
        CResourceInfos infos;
        infos.BuildDurationMap(pRoot);
        CPPUNIT_ASSERT_EQUAL(qint64(8 * 3600), infos.GetDuration(July2024(5), July2024(6)));
        CPPUNIT_ASSERT_EQUAL(qint64(8 * 3600), infos.GetDuration(July2024(6), July2024(7)));
        CPPUNIT_ASSERT_EQUAL(qint64(0), infos.GetDuration(July2024(5), July2024(7)));
    }

    // Hour scale: an hour without work counts its own length.
    void testDurationMapHours()
    {
        CModelFixture fx;
        CPack* pRoot = fx.Root();
        pRoot->m_timeStart = July2024(1) + 11 * 3600;
        pRoot->m_timeFinish = July2024(1) + 13 * 3600;
        pRoot->m_config->m_nScalePosTime = 17;
        CResourceInfos infos;
        infos.BuildDurationMap(pRoot);
        CPPUNIT_ASSERT_EQUAL(qint64(3600), infos.GetDuration(July2024(1) + 11 * 3600, July2024(1) + 12 * 3600));
        CPPUNIT_ASSERT_EQUAL(qint64(3600), infos.GetDuration(July2024(1) + 12 * 3600, July2024(1) + 13 * 3600));
    }

    void testSameProjectGroup()
    {
        CModelFixture fx;
        CPack* pA = fx.AddPack(fx.Root(), 10);
        CPack* pB = fx.AddPack(fx.Root(), 20);
        pA->m_nCategoryId = 1101;
        pB->m_nCategoryId = 1101;
        CResourceInfos infos;
        CPPUNIT_ASSERT_EQUAL(1, infos.IsSameProjectGroup(pA, pA));
        CPPUNIT_ASSERT_EQUAL(0, infos.IsSameProjectGroup(pA, nullptr));
        CPPUNIT_ASSERT_EQUAL(0, infos.IsSameProjectGroup(pA, pB)); // no levels
        infos.m_arrStructureLevels = {6};
        CPPUNIT_ASSERT_EQUAL(1, infos.IsSameProjectGroup(pA, pB));
        infos.m_arrStructureLevels = {6, 8};
        pB->m_nCustomerId = 1101;
        CPPUNIT_ASSERT_EQUAL(0, infos.IsSameProjectGroup(pA, pB));
        infos.m_arrStructureLevels = {6, 9};
        CPPUNIT_ASSERT_EQUAL(0, infos.IsSameProjectGroup(pA, pB));
    }

    void testPeakLoadWithoutRows()
    {
        CResourceInfos infos;
        infos.m_steps.Add(1000, 100);
        infos.m_steps.Add(1100, 100);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(4294967295.0, infos.GetPeakLoad({}, 0, 5000), 0.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, infos.GetPeakLoad({}, 2000, 5000), 0.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, infos.GetPeakCapacity(), 0.0);
    }

    // Demand 2 over 10 s against capacity 1: 10 uncovered; 1.5 over 2 s against 1: 1, ignored.
    void testRowVolumeIgnoresSmallGaps()
    {
        CResourceInfo row(0, 11002, -1);
        row.m_quantitysDemand.AddTail(0, 2.0);
        row.m_quantitysDemand.AddTail(10, 0.0);
        row.m_quantitysDemand.AddTail(20, 1.5);
        row.m_quantitysDemand.AddTail(22, 0.0);
        CResourceQuantitysCache* pMember = row.m_mapMemberQuantitys.Get(1401);
        pMember->AddTail(0, 1.0);
        pMember->AddTail(30, 0.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(10.0, row.GetVolume(0, INT64_MAX), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(5.0, row.GetVolume(5, 21), 1e-12);
        CResourceInfo bare(0, 11002, -1);
        bare.m_quantitysDemand.AddTail(0, 1.0);
        bare.m_quantitysDemand.AddTail(10, 0.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(10.0, bare.GetVolume(0, INT64_MAX), 1e-12);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCapacityQueryTest, "Capacity");
