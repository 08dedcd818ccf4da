#include "dialogs/NormalizeMapping.h"

#include "BaseCalss/calendar/CalendarCycle.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Format.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlHelpers.h"
#include "platform/Array.h"

#include <algorithm>

namespace
{

// The order in which the lists are applied: what others refer to first (calendars, roles,
// teams), so that copied records find their references already mapped.
constexpr int arrApplyOrder[CNormalizeMapping::nListCount] = {9, 0, 4, 1, 2, 3, 5, 6, 7, 8};

// Reference attributes of pool records and the list whose ids they hold.
struct SReferenceAttribute {
    QStringView strName;
    int nList;
};
constexpr SReferenceAttribute arrReferenceAttributes[] = {
    {u"idref_calendar", CNormalizeMapping::nCalendarList},
    {u"idref_employee_role", typeResourceEmployeeRole},
    {u"idref_team", typeResourceTeam},
    {u"idref_machine_role", typeResourceMachineRole},
};

bool IsKindList(int nList)
{
    return nList >= 0 && nList < g_nPoolKindCount;
}

CXmlNode FindNode(int nList, CResourceReference& pool, int nId)
{
    if (nList == CNormalizeMapping::nCalendarList)
        return pool.GetNodeCalendar(nId);
    return IsKindList(nList) ? pool.GetNodeResource(nList, nId) : CXmlNode();
}

int AttributeInt(const CXmlNode& node, QStringView strName, int nDefault)
{
    bool bOk = false;
    const int nValue = node.GetAttribute(strName).toInt(&bOk);
    return bOk ? nValue : nDefault;
}

} // namespace

QString CNormalizeMapping::GetRecordName(int nList, CResourceReference& pool, int nId)
{
    const CXmlNode node = FindNode(nList, pool, nId);
    if (node.IsNull())
        return QString();
    if (nList == typeResourceEmployee)
        return CResourceReference::GetNodePersonName(node.GetParentNode());
    if (nList == typeResourceEmployeeRole || nList == typeResourceMachineRole || nList == typeResourceMachine ||
        nList == typeProjectCustomer) {
        const QString strGroup = node.GetParentNode().GetAttribute(u"name");
        const QString strName = node.HasAttribute(u"name") ? node.GetAttribute(u"name") : QString();
        return strName.isEmpty() ? strGroup : strGroup + QStringLiteral(" / ") + strName;
    }
    QString strName = node.GetAttribute(u"name");
    if (strName.isEmpty())
        strName = node.GetParentNode().GetAttribute(u"name");
    return strName;
}

QString CNormalizeMapping::GetRecordCode(int nList, CResourceReference& pool, int nId)
{
    const CXmlNode node = FindNode(nList, pool, nId);
    return node.IsNull() ? QString() : node.GetAttribute(u"code");
}

QString CNormalizeMapping::GetRecordText(const SRecord& record)
{
    return record.strCode.isEmpty() ? QStringLiteral("%1 %2").arg(record.nId).arg(record.strName)
                                    : QStringLiteral("%1 %2 (%3)").arg(record.nId).arg(record.strName, record.strCode);
}

QList<CNormalizeMapping::SRecord> CNormalizeMapping::GetRecords(int nList, CResourceReference& pool)
{
    QList<SRecord> list;
    const CXmlNode root = pool.m_pXmlDocument.GetDocumentElement();
    const QString strPath = nList == nCalendarList ? g_strCalendarPath.toString()
                            : IsKindList(nList)    ? g_strItemPaths[nList].toString()
                                                   : QString();
    if (strPath.isEmpty())
        return list;
    for (const CXmlNode& node : root.SelectNodes(strPath)) {
        const int nId = AttributeInt(node, u"id", 0);
        list.append({nId, node.GetAttribute(u"code"), GetRecordName(nList, pool, nId)});
    }
    return list;
}

int CNormalizeMapping::ProposeTarget(int nList, CResourceReference& pool, CResourceReference& projectPool,
                                     int nProjectId)
{
    const CXmlNode mine = FindNode(nList, projectPool, nProjectId);
    if (mine.IsNull())
        return nAddToPool;
    const CXmlNode same = FindNode(nList, pool, nProjectId);
    if (!same.IsNull()) {
        if (nList == nCalendarList || CResourceReference::IsNodeAttributesEqual(
                                          same.GetParentNode(), mine.GetParentNode(), g_strGroupMatchAttributes[nList]))
            return nProjectId;
    }
    const QString strCode = mine.GetAttribute(u"code");
    if (strCode.isEmpty())
        return nAddToPool;
    const QString strPath = nList == nCalendarList ? g_strCalendarPath.toString() : g_strItemPaths[nList].toString();
    int nFound = nAddToPool;
    int nMine = 0;
    for (const CXmlNode& node : projectPool.m_pXmlDocument.GetDocumentElement().SelectNodes(strPath)) {
        if (node.GetAttribute(u"code") == strCode)
            ++nMine;
    }
    if (nMine != 1)
        return nAddToPool;
    for (const CXmlNode& node : pool.m_pXmlDocument.GetDocumentElement().SelectNodes(strPath)) {
        if (node.GetAttribute(u"code") == strCode) {
            nFound = AttributeInt(node, u"id", nAddToPool);
            break;
        }
    }
    return nFound;
}

