#include "controls/ProgressCtrlEx.h"

#include "platform/TickCount.h"

CProgressCtrlEx::CProgressCtrlEx(QWidget* pParent)
    : QProgressBar(pParent), m_timers([this](unsigned nId) { OnTimer(nId); })
{
}

CProgressCtrlEx::~CProgressCtrlEx()
{
    m_timers.KillAll();
}

void CProgressCtrlEx::BeginDelayedShow(quint32 nDelayMs)
{
    hide();
    const quint32 nNow = GetTickCount();
    m_nStartTick = nNow != 0 ? nNow : 1;
    m_nDelay = nDelayMs;
    m_timers.SetTimer(kShowTimerId, nDelayMs);
}

void CProgressCtrlEx::EndDelayedShow()
{
    m_nStartTick = 0;
    m_timers.KillTimer(kShowTimerId);
    hide();
}

int CProgressCtrlEx::SetPosition(int nPosition)
{
    // Elapsed time as an unsigned difference stays right when the tick count wraps.
    if (m_nStartTick != 0 && quint32(GetTickCount() - m_nStartTick) > m_nDelay)
        ShowNow();
    const int nPrevious = value() < minimum() ? minimum() : value();
    setValue(nPosition);
    return nPrevious;
}

void CProgressCtrlEx::OnTimer(unsigned nId)
{
    if (nId == kShowTimerId)
        ShowNow();
}

void CProgressCtrlEx::ShowNow()
{
    m_nStartTick = 0;
    m_timers.KillTimer(kShowTimerId);
    show();
}
