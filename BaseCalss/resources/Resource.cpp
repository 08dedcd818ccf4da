#include "BaseCalss/resources/Resource.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceXmlNames.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/XmlAttributeReader.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlElementName.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/ArchiveSpan.h"

#include <vector>

namespace
{

// Element names of the employee's own lists.
constexpr CXmlElementName s_calendarDisables(QLatin1StringView("calendar_disables"));
constexpr CXmlElementName s_calendarDisable(QLatin1StringView("calendar_disable"));
constexpr CXmlElementName s_timeSheets(QLatin1StringView("time_sheets"));
constexpr CXmlElementName s_timeSheet(QLatin1StringView("time_sheet"));

qint64 ReadInt64OrU32(CArchive& ar, bool bWide)
{
    if (bWide) {
        qint64 nValue = 0;
        ar >> nValue;
        return nValue;
    }
    quint32 nValue = 0;
    ar >> nValue;
    return qint64(nValue);
}

qint32 ReadInt32(CArchive& ar)
{
    qint32 nValue = 0;
    ar >> nValue;
    return nValue;
}

// Texts written on one system are read with Windows line ends.
QString ToCrLf(QString strText)
{
    strText.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    strText.replace(QStringLiteral("\r\r\n"), QStringLiteral("\r\n"));
    return strText;
}

CXmlNode AppendElement(const CXmlNode& parent, QStringView strName)
{
    return parent.AppendChild(parent.GetOwnerDocument().CreateElement(strName));
}

} // namespace

CResource::CResource() = default;

CResource::~CResource()
{
    RemoveAllVirtuals();
}

CResourceVirtual* CResource::FindResourceVirtual(int nType, int nId) const
{
    if (nType < 0 || nType >= g_nResourceKindCount)
        return nullptr;
    return m_arrVirtuals[nType].Find(nId);
}

bool CResource::IsEmpty() const
{
    for (const CResourceVirtuals& virtuals : m_arrVirtuals) {
        if (!virtuals.IsEmpty())
            return false;
    }
    return true;
}

void CResource::RemoveAllVirtuals()
{
    if (!m_arrVirtuals.IsAllocated())
        return;
    for (int nType = 0; nType < g_nResourceKindCount; ++nType)
        m_arrVirtuals.Edit(nType).DeleteAll();
}

int CResource::GetLeadingType() const
{
    if (!m_arrVirtuals.IsAllocated())
        return -1;
    for (const int nType : {typeResourceEmployee, typeResourceTeam, typeResourceEmployeeRole}) {
        if (!m_arrVirtuals[nType].IsEmpty())
            return nType;
    }
    return -1;
}

int CResource::GetCalendarType() const
{
    // Asked by every calendar question of a task; most records have no assignments.
    if (!m_arrVirtuals.IsAllocated())
        return -1;
    if (!m_arrVirtuals[typeResourceEmployee].IsEmpty())
        return typeResourceEmployee;
    if (!m_arrVirtuals[typeResourceTeam].IsEmpty())
        return typeResourceTeam;
    return -1;
}

void CResource::Copy(const CResource& other)
{
    if (&other == this)
        return;
    m_strPhysicalMetric = other.m_strPhysicalMetric;
    m_dPhysicalNorm = other.m_dPhysicalNorm;
    m_dPhysicalVolume = other.m_dPhysicalVolume;
    m_nLabourIntensity = other.m_nLabourIntensity;
    m_nDuration = other.m_nDuration;
    m_dExtraCost = other.m_dExtraCost;
    m_nTypeExtraCost = other.m_nTypeExtraCost;
    m_dPaymentCost = other.m_dPaymentCost;
    m_nPaymentDelay = other.m_nPaymentDelay;
    m_tPaymentDate = other.m_tPaymentDate;
    m_nArchiveReserve = other.m_nArchiveReserve;
    m_nTypeFixed = other.m_nTypeFixed;
    m_nRedistributionDynamic = other.m_nRedistributionDynamic;
    if (!m_arrVirtuals.IsAllocated() && !other.m_arrVirtuals.IsAllocated())
        return;
    for (int nType = 0; nType < g_nResourceKindCount; ++nType)
        m_arrVirtuals.Edit(nType).Copy(other.m_arrVirtuals[nType]);
}

