#pragma once

#include "BaseCalss/model/Pack.h"

// Calls f for each task of the tree below pPack in the order of CPack::GetAllTasks (the
// pack's own tasks, then each sub-pack's, depth first), without building the list: the
// command bracket and the updates look at every task once or twice per command.
template <class F> void ForEachTask(const CPack* pPack, const F& f)
{
    for (CTask* pTask : pPack->m_tasks)
        f(pTask);
    for (const CPack* pChild : pPack->m_packs)
        ForEachTask(pChild, f);
}
