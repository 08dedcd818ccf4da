#include "controls/ProgressCtrlEx.h"
#include "platform/TickCount.h"

#include <QWidget>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
quint32 g_nTicks = 0;
}

class CProgressCtrlExTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CProgressCtrlExTest);
    CPPUNIT_TEST(testShowsOnlyAfterTheDelay);
    CPPUNIT_TEST(testTimerShowsTheBar);
    CPPUNIT_TEST(testTickWrapAround);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        SetTickCountSource([] { return g_nTicks; });
    }
    void tearDown() override { SetTickCountSource({}); }

    void testShowsOnlyAfterTheDelay()
    {
        QWidget owner;
        auto* pBar = new CProgressCtrlEx(&owner);
        g_nTicks = 10000;
        pBar->BeginDelayedShow(500);
        CPPUNIT_ASSERT(pBar->isHidden());
        CPPUNIT_ASSERT_EQUAL(500, pBar->GetTimerInterval(CProgressCtrlEx::kShowTimerId));

        // A quick operation never shows the bar.
        g_nTicks += 200;
        CPPUNIT_ASSERT_EQUAL(0, pBar->SetPosition(40));
        g_nTicks += 300; // exactly the delay: not yet longer
        CPPUNIT_ASSERT_EQUAL(40, pBar->SetPosition(60));
        CPPUNIT_ASSERT(pBar->isHidden());
        CPPUNIT_ASSERT(pBar->IsShowPending());

        // Past the delay the next position shows it at once and stops the timer.
        g_nTicks += 1;
        CPPUNIT_ASSERT_EQUAL(60, pBar->SetPosition(80));
        CPPUNIT_ASSERT(!pBar->isHidden());
        CPPUNIT_ASSERT(!pBar->IsShowPending());
        CPPUNIT_ASSERT(!pBar->IsTimerActive(CProgressCtrlEx::kShowTimerId));
        CPPUNIT_ASSERT_EQUAL(80, pBar->value());
    }

    void testTimerShowsTheBar()
    {
        QWidget owner;
        auto* pBar = new CProgressCtrlEx(&owner);
        g_nTicks = 42;
        pBar->BeginDelayedShow(500);
        pBar->OnTimer(2); // not its timer
        CPPUNIT_ASSERT(pBar->isHidden());
        pBar->OnTimer(CProgressCtrlEx::kShowTimerId);
        CPPUNIT_ASSERT(!pBar->isHidden());
        CPPUNIT_ASSERT(!pBar->IsShowPending());
        CPPUNIT_ASSERT(!pBar->IsTimerActive(CProgressCtrlEx::kShowTimerId));
    }

    void testTickWrapAround()
    {
        QWidget owner;
        auto* pBar = new CProgressCtrlEx(&owner);
        // Started 256 ms before the count wraps: 300 ms later it is still within the delay.
        g_nTicks = 0xFFFFFF00u;
        pBar->BeginDelayedShow(500);
        g_nTicks = 0xFFFFFF00u + 300u;
        pBar->SetPosition(10);
        CPPUNIT_ASSERT(pBar->isHidden());
        g_nTicks = 0xFFFFFF00u + 501u;
        pBar->SetPosition(20);
        CPPUNIT_ASSERT(!pBar->isHidden());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CProgressCtrlExTest, "Dialogs");
