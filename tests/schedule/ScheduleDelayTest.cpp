// Working-time delays in the passes, no-delay chains placed after they move, links deleted
// by the control-time step, and the passes over generated networks against a textbook
// forward pass over working-day indexes. Calendar "Standard": Mon-Fri 08-12, 13-17;
// Thursday 3 October 2024 is a holiday.
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/DateTimeText.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr qint64 H = 3600;
constexpr qint64 D = 86400;

// Model time of a day in October 2024 (1 October is a Tuesday) at hh:mm UTC.
qint64 Oct(int nDay, int nHour = 0, int nMinute = 0)
{
    return 1727740800 + qint64(nDay - 1) * D + nHour * H + nMinute * 60;
}

// Model time of a day in January 2027 (4 January is a Monday).
qint64 Jan2027(int nDay, int nHour = 0)
{
    return 1798761600 + qint64(nDay - 1) * D + nHour * H;
}

std::string Text(qint64 t)
{
    return FormatDate(t, u"%d.%m.%Y %H:%M").toStdString();
}

// The two anchors of a link (predecessor side, successor side) by its type.
qint64 StartAnchor(const CSerial* pSerial)
{
    const int n = pSerial->m_nTypeLink;
    return n == typeConnectSerial2SS || n == typeConnectSerial4SF ? pSerial->m_pStart->m_timeStart
                                                                  : pSerial->m_pStart->m_timeFinish;
}

qint64 FinishAnchor(const CSerial* pSerial)
{
    const int n = pSerial->m_nTypeLink;
    return n == typeConnectSerial3FF || n == typeConnectSerial4SF ? pSerial->m_pFinish->m_timeFinish
                                                                  : pSerial->m_pFinish->m_timeStart;
}

bool LinkHolds(const CSerial* pSerial)
{
    return FinishAnchor(pSerial) >= CSerialDelay(pSerial).After(StartAnchor(pSerial));
}

// The working days from Tuesday 1 October 2024 on (Mon-Fri without 3 October), enough for
// every generated plan, and the index of each.
class CWorkDays
{
public:
    CWorkDays()
    {
        for (qint64 t = Oct(1); m_days.size() < 2000; t += D) {
            const qint64 nWeekday = ((t / D) + 4) % 7; // 0 Sunday
            if (nWeekday == 0 || nWeekday == 6 || t == Oct(3))
                continue;
            m_index[t] = int(m_days.size());
            m_days.push_back(t);
        }
    }
    qint64 Day(int n) const { return m_days[size_t(n)]; }
    // Index of the working day at tDay (00:00), or -1.
    int IndexOf(qint64 tDay) const
    {
        auto it = m_index.find(tDay);
        return it == m_index.end() ? -1 : it->second;
    }
    // Index of the first working day after the day tDay (00:00).
    int NextAfter(qint64 tDay) const { return int(m_index.upper_bound(tDay)->second); }

private:
    std::vector<qint64> m_days;
    std::map<qint64, int> m_index;
};

const CWorkDays& WorkDays()
{
    static const CWorkDays s_days;
    return s_days;
}

// Times of the textbook pass: point 2k is the morning (08:00) of working day k, 2k + 1 its
// evening (17:00).
qint64 TimeOfPoint(int p)
{
    return WorkDays().Day(p / 2) + (p % 2 ? 17 * H : 8 * H);
}

// L working days (L >= 0) after a point: the end of L days of work begun there.
int PointAfterWork(int p, int nDays)
{
    if (nDays == 0)
        return p;
    const int k = p / 2;
    return p % 2 ? 2 * (k + nDays) + 1 : 2 * (k + nDays - 1) + 1;
}

// m calendar days after a point: the same clock time, or the next working morning when
// that day does not work.
int PointAfterDays(int p, int nDays)
{
    const qint64 tDay = WorkDays().Day(p / 2) + nDays * D;
    const int k = WorkDays().IndexOf(tDay);
    if (k >= 0)
        return 2 * k + p % 2;
    return 2 * WorkDays().NextAfter(tDay);
}

struct SGenTask {
    int nDays = 1;     // 0: milestone
    bool bFixed = false;
    int nInitDay = 0;  // working day of the planned start
    bool bChainHead = false;
    bool bInChain = false;
    int nChain = -1; // no-delay chain the task belongs to
    CTask* pTask = nullptr;
};

struct SGenLink {
    int a = 0, b = 0;
    int nType = 0;
    int nKind = typeDelayAbsolute;
    int nDays = 0;       // calendar days (absolute) or working days (calendar, relative)
    CSerial* pSerial = nullptr;
};

// A generated network whose plan lies on whole working days, so that the textbook pass
// over points is exact: durations of whole days, lags of whole days; finish-kind links
// measured from a morning carry at least a day of work; absolute lags only on finish_start
// and start_start links; no-delay chains join neighbouring tasks of at least a day.
struct SGenNetwork {
    std::vector<SGenTask> tasks;
    std::vector<SGenLink> links;
};

SGenNetwork Generate(std::mt19937& random)
{
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    SGenNetwork net;
    const int n = 2 + pick(10);
    net.tasks.resize(size_t(n));
    for (SGenTask& task : net.tasks) {
        task.nDays = pick(7) == 0 ? 0 : 1 + pick(3);
        task.bFixed = pick(6) == 0;
        task.nInitDay = task.bFixed ? pick(12) : 0;
    }
    // No-delay links between neighbours, each task in at most one.
    for (int i = 0; i + 1 < n; ++i) {
        SGenTask& a = net.tasks[size_t(i)];
        SGenTask& b = net.tasks[size_t(i + 1)];
        if (a.nDays == 0 || b.nDays == 0 || a.bFixed || b.bFixed || pick(4) != 0)
            continue;
        SGenLink link;
        link.a = i;
        link.b = i + 1;
        link.nType = typeConnectSerial1FSW;
        const int nKind = pick(3);
        if (nKind == 1) {
            link.nKind = typeDelayCalendar;
            link.nDays = 1 + pick(2);
        } else if (nKind == 2) {
            link.nKind = typeDelayRelative;
            link.nDays = a.nDays % 2 == 0 && pick(2) ? a.nDays / 2 : a.nDays;
        }
        a.bInChain = b.bInChain = true;
        if (a.nChain < 0)
            a.nChain = i;
        b.nChain = a.nChain;
        net.links.push_back(link);
    }
    for (int b = 1; b < n; ++b) {
        for (int a = 0; a < b; ++a) {
            if (pick(3) != 0)
                continue;
            bool bTaken = false;
            for (const SGenLink& other : net.links)
                bTaken = bTaken || (other.a == a && other.b == b);
            if (bTaken)
                continue;
            const SGenTask& pred = net.tasks[size_t(a)];
            // The link editor refuses a link between two tasks of one no-delay chain.
            if (pred.nChain >= 0 && pred.nChain == net.tasks[size_t(b)].nChain)
                continue;
            SGenLink link;
            link.a = a;
            link.b = b;
            const int nTypes[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                  typeConnectSerial4SF};
            link.nType = nTypes[pick(4)];
            // A start anchor, or a milestone's finish, may lie on a morning.
            const bool bMorning = link.nType == typeConnectSerial2SS || link.nType == typeConnectSerial4SF ||
                                  pred.nDays == 0;
            const bool bFinishKind = link.nType == typeConnectSerial3FF || link.nType == typeConnectSerial4SF;
            const int nKind = pick(4);
            if (nKind == 1 && !bFinishKind) {
                link.nKind = typeDelayAbsolute;
                link.nDays = 1 + pick(3);
            } else if (nKind == 2 || (bFinishKind && bMorning && pred.nDays == 0)) {
                link.nKind = typeDelayCalendar;
                link.nDays = 1 + pick(2);
            } else if (nKind == 3 && pred.nDays > 0) {
                link.nKind = typeDelayRelative;
                link.nDays = pred.nDays % 2 == 0 && pick(2) ? pred.nDays / 2 : pred.nDays;
            } else if (bFinishKind && bMorning) {
                link.nKind = typeDelayRelative;
                link.nDays = pred.nDays;
            }
            net.links.push_back(link);
        }
    }
    return net;
}

