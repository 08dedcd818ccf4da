#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/ResourcePoolCheck.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/TraceScope.h"

namespace
{
constexpr int nKindChangeResource = 23299;

QHash<int, int> SelectedIds(const CMapResources& map)
{
    QHash<int, int> ids;
    for (const auto& entry : map) {
        if (entry.value != 0)
            ids.insert(entry.key, 1);
    }
    return ids;
}

void RemoveAssignment(CTask* pTask, int nKind, int nId)
{
    CResourceVirtuals& list = pTask->m_resource.EditResourceVirtuals(nKind);
    for (CResourceVirtual* pVirtual : list) {
        if (pVirtual->GetId() == nId) {
            list.RemoveVirtual(pVirtual);
            return;
        }
    }
}
} // namespace

bool CKalmoroDoc::ApplyResourcePoolChange()
{
    CTraceScope trace(u"CKalmoroDoc::ApplyResourcePoolChange");
    if (!BeginCommand(nKindChangeResource))
        return false;
    CPack* pMain = m_pBase->m_pMainPack;
    CResourceFilter missing;
    CollectProjectPoolUse(this, missing);
    CResourceReference* pPool = pMain->GetReference();
    if (pPool) {
        missing.UnselectPoolCalendars(pPool);
        missing.UnselectPoolResources(pPool);
        for (int nKind = 0; nKind < g_nPoolKindCount; ++nKind) {
            const QHash<int, int> ids = SelectedIds(missing.GetMapResources(nKind));
            if (!ids.isEmpty())
                pMain->ClearDeletedReferenceIds(nKind, ids);
        }
        const QHash<int, int> calendars = SelectedIds(missing.GetMapCalendars());
        if (!calendars.isEmpty())
            pMain->ClearDeletedReferenceIds(9, calendars);
        QList<CPack::SResourceUseRecord> listOutside;
        pMain->GetEmployeesOutsideWorkDates(&listOutside);
        for (const CPack::SResourceUseRecord& record : listOutside)
            RemoveAssignment(record.pTask, record.nKind, record.nId);
        if (pMain->m_nCalendarId == 0)
            pMain->m_nCalendarId = pPool->GetFirstCalendarId();
        pMain->AdjustStepTimeToReference();
    }
    pMain->RebuildTime(3, true);
    for (CResourceFilter* pFilter :
         {m_pBase->m_pFilterTask, m_pBase->m_pFilterResource, m_pBase->m_pFilterFavorit, m_pBase->m_pFilterAdd}) {
        if (pFilter)
            pFilter->UpdateUsedResources(pMain, true);
    }
    if (!EndCommand(nKindChangeResource, false))
        return false;
    m_pBase->m_pCommandHistory->ClearUndo();
    m_pBase->m_pCommandHistory->ClearRedo();
    return true;
}
