// The upgrade of older pool layouts to the current one (5) and the repair of record ids.
// Each step is one selection over the document (the fixed paths walked, not evaluated as
// XPath) and leaves current XML unchanged, so the upgrade runs on every load.
#include "BaseCalss/pool/ResourceReference.h"

#include "BaseCalss/pool/PoolScan.h"

#include "foundation/Format.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <QSet>

#include <algorithm>
#include <climits>
#include <vector>

namespace
{
constexpr int kCurrentVersion = 5;

// The element names of the oldest layout, in the order of renaming: a group name that is
// also the next record name ("employee", "machine") is renamed first.
const std::pair<const char16_t*, const char16_t*> g_oldNames[] = {
    {u"skills", u"employee_roles"}, {u"skill", u"employee_role_group"},       {u"sub_skill", u"employee_role"},
    {u"group_team", u"team_group"}, {u"employee", u"employee_group"},         {u"sub_employee", u"employee"},
    {u"equipments", u"materials"},  {u"group_equipment", u"material_group"},  {u"equipment", u"material"},
    {u"devices", u"machine_roles"}, {u"group_device", u"machine_role_group"}, {u"device", u"machine_role"},
    {u"machinery", u"machines"},    {u"machine", u"machine_group"},           {u"sub_machine", u"machine"},
};

struct SReferenceRow {
    const char16_t* pszRecords;
    const char16_t* pszAttribute;
    const char16_t* pszTarget; // the referenced records
};

const SReferenceRow g_referenceRows[] = {
    {u"teams/team_group/team", u"idref_calendar", u"calendars/calendar"},
    {u"employees/employee_group", u"idref_calendar", u"calendars/calendar"},
    {u"employees/employee_group/employee", u"idref_team", u"teams/team_group/team"},
    {u"machines/machine_group/machine", u"idref_team", u"teams/team_group/team"},
    {u"employees/employee_group/employee", u"idref_employee_role", u"employee_roles/employee_role_group/employee_role"},
    {u"machines/machine_group/machine", u"idref_machine_role", u"machine_roles/machine_role_group/machine_role"},
};

void SetTextIfMissing(const CXmlNode& element, QStringView strName)
{
    if (!HasAttributXML(element, strName))
        SetAttributStringXML(element, strName, QString());
}

void SetDoubleIfMissing(const CXmlNode& element, QStringView strName, double dValue)
{
    if (!HasAttributXML(element, strName))
        SetAttributDoubleXML(element, strName, dValue);
}

void NormaliseNumber(const CXmlNode& node, QStringView strName, double (*pRead)(const CXmlNode&))
{
    const CXmlNode attribute = node.GetAttributeNode(strName);
    if (attribute.IsNull())
        return;
    const QString strText = XmlDoubleText(pRead(node));
    if (attribute.GetNodeValue() != strText)
        UpdateAttributStringXML(node, strName, strText);
}

// A new element of the new name in the old one's place with its attributes and child
// elements (other child nodes are dropped).
void RenameElement(const CXmlDocument& document, const CXmlNode& element, QStringView strNewName)
{
    const CXmlNode renamed = document.CreateElement(strNewName);
    for (const CXmlNode& attribute : element.GetAttributes())
        renamed.SetAttribute(attribute.GetNodeName(), attribute.GetNodeValue());
    std::vector<CXmlNode> children;
    for (CXmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.IsElement())
            children.push_back(child);
    }
    for (const CXmlNode& child : children)
        renamed.AppendChild(child);
    element.GetParentNode().ReplaceChild(renamed, element);
}

// Splits a one-field person name into first and last name without losing a word:
// "Last, First Second" and "First Last Second" (everything after the first blank is
// the last name); a single word is the last name.
void SplitPersonName(const QString& strName, QString& strFirst, QString& strLast)
{
    const qsizetype nComma = strName.indexOf(u',');
    if (nComma >= 0) {
        strLast = strName.left(nComma).trimmed();
        strFirst = strName.mid(nComma + 1).trimmed();
        return;
    }
    const qsizetype nBlank = strName.indexOf(u' ');
    if (nBlank >= 0) {
        strFirst = strName.left(nBlank).trimmed();
        strLast = strName.mid(nBlank + 1).trimmed();
        return;
    }
    strFirst.clear();
    strLast = strName;
}

