// CResourceReference: lookup caches, cached record lookups, resource calendars and
// availability. Every lookup by kind and id costs O(1) after its first request; the first
// request reads the record's node through an id index of the kind (built in one pass).
#include "BaseCalss/pool/ResourceReference.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/CalendarEdits.h"
#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/pool/CalendarManager.h"
#include "foundation/Format.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <array>
#include <atomic>
#include <optional>

namespace
{
constexpr qint64 tNoDate = 32503680000; // 3000-01-01, "no date"
constexpr int nItemDepth = 3;           // item -> group -> kind root -> document element
constexpr int nGroupDepth = 2;
constexpr int nCalendarDepth = 2;       // calendar -> "calendars" -> document element

bool IsPoolKind(int nType)
{
    return nType >= 0 && nType < g_nPoolKindCount;
}

bool IsResourceKind(int nType)
{
    return nType >= 0 && nType < g_nResourceKindCount;
}

QString GroupPath(int nType)
{
    return g_strRootNames[nType].toString() + u'/' + g_strGroupNames[nType].toString();
}

// The first element in document order on the path of plain names below the root whose
// "id" text is nId's decimal text: what "path[ @id='nId' ]" selects, found without compiling
// and running a query (a pool's few hundred elements, asked for ids it does not hold).
CXmlNode FindOnPath(const CXmlNode& parent, const QList<QStringView>& path, qsizetype nLevel, const QString& strId)
{
    for (CXmlNode child = parent.GetFirstChildElement(path[nLevel]); !child.IsNull();
         child = child.GetNextSiblingElement(path[nLevel])) {
        if (nLevel + 1 < path.size()) {
            if (const CXmlNode found = FindOnPath(child, path, nLevel + 1, strId); !found.IsNull())
                return found;
        } else if (child.HasAttribute(u"id") && child.GetAttribute(u"id") == strId) {
            return child;
        }
    }
    return CXmlNode();
}

// Whether the node still hangs nDepth levels below the root (it was not removed or moved).
bool IsBelow(const CXmlNode& node, const CXmlNode& root, int nDepth)
{
    CXmlNode parent = node;
    for (int i = 0; i < nDepth && !parent.IsNull(); ++i)
        parent = parent.GetParentNode();
    return !parent.IsNull() && parent == root;
}

// The cached value of nId, or the computed one; a computed nullopt (the record does not
// exist) gives the fallback and is not cached.
template <class T, class F> T CachedValue(QHash<int, T>& map, int nId, T fallback, F compute)
{
    const auto it = map.constFind(nId);
    if (it != map.constEnd())
        return *it;
    const std::optional<T> value = compute();
    if (!value)
        return fallback;
    map.insert(nId, *value);
    return *value;
}

// The calendars GetCalendar answered lately, by question: the moves of a pass ask for the
// same few calendars a dozen times each, and an answer costs up to three hash lookups. Kept
// per thread for whichever reference asked; an answer holds only while its reference's
// caches do: ClearCaches starts a new generation, which drops every answer of every thread.
// Only answers that the caches behind them keep are held (see GetCalendar).
struct SCalendarAnswer {
    const CResourceReference* pReference = nullptr;
    quint64 nGeneration = 0;
    int nCalendarId = 0;
    int bExplicit = 0;
    int nType = 0;
    int nId = 0;
    CCalendar* pCalendar = nullptr;
};

std::atomic<quint64> s_nCalendarGeneration{1};
// Room for the calendars of a few hundred employees in every kind and scope that asks them
// (a float walk asks each assignment's calendar at every move).
constexpr size_t nCalendarAnswers = 4096;

SCalendarAnswer& CalendarAnswerSlot(int nCalendarId, int bExplicit, int nType, int nId)
{
    thread_local std::array<SCalendarAnswer, nCalendarAnswers> s_answers;
    const quint32 nKey = quint32(nId) * 0x9E3779B1u ^ quint32(nCalendarId) * 0x85EBCA77u ^
                         quint32(nType) * 0xC2B2AE3Du ^ quint32(bExplicit);
    return s_answers[(nKey ^ (nKey >> 15)) % nCalendarAnswers];
}
} // namespace