// Builds the network into the fixture's project from Tuesday 1 October 2024.
void Build(CModelFixture& fx, SGenNetwork& net)
{
    fx.Root()->m_timeStart = Oct(1);
    // In the project's list the tasks run against the links, so that no pass gets its
    // order for free.
    qint64 nId = 2;
    for (auto it = net.tasks.rbegin(); it != net.tasks.rend(); ++it) {
        SGenTask& task = *it;
        task.pTask = fx.AddTask(fx.Root(), nId++, WorkDays().Day(task.nInitDay) + 8 * H, task.nDays * 8 * H);
        task.pTask->m_bFixTime = task.bFixed ? 1 : 0;
    }
    for (SGenLink& link : net.links) {
        const SGenTask& pred = net.tasks[size_t(link.a)];
        link.pSerial = fx.AddLink(pred.pTask, net.tasks[size_t(link.b)].pTask, link.nType);
        link.pSerial->m_nTypeDelay = link.nKind;
        if (link.nKind == typeDelayAbsolute)
            link.pSerial->m_nDelayTime = link.nDays * D;
        else if (link.nKind == typeDelayCalendar)
            link.pSerial->m_nDelayTime = link.nDays * 8 * H;
        else
            link.pSerial->m_dDelayRelative = double(link.nDays) / double(pred.nDays);
    }
    fx.Root()->UpdateTimeFromChildren();
}

// Textbook forward pass in points, tasks in index order (every link runs from a lower to a
// higher index; a no-delay chain joins neighbours and is placed as one unit). Returns the
// start and finish point of every task.
void TextbookForward(const SGenNetwork& net, std::vector<int>& starts, std::vector<int>& finishes)
{
    const size_t n = net.tasks.size();
    starts.assign(n, 0);
    finishes.assign(n, 0);
    // The start point each task needs by its own limits and its other incoming links.
    auto ownLimit = [&](int i) {
        const SGenTask& task = net.tasks[size_t(i)];
        int q = 2 * task.nInitDay;
        for (const SGenLink& link : net.links) {
            if (link.b != i || link.nType == typeConnectSerial1FSW)
                continue;
            const bool bFromStart = link.nType == typeConnectSerial2SS || link.nType == typeConnectSerial4SF;
            const int p = bFromStart ? starts[size_t(link.a)] : finishes[size_t(link.a)];
            const int r = link.nKind == typeDelayAbsolute ? PointAfterDays(p, link.nDays) : PointAfterWork(p, link.nDays);
            int v = r;
            if ((link.nType == typeConnectSerial3FF || link.nType == typeConnectSerial4SF) && task.nDays > 0)
                v = 2 * (r / 2 - task.nDays + 1); // the start that finishes on the evening r
            q = std::max(q, v);
        }
        return q;
    };
    auto place = [&](int i, int q) {
        const int nDays = net.tasks[size_t(i)].nDays;
        starts[size_t(i)] = nDays == 0 ? q : q + q % 2;
        finishes[size_t(i)] = nDays == 0 ? q : starts[size_t(i)] + 2 * nDays - 1;
    };
    for (size_t i = 0; i < n;) {
        // The chain from i: neighbours joined by no-delay links, with their lags.
        std::vector<int> lags;
        for (size_t j = i;; ++j) {
            const SGenLink* pLink = nullptr;
            for (const SGenLink& link : net.links)
                if (link.a == int(j) && link.nType == typeConnectSerial1FSW)
                    pLink = &link;
            if (!pLink)
                break;
            lags.push_back(pLink->nDays);
        }
        if (lags.empty()) {
            place(int(i), std::max(0, ownLimit(int(i))));
            ++i;
            continue;
        }
        // Offsets in days from the first task's start; the chain starts as late as its
        // most demanding member asks.
        std::vector<int> offsets(lags.size() + 1, 0);
        for (size_t k = 0; k < lags.size(); ++k)
            offsets[k + 1] = offsets[k] + net.tasks[i + k].nDays + lags[k];
        int nFirst = 0;
        for (size_t k = 0; k < offsets.size(); ++k) {
            const int q = std::max(0, ownLimit(int(i + k)));
            nFirst = std::max(nFirst, (q + 1) / 2 - offsets[k]);
        }
        for (size_t k = 0; k < offsets.size(); ++k)
            place(int(i + k), 2 * (nFirst + offsets[k]));
        i += offsets.size();
    }
}

std::string Describe(const SGenNetwork& net)
{
    std::string str;
    for (size_t i = 0; i < net.tasks.size(); ++i)
        str += "T" + std::to_string(i) + "(" + std::to_string(net.tasks[i].nDays) + "d" +
               (net.tasks[i].bFixed ? " fixed@" + std::to_string(net.tasks[i].nInitDay) : std::string()) + ") ";
    for (const SGenLink& link : net.links)
        str += std::to_string(link.a) + "-" + std::to_string(link.nType) + "/" + std::to_string(link.nKind) + ":" +
               std::to_string(link.nDays) + "->" + std::to_string(link.b) + " ";
    return str;
}

std::vector<std::pair<qint64, qint64>> Plan(const SGenNetwork& net)
{
    std::vector<std::pair<qint64, qint64>> plan;
    for (const SGenTask& task : net.tasks)
        plan.emplace_back(task.pTask->m_timeStart, task.pTask->m_timeFinish);
    return plan;
}

// Shapes of the no-delay links in a block of neighbouring tasks, each block an undirected
// tree so that its links never ask two things of one task: every task but the last linked
// to a later one (joins), every task but the first linked from an earlier one (forks), or
// every task but the first linked with an earlier one either way (joins and forks mixed).
enum class EBranches { Joins, Forks, Mixed };