bool CResource::IsEqual(const CResource& other) const
{
    if (m_strPhysicalMetric != other.m_strPhysicalMetric || m_dPhysicalNorm != other.m_dPhysicalNorm ||
        m_dPhysicalVolume != other.m_dPhysicalVolume || m_nLabourIntensity != other.m_nLabourIntensity ||
        m_nDuration != other.m_nDuration || m_dExtraCost != other.m_dExtraCost ||
        m_nTypeExtraCost != other.m_nTypeExtraCost || m_dPaymentCost != other.m_dPaymentCost ||
        m_nPaymentDelay != other.m_nPaymentDelay || m_tPaymentDate != other.m_tPaymentDate ||
        m_nArchiveReserve != other.m_nArchiveReserve || m_nTypeFixed != other.m_nTypeFixed ||
        m_nRedistributionDynamic != other.m_nRedistributionDynamic)
        return false;
    for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
        if (!m_arrVirtuals[nType].IsEqual(other.m_arrVirtuals[nType]))
            return false;
    }
    return true;
}

namespace
{
// One assignment as CResourceVirtual::StoreArchive writes it: its fixed fields, the calendar
// disables and time sheets as CPeriods::Serialize writes them (count, then value, start and
// finish per period), its two notes and the fields after them.
constexpr qint64 nVirtualFixedBytes = 5 * sizeof(qint32) + 5 * sizeof(double) + 3 * sizeof(qint64);
constexpr qint64 nPeriodBytes = sizeof(qint32) + 2 * sizeof(qint64);

qint64 VirtualArchiveBytes(const CResourceVirtual& assignment)
{
    return nVirtualFixedBytes + 2 * qint64(sizeof(qint32)) +
           (assignment.m_periodsCalendarDisables.GetCount() + assignment.m_periodsTimeSheets.GetCount()) *
               nPeriodBytes +
           CArchiveSpan::WideTextBytes(quint64(assignment.m_strTimeSheetNotes.size())) +
           CArchiveSpan::WideTextBytes(quint64(assignment.m_strNotes.size()));
}

void PutPeriods(CArchiveSpan& out, const CPeriods& periods)
{
    out.Put(qint32(periods.GetCount()));
    for (const CPeriod* p = periods.GetHead(); p; p = p->m_pNext)
        out.Put(qint32(p->m_nValue), qint64(p->m_tStart), qint64(p->m_tFinish));
}

void PutVirtual(CArchiveSpan& out, const CResourceVirtual& assignment)
{
    out.Put(qint32(assignment.m_nId), quint32(assignment.m_nQuantity), assignment.m_dUtilization,
            qint64(assignment.m_nVolume), assignment.m_dEfficiency, qint32(assignment.m_nOwner),
            assignment.m_dProductivity, qint32(assignment.m_nTypeCalculate), assignment.m_dAmount);
    PutPeriods(out, assignment.m_periodsCalendarDisables);
    PutPeriods(out, assignment.m_periodsTimeSheets);
    out.Put(assignment.m_strTimeSheetNotes, qint64(assignment.m_nVolumeOpen), assignment.m_strNotes,
            qint64(assignment.m_nVolumeCompensator), qint32(assignment.m_nSubstitutionId),
            assignment.m_dUtilizationAdd);
}
} // namespace

void CResource::StoreArchive(CArchive& ar) const
{
    // The whole record, the assignments included, goes in as one piece.
    constexpr qint64 nFixedBytes = 4 * sizeof(double) + 4 * sizeof(qint64) + 4 * sizeof(qint32);
    qint64 nBytes = nFixedBytes + CArchiveSpan::WideTextBytes(quint64(m_strPhysicalMetric.size())) +
                    g_nResourceKindCount * qint64(sizeof(qint32));
    for (const CResourceVirtuals& virtuals : m_arrVirtuals) {
        for (const CResourceVirtual* pVirtual : virtuals)
            nBytes += VirtualArchiveBytes(*pVirtual);
    }
    CArchiveSpan out(nBytes);
    out.Put(m_strPhysicalMetric, m_dPhysicalNorm, m_dPhysicalVolume, qint64(m_nLabourIntensity), qint64(m_nDuration),
            m_dExtraCost, qint32(m_nTypeExtraCost), m_dPaymentCost, qint64(m_nPaymentDelay), qint64(m_tPaymentDate),
            qint32(m_nArchiveReserve), qint32(m_nTypeFixed), qint32(m_nRedistributionDynamic));
    for (const CResourceVirtuals& virtuals : m_arrVirtuals) {
        const qsizetype nCount = virtuals.GetCount();
        if (nCount > 0x7FFFFFFF)
            ar.ThrowException(CArchiveException::genericException,
                              QStringLiteral("count %1 does not fit 32 bits").arg(nCount));
        out.Put(qint32(nCount));
        for (const CResourceVirtual* pVirtual : virtuals)
            PutVirtual(out, *pVirtual);
    }
    out.WriteTo(ar);
}