// ---------------------------------------------------------------------------------------
// Cache lifecycle

void CResourceReference::BuildCaches()
{
    CTraceScope scope(u"CResourceReference::BuildCaches");
    ClearCaches();
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    if (root.IsNull())
        return;
    m_nodeIndexedRoot = root;

    // The id indexes come from the same pass that counts the records.
    const CXmlNodeList calendars = root.SelectNodes(g_strCalendarPath.toString());
    for (int i = calendars.GetLength() - 1; i >= 0; --i)
        m_mapCalendarNodeIndex.insert(GetAttributIntXML(calendars.GetItem(i), u"id", 0), calendars.GetItem(i));
    m_bCalendarNodeIndexBuilt = 1;

    int n[g_nPoolKindCount] = {};
    for (int k = 0; k < g_nPoolKindCount; ++k) {
        const CXmlNodeList items = root.SelectNodes(g_strItemPaths[k].toString());
        n[k] = items.GetLength();
        QHash<int, CXmlNode>& index = m_mapNodeIndex[k];
        index.reserve(n[k]);
        // Backwards, so that of two items with one id the first in document order stays.
        for (int i = n[k] - 1; i >= 0; --i) {
            const CXmlNode item = items.GetItem(i);
            index.insert(GetAttributIntXML(item, u"id", 0), item);
        }
        m_bNodeIndexBuilt[k] = 1;
    }

    const int c = calendars.GetLength();
    m_mapCalendarManager.reserve(c + 17);
    m_mapCalendarName.reserve(c + 17);
    m_mapMachineRoleId.reserve(n[typeResourceMachine] + 17);
    m_mapMachineTeamId.reserve(n[typeResourceMachine] + 17);
    m_mapEmployeeRoleId.reserve(n[typeResourceEmployee] + 17);
    m_mapEmployeeTeamId.reserve(n[typeResourceEmployee] + 17);
    for (int k = 0; k < g_nResourceKindCount; ++k) {
        m_mapCalendarId[k].reserve(n[k] + 17);
        m_mapCostExeptions[k].reserve(n[k] + 17);
        m_mapExeptionPeriods[k].reserve(n[k] + 17);
    }
    for (int k = 0; k < g_nPoolKindCount - 1; ++k) {
        for (int nForm = 0; nForm < 4; ++nForm)
            m_mapResourceName[k * 4 + nForm].reserve(n[k] + 17);
        m_mapCode[k].reserve(n[k] + 17);
    }

    for (const CXmlNode calendar : calendars) {
        auto* pManager = new CCalendarManager(this, calendar);
        CCalendarManager*& pEntry = m_mapCalendarManager[GetNodeId(calendar)];
        delete pEntry; // two calendars with one id: the later one is found
        pEntry = pManager;
    }

    for (int k = 0; k < g_nPoolKindCount; ++k)
        m_nStep[k] = GetAttributIntXML(root.SelectSingleNode(g_strRootNames[k].toString()), u"step", 0);
}

