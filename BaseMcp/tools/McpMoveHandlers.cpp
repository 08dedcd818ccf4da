// Moving elements up, down, into another pack or out of their subproject; grouping them
// into a new subproject; a new order of a pack's children.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/MoveShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"

#include <QHash>
#include <QSet>

#include <limits>

namespace
{
constexpr int nKindMoveDown = 23259;
constexpr int nKindMoveUp = 23260;
constexpr int nKindExtract = 23235;
constexpr int nKindMoveInto = 23233;
constexpr int nKindGroup = 23234;
constexpr int nKindReorder = 23313;
const QString g_strMove = QStringLiteral("velmorax_element_move");

CMcpJson MovedElementJson(const CShape& shape)
{
    CMcpJson object = McpElementJson(shape);
    object["parentUuid"] = McpJsonString(shape.m_pParent ? shape.m_pParent->GetUUID() : QString());
    return object;
}

CMcpJson MovedElementsJson(const CShapes& shapes)
{
    CMcpJson array = CMcpJson::array(size_t(shapes.GetCount()));
    size_t nIndex = 0;
    for (const CShape* pShape : shapes)
        array[nIndex++] = MovedElementJson(*pShape);
    return array;
}

CMcpJson MoveResultJson(const CShapes& shapes, bool bSingle)
{
    CMcpJson result = bSingle && !shapes.IsEmpty() ? MovedElementJson(*shapes.GetHead()) : CMcpJson::object();
    result["elements"] = MovedElementsJson(shapes);
    result["moved"] = CMcpJson::boolean(true);
    return result;
}

bool IsPortfolioRoot(const CPack* pPack)
{
    return pPack && !pPack->m_pParent && pPack->m_bPortfolio;
}

// Puts a pack that has its own pool copy under the application's pool of its new parent.
void DropOwnPool(CShape* pShape)
{
    if (!pShape->IsPack())
        return;
    auto* pPack = static_cast<CPack*>(pShape);
    if (pPack->m_nReferenceMode == 0)
        pPack->SetReference(2, nullptr);
}

// The selection of "uuid" (with "number") or "uuids": every element of the project with a
// given UUID (and number), nested ones dropped, in outline order. False with the message.
bool McpArgMoveElements(CKalmoroDoc& doc, SMcpRequest& request, CShapes& shapes)
{
    const CMcpJson& arguments = request.arguments;
    const bool bUuid = McpArgPresent(arguments, u"uuid");
    const bool bUuids = McpArgPresent(arguments, u"uuids");
    if (bUuid == bUuids) {
        request.strError = CMcpText::Load(34473);
        return false;
    }
    QStringList uuids;
    qint64 nNumber = 0;
    if (bUuid) {
        uuids.append(McpArgString(arguments, u"uuid"));
        if (!McpArgInteger(request, u"number", 0, std::numeric_limits<qint64>::min(),
                           std::numeric_limits<qint64>::max(), nNumber))
            return false;
    } else {
        if (!McpArgStringArray(arguments, u"uuids", uuids) || uuids.isEmpty()) {
            request.strError = CMcpText::Load(34474);
            return false;
        }
        if (McpArgPresent(arguments, u"number")) {
            request.strError = CMcpText::Load(34475);
            return false;
        }
    }
    CPack& main = *McpMainPack(doc);
    CShapes all;
    main.GetAllShapes(all);
    QMultiHash<QString, CShape*> byUuid;
    for (CShape* pShape : all)
        byUuid.insert(pShape->GetUUID(), pShape);
    QSet<const CShape*> taken;
    for (const QString& strUuid : uuids) {
        // The hash lists equal keys latest first; the project's order counts.
        QList<CShape*> matches = byUuid.values(strUuid);
        std::reverse(matches.begin(), matches.end());
        bool bMatched = false;
        for (CShape* pShape : matches) {
            if (nNumber > 0 && pShape->m_nId != nNumber)
                continue;
            if (taken.contains(pShape)) {
                request.strError = CMcpText::Format(34575, strUuid);
                return false;
            }
            taken.insert(pShape);
            shapes.AddTail(pShape);
            bMatched = true;
        }
        if (!bMatched) {
            request.strError = nNumber > 0 ? CMcpText::Format(34268, strUuid, nNumber) : CMcpText::Format(34267, strUuid);
            return false;
        }
    }
    shapes.RemoveNestedShapes(&main);
    SortShapesByOutline(shapes);
    return true;
}

// One step up or down among the siblings; at the edge the answer says why nothing moved.
void MoveElementStep(CKalmoroDoc& doc, SMcpRequest& request, CShape* pShape, bool bUp)
{
    CShapes row;
    pShape->GetWithSubItems(row);
    CShapes siblings;
    pShape->m_pParent->GetChildrenSorted(siblings);
    const bool bAtEdge = bUp ? row.GetHead() == siblings.GetHead() : row.GetTail() == siblings.GetTail();
    if (bAtEdge) {
        CMcpJson result = MovedElementJson(*pShape);
        result["moved"] = CMcpJson::boolean(false);
        result["reason"] = McpJsonString(CMcpText::Load(bUp ? 34477 : 34478));
        request.result = result;
        return;
    }
    const int nKind = bUp ? nKindMoveUp : nKindMoveDown;
    if (!McpBeginCommand(doc, request, nKind, g_strMove))
        return;
    pShape->m_pParent->MoveShapeOrder(pShape, !bUp);
    CMcpJson result = MovedElementJson(*pShape);
    result["moved"] = CMcpJson::boolean(true);
    McpEndCommand(doc, request, nKind, g_strMove, result);
}

void MoveByDirection(CKalmoroDoc& doc, SMcpRequest& request, CShapes& shapes)
{
    if (McpArgPresent(request.arguments, u"uuids")) {
        request.strError = CMcpText::Load(34480);
        return;
    }
    if (shapes.GetCount() > 1) {
        CShapes row;
        shapes.GetHead()->GetWithSubItems(row);
        for (CShape* pShape : shapes) {
            if (!row.Contains(pShape)) {
                request.strError = CMcpText::Load(34481);
                return;
            }
        }
    }
    const QString strDirection = McpArgString(request.arguments, u"direction");
    if (strDirection != u"up" && strDirection != u"down") {
        request.strError = CMcpText::Format(34482, strDirection);
        return;
    }
    MoveElementStep(doc, request, shapes.GetHead(), strDirection == u"up");
}

// Each element goes to the pack above its parent, at the end, in the first free box.
void ExtractFromSubproject(CKalmoroDoc& doc, SMcpRequest& request, CShapes& shapes)
{
    if (!McpArgBool(request.arguments, u"extractFromSubproject", false)) {
        request.strError = CMcpText::Load(34484);
        return;
    }
    CPack& main = *McpMainPack(doc);
    for (const CShape* pShape : shapes) {
        if (pShape->m_pParent == &main) {
            request.strError = CMcpText::Format(34485, pShape->GetUUID());
            return;
        }
        if (IsPortfolioRoot(pShape->m_pParent->m_pParent)) {
            request.strError = CMcpText::Format(34486, pShape->GetUUID());
            return;
        }
    }
    if (!McpBeginCommand(doc, request, nKindExtract, g_strMove))
        return;
    ClearSubItemOfParents(shapes);
    for (CShape* pShape : shapes) {
        CPack* pParent = pShape->m_pParent;
        CPack* pGrand = pParent->m_pParent;
        pParent->RemoveShape(pShape);
        const QPoint point = pGrand->GetFreePertPosition(0);
        pShape->m_pointPert.x = point.x();
        pShape->m_pointPert.y = point.y();
        pShape->m_nWbsCode = pGrand->GetMaxChildWbsCode() + 1;
        if (pShape->IsPack()) {
            DropOwnPool(pShape);
            pGrand->m_packs.AddTail(static_cast<CPack*>(pShape));
        } else {
            pGrand->m_tasks.AddTail(static_cast<CTask*>(pShape));
        }
        pShape->m_pParent = pGrand;
        pGrand->RegisterShape(pShape);
    }
    main.UpdateTimeFromChildren();
    main.RehomeSerials();
    main.RehomeResourceShareds();
    main.RebuildTime(0, true);
    McpEndCommand(doc, request, nKindExtract, g_strMove,
                  MoveResultJson(shapes, !McpArgPresent(request.arguments, u"uuids")));
}

void MoveIntoPack(CKalmoroDoc& doc, SMcpRequest& request, CShapes& shapes)
{
    CPack& main = *McpMainPack(doc);
    const QString strParent = McpArgString(request.arguments, u"newParentUuid");
    CPack* pTarget = shapes.GetHead()->m_pParent;
    if (!strParent.isEmpty()) {
        pTarget = main.GetPackByUUID(strParent);
        if (!pTarget) {
            request.strError = CMcpText::Format(34262, strParent);
            return;
        }
    }
    if (IsPortfolioRoot(pTarget)) {
        request.strError = CMcpText::Load(34483);
        return;
    }
    for (const CShape* pShape : shapes) {
        if (main.m_bPortfolio && pShape->GetProject() != pTarget->GetProject()) {
            request.strError = CMcpText::Format(34693, pShape->GetUUID());
            return;
        }
    }
    for (const CShape* pShape : shapes) {
        if (pShape->IsPack() && (pShape == pTarget || static_cast<const CPack*>(pShape)->IsAncestorOf(pTarget))) {
            request.strError = CMcpText::Load(34487);
            return;
        }
    }
    qint64 nPosition = -1;
    if (McpArgPresent(request.arguments, u"position")) {
        if (!McpArgInteger(request, u"position", -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                           nPosition))
            return;
        if (nPosition < 0) {
            request.strError = CMcpText::Load(34488);
            return;
        }
    }
    if (!McpAcceptsPackDepth(request, pTarget->GetDepthWith(shapes)))
        return;
    if (!McpBeginCommand(doc, request, nKindMoveInto, g_strMove))
        return;
    MoveShapesIntoPack(shapes, pTarget, &main, int(nPosition));
    McpEndCommand(doc, request, nKindMoveInto, g_strMove,
                  MoveResultJson(shapes, !McpArgPresent(request.arguments, u"uuids")));
}

// Whether the members of each row group stand together and in their order in the new
// order; rows that do not are set aside for dissolving, or refused without dissolveRows.
bool CheckRows(SMcpRequest& request, const QList<CShape*>& order, bool bDissolve, QList<CShape*>& dissolve)
{
    QSet<const CShape*> seen;
    for (qsizetype n = 0; n < order.size(); ++n) {
        CShape* pChild = order.at(n);
        if (seen.contains(pChild))
            continue;
        CShapes row;
        pChild->GetWithSubItems(row);
        for (const CShape* pMember : row)
            seen.insert(pMember);
        if (row.GetCount() < 2)
            continue;
        const qsizetype nFirst = order.indexOf(row.GetHead());
        bool bTogether = nFirst >= 0;
        qsizetype nAt = nFirst;
        for (CShape* pMember : row)
            bTogether = bTogether && nAt < order.size() && order.at(nAt++) == pMember;
        if (bTogether)
            continue;
        if (!bDissolve) {
            QStringList uuids;
            for (const CShape* pMember : row)
                uuids.append(pMember->GetUUID());
            request.strError = CMcpText::Format(34494, uuids.join(QStringLiteral(", ")));
            return false;
        }
        for (CShape* pMember : row)
            dissolve.append(pMember);
    }
    return true;
}
} // namespace