void CResource::LoadArchive(CArchive& ar)
{
    const unsigned nSchema = ar.GetSchema();
    if (nSchema >= 10)
        ar >> m_strPhysicalMetric;
    if (nSchema >= 33) {
        ar >> m_dPhysicalNorm;
    } else if (nSchema >= 13) {
        quint32 nNorm = 0;
        ar >> nNorm;
        m_dPhysicalNorm = double(nNorm);
    }
    if (nSchema >= 10)
        ar >> m_dPhysicalVolume;
    if (nSchema >= 11)
        m_nLabourIntensity = ReadInt64OrU32(ar, nSchema >= 47);
    m_nDuration = ReadInt64OrU32(ar, nSchema >= 47);
    ar >> m_dExtraCost;
    m_nTypeExtraCost = ReadInt32(ar);
    if (nSchema >= 20) {
        ar >> m_dPaymentCost;
        m_nPaymentDelay = ReadInt64OrU32(ar, nSchema >= 47);
        m_tPaymentDate = ReadInt64OrU32(ar, nSchema >= 47);
        m_nArchiveReserve = ReadInt32(ar);
    }
    if (nSchema >= 18) {
        m_nTypeFixed = ReadInt32(ar);
        m_nRedistributionDynamic = ReadInt32(ar);
    }
    if (nSchema >= 77 && nSchema <= 124)
        ReadInt32(ar); // a dropped field
    for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
        if (nType == typeResourceMachine && nSchema < 37)
            break;
        // The smallest assignment of any schema: id, quantity, utilization, a 32-bit volume,
        // efficiency and amount.
        const int nCount = ar.ReadInt32Count(36);
        if (nCount > 0)
            m_arrVirtuals.Edit(nType).LoadArchiveItems(ar, nCount);
    }
}

qint64 CResource::GetLabourIntensityCompensator() const
{
    qint64 nTotal = 0;
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[typeResourceEmployee]) {
        if (pVirtual->GetUtilizationAdd() != 0.0)
            continue;
        nTotal += pVirtual->IsSubstitute() ? pVirtual->GetVolume() : pVirtual->GetVolumeCompensator();
    }
    return nTotal;
}

// Planned time sheets of one employee: its working stretches from the task start for its
// duration, inside the window after its last stored time sheet, each shifted and scaled by
// the employee's share of its pool group.
static void SavePlannedTimeSheets(const CXmlNode& timeSheets, const CResourceVirtual& employee, double dOffset,
                                  CResourceReference* pReference, const CTask* pTask, qint64 nHorizon)
{
    const qint64 nStep = pTask->GetStepTime();
    const qint64 nDuration = employee.GetDuration(typeResourceEmployee, nStep);
    const qint64 tTaskStart = pTask->GetStartTime();
    CResourceQuantitys curve;
    employee.BuildWorkQuantitys(curve, typeResourceEmployee, pTask, tTaskStart, nDuration, pReference);
    const CPeriod* pLast = employee.GetTimeSheets().GetTail();
    const qint64 tWindowStart = pLast ? pLast->GetFinishTime() : tTaskStart;
    const qint64 tWindowEnd = qMin(pTask->GetFinishTime(), tWindowStart + nHorizon);
    const double dUtilization = employee.GetUtilization();
    auto WritePeriod = [&](qint64 a, qint64 b) {
        a = qMax(a, tWindowStart);
        b = qMin(b, tWindowEnd);
        if (a >= b)
            return;
        const qint64 tStart = a + qint64(RoundDouble(double(b - a) * dOffset, 0));
        const qint64 tFinish = tStart + qint64(RoundDouble(double(b - a) * dUtilization, 0));
        const CXmlNode sheet = AppendElement(timeSheets, u"time_sheet");
        SetAttributIntOrEmptyXML(sheet, u"confirmed", 0, false);
        SetAttributStringXML(sheet, u"start_datetime", FormatIsoDateTime(tStart));
        SetAttributStringXML(sheet, u"finish_datetime", FormatIsoDateTime(tFinish));
    };
    qint64 tStretch = 0;
    bool bInStretch = false;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext) {
        if (p->m_dValue > 0 && !bInStretch) {
            tStretch = p->m_nTime;
            bInStretch = true;
        } else if (p->m_dValue <= 0 && bInStretch) {
            WritePeriod(tStretch, p->m_nTime);
            bInStretch = false;
        }
    }
}