void CResourceReference::ClearCaches()
{
    s_nCalendarGeneration.fetch_add(1, std::memory_order_relaxed);
    CCalendarEdits::Add();
    qDeleteAll(m_mapCalendarManager);
    m_mapCalendarManager.clear();
    m_mapMachineRoleId.clear();
    m_mapMachineTeamId.clear();
    m_mapEmployeeRoleId.clear();
    m_mapEmployeeTeamId.clear();
    for (int k = 0; k < g_nResourceKindCount; ++k) {
        m_mapCalendarId[k].clear();
        m_mapEfficiency[k].clear();
        qDeleteAll(m_mapGroupMembers[k]);
        m_mapGroupMembers[k].clear();
        m_mapWorkStart[k].clear();
        m_mapWorkFinish[k].clear();
        qDeleteAll(m_mapCostExeptions[k]);
        m_mapCostExeptions[k].clear();
        qDeleteAll(m_mapExeptionPeriods[k]);
        m_mapExeptionPeriods[k].clear();
        qDeleteAll(m_mapCyclePeriods[k]);
        m_mapCyclePeriods[k].clear();
    }
    m_mapCalendarName.clear();
    for (auto& map : m_mapResourceName)
        map.clear();
    m_mapEmployeeEfficiency.clear();
    m_mapRoleEfficiency.clear();
    m_mapTeamPersonCount.clear();
    InvalidateSearchIndex();
    ResetNodeIndexes();
    delete m_pEmptyCostExeptions;
    m_pEmptyCostExeptions = nullptr;
    delete m_pEmptyPeriods;
    m_pEmptyPeriods = nullptr;
}

void CResourceReference::InvalidateSearchIndex()
{
    for (int k = 0; k < g_nPoolKindCount; ++k) {
        m_mapCode[k].clear();
        qDeleteAll(m_mapCodeIds[k]);
        m_mapCodeIds[k].clear();
        m_bCodeIdsBuilt[k] = 0;
    }
    qDeleteAll(m_mapCalendarCodeIds);
    m_mapCalendarCodeIds.clear();
    m_bCalendarCodeIdsBuilt = 0;
}

void CResourceReference::ResetNodeIndexes()
{
    for (int k = 0; k < g_nPoolKindCount; ++k) {
        m_mapNodeIndex[k].clear();
        m_bNodeIndexBuilt[k] = 0;
        m_mapGroupNodeIndex[k].clear();
        m_bGroupNodeIndexBuilt[k] = 0;
    }
    m_mapCalendarNodeIndex.clear();
    m_bCalendarNodeIndexBuilt = 0;
    m_nodeIndexedRoot = CXmlNode();
}

// ---------------------------------------------------------------------------------------
// Plain node queries

CXmlNode CResourceReference::LookupNodeIndex(QHash<int, CXmlNode>& index, int& bBuilt, const QString& strPath,
                                              int nDepth, int nId)
{
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    if (root.IsNull())
        return CXmlNode();
    if (root != m_nodeIndexedRoot) {
        // New content was loaded without a cache build: no old node may be used.
        ResetNodeIndexes();
        m_nodeIndexedRoot = root;
    }
    if (!bBuilt) {
        const CXmlNodeList nodes = root.SelectNodes(strPath);
        index.reserve(nodes.GetLength());
        for (int i = nodes.GetLength() - 1; i >= 0; --i) {
            const CXmlNode node = nodes.GetItem(i);
            index.insert(GetAttributIntXML(node, u"id", 0), node);
        }
        bBuilt = 1;
    }
    const CXmlNode hit = index.value(nId);
    if (!hit.IsNull() && IsBelow(hit, root, nDepth) && GetAttributIntXML(hit, u"id", 0) == nId)
        return hit;
    // Added, removed or renumbered since the index was built: ask the document.
    const CXmlNode node = FindOnPath(root, QStringView(strPath).split(u'/'), 0, QString::number(nId));
    if (node.IsNull())
        index.remove(nId);
    else
        index.insert(nId, node);
    return node;
}

CXmlNodeList CResourceReference::GetNodeList(const QString& strXPath)
{
    PrepareSearch(strXPath);
    return m_pXmlDocument.GetDocumentElement().SelectNodes(strXPath);
}

CXmlNode CResourceReference::GetNode(const QString& strXPath) const
{
    return m_pXmlDocument.GetDocumentElement().SelectSingleNode(strXPath);
}

CXmlNode CResourceReference::GetNodeResource(int nType, int nId)
{
    if (!IsPoolKind(nType))
        return CXmlNode();
    return LookupNodeIndex(m_mapNodeIndex[nType], m_bNodeIndexBuilt[nType], g_strItemPaths[nType].toString(),
                           nItemDepth, nId);
}

