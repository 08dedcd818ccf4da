#include "BaseMcp/McpCallWatch.h"

#include "BaseMcp/McpHost.h"
#include "platform/MonotonicClock.h"

#include <atomic>

thread_local CMcpCallWatch* CMcpCallWatch::t_pActive = nullptr;

namespace
{
std::atomic<int> g_nDelayMs{CMcpCallWatch::nDefaultDelayMs};

// The clock is read every few steps only; steps of a few microseconds each stay within a
// millisecond of the delay.
constexpr int nTicksPerCheck = 32;

// The display's percentage after nMs of the busy state: it moves on as long as the call
// runs and never reaches the end, half-way after ten seconds.
int Percent(quint64 nMs)
{
    return int(nMs * 100 / (nMs + 10000));
}
} // namespace

CMcpCallWatch::CMcpCallWatch(CMcpHost* pHost)
    : m_pHost(pHost), m_pOuter(t_pActive), m_nStart(CMonotonicClock::Milliseconds()), m_nNextStep(0)
{
    t_pActive = this;
}

CMcpCallWatch::~CMcpCallWatch()
{
    t_pActive = m_pOuter;
    if (m_bShown && m_pHost)
        m_pHost->EndBusyState();
}

int CMcpCallWatch::SetDelay(int nMs)
{
    return g_nDelayMs.exchange(nMs);
}

bool CMcpCallWatch::IsBusyShown()
{
    for (const CMcpCallWatch* pWatch = t_pActive; pWatch; pWatch = pWatch->m_pOuter) {
        if (pWatch->m_bShown)
            return true;
    }
    return false;
}

void CMcpCallWatch::Check()
{
    m_nTicks = 0;
    m_nTicksPerCheck = nTicksPerCheck;
    if (!m_pHost)
        return;
    const quint64 nNow = CMonotonicClock::Milliseconds();
    const quint64 nElapsed = nNow - m_nStart;
    if (!m_bShown) {
        if (nElapsed < quint64(g_nDelayMs.load()))
            return;
        m_bShown = true;
        m_nNextStep = nNow + nStepMs;
        m_pHost->BeginBusyState();
        m_pHost->StepBusyState(Percent(nElapsed));
        return;
    }
    if (nNow < m_nNextStep)
        return;
    m_nNextStep = nNow + nStepMs;
    m_pHost->StepBusyState(Percent(nElapsed));
}
