#pragma once
// Building blocks of the generated projects the benchmarks share: the root over a pool, starting
// (and with its status date) at a time, whose calendar 1 is given back; a sub-pack of the root with
// the next WBS code, a task with its times and duration (effort equal to the duration) at the
// end of a pack, and an assignment (an employee's by default) with full utilisation.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"

namespace bench
{

inline CCalendar* SetUpRoot(CPack* pRoot, CResourceReference* pPool, qint64 timeStart)
{
    pRoot->SetReference(1, pPool);
    pRoot->m_nId = 1;
    pRoot->m_nCalendarId = 1;
    pRoot->m_timeStart = timeStart;
    pRoot->m_timeStatus = timeStart;
    return pPool->GetCalendar(1, 1, 6, 0);
}

inline CPack* AddPack(CPack* pRoot, qint64 nId)
{
    auto* pPack = new CPack;
    pPack->m_nId = nId;
    pPack->m_nWbsCode = pRoot->m_packs.GetCount() + 1;
    pPack->m_nReferenceMode = 2;
    pPack->m_pParent = pRoot;
    pRoot->m_packs.AddTail(pPack);
    return pPack;
}

inline CTask* AddTask(CPack* pPack, qint64 nId, qint64 timeStart, qint64 timeFinish, qint64 nDuration)
{
    auto* pTask = new CTask;
    pTask->m_nId = nId;
    pTask->m_nWbsCode = pPack->m_tasks.GetCount() + 1;
    pTask->m_timeStart = timeStart;
    pTask->m_timeFinish = timeFinish;
    pTask->m_resource.SetDuration(nDuration);
    pTask->m_resource.SetLabourIntensity(nDuration);
    pTask->m_pParent = pPack;
    pPack->m_tasks.AddTail(pTask);
    return pTask;
}

inline void AssignResource(CTask* pTask, int nKind, int nId, int nQuantity, qint64 nVolume)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetQuantity(nQuantity);
    pVirtual->SetUtilization(1.0);
    pVirtual->SetEfficiency(1.0);
    pVirtual->SetProductivity(1.0);
    pVirtual->SetVolume(nVolume);
    pTask->m_resource.EditResourceVirtuals(nKind).InsertSorted(pVirtual);
}

inline void AssignEmployee(CTask* pTask, int nId, qint64 nVolume)
{
    AssignResource(pTask, typeResourceEmployee, nId, 1, nVolume);
}

} // namespace bench
