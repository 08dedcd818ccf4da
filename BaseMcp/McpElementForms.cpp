#include "BaseMcp/McpElementForms.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpNameTables.h"
#include "foundation/NumberText.h"
#include "foundation/XmlHelpers.h"

#include <utility>

namespace
{
const char* const g_pszAssignmentIdKeys[] = {"roleId", "teamId", "employeeId", "materialId", "machineRoleId",
                                             "machineId"};

double Hours(qint64 nSeconds)
{
    return double(nSeconds) / 3600.0;
}

// Roles (kinds 0 and 4) are named by their group, every other kind by its display name.
QString PoolName(CResourceReference& pool, int nKind, int nId)
{
    if (nKind == 0 || nKind == 4)
        return pool.GetResourceGroupName(nKind, nId);
    return pool.GetResourceName(nKind, nId, 0, 0);
}

QString FixedTypeName(int nFixedType)
{
    for (const SMcpKeyword& row : g_mcpFixedTypes) {
        if (row.nValue == nFixedType)
            return QString::fromUtf16(row.pszKeyword);
    }
    return QString();
}

CMcpJson MaterialJson(const CTask& task, CResourceReference* pPool, const CResourceVirtual& record)
{
    CMcpJson object = CMcpJson::object();
    const double dQuantity = record.GetAmount();
    object["quantity"] = CMcpJson::number(RoundDouble(dQuantity, 3));
    double dFactor = 0.0;
    QString strMode;
    switch (record.GetTypeCalculate()) {
    case 0:
        dFactor = 1.0;
        break;
    case 1:
        dFactor = Hours(task.GetDuration());
        break;
    case 2:
        dFactor = Hours(task.GetLabourIntensity());
        break;
    case 3:
        dFactor = task.GetResource().GetPhysicalVolume();
        break;
    default:
        break;
    }
    for (const SMcpKeyword& row : g_mcpCalculationModes) {
        if (row.nValue == record.GetTypeCalculate())
            strMode = QString::fromUtf16(row.pszKeyword);
    }
    if (!strMode.isEmpty()) {
        object["calculationMode"] = McpJsonString(strMode);
        object["calculatedQuantity"] = CMcpJson::number(RoundDouble(dQuantity * dFactor, 3));
    }
    if (pPool) {
        const QString strMetric = GetAttributStringXML(pPool->GetNodeResource(3, record.GetId()), u"metric");
        if (!strMetric.isEmpty())
            object["metric"] = McpJsonString(strMetric);
    }
    if (!record.GetNotes().isEmpty())
        object["notes"] = McpJsonString(record.GetNotes());
    return object;
}

void AddPackMembers(CMcpJson& object, const CPack& pack, CResourceReference* pPool, bool bProject,
                    bool bPositionRange, int nDepth, CMcpEmittedSet* pEmitted)
{
    if (!bProject)
        object["fixed"] = CMcpJson::boolean(pack.m_bFixTime != 0);
    object["calendarId"] = CMcpJson::number(pack.m_nCalendarId);
    object["color"] = McpJsonString(McpFormatColor(pack.m_colorrefFill));
    object["primaryColor"] = CMcpJson::boolean(pack.m_bPrimaryColor != 0);
    const CMcpJson teams = McpPreferredTeamsJson(pack, pPool);
    if (teams.size() > 0)
        object["preferredTeams"] = teams;
    CShapes children;
    pack.GetChildrenSorted(children);
    if (nDepth != 0) {
        CMcpJson elements = CMcpJson::array(size_t(children.GetCount()));
        size_t nIndex = 0;
        const int nChildDepth = nDepth < 0 ? nDepth : nDepth - 1;
        for (const CShape* pChild : children)
            elements[nIndex++] = McpElementTreeJson(*pChild, pPool, false, bPositionRange, nChildDepth, pEmitted);
        // Moved, not copied: a copy at every level would copy each subtree once per ancestor.
        object["elements"] = std::move(elements);
    } else if (children.GetCount() > 0) {
        object["descendantCount"] = CMcpJson::number(int64_t(McpDescendantCount(pack)));
    }
}

void AddTaskMembers(CMcpJson& object, const CTask& task, CResourceReference* pPool, bool bPositionRange)
{
    object["durationHours"] = CMcpJson::number(Hours(task.GetDuration()));
    object["milestone"] = CMcpJson::boolean(task.m_timeFinish == task.m_timeStart);
    object["critical"] = CMcpJson::boolean(task.GetBuildMark() == 4);
    object["fixed"] = CMcpJson::boolean(task.m_bFixTime != 0);
    const QString strFixedType = FixedTypeName(task.GetResource().GetTypeFixed());
    if (!strFixedType.isEmpty())
        object["fixedType"] = McpJsonString(strFixedType);
    if (task.m_bSubItem)
        object["sameRow"] = CMcpJson::boolean(true);
    if (!task.m_strNotes.isEmpty())
        object["notes"] = McpJsonString(task.m_strNotes);
    object["calendarId"] = CMcpJson::number(task.m_nCalendarId);
    object["dynamicRedistribution"] = CMcpJson::boolean(task.GetResource().GetRedistributionDynamic() != 0);
    object["dynamicRedistributionEffective"] = CMcpJson::boolean(task.IsRedistributionDynamic());
    McpProgressJson(object, task);
    if (bPositionRange)
        McpPositionRangeJson(object, task);
    object["assignments"] = McpAssignmentsJson(task, pPool, 0);
    object["employeeAssignments"] = McpAssignmentsJson(task, pPool, 2);
    const CMcpJson teams = McpAssignmentsJson(task, pPool, 1);
    if (teams.size() > 0)
        object["teamAssignments"] = teams;
    object["materialAssignments"] = McpAssignmentsJson(task, pPool, 3);
    object["machineRoleAssignments"] = McpAssignmentsJson(task, pPool, 4);
    object["machineAssignments"] = McpAssignmentsJson(task, pPool, 5);
    McpAddSharedAssignments(object, task, pPool);
}
} // namespace

