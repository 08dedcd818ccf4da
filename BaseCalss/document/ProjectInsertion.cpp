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
#include "foundation/FileUtil.h"
#include "foundation/Logger.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/Archive.h"
#include "platform/DiskFile.h"
#include "platform/Exception.h"
#include "platform/FileException.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace
{
constexpr int nReadBufferSize = 4096;
constexpr unsigned nIdsNotInserted = 61760;
constexpr unsigned nIdsNotProject = 61761;
constexpr unsigned nIdsTooNew = 61762;
constexpr unsigned nIdsTooOld = 61763;
constexpr unsigned nIdsDamaged = 61764;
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

// Why a file whose header is no readable project's cannot be inserted.
unsigned HeaderReason(CPack::EArchiveHeader header)
{
    switch (header) {
    case CPack::EArchiveHeader::TooNew:
        return nIdsTooNew;
    case CPack::EArchiveHeader::TooOld:
        return nIdsTooOld;
    default:
        return nIdsNotProject;
    }
}

// The errno of a failed read; a path that names no regular file is refused before any open.
int ReadErrno(const CFileException& error)
{
    if (error.m_lOsError == 0 && error.m_cause == CFileException::invalidFile)
        return ENXIO;
    return error.m_lOsError;
}

// Reads the file's project into the pack; empty when it did, else why not in words. The
// header is checked first, without the archive's own box, so that the refusal is told
// once, with the file's name.
QString ReadArchive(const QString& strPath, CPack* pInsert)
{
    try {
        CDiskFile file(strPath, CFile::modeRead | CFile::shareExclusive);
        CArchive arHeader(&file, CArchive::load, nReadBufferSize);
        const CPack::EArchiveHeader header = CPack::CheckArchiveHeader(arHeader);
        arHeader.Abort();
        if (header != CPack::EArchiveHeader::Project)
            return LoadResourceString(HeaderReason(header));
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, nReadBufferSize);
        CMapShapes mapShapes;
        const bool bRead = pInsert->Serialize(ar, &mapShapes, true, true);
        const unsigned nSchema = ar.GetSchema();
        ar.Abort();
        file.Close();
        if (!bRead)
            return LoadResourceString(nIdsNotProject);
        if (nSchema < nSchemaParentsKept) {
            pInsert->RelinkParents();
            pInsert->RehomeSerials();
        }
        return QString();
    } catch (const CFileException& error) {
        theLogger.Log(1000, u"Inserting %s: %s", strPath, error.GetErrorMessage());
        const QString strReason = FileErrorReason(ReadErrno(error), false);
        return strReason.isEmpty() ? LoadResourceString(nIdsDamaged) : strReason;
    } catch (const CException& error) {
        theLogger.Log(1000, u"Inserting %s: %s", strPath, error.GetErrorMessage());
        return LoadResourceString(nIdsDamaged);
    }
}
} // namespace

bool CProjectInsertion::ReadProjectFile(const QString& strPath, CPack* pInsert, QString* pstrError)
{
    CTraceScope trace(u"CProjectInsertion::ReadProjectFile");
    const QString strReason = ReadArchive(strPath, pInsert);
    if (!strReason.isEmpty()) {
        theLogger.Log(1000, u"Inserting %s: %s", strPath, strReason);
        if (pstrError)
            *pstrError = FormatResourceString(nIdsNotInserted, strPath, strReason);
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
