#include "BaseCalss/resources/TreeResources.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskReadAhead.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"

#include <unordered_set>
#include <utility>

namespace
{
// The walk of CPack::AddResourcesToFilter in mode 0 from a root pack. Sets of what the filter
// lists answer the repeats; the filter's maps keep their few buckets (a saved filter is
// written in their order). A task's part of its packs' shared machines and machine roles is
// listed by those packs before the task is reached, so it adds nothing here.
class CTreeResources
{
public:
    explicit CTreeResources(CResourceFilter& filter) : m_filter(filter)
    {
        for (const auto& entry : std::as_const(filter.GetMapCalendars()))
            m_calendars.insert(entry.key);
        for (int nKind = 0; nKind < g_nPoolKindCount; ++nKind) {
            for (const auto& entry : std::as_const(filter.GetMapResources(nKind)))
                m_ids[nKind].insert(entry.key);
        }
    }

    void AddPack(const CPack* pPack)
    {
        if (pPack->m_nCalendarId != 0)
            AddCalendar(pPack->m_nCalendarId);
        if (pPack->m_nCategoryId != 0)
            AddResource(6, pPack->m_nCategoryId);
        if (pPack->m_nStatusId != 0)
            AddResource(7, pPack->m_nStatusId);
        if (pPack->m_nCustomerId != 0)
            AddResource(8, pPack->m_nCustomerId);
        for (int nKind = 0; nKind < 6; ++nKind) {
            for (const CResourceShared* pShared : pPack->m_resourceShareds[nKind])
                AddResource(nKind, pShared->m_nId);
        }
        CTaskReadAhead ahead(pPack->m_tasks, CTaskReadAhead::EReads::lists);
        for (const CTask* pTask : pPack->m_tasks) {
            ahead.Next();
            if (pTask->m_nCalendarId != 0)
                AddCalendar(pTask->m_nCalendarId);
            for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
                for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind))
                    AddResource(nKind, pVirtual->GetId());
            }
        }
        for (const CPack* pChild : pPack->m_packs)
            AddPack(pChild);
    }

private:
    void AddCalendar(int nId)
    {
        if (m_calendars.insert(nId).second)
            m_filter.AddCalendar(nId);
    }
    void AddResource(int nKind, int nId)
    {
        if (m_ids[nKind].insert(nId).second)
            m_filter.AddResource(nKind, nId, 1);
    }

    CResourceFilter& m_filter;
    std::unordered_set<int> m_calendars;
    std::unordered_set<int> m_ids[g_nPoolKindCount];
};
} // namespace

void AddTreeResourcesToFilter(const CPack* pPack, CResourceFilter& filter)
{
    if (pPack->m_pParent) {
        pPack->AddResourcesToFilter(filter, 0);
        return;
    }
    CTreeResources(filter).AddPack(pPack);
}
