#include "BaseCalss/document/ResourcePoolCheck.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/CivilTime.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace
{
constexpr unsigned nIdsMissingCalendars = 23030;
constexpr unsigned nIdsEmployeePeriods = 23110;
constexpr unsigned nIdsMissingCalendarsBox = 25971;
constexpr unsigned nIdsMissingResourcesQuestion = 25976;
constexpr unsigned nIdsEmployeePeriodsQuestion = 26580;
constexpr unsigned nIdsEntryDate = 26581;
constexpr unsigned nIdsExitDate = 26582;
constexpr unsigned nIdsFirstUse = 26583;
constexpr unsigned nIdsLastUse = 26584;
constexpr unsigned nIdsDuplicateCodes = 31607;
// Headings of the missing resources, kinds 0-5.
constexpr unsigned g_nKindHeadings[] = {23160, 23170, 23110, 23120, 23100, 23105};

QString Heading(unsigned nId)
{
    return u'\t' + LoadResourceString(nId) + QStringLiteral(":\n");
}

QString Item(const QString& strName)
{
    return QStringLiteral("\t\t") + strName + u'\n';
}

QString ShortDate(qint64 tTime)
{
    return QDateTime::fromSecsSinceEpoch(tTime, Qt::UTC).toString(QStringLiteral("dd.MM.yy"));
}

// The ids of a map, ascending: the texts list them in a fixed order.
QList<int> SortedIds(const CMapResources& map, bool bSelectedOnly)
{
    QList<int> ids;
    for (const auto& entry : map) {
        if (!bSelectedOnly || entry.value != 0)
            ids.append(entry.key);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

bool SResourcePoolChangeReport::IsEmpty() const
{
    return strMissingCalendars.isEmpty() && strDuplicateCalendarCodes.isEmpty() && strMissingResources.isEmpty() &&
           strEmployeePeriods.isEmpty();
}

QString SResourcePoolChangeReport::Joined() const
{
    return strMissingCalendars + strDuplicateCalendarCodes + strMissingResources + strEmployeePeriods;
}

void CollectProjectPoolUse(CKalmoroDoc* pDoc, CResourceFilter& filter)
{
    filter.Reset();
    if (!pDoc || !pDoc->m_pBase)
        return;
    CPack* pMain = pDoc->m_pBase->m_pMainPack;
    if (!pMain || pMain->GetRootReferenceMode() != 1)
        return;
    CResourceFilter used;
    pMain->AddResourcesToFilter(used, 0);
    for (const auto& entry : used.GetMapResources(typeResourceEmployeeRole))
        filter.AddResource(typeResourceEmployeeRole, entry.key, 1);
    for (const auto& entry : used.GetMapCalendars())
        filter.AddCalendar(entry.key);
    filter.m_listShapes.RemoveAll();
    filter.SetDirty();
    filter.SetAllFrom(used, 1);
    filter.CollectEmployeeTimes(pMain);
}

bool CheckResourcePoolChanges(CKalmoroDoc* pDoc, CResourceReference* pNewPool, SResourcePoolChangeReport* pReport)
{
    const QString strDuplicates = pNewPool->GetDuplicateCalendarCodes();
    if (!strDuplicates.isEmpty()) {
        if (pReport)
            pReport->strDuplicateCalendarCodes = strDuplicates;
        else
            VelmMessageBoxId(int(nIdsDuplicateCodes), MB_ICONEXCLAMATION, strDuplicates);
        return false;
    }

    CResourceFilter filter;
    CollectProjectPoolUse(pDoc, filter);
    // What the project uses stays selected only when the new pool lacks it.
    CResourceFilter missing;
    missing = filter;
    missing.UnselectPoolCalendars(pNewPool);
    missing.UnselectPoolResources(pNewPool);

    QString strItems;
    for (const int nId : SortedIds(missing.GetMapCalendars(), true))
        strItems += Item(g_reference.GetCalendarName(nId));
    if (!strItems.isEmpty()) {
        const QString strMessage = Heading(nIdsMissingCalendars) + strItems;
        if (pReport)
            pReport->strMissingCalendars = strMessage;
        else
            VelmMessageBoxId(int(nIdsMissingCalendarsBox), MB_ICONEXCLAMATION, strMessage);
        return false;
    }

    QString strResources;
    for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
        QString strKind;
        for (const int nId : SortedIds(missing.GetMapResources(nType), true))
            strKind += Item(g_reference.GetResourceName(nType, nId, 1, 0));
        if (!strKind.isEmpty())
            strResources += Heading(g_nKindHeadings[nType]) + strKind;
    }
    if (!strResources.isEmpty()) {
        if (pReport)
            pReport->strMissingResources = strResources;
        else if (VelmMessageBoxId(int(nIdsMissingResourcesQuestion), MB_ICONEXCLAMATION | MB_YESNO, strResources) !=
                 IDYES)
            return false;
    }

    QString strEmployees;
    for (const int nId : SortedIds(filter.GetMapResources(typeResourceEmployee), false)) {
        if (!pNewPool->IsResourceExists(typeResourceEmployee, nId) ||
            !filter.m_mapUseStart[typeResourceEmployee].PLookup(nId))
            continue;
        const qint64 tFirstUse = DayStart(filter.GetUseStart(typeResourceEmployee, nId));
        const qint64 tLastUse = filter.GetUseDays(typeResourceEmployee, nId);
        const qint64 tEntry = pNewPool->GetWorkStartDate(typeResourceEmployee, nId);
        const qint64 tExit = pNewPool->GetWorkFinishDate(typeResourceEmployee, nId);
        if (tFirstUse >= tEntry && tExit >= tLastUse)
            continue;
        strEmployees += Item(g_reference.GetResourceName(typeResourceEmployee, nId, 1, 0));
        if (tFirstUse < tEntry) {
            strEmployees += QStringLiteral("\t\t\t") + FormatResourceString(nIdsEntryDate, ShortDate(tEntry));
            strEmployees += QStringLiteral("\t\t\t") + FormatResourceString(nIdsFirstUse, ShortDate(tFirstUse));
        }
        if (tExit < tLastUse) {
            strEmployees += QStringLiteral("\t\t\t") + FormatResourceString(nIdsExitDate, ShortDate(tExit)) + u'\n';
            strEmployees += QStringLiteral("\t\t\t") + FormatResourceString(nIdsLastUse, ShortDate(tLastUse)) + u'\n';
        }
        strEmployees += u'\n';
    }
    if (strEmployees.isEmpty())
        return true;
    strEmployees = Heading(nIdsEmployeePeriods) + strEmployees;
    if (pReport) {
        pReport->strEmployeePeriods = strEmployees;
        return true;
    }
    return VelmMessageBoxId(int(nIdsEmployeePeriodsQuestion), MB_ICONEXCLAMATION | MB_YESNO, strEmployees) == IDYES;
}