// Item children of a group in document order.
std::vector<CXmlNode> GroupItems(const CXmlNode& group, QStringView strItemName)
{
    std::vector<CXmlNode> items;
    for (CXmlNode child = group.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.IsElement() && child.GetNodeName() == strItemName)
            items.push_back(child);
    }
    return items;
}
} // namespace

void CResourceReference::Upgrade()
{
    CTraceScope scope(u"CResourceReference::Upgrade");
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    if (root.IsNull())
        ThrowXmlPointerError(QStringLiteral("The pool has no document element"));

    int nVersion = GetAttributIntXML(root, u"version", 0);
    if (nVersion == 0 || (nVersion >= 2005 && nVersion <= 2008))
        nVersion = 1;
    g_nReferenceVersion = nVersion;

    if (nVersion == 1) {
        for (const auto& [pszOld, pszNew] : g_oldNames) {
            for (const CXmlNode& element : root.SelectNodes(FormatText(u"//%s", pszOld)))
                RenameElement(m_pXmlDocument, element, pszNew);
        }
    }

    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        const int nStep = m_nStep[nType];
        CXmlNode kindRoot = root.GetFirstChildElement(g_strRootNames[nType]);
        if (kindRoot.IsNull()) {
            kindRoot = root.AppendChild(m_pXmlDocument.CreateElement(g_strRootNames[nType]));
            SetAttributIntXML(kindRoot, u"max_id", nStep * 10);
            SetAttributIntXML(kindRoot, u"step", nStep);
        } else {
            if (!HasAttributXML(kindRoot, u"max_id"))
                SetAttributIntXML(kindRoot, u"max_id", nStep * 10);
            if (!HasAttributXML(kindRoot, u"step"))
                SetAttributIntXML(kindRoot, u"step", nStep);
        }
        for (const CXmlNode& item : SelectChildPath(root, g_strItemPaths[nType]))
            CompleteItemAttributes(nType, item);
    }

    for (const CXmlNode& calendar : SelectChildPath(root, u"calendars/calendar")) {
        SetTextIfMissing(calendar, u"code");
        const bool bColor = HasAttributXML(calendar, u"color");
        if (bColor && !HasAttributXML(calendar, u"rgb_color"))
            SetAttributInt64XML(calendar, u"rgb_color", GetAttributInt64XML(calendar, u"color", 0));
        if (bColor)
            calendar.RemoveAttribute(u"color");
        if (!HasAttributXML(calendar, u"rgb_color"))
            SetAttributInt64XML(calendar, u"rgb_color", 16777215);
    }

    for (const CXmlNode& person : SelectChildPath(root, u"employees/employee_group")) {
        SetTextIfMissing(person, u"email");
        SetTextIfMissing(person, u"work_start_date");
        SetTextIfMissing(person, u"work_finish_date");
    }

    for (const CXmlNode& cycle : SelectDescendantsNamed(m_pXmlDocument.AsNode(), u"calendar_cycle")) {
        if (HasAttributXML(cycle, u"calendar_id") && !HasAttributXML(cycle, u"idref_calendar"))
            SetAttributInt64XML(cycle, u"idref_calendar", GetAttributInt64XML(cycle, u"calendar_id", 0));
    }

    if (nVersion < 3) {
        for (const CXmlNode& element : root.SelectNodes(u"//*[ @calendar_exeption ]")) {
            SetNodeCalendarExeption(element, GetAttributStringXML(element, u"calendar_exeption"));
            element.RemoveAttribute(u"calendar_exeption");
        }
        for (const CXmlNode& element : root.SelectNodes(u"//*[ @cost_exeption ]")) {
            SetNodeCostExeption(element, GetAttributStringXML(element, u"cost_exeption"));
            element.RemoveAttribute(u"cost_exeption");
        }
    }

    if (nVersion < kCurrentVersion) {
        for (const CXmlNode& person : SelectChildPath(root, u"employees/employee_group")) {
            QString strFirst;
            QString strLast;
            SplitPersonName(GetAttributStringXML(person, u"name"), strFirst, strLast);
            if (!HasAttributXML(person, u"first_name"))
                SetAttributStringXML(person, u"first_name", strFirst);
            if (!HasAttributXML(person, u"last_name"))
                SetAttributStringXML(person, u"last_name", strLast);
            if (HasAttributXML(person, u"name"))
                person.RemoveAttribute(u"name");
        }
    }

    // Dangling references: the ids of each kind of referenced record are collected once
    // (a hash set), and each distinct referenced id is looked up there.
    QHash<QStringView, QSet<int>> mapExistingIds;
    for (const SReferenceRow& row : g_referenceRows) {
        if (!mapExistingIds.contains(row.pszTarget)) {
            QSet<int>& existing = mapExistingIds[row.pszTarget];
            for (const CXmlNode& target : SelectChildPath(root, row.pszTarget))
                existing.insert(GetAttributIntXML(target, u"id", 0));
        }
    }
    for (const SReferenceRow& row : g_referenceRows) {
        const QSet<int>& existing = mapExistingIds[row.pszTarget];
        QSet<int> ids;
        for (const CXmlNode& record : SelectChildPath(root, row.pszRecords)) {
            if (!GetAttributStringXML(record, row.pszAttribute).isEmpty())
                ids.insert(GetAttributIntXML(record, row.pszAttribute, 0));
        }
        QList<int> sortedIds(ids.begin(), ids.end());
        std::sort(sortedIds.begin(), sortedIds.end());
        for (int nId : sortedIds) {
            if (existing.contains(nId))
                continue;
            for (const CXmlNode& record :
                 root.SelectNodes(FormatText(u"%s[ @%s = %d ]", row.pszRecords, row.pszAttribute, nId)))
                SetAttributStringXML(record, row.pszAttribute, QString());
        }
    }

    SetAttributIntXML(root, u"version", kCurrentVersion);
}