void CResource::SaveXML(const CXmlNode& taskElement, CResourceReference* pReference, const CTask* pTask,
                        qint64 nHorizon) const
{
    const CXmlNode resource = AppendElement(taskElement, u"resource");
    SetAttributStringXML(resource, u"physical_metric", m_strPhysicalMetric);
    SetAttributDoubleXML(resource, u"physical_norm", m_dPhysicalNorm);
    SetAttributDoubleXML(resource, u"physical_volume", m_dPhysicalVolume);
    SetAttributInt64XML(resource, u"labour_intensity", m_nLabourIntensity);
    SetAttributInt64XML(resource, u"labour_intensity_compensator", GetLabourIntensityCompensator());
    SetAttributInt64XML(resource, u"duration", m_nDuration);
    SetAttributDoubleXML(resource, u"extracost", m_dExtraCost);
    // The basis travels with the amount so that a saved project keeps its extra cost.
    SetAttributIntOrEmptyXML(resource, u"type_extracost", m_nTypeExtraCost, false);
    SetAttributDoubleXML(resource, u"payment_cost", m_dPaymentCost);
    SetAttributInt64XML(resource, u"payment_delay", m_nPaymentDelay);
    SetAttributStringXML(resource, u"payment_date", FormatIsoDate(m_tPaymentDate));
    SetAttributIntOrEmptyXML(resource, u"type_fixed", m_nTypeFixed, false);
    SetAttributIntOrEmptyXML(resource, u"redistribution_dynamic", m_nRedistributionDynamic, false);

    const int nEmployeeStep =
        pReference && pReference->m_nStep[typeResourceEmployee] > 0 ? pReference->m_nStep[typeResourceEmployee] : 1;
    for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
        const CXmlNode list = AppendElement(resource, g_resourceListNames[nType]);
        double dListCost = 0.0;
        double dShare = 0.0;
        int nPreviousGroup = 0;
        bool bFirst = true;
        for (const CResourceVirtual* pVirtual : m_arrVirtuals[nType]) {
            const CXmlNode item = AppendElement(list, g_resourceItemNames[nType]);
            SetAttributIntOrEmptyXML(item, u"id", pVirtual->GetId(), false);
            if (nType == typeResourceEmployeeRole || nType == typeResourceMachineRole)
                SetAttributInt64XML(item, u"quantity", qint64(pVirtual->GetQuantity()));
            if (nType == typeResourceMaterial) {
                SetAttributDoubleXML(item, u"amount", pVirtual->GetAmount());
                SetAttributIntOrEmptyXML(item, u"type_calculate", pVirtual->GetTypeCalculate(), false);
            } else {
                SetAttributDoubleXML(item, u"utilization", pVirtual->GetUtilization());
            }
            if (nType == typeResourceEmployee)
                SetAttributDoubleXML(item, u"utilization_add", pVirtual->GetUtilizationAdd());
            if (nType <= typeResourceEmployee)
                SetAttributInt64XML(item, u"volume", pVirtual->GetVolume());
            if (nType == typeResourceTeam)
                SetAttributDoubleXML(item, u"productivity", pVirtual->GetProductivity());
            if (nType == typeResourceEmployee) {
                SetAttributInt64XML(item, u"volume_open", pVirtual->GetVolumeOpen());
                SetAttributInt64XML(item, u"volume_compensator", pVirtual->GetVolumeCompensator());
                SetAttributIntOrEmptyXML(item, u"substitution_id", pVirtual->GetSubstitutionId(), false);
                SetAttributDoubleXML(item, u"efficiency", pVirtual->GetEfficiency());
                SetAttributBoolFromIntXML(item, u"owner", pVirtual->GetOwner());
            }
            SetAttributStringXML(item, u"notes", pVirtual->GetNotes());
            if (nType == typeResourceEmployee)
                SetAttributStringXML(item, u"time_sheet_notes", pVirtual->GetTimeSheetNotes());
            const double dCost = pTask ? GetCost(pReference, pTask, nType, pVirtual->GetId()) : 0.0;
            dListCost += dCost;
            SetAttributDoubleXML(item, u"view_cost", RoundDouble(dCost, 2));
            if (nType != typeResourceEmployee)
                continue;

            const int nGroup = pVirtual->GetId() / nEmployeeStep;
            if (bFirst || nGroup != nPreviousGroup)
                dShare = 0.0;
            const double dOffset = dShare;
            dShare += pVirtual->GetUtilization();
            nPreviousGroup = nGroup;
            bFirst = false;

            const CXmlNode disables = AppendElement(item, u"calendar_disables");
            for (const CPeriod* p = pVirtual->GetCalendarDisables().GetHead(); p; p = p->m_pNext) {
                const CXmlNode disable = AppendElement(disables, u"calendar_disable");
                SetAttributStringXML(disable, u"start_datetime", FormatIsoDateTime(p->GetStartTime()));
                SetAttributStringXML(disable, u"finish_datetime", FormatIsoDateTime(p->GetFinishTime()));
            }
            const CXmlNode timeSheets = AppendElement(item, u"time_sheets");
            for (const CPeriod* p = pVirtual->GetTimeSheets().GetHead(); p; p = p->m_pNext) {
                const CXmlNode sheet = AppendElement(timeSheets, u"time_sheet");
                SetAttributIntOrEmptyXML(sheet, u"confirmed", 1, false);
                SetAttributStringXML(sheet, u"start_datetime", FormatIsoDateTime(p->GetStartTime()));
                SetAttributStringXML(sheet, u"finish_datetime", FormatIsoDateTime(p->GetFinishTime()));
            }
            if (pTask && pVirtual->GetVolumeOpen() != 0 && nHorizon != 0)
                SavePlannedTimeSheets(timeSheets, *pVirtual, dOffset, pReference, pTask, nHorizon);
        }
        SetAttributDoubleXML(list, u"view_cost", RoundDouble(dListCost, 2));
    }
}

