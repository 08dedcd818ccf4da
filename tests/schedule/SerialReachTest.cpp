#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/schedule/SerialReach.h"
#include "BaseCalss/model/Task.h"
#include "tests/ModelFixture.h"
#include "foundation/MessageBox.h"
#include "foundation/MessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>
#include <vector>

namespace
{
constexpr qint64 HOUR = 3600;
constexpr qint64 DAY = 86400;

std::vector<int> g_beeps;

void RecordBeep(int nFrequency, int nMilliseconds)
{
    g_beeps.push_back(nFrequency);
    g_beeps.push_back(nMilliseconds);
}

// A small network: A -> B -> C, A => D (glued), E -> D, F free; all on Monday 1 July.
struct SNetwork {
    CModelFixture fx;
    CTask* pA;
    CTask* pB;
    CTask* pC;
    CTask* pD;
    CTask* pE;
    CTask* pF;
    CPack* pSub;

    SNetwork()
    {
        const qint64 t0 = July2024(1) + 8 * HOUR;
        pSub = fx.AddPack(fx.Root(), 10);
        pA = fx.AddTask(fx.Root(), 11, t0, 2 * HOUR);
        pB = fx.AddTask(pSub, 12, t0 + 2 * HOUR, 2 * HOUR);
        pC = fx.AddTask(pSub, 13, t0 + 5 * HOUR, 2 * HOUR);
        pD = fx.AddTask(fx.Root(), 14, t0 + 2 * HOUR, 2 * HOUR);
        pE = fx.AddTask(fx.Root(), 15, t0, HOUR);
        pF = fx.AddTask(fx.Root(), 16, t0, HOUR);
        fx.AddLink(pA, pB);
        fx.AddLink(pB, pC);
        fx.AddLink(pA, pD, typeConnectSerial1FSW);
        fx.AddLink(pE, pD);
        fx.Root()->m_bTrustedScheduling = 1;
        fx.Root()->UpdateTimeFromChildren();
    }
};

} // namespace

class CSerialReachTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSerialReachTest);
    CPPUNIT_TEST(testReachability);
    CPPUNIT_TEST(testVisitedFlagsCleared);
    CPPUNIT_TEST(testCheckNewSerialEdgeCases);
    CPPUNIT_TEST(testConsistentPack);
    CPPUNIT_TEST(testViolatedLinks);
    CPPUNIT_TEST(testReportAsksAndBeeps);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { m_pfnBeep = g_pfnConsistencyBeep; }
    void tearDown() override
    {
        g_pfnConsistencyBeep = m_pfnBeep;
        g_beeps.clear();
    }

    void testReachability()
    {
        SNetwork n;
        struct SCase {
            const char* pszName;
            CTask* pTarget;
            CTask* pStart;
            bool bChain;
            bool bExpected;
        };
        const SCase cases[] = {
            {"over two links", n.pC, n.pA, false, true},
            {"against the links", n.pA, n.pC, false, false},
            {"no outgoing link, target itself", n.pC, n.pC, false, false},
            {"free task, target itself", n.pF, n.pF, true, false},
            {"glued predecessor without the chain flag", n.pA, n.pD, false, false},
            {"glued predecessor with the chain flag", n.pA, n.pD, true, true},
            {"through the glued pair onwards", n.pC, n.pD, true, true},
            {"finish_start predecessor is not followed back", n.pE, n.pD, true, false},
            {"unrelated task", n.pF, n.pA, true, false},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bExpected,
                                         IsSerialReachable(n.fx.Root(), c.pTarget, c.pStart, c.bChain));
    }

    void testVisitedFlagsCleared()
    {
        SNetwork n;
        // Flags left from an earlier search never block a later one.
        CPPUNIT_ASSERT(!IsSerialReachable(n.fx.Root(), n.pF, n.pA, false));
        CPPUNIT_ASSERT(IsSerialReachable(n.fx.Root(), n.pC, n.pB, false));
        CPPUNIT_ASSERT(IsSerialReachable(n.fx.Root(), n.pC, n.pA, false));
    }

    void testCheckNewSerialEdgeCases()
    {
        CModelFixture fx;
        const qint64 t0 = July2024(1) + 8 * HOUR;
        CTask* pA = fx.AddTask(fx.Root(), 11, t0, HOUR);
        CTask* pB = fx.AddTask(fx.Root(), 12, t0 + DAY, HOUR);
        CTask* pC = fx.AddTask(fx.Root(), 13, t0 + 2 * DAY, HOUR);
        fx.AddLink(pA, pB);
        fx.AddLink(pB, pC);
        SSerialCheckMessage result;
        CPPUNIT_ASSERT(!fx.Root()->CheckNewSerial(pC, pA, 0, result));
        CPPUNIT_ASSERT_EQUAL(25600, int(result.m_nMessageId));
        CPPUNIT_ASSERT(!fx.Root()->CheckNewSerial(pA, pC, 1, result));
        CPPUNIT_ASSERT_EQUAL(25800, int(result.m_nMessageId));
        CPPUNIT_ASSERT(fx.Root()->CheckNewSerial(pA, pC, 0, result));
        CPPUNIT_ASSERT_EQUAL(0, int(result.m_nMessageId));

        // A => B glued, A -> C: a new C -> B reaches C from B only back through the pair.
        CModelFixture fx2;
        CTask* pA2 = fx2.AddTask(fx2.Root(), 11, t0, HOUR);
        CTask* pB2 = fx2.AddTask(fx2.Root(), 12, t0 + HOUR, HOUR);
        CTask* pC2 = fx2.AddTask(fx2.Root(), 13, t0 + HOUR, HOUR);
        fx2.AddLink(pA2, pB2, typeConnectSerial1FSW);
        fx2.AddLink(pA2, pC2);
        CPPUNIT_ASSERT(!fx2.Root()->CheckNewSerial(pC2, pB2, 0, result));
        CPPUNIT_ASSERT_EQUAL(25820, int(result.m_nMessageId));
    }

    void testConsistentPack()
    {
        SNetwork n;
        g_pfnConsistencyBeep = &RecordBeep;
        const SConsistencyViolations violations = CollectConsistencyViolations(n.fx.Root());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), violations.m_listSerials.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), violations.m_listTasks.size());
        struct CNoBox : CMessageBoxPresenter {
            int nShown = 0;
            qint64 Present(const SMessageBoxRequest&) override { return ++nShown, IDYES; }
        } presenter;
        CMessageBoxPresenter* pOld = GetMessageBoxPresenter();
        SetMessageBoxPresenter(&presenter);
        ConsistencyReport(n.fx.Root());
        SetMessageBoxPresenter(pOld);
        CPPUNIT_ASSERT_EQUAL(0, presenter.nShown);
        CPPUNIT_ASSERT(g_beeps.empty());
    }

    void testViolatedLinks()
    {
        SNetwork n;
        CSerial* pCF = n.fx.AddLink(n.pC, n.pF, typeConnectSerial3FF); // F finishes before C
        CSerial* pFE = n.fx.AddLink(n.pF, n.pE, typeConnectSerial2SS); // same start: holds
        pFE->m_nDelayTime = 0;
        CSerial* pEB = n.fx.AddLink(n.pE, n.pB, typeConnectSerial4SF);
        pEB->m_nDelayTime = 5 * HOUR; // B finishes 12:00, E starts 08:00: 13:00 needed
        n.pF->m_timeStart = July2024(1) + 7 * HOUR; // before working time
        const SConsistencyViolations violations = CollectConsistencyViolations(n.fx.Root());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), violations.m_listSerials.size());
        CPPUNIT_ASSERT(violations.m_listSerials.contains(pCF));
        CPPUNIT_ASSERT(violations.m_listSerials.contains(pEB));
        CPPUNIT_ASSERT(!violations.m_listSerials.contains(pFE));
        CPPUNIT_ASSERT(violations.m_listTasks.contains(n.pF));
        CPPUNIT_ASSERT(!violations.m_listTasks.contains(n.pA));
    }

    void testReportAsksAndBeeps()
    {
        SNetwork n;
        n.fx.AddLink(n.pC, n.pF, typeConnectSerial3FF);
        n.fx.AddLink(n.pC, n.pE);
        g_pfnConsistencyBeep = &RecordBeep;
        // Answers "no" to the first question and "yes" to the next.
        struct CAnswer : CMessageBoxPresenter {
            int nShown = 0;
            SMessageBoxRequest last;
            qint64 Present(const SMessageBoxRequest& request) override
            {
                last = request;
                return ++nShown == 1 ? IDNO : IDYES;
            }
        } presenter;
        CMessageBoxPresenter* pOld = GetMessageBoxPresenter();
        SetMessageBoxPresenter(&presenter);
        ConsistencyReport(n.fx.Root());
        SetMessageBoxPresenter(pOld);
        CPPUNIT_ASSERT_EQUAL(std::string("ErrorReport!\n\nGo ?"), presenter.last.strText.toStdString());
        CPPUNIT_ASSERT_EQUAL(MB_YESNO | MB_ICONWARNING, presenter.last.nFlags);
        // First violation: "no", silent; second: asked again, "yes", beeps.
        CPPUNIT_ASSERT_EQUAL(2, presenter.nShown);
        const std::vector<int> expected = {7000, 25, 8000, 25};
        CPPUNIT_ASSERT(g_beeps == expected);
    }

private:
    PFN_CONSISTENCYBEEP m_pfnBeep = nullptr;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSerialReachTest, "Model");
