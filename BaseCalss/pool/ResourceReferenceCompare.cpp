// Comparison of two resource pools (a project's copy against the application's pool) and
// the operations that carry records and references from one pool to the other: matching
// by code, id maps, reference rewriting and the id order the comparisons rely on.
#include "BaseCalss/pool/ListDiffId.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/pool/NodeIdCursor.h"
#include "BaseCalss/pool/PoolScan.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/StaticTables.h"
#include "foundation/TextSplit.h"
#include "foundation/XmlHelpers.h"
#include "platform/QArray.h"

#include <QDate>
#include <QSet>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace
{
bool IsKind(int nType)
{
    return nType >= 0 && nType < g_nPoolKindCount;
}

// The midnight that a canonical "%Y-%m-%d" text names; none for any other text, which
// matches no day of a range (the days are looked up by their canonical text).
std::optional<qint64> CanonicalDay(const QString& strDate)
{
    const QDate date = ReadPoolDay(strDate);
    if (!date.isValid())
        return std::nullopt;
    const qint64 tDay = MakeModelTime(date.year(), date.month(), date.day());
    if (FormatIsoDate(tDay) != strDate)
        return std::nullopt;
    return tDay;
}

// A calendar's exception days by date text; when a date repeats the first day counts.
QHash<QString, CXmlNode> ExceptionDays(const CXmlNode& calendar)
{
    QHash<QString, CXmlNode> days;
    for (const CXmlNode& day : calendar.SelectNodes(u"exeption/day")) {
        const QString strDate = GetAttributStringXML(day, u"date");
        if (!days.contains(strDate))
            days.insert(strDate, day);
    }
    return days;
}

bool IsDayInRange(const QString& strDate, qint64 tFirstDay, qint64 tTo)
{
    const std::optional<qint64> tDay = CanonicalDay(strDate);
    return tDay && *tDay >= tFirstDay && *tDay <= tTo;
}

// Whether two calendars differ on a day of [tFirstDay, tTo]: one has an exception day the
// other lacks, or both have it with another shift or weekday. Visits only the exception
// days, not every day of the range.
bool CalendarDaysDiffer(const CXmlNode& first, const CXmlNode& second, qint64 tFirstDay, qint64 tTo)
{
    const QHash<QString, CXmlNode> firstDays = ExceptionDays(first);
    const QHash<QString, CXmlNode> secondDays = ExceptionDays(second);
    bool bDiffer = false;
    for (auto it = firstDays.cbegin(); it != firstDays.cend(); ++it) {
        if (!IsDayInRange(it.key(), tFirstDay, tTo))
            continue;
        const CXmlNode other = secondDays.value(it.key());
        if (other.IsNull() || !CResourceReference::IsNodeAttributesEqual(it.value(), other, u"shift,idref_dayweek"))
            bDiffer = true;
    }
    for (auto it = secondDays.cbegin(); it != secondDays.cend() && !bDiffer; ++it) {
        if (!firstDays.contains(it.key()) && IsDayInRange(it.key(), tFirstDay, tTo))
            bDiffer = true;
    }
    return bDiffer;
}

// Whether the absence days of two persons or teams differ within [tFirstDay, tTo]; the
// absence types do not count.
bool AbsenceDaysDiffer(const CXmlNode& first, const CXmlNode& second, qint64 tFirstDay, qint64 tTo)
{
    CMapPeriods firstDays;
    CMapPeriods secondDays;
    CResourceReference::AddNodeCalendarRuns(first, false, firstDays);
    CResourceReference::AddNodeCalendarRuns(second, false, secondDays);
    return firstDays.GetCoveredDays(tFirstDay, tTo) != secondDays.GetCoveredDays(tFirstDay, tTo);
}

struct SCostEntry {
    qint64 tDate;
    double dCoefficient; // NaN when the text is no number
};

// The cost exceptions of a record in document order, read from the stored dates; a date
// that does not read is 0.
std::vector<SCostEntry> CostEntries(const CXmlNode& item)
{
    std::vector<SCostEntry> entries;
    for (const CXmlNode& entry : item.SelectNodes(u"cost_exeptions/cost_exeption")) {
        bool bOk = false;
        const double dCoefficient = GetAttributStringXML(entry, u"coefficient").toDouble(&bOk);
        entries.push_back(
            {GetAttributDateXML(entry, u"date", 0), bOk ? dCoefficient : std::numeric_limits<double>::quiet_NaN()});
    }
    return entries;
}

// The cost exceptions of the other pool's record (A) against this pool's (B): pairs are
// compared side by side; entries of B beyond the end of A count only when the first of
// them is dated before tTo, entries of A beyond the end of B never.
bool CostExceptionsDiffer(const CXmlNode& otherItem, const CXmlNode& item, qint64 tTo)
{
    const std::vector<SCostEntry> entriesA = CostEntries(otherItem);
    const std::vector<SCostEntry> entriesB = CostEntries(item);
    size_t i = 0;
    for (; i < entriesA.size() && i < entriesB.size(); ++i) {
        // A coefficient that is no number is unequal to everything, itself included.
        if (entriesA[i].tDate != entriesB[i].tDate || !(entriesA[i].dCoefficient == entriesB[i].dCoefficient))
            return true;
    }
    return i == entriesA.size() && i < entriesB.size() && entriesB[i].tDate < tTo;
}

// The reference attribute that a kind stands for in RemapReferences and ClearReferences;
// empty for kinds without one.
QStringView ReferenceAttribute(int nType)
{
    switch (nType) {
    case typeResourceEmployeeRole:
        return u"idref_employee_role";
    case typeResourceTeam:
        return u"idref_team";
    case typeResourceMachineRole:
        return u"idref_machine_role";
    case 6:
        return u"idref_calendar";
    default:
        return {};
    }
}

// A reference attribute's id: -1 when empty (or not a number).
int ReadReference(const CXmlNode& element, QStringView strName)
{
    const QString strValue = GetAttributStringXML(element, strName);
    if (strValue.isEmpty())
        return -1;
    bool bOk = false;
    const int nId = strValue.trimmed().toInt(&bOk);
    return bOk ? nId : -1;
}

QString CodeXPath(int nType, const QString& strCode)
{
    return FormatText(u"%s[ @code=%s ]", g_strItemPaths[nType].toString(), QuoteXPathLiteral(strCode));
}

void FinishState(CListDiffId& listDiff)
{
    if (listDiff.m_nState == 0 && !listDiff.isEmpty())
        listDiff.m_nState = 1;
}
} // namespace