void CNormalizeMapping::Propose(CResourceReference& pool, CResourceReference& projectPool,
                                const CListDiffId (&arrLists)[nListCount])
{
    for (int nList = 0; nList < nListCount; ++nList) {
        m_mapTargets[nList].clear();
        for (int nId : arrLists[nList])
            m_mapTargets[nList].insert(nId, ProposeTarget(nList, pool, projectPool, nId));
    }
}

void CNormalizeMapping::MapNodeReferences(const CXmlNode& node) const
{
    for (const SReferenceAttribute& reference : arrReferenceAttributes) {
        if (!node.HasAttribute(reference.strName))
            continue;
        const int nId = AttributeInt(node, reference.strName, -1);
        const auto it = m_mapApplied[reference.nList].constFind(nId);
        if (nId > 0 && it != m_mapApplied[reference.nList].cend())
            node.SetAttribute(reference.strName, QString::number(it.value()));
    }
    if (node.SelectSingleNode(u"calendar_cycles").IsNull())
        return;
    CArray<SCalendarCycle> arrCycles;
    CResourceReference::GetNodeCalendarCycleArray(node, arrCycles);
    bool bChanged = false;
    for (qsizetype i = 0; i < arrCycles.GetSize(); ++i) {
        const auto it = m_mapApplied[nCalendarList].constFind(arrCycles[i].m_nCalendarId);
        if (it != m_mapApplied[nCalendarList].cend()) {
            arrCycles[i].m_nCalendarId = it.value();
            bChanged = true;
        }
    }
    if (bChanged)
        CResourceReference::SetNodeCalendarCycleArray(node, arrCycles);
}

int CNormalizeMapping::AddRecord(int nList, CResourceReference& pool, CResourceReference& projectPool, int nProjectId,
                                 QHash<int, CXmlNode>& mapNewGroups)
{
    const CXmlNode mine = FindNode(nList, projectPool, nProjectId);
    if (mine.IsNull())
        return -1;
    const CXmlDocument& document = pool.m_pXmlDocument;
    if (nList == nCalendarList) {
        const CXmlNode copy = pool.InsertCalendarNode(mine);
        MapNodeReferences(copy);
        return AttributeInt(copy, u"id", -1);
    }
    const CXmlNode myGroup = mine.GetParentNode();
    const int nMyGroupId = AttributeInt(myGroup, u"id", 0);
    const int nStep = pool.m_nStep[nList];
    CXmlNode group = mapNewGroups.value(nMyGroupId);
    if (group.IsNull()) {
        const CXmlNode same = pool.m_pXmlDocument.GetDocumentElement().SelectSingleNode(FormatText(
            u"%s/%s[ @id='%d' ]", g_strRootNames[nList].toString(), g_strGroupNames[nList].toString(), nMyGroupId));
        if (!same.IsNull() &&
            CResourceReference::IsNodeAttributesEqual(same, myGroup, g_strGroupMatchAttributes[nList]))
            group = same;
    }
    const auto groupIsFull = [&](const CXmlNode& candidate) {
        return nStep > 0 && AttributeInt(candidate, u"max_id", 0) + 1 - AttributeInt(candidate, u"id", 0) >= nStep;
    };
    if (group.IsNull() || groupIsFull(group)) {
        // A new group: the project's group without its items, with the next group id.
        const CXmlNode root = document.GetDocumentElement().SelectSingleNode(g_strRootNames[nList].toString());
        const int nGroupId = AttributeInt(root, u"max_id", 0) + nStep;
        group = document.ImportNode(myGroup, true);
        for (CXmlNode child = group.GetFirstChild(); child;) {
            const CXmlNode next = child.GetNextSibling();
            if (child.IsElementNamed(g_strItemNames[nList]))
                group.RemoveChild(child);
            child = next;
        }
        group.SetAttribute(u"id", QString::number(nGroupId));
        group.SetAttribute(u"max_id", QString::number(nGroupId));
        root.SetAttribute(u"max_id", QString::number(nGroupId));
        group = root.AppendChild(group);
        MapNodeReferences(group);
        mapNewGroups.insert(nMyGroupId, group);
    }
    const int nId = AttributeInt(group, u"max_id", 0) + 1;
    const CXmlNode item = group.AppendChild(document.ImportNode(mine, true));
    item.SetAttribute(u"id", QString::number(nId));
    group.SetAttribute(u"max_id", QString::number(nId));
    MapNodeReferences(item);
    return nId;
}

void CNormalizeMapping::Apply(CResourceReference& pool, CResourceReference& projectPool, CPack* pMainPack)
{
    for (int nList : arrApplyOrder) {
        m_mapApplied[nList].clear();
        QHash<int, CXmlNode> mapNewGroups;
        // Ascending project ids: the copies keep the order they had.
        QList<int> listIds = m_mapTargets[nList].keys();
        std::sort(listIds.begin(), listIds.end());
        for (int nId : listIds) {
            int nTarget = m_mapTargets[nList].value(nId);
            if (nTarget == nAddToPool)
                nTarget = AddRecord(nList, pool, projectPool, nId, mapNewGroups);
            if (nTarget > 0 && nTarget != nId)
                m_mapApplied[nList].insert(nId, nTarget);
        }
        // The lookups of the next kinds see the added records.
        pool.BuildCaches();
        if (pMainPack)
            pMainPack->RemapReferenceIds(nList, m_mapApplied[nList]);
    }
    pool.BuildCaches();
}