void CResource::LoadXML(const CXmlNode& element)
{
    CXmlAttributeReader reader(element);
    m_strPhysicalMetric = reader.GetString(QLatin1StringView("physical_metric"));
    m_dPhysicalNorm = reader.GetDouble(QLatin1StringView("physical_norm"), 0.0);
    m_dPhysicalVolume = reader.GetDouble(QLatin1StringView("physical_volume"), 0.0);
    m_nLabourIntensity = reader.GetInt64(QLatin1StringView("labour_intensity"), 0);
    m_nDuration = reader.GetInt64(QLatin1StringView("duration"), 0);
    m_dExtraCost = reader.GetDouble(QLatin1StringView("extracost"), 0.0);
    m_nTypeExtraCost = reader.GetInt(QLatin1StringView("type_extracost"), m_nTypeExtraCost);
    m_dPaymentCost = reader.GetDouble(QLatin1StringView("payment_cost"), 0.0);
    m_nPaymentDelay = reader.GetInt64(QLatin1StringView("payment_delay"), 0);
    m_tPaymentDate = reader.GetDate(QLatin1StringView("payment_date"), 0);
    m_nTypeFixed = reader.GetInt(QLatin1StringView("type_fixed"), g_settings.Default.nTypeResourceFixed);
    m_nRedistributionDynamic = reader.GetInt(QLatin1StringView("redistribution_dynamic"), 0);

    // The items of every list element, per kind in document order: one pass over the children.
    // The lists' names differ; they are tried from the kind after the last list found on,
    // which is the next one in the order the writer keeps.
    std::vector<CXmlNode> itemsOfKind[g_nResourceKindCount];
    int nNext = 0;
    for (CXmlNode list = element.GetFirstChild(); list; list = list.GetNextSibling()) {
        for (int nTry = 0; nTry < g_nResourceKindCount; ++nTry) {
            const int nType = (nNext + nTry) % g_nResourceKindCount;
            if (!g_resourceListElements[nType].Is(list))
                continue;
            nNext = nType + 1;
            for (CXmlNode item = g_resourceItemElements[nType].FirstIn(list); item;
                 item = g_resourceItemElements[nType].NextAfter(item))
                itemsOfKind[nType].push_back(item);
            break;
        }
    }
    for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
        for (const CXmlNode& item : itemsOfKind[nType]) {
            CXmlAttributeReader itemReader(item);
            auto* pVirtual = new CResourceVirtual(itemReader.GetInt(QLatin1StringView("id"), 0));
            m_arrVirtuals.Edit(nType).AddTail(pVirtual);
            if (nType == typeResourceEmployeeRole || nType == typeResourceMachineRole)
                pVirtual->SetQuantity(quint32(itemReader.GetInt(QLatin1StringView("quantity"), 0)));
            if (nType == typeResourceEmployee) {
                for (CXmlNode disables = s_calendarDisables.FirstIn(item); disables;
                     disables = s_calendarDisables.NextAfter(disables)) {
                    for (CXmlNode disable = s_calendarDisable.FirstIn(disables); disable;
                         disable = s_calendarDisable.NextAfter(disable)) {
                        CXmlAttributeReader disableReader(disable);
                        const qint64 tStart = disableReader.GetDateTime(QLatin1StringView("start_datetime"), 0);
                        const qint64 tFinish = disableReader.GetDateTime(QLatin1StringView("finish_datetime"), 0);
                        // A reversed or empty period would break the order of the list.
                        if (tStart < tFinish)
                            pVirtual->GetCalendarDisables().AddTail(tStart, tFinish, 1);
                    }
                }
                // The confirmed sheets, "time_sheets/time_sheet[@confirmed > 0]" without XPath.
                for (CXmlNode sheets = s_timeSheets.FirstIn(item); sheets; sheets = s_timeSheets.NextAfter(sheets)) {
                    for (CXmlNode sheet = s_timeSheet.FirstIn(sheets); sheet; sheet = s_timeSheet.NextAfter(sheet)) {
                        CXmlAttributeReader sheetReader(sheet);
                        if (!(sheetReader.GetXPathNumber(QLatin1StringView("confirmed")) > 0))
                            continue;
                        pVirtual->GetTimeSheets().AddPeriod(
                            sheetReader.GetDateTime(QLatin1StringView("start_datetime"), 0),
                            sheetReader.GetDateTime(QLatin1StringView("finish_datetime"), 0),
                            sheetReader.GetInt(QLatin1StringView("confirmed"), 0));
                    }
                }
                pVirtual->SetTimeSheetNotes(ToCrLf(itemReader.GetString(QLatin1StringView("time_sheet_notes"))));
            }
            if (nType != typeResourceMaterial)
                pVirtual->SetUtilization(itemReader.GetDouble(QLatin1StringView("utilization"), 0.0));
            if (nType == typeResourceEmployee)
                pVirtual->SetUtilizationAdd(itemReader.GetDouble(QLatin1StringView("utilization_add"), 0.0));
            if (nType <= typeResourceEmployee)
                pVirtual->SetVolume(itemReader.GetInt64(QLatin1StringView("volume"), 0));
            if (nType == typeResourceEmployee) {
                pVirtual->SetVolumeOpen(itemReader.GetInt64(QLatin1StringView("volume_open"), 0));
                pVirtual->SetVolumeCompensator(itemReader.GetInt64(QLatin1StringView("volume_compensator"), 0));
                pVirtual->SetSubstitutionId(itemReader.GetInt(QLatin1StringView("substitution_id"), 0));
                pVirtual->SetEfficiency(itemReader.GetDouble(QLatin1StringView("efficiency"), 0.0));
                pVirtual->SetOwner(itemReader.GetBool(QLatin1StringView("owner"), false) ? 1 : 0);
            }
            if (nType == typeResourceTeam)
                pVirtual->SetProductivity(itemReader.GetDouble(QLatin1StringView("productivity"), 0.0));
            if (nType == typeResourceMaterial)
                pVirtual->SetAmount(itemReader.GetDouble(QLatin1StringView("amount"), 0.0));
            pVirtual->SetTypeCalculate(itemReader.GetInt(QLatin1StringView("type_calculate"), 0));
            pVirtual->SetNotes(itemReader.GetString(QLatin1StringView("notes")));
        }
    }
}

CCalendar* CResource::GetVirtualCalendar(CResourceReference* pReference, int nCalendarId, int bPrimary, int nType,
                                         int nId)
{
    return pReference ? pReference->GetCalendar(nCalendarId, bPrimary, nType, nId) : nullptr;
}

CCalendar* CResource::GetTaskCalendar(CResourceReference* pReference, int nCalendarId)
{
    return pReference ? pReference->GetCalendar(nCalendarId, 1, typeProjectCategory, 0) : nullptr;
}