int CResourceReference::IsNodeAttributesEqual(const CXmlNode& first, const CXmlNode& second, QStringView strAttributes)
{
    // The names up to the first empty one, taken from the text as they come.
    for (qsizetype nFrom = 0; nFrom <= strAttributes.size();) {
        qsizetype nEnd = strAttributes.indexOf(u',', nFrom);
        if (nEnd < 0)
            nEnd = strAttributes.size();
        const QStringView strName = strAttributes.mid(nFrom, nEnd - nFrom);
        if (strName.isEmpty())
            break;
        const CXmlNode attributeFirst = RequiredAttribute(first, strName);
        const CXmlNode attributeSecond = RequiredAttribute(second, strName);
        if (attributeFirst.GetNodeValue() != attributeSecond.GetNodeValue())
            return false;
        nFrom = nEnd + 1;
    }
    return true;
}

void CResourceReference::CopyNodeAttributes(const CXmlNode& target, const CXmlNode& source, QStringView strAttributes)
{
    for (QStringView strName : SplitTextUpToEmpty(strAttributes, u',')) {
        const CXmlNode attributeTarget = RequiredAttribute(target, strName);
        attributeTarget.SetNodeValue(RequiredAttribute(source, strName).GetNodeValue());
    }
}

void CResourceReference::GetDiffCalendars(const CResourceReference& other, qint64 tFrom, qint64 tTo,
                                          CListDiffId& listDiff) const
{
    listDiff.m_nState = 0;
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    const CXmlNode otherRoot = other.m_pXmlDocument.GetDocumentElement();
    CNodeIdCursor cursor(SelectChildPath(root, g_strCalendarPath));
    const qint64 tFirstDay = DayStart(tFrom);
    for (const CXmlNode& calendar : SelectChildPath(otherRoot, g_strCalendarPath)) {
        const int nId = GetNodeId(calendar);
        const CXmlNode mine = cursor.FindById(nId);
        if (mine.IsNull()) {
            listDiff.m_nState = 2;
            listDiff.append(nId);
            continue;
        }
        bool bDiffer = !IsNodeAttributesEqual(calendar, mine, u"name,notes");
        for (int nDay = 1; nDay <= 7 && !bDiffer; ++nDay) {
            const QString strXPath = FormatText(u"week/dayweek[ @id='%d' ]", nDay);
            const CXmlNode day = calendar.SelectSingleNode(strXPath);
            const CXmlNode myDay = mine.SelectSingleNode(strXPath);
            if (day.IsNull() || myDay.IsNull())
                ThrowXmlPointerError(FormatText(u"The calendar %d has no weekday %d", nId, nDay));
            bDiffer = !IsNodeAttributesEqual(day, myDay, u"shift");
        }
        if (bDiffer || CalendarDaysDiffer(calendar, mine, tFirstDay, tTo))
            listDiff.append(nId);
    }
    FinishState(listDiff);
}