struct SGroupLink {
    int a = 0;
    int b = 0;
    int nType = 0;
    int nLag = 0; // working days (a no-delay link's delay)
};

struct SGroupNetwork {
    std::vector<int> lengths; // working days
    std::vector<SGroupLink> links;
    std::string strName;
};

// 3 to 12 tasks of 1 to 3 days in blocks; in two blocks of three the tasks are linked
// without delay as the shape says. Finish-start links join two blocks only, from a lower
// task to a higher one (the link editor refuses a link between two tasks of one no-delay
// chain), so no path leaves a block and comes back into it: no cycle. With bLags some
// no-delay links carry a delay of one or two working days.
SGroupNetwork GenerateGroups(std::mt19937& random, EBranches eShape, int nNetwork, bool bLags)
{
    constexpr int nd = typeConnectSerial1FSW;
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    SGroupNetwork net;
    const int n = 3 + pick(10);
    net.lengths.assign(size_t(n), 0);
    for (int& nDays : net.lengths)
        nDays = 1 + pick(3);
    std::vector<int> blocks(size_t(n), 0);
    for (int i = 0, nBlock = 0; i < n; ++i) {
        if (i > 0 && pick(3) == 0)
            ++nBlock;
        blocks[size_t(i)] = nBlock;
    }
    if (eShape == EBranches::Joins) {
        for (int a = 0; a < n; ++a) {
            int nEnd = a + 1;
            while (nEnd < n && blocks[size_t(nEnd)] == blocks[size_t(a)])
                ++nEnd;
            if (nEnd > a + 1 && blocks[size_t(a)] % 3 != 2)
                net.links.push_back({a, a + 1 + pick(nEnd - a - 1), nd});
        }
    } else {
        for (int b = 1; b < n; ++b) {
            int nBegin = b;
            while (nBegin > 0 && blocks[size_t(nBegin - 1)] == blocks[size_t(b)])
                --nBegin;
            if (nBegin == b || blocks[size_t(b)] % 3 == 2)
                continue;
            const int a = nBegin + pick(b - nBegin);
            if (eShape == EBranches::Mixed && pick(2) == 0)
                net.links.push_back({b, a, nd});
            else
                net.links.push_back({a, b, nd});
        }
    }
    for (int b = 1; b < n; ++b)
        for (int a = 0; a < b; ++a)
            if (blocks[size_t(a)] != blocks[size_t(b)] && pick(4) == 0)
                net.links.push_back({a, b, 0});
    if (bLags)
        for (SGroupLink& link : net.links)
            if (link.nType == nd && pick(3) == 0)
                link.nLag = 1 + pick(2);
    const char* pszShapes[] = {"joins", "forks", "mixed"};
    net.strName = std::string(pszShapes[int(eShape)]) + " network " + std::to_string(nNetwork) + ":";
    for (int i = 0; i < n; ++i)
        net.strName += " T" + std::to_string(i) + "(" + std::to_string(net.lengths[size_t(i)]) + "d)";
    for (const SGroupLink& link : net.links)
        net.strName += " " + std::to_string(link.a) + (link.nType == nd ? "=" : "-") +
                       (link.nLag ? std::to_string(link.nLag) + "d-" : std::string()) + std::to_string(link.b);
    return net;
}

// Least starts in working days from the first day: raised until every link holds and every
// no-delay link leaves no day between its ends.
std::vector<int> LeastStarts(const SGroupNetwork& net)
{
    std::vector<int> starts(net.lengths.size(), 0);
    for (bool bMoved = true; bMoved;) {
        bMoved = false;
        for (const SGroupLink& link : net.links) {
            int& sa = starts[size_t(link.a)];
            int& sb = starts[size_t(link.b)];
            const int nLength = net.lengths[size_t(link.a)] + link.nLag;
            if (sb < sa + nLength) {
                sb = sa + nLength;
                bMoved = true;
            }
            if (link.nType == typeConnectSerial1FSW && sa < sb - nLength) {
                sa = sb - nLength;
                bMoved = true;
            }
        }
    }
    return starts;
}

// Greatest starts with every task finished by the end of working day nEnd - 1: lowered until
// every link holds and every no-delay link leaves no day between its ends.
std::vector<int> GreatestStarts(const SGroupNetwork& net, int nEnd)
{
    std::vector<int> starts(net.lengths.size(), 0);
    for (size_t i = 0; i < starts.size(); ++i)
        starts[i] = nEnd - net.lengths[i];
    for (bool bMoved = true; bMoved;) {
        bMoved = false;
        for (const SGroupLink& link : net.links) {
            int& sa = starts[size_t(link.a)];
            int& sb = starts[size_t(link.b)];
            const int nLength = net.lengths[size_t(link.a)] + link.nLag;
            if (sa > sb - nLength) {
                sa = sb - nLength;
                bMoved = true;
            }
            if (link.nType == typeConnectSerial1FSW && sb > sa + nLength) {
                sb = sa + nLength;
                bMoved = true;
            }
        }
    }
    return starts;
}

void BuildGroups(CModelFixture& fx, const SGroupNetwork& net, std::vector<CTask*>& tasks,
                 std::vector<const CSerial*>& serials)
{
    for (size_t i = 0; i < net.lengths.size(); ++i)
        tasks.push_back(fx.AddTask(fx.Root(), 2 + qint64(i), Oct(1, 8), net.lengths[i] * 8 * H));
    for (const SGroupLink& link : net.links) {
        CSerial* pSerial = fx.AddLink(tasks[size_t(link.a)], tasks[size_t(link.b)], link.nType);
        if (link.nLag) {
            pSerial->m_nTypeDelay = typeDelayCalendar;
            pSerial->m_nDelayTime = link.nLag * 8 * H;
        }
        serials.push_back(pSerial);
    }
}

// Every link holds; a no-delay link leaves no working time between its ends but its delay.
void CheckGroupLinks(const SGroupNetwork& net, const std::vector<const CSerial*>& serials)
{
    for (size_t k = 0; k < serials.size(); ++k) {
        const CSerial* pSerial = serials[k];
        const std::string strLink = net.strName + " link " + std::to_string(net.links[k].a) + "->" +
                                    std::to_string(net.links[k].b) + " " + Text(pSerial->m_pStart->m_timeFinish) +
                                    " / " + Text(pSerial->m_pFinish->m_timeStart);
        CPPUNIT_ASSERT_MESSAGE(strLink + " holds", LinkHolds(pSerial));
        if (net.links[k].nType == typeConnectSerial1FSW)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strLink + " no gap", net.links[k].nLag * 8 * H,
                                         pSerial->m_pStart->GetWorkDuration(pSerial->m_pStart->m_timeFinish,
                                                                            pSerial->m_pFinish->m_timeStart));
    }
}

} // namespace

class CScheduleDelayTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CScheduleDelayTest);
    CPPUNIT_TEST(testWorkingDelayBothDirections);
    CPPUNIT_TEST(testLateDatesWithWorkingLag);
    CPPUNIT_TEST(testNoDelayChainReadsDelayAfterMove);
    CPPUNIT_TEST(testLimitsOfOneTask);
    CPPUNIT_TEST(testLimitsOfOneTaskWithBranches);
    CPPUNIT_TEST(testChainAlignmentCountsBack);
    CPPUNIT_TEST(testPathWeights);
    CPPUNIT_TEST(testJoinedChainsApplyEachLinkOnce);
    CPPUNIT_TEST(testJoinedChainsForwardPlaceEveryTask);
    CPPUNIT_TEST(testGeneratedJoinsForward);
    CPPUNIT_TEST(testBranchedChainsBothPasses);
    CPPUNIT_TEST(testGeneratedBranchesBackward);
    CPPUNIT_TEST(testNoDelayLatticeBothPasses);
    CPPUNIT_TEST(testControlTimeDeletesTemporaryLinkOnce);
    CPPUNIT_TEST(testGeneratedNetworks);
    CPPUNIT_TEST_SUITE_END();

public:
    // Each link type with each working-time kind, forward and backward, across the weekend
    // and the holiday of 3 October: the working time between the linked ends equals the
    // delay (16 working hours; relative 2.0 of the 8-hour predecessor).
    void testWorkingDelayBothDirections()
    {
        struct SCase {
            const char* pszName;
            int nTypeLink;
            int nTypeDelay;
            qint64 nDelay;         // working seconds (calendar kind)
            double dShare;         // relative kind
            qint64 timeForwardB;   // successor's start after the forward pass
            qint64 timeBackwardA;  // predecessor's finish after the backward pass
        };
        static const SCase cases[] = {
            {"FS calendar", 0, 1, 16 * H, 0.0, Oct(7, 8), Oct(1, 17)},
            {"FS relative", 0, 2, 0, 2.0, Oct(7, 8), Oct(1, 17)},
            {"FSW calendar", 1, 1, 16 * H, 0.0, Oct(7, 8), Oct(1, 17)},
            {"FSW relative", 1, 2, 0, 2.0, Oct(7, 8), Oct(1, 17)},
            {"SS calendar", 2, 1, 16 * H, 0.0, Oct(4, 8), Oct(2, 17)},
            {"SS relative", 2, 2, 0, 2.0, Oct(4, 8), Oct(2, 17)},
            {"FF calendar", 3, 1, 16 * H, 0.0, Oct(4, 8), Oct(2, 17)},
            {"FF relative", 3, 2, 0, 2.0, Oct(4, 8), Oct(2, 17)},
            {"SF calendar", 4, 1, 16 * H, 0.0, Oct(2, 8), Oct(4, 17)},
            {"SF relative", 4, 2, 0, 2.0, Oct(2, 8), Oct(4, 17)},
            {"FS calendar -4h", 0, 1, -4 * H, 0.0, Oct(1, 13), Oct(7, 12)},
        };
        for (const SCase& c : cases) {
            const std::string strName(c.pszName);
            auto link = [&c](CModelFixture& fx, CTask* pA, CTask* pB) {
                CSerial* pLink = fx.AddLink(pA, pB, c.nTypeLink);
                pLink->m_nTypeDelay = c.nTypeDelay;
                pLink->m_nDelayTime = c.nDelay;
                pLink->m_dDelayRelative = c.dShare;
                return pLink;
            };
            const qint64 nWork = c.nTypeDelay == typeDelayCalendar ? c.nDelay : qint64(c.dShare * 8 * H);
            {
                // Forward: A Tue 1 Oct 08:00-17:00 fixed in place, B placed by the link.
                CModelFixture fx;
                fx.Root()->m_timeStart = Oct(1);
                CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
                CTask* pB = fx.AddTask(fx.Root(), 3, Oct(1, 8), 8 * H);
                CSerial* pLink = link(fx, pA, pB);
                fx.Root()->RebuildTime(3, true);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " forward A", Text(Oct(1, 8)), Text(pA->m_timeStart));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " forward B", Text(c.timeForwardB), Text(pB->m_timeStart));
                if (nWork > 0)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " forward working time", nWork,
                                                 pA->GetWorkDuration(StartAnchor(pLink), FinishAnchor(pLink)));
                CPPUNIT_ASSERT_MESSAGE(strName + " forward holds", LinkHolds(pLink));
            }
            {
                // Backward: a 32-hour task sets the finish Mon 7 Oct 17:00; B ends there.
                CModelFixture fx;
                fx.Root()->m_timeStart = Oct(1);
                CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
                CTask* pB = fx.AddTask(fx.Root(), 3, Oct(1, 8), 8 * H);
                fx.AddTask(fx.Root(), 4, Oct(1, 8), 32 * H);
                CSerial* pLink = link(fx, pA, pB);
                pB->ChangeStartTime(Oct(7, 8));
                pA->ChangeFinishTime(Oct(7, 17));
                fx.Root()->UpdateTimeFromChildren();
                BuildRightTime(fx.Root(), 2);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " backward B", Text(Oct(7, 17)), Text(pB->m_timeFinish));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " backward A", Text(c.timeBackwardA), Text(pA->m_timeFinish));
                if (nWork > 0)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " backward working time", nWork,
                                                 pA->GetWorkDuration(StartAnchor(pLink), FinishAnchor(pLink)));
                CPPUNIT_ASSERT_MESSAGE(strName + " backward holds", LinkHolds(pLink));
            }
        }
    }

    // A (3 days), a lag of 2 working days, B (1 day), from Monday 4 January 2027: the late
    // plan leaves the two working days between them; with A of one day A stays on Monday.
    void testLateDatesWithWorkingLag()
    {
        struct SCase {
            const char* pszName;
            qint64 nDaysA;
            qint64 timeStartA;
            qint64 timeFinishA;
        };
        static const SCase cases[] = {
            {"A of 3 days", 3, Jan2027(4, 8), Jan2027(6, 17)},
            {"A of 1 day", 1, Jan2027(4, 8), Jan2027(4, 17)},
        };
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Jan2027(4);
            fx.Root()->m_timeStatus = Jan2027(4);
            CTask* pA = fx.AddTask(fx.Root(), 2, Jan2027(4, 8), c.nDaysA * 8 * H);
            CTask* pB = fx.AddTask(fx.Root(), 3, Jan2027(4, 8), 8 * H);
            CSerial* pLink = fx.AddLink(pA, pB);
            pLink->m_nTypeDelay = typeDelayCalendar;
            pLink->m_nDelayTime = 16 * H;
            fx.Root()->RebuildTimeBackward();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " start", Text(c.timeStartA), Text(pA->m_timeStart));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " finish", Text(c.timeFinishA),
                                         Text(pA->m_timeFinish));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " lag", 16 * H,
                                         pA->GetWorkDuration(pA->m_timeFinish, pB->m_timeStart));

            // The reserve pass gives the same latest finish and keeps the plan.
            BuildReserveTime(fx.Root(), Jan2027(4));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " latest finish", Text(c.timeFinishA),
                                         Text(pA->m_timeLatestFinish));
        }
    }

    // A joined to B without delay and with 8 working hours; C (24 h) before B pushes B, so
    // the chain moves and the delay is counted from where A ends after the move.
    void testNoDelayChainReadsDelayAfterMove()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(1, 8), 8 * H);
        CTask* pC = fx.AddTask(fx.Root(), 4, Oct(1, 8), 24 * H); // Tue, Wed, Fri 4 Oct 17:00
        CSerial* pChain = fx.AddLink(pA, pB, typeConnectSerial1FSW);
        pChain->m_nTypeDelay = typeDelayCalendar;
        pChain->m_nDelayTime = 8 * H;
        fx.AddLink(pC, pB);
        fx.Root()->RebuildTime(3, true);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B after C", Text(Oct(7, 8)), Text(pB->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A a working day before B", Text(Oct(2, 17)), Text(pA->m_timeFinish));
        CPPUNIT_ASSERT_EQUAL(8 * H, pA->GetWorkDuration(pA->m_timeFinish, pB->m_timeStart));

        // A second pass moves nothing, forward or backward.
        fx.Root()->RebuildTime(3, true);
        CPPUNIT_ASSERT_EQUAL(Text(Oct(7, 8)), Text(pB->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(2, 17)), Text(pA->m_timeFinish));
        BuildRightTime(fx.Root(), 2);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("backward keeps the glue", 8 * H,
                                     pA->GetWorkDuration(pA->m_timeFinish, pB->m_timeStart));
    }

    // The one-task limits count the delay from the other end as well.
    void testLimitsOfOneTask()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(8, 8), 8 * H);
        CSerial* pLink = fx.AddLink(pA, pB);
        pLink->m_nTypeDelay = typeDelayCalendar;
        pLink->m_nDelayTime = 16 * H;
        CPPUNIT_ASSERT_EQUAL_MESSAGE("earliest start of B", Text(Oct(7, 8)), Text(BuildMinStartTime(pB, Oct(1))));
        // B starts Tue 8 Oct: counted back, Mon 7 and Fri 4 are the lag; Thursday 3 is a
        // holiday, so A may end on Wednesday 2.
        CPPUNIT_ASSERT_EQUAL_MESSAGE("latest finish of A", Text(Oct(2, 17)),
                                     Text(BuildMaxFinishTime(pA, std::numeric_limits<qint64>::max())));
    }

    // The limits of one task whose no-delay links branch: each branch is laid from the task
    // on its own, so the limit is the tightest of those each branch gives alone (a straight
    // chain). A forks to B (24 hours) and C, Q (24 hours from Mon 14) may come before C: A's
    // earliest start follows C's wait for Q and never B's length. T joins X and Y, W (Mon 14)
    // may come after X: T's latest finish follows X's limit whichever branch T lists first.
    // The other tasks 8 hours, all from Mon 14 08:00.
    void testLimitsOfOneTaskWithBranches()
    {
        struct SCase {
            const char* pszName;
            const char* pszLinks; // pairs of tasks, '=' a no-delay link, '-' finish to start
            char cTask;
            bool bStart; // the earliest start from Mon 14 08:00, else the latest finish to Thu 31
            std::vector<const char*> branches; // the links of each branch alone
            qint64 timeExpected;               // 0: only the branches' tightest
        };
        const SCase cases[] = {
            {"fork", "A=B A=C", 'A', true, {"A=B", "A=C"}, Oct(14, 8)},
            {"fork, C waits for Q", "A=B A=C Q-C", 'A', true, {"A=B", "A=C Q-C"}, Oct(16, 8)},
            {"join", "X=T Y=T", 'T', false, {"X=T", "Y=T"}, Oct(31, 17)},
            {"join, X before W", "X=T Y=T X-W", 'T', false, {"X=T X-W", "Y=T"}, 0},
        };
        auto limit = [](const SCase& c, const std::string& strLinks) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(1);
            std::map<char, CTask*> tasks;
            qint64 nId = 2;
            for (const char t : std::string("ABCQTXYW"))
                tasks[t] = fx.AddTask(fx.Root(), nId++, Oct(14, 8), t == 'B' || t == 'Q' ? 24 * H : 8 * H);
            for (size_t k = 0; k + 2 < strLinks.size(); k += 4)
                fx.AddLink(tasks[strLinks[k]], tasks[strLinks[k + 2]],
                           strLinks[k + 1] == '=' ? typeConnectSerial1FSW : typeConnectSerial0FS);
            CTask* pTask = tasks[c.cTask];
            return c.bStart ? BuildMinStartTime(pTask, Oct(14, 8)) : BuildMaxFinishTime(pTask, Oct(31, 17));
        };
        for (const SCase& c : cases) {
            qint64 timeBranches = c.bStart ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
            std::vector<qint64> alone;
            for (const char* pszBranch : c.branches) {
                alone.push_back(limit(c, pszBranch));
                timeBranches = c.bStart ? std::max(timeBranches, alone.back()) : std::min(timeBranches, alone.back());
            }
            const std::string strCase = std::string(c.pszName) + ", branches alone " + Text(alone.front()) + ", " +
                                        Text(alone.back());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Text(timeBranches), Text(limit(c, c.pszLinks)));
            if (c.timeExpected != 0)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Text(c.timeExpected), Text(timeBranches));
        }
    }

    // Aligning a no-delay chain (the finish-time pass does it after each placement) counts
    // the working delay back from the successor's start, wherever the predecessor was.
    void testChainAlignmentCountsBack()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(4, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(7, 8), 8 * H);
        CSerial* pLink = fx.AddLink(pA, pB, typeConnectSerial1FSW);
        pLink->m_nTypeDelay = typeDelayCalendar;
        pLink->m_nDelayTime = 16 * H;
        pB->AlignNoDelayChain(0);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("B stays", Text(Oct(7, 8)), Text(pB->m_timeStart));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("A two working days before", Text(Oct(1, 17)), Text(pA->m_timeFinish));
    }

    // A -> B -> C and A -> C, 8 hours each: the forward weights share a predecessor's path
    // among its outgoing links, the backward ones a successor's among its incoming links.
    void testPathWeights()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(1, 8), 8 * H);
        CTask* pC = fx.AddTask(fx.Root(), 4, Oct(1, 8), 8 * H);
        fx.AddLink(pA, pB);
        fx.AddLink(pB, pC);
        fx.AddLink(pA, pC);
        fx.Root()->RebuildTime(3, true);
        BuildRightTime(fx.Root(), 2);
        struct SCase {
            const char* pszName;
            double dActual;
            double dExpected;
        };
        const double h = double(H);
        const SCase cases[] = {
            {"A before", pA->m_dDurationBefore, 0.0}, {"B before", pB->m_dDurationBefore, 4 * h},
            {"C before", pC->m_dDurationBefore, 16 * h}, {"A after", pA->m_dDurationAfter, 16 * h},
            {"B after", pB->m_dDurationAfter, 4 * h}, {"C after", pC->m_dDurationAfter, 0.0},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dExpected, c.dActual, 1e-6);
    }

    // Backward, two no-delay links into one task J (from X and Y, 8 hours each) make J's own
    // chain list J twice (Y, J, J), and J sits in X's chain too (placed later, once W's link
    // out of X is applied). J's link from A counts once all the same: A's readiness falls
    // once, so A is placed only after its link to the long task C (40 hours, itself waiting
    // on a chain placed after J's) is applied too, and A's path weight takes J's share once:
    // 8/3 from J (three links into J) and 40/2 from C.
    void testJoinedChainsApplyEachLinkOnce()
    {
        constexpr int nd = typeConnectSerial1FSW;
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        std::map<char, CTask*> tasks;
        qint64 nId = 2;
        for (const char c : std::string("XYJCAZW"))
            tasks[c] = fx.AddTask(fx.Root(), nId++, Oct(14, 8), c == 'C' ? 40 * H : 8 * H);
        struct SLink {
            char cFrom;
            char cTo;
            int nType;
        };
        const SLink links[] = {{'X', 'J', nd}, {'Y', 'J', nd}, {'A', 'J', 0}, {'A', 'C', 0}, {'Z', 'C', nd}, {'X', 'W', 0}};
        std::vector<const CSerial*> checked;
        for (const SLink& link : links) {
            const CSerial* pSerial = fx.AddLink(tasks[link.cFrom], tasks[link.cTo], link.nType);
            if (link.nType != nd)
                checked.push_back(pSerial);
        }
        fx.Root()->RebuildTime(3, true);
        fx.Root()->m_timeFinish = Oct(31);
        SPassReport report;
        BuildRightTime(fx.Root(), 2, &report);
        CPPUNIT_ASSERT_MESSAGE("every task placed", !report.m_bCycle);
        for (const CSerial* pSerial : checked)
            CPPUNIT_ASSERT_MESSAGE("link " + std::to_string(pSerial->m_pStart->m_nId) + " -> " +
                                       std::to_string(pSerial->m_pFinish->m_nId) + " holds: " +
                                       Text(pSerial->m_pStart->m_timeFinish) + " / " +
                                       Text(pSerial->m_pFinish->m_timeStart),
                                   LinkHolds(pSerial));
        const double h = double(H);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("path weight after A", 8 * h / 3 + 20 * h,
                                             tasks['A']->m_dDurationAfter, 1e-6);
    }

    // J joins X (24 h) and Y without delay and also waits for Q; X is ready with Y but only
    // J's own chain (Y, J) is placed first. The forward pass still places X before J,
    // reports no cycle, and J waits for the longer X.
    void testJoinedChainsForwardPlaceEveryTask()
    {
        constexpr int nd = typeConnectSerial1FSW;
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(14);
        std::map<char, CTask*> tasks;
        qint64 nId = 2;
        for (const char c : std::string("QPRXYJCAZ"))
            tasks[c] = fx.AddTask(fx.Root(), nId++, Oct(1, 8), c == 'X' ? 24 * H : 8 * H);
        struct SLink {
            char cFrom;
            char cTo;
            int nType;
        };
        const SLink links[] = {{'Q', 'J', 0}, {'P', 'X', 0},  {'P', 'Y', 0},  {'R', 'C', 0},
                               {'X', 'J', nd}, {'Y', 'J', nd}, {'J', 'A', 0}, {'C', 'A', 0},
                               {'C', 'Z', nd}};
        std::vector<const CSerial*> serials;
        for (const SLink& link : links)
            serials.push_back(fx.AddLink(tasks[link.cFrom], tasks[link.cTo], link.nType));
        SPassReport report;
        BuildLeftTime(fx.Root(), 2, Oct(14), &report);
        CPPUNIT_ASSERT_MESSAGE("every task placed", !report.m_bCycle);
        CPPUNIT_ASSERT(report.m_listUnplacedIds.isEmpty());
        for (const CSerial* pSerial : serials) {
            const std::string strLink = std::to_string(pSerial->m_pStart->m_nId) + " -> " +
                                        std::to_string(pSerial->m_pFinish->m_nId) + ": " +
                                        Text(pSerial->m_pStart->m_timeFinish) + " / " +
                                        Text(pSerial->m_pFinish->m_timeStart);
            CPPUNIT_ASSERT_MESSAGE("link " + strLink + " holds", LinkHolds(pSerial));
            if (pSerial->m_nTypeLink == nd)
                CPPUNIT_ASSERT_EQUAL_MESSAGE("no gap in " + strLink, qint64(0),
                                             pSerial->m_pStart->GetWorkDuration(pSerial->m_pStart->m_timeFinish,
                                                                                pSerial->m_pFinish->m_timeStart));
        }
        // P Mon 14, X Tue 15 - Thu 17 (Wed 16 between), J Fri 18, Y glued before J on Thu 17.
        CPPUNIT_ASSERT_EQUAL(Text(Oct(15, 8)), Text(tasks['X']->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(18, 8)), Text(tasks['J']->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(17, 8)), Text(tasks['Y']->m_timeStart));
        CPPUNIT_ASSERT_EQUAL(Text(Oct(21, 8)), Text(tasks['A']->m_timeStart));
    }

    // No-delay links that fork (A to B and C) or join (B and A to C), placed by the forward
    // pass and then by the backward pass: no cycle, every link holds, no working time across
    // a no-delay link, and each task where the links leave it. B is 24 hours (and Q or P
    // where they push), the rest 8; forward from Monday 14 October, backward to Friday 25
    // October 17:00. A fork's second branch starts where the shared task ends, not after the
    // first branch; where a branch waits for another link, the shared task moves with it.
    void testBranchedChainsBothPasses()
    {
        struct SCase {
            const char* pszName;
            const char* pszLinks; // pairs of tasks, '=' a no-delay link, '-' finish to start
            const char* pszLong;  // tasks of 24 hours
            int nForward[5];      // starts (day in October) of P A B C Q
            int nBackward[5];
        };
        const SCase cases[] = {
            {"fork", "P-A A=B A=C Q-C", "B", {14, 15, 16, 16, 14}, {21, 22, 23, 23, 22}},
            {"fork, C waits for Q", "P-A A=B A=C Q-C", "BQ", {14, 16, 17, 17, 14}, {21, 22, 23, 23, 18}},
            {"join", "B=C A=C P-A C-Q", "B", {14, 16, 14, 17, 18}, {22, 23, 21, 24, 25}},
            {"join, A waits for P", "B=C A=C P-A C-Q", "BP", {14, 17, 15, 18, 21}, {18, 23, 21, 24, 25}},
        };
        const std::string strTasks = "PABCQ";
        for (const SCase& c : cases) {
            CModelFixture fx;
            fx.Root()->m_timeStart = Oct(14);
            std::map<char, CTask*> tasks;
            qint64 nId = 2;
            for (const char t : strTasks)
                tasks[t] = fx.AddTask(fx.Root(), nId++, Oct(1, 8),
                                      std::string(c.pszLong).find(t) != std::string::npos ? 24 * H : 8 * H);
            std::vector<const CSerial*> serials;
            const std::string strLinks = c.pszLinks;
            for (size_t k = 0; k + 2 < strLinks.size(); k += 4)
                serials.push_back(fx.AddLink(tasks[strLinks[k]], tasks[strLinks[k + 2]],
                                             strLinks[k + 1] == '=' ? typeConnectSerial1FSW : typeConnectSerial0FS));
            for (const bool bBackward : {false, true}) {
                const std::string strCase = std::string(c.pszName) + (bBackward ? ", backward" : ", forward");
                SPassReport report;
                if (bBackward) {
                    fx.Root()->m_timeFinish = Oct(25, 17);
                    BuildRightTime(fx.Root(), 2, &report);
                } else {
                    BuildLeftTime(fx.Root(), 2, Oct(14), &report);
                }
                CPPUNIT_ASSERT_MESSAGE(strCase + ": no cycle", !report.m_bCycle);
                CPPUNIT_ASSERT_MESSAGE(strCase + ": every task placed", report.m_listUnplacedIds.isEmpty());
                for (const CSerial* pSerial : serials) {
                    const std::string strLink = strCase + ": " + strTasks[size_t(pSerial->m_pStart->m_nId - 2)] +
                                                " -> " + strTasks[size_t(pSerial->m_pFinish->m_nId - 2)] + " " +
                                                Text(pSerial->m_pStart->m_timeFinish) + " / " +
                                                Text(pSerial->m_pFinish->m_timeStart);
                    CPPUNIT_ASSERT_MESSAGE(strLink + " holds", LinkHolds(pSerial));
                    if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strLink + " no gap", qint64(0),
                                                     pSerial->m_pStart->GetWorkDuration(
                                                         pSerial->m_pStart->m_timeFinish, pSerial->m_pFinish->m_timeStart));
                }
                for (size_t i = 0; i < strTasks.size(); ++i)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": " + strTasks[i] + " start",
                                                 Text(Oct(bBackward ? c.nBackward[i] : c.nForward[i], 8)),
                                                 Text(tasks[strTasks[i]]->m_timeStart));
            }
        }
    }

    // Random networks whose no-delay links join (a task has at most one no-delay successor,
    // any number of no-delay predecessors), fork (one no-delay predecessor, any number of
    // successors) or do both (these two with some delays on no-delay links), every other
    // link from a lower to a higher task, so no cycle. After the forward pass: no cycle
    // reported, every link holds, no working time between the ends of a no-delay link but
    // its delay, and each start the least one meeting those rules (found here by raising
    // starts in whole working days until nothing moves).
    void testGeneratedJoinsForward()
    {
        const CWorkDays& days = WorkDays();
        const int nFirst = days.IndexOf(Oct(14));
        const std::pair<EBranches, unsigned> shapes[] = {
            {EBranches::Joins, 20261217u}, {EBranches::Forks, 20261218u}, {EBranches::Mixed, 20261219u}};
        for (const auto& [eShape, nSeed] : shapes) {
            std::mt19937 random(nSeed);
            for (int nNetwork = 0; nNetwork < 400; ++nNetwork) {
                const SGroupNetwork net = GenerateGroups(random, eShape, nNetwork, eShape != EBranches::Joins);
                const std::vector<int> starts = LeastStarts(net);

                CModelFixture fx;
                fx.Root()->m_timeStart = Oct(14);
                std::vector<CTask*> tasks;
                std::vector<const CSerial*> serials;
                BuildGroups(fx, net, tasks, serials);
                SPassReport report;
                BuildLeftTime(fx.Root(), 2, Oct(14), &report);
                CPPUNIT_ASSERT_MESSAGE(net.strName + " no cycle", !report.m_bCycle);
                CheckGroupLinks(net, serials);
                for (size_t i = 0; i < tasks.size(); ++i)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(net.strName + " T" + std::to_string(i) + " start",
                                                 Text(days.Day(nFirst + starts[i]) + 8 * H),
                                                 Text(tasks[i]->m_timeStart));
            }
        }
    }

    // The backward twin, with delays in every shape: placed forward, then backward to a
    // project finish two working days after the last early finish. Each start is the
    // greatest one meeting the rules (lowered in whole working days until nothing moves).
    void testGeneratedBranchesBackward()
    {
        const CWorkDays& days = WorkDays();
        const int nFirst = days.IndexOf(Oct(14));
        const std::pair<EBranches, unsigned> shapes[] = {
            {EBranches::Joins, 20261220u}, {EBranches::Forks, 20261221u}, {EBranches::Mixed, 20261222u}};
        for (const auto& [eShape, nSeed] : shapes) {
            std::mt19937 random(nSeed);
            for (int nNetwork = 0; nNetwork < 300; ++nNetwork) {
                const SGroupNetwork net = GenerateGroups(random, eShape, nNetwork, true);
                const std::vector<int> least = LeastStarts(net);
                int nEnd = 0; // working days from the first to the project's end
                for (size_t i = 0; i < least.size(); ++i)
                    nEnd = std::max(nEnd, least[i] + net.lengths[i]);
                nEnd += 2;
                const std::vector<int> starts = GreatestStarts(net, nEnd);

                CModelFixture fx;
                fx.Root()->m_timeStart = Oct(14);
                std::vector<CTask*> tasks;
                std::vector<const CSerial*> serials;
                BuildGroups(fx, net, tasks, serials);
                SPassReport report;
                BuildLeftTime(fx.Root(), 2, Oct(14), &report);
                CPPUNIT_ASSERT_MESSAGE(net.strName + " forward: no cycle", !report.m_bCycle);
                fx.Root()->m_timeFinish = days.Day(nFirst + nEnd - 1) + 17 * H;
                BuildRightTime(fx.Root(), 2, &report);
                CPPUNIT_ASSERT_MESSAGE(net.strName + " backward: no cycle", !report.m_bCycle);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(net.strName + " backward chains", 0, report.m_nChainLimitHits);
                CheckGroupLinks(net, serials);
                for (size_t i = 0; i < tasks.size(); ++i)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(net.strName + " T" + std::to_string(i) + " start",
                                                 Text(days.Day(nFirst + starts[i]) + 8 * H),
                                                 Text(tasks[i]->m_timeStart));
            }
        }
    }

    // Eight no-delay diamonds in a row (S to U and V, both to the next S; every task a day),
    // so that the runs through the group double with each diamond, and P (10 days) before
    // the fourth diamond's V, which it pushes: both passes still place every task glued to
    // its no-delay neighbours, at the least starts forward and the greatest backward.
    void testNoDelayLatticeBothPasses()
    {
        constexpr int nd = typeConnectSerial1FSW;
        const CWorkDays& days = WorkDays();
        const int nFirst = days.IndexOf(Oct(14));
        SGroupNetwork net;
        net.strName = "lattice:";
        for (int d = 0; d < 8; ++d) {
            const int s = 3 * d;
            net.links.push_back({s, s + 1, nd});
            net.links.push_back({s, s + 2, nd});
            net.links.push_back({s + 1, s + 3, nd});
            net.links.push_back({s + 2, s + 3, nd});
        }
        net.lengths.assign(25, 1);
        net.lengths.push_back(10); // P
        net.links.push_back({25, 11, 0});
        const std::vector<int> least = LeastStarts(net);
        const int nEnd = least[24] + 1 + 2;
        const std::vector<int> greatest = GreatestStarts(net, nEnd);

        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(14);
        std::vector<CTask*> tasks;
        std::vector<const CSerial*> serials;
        BuildGroups(fx, net, tasks, serials);
        for (const bool bBackward : {false, true}) {
            const std::string strPass = bBackward ? "backward" : "forward";
            SPassReport report;
            if (bBackward) {
                fx.Root()->m_timeFinish = days.Day(nFirst + nEnd - 1) + 17 * H;
                BuildRightTime(fx.Root(), 2, &report);
            } else {
                BuildLeftTime(fx.Root(), 2, Oct(14), &report);
            }
            CPPUNIT_ASSERT_MESSAGE(strPass + ": no cycle", !report.m_bCycle);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strPass + ": chains", 0, report.m_nChainLimitHits);
            CheckGroupLinks(net, serials);
            const std::vector<int>& starts = bBackward ? greatest : least;
            for (size_t i = 0; i < tasks.size(); ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strPass + " T" + std::to_string(i) + " start",
                                             Text(days.Day(nFirst + starts[i]) + 8 * H), Text(tasks[i]->m_timeStart));
        }
    }

    // A begun task of an incompatibility group that the temporary ordering link now violates:
    // the control-time step deletes that link, which must leave the group's temporary list
    // too (it was freed a second time there).
    void testControlTimeDeletesTemporaryLinkOnce()
    {
        CModelFixture fx;
        fx.Root()->m_timeStart = Oct(1);
        fx.Root()->m_timeStatus = Oct(1, 17);
        CTask* pA = fx.AddTask(fx.Root(), 2, Oct(1, 8), 8 * H);
        CTask* pB = fx.AddTask(fx.Root(), 3, Oct(1, 13), 8 * H);
        pB->SetPercent(0.5);
        CIncompatibl* pGroup = new CIncompatibl;
        fx.Root()->m_incompatibls.AddTail(pGroup);
        pGroup->AddTask(pA);
        pGroup->AddTask(pB);
        fx.Root()->BuildSplitTimeSheet();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("temporary links gone", qsizetype(0), fx.Root()->m_serialsIncompatibl.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), pB->m_serialsPrevious.GetCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), pA->m_serialsNext.GetCount());
        // The driver runs again on the same project without trouble.
        fx.Root()->BuildSplitTimeSheet();
        fx.Root()->RebuildTime(3, true);
    }

    // Generated networks of every link type, every delay kind, no-delay chains, fixed tasks
    // and milestones: after mode 3 the plan equals the textbook forward pass, every link
    // holds in both plans, the latest finish is never before the earliest, a second pass
    // moves nothing.
    void testGeneratedNetworks()
    {
        std::mt19937 random(20261213);
        for (int nNetwork = 0; nNetwork < 1000; ++nNetwork) {
            SGenNetwork net = Generate(random);
            CModelFixture fx;
            Build(fx, net);
            const std::string strNet = "network " + std::to_string(nNetwork) + ": " + Describe(net);

            SPassReport report;
            fx.Root()->RebuildTime(3, true, &report);
            CPPUNIT_ASSERT_MESSAGE(strNet + " no cycle", !report.m_bCycle);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strNet + " chains", 0, report.m_nChainLimitHits);
            std::vector<int> starts, finishes;
            TextbookForward(net, starts, finishes);
            int nLast = 0;
            for (size_t i = 0; i < net.tasks.size(); ++i) {
                const CTask* pTask = net.tasks[i].pTask;
                const std::string strTask = strNet + " T" + std::to_string(i);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " start", Text(TimeOfPoint(starts[i])), Text(pTask->m_timeStart));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " finish", Text(TimeOfPoint(finishes[i])),
                                             Text(pTask->m_timeFinish));
                nLast = std::max(nLast, finishes[i]);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strNet + " project finish", Text(TimeOfPoint(nLast)),
                                         Text(fx.Root()->m_timeFinish));
            for (const SGenLink& link : net.links)
                CPPUNIT_ASSERT_MESSAGE(strNet + " early plan keeps link " + std::to_string(link.a) + "->" +
                                           std::to_string(link.b),
                                       LinkHolds(link.pSerial));
            const auto early = Plan(net);
            fx.Root()->RebuildTime(3, true);
            CPPUNIT_ASSERT_MESSAGE(strNet + " second forward pass moves nothing", early == Plan(net));

            BuildRightTime(fx.Root(), 2, &report);
            CPPUNIT_ASSERT_MESSAGE(strNet + " backward: no cycle", !report.m_bCycle);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strNet + " backward chains", 0, report.m_nChainLimitHits);
            for (const SGenLink& link : net.links)
                CPPUNIT_ASSERT_MESSAGE(strNet + " late plan keeps link " + std::to_string(link.a) + "->" +
                                           std::to_string(link.b),
                                       LinkHolds(link.pSerial));
            for (size_t i = 0; i < net.tasks.size(); ++i) {
                const CTask* pTask = net.tasks[i].pTask;
                CPPUNIT_ASSERT_MESSAGE(strNet + " T" + std::to_string(i) + " latest finish " +
                                           Text(pTask->m_timeLatestFinish) + " before earliest " +
                                           Text(early[i].second),
                                       pTask->m_timeLatestFinish >= early[i].second);
                CPPUNIT_ASSERT_MESSAGE(strNet + " T" + std::to_string(i) + " within the project",
                                       pTask->m_timeFinish <= fx.Root()->m_timeFinish);
            }
            const auto late = Plan(net);
            BuildRightTime(fx.Root(), 2);
            CPPUNIT_ASSERT_MESSAGE(strNet + " second backward pass moves nothing", late == Plan(net));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CScheduleDelayTest, "Model");
