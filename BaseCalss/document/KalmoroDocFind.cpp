// Select all and find.
#include "BaseCalss/calendar/TimeWindow.h"
#include "BaseCalss/capacity/ResourceInfo.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentEditCommands.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/FindShapeDialog.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/TraceScope.h"

namespace
{

constexpr int nKindSelectAll = 23294;

bool IsResourceView(int t)
{
    return (t >= 4 && t <= 9) || t == 12 || t == 13;
}

} // namespace

bool CDocumentEditCommands::CanSelectAll() const
{
    const CPack* pPack = m_doc.m_pBase->m_pPack ? m_doc.m_pBase->m_pPack : m_doc.m_pBase->m_pMainPack;
    return !pPack->m_tasks.IsEmpty() || !pPack->m_packs.IsEmpty();
}

void CDocumentEditCommands::OnEditSelectAll()
{
    CTraceScope trace(u"CKalmoroDoc::OnEditSelectAll");
    if (!m_doc.BeginCommand(nKindSelectAll))
        return;
    if (CDocumentView* pView = m_doc.GetFirstView())
        pView->SendMessageParams(CDocumentView::nMsgDialogInfo, 0, 0);
    CPack* pPack = m_doc.m_pBase->m_pPack ? m_doc.m_pBase->m_pPack : m_doc.m_pBase->m_pMainPack;
    for (CTask* pTask : pPack->m_tasks)
        m_doc.m_pBase->m_pSelectShapes->AddTail(pTask);
    for (CPack* pSub : pPack->m_packs)
        m_doc.m_pBase->m_pSelectShapes->AddTail(pSub);
    m_doc.EndCommand(nKindSelectAll, false);
}

void CDocumentEditCommands::GetFindCandidates(QList<CTask*>& listTasks, QList<CPack*>& listPacks) const
{
    const CBase& base = *m_doc.m_pBase;
    if (IsResourceView(base.GetControl())) {
        if (!base.m_pResourceInfos)
            return;
        QList<CResourceNode*> nodes;
        base.m_pResourceInfos->m_mapResourceNodes.GetNodes(nodes);
        for (const CResourceNode* pNode : nodes) {
            if (!pNode->m_pInfo)
                continue;
            for (const CTaskInfo* pInfo : pNode->m_pInfo->m_taskInfos)
                if (pInfo->m_pTask && !listTasks.contains(pInfo->m_pTask))
                    listTasks.append(pInfo->m_pTask);
        }
        return;
    }
    CPack* pMain = base.m_pMainPack;
    for (CTask* pTask : pMain->m_tasks)
        listTasks.append(pTask);
    for (CPack* pSub : pMain->m_packs) {
        CTasks tasks;
        pSub->GetAllTasks(tasks);
        for (CTask* pTask : tasks)
            listTasks.append(pTask);
    }
    for (CPack* pSub : pMain->m_packs) {
        listPacks.append(pSub);
        CPacks packs;
        pSub->GetAllPacks(packs);
        for (CPack* pPack : packs)
            listPacks.append(pPack);
    }
    CResourceReference* pPool = pMain->GetReference();
    const CResourceFilter* pFilter = base.GetFilter();
    if (!pFilter)
        return;
    const STimeWindow window{base.m_pSnippet[0], base.m_pSnippet[1]};
    auto hidden = [&](const CShape* pShape) {
        return !pShape->IsFilterIntersect(pPool, *pFilter, &window, base.m_strFilterText);
    };
    listTasks.removeIf(hidden);
    listPacks.removeIf(hidden);
}

void CDocumentEditCommands::OnEditFind()
{
    CTraceScope trace(u"CKalmoroDoc::OnEditFind");
    QList<CTask*> listTasks;
    QList<CPack*> listPacks;
    GetFindCandidates(listTasks, listPacks);
    CFindShapeDialog* pDialog = GetFindShapeDialog();
    qint64 nChosenId = -1;
    const unsigned nPrompt = IsResourceView(m_doc.m_pBase->GetControl()) ? nIdsFindTaskPrompt : nIdsFindPrompt;
    if (!pDialog || !pDialog->Find(nPrompt, listTasks, listPacks, nChosenId) || nChosenId == -1)
        return;
    // Posted by id: the view looks the element up again when the request arrives.
    for (const CTask* pTask : listTasks) {
        if (pTask->m_nId == nChosenId) {
            if (CDocumentView* pView = m_doc.GetFirstView())
                pView->PostMessage(CDocumentView::nMsgEditTask, quint64(nChosenId));
            return;
        }
    }
    for (const CPack* pPack : listPacks) {
        if (pPack->m_nId == nChosenId) {
            if (CDocumentView* pView = m_doc.GetFirstView())
                pView->PostMessage(CDocumentView::nMsgEditPack, quint64(nChosenId));
            return;
        }
    }
}