void CResourceReference::CompleteItemAttributes(int nType, const CXmlNode& node)
{
    SetTextIfMissing(node, u"id");
    SetTextIfMissing(node, u"code");
    bool bCost = true;
    switch (nType) {
    case typeResourceEmployeeRole:
        SetTextIfMissing(node, u"rang");
        break;
    case typeResourceTeam:
        for (QStringView strName : {u"name", u"email", u"idref_calendar", u"calendar_exeption", u"calendar_cycle"})
            SetTextIfMissing(node, strName);
        if (!HasAttributXML(node, u"type_productivity"))
            SetAttributIntXML(node, u"type_productivity", 3);
        SetDoubleIfMissing(node, u"productivity", 1.0);
        break;
    case typeResourceEmployee: {
        const CXmlNode person = node.GetParentNode();
        for (QStringView strName : {u"idref_calendar", u"calendar_exeption", u"calendar_cycle"})
            SetTextIfMissing(person, strName);
        SetTextIfMissing(node, u"idref_team");
        if (HasAttributXML(node, u"idref_skill")) {
            SetAttributStringXML(node, u"idref_employee_role", GetAttributStringXML(node, u"idref_skill"));
            node.RemoveAttribute(u"idref_skill");
        }
        SetTextIfMissing(node, u"idref_employee_role");
        SetDoubleIfMissing(node, u"efficiency", 1.0);
        break;
    }
    case typeResourceMaterial:
    case typeResourceMachineRole:
        SetTextIfMissing(node, u"name");
        SetTextIfMissing(node, u"metric");
        break;
    case typeResourceMachine:
        SetTextIfMissing(node, u"idref_team");
        if (HasAttributXML(node, u"idref_device")) {
            SetAttributStringXML(node, u"idref_machine_role", GetAttributStringXML(node, u"idref_device"));
            node.RemoveAttribute(u"idref_device");
        }
        SetTextIfMissing(node, u"idref_machine_role");
        break;
    case typeProjectCategory:
    case typeProjectStatus:
        SetTextIfMissing(node, u"name");
        bCost = false;
        break;
    case typeProjectCustomer:
        SetTextIfMissing(node.GetParentNode(), u"url");
        for (QStringView strName : {u"contact_person", u"email", u"phone_number"})
            SetTextIfMissing(node, strName);
        bCost = false;
        break;
    default:
        bCost = false;
        break;
    }
    if (bCost)
        SetDoubleIfMissing(node, u"cost", 0.0);
    SetTextIfMissing(node, u"notes");

    // One text form for every stored number (written only where it differs, which on a
    // current pool is nowhere).
    NormaliseNumber(node, u"productivity", &CResourceReference::GetNodeProductivity);
    NormaliseNumber(node, u"efficiency", &CResourceReference::GetNodeEfficiency);
    NormaliseNumber(node, u"cost", &CResourceReference::GetNodeCost);
}