void CResourceReference::GetDiffResources(int nType, const CResourceReference& other, qint64 tFrom, qint64 tTo,
                                          CListDiffId& listDiff) const
{
    listDiff.m_nState = 0;
    if (!IsKind(nType))
        return;
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    const CXmlNode otherRoot = other.m_pXmlDocument.GetDocumentElement();
    CNodeIdCursor cursor(SelectChildPath(root, g_strItemPaths[nType]));
    const qint64 tFirstDay = DayStart(tFrom);
    for (const CXmlNode& item : SelectChildPath(otherRoot, g_strItemPaths[nType])) {
        const int nId = GetNodeId(item);
        const CXmlNode mine = cursor.FindById(nId);
        if (mine.IsNull()) {
            listDiff.m_nState = 2;
            listDiff.append(nId);
            continue;
        }
        const CXmlNode group = item.GetParentNode();
        const CXmlNode myGroup = mine.GetParentNode();
        if (!IsNodeAttributesEqual(group, myGroup, g_strGroupMatchAttributes[nType])) {
            listDiff.m_nState = 2;
            listDiff.append(nId);
            continue;
        }
        if (!IsNodeAttributesEqual(group, myGroup, g_strGroupDataAttributes[nType]) ||
            !IsNodeAttributesEqual(item, mine, g_strItemDataAttributes[nType])) {
            listDiff.append(nId);
            continue;
        }
        if (nType == typeResourceTeam && AbsenceDaysDiffer(item, mine, tFirstDay, tTo)) {
            listDiff.append(nId);
            continue;
        }
        if (nType == typeResourceEmployee && AbsenceDaysDiffer(group, myGroup, tFirstDay, tTo)) {
            listDiff.append(nId);
            continue;
        }
        if (nType < g_nResourceKindCount && CostExceptionsDiffer(item, mine, tTo))
            listDiff.append(nId);
    }
    FinishState(listDiff);
}

int CResourceReference::CanMatchByCode(int nType, CResourceReference& other, const QList<int>& listIds) const
{
    if (listIds.isEmpty())
        return true;
    if (!IsKind(nType))
        return false;
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    const CXmlNode otherRoot = other.m_pXmlDocument.GetDocumentElement();
    for (int nId : listIds) {
        const CXmlNode item = other.GetNodeResource(nType, nId);
        if (item.IsNull())
            return false;
        const QString strCode = GetNodeCode(item);
        if (strCode.isEmpty())
            return false;
        const QString strXPath = CodeXPath(nType, strCode);
        if (otherRoot.SelectNodes(strXPath).GetLength() != 1 || root.SelectNodes(strXPath).GetLength() != 1)
            return false;
    }
    return true;
}