CMcpJson McpElementTreeJson(const CShape& element, CResourceReference* pPool, bool bProject, bool bPositionRange,
                            int nDepth, CMcpEmittedSet* pEmitted)
{
    if (pEmitted)
        pEmitted->insert(&element);
    CMcpJson object = McpElementJson(element);
    if (!element.m_strCode.isEmpty())
        object["code"] = McpJsonString(element.m_strCode);
    const bool bPack = element.IsPack();
    object["type"] = CMcpJson::string(bProject ? "project" : bPack ? "subproject" : "task");
    if (bPack)
        AddPackMembers(object, static_cast<const CPack&>(element), pPool, bProject, bPositionRange, nDepth, pEmitted);
    else
        AddTaskMembers(object, static_cast<const CTask&>(element), pPool, bPositionRange);
    return object;
}

CMcpJson McpAssignmentsJson(const CTask& task, CResourceReference* pPool, int nKind)
{
    const CResourceVirtuals& records = task.GetResource().GetResourceVirtuals(nKind);
    CMcpJson array = CMcpJson::array(size_t(records.GetCount()));
    size_t nIndex = 0;
    for (const CResourceVirtual* pRecord : records) {
        CMcpJson object = nKind == 3 ? MaterialJson(task, pPool, *pRecord) : CMcpJson::object();
        object[g_pszAssignmentIdKeys[nKind]] = CMcpJson::number(pRecord->GetId());
        if (pPool) {
            object["name"] = McpJsonString(PoolName(*pPool, nKind, pRecord->GetId()));
            if (nKind == 0)
                object["rank"] =
                    McpJsonString(GetAttributStringXML(pPool->GetNodeResource(0, pRecord->GetId()), u"rang"));
        }
        if (nKind != 3) {
            const bool bCounted = nKind == 0 || nKind == 4;
            object["quantity"] = CMcpJson::number(int64_t(bCounted ? pRecord->GetQuantity() : 1));
            object["utilization"] = CMcpJson::number(pRecord->GetUtilization());
            if (nKind == 1)
                object["productivity"] = CMcpJson::number(RoundDouble(pRecord->GetProductivity(), 3));
        }
        array[nIndex++] = std::move(object);
    }
    return array;
}