std::array<QHash<int, int>, g_nPoolKindCount> CResourceReference::RepairIds()
{
    CTraceScope scope(u"CResourceReference::RepairIds");
    std::array<QHash<int, int>, g_nPoolKindCount> arrRemaps;
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    if (root.IsNull())
        ThrowXmlPointerError(QStringLiteral("The pool has no document element"));

    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        QHash<int, int>& mapRemap = arrRemaps[static_cast<size_t>(nType)];
        const CXmlNodeList groups =
            root.SelectNodes(g_strRootNames[nType].toString() + u'/' + g_strGroupNames[nType].toString());
        // By id, the group whose record a lookup of the id finds (the first in document order):
        // a project's references to the id mean that record, and follow it alone when it is
        // renumbered; a record of another group with the same id is renumbered without them.
        QHash<int, int> mapOwner;
        for (int nGroup = 0; nGroup < groups.GetLength(); ++nGroup) {
            for (const CXmlNode& item : GroupItems(groups.GetItem(nGroup), g_strItemNames[nType])) {
                const int nId = GetAttributIntXML(item, u"id", 0);
                if (!mapOwner.contains(nId))
                    mapOwner.insert(nId, nGroup);
            }
        }
        for (int nGroup = 0; nGroup < groups.GetLength(); ++nGroup) {
            const CXmlNode group = groups.GetItem(nGroup);
            std::vector<CXmlNode> items = GroupItems(group, g_strItemNames[nType]);
            if (items.empty())
                continue;
            const int nGroupId = GetAttributIntXML(group, u"id", 0);
            QHash<int, int> mapCount;
            for (const CXmlNode& item : items)
                ++mapCount[GetAttributIntXML(item, u"id", 0)];

            // A record outside [group id, group max_id] gets the next free id of its group and
            // the project may follow it; of records sharing an id in a group the last keeps
            // it and the others get new ids too (nothing is deleted).
            for (const CXmlNode& item : items) {
                const int nId = GetAttributIntXML(item, u"id", 0);
                const int nMaxId = GetAttributIntXML(group, u"max_id", 0);
                const bool bOutside = nId < nGroupId || nId > nMaxId;
                if (!bOutside && mapCount.value(nId) < 2)
                    continue;
                // The next id above max_id that no other record of the group holds: a record
                // above a stale max_id keeps its id, and with it what refers to it.
                --mapCount[nId];
                int nNewId = nMaxId;
                do {
                    if (nNewId == INT_MAX)
                        ThrowXmlPointerError(FormatText(u"The group %d has no free id left", nGroupId));
                    ++nNewId;
                } while (mapCount.value(nNewId) > 0);
                UpdateAttributIntXML(group, u"max_id", nNewId);
                SetAttributIntXML(item, u"id", nNewId);
                ++mapCount[nNewId];
                if (bOutside && mapOwner.value(nId) == nGroup)
                    mapRemap.insert(nId, nNewId);
                group.AppendChild(item);
            }

            // Records ordered by id within the group (a stable order; pools are normally
            // ordered already, and then nothing moves).
            items = GroupItems(group, g_strItemNames[nType]);
            std::vector<std::pair<int, CXmlNode>> sorted;
            sorted.reserve(items.size());
            for (const CXmlNode& item : items)
                sorted.emplace_back(GetAttributIntXML(item, u"id", 0), item);
            const auto byId = [](const auto& first, const auto& second) { return first.first < second.first; };
            if (std::is_sorted(sorted.begin(), sorted.end(), byId))
                continue;
            std::stable_sort(sorted.begin(), sorted.end(), byId);
            for (const auto& entry : sorted)
                group.AppendChild(entry.second);
        }
    }
    return arrRemaps;
}