CXmlNode CResourceReference::GetNodeGroup(int nType, int nGroupId)
{
    if (!IsPoolKind(nType))
        return CXmlNode();
    return LookupNodeIndex(m_mapGroupNodeIndex[nType], m_bGroupNodeIndexBuilt[nType], GroupPath(nType), nGroupDepth,
                           nGroupId);
}

CXmlNode CResourceReference::GetNodeCalendar(int nId)
{
    return LookupNodeIndex(m_mapCalendarNodeIndex, m_bCalendarNodeIndexBuilt, g_strCalendarPath.toString(),
                           nCalendarDepth, nId);
}

QString CResourceReference::GetCalendarWeekdayShift(int nCalendarId, int nWeekday)
{
    const CXmlNode calendar = GetNodeCalendar(nCalendarId);
    if (calendar.IsNull())
        return QString();
    const CXmlNode day = calendar.SelectSingleNode(FormatText(u"week/dayweek[ @id='%d' ]", nWeekday));
    return day.IsNull() ? QString() : GetAttributStringXML(day, u"shift");
}

int CResourceReference::GetResourceCount(int nType)
{
    if (!IsPoolKind(nType))
        return 0;
    return m_pXmlDocument.GetDocumentElement().SelectNodes(g_strItemPaths[nType].toString()).GetLength();
}

int CResourceReference::GetMaxId(int nType)
{
    if (!IsPoolKind(nType))
        return 0;
    const CXmlNode root = m_pXmlDocument.GetDocumentElement().SelectSingleNode(g_strRootNames[nType].toString());
    return root.IsNull() ? 0 : GetAttributIntXML(root, u"max_id", 0);
}

int CResourceReference::GetCalendarCount()
{
    return m_pXmlDocument.GetDocumentElement().SelectNodes(g_strCalendarPath.toString()).GetLength();
}

int CResourceReference::GetFirstCalendarId()
{
    const CXmlNode calendar = m_pXmlDocument.GetDocumentElement().SelectSingleNode(g_strCalendarPath.toString());
    return calendar.IsNull() ? -1 : GetAttributIntXML(calendar, u"id", 0);
}

CXmlNode CResourceReference::NewElement(const QString& strName)
{
    return m_pXmlDocument.CreateElement(strName);
}

int CResourceReference::ReadResourceCalendarId(int nType, int nId)
{
    if (nType != typeResourceTeam && nType != typeResourceEmployee)
        return -1;
    const CXmlNode item = GetNodeResource(nType, nId);
    if (item.IsNull())
        return -1;
    return GetNodeCalendarId(nType == typeResourceTeam ? item : item.GetParentNode());
}

int CResourceReference::GetEmployeeGroupId(int nId)
{
    // A person id first, then the person of an employee item.
    if (!GetNodeGroup(typeResourceEmployee, nId).IsNull())
        return nId;
    const CXmlNode item = GetNodeResource(typeResourceEmployee, nId);
    return item.IsNull() ? -1 : GetAttributIntXML(item.GetParentNode(), u"id", 0);
}

// ---------------------------------------------------------------------------------------
// Cached record lookups

int CResourceReference::GetMachineRoleId(int /*nType*/, int nId)
{
    return CachedValue(m_mapMachineRoleId, nId, -1, [&]() -> std::optional<int> {
        const CXmlNode item = GetNodeResource(typeResourceMachine, nId);
        if (item.IsNull())
            return std::nullopt;
        return GetNodeMachineRoleId(item);
    });
}

int CResourceReference::GetEmployeeRoleId(int /*nType*/, int nId)
{
    return CachedValue(m_mapEmployeeRoleId, nId, -1, [&]() -> std::optional<int> {
        const CXmlNode item = GetNodeResource(typeResourceEmployee, nId);
        if (item.IsNull())
            return std::nullopt;
        return GetNodeEmployeeRoleId(item);
    });
}

