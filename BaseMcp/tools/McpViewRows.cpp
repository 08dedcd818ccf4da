#include "BaseMcp/tools/McpViewRows.h"

#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpViewCommon.h"
#include "BaseMcp/tools/McpViewWindow.h"
#include "foundation/McpText.h"

#include <algorithm>

namespace
{
constexpr unsigned nIdsNoGroupRows = 34279;
constexpr unsigned nIdsRowObject = 34360;
constexpr unsigned nIdsRowNoCoordinate = 34361;
constexpr unsigned nIdsRowUnknownMember = 34582;
constexpr int nKindProject = 9;

constexpr const char* g_pszCoordinateKeys[] = {
    "roleId",
    "teamId",
    "employeeId",
    "materialId",
    "machineRoleId",
    "machineId",
    "projectCategoryId",
    "projectStatusId",
    "projectCustomerId",
};

QString ProjectUuid(CPack& root, qint64 nId)
{
    CPack* pPack = root.m_nId == nId ? &root : root.GetPackById(nId);
    if (!pPack)
        return QString();
    pPack->EnsureUUIDs();
    return pPack->GetUUID();
}

void Walk(const CMapResourceNode2D& level, SMcpGroupRow& current, int nDepth, int nParent, bool bVisibleOnly,
          CPack& root, QList<SMcpGroupRow>& rows)
{
    QList<CResourceNode*> nodes;
    level.GetSortedNodes(nodes);
    for (const CResourceNode* pNode : nodes) {
        const int k = pNode->m_nLevelKind;
        const qint64 nSavedCoordinate = k >= 0 && k < SMcpGroupRow::nKinds ? current.arrCoordinates[k] : 0;
        const QString strSavedUuid = current.strProjectUuid;
        if (k == nKindProject)
            current.strProjectUuid = ProjectUuid(root, pNode->m_nKey);
        else if (k >= 0 && k < SMcpGroupRow::nKinds)
            current.arrCoordinates[k] = pNode->m_nKey;
        SMcpGroupRow row = current;
        row.nLevel = nDepth;
        row.bOpen = pNode->IsExpanded();
        row.nParent = nParent;
        row.pNode = pNode;
        rows.append(row);
        const int nIndex = int(rows.size()) - 1;
        if (!pNode->m_children.IsEmpty() && (row.bOpen || !bVisibleOnly))
            Walk(pNode->m_children, current, nDepth + 1, nIndex, bVisibleOnly, root, rows);
        if (k >= 0 && k < SMcpGroupRow::nKinds)
            current.arrCoordinates[k] = nSavedCoordinate;
        current.strProjectUuid = strSavedUuid;
    }
}
} // namespace

bool SMcpGroupRow::IsSameRow(const SMcpGroupRow& other) const
{
    return std::equal(std::begin(arrCoordinates), std::end(arrCoordinates), std::begin(other.arrCoordinates)) &&
           strProjectUuid == other.strProjectUuid;
}

bool McpRequireGroupRows(CKalmoroDoc& doc, SMcpRequest& request)
{
    const CBase& base = *doc.m_pBase;
    if (McpIsResourceOrCapacityView(base.GetControl()) && base.m_pResourceInfos)
        return true;
    request.strError = CMcpText::Format(nIdsNoGroupRows);
    return false;
}

bool McpCollectGroupRows(CKalmoroDoc& doc, QList<SMcpGroupRow>& rows, SMcpRequest& request, bool bVisibleOnly)
{
    rows.clear();
    if (!McpRequireGroupRows(doc, request))
        return false;
    SMcpGroupRow current;
    Walk(doc.m_pBase->m_pResourceInfos->m_mapResourceNodes, current, 0, -1, bVisibleOnly, *doc.m_pBase->m_pMainPack,
         rows);
    if (bVisibleOnly) {
        CMcpViewWindow* pWindow = GetMcpViewWindow();
        QList<std::pair<int, SMcpGroupRow>> listed;
        for (SMcpGroupRow& row : rows) {
            const int nPosition = pWindow ? pWindow->GetRowOfNode(doc, row.pNode) : -1;
            row.nParent = -1;
            // A row the list does not show (filtered out) is no visible row.
            if (nPosition >= 0)
                listed.append({nPosition, row});
        }
        std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        rows.clear();
        for (const auto& entry : listed)
            rows.append(entry.second);
    }
    return true;
}

CMcpJson McpRowCoordinatesJson(const SMcpGroupRow& row)
{
    CMcpJson object = CMcpJson::object();
    for (int k = 0; k < int(std::size(g_pszCoordinateKeys)); ++k)
        if (row.arrCoordinates[k] != 0)
            object[g_pszCoordinateKeys[k]] = CMcpJson::number(qint32(row.arrCoordinates[k]));
    if (!row.strProjectUuid.isEmpty())
        object["projectUuid"] = McpJsonString(row.strProjectUuid);
    object["level"] = CMcpJson::number(row.nLevel);
    return object;
}

bool McpParseRowCoordinates(const CMcpJson& value, SMcpGroupRow& row, SMcpRequest& request, bool bTaskUuidAllowed)
{
    row = SMcpGroupRow();
    if (!value.is_object()) {
        request.strError = CMcpText::Format(nIdsRowObject);
        return false;
    }
    bool bCoordinate = false;
    for (const auto& [strKey, member] : value.as_object()) {
        if (strKey == "level")
            continue;
        if (strKey == "projectUuid") {
            row.strProjectUuid = member.is_string() ? McpQString(member.as_string()) : QString();
            bCoordinate = true;
            continue;
        }
        if (strKey == "taskUuid" && bTaskUuidAllowed) {
            row.strTaskUuid = member.is_string() ? McpQString(member.as_string()) : QString();
            continue;
        }
        const std::string& strName = strKey;
        const auto it = std::find_if(std::begin(g_pszCoordinateKeys), std::end(g_pszCoordinateKeys),
                                     [&strName](const char* pszKey) { return strName == pszKey; });
        if (it == std::end(g_pszCoordinateKeys)) {
            request.strError = CMcpText::Format(nIdsRowUnknownMember, McpQString(strKey));
            return false;
        }
        // A value that is no number ends the call as an internal error.
        row.arrCoordinates[it - std::begin(g_pszCoordinateKeys)] = member.as_number().to_int64();
        bCoordinate = true;
    }
    if (!bCoordinate) {
        request.strError = CMcpText::Format(nIdsRowNoCoordinate);
        return false;
    }
    return true;
}

QString McpOutlineStateName(const QList<SMcpGroupRow>& rows)
{
    if (rows.isEmpty())
        return QStringLiteral("collapsed");
    int m = 0;
    for (const SMcpGroupRow& row : rows)
        m = std::max(m, row.nLevel);
    QList<int> count(m + 1, 0), open(m + 1, 0);
    for (const SMcpGroupRow& row : rows) {
        ++count[row.nLevel];
        if (row.bOpen)
            ++open[row.nLevel];
    }
    int k = 0;
    while (k <= m && count[k] > 0 && open[k] == count[k])
        ++k;
    if (k > m)
        return QStringLiteral("expanded");
    if (open[k] > 0)
        return QStringLiteral("mixed");
    if (k == 0)
        return QStringLiteral("collapsed");
    if (k <= 3)
        return QStringLiteral("level_%1").arg(k);
    return QStringLiteral("mixed");
}

int McpFindGroupRow(const QList<SMcpGroupRow>& rows, const SMcpGroupRow& row)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].IsSameRow(row))
            return int(i);
    return -1;
}
