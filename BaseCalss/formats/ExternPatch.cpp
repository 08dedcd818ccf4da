// Applying the integration server's patch document to a loaded project.
#include "BaseCalss/formats/ExternPatch.h"
#include "BaseCalss/formats/ProjectXml.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"

#include <algorithm>

namespace {

// False when the subproject would nest deeper below the project than CPack::nMaxDepth;
// nothing of it is read then.
bool AddSubproject(const CXmlNode& element, CPack* pProject, CMapShapes& mapShapes)
{
    CPack* pParent = dynamic_cast<CPack*>(pProject->GetShapeByUUID(GetAttributStringXML(element, u"parent_uuid")));
    if (pParent == nullptr)
        return true;
    if (const int nRoom = CPack::nMaxDepth - pParent->GetDepth(); GetProjectXmlLevels(element, nRoom) > nRoom)
        return false;
    const qint64 nWbsCode = pParent->GetMaxChildWbsCode() + 1;
    auto* pPack = new CPack;
    pPack->m_pParent = pParent;
    pParent->m_packs.AddTail(pPack);
    LoadProjectXml(pPack, element, &mapShapes);
    pPack->m_pParent = pParent;
    // The new subproject plans with its project's pool: an own pool copy is dropped.
    if (pPack->m_nReferenceMode == 0)
        delete pPack->m_pReference;
    pPack->m_pReference = nullptr;
    pPack->m_nReferenceMode = 2;
    pProject->InvalidateIndex();
    pPack->SetId(pProject->GetMaxId() + 1);
    pPack->m_nWbsCode = nWbsCode;
    if (pPack->m_timeStart == 0)
        pPack->m_timeStart = pParent->m_timeStart;
    if (pPack->m_timeFinish == 0)
        pPack->m_timeFinish = pPack->m_timeStart;
    return true;
}

bool AddTask(const CXmlNode& element, CPack* pProject)
{
    const QString strUUID = GetAttributStringXML(element, u"uuid");
    CTask* pTask = nullptr;
    for (CTask* pOwn : pProject->m_tasks)
        if (pOwn->GetUUID() == strUUID) {
            pTask = pOwn;
            break;
        }
    if (pTask == nullptr)
        pTask = pProject->GetTaskByUUID(strUUID);
    if (pTask == nullptr)
        return false;
    pTask->SetId(pProject->GetMaxId() + 1);
    CPack* pParent = pTask->m_pParent;
    if (pParent)
        pTask->m_nWbsCode = pParent->GetMaxChildWbsCode(pTask) + 1;
    qint64 timeStart = pTask->m_timeStart;
    if (timeStart == 0 && pParent)
        timeStart = pParent->m_timeStart;
    pTask->SetStartTime(pTask->GetValidStartTime(timeStart));
    if (pTask->GetDuration() > 0) {
        pTask->SetFinishTime(pTask->GetCalendarBalanceFinishTime2(pTask->m_timeStart, 1));
    } else if (pTask->m_timeFinish != 0) {
        pTask->SetFinishTime(pTask->GetValidFinishTime(pTask->m_timeFinish));
        pTask->SetDuration(pTask->GetWorkDuration(pTask->m_timeStart, pTask->m_timeFinish));
    }
    return true;
}

} // namespace

void BuildExternPatch(const CXmlDocument& doc, CPack* pPack, SExternPatchCounts& counts)
{
    CTraceScope scope(u"BuildExternPatch");
    if (pPack == nullptr)
        return;
    CMapShapes mapShapes(16411, 10);
    for (const CXmlNode element : doc.SelectNodes(u"patch/add_subproject"))
        if (!AddSubproject(element, pPack, mapShapes))
            ++counts.m_nSubprojectsTooDeep;
    for (const CXmlNode element : doc.SelectNodes(u"patch/add_task"))
        if (AddTask(element, pPack))
            ++counts.m_nTasksAdded;
    for (const CXmlNode element : doc.SelectNodes(u"patch//patch_task")) {
        if (CTask* pTask = pPack->GetTaskByUUID(GetAttributStringXML(element, u"uuid"))) {
            pTask->LoadPatchXML(element);
            ++counts.m_nTasksPatched;
        }
    }
    for (const CXmlNode element : doc.SelectNodes(u"patch//patch_subproject"))
        if (CPack* pSub = pPack->GetPackByUUID(GetAttributStringXML(element, u"uuid")))
            pSub->LoadPatchXml(element);
    BuildSerial(pPack, counts.m_nSerialsDeleted, counts.m_nSerialsRetimed);
    pPack->RebuildTime(3, true);
}