int CResourceReference::GetRoleId(int nType, int nId)
{
    if (nType == typeResourceEmployee)
        return GetEmployeeRoleId(nType, nId);
    if (nType == typeResourceMachine)
        return GetMachineRoleId(nType, nId);
    return 0;
}

int CResourceReference::GetTeamId(int nType, int nId)
{
    if (nType != typeResourceEmployee && nType != typeResourceMachine)
        return 0;
    QHash<int, int>& map = nType == typeResourceEmployee ? m_mapEmployeeTeamId : m_mapMachineTeamId;
    return CachedValue(map, nId, -1, [&]() -> std::optional<int> {
        const CXmlNode item = GetNodeResource(nType, nId);
        if (item.IsNull())
            return std::nullopt;
        return GetNodeTeamId(item);
    });
}

QString CResourceReference::GetResourceCode(int nType, int nId)
{
    if (!IsPoolKind(nType))
        return QString();
    return CachedValue(m_mapCode[nType], nId, QString(), [&]() -> std::optional<QString> {
        const CXmlNode item = GetNodeResource(nType, nId);
        if (item.IsNull())
            return std::nullopt;
        return GetNodeCode(item);
    });
}

double CResourceReference::GetEmployeeEfficiency(int /*nType*/, int nId)
{
    return CachedValue(m_mapEmployeeEfficiency, nId, 1.0, [&]() -> std::optional<double> {
        const CXmlNode item = GetNodeResource(typeResourceEmployee, nId);
        if (item.IsNull())
            return std::nullopt;
        return GetNodeEfficiency(item);
    });
}

double CResourceReference::GetResourceEfficiency(int nType, int nId)
{
    if (!IsResourceKind(nType))
        return 1.0;
    return CachedValue(m_mapEfficiency[nType], nId, 1.0, [&]() -> std::optional<double> {
        const CXmlNode item = GetNodeResource(nType, nId);
        if (item.IsNull())
            return std::nullopt;
        return nType == typeResourceEmployee ? GetNodeEfficiency(item) : GetNodeProductivity(item);
    });
}

double CResourceReference::GetEmployeeRoleEfficiency(int nPersonId, int nRoleId)
{
    QHash<int, double>& map = m_mapRoleEfficiency[nPersonId];
    const auto it = map.constFind(nRoleId);
    if (it != map.constEnd())
        return *it;
    // The person's first employee item in that role, found through the person's members.
    double dEfficiency = 1.0;
    const CXmlNode person = GetNodeGroup(typeResourceEmployee, nPersonId);
    if (!person.IsNull()) {
        const CXmlNodeList items = person.SelectNodes(g_strItemNames[typeResourceEmployee].toString());
        for (const CXmlNode item : items) {
            if (GetAttributStringXML(item, u"idref_employee_role") == QString::number(nRoleId)) {
                dEfficiency = GetNodeEfficiency(item);
                break;
            }
        }
    }
    map.insert(nRoleId, dEfficiency);
    return dEfficiency;
}

CCostExeprions* CResourceReference::GetCostExeptions(int nType, int nId)
{
    if (IsResourceKind(nType)) {
        if (CCostExeprions* pCost = m_mapCostExeptions[nType].value(nId))
            return pCost;
        const CXmlNode item = GetNodeResource(nType, nId);
        if (!item.IsNull()) {
            auto* pCost = new CCostExeprions;
            pCost->m_dCost = GetNodeCost(item);
            // Read from the stored dates: the two-digit text form cannot carry 2070 and later.
            for (const CXmlNode& entry : item.SelectNodes(u"cost_exeptions/cost_exeption")) {
                bool bOk = false;
                const double dCoefficient = GetAttributStringXML(entry, u"coefficient").toDouble(&bOk);
                pCost->InsertSorted(new CCostExeprion(GetAttributDateXML(entry, u"date", 0), bOk ? dCoefficient : 0.0));
            }
            m_mapCostExeptions[nType].insert(nId, pCost);
            return pCost;
        }
    }
    if (!m_pEmptyCostExeptions)
        m_pEmptyCostExeptions = new CCostExeprions;
    return m_pEmptyCostExeptions;
}

