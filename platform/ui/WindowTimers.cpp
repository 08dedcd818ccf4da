#include "platform/ui/WindowTimers.h"

#include <QTimer>

CWindowTimers::CWindowTimers(std::function<void(unsigned)> onTimer) : m_onTimer(std::move(onTimer)) {}

CWindowTimers::~CWindowTimers() = default;

void CWindowTimers::SetTimer(unsigned nId, unsigned nElapseMs)
{
    std::unique_ptr<QTimer>& pTimer = m_mapTimers[nId];
    if (!pTimer) {
        pTimer = std::make_unique<QTimer>();
        QObject::connect(pTimer.get(), &QTimer::timeout, pTimer.get(), [this, nId] {
            if (m_onTimer)
                m_onTimer(nId);
        });
    }
    pTimer->start(int(nElapseMs));
}

bool CWindowTimers::KillTimer(unsigned nId)
{
    const auto it = m_mapTimers.find(nId);
    if (it == m_mapTimers.end() || !it->second->isActive())
        return false;
    it->second->stop();
    return true;
}

void CWindowTimers::KillAll()
{
    for (auto& [nId, pTimer] : m_mapTimers)
        pTimer->stop();
}

bool CWindowTimers::IsActive(unsigned nId) const
{
    const auto it = m_mapTimers.find(nId);
    return it != m_mapTimers.end() && it->second->isActive();
}

int CWindowTimers::GetInterval(unsigned nId) const
{
    return IsActive(nId) ? m_mapTimers.at(nId)->interval() : -1;
}
