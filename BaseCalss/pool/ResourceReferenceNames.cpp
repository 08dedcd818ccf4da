// CResourceReference: display names of pool records and calendars, cached per kind, id and
// form until the caches are dropped.
#include "BaseCalss/pool/ResourceReference.h"

#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "foundation/NumberText.h"
#include "foundation/XmlHelpers.h"

QString CResourceReference::GetResourceName(int nType, int nId, int bWithId, int bWithRole)
{
    if (nId == -1 || nType < 0 || nType >= g_nPoolKindCount)
        return QString();
    QHash<int, QString>& cache = m_mapResourceName[nType * 4 + (bWithId ? 2 : 0) + (bWithRole ? 1 : 0)];
    const auto it = cache.constFind(nId);
    if (it != cache.constEnd())
        return *it;

    const int nStep = bWithId ? m_nStep[nType] : 0;
    const CXmlNode item = GetNodeResource(nType, nId);
    QString strName;
    switch (nType) {
    case typeResourceEmployeeRole:
        strName = FormatEmployeeRoleText(item, nStep);
        break;
    case typeResourceTeam:
    case typeResourceMaterial:
    case typeResourceMachineRole:
        strName = FormatGroupedPoolItemText(item, nStep);
        break;
    case typeResourceEmployee:
        strName = FormatEmployeeText(item, nStep);
        break;
    case typeResourceMachine:
        strName = FormatMachineText(item, nStep);
        break;
    case typeProjectCategory:
    case typeProjectStatus:
        strName = FormatCategoryOrStatusText(item, nStep);
        break;
    default:
        strName = FormatCustomerText(item, nStep);
        break;
    }
    if (bWithRole && !item.IsNull() && (nType == typeResourceEmployee || nType == typeResourceMachine)) {
        const bool bEmployee = nType == typeResourceEmployee;
        const int nRoleId = bEmployee ? GetEmployeeRoleId(nType, nId) : GetMachineRoleId(nType, nId);
        if (nRoleId != 0 && nRoleId != -1) {
            const int nRoleType = bEmployee ? typeResourceEmployeeRole : typeResourceMachineRole;
            strName += QStringLiteral(" (") + GetResourceName(nRoleType, nRoleId, bWithId, 0) + u')';
        }
    }
    cache.insert(nId, strName);
    return strName;
}

QString CResourceReference::GetCalendarName(int nCalendarId)
{
    if (nCalendarId == -1)
        return QString();
    const auto it = m_mapCalendarName.constFind(nCalendarId);
    if (it != m_mapCalendarName.constEnd())
        return *it;
    const QString strName = FormatCalendarText(GetNodeCalendar(nCalendarId));
    m_mapCalendarName.insert(nCalendarId, strName);
    return strName;
}

QString CResourceReference::GetResourceGroupName(int nType, int nId)
{
    if (nType == typeResourceEmployee)
        return GetEmployeePersonName(nType, nId);
    const CXmlNode item = GetNodeResource(nType, nId);
    return item.IsNull() ? QString() : GetNodeName(item.GetParentNode());
}

QString CResourceReference::GetEmployeePersonName(int nType, int nId)
{
    const CXmlNode item = GetNodeResource(nType, nId);
    return item.IsNull() ? QString() : GetNodePersonName(item.GetParentNode());
}

QString CResourceReference::GetNodeEmployeeLabel(const CXmlNode& employee, int bWithRole)
{
    QString strLabel = FormatEmployeeText(employee, 0);
    if (bWithRole && !employee.IsNull()) {
        const QString strRole =
            GetResourceName(typeResourceEmployeeRole, GetNodeEmployeeRoleId(employee), 1, 0);
        if (!strRole.isEmpty())
            strLabel += QStringLiteral(" ( ") + strRole + QStringLiteral(" )");
    }
    return strLabel;
}

QString CResourceReference::GetCostRangeText(int nType, int nId, qint64 tFrom, qint64 tTo)
{
    const CCostExeprions* pCost = GetCostExeptions(nType, nId);
    const QString strFrom = FormatTwoDecimals(pCost->GetCostAt(tFrom), {}, true);
    const QString strTo = FormatTwoDecimals(pCost->GetCostAt(tTo), {}, true);
    return strFrom == strTo ? strFrom : strFrom + QStringLiteral(" - ") + strTo;
}
