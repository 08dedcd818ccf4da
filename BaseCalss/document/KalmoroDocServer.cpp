#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/SerialReach.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

namespace
{

constexpr unsigned nIdsLinkCycle = 25832;

// "number name" of a shape.
QString NumberName(const CShape* pShape)
{
    return pShape->GetNumberText() + u' ' + pShape->m_strName;
}

// The project a task belongs to for the cycle message: its parent pack, or the project of
// the grandparent when that is neither a portfolio nor a combined-project container.
const CShape* TaskProject(const CTask* pTask)
{
    const CPack* pParent = pTask->m_pParent;
    if (!pParent)
        return pTask;
    const CPack* pGrand = pParent->m_pParent;
    if (pGrand && !pGrand->m_bPortfolio && !pGrand->m_bCombine) {
        if (const CPack* pProject = pGrand->GetProject())
            return pProject;
    }
    return pParent;
}

} // namespace

bool CKalmoroDoc::AddDBLinks(bool bReport)
{
    CTraceScope trace(u"CKalmoroDoc::AddDBLinks");
    CPack* pMain = m_pBase->m_pMainPack;
    pMain->m_sortSerials.RemoveAllDelete();
    for (qsizetype i = 0; i < m_aDBLinks.GetSize(); ++i) {
        const CSerial* pRecord = m_aDBLinks.GetAt(i);
        CTask* pStart = pMain->GetTaskByUUID(pRecord->m_strStartUuid);
        CTask* pFinish = pMain->GetTaskByUUID(pRecord->m_strFinishUuid);
        if (!pStart || !pFinish)
            continue;
        if (IsSerialReachable(pMain, pStart, pFinish, false)) {
            if (bReport) {
                const QString strText =
                    FormatResourceString(nIdsLinkCycle, GetSerialTypeName(pRecord->m_nTypeLink),
                                         NumberName(TaskProject(pStart)), NumberName(pStart),
                                         NumberName(TaskProject(pFinish)), NumberName(pFinish));
                McpMessageBoxText(strText, MB_ICONWARNING | MB_OK);
            }
            continue;
        }
        auto* pSerial = new CSerial;
        pSerial->Copy(*pRecord);
        pSerial->m_pStart = pStart;
        pSerial->m_pFinish = pFinish;
        const qint64 nGap = CSerial::GetFinishAnchor(pFinish, pSerial->m_nTypeLink) -
                            CSerial::GetStartAnchor(pStart, pSerial->m_nTypeLink);
        // The gap is a span of plain time: a working-time or relative delay cut to it is held
        // as a plain delay, so that it asks for no more than the gap.
        if (!pSerial->m_nStoredFlag && pSerial->GetDelayTime() > nGap) {
            pSerial->m_nTypeDelay = typeDelayAbsolute;
            pSerial->m_nDelayTime = nGap;
        }
        pMain->AddSerial(pSerial);
    }
    return true;
}

bool CKalmoroDoc::AddDBDocuments()
{
    CTraceScope trace(u"CKalmoroDoc::AddDBDocuments");
    CPack* pMain = m_pBase->m_pMainPack;
    pMain->RemoveAllDocuments();
    for (qsizetype i = 0; i < m_arrDBDocument.GetSize(); ++i) {
        const CDmsDocument* pRecord = m_arrDBDocument.GetAt(i);
        CShape* pOwner = pMain->m_strUUID == pRecord->m_strParentUuid ? pMain
                                                                       : pMain->GetShapeByUUID(pRecord->m_strParentUuid);
        if (!pOwner)
            pOwner = GetPackByProjectId(pRecord->m_nProjectId);
        if (pOwner)
            pOwner->m_arrDBDocument.Add(new CDmsDocument(*pRecord));
    }
    return true;
}

CPack* CKalmoroDoc::GetPackByProjectId(int nProjectId) const
{
    CPack* pMain = m_pBase->m_pMainPack;
    if (!pMain->m_bPortfolio)
        return nProjectId == m_nProjectId ? pMain : nullptr;
    for (auto* pPair = m_mapProjectId.PGetFirstAssoc(); pPair; pPair = m_mapProjectId.PGetNextAssoc(pPair)) {
        if (pPair->value == nProjectId)
            return FindProjectPack(pPair->key);
    }
    return nullptr;
}