const QList<int>* CResourceReference::GetGroupMemberIds(int nType, int nId)
{
    if (!IsResourceKind(nType))
        return &m_listEmpty;
    const int nStep = m_nStep[nType];
    const int nGroupId = nStep > 0 ? nId - nId % nStep : nId;
    if (const QList<int>* pList = m_mapGroupMembers[nType].value(nGroupId))
        return pList;
    const CXmlNode group = GetNodeGroup(nType, nGroupId);
    if (group.IsNull())
        return &m_listEmpty;
    auto* pList = new QList<int>;
    const CXmlNodeList items = group.SelectNodes(g_strItemNames[nType].toString());
    pList->reserve(items.GetLength());
    for (const CXmlNode item : items)
        pList->append(GetNodeId(item));
    m_mapGroupMembers[nType].insert(nGroupId, pList);
    return pList;
}

qint64 CResourceReference::GetWorkStartDate(int nType, int nId)
{
    if (!IsResourceKind(nType))
        return 0;
    return CachedValue(m_mapWorkStart[nType], nId, qint64(0), [&]() -> std::optional<qint64> {
        const CXmlNode item = GetNodeResource(typeResourceEmployee, nId);
        if (item.IsNull())
            return std::nullopt;
        return GetAttributDateXML(item.GetParentNode(), u"work_start_date", 0);
    });
}

qint64 CResourceReference::GetWorkFinishDate(int nType, int nId)
{
    if (!IsResourceKind(nType))
        return tNoDate;
    return CachedValue(m_mapWorkFinish[nType], nId, tNoDate, [&]() -> std::optional<qint64> {
        const CXmlNode item = GetNodeResource(typeResourceEmployee, nId);
        if (item.IsNull())
            return std::nullopt;
        return GetAttributDateXML(item.GetParentNode(), u"work_finish_date", tNoDate);
    });
}

int CResourceReference::GetTeamPersonCount(int nTeamId)
{
    const auto it = m_mapTeamPersonCount.constFind(nTeamId);
    if (it != m_mapTeamPersonCount.constEnd())
        return *it;
    const int nCount = m_pXmlDocument.GetDocumentElement()
                           .SelectNodes(FormatText(u"%s/%s[ %s[ @idref_team='%d' ] ]", g_strRootNames[typeResourceEmployee].toString(),
                                                   g_strGroupNames[typeResourceEmployee].toString(),
                                                   g_strItemNames[typeResourceEmployee].toString(), nTeamId))
                           .GetLength();
    m_mapTeamPersonCount.insert(nTeamId, nCount);
    return nCount;
}

const QList<int>* CResourceReference::FindResourceIdsByCode(int nType, const QString& strCode)
{
    if (!IsPoolKind(nType))
        return nullptr;
    QHash<QString, QList<int>*>& map = m_mapCodeIds[nType];
    if (!m_bCodeIdsBuilt[nType]) {
        const CXmlNodeList items = m_pXmlDocument.GetDocumentElement().SelectNodes(g_strItemPaths[nType].toString());
        for (const CXmlNode item : items) {
            const QString strItemCode = GetNodeCode(item);
            if (strItemCode.isEmpty())
                continue;
            QList<int>*& pList = map[strItemCode];
            if (!pList)
                pList = new QList<int>;
            pList->append(GetNodeId(item));
        }
        m_bCodeIdsBuilt[nType] = 1;
    }
    return map.value(strCode);
}

// ---------------------------------------------------------------------------------------
// Calendars and availability

