// The project tree reader and the list of fixed elements: read-only, no bracket.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpElementForms.h"
#include "BaseMcp/McpElementTreeWriter.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/Assert.h"
#include "foundation/McpText.h"

#include <QHash>
#include <QSet>

#include <limits>
#include <string>
#include <utility>

namespace
{
QString UnitName(int nIndex)
{
    const QString strName = McpDurationUnitName(nIndex);
    return strName.isEmpty() ? QString::number(nIndex) : strName;
}

// The roots in the given order; false with the call's message at an unknown or overlapping
// root. An overlap is found through the earlier roots and their ancestors, in time linear in
// the roots' depth: the message names the same pair as a comparison with every earlier root
// in order would (two earlier roots below the new one: the first of them).
bool ReadRoots(CPack& main, SMcpRequest& request, const QStringList& uuids, QList<CShape*>& roots)
{
    QSet<const CShape*> earlier;
    // Every ancestor of an earlier root -> the first earlier root below it.
    QHash<const CShape*, const CShape*> below;
    for (const QString& strUuid : uuids) {
        CShape* pRoot = main.GetShapeByUUID(strUuid);
        if (!pRoot) {
            McpSetLastErrorCode(MCP_ERR_UNKNOWN_UUID);
            request.strError = CMcpText::Format(34267, strUuid);
            return false;
        }
        const CShape* pInner = nullptr;
        const CShape* pOuter = nullptr;
        for (const CShape* pShape = pRoot; pShape && !pOuter; pShape = pShape->m_pParent) {
            if (earlier.contains(pShape)) {
                pInner = pRoot;
                pOuter = pShape;
            }
        }
        if (!pOuter) {
            if (const auto it = below.constFind(pRoot); it != below.constEnd()) {
                pInner = it.value();
                pOuter = pRoot;
            }
        }
        if (pOuter) {
            request.strError = CMcpText::Format(34705, pInner->GetUUID(), pOuter->GetUUID());
            return false;
        }
        earlier.insert(pRoot);
        for (const CShape* pShape = pRoot->m_pParent; pShape; pShape = pShape->m_pParent) {
            if (below.contains(pShape))
                break;
            below.insert(pShape, pRoot);
        }
        roots.append(pRoot);
    }
    return true;
}

void AddHeader(CMcpJson& object, CPack& main)
{
    object["fixed"] = CMcpJson::boolean(main.m_bFixTime != 0);
    const bool bPortfolio = main.m_bPortfolio != 0;
    object["portfolio"] = CMcpJson::boolean(bPortfolio);
    object["statusDate"] = McpJsonString(McpFormatDateTime(main.m_timeStatus));
    if (!bPortfolio) {
        object["categoryId"] = CMcpJson::number(main.m_nCategoryId);
        object["statusId"] = CMcpJson::number(main.m_nStatusId);
        object["customerId"] = CMcpJson::number(main.m_nCustomerId);
        object["priority"] = CMcpJson::number(main.m_dPriority * 100.0);
        object["planNumber"] = CMcpJson::number(int64_t(main.m_nPlanSelect));
        object["schedulingMode"] =
            CMcpJson::string(main.m_bTrustedScheduling ? "deadline_driven" : "capacity_driven");
        object["dynamicRedistribution"] = CMcpJson::boolean(main.m_bRedistributionDynamic != 0);
    }
    const CConfig* pConfig = main.GetConfig();
    object["timeStepMinutes"] = CMcpJson::number(int64_t(pConfig->m_nStepTime / 60));
    object["durationStepUnit"] = McpJsonString(UnitName(pConfig->m_nScalePosDuration));
    object["quantityStepUnit"] = McpJsonString(UnitName(pConfig->m_nScalePosVolume));
    object["effortEditable"] = CMcpJson::boolean(pConfig->m_bEditLabourIntensity != 0);
    object["outputQuantityEditable"] = CMcpJson::boolean(pConfig->m_bEditPhysicalVolume != 0);
}

CMcpJson DependencyJson(const CSerial& serial)
{
    CMcpJson object = CMcpJson::object();
    object["predecessorUuid"] = McpJsonString(serial.m_pStart->GetUUID());
    object["successorUuid"] = McpJsonString(serial.m_pFinish->GetUUID());
    const QString strType = McpDependencyTypeName(serial.m_nTypeLink);
    object["type"] = McpJsonString(strType.isEmpty() ? QStringLiteral("?") : strType);
    if (serial.m_nTypeDelay == 2) {
        object["dependencyDistanceType"] = CMcpJson::string("relative");
        object["dependencyDistance"] = CMcpJson::number(serial.m_dDelayRelative);
    } else {
        object["dependencyDistanceType"] = CMcpJson::string(serial.m_nTypeDelay == 1 ? "calendar" : "absolute");
        object["dependencyDistanceHours"] = CMcpJson::number(double(serial.m_nDelayTime) / 3600.0);
    }
    return object;
}

CMcpJson DependenciesJson(const CPack& main, const CMcpEmittedSet* pEmitted)
{
    CSerials serials;
    main.GetAllSerials(serials, 6, false);
    CMcpJson array = CMcpJson::array();
    size_t nIndex = 0;
    for (const CSerial* pSerial : serials) {
        if (!pSerial->m_pStart || !pSerial->m_pFinish)
            continue;
        if (pEmitted && !pEmitted->contains(pSerial->m_pStart) && !pEmitted->contains(pSerial->m_pFinish))
            continue;
        array[nIndex++] = DependencyJson(*pSerial);
    }
    return array;
}

// The answer as text, the same bytes as the value below serialised. The dependencies come
// before the elements in the text, so the written set is collected first. False for an
// answer with a number that is not finite: the value form lets the executor report it.
bool WriteTreeText(const CPack& main, CResourceReference* pPool, bool bPositionRange, const QList<CShape*>* pRoots,
                   int nDepth, CMcpEmittedSet* pEmitted, std::string& strText)
{
    if (pEmitted) {
        if (pRoots) {
            for (const CShape* pRoot : *pRoots)
                CMcpElementTreeWriter::CollectEmitted(*pRoot, nDepth, *pEmitted);
        } else {
            CMcpElementTreeWriter::CollectEmitted(main, nDepth, *pEmitted);
        }
    }
    // Room for what the last answer took, so that a large one is not copied at every doubling.
    static size_t nLastBytes = 0;
    std::string strOut;
    strOut.reserve(nLastBytes + nLastBytes / 8);
    CMcpElementTreeWriter writer(strOut, pPool, bPositionRange);
    writer.ProjectTree(main, pRoots, nDepth, pEmitted);
    VELM_ASSERT(writer.IsComplete());
    if (writer.HasNonFinite())
        return false;
    nLastBytes = strOut.size();
    strText = std::move(strOut);
    return true;
}

void CollectFixedElements(const CPack& pack, CMcpJson& array, size_t& nIndex)
{
    CShapes children;
    pack.GetChildrenSorted(children);
    for (const CShape* pChild : children) {
        const bool bPack = pChild->IsPack();
        if (pChild->m_bFixTime) {
            CMcpJson entry = McpElementJson(*pChild);
            entry["type"] = CMcpJson::string(bPack ? "subproject" : "task");
            if (!bPack)
                entry["milestone"] = CMcpJson::boolean(pChild->m_timeFinish == pChild->m_timeStart);
            array[nIndex++] = std::move(entry);
        }
        if (bPack)
            CollectFixedElements(static_cast<const CPack&>(*pChild), array, nIndex);
    }
}
} // namespace

void McpProjectTreeGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    SMcpRequest& request = *pRequest;
    CPack& main = *McpMainPack(*pDoc);
    const bool bPositionRange = McpArgBool(request.arguments, u"includePositionRange", false);
    if (bPositionRange && !McpCheckPositionRange(main, request))
        return;
    qint64 nDepth = -1;
    const bool bDepth = McpArgPresent(request.arguments, u"depth");
    if (bDepth && !McpArgInteger(request, u"depth", 1, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max(), nDepth))
        return;
    QStringList uuids;
    const bool bRoots = McpArgStringArray(request.arguments, u"rootUuids", uuids);
    QList<CShape*> roots;
    if (bRoots && !ReadRoots(main, request, uuids, roots))
        return;

    CResourceReference* pPool = main.GetReference();
    CMcpEmittedSet emitted;
    CMcpEmittedSet* pEmitted = bDepth || bRoots ? &emitted : nullptr;
    if (request.bResultText && WriteTreeText(main, pPool, bPositionRange, bRoots ? &roots : nullptr, int(nDepth),
                                             pEmitted, request.strResultJson))
        return;
    CMcpJson result;
    if (bRoots) {
        result = McpElementTreeJson(main, pPool, true, bPositionRange, 0, nullptr);
        result.erase("descendantCount");
        CMcpJson elements = CMcpJson::array(size_t(roots.size()));
        size_t nIndex = 0;
        for (const CShape* pRoot : roots)
            elements[nIndex++] = McpElementTreeJson(*pRoot, pPool, pRoot == &main, bPositionRange, int(nDepth), pEmitted);
        result["elements"] = std::move(elements);
    } else {
        result = McpElementTreeJson(main, pPool, true, bPositionRange, int(nDepth), pEmitted);
    }
    AddHeader(result, main);
    result["dependencies"] = DependenciesJson(main, pEmitted);
    request.result = std::move(result);
}

void McpFixedElementList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const CPack& main = *McpMainPack(*pDoc);
    CMcpJson elements = CMcpJson::array();
    size_t nCount = 0;
    CollectFixedElements(main, elements, nCount);
    CMcpJson result = CMcpJson::object();
    result["projectFixed"] = CMcpJson::boolean(main.m_bFixTime != 0);
    result["fixedElements"] = std::move(elements);
    result["count"] = CMcpJson::number(int64_t(nCount));
    pRequest->result = std::move(result);
}
