#include "BaseCalss/model/PlanSnapshot.h"

#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/model/CompareFile.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/TraceScope.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <vector>

namespace
{
// The tasks of a tree in GetAllTasks order (a pack's own, then each sub-pack's), without
// a list node per task.
void AppendTreeTasks(const CPack* pPack, std::vector<CTask*>& tasks)
{
    for (CTask* pTask : pPack->m_tasks)
        tasks.push_back(pTask);
    for (const CPack* pChild : pPack->m_packs)
        AppendTreeTasks(pChild, tasks);
}

bool IsNaN(double dValue)
{
    return dValue != dValue;
}

// What CResource::IsEqual answers for a live record and the copy the archive gives back of
// it: the copy holds the same bytes, so the record is unequal only to itself (a NaN among
// the doubles IsEqual compares) or by the period lists' names, which are no part of the
// archive form. One walk instead of comparing the record with itself field by field.
bool EqualsOwnReadBack(const CResource& resource)
{
    if (IsNaN(resource.m_dPhysicalNorm) || IsNaN(resource.m_dPhysicalVolume) || IsNaN(resource.m_dExtraCost) ||
        IsNaN(resource.m_dPaymentCost))
        return false;
    for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
        for (const CResourceVirtual* pVirtual : resource.GetResourceVirtuals(nType)) {
            if (IsNaN(pVirtual->GetUtilization()) || IsNaN(pVirtual->GetUtilizationAdd()) ||
                IsNaN(pVirtual->GetProductivity()) || IsNaN(pVirtual->GetEfficiency()) || IsNaN(pVirtual->GetAmount()))
                return false;
            if (!pVirtual->GetCalendarDisables().m_strName.isEmpty() || !pVirtual->GetTimeSheets().m_strName.isEmpty())
                return false;
        }
    }
    return true;
}
} // namespace

CPlanSnapshot::CResourceMatch::CResourceMatch(const CPlanSnapshot& snapshot)
    : m_snapshot(snapshot), m_pFile(std::make_unique<CCompareFile>()),
      m_pArchive(std::make_unique<CArchive>(m_pFile.get(), CArchive::store))
{
}

CPlanSnapshot::CResourceMatch::~CResourceMatch()
{
    m_pArchive->Abort();
}

bool CPlanSnapshot::CResourceMatch::IsEqual(const STask& plan, const CResource& live)
{
    m_pFile->Expect(m_snapshot.m_resources.constData() + plan.m_nResourceFrom,
                    plan.m_nResourceTo - plan.m_nResourceFrom);
    live.StoreArchive(*m_pArchive);
    m_pArchive->Flush();
    if (m_pFile->IsEqual()) {
        // The same bytes read back give the live record field for field, bit for bit, but
        // for the period lists' names.
        return EqualsOwnReadBack(live);
    }
    // Other bytes may still read back as an equal record (0.0 and -0.0, say).
    CResource copy;
    m_snapshot.LoadResource(plan, copy);
    return copy.IsEqual(live);
}

void CPlanSnapshot::LoadResource(const STask& plan, CResource& resource) const
{
    CMemFile file(m_resources.constData() + plan.m_nResourceFrom, plan.m_nResourceTo - plan.m_nResourceFrom);
    CArchive ar(&file, CArchive::load);
    resource.LoadArchive(ar);
}

void CPlanSnapshot::Capture(const CPack& project)
{
    CTraceScope trace(u"CPlanSnapshot::Capture");
    m_packs.clear();
    m_tasks.clear();
    m_resources.clear();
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

    std::vector<CTask*> tasks;
    tasks.reserve(size_t(project.GetTaskCount()));
    AppendTreeTasks(&project, tasks);
    CMemFile file(1 << 20);
    CArchive ar(&file, CArchive::store);
    for (const CTask* pTask : tasks) {
        STask& record = m_tasks.emplace_back();
        record.m_strUUID = pTask->m_strUUID;
        record.m_timeStart = pTask->m_timeStart;
        record.m_timeFinish = pTask->m_timeFinish;
        record.m_nDuration = pTask->m_resource.GetDuration();
        record.m_nResourceFrom = file.GetPosition();
        pTask->m_resource.StoreArchive(ar);
        ar.Flush();
        record.m_nResourceTo = file.GetPosition();
    }
    ar.Close();
    m_resources = file.Detach();
}
