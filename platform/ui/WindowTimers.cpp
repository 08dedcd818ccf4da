#include "platform/ui/WindowTimers.h"

#include "platform/ui/ProgramTimers.h"

#include <QTimer>

CWindowTimers::CWindowTimers(std::function<void(unsigned)> onTimer) : m_onTimer(std::move(onTimer))
{
    CProgramTimers::Register(this);
}

CWindowTimers::~CWindowTimers()
{
    CProgramTimers::Unregister(this);
}

void CWindowTimers::SetTimer(unsigned nId, unsigned nElapseMs)
{
    STimer& timer = m_mapTimers[nId];
    if (!timer.pTimer) {
        timer.pTimer = std::make_unique<QTimer>();
        QObject::connect(timer.pTimer.get(), &QTimer::timeout, timer.pTimer.get(), [this, nId] { Fire(nId); });
    }
    timer.pTimer->start(int(nElapseMs));
    timer.deadline = QDeadlineTimer(qint64(nElapseMs));
}

bool CWindowTimers::KillTimer(unsigned nId)
{
    const auto it = m_mapTimers.find(nId);
    if (it == m_mapTimers.end() || !it->second.pTimer->isActive())
        return false;
    it->second.pTimer->stop();
    return true;
}

void CWindowTimers::KillAll()
{
    for (auto& [nId, timer] : m_mapTimers)
        timer.pTimer->stop();
}

bool CWindowTimers::IsActive(unsigned nId) const
{
    const auto it = m_mapTimers.find(nId);
    return it != m_mapTimers.end() && it->second.pTimer->isActive();
}

int CWindowTimers::GetInterval(unsigned nId) const
{
    return IsActive(nId) ? m_mapTimers.at(nId).pTimer->interval() : -1;
}

std::vector<unsigned> CWindowTimers::GetActiveIds() const
{
    std::vector<unsigned> listIds;
    for (const auto& [nId, timer] : m_mapTimers) {
        if (timer.pTimer->isActive())
            listIds.push_back(nId);
    }
    return listIds;
}

int CWindowTimers::FireDue()
{
    std::vector<unsigned> listDue;
    for (const auto& [nId, timer] : m_mapTimers) {
        if (timer.pTimer->isActive() && timer.deadline.hasExpired())
            listDue.push_back(nId);
    }
    int nRan = 0;
    for (unsigned nId : listDue) {
        // The handler may have killed it meanwhile.
        if (!IsActive(nId))
            continue;
        STimer& timer = m_mapTimers[nId];
        timer.pTimer->start(timer.pTimer->interval());
        Fire(nId);
        ++nRan;
    }
    return nRan;
}

void CWindowTimers::Fire(unsigned nId)
{
    const auto it = m_mapTimers.find(nId);
    if (it != m_mapTimers.end())
        it->second.deadline = QDeadlineTimer(qint64(it->second.pTimer->interval()));
    if (m_onTimer)
        m_onTimer(nId);
}
