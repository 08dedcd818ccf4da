#include "platform/ui/ProgramTimers.h"

#include "platform/ui/WindowTimers.h"

#include <algorithm>

namespace
{
std::vector<CWindowTimers*>& Registered()
{
    static std::vector<CWindowTimers*> listTimers;
    return listTimers;
}
} // namespace

void CProgramTimers::Register(CWindowTimers* pTimers)
{
    Registered().push_back(pTimers);
}

void CProgramTimers::Unregister(CWindowTimers* pTimers)
{
    std::erase(Registered(), pTimers);
}

int CProgramTimers::DispatchDue()
{
    // A handler may create or destroy timer owners: work on a copy, and skip owners gone.
    const std::vector<CWindowTimers*> listTimers = Registered();
    int nRan = 0;
    for (CWindowTimers* pTimers : listTimers) {
        if (std::find(Registered().begin(), Registered().end(), pTimers) != Registered().end())
            nRan += pTimers->FireDue();
    }
    return nRan;
}

std::vector<CProgramTimers::SRunning> CProgramTimers::GetRunning()
{
    std::vector<SRunning> listRunning;
    for (const CWindowTimers* pTimers : Registered()) {
        for (unsigned nId : pTimers->GetActiveIds())
            listRunning.push_back({pTimers, nId, pTimers->GetInterval(nId)});
    }
    return listRunning;
}