int CResourceReference::GetResourceCalendarId(int nDefaultCalendarId, int nType, int nId)
{
    if (!IsResourceKind(nType))
        return nDefaultCalendarId;
    const int nCalendarId = CachedValue(m_mapCalendarId[nType], nId, -1, [&]() -> std::optional<int> {
        if (nType != typeResourceTeam && nType != typeResourceEmployee)
            return -1; // only teams and persons carry calendars
        if (GetNodeResource(nType, nId).IsNull())
            return std::nullopt;
        int c = ReadResourceCalendarId(nType, nId);
        if (c == -1 && nType == typeResourceEmployee) {
            const int t = GetTeamId(nType, nId);
            if (t != -1) {
                const CXmlNode team = GetNodeResource(typeResourceTeam, t);
                c = team.IsNull() ? -1 : GetNodeCalendarId(team);
            }
        }
        return c;
    });
    return nCalendarId == -1 ? nDefaultCalendarId : nCalendarId;
}

CCalendar* CResourceReference::GetCalendar(int nCalendarId, int bExplicit, int nType, int nId)
{
    if (nType != typeProjectCategory && !IsResourceKind(nType))
        return nullptr;
    SCalendarAnswer& answer = CalendarAnswerSlot(nCalendarId, bExplicit, nType, nId);
    const quint64 nGeneration = s_nCalendarGeneration.load(std::memory_order_relaxed);
    if (answer.pReference == this && answer.nGeneration == nGeneration && answer.nCalendarId == nCalendarId &&
        answer.bExplicit == bExplicit && answer.nType == nType && answer.nId == nId)
        return answer.pCalendar;
    // A pool calendar is one lookup. Only a calendar found is kept: the managers are made
    // after ClearCaches has begun the generation.
    if (nType == typeProjectCategory) {
        CCalendarManager* pManager = m_mapCalendarManager.value(nCalendarId);
        if (!pManager)
            return nullptr;
        answer = {this, nGeneration, nCalendarId, bExplicit, nType, nId, &pManager->m_calendar};
        return answer.pCalendar;
    }
    auto managed = [this](int nPoolCalendarId, int nKind, int nResourceId) -> CCalendar* {
        CCalendarManager* pManager = m_mapCalendarManager.value(nPoolCalendarId);
        return pManager ? pManager->GetCalendar(nKind, nResourceId) : nullptr;
    };
    int nPoolCalendarId = nCalendarId;
    if (!bExplicit) {
        nPoolCalendarId = GetResourceCalendarId(nCalendarId, nType, nId);
        // A record the pool does not hold yet is asked again next time.
        if ((nType == typeResourceTeam || nType == typeResourceEmployee) && !m_mapCalendarId[nType].contains(nId))
            return managed(nPoolCalendarId, nType, nId);
    }
    CCalendar* pCalendar = managed(nPoolCalendarId, nType, nId);
    answer = {this, nGeneration, nCalendarId, bExplicit, nType, nId, pCalendar};
    return pCalendar;
}

CMapPeriods* CResourceReference::BuildResourcePeriods(int nType, int nId, bool bCycles)
{
    QHash<int, CMapPeriods*>& cache = bCycles ? m_mapCyclePeriods[nType] : m_mapExeptionPeriods[nType];
    if (CMapPeriods* pMap = cache.value(nId))
        return pMap;
    CXmlNode item;
    if (nType == typeResourceTeam || nType == typeResourceEmployee) {
        item = GetNodeResource(nType, nId);
        if (item.IsNull()) {
            if (!m_pEmptyPeriods)
                m_pEmptyPeriods = new CMapPeriods;
            return m_pEmptyPeriods;
        }
    }
    // The first entry of a day wins: an employee's own absences come before its team's,
    // its team's cycles before its own. The runs are read from the stored dates, so a year
    // that the two-digit text form cannot carry is kept as it is.
    QList<CXmlNode> arrNodes;
    if (nType == typeResourceTeam) {
        arrNodes.append(item);
    } else if (nType == typeResourceEmployee) {
        const CXmlNode person = item.GetParentNode();
        CXmlNode team;
        const int nTeamId = GetNodeTeamId(item);
        if (nTeamId != -1)
            team = GetNodeResource(typeResourceTeam, nTeamId);
        arrNodes = bCycles ? QList<CXmlNode>{team, person} : QList<CXmlNode>{person, team};
    }
    auto* pMap = new CMapPeriods;
    for (const CXmlNode& node : std::as_const(arrNodes)) {
        if (!node.IsNull())
            AddNodeCalendarRuns(node, bCycles, *pMap);
    }
    cache.insert(nId, pMap);
    return pMap;
}

