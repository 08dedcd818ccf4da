// One resource across many tasks: the tasks using it with its values per task and its free
// capacity in each task's period, and the writer that changes those values on working
// copies of the tasks and writes them back only when every entry passed.
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/capacity/UseTaskItems.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpNameTables.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpAssistantFrame.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"
#include "foundation/NumberText.h"

#include <QHash>
#include <QSet>

#include <climits>
#include <cmath>
#include <limits>

namespace
{
constexpr int nKindUsage = 23284;
constexpr qsizetype nMaxUsageTasks = 10000;

// The usage field table: the fields an entry can carry, their kinds (bit n for kind n) and
// whether the writer takes them.
struct SUsageField {
    const char16_t* pszName;
    int nKinds;
    bool bWritable;
};

constexpr SUsageField g_usageFields[] = {
    {u"quantity", 25, true},
    {u"utilization", 55, true},
    {u"effortHours", 7, true},
    {u"productivity", 2, true},
    {u"efficiency", 4, true},
    {u"calculationMode", 8, true},
    {u"responsible", 4, true},
    {u"notes", 63, true},
    {u"free", 38, false},
    {u"availability", 6, false},
    {u"employeeBalanceHours", 4, false},
    {u"additionalUtilization", 4, false},
    {u"absencePeriods", 4, false},
    {u"effortCompensatorHours", 4, false},
    {u"substitutedEmployeeId", 4, false},
};

bool HasField(int nRow, int nKind)
{
    return (g_usageFields[nRow].nKinds >> nKind) & 1;
}

// Rows of the table by name.
enum { rowQuantity, rowUtilization, rowEffort, rowProductivity, rowEfficiency, rowMode, rowResponsible, rowNotes,
       rowFree, rowAvailability };

QString McpUsageFieldList(int nKind)
{
    QString strList = QStringLiteral("quantity");
    for (const SUsageField& field : g_usageFields) {
        if (((field.nKinds >> nKind) & 1) && field.bWritable && QStringView(field.pszName) != u"quantity")
            strList += QStringLiteral(", ") + QString::fromUtf16(field.pszName);
    }
    return strList;
}

QString ResourceKindList()
{
    QStringList names;
    for (const SMcpCatalogType& row : g_mcpCatalogTypes) {
        if (row.nKind < 6)
            names.append(QString::fromUtf16(row.pszKeyword));
    }
    return names.join(QStringLiteral(", "));
}

bool McpArgUsageResource(CKalmoroDoc& doc, SMcpRequest& request, bool bWriting, int& nKind, int& nId)
{
    const CMcpJson& arguments = request.arguments;
    const QString strType = McpArgString(arguments, u"type");
    nKind = -1;
    for (const SMcpCatalogType& row : g_mcpCatalogTypes) {
        if (strType == QStringView(row.pszKeyword)) {
            nKind = row.nKind;
            break;
        }
    }
    if (nKind < 0 || nKind >= 6) {
        request.strError = CMcpText::Format(34554, strType, ResourceKindList());
        return false;
    }
    if (bWriting && nKind == 1) {
        request.strError = CMcpText::Load(34555);
        return false;
    }
    if (!McpArgPresent(arguments, u"resourceId")) {
        request.strError = CMcpText::Load(34580);
        return false;
    }
    const CMcpJson* pId = McpJsonFind(arguments, u"resourceId");
    nId = 0;
    if (pId->is_number() && !McpJsonTruncate(*pId, nId))
        nId = pId->as_double() < 0 ? INT_MIN : INT_MAX;
    CResourceReference* pPool = McpProjectPool(doc);
    if (!pPool) {
        request.strError = CMcpText::Load(34269);
        return false;
    }
    if (pPool->GetNodeResource(nKind, nId).IsNull()) {
        request.strError = CMcpText::Format(34556, strType, nId, strType);
        return false;
    }
    return true;
}

// Every task of the current pack, then the chosen tasks it lacks.
void McpUsageTaskList(CKalmoroDoc& doc, const CTasks& chosen, CTasks& list)
{
    McpCurrentPack(doc)->GetAllTasks(list);
    QSet<const CTask*> setIn;
    for (const CTask* pTask : list)
        setIn.insert(pTask);
    for (CTask* pTask : chosen) {
        if (!setIn.contains(pTask)) {
            setIn.insert(pTask);
            list.AddTail(pTask);
        }
    }
}

// The demand of the resource over the working copies of the usage task list; returns the
// capacity (0 and an empty curve for the kinds without free capacity).
double LoadFreeCurve(CKalmoroDoc& doc, const CTasks& chosen, CResourceReference* pPool, int nKind, int nId,
                     CResourceQuantitys& curve)
{
    if (!HasField(rowFree, nKind))
        return 0.0;
    CTasks list;
    McpUsageTaskList(doc, chosen, list);
    CUseTaskItems items;
    items.Load(list, pPool, nKind, nId);
    return items.GetFreeQuantity(McpMainPack(doc), nKind, nId, curve);
}

double Hours(qint64 nSeconds, int nDecimals)
{
    return RoundDouble(double(nSeconds) / 3600.0, nDecimals);
}

// The resource's availability by task period and calendar, asked of the pool once per
// distinct key within one call (tasks of a project share few periods).
struct SAvailabilityKey {
    qint64 tStart;
    qint64 tFinish;
    int nCalendarId;
    int bExplicit;
    bool operator==(const SAvailabilityKey&) const = default;
};

size_t qHash(const SAvailabilityKey& key, size_t nSeed = 0)
{
    return qHashMulti(nSeed, key.tStart, key.tFinish, key.nCalendarId, key.bExplicit);
}

using CAvailabilityCache = QHash<SAvailabilityKey, double>;

CMcpJson McpUsageEntryJson(const CTask& task, CResourceReference& pool, int nKind, int nId,
                           const CResourceQuantitys& curve, double dCapacity, CAvailabilityCache& availability)
{
    CMcpJson entry = McpElementJson(task);
    const CResourceVirtual* pVirtual = task.GetResource().FindResourceVirtual(nKind, nId);
    entry["alreadyAssigned"] = CMcpJson::boolean(pVirtual != nullptr);
    if (HasField(rowFree, nKind)) {
        // A period of no length (a milestone) meets no demand, as the pack's resource load has it.
        const double dPeak =
            task.m_timeFinish > task.m_timeStart ? curve.GetPeak(task.m_timeStart, task.m_timeFinish) : 0.0;
        entry["free"] = CMcpJson::number(RoundDouble(dCapacity - dPeak, 4));
    }
    if (HasField(rowAvailability, nKind)) {
        const SAvailabilityKey key{task.m_timeStart, task.m_timeFinish, task.GetCalendarId(true),
                                   task.m_bPrimaryCalendar};
        auto it = availability.find(key);
        if (it == availability.end())
            it = availability.insert(key, pool.GetAvailabilityFactor(nKind, nId, key.tStart, key.tFinish,
                                                                      key.nCalendarId, key.bExplicit));
        entry["availability"] = CMcpJson::number(RoundDouble(it.value(), 4));
    }
    if (nKind == 2) {
        const CPack* pRoot = task.GetRootPack();
        const qint64 nUnit = pRoot ? pRoot->GetVolumeUnitSeconds() : 3600;
        const double dSeconds = std::trunc(task.GetRoleVolume(pool.GetEmployeeRoleId(nKind, nId)) * double(nUnit));
        entry["employeeBalanceHours"] = CMcpJson::number(RoundDouble(dSeconds / 3600.0, 3));
    }
    if (!pVirtual)
        return entry;
    const CResourceVirtual& record = *pVirtual;
    if (HasField(rowQuantity, nKind)) {
        entry["quantity"] = nKind == 3 ? CMcpJson::number(RoundDouble(record.GetAmount(), 3))
                                       : CMcpJson::number(int64_t(record.GetQuantity()));
    }
    if (HasField(rowUtilization, nKind))
        entry["utilization"] = CMcpJson::number(RoundDouble(record.GetUtilization(), 4));
    if (HasField(rowEffort, nKind))
        entry["effortHours"] = CMcpJson::number(Hours(record.GetVolume(), 3));
    if (HasField(rowProductivity, nKind))
        entry["productivity"] = CMcpJson::number(RoundDouble(record.GetProductivity(), 3));
    if (HasField(rowEfficiency, nKind))
        entry["efficiency"] = CMcpJson::number(RoundDouble(record.GetEfficiency(), 4));
    if (HasField(rowMode, nKind) && record.GetTypeCalculate() >= 0 && record.GetTypeCalculate() <= 3)
        entry["calculationMode"] = McpJsonString(g_mcpCalculationModes[record.GetTypeCalculate()].pszKeyword);
    if (HasField(rowResponsible, nKind))
        entry["responsible"] = CMcpJson::boolean(record.GetOwner() != 0);
    if (!record.GetNotes().isEmpty())
        entry["notes"] = McpJsonString(record.GetNotes());
    if (nKind == 2) {
        if (record.GetUtilizationAdd() != 0.0)
            entry["additionalUtilization"] = CMcpJson::number(RoundDouble(record.GetUtilizationAdd(), 4));
        if (record.GetVolumeCompensator() != 0)
            entry["effortCompensatorHours"] = CMcpJson::number(Hours(record.GetVolumeCompensator(), 3));
        if (record.GetSubstitutionId() != 0)
            entry["substitutedEmployeeId"] = CMcpJson::number(record.GetSubstitutionId());
        if (!record.GetCalendarDisables().IsEmpty()) {
            CMcpJson periods = CMcpJson::array();
            for (const CPeriod* pPeriod = record.GetCalendarDisables().GetHead(); pPeriod;
                 pPeriod = pPeriod->GetNext()) {
                CMcpJson period = CMcpJson::object();
                period["from"] = McpJsonString(McpFormatDateTime(pPeriod->GetStartTime()));
                period["to"] = McpJsonString(McpFormatDateTime(pPeriod->GetFinishTime()));
                periods[periods.size()] = period;
            }
            entry["absencePeriods"] = periods;
        }
    }
    return entry;
}

CMcpJson UsageAnswer(CResourceReference& pool, int nKind, int nId, const CMcpJson& tasks)
{
    CMcpJson answer = CMcpJson::object();
    answer["type"] = McpJsonString(McpCatalogTypeName(nKind));
    answer["resourceId"] = CMcpJson::number(nId);
    answer["tasks"] = tasks;
    const QString strName = pool.GetResourceName(nKind, nId, 0, 0);
    if (!strName.isEmpty())
        answer["name"] = McpJsonString(strName);
    return answer;
}

CMcpJson UsageEntries(CKalmoroDoc& doc, const CTasks& chosen, CResourceReference& pool, int nKind, int nId)
{
    CResourceQuantitys curve;
    const double dCapacity = LoadFreeCurve(doc, chosen, &pool, nKind, nId, curve);
    CAvailabilityCache availability;
    CMcpJson entries = CMcpJson::array(size_t(chosen.GetCount()));
    size_t nIndex = 0;
    for (const CTask* pTask : chosen)
        entries[nIndex++] = McpUsageEntryJson(*pTask, pool, nKind, nId, curve, dCapacity, availability);
    return entries;
}

// One entry of the writer on its working copy. False with the message when refused;
// bNoOp when it asked to remove what the task does not carry.
bool McpApplyUsageEntry(CUseTaskItem& item, const CMcpJson& entry, CResourceReference& pool, int nKind, int nId,
                        const QString& strKeyword, SMcpRequest& request, bool& bNoOp)
{
    bNoOp = false;
    for (const auto& [strKey, value] : entry.as_object()) {
        const QString strName = McpQString(strKey);
        if (strName == u"taskUuid" || strName == u"number" || strName == u"quantity")
            continue;
        int nRow = -1;
        for (int n = 0; n < int(std::size(g_usageFields)); ++n) {
            if (strName == QStringView(g_usageFields[n].pszName) && HasField(n, nKind))
                nRow = n;
        }
        if (nRow < 0 || !g_usageFields[nRow].bWritable) {
            request.strError = CMcpText::Format(nRow < 0 ? 34558 : 34559, strName, strKeyword, McpUsageFieldList(nKind));
            return false;
        }
    }
    CTask& task = *item.m_pTask;
    const QString strUuid = task.GetUUID();
    if (McpIsTaskReadOnly(task)) {
        request.strError = CMcpText::Format(34406, strUuid);
        return false;
    }
    const double dQuantity = McpArgNumber(entry, u"quantity", 0.0);
    if ((nKind == 2 || nKind == 5) && dQuantity != 0.0 && dQuantity != 1.0) {
        request.strError = CMcpText::Format(34560, strKeyword, dQuantity);
        return false;
    }
    if (nKind == 3 && !(dQuantity >= 0.0 && std::isfinite(dQuantity))) {
        request.strError = CMcpText::Format(34561, strKeyword, dQuantity);
        return false;
    }
    if ((nKind == 0 || nKind == 4) &&
        !(dQuantity >= 0.0 && dQuantity <= double(INT_MAX) && dQuantity == std::trunc(dQuantity))) {
        request.strError = CMcpText::Format(34562, strKeyword, dQuantity);
        return false;
    }
    if (dQuantity == 0.0) {
        if (item.m_pCopy && item.m_pCopy->GetResource().FindResourceVirtual(nKind, nId))
            item.SetAssigned(nKind, nId, false);
        else
            bNoOp = true;
        return true;
    }
    if (task.m_timeStart == task.m_timeFinish) {
        request.strError = CMcpText::Format(34563, strUuid);
        return false;
    }
    if (nKind == 2) {
        const qint64 tWorkStart = pool.GetWorkStartDate(nKind, nId);
        const qint64 tWorkFinish = pool.GetWorkFinishDate(nKind, nId);
        if (tWorkStart > task.m_timeStart || tWorkFinish < task.m_timeFinish) {
            request.strError = CMcpText::Format(34564, nId, McpFormatDate(tWorkStart), McpFormatDate(tWorkFinish),
                                                strUuid, McpFormatDate(task.m_timeStart),
                                                McpFormatDate(task.m_timeFinish));
            return false;
        }
    }
    if (!item.m_pCopy || !item.m_pCopy->GetResource().FindResourceVirtual(nKind, nId))
        item.SetAssigned(nKind, nId, true);
    CTask& copy = *item.m_pCopy;
    CResource& resource = copy.GetResource();
    CResourceVirtual* pVirtual = resource.FindResourceVirtual(nKind, nId);
    const QList<int> listIds{nId};
    const auto change = [&](int nProperty, quint32 nValue, double dValue, int nFlag, const QString& strText) {
        resource.ChangeResourceVirtual(nKind, nProperty, pVirtual, listIds, nValue, dValue, nFlag, strText, &copy);
    };
    if (nKind == 0 || nKind == 4)
        change(CResource::propertyQuantity, quint32(dQuantity), 0.0, 0, QString());
    else if (nKind == 3)
        change(CResource::propertyAmount, 0, dQuantity, 0, QString());
    if (McpArgPresent(entry, u"calculationMode")) {
        const QString strMode = McpArgString(entry, u"calculationMode");
        int nMode = -1;
        for (const SMcpKeyword& row : g_mcpCalculationModes) {
            if (strMode == QStringView(row.pszKeyword))
                nMode = row.nValue;
        }
        if (nMode < 0) {
            request.strError = CMcpText::Format(34404, strMode, McpCalculationModeNames());
            return false;
        }
        pVirtual->SetTypeCalculate(nMode);
    }
    if (McpArgPresent(entry, u"efficiency")) {
        const double dEfficiency = McpArgNumber(entry, u"efficiency", 1.0);
        if (!(dEfficiency > 0.0) || !std::isfinite(dEfficiency) || dEfficiency * 100.0 > double(UINT_MAX)) {
            request.strError = CMcpText::Format(34565, dEfficiency);
            return false;
        }
        change(CResource::propertyEfficiency, quint32(std::llround(dEfficiency * 100.0)), 0.0, 0, QString());
    }
    if (McpArgPresent(entry, u"utilization")) {
        const double dUtilization = McpArgNumber(entry, u"utilization", 1.0);
        if (!(dUtilization > 0.0) || dUtilization > 1.0) {
            request.strError = CMcpText::Format(34566, dUtilization);
            return false;
        }
        if (resource.GetTypeFixed() == typeFixedAll &&
            double(copy.GetLabourIntensity()) < RoundDouble(double(copy.GetDuration()) * dUtilization, 0)) {
            request.strError = CMcpText::Format(34567, dUtilization, strUuid, double(copy.GetLabourIntensity()) / 3600.0,
                                                double(copy.GetDuration()) / 3600.0);
            return false;
        }
        change(CResource::propertyUtilization, 0, dUtilization * 100.0, 0, QString());
    }
    if (McpArgPresent(entry, u"effortHours")) {
        const double dHours = McpArgNumber(entry, u"effortHours", 0.0);
        if (!(dHours >= 0.0) || !std::isfinite(dHours)) {
            request.strError = CMcpText::Format(34568, dHours);
            return false;
        }
        const qint64 nUnit = task.m_pParent ? qMax<qint64>(1, task.m_pParent->GetVolumeUnitSeconds()) : 3600;
        const double dVolume = dHours * 3600.0 / double(nUnit);
        switch (resource.CheckResourceVirtual(nKind, pVirtual, dVolume, nUnit)) {
        case CResource::checkVolumeBeyondDuration:
            request.strError = CMcpText::Format(34570, dHours, strUuid, double(copy.GetDuration()) / 3600.0);
            return false;
        case CResource::checkVolumeBeyondEffort:
            request.strError = CMcpText::Format(34571, dHours, strUuid, double(copy.GetLabourIntensity()) / 3600.0);
            return false;
        case CResource::checkVolumeZero:
            request.strError = CMcpText::Format(34569, dHours, strUuid, double(copy.GetLabourIntensity()) / 3600.0);
            return false;
        default:
            break;
        }
        change(CResource::propertyVolume, 0, dVolume, 0, QString());
    }
    if (McpArgPresent(entry, u"responsible"))
        change(CResource::propertyOwner, 0, 0.0, McpArgBool(entry, u"responsible", false) ? 1 : 0, QString());
    if (McpArgPresent(entry, u"notes"))
        change(CResource::propertyNotes, 0, 0.0, 0, McpArgString(entry, u"notes"));
    return true;
}
} // namespace