void McpElementMove(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    CShapes shapes;
    if (!McpArgMoveElements(doc, request, shapes))
        return;
    const CMcpJson& arguments = request.arguments;
    const bool bDirection = !McpArgString(arguments, u"direction").isEmpty();
    const bool bExtract = McpArgPresent(arguments, u"extractFromSubproject");
    const bool bInto = !McpArgString(arguments, u"newParentUuid").isEmpty() || McpArgPresent(arguments, u"position");
    if (int(bDirection) + int(bExtract) + int(bInto) != 1) {
        request.strError = CMcpText::Load(34479);
        return;
    }
    if (bDirection)
        MoveByDirection(doc, request, shapes);
    else if (bExtract)
        ExtractFromSubproject(doc, request, shapes);
    else
        MoveIntoPack(doc, request, shapes);
}

void McpElementSubprojectGroup(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    CShapes shapes;
    if (!McpArgMoveElements(doc, request, shapes))
        return;
    CPack* pParent = shapes.GetHead()->m_pParent;
    for (const CShape* pShape : shapes) {
        if (pShape->m_pParent != pParent) {
            request.strError = CMcpText::Load(34490);
            return;
        }
    }
    if (IsPortfolioRoot(pParent)) {
        request.strError = CMcpText::Load(34489);
        return;
    }
    // The new subproject nests the elements one level deeper.
    if (!McpAcceptsPackDepth(request, pParent->GetDepthWith(shapes) + 1))
        return;
    const QString strTool = QStringLiteral("velmorax_element_subproject_group");
    if (!McpBeginCommand(doc, request, nKindGroup, strTool))
        return;
    CPack& main = *McpMainPack(doc);
    const CShape* pLast = shapes.GetTail();
    qint64 nFirstCode = std::numeric_limits<qint64>::max();
    for (const CShape* pShape : shapes)
        nFirstCode = std::min(nFirstCode, pShape->m_nWbsCode);
    for (CTask* pTask : pParent->m_tasks) {
        if (pTask->m_nWbsCode >= nFirstCode)
            ++pTask->m_nWbsCode;
    }
    for (CPack* pChild : pParent->m_packs) {
        if (pChild->m_nWbsCode >= nFirstCode)
            ++pChild->m_nWbsCode;
    }
    auto* pPack = new CPack;
    pPack->SetStartTime(pLast->m_timeStart);
    pPack->SetFinishTime(pLast->m_timeFinish);
    pPack->m_timeLatestFinish = pLast->m_timeFinish;
    pPack->m_bFixTime = 0;
    pPack->m_nWbsCode = nFirstCode;
    pPack->m_pointPert = pLast->m_pointPert;
    const QString strName = McpArgString(request.arguments, u"name");
    pPack->m_strName = !strName.isEmpty() ? strName : shapes.GetCount() == 1 ? shapes.GetHead()->m_strName : QString();
    pPack->m_config->m_nStepTime = pParent->GetConfig()->m_nStepTime;
    pPack->SetId(main.GetMaxId() + 1);
    pPack->m_pParent = pParent;
    pParent->m_packs.AddTail(pPack);
    pPack->SetReference(2, nullptr);
    pPack->RenewUUID();
    pParent->RegisterShape(pPack);
    MoveShapesIntoPack(shapes, pPack, &main, -1);
    CMcpJson result = McpElementJson(*pPack);
    result["parentUuid"] = McpJsonString(pParent->GetUUID());
    result["elements"] = MovedElementsJson(shapes);
    McpEndCommand(doc, request, nKindGroup, strTool, result);
}