CMapPeriods* CResourceReference::GetCalendarExeptionPeriods(int nType, int nId)
{
    if (!IsResourceKind(nType)) {
        if (!m_pEmptyPeriods)
            m_pEmptyPeriods = new CMapPeriods;
        return m_pEmptyPeriods;
    }
    return BuildResourcePeriods(nType, nId, false);
}

CMapPeriods* CResourceReference::GetCalendarCyclePeriods(int nType, int nId)
{
    if (!IsResourceKind(nType)) {
        if (!m_pEmptyPeriods)
            m_pEmptyPeriods = new CMapPeriods;
        return m_pEmptyPeriods;
    }
    return BuildResourcePeriods(nType, nId, true);
}

qint64 CResourceReference::GetCalendarTimeStep()
{
    qint64 nStep = 3600;
    for (const CCalendarManager* pManager : std::as_const(m_mapCalendarManager)) {
        const CCalendar& calendar = pManager->m_calendar;
        for (qsizetype i = 0; i < calendar.m_arrWeek.GetSize(); ++i) {
            if (calendar.m_arrWeek[i])
                nStep = qMin(nStep, calendar.m_arrWeek[i]->GetTimeStep());
        }
        nStep = qMin(nStep, calendar.m_mapExeptions.GetTimeStep());
        nStep = qMin(nStep, calendar.m_mapAbsences.GetTimeStep());
        nStep = qMin(nStep, calendar.m_mapCycles.GetTimeStep());
    }
    return nStep;
}

void CResourceReference::GetResourceAvailability(CResourceQuantitys& quantitys, int nCalendarId, int nType, int nId,
                                                 qint64 tFrom, qint64 tTo)
{
    CCalendar* pCalendar = nullptr;
    if (nType == typeResourceEmployee)
        pCalendar = GetCalendar(nCalendarId, 0, typeResourceEmployee, nId);
    else if (nType == typeResourceMachine)
        pCalendar = GetCalendar(nCalendarId, 0, typeProjectCategory, 0);
    if (!pCalendar)
        return;
    qint64 s = pCalendar->GetStartTime(nullptr, tFrom);
    qint64 f = pCalendar->GetFinishTime(nullptr, tTo);
    if (nType == typeResourceEmployee) {
        const qint64 tWorkStart = GetWorkStartDate(nType, nId);
        const qint64 tWorkFinish = GetWorkFinishDate(nType, nId);
        if (s < tWorkStart)
            s = pCalendar->GetStartTime(nullptr, tWorkStart);
        if (tWorkFinish < f)
            f = pCalendar->GetFinishTime(nullptr, tWorkFinish);
    }
    pCalendar->GetQuantitys(nullptr, nullptr, quantitys, s, f, 1.0);
}

double CResourceReference::GetAvailabilityFactor(int nType, int nId, qint64 tFrom, qint64 tTo, int nCalendarId,
                                                 int bExplicit)
{
    CCalendar* pBase = GetCalendar(nCalendarId, 0, typeProjectCategory, 0);
    CCalendar* pOwn = GetCalendar(nCalendarId, bExplicit, nType, nId);
    if (!pBase || !pOwn)
        return 1.0;
    const qint64 b = pBase->GetDuration(nullptr, tFrom, tTo);
    if (nType == typeResourceEmployee) {
        tFrom = qMax(tFrom, GetWorkStartDate(nType, nId));
        tTo = qMin(tTo, GetWorkFinishDate(nType, nId));
    }
    const qint64 r = pOwn->GetDuration(nullptr, tFrom, tTo);
    if (b == 0)
        return 1.0;
    const double dFactor = double(r) / double(b);
    return dFactor < 1.0 ? dFactor : 1.0;
}
