// Deleting elements, and creating and deleting dependencies inside the open project.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/MoveShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpSisLink.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"

#include <QSet>

namespace
{
constexpr int nKindDeletePack = 23214;
constexpr int nKindDeleteTask = 23221;
constexpr int nKindLinkCreate = 23244; // + link type
constexpr int nKindLinkDelete = 23216; // + link type

// The shared state holds no pointer to the element or anything below it once it is deleted:
// the selection, the edit pointers, the filters' kept elements and the current pack.
void ForgetSubtree(CKalmoroDoc& doc, CShape* pShape)
{
    QSet<const CShape*> gone = {pShape};
    if (pShape->IsPack()) {
        CShapes below;
        static_cast<CPack*>(pShape)->GetAllShapes(below);
        for (const CShape* pBelow : below)
            gone.insert(pBelow);
    }
    CBase& base = *doc.m_pBase;
    const auto dropFrom = [&gone](CTypedPtrListPlus<CShape*>& list) {
        CShapes kept;
        for (CShape* pListed : list) {
            if (!gone.contains(pListed))
                kept.AddTail(pListed);
        }
        list.RemoveAll();
        list.AddTail(&kept);
    };
    dropFrom(*base.m_pSelectShapes);
    for (CResourceFilter* pFilter : {base.m_pFilterTask, base.m_pFilterResource, base.m_pFilterFavorit,
                                     base.m_pFilterAdd}) {
        if (pFilter)
            dropFrom(pFilter->m_listShapes);
    }
    const CSerial* pSerial = base.m_pEditSerial;
    if (gone.contains(base.m_pEditTask) || gone.contains(base.m_pEditPack) ||
        (pSerial && (gone.contains(pSerial->m_pStart) || gone.contains(pSerial->m_pFinish))))
        base.ClearEditPointers();
    if (gone.contains(base.m_pPack))
        base.m_pPack = base.m_pMainPack;
}

CTask* FindEnd(CKalmoroDoc& doc, SMcpRequest& request, const char16_t* pszKey)
{
    return McpFindTaskByNumber(doc, McpArgString(request.arguments, pszKey), QString::fromUtf16(pszKey),
                               request.strError, 0);
}

// The delay of a link in seconds: a positive part of a step is rounded up to the step.
qint64 RoundedDelay(qint64 nSeconds, qint64 nStep)
{
    if (nStep <= 0)
        return nSeconds;
    const qint64 nRemainder = nSeconds % nStep;
    return nRemainder > 0 ? nSeconds - nRemainder + nStep : nSeconds;
}

// The projects of the two tasks of a portfolio link differ.
bool IsCrossProject(const CPack& main, const CTask& first, const CTask& second)
{
    return main.m_bPortfolio && first.GetProject() != second.GetProject();
}

void DeleteElement(CKalmoroDoc* pDoc, SMcpRequest* pRequest, int nOnlyKind)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const QString strUuid = McpArgString(request.arguments, u"uuid");
    if (strUuid.isEmpty()) {
        request.strError = CMcpText::Load(34302);
        return;
    }
    CPack& main = *McpMainPack(doc);
    CShape* pShape = main.GetShapeByUUID(strUuid);
    if (!pShape) {
        request.strError = CMcpText::Format(34267, strUuid);
        return;
    }
    if (pShape == &main) {
        request.strError = CMcpText::Load(34303);
        return;
    }
    const bool bPack = pShape->IsPack();
    if (nOnlyKind == 1 && bPack) {
        request.strError = CMcpText::Format(34304, strUuid);
        return;
    }
    if (nOnlyKind == 2 && !bPack) {
        request.strError = CMcpText::Format(34305, strUuid);
        return;
    }
    const int nKind = bPack ? nKindDeletePack : nKindDeleteTask;
    if (!McpBeginCommand(doc, request, nKind, request.strName))
        return;
    CMcpJson answer = CMcpJson::object();
    answer["deleted"] = McpJsonString(strUuid);
    CShapes row;
    row.AddTail(pShape);
    ClearSubItemOfParents(row);
    ForgetSubtree(doc, pShape);
    pShape->m_pParent->RemoveShape(pShape);
    delete pShape;
    McpEndCommand(doc, request, nKind, request.strName, answer);
}
} // namespace

void McpElementDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    DeleteElement(pDoc, pRequest, 0);
}

void McpTaskDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    DeleteElement(pDoc, pRequest, 1);
}

void McpSubprojectDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    DeleteElement(pDoc, pRequest, 2);
}

