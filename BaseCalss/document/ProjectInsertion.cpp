#include "BaseCalss/document/ProjectInsertion.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/Logger.h"
#include "foundation/TraceScope.h"
#include "platform/Archive.h"
#include "platform/DiskFile.h"
#include "platform/Exception.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int nReadBufferSize = 4096;
// Archives before this schema kept neither parents nor links where they belong.
constexpr unsigned nSchemaParentsKept = 111;

// The pack and every pack below it.
void CollectPacks(CPack* pPack, std::vector<CPack*>& vecPacks)
{
    vecPacks.push_back(pPack);
    for (CPack* pSub : pPack->m_packs)
        CollectPacks(pSub, vecPacks);
}

// Children of the pack at or after the outline number move up by nCount.
void MakeRoom(CPack& pack, qint64 nWbsCode, qint64 nCount)
{
    for (CTask* pTask : pack.m_tasks) {
        if (pTask->m_nWbsCode >= nWbsCode)
            pTask->m_nWbsCode += nCount;
    }
    for (CPack* pSub : pack.m_packs) {
        if (pSub->m_nWbsCode >= nWbsCode)
            pSub->m_nWbsCode += nCount;
    }
}
} // namespace

bool CProjectInsertion::ReadProjectFile(const QString& strPath, CPack* pInsert)
{
    CTraceScope trace(u"CProjectInsertion::ReadProjectFile");
    try {
        CDiskFile file(strPath, CFile::modeRead | CFile::shareExclusive);
        CArchive ar(&file, CArchive::load, nReadBufferSize);
        CMapShapes mapShapes;
        const bool bRead = pInsert->Serialize(ar, &mapShapes, true, true);
        const unsigned nSchema = ar.GetSchema();
        ar.Abort();
        file.Close();
        if (!bRead) {
            theLogger.Log(1000, u"Inserting %s: not a project file", strPath);
            return false;
        }
        if (nSchema < nSchemaParentsKept) {
            pInsert->RelinkParents();
            pInsert->RehomeSerials();
        }
    } catch (const CException& error) {
        theLogger.Log(1000, u"Inserting %s: reading failed: %s", strPath, error.GetErrorMessage());
        return false;
    }
    if (pInsert->GetMaxIdByWalk() > nMaxKeptId) {
        ArrangeNumber(pInsert);
        pInsert->SortChildren();
    }
    pInsert->InvalidateIndex();
    return true;
}

qint64 CProjectInsertion::GetEarliestStart(const CPack* pTarget)
{
    return pTarget->GetChildStartBound();
}

void CProjectInsertion::Schedule(CPack* pInsert, const CPack* pTarget, bool bAsSubproject, qint64 tInsertStart,
                                 qint64 nWbsCode, QPoint point)
{
    CTraceScope trace(u"CProjectInsertion::Schedule");
    if (bAsSubproject) {
        BuildLeftTime(pInsert, 0, pInsert->GetStartTime());
    } else {
        // The read project's start is the frame of its tasks: they go from the insertion
        // start, earlier or later than the project's own.
        if (tInsertStart != 0)
            pInsert->m_timeStart = tInsertStart;
        BuildLeftTime(pInsert, 1, tInsertStart);
    }

    pInsert->m_nWbsCode = nWbsCode;
    pInsert->m_pointPert.x = point.x();
    pInsert->m_pointPert.y = point.y();
    if (const CConfig* pConfig = pTarget->GetConfig();
        pConfig && pInsert->m_config.Peek().m_nStepTime != pConfig->m_nStepTime)
        pInsert->m_config.Get().m_nStepTime = pConfig->m_nStepTime;
    pInsert->RenewUUID();

    pInsert->BuildIncompatiblSerials();
    BuildLeftTime(pInsert, 3, GetEarliestStart(pTarget));
    pInsert->ClearIncompatiblSerials();
    pInsert->UpdateTimeFromChildren();
}

void CProjectInsertion::InsertAsSubproject(CPack* pInsert, CPack* pTarget, CPack* pRoot, qint64 nWbsCode)
{
    CTraceScope trace(u"CProjectInsertion::InsertAsSubproject");
    qint64 nNextId = pRoot->GetMaxId() + 1;
    CShapes listShapes;
    pInsert->GetAllShapes(listShapes);
    std::vector<CShape*> vecShapes{pInsert};
    for (CShape* pShape : listShapes)
        vecShapes.push_back(pShape);
    std::stable_sort(vecShapes.begin(), vecShapes.end(),
                     [](const CShape* pFirst, const CShape* pSecond) { return pFirst->m_nId < pSecond->m_nId; });
    for (CShape* pShape : vecShapes)
        pShape->m_nId = nNextId++;
    pInsert->InvalidateIndex();

    MakeRoom(*pTarget, nWbsCode, 1);
    pInsert->m_nWbsCode = nWbsCode;
    if (pInsert->m_nReferenceMode == 0 && pInsert->m_pReference != &g_reference)
        delete pInsert->m_pReference;
    pInsert->m_pReference = nullptr;
    pInsert->m_nReferenceMode = 2;
    pTarget->m_packs.AddTail(pInsert);
    pInsert->m_pParent = pTarget;
    pTarget->RegisterShape(pInsert);
}

QList<CTask*> CProjectInsertion::InsertAsTasks(CPack* pInsert, CPack* pTarget, CPack* pRoot, qint64 nWbsCode)
{
    CTraceScope trace(u"CProjectInsertion::InsertAsTasks");
    std::vector<CPack*> vecPacks;
    CollectPacks(pInsert, vecPacks);
    for (CPack* pPack : vecPacks) {
        while (!pPack->m_serials.IsEmpty())
            pTarget->AddSerial(pPack->m_serials.RemoveHead());
        while (!pPack->m_incompatibls.IsEmpty())
            pTarget->m_incompatibls.AddTail(pPack->m_incompatibls.RemoveHead());
        // Shared resources name tasks that all move into the target: they go along.
        for (int nKind = 0; nKind < 6; ++nKind) {
            CResourceShareds& shareds = pPack->m_resourceShareds[nKind];
            while (!shareds.IsEmpty())
                pTarget->m_resourceShareds[nKind].AddTail(shareds.RemoveHead());
        }
    }

    CTasks listTasks;
    pInsert->GetAllTasksSorted(listTasks);
    QList<CTask*> listInserted;
    listInserted.reserve(listTasks.GetCount());
    qint64 nNextId = pRoot->GetMaxId() + 1;
    qint64 nCode = nWbsCode;
    MakeRoom(*pTarget, nWbsCode, listTasks.GetCount());
    for (CTask* pTask : listTasks) {
        pTask->m_pParent->RemoveShape(pTask);
        pTask->m_nId = nNextId++;
        pTask->m_nWbsCode = nCode++;
        pTask->m_pParent = pTarget;
        pTask->RenewUUID();
        pTarget->m_tasks.AddTail(pTask);
        pTarget->RegisterShape(pTask);
        listInserted.append(pTask);
    }
    delete pInsert;
    return listInserted;
}