CMcpJson McpSharedAssignmentsJson(const CTask& task, CResourceReference* pPool)
{
    CMcpJson array = CMcpJson::array();
    size_t nIndex = 0;
    for (const int nKind : {4, 5}) {
        const char* pszIdKey = g_pszAssignmentIdKeys[nKind];
        for (const CPack* pPack = task.m_pParent; pPack; pPack = pPack->m_pParent) {
            for (const CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
                if (!pShared->ContainsTask(&task))
                    continue;
                const CTasks& tasks = pShared->GetTasks();
                CMcpJson object = CMcpJson::object();
                object["type"] = McpJsonString(McpCatalogTypeName(nKind));
                object[pszIdKey] = CMcpJson::number(pShared->GetId());
                if (pPool)
                    object["name"] = McpJsonString(PoolName(*pPool, nKind, pShared->GetId()));
                object["quantity"] = CMcpJson::number(int64_t(nKind == 4 ? pShared->GetQuantity() : 1));
                object["utilization"] = CMcpJson::number(pShared->GetUtilization());
                CMcpJson others = CMcpJson::array();
                size_t nOther = 0;
                for (const CTask* pOther : tasks) {
                    if (pOther != &task)
                        others[nOther++] = McpJsonString(pOther->GetUUID());
                }
                object["sharedTaskUuids"] = others;
                array[nIndex++] = object;
            }
        }
    }
    return array;
}

void McpAddSharedAssignments(CMcpJson& object, const CTask& task, CResourceReference* pPool)
{
    CMcpJson shared = McpSharedAssignmentsJson(task, pPool);
    if (shared.size() > 0)
        object["sharedAssignments"] = shared;
}

CMcpJson McpPreferredTeamsJson(const CPack& pack, CResourceReference* pPool)
{
    const CResourceShareds& teams = pack.GetResourceShareds(1);
    CMcpJson array = CMcpJson::array(size_t(teams.GetCount()));
    size_t nIndex = 0;
    for (const CResourceShared* pTeam : teams) {
        CMcpJson object = CMcpJson::object();
        object["teamId"] = CMcpJson::number(pTeam->GetId());
        if (pPool)
            object["name"] = McpJsonString(pPool->GetResourceName(1, pTeam->GetId(), 0, 0));
        array[nIndex++] = object;
    }
    return array;
}

qint64 McpDescendantCount(const CPack& pack)
{
    qint64 nCount = pack.m_tasks.GetCount();
    for (const CPack* pChild : pack.m_packs)
        nCount += 1 + McpDescendantCount(*pChild);
    return nCount;
}

CMcpJson McpBaselineSelectionJson(const CPack& pack)
{
    CMcpJson object = CMcpJson::object();
    object["number"] = CMcpJson::number(int64_t(pack.m_nPlanSelect));
    object["dynamic"] = CMcpJson::boolean(pack.m_nPlanSelect == 0 && pack.m_plans.GetCount() > 0);
    if (pack.m_nPlanSelect != 0) {
        for (const CPlan* pPlan : pack.m_plans) {
            if (pPlan->m_nId == pack.m_nPlanSelect) {
                object["name"] = McpJsonString(pPlan->m_strName);
                break;
            }
        }
    }
    return object;
}

QString McpSecondaryViewName(int nControlType)
{
    for (const SMcpKeyword& row : g_mcpChartKinds) {
        if (row.nValue == nControlType)
            return QString::fromUtf16(row.pszKeyword);
    }
    return QStringLiteral("none");
}