void McpResourceUsageList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    int nKind = 0;
    int nId = 0;
    if (!McpArgUsageResource(doc, request, false, nKind, nId))
        return;
    CTasks chosen;
    if (!McpSelectTasks(doc, request, chosen))
        return;
    if (chosen.GetCount() > nMaxUsageTasks) {
        request.strError = CMcpText::Format(34557, qint64(chosen.GetCount()));
        return;
    }
    CResourceReference& pool = *McpProjectPool(doc);
    request.result = UsageAnswer(pool, nKind, nId, UsageEntries(doc, chosen, pool, nKind, nId));
}

void McpResourceUsageSet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    int nKind = 0;
    int nId = 0;
    if (!McpArgUsageResource(doc, request, true, nKind, nId))
        return;
    const CMcpJson* pEntries = McpJsonFind(request.arguments, u"assignments");
    if (!pEntries || !pEntries->is_array() || pEntries->size() == 0) {
        request.strError = CMcpText::Load(34572);
        return;
    }
    CTasks chosen;
    QList<CTask*> listChosen;
    QSet<const CTask*> setChosen;
    int nIndex = 0;
    for (const CMcpJson& element : pEntries->as_array()) {
        if (!element.is_object() || !McpArgPresent(element, u"taskUuid") || !McpArgPresent(element, u"quantity")) {
            request.strError = CMcpText::Format(34573, nIndex);
            return;
        }
        const QString strUuid = McpArgString(element, u"taskUuid");
        // A number past 64 bits names no part (truncated, never cast out of range).
        qint64 nNumber = 0;
        if (const CMcpJson* pNumber = McpJsonFind(element, u"number"); pNumber && pNumber->is_number() &&
                                                                       !McpJsonTruncate(*pNumber, nNumber))
            nNumber = std::numeric_limits<qint64>::max();
        CTask* pTask = McpFindTaskByNumber(doc, strUuid, QStringLiteral("taskUuid"), request.strError, nNumber);
        if (!pTask)
            return;
        if (setChosen.contains(pTask)) {
            request.strError = CMcpText::Format(34574, strUuid);
            return;
        }
        setChosen.insert(pTask);
        chosen.AddTail(pTask);
        listChosen.append(pTask);
        ++nIndex;
    }
    CResourceReference& pool = *McpProjectPool(doc);
    const QString strKeyword = McpCatalogTypeName(nKind);
    CMcpJson skipped = CMcpJson::array();
    {
        // The working copies live only in this block: a refused entry drops them all.
        CTasks list;
        McpUsageTaskList(doc, chosen, list);
        CUseTaskItems items;
        items.Load(list, &pool, nKind, nId);
        QHash<const CTask*, CUseTaskItem*> mapItems;
        for (CUseTaskItem* pItem : items.m_items)
            mapItems.insert(pItem->m_pTask, pItem);
        nIndex = 0;
        for (const CMcpJson& element : pEntries->as_array()) {
            CTask* pTask = listChosen.at(nIndex++);
            bool bNoOp = false;
            if (!McpApplyUsageEntry(*mapItems.value(pTask), element, pool, nKind, nId, strKeyword, request, bNoOp))
                return;
            if (bNoOp) {
                CMcpJson entry = McpSkippedJson(*pTask, CMcpText::Load(34547));
                entry["resourceId"] = CMcpJson::number(nId);
                skipped[skipped.size()] = entry;
            }
        }
        const QString strTool = QStringLiteral("velmorax_resource_usage_set");
        if (!McpBeginCommand(doc, request, nKindUsage, strTool))
            return;
        items.Apply(McpMainPack(doc), nullptr);
    }
    CMcpJson answer = UsageAnswer(pool, nKind, nId, UsageEntries(doc, chosen, pool, nKind, nId));
    answer["skipped"] = skipped;
    McpEndCommand(doc, request, nKindUsage, QStringLiteral("velmorax_resource_usage_set"), answer);
}
