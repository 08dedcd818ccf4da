// Who uses a pool calendar or record, calendar lookups by code and name, and small node
// operations the rest of the pool relies on.
#include "BaseCalss/pool/ResourceReference.h"

#include "BaseCalss/pool/CalendarManager.h"
#include "foundation/Format.h"
#include "foundation/XmlHelpers.h"

#include <QMap>

namespace
{
// The person name of a record, or its "name" when that is empty.
QString PersonOrName(const CXmlNode& node)
{
    const QString strPerson = CResourceReference::GetNodePersonName(node);
    return strPerson.isEmpty() ? CResourceReference::GetNodeName(node) : strPerson;
}
} // namespace

int IsSameDomNode(const CXmlNode& first, const CXmlNode& second)
{
    return first.GetRaw() == second.GetRaw() ? true : false;
}

const QList<int>* CResourceReference::FindCalendarIdsByCode(const QString& strCode)
{
    if (!m_bCalendarCodeIdsBuilt) {
        qDeleteAll(m_mapCalendarCodeIds);
        m_mapCalendarCodeIds.clear();
        const CXmlNode root = m_pXmlDocument.GetDocumentElement();
        if (root.IsNull())
            ThrowXmlPointerError(QStringLiteral("The pool has no document element"));
        for (const CXmlNode& calendar : root.SelectNodes(u"calendars/calendar")) {
            const QString strCalendarCode = GetNodeCode(calendar);
            if (strCalendarCode.isEmpty())
                continue;
            QList<int>*& pIds = m_mapCalendarCodeIds[strCalendarCode];
            if (!pIds)
                pIds = new QList<int>;
            pIds->append(GetNodeId(calendar));
        }
        m_bCalendarCodeIdsBuilt = true;
    }
    return m_mapCalendarCodeIds.value(strCode, nullptr);
}

int CResourceReference::FindCalendarIdByName(const QString& strName)
{
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    if (root.IsNull())
        ThrowXmlPointerError(QStringLiteral("The pool has no document element"));
    int nFound = -1;
    for (const CXmlNode& calendar : root.SelectNodes(u"calendars/calendar")) {
        if (GetNodeName(calendar) != strName)
            continue;
        if (nFound != -1)
            return -1;
        nFound = GetNodeId(calendar);
    }
    return nFound;
}

void CResourceReference::GetCalendarUsers(int nCalendarId, QStringList& arrNames)
{
    arrNames.clear();
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    if (root.IsNull())
        ThrowXmlPointerError(QStringLiteral("The pool has no document element"));
    for (const CXmlNode& team :
         root.SelectNodes(FormatText(u"teams/team_group/team[ @idref_calendar = '%d' ]", nCalendarId)))
        arrNames.append(GetNodeName(team));
    for (const CXmlNode& person :
         root.SelectNodes(FormatText(u"employees/employee_group[ @idref_calendar = '%d' ]", nCalendarId)))
        arrNames.append(GetNodePersonName(person));
    for (const CXmlNode& cycle :
         root.SelectNodes(FormatText(u"//calendar_cycle[ @idref_calendar = '%d' ]", nCalendarId))) {
        const CXmlNode owner = cycle.GetParentNode().GetParentNode();
        if (owner.IsElement())
            arrNames.append(PersonOrName(owner));
    }
}

void CResourceReference::GetReferencingResources(const CXmlNode& /*node*/, int nType, int nId, QStringList& arrNames)
{
    arrNames.clear();
    QString strXPath;
    switch (nType) {
    case typeResourceEmployeeRole:
        strXPath = FormatText(u"employees/employee_group/employee[ @idref_employee_role = '%d' ]", nId);
        break;
    case typeResourceTeam:
        strXPath = FormatText(u"employees/employee_group/employee[ @idref_team = '%d' ]", nId);
        break;
    case typeResourceMachineRole:
        strXPath = FormatText(u"machines/machine_group/machine[ @idref_machine_role = '%d' ]", nId);
        break;
    default:
        return;
    }
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    if (root.IsNull())
        ThrowXmlPointerError(QStringLiteral("The pool has no document element"));
    for (const CXmlNode& record : root.SelectNodes(strXPath)) {
        // Employee and machine items carry no name of their own: their group (the person,
        // the machine) names them.
        const CXmlNode group = record.GetParentNode();
        QString strText = nType == typeResourceMachineRole ? GetNodeName(record) : GetNodePersonName(group);
        if (strText.isEmpty())
            strText = GetNodeName(record);
        if (strText.isEmpty())
            strText = GetNodeName(group);
        arrNames.append(strText);
    }
}

QString CResourceReference::GetDuplicateCalendarCodes()
{
    const CXmlNode root = m_pXmlDocument.GetDocumentElement();
    if (root.IsNull())
        ThrowXmlPointerError(QStringLiteral("The pool has no document element"));
    // Ordered by code, so the report reads the same every time.
    QMap<QString, int> mapCount;
    for (const CXmlNode& calendar : root.SelectNodes(u"calendars/calendar")) {
        const QString strCode = GetNodeCode(calendar);
        if (!strCode.isEmpty())
            ++mapCount[strCode];
    }
    QString strResult;
    for (auto it = mapCount.constBegin(); it != mapCount.constEnd(); ++it) {
        if (it.value() > 1)
            strResult += FormatText(u"\t\t%s (%dx)\n", it.key(), it.value());
    }
    return strResult;
}

void CResourceReference::DeleteCalendarManagers(QHash<int, CCalendarManager*>& mapManagers)
{
    // The manager's destructor frees its derived calendars and its own calendar.
    while (!mapManagers.isEmpty()) {
        auto it = mapManagers.begin();
        CCalendarManager* pManager = it.value();
        mapManagers.erase(it);
        delete pManager;
    }
}
