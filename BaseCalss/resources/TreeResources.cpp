#include "BaseCalss/resources/TreeResources.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskReadAhead.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace
{
// A set of ids in one flat table (open addressing, linear probing): a project names a few
// hundred ids per kind and asks for each once per assignment, so the table stays in the
// processor's cache where a node per id would not.
class CIdSet
{
public:
    // Whether the id was not in the set; it is from now on.
    bool Insert(int nId)
    {
        if (2 * (m_nUsed + 1) > m_slots.size())
            Grow();
        const qint64 nKey = nId;
        for (size_t nAt = Slot(nKey);; nAt = (nAt + 1) & (m_slots.size() - 1)) {
            if (m_slots[nAt] == nKey)
                return false;
            if (m_slots[nAt] == nEmpty) {
                m_slots[nAt] = nKey;
                ++m_nUsed;
                return true;
            }
        }
    }

private:
    static constexpr qint64 nEmpty = std::numeric_limits<qint64>::min();

    size_t Slot(qint64 nKey) const
    {
        return size_t((quint64(nKey) * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
    }
    void Grow()
    {
        std::vector<qint64> old(std::max<size_t>(64, 2 * m_slots.size()), nEmpty);
        old.swap(m_slots);
        m_nUsed = 0;
        for (const qint64 nKey : old)
            if (nKey != nEmpty)
                Insert(int(nKey));
    }

    std::vector<qint64> m_slots;
    size_t m_nUsed = 0;
};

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
            m_calendars.Insert(entry.key);
        for (int nKind = 0; nKind < g_nPoolKindCount; ++nKind) {
            for (const auto& entry : std::as_const(filter.GetMapResources(nKind)))
                m_ids[nKind].Insert(entry.key);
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
        if (m_calendars.Insert(nId))
            m_filter.AddCalendar(nId);
    }
    void AddResource(int nKind, int nId)
    {
        if (m_ids[nKind].Insert(nId))
            m_filter.AddResource(nKind, nId, 1);
    }

    CResourceFilter& m_filter;
    CIdSet m_calendars;
    CIdSet m_ids[g_nPoolKindCount];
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