void McpTaskDependencyCreate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const CMcpJson& arguments = request.arguments;
    CTask* pStart = FindEnd(doc, request, u"predecessorUuid");
    if (!pStart)
        return;
    CTask* pFinish = FindEnd(doc, request, u"successorUuid");
    if (!pFinish)
        return;
    if (pStart == pFinish) {
        request.strError = CMcpText::Load(34306);
        return;
    }
    int nType = 0;
    const QString strType = McpArgString(arguments, u"type");
    if (!McpDependencyTypeFromName(strType, nType, request.strError))
        return;
    // The model's own checks (a link twice, a started task, a cycle, a group conflict) hold
    // for links between the projects of a portfolio as well.
    CPack& main = *McpMainPack(doc);
    SSerialCheckMessage reason;
    if (!main.CheckNewSerial(pStart, pFinish, nType, reason)) {
        request.strError = reason.GetText();
        return;
    }
    const QString strKind = McpArgString(arguments, u"dependencyDistanceType");
    int nDelayKind = 0;
    if (strKind == u"calendar") {
        nDelayKind = 1;
    } else if (strKind == u"relative") {
        nDelayKind = 2;
    } else if (!strKind.isEmpty() && strKind != u"absolute") {
        request.strError = CMcpText::Format(34307, strKind);
        return;
    }
    const double dDistance = McpArgNumber(arguments, u"dependencyDistanceHours", 0.0);
    qint64 nSeconds = 0;
    if (nDelayKind != 2 && !McpArgHoursAsSeconds(request, u"dependencyDistanceHours", 0, nSeconds))
        return;
    if (IsCrossProject(main, *pStart, *pFinish)) {
        // A link between projects lives on the integration server; it is never created only
        // in the open document, and it comes into the document by the reload of the links.
        if (doc.m_pBase->m_typeSource != 6)
            request.strError = CMcpText::Load(34694);
        else if (nType == 1)
            request.strError = CMcpText::Format(34695, McpDependencyTypeName(nType));
        else if (nDelayKind != 0)
            request.strError = CMcpText::Format(34696, strKind);
        else
            McpSisCreateCrossProjectLink(doc, request, pStart, pFinish, nType, nKindLinkCreate + nType, nSeconds,
                                         McpArgPresent(arguments, u"dependencyDistanceHours"));
        return;
    }
    const QString strTool = QStringLiteral("velmorax_task_dependency_create");
    const int nKind = nKindLinkCreate + nType;
    if (!McpBeginCommand(doc, request, nKind, strTool))
        return;
    auto* pSerial = new CSerial(pStart, pFinish, nType);
    pSerial->m_nTypeDelay = nDelayKind;
    if (nDelayKind == 2)
        pSerial->m_dDelayRelative = dDistance;
    else
        pSerial->m_nDelayTime = RoundedDelay(nSeconds, pStart->GetConfig()->m_nStepTime);
    pSerial->GetCommonPack()->AddSerial(pSerial);
    // The forward pass's network serves the bracket end's passes over the same tree (the
    // bracket ends the keeping before a roll-back or its idle work); where the bracket end's
    // walk writes every task's path weights, the pass leaves them.
    CPassNetworkScope networks;
    PassRebuildTime(&main, 0, true, !doc.CanFuseFloatPasses(nKind));
    CMcpJson answer = CMcpJson::object();
    answer["predecessorUuid"] = McpJsonString(pStart->GetUUID());
    answer["successorUuid"] = McpJsonString(pFinish->GetUUID());
    answer["type"] = McpJsonString(McpDependencyTypeName(nType));
    McpEndCommand(doc, request, nKind, strTool, answer);
}

void McpTaskDependencyDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    CTask* pStart = FindEnd(doc, request, u"predecessorUuid");
    if (!pStart)
        return;
    CTask* pFinish = FindEnd(doc, request, u"successorUuid");
    if (!pFinish)
        return;
    const bool bType = McpArgPresent(request.arguments, u"type");
    int nType = 0;
    if (bType && !McpDependencyTypeFromName(McpArgString(request.arguments, u"type"), nType, request.strError))
        return;
    CSerial* pFound = nullptr;
    for (CSerial* pSerial : pStart->m_serialsNext) {
        if (pSerial->m_pFinish == pFinish && (!bType || pSerial->m_nTypeLink == nType)) {
            pFound = pSerial;
            break;
        }
    }
    if (!pFound) {
        request.strError = CMcpText::Load(34308);
        return;
    }
    const QString strTool = QStringLiteral("velmorax_task_dependency_delete");
    const int nKind = nKindLinkDelete + pFound->m_nTypeLink;
    if (!McpBeginCommand(doc, request, nKind, strTool))
        return;
    CMcpJson answer = CMcpJson::object();
    answer["deleted"] = McpJsonString(McpDependencyTypeName(pFound->m_nTypeLink));
    if (doc.m_pBase->m_pEditSerial == pFound)
        doc.m_pBase->ClearEditPointers();
    pFound->GetCommonPack()->RemoveSerial(pFound);
    delete pFound;
    McpEndCommand(doc, request, nKind, strTool, answer);
}