void CResourceReference::BuildIdMapByCode(int nType, const CResourceReference& other, QHash<int, int>& mapIds) const
{
    if (!IsKind(nType))
        return;
    // One pass over each pool: the first record per code here, then the first record per
    // code of the other pool.
    QHash<QString, int> mapMyFirst;
    for (const CXmlNode& item : m_pXmlDocument.GetDocumentElement().SelectNodes(g_strItemPaths[nType])) {
        const QString strCode = GetNodeCode(item);
        if (!mapMyFirst.contains(strCode))
            mapMyFirst.insert(strCode, GetNodeId(item));
    }
    QSet<QString> setSeen;
    for (const CXmlNode& item : other.m_pXmlDocument.GetDocumentElement().SelectNodes(g_strItemPaths[nType])) {
        const QString strCode = GetNodeCode(item);
        // An empty code names no record; a code seen before was keyed by its first record.
        if (strCode.isEmpty() || setSeen.contains(strCode))
            continue;
        setSeen.insert(strCode);
        const auto it = mapMyFirst.constFind(strCode);
        if (it != mapMyFirst.cend())
            mapIds.insert(GetNodeId(item), it.value());
    }
}

void CResourceReference::RemapReferences(int nType, const QHash<int, int>& mapIds)
{
    const QStringView strAttribute = ReferenceAttribute(nType);
    if (strAttribute.isEmpty() || mapIds.isEmpty())
        return;
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    for (const CXmlNode& element : root.SelectNodes(FormatText(u"//*[ @%s ]", strAttribute.toString()))) {
        const auto it = mapIds.constFind(ReadReference(element, strAttribute));
        if (it != mapIds.cend())
            element.SetAttribute(strAttribute, QString::number(it.value()));
    }
}

void CResourceReference::ClearReferences(int nType, const QSet<int>& setIds)
{
    const QStringView strAttribute = ReferenceAttribute(nType);
    if (strAttribute.isEmpty() || setIds.isEmpty())
        return;
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    for (const CXmlNode& element : root.SelectNodes(FormatText(u"//*[ @%s ]", strAttribute.toString()))) {
        if (setIds.contains(ReadReference(element, strAttribute)))
            element.SetAttribute(strAttribute, QString());
    }
}

void CResourceReference::SortNodesById(QStringView strXPath)
{
    const CXmlNodeList nodes = m_pXmlDocument.GetDocumentElement().SelectNodes(strXPath);
    if (nodes.IsEmpty())
        return;
    const CXmlNode container = nodes.GetItem(0).GetParentNode();
    // Checked before anything moves, so a bad selection leaves the document as it was.
    for (const CXmlNode& node : nodes) {
        if (node.GetParentNode() != container)
            throw CXmlError(Com::E_INVALIDARG, FormatText(u"The nodes of \"%s\" are not siblings", strXPath.toString()),
                            QStringLiteral("CResourceReference::SortNodesById"));
    }
    CQArray<CNodeHelper> arrNodes;
    for (const CXmlNode& node : nodes)
        arrNodes.Add(CNodeHelper{node, GetNodeId(node)});
    if (arrNodes.GetSize() > 1)
        arrNodes.QuickSort(arrNodes.GetSize());
    // Appending a node that is already a child moves it to the end: the node keeps its
    // identity, so handles held by the lookup indexes stay valid.
    for (qsizetype i = 0; i < arrNodes.GetSize(); ++i)
        container.AppendChild(arrNodes[i].m_pNode);
}

void CResourceReference::SortById()
{
    SortNodesById(g_strCalendarPath);
    for (int nType = 0; nType < g_nResourceKindCount; ++nType)
        SortNodesById(FormatText(u"%s/%s", g_strRootNames[nType].toString(), g_strGroupNames[nType].toString()));
}
