#include "BaseCalss/model/PlanSnapshot.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/TraceScope.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

void CPlanSnapshot::Capture(const CPack& project)
{
    CTraceScope trace(u"CPlanSnapshot::Capture");
    m_packs.clear();
    m_tasks.clear();
    CPacks packs;
    project.GetAllPacks(packs);
    packs.AddTail(const_cast<CPack*>(&project));
    for (const CPack* pPack : packs) {
        SPack& record = m_packs.emplace_back();
        record.m_strUUID = pPack->m_strUUID;
        record.m_timeStart = pPack->m_timeStart;
        record.m_timeFinish = pPack->m_timeFinish;
        record.m_timeLastFinish = pPack->m_timeLastFinish;
    }

    CTasks tasks;
    project.GetAllTasks(tasks);
    CMemFile file(1 << 20);
    {
        CArchive ar(&file, CArchive::store);
        for (const CTask* pTask : tasks)
            pTask->m_resource.StoreArchive(ar);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    for (const CTask* pTask : tasks) {
        STask& record = m_tasks.emplace_back();
        record.m_strUUID = pTask->m_strUUID;
        record.m_timeStart = pTask->m_timeStart;
        record.m_timeFinish = pTask->m_timeFinish;
        record.m_resource.LoadArchive(ar);
    }
}
