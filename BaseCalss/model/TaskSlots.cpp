// Answers of the shape interface whose values come from the task's resources, conflicts
// and chart geometry. The plain ones (payments, filters, employee times, compensator) are
// answered from the resource record here (costs, curves and balances are in
// TaskResources.cpp and TaskQuantitys.cpp, overloads and conflicts in TaskConflict.cpp),
// and the handle zones of the hit tests need the shape's chart rectangle.
#include "BaseCalss/model/Task.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseCalss/model/Serial.h"

#include <QPoint>

namespace
{
constexpr int nViewTypePert = 0;
constexpr int nLinkFinishStartNoDelay = 1;
constexpr qint64 nEightHourDay = 28800;
} // namespace

bool CTask::HasNoDelayPrevious() const
{
    for (const CSerial* pSerial : m_serialsPrevious) {
        if (pSerial->m_nTypeLink == nLinkFinishStartNoDelay)
            return true;
    }
    return false;
}

bool CTask::HasNoDelayNext() const
{
    for (const CSerial* pSerial : m_serialsNext) {
        if (pSerial->m_nTypeLink == nLinkFinishStartNoDelay)
            return true;
    }
    return false;
}

bool CTask::HitTestBar(const QPoint& point, int nViewType, qint64 tOrigin) const
{
    // A task glued into a no-delay chain on both sides moves only with its chain.
    if (nViewType != nViewTypePert && HasNoDelayPrevious() && HasNoDelayNext())
        return false;
    return CShape::HitTestBar(point, nViewType, tOrigin);
}

bool CTask::HitTestStart(const QPoint& point, int nViewType, qint64 tOrigin) const
{
    if (nViewType == nViewTypePert || HasNoDelayPrevious())
        return false;
    return CShape::HitTestStart(point, nViewType, tOrigin);
}

bool CTask::HitTestFinish(const QPoint& point, int nViewType, qint64 tOrigin) const
{
    if (nViewType == nViewTypePert || HasNoDelayNext())
        return false;
    return CShape::HitTestFinish(point, nViewType, tOrigin);
}

bool CTask::IsInHandleZone(const QPoint& point, qint64 nLeft, qint64 nRight, qint64 nTop, qint64 nBottom, int nHeight,
                           double dSecondsPerPixel, bool bStart)
{
    const qint64 nQuarter = (nRight - nLeft) / 4;
    const double dHandle = double(nHeight) * dSecondsPerPixel;
    const double dInner = dHandle > double(nQuarter) ? double(nQuarter) : dHandle;
    const double dOuter = double(nHeight / 4) * dSecondsPerPixel;
    qint64 nFrom = 0;
    qint64 nTo = 0;
    if (bStart) {
        nFrom = qint64(double(nLeft) - dOuter);
        nTo = qint64(double(nLeft) + dInner);
    } else {
        nFrom = qint64(double(nRight) - dInner);
        nTo = qint64(dOuter + double(nRight));
    }
    return point.x() >= nFrom && point.x() < nTo && point.y() >= nTop && point.y() < nBottom;
}

double CTask::GetPaymentCost() const
{
    return m_resource.GetPaymentCost();
}

qint64 CTask::GetPaymentDelay() const
{
    return m_resource.GetPaymentDelay();
}

qint64 CTask::GetPaymentDate(bool bAddDelay) const
{
    if (m_dPercent == 1.0)
        return m_resource.GetPaymentDate();
    qint64 nDelay = m_resource.GetPaymentDelay();
    if (!bAddDelay || nDelay == 0)
        return m_timeFinish;
    CResourceReference* pReference = GetReference();
    CCalendar* pCalendar =
        pReference ? pReference->GetCalendar(GetCalendarId(true), 0, typeProjectCategory, 0) : nullptr;
    if (!pCalendar)
        return m_timeFinish;
    // The delay counts 8-hour days, converted to the calendar's own day in whole days.
    const qint64 nDay = pCalendar->GetWorkSecondsPerDay();
    if (nDay != nEightHourDay)
        nDelay = nDay * (nDelay / nEightHourDay);
    const qint64 nStep = GetStepTime();
    const qint64 tDelayed = pCalendar->GetFinishTime(nullptr, nDelay, m_timeStart, nStep, typeTimeAlignRight);
    return pCalendar->GetFinishTime(nullptr, GetDuration(), tDelayed, nStep, typeTimeAlignRight);
}

qint64 CTask::GetLabourIntensityCompensator() const
{
    return m_resource.GetLabourIntensityCompensator();
}

bool CTask::IsAnyResourceInFilter(const CResourceFilter& filter) const
{
    for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
        for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nKind)) {
            if (filter.IsSelected(nKind, pVirtual->GetId()))
                return true;
        }
    }
    return false;
}

void CTask::CollectEmployeeTimes(CMapPlus<int, qint64>& mapStart, CMapPlus<int, qint64>& mapFinish) const
{
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        const int nId = pVirtual->GetId();
        qint64 t = 0;
        if (!mapStart.Lookup(nId, t) || t > m_timeStart)
            mapStart.SetAt(nId, m_timeStart);
        if (!mapFinish.Lookup(nId, t) || t < m_timeFinish)
            mapFinish.SetAt(nId, m_timeFinish);
    }
}

void CTask::AddResourcesToFilter(CResourceFilter& filter, int nMode) const
{
    if (m_nCalendarId != 0)
        filter.AddCalendar(m_nCalendarId);
    if (nMode == 0 || nMode == 1) {
        for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
            for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nKind))
                filter.AddResource(nKind, pVirtual->GetId(), 1);
        }
    }
    if (nMode == 0 || nMode == 2) {
        for (const int nKind : {int(typeResourceMachineRole), int(typeResourceMachine)}) {
            for (const CPack* pPack = m_pParent; pPack; pPack = pPack->m_pParent) {
                for (const CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
                    if (pShared->ContainsTask(this))
                        filter.AddResource(nKind, pShared->m_nId, 1);
                }
            }
        }
    }
}