void McpElementReorder(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    CShape* pFound = McpFindElement(doc, McpArgString(request.arguments, u"parentUuid"), request.strError);
    if (!pFound)
        return;
    CPack& pack = static_cast<CPack&>(*pFound);
    QStringList uuids;
    if (!McpArgStringArray(request.arguments, u"orderedUuids", uuids) || uuids.isEmpty()) {
        request.strError = CMcpText::Load(34491);
        return;
    }
    CShapes children;
    pack.GetChildrenSorted(children);
    if (uuids.size() != children.GetCount()) {
        request.strError = CMcpText::Format(34492, qint64(children.GetCount()), qint64(uuids.size()));
        return;
    }
    QList<CShape*> order;
    QSet<const CShape*> named;
    for (const QString& strUuid : uuids) {
        CShape* pChild = nullptr;
        for (CShape* pCandidate : children) {
            if (pCandidate->GetUUID() == strUuid && !named.contains(pCandidate)) {
                pChild = pCandidate;
                break;
            }
        }
        if (!pChild) {
            bool bNamedTwice = false;
            for (const CShape* pCandidate : children)
                bNamedTwice = bNamedTwice || pCandidate->GetUUID() == strUuid;
            request.strError = CMcpText::Format(bNamedTwice ? 34575 : 34493, strUuid);
            return;
        }
        named.insert(pChild);
        order.append(pChild);
    }
    QList<CShape*> dissolve;
    if (!CheckRows(request, order, McpArgBool(request.arguments, u"dissolveRows", false), dissolve))
        return;
    const QString strTool = QStringLiteral("velmorax_element_reorder");
    if (!McpBeginCommand(doc, request, nKindReorder, strTool))
        return;
    for (CShape* pMember : dissolve)
        pMember->m_bSubItem = 0;
    qint64 nCode = 1;
    CMcpJson elements = CMcpJson::array(size_t(order.size()));
    size_t nIndex = 0;
    for (CShape* pChild : order)
        pChild->m_nWbsCode = nCode++;
    for (const CShape* pChild : order)
        elements[nIndex++] = McpElementJson(*pChild);
    CMcpJson result = CMcpJson::object();
    result["parentUuid"] = McpJsonString(pack.GetUUID());
    result["children"] = elements;
    McpEndCommand(doc, request, nKindReorder, strTool, result);
}
