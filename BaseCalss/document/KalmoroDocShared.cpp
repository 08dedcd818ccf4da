// Shared resources of the machine and machine-role views: the selected resource row becomes
// one shared record of the tasks the user picks, or the panel's task gets its own
// assignment back.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/capacity/ResourceInfo.h"
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentCommandDialogs.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "foundation/TraceScope.h"

#include <QSet>

namespace
{
constexpr int nKindShared = 23267;
constexpr int nKindExclusive = 23268;

QList<CTask*> RowTasks(const CResourceInfo& row)
{
    QList<CTask*> list;
    for (const CTaskInfo* pInfo : row.m_taskInfos)
        if (pInfo->m_pTask && !list.contains(pInfo->m_pTask))
            list.append(pInfo->m_pTask);
    return list;
}
} // namespace

int CKalmoroDoc::GetResourceKindOfView(int nViewType)
{
    return CStructureHelper::GetViewResourceKind(nViewType);
}

bool CKalmoroDoc::CanShareResource(bool bShared) const
{
    const int t = m_pBase->GetControl();
    const CResourceInfo* pRow = m_pBase->m_pResourceInfo;
    if ((t != 8 && t != 9) || !pRow)
        return false;
    return bShared ? pRow->m_nSequence == -1 : pRow->m_nSequence != -1;
}

bool CKalmoroDoc::OnResourceShared()
{
    CTraceScope trace(u"CKalmoroDoc::OnResourceShared");
    const CResourceInfo* pRow = m_pBase->m_pResourceInfo;
    CDocumentCommandDialogs* pDialogs = GetDocumentCommandDialogs();
    if (!pRow || !pDialogs)
        return false;
    const int nKind = GetResourceKindOfView(m_pBase->GetControl());
    const int nId = pRow->m_nResourceId;
    CResourceReference* pReference = m_pBase->m_pMainPack->GetReference();
    const QString strCaption = pReference ? pReference->GetResourceName(nKind, nId, 1, 0) : QString();
    const QList<CTask*> listCandidates = RowTasks(*pRow);
    const QString strPreselect = m_pBase->m_pEditTask ? m_pBase->m_pEditTask->GetNumberText() : QString();
    QList<CTask*> listTicked;
    if (!pDialogs->SelectTasks(strCaption, listCandidates, strPreselect, listTicked))
        return false;
    // Only candidates count, each once, in the row's order.
    CTasks tasks;
    for (CTask* pTask : listCandidates)
        if (listTicked.contains(pTask))
            tasks.AddTail(pTask);
    if (tasks.IsEmpty())
        return false;
    if (!BeginCommand(nKindShared))
        return false;
    MakeResourceShared(tasks, nKind, nId);
    return EndCommand(nKindShared, false);
}

bool CKalmoroDoc::OnResourceExclusive()
{
    CTraceScope trace(u"CKalmoroDoc::OnResourceExclusive");
    const CResourceInfo* pRow = m_pBase->m_pResourceInfo;
    CTask* pTask = m_pBase->m_pEditTask;
    if (!pRow || (pRow->m_nKind != 4 && pRow->m_nKind != 5))
        return false;
    const int nKind = pRow->m_nKind;
    const QList<CTask*> listRow = RowTasks(*pRow);
    CTasks rowTasks;
    QSet<qint64> rowIds;
    for (CTask* pRowTask : listRow) {
        rowTasks.AddTail(pRowTask);
        rowIds.insert(pRowTask->m_nId);
    }
    // The record of the row: from the deepest pack holding the row's tasks upwards, the first
    // of the row's resource with exactly the row's tasks.
    CResourceShared* pFound = nullptr;
    CPack* pOwner = nullptr;
    for (CPack* pPack = rowTasks.IsEmpty() ? nullptr : rowTasks.GetCommonPack(); pPack && !pFound;
         pPack = pPack->m_pParent) {
        for (CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
            if (pShared->GetId() != pRow->m_nResourceId || pShared->GetTasks().GetCount() != rowTasks.GetCount())
                continue;
            QSet<qint64> sharedIds;
            for (const CTask* pSharedTask : pShared->GetTasks())
                sharedIds.insert(pSharedTask->m_nId);
            if (sharedIds == rowIds) {
                pFound = pShared;
                pOwner = pPack;
                break;
            }
        }
    }
    if (!pFound || !pTask)
        return false;
    if (!BeginCommand(nKindExclusive))
        return false;
    // A panel task the record does not hold keeps nothing to undo.
    if (!pFound->MakeExclusive(pOwner->GetResourceShareds(nKind), pTask, nKind)) {
        EndCommandUnchanged(nKindExclusive);
        return false;
    }
    return EndCommand(nKindExclusive, false);
}
