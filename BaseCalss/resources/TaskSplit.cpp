// Cutting a task into two consecutive tasks: the measures in which the share of the first
// part is given, the candidate cut points, and the split itself. Both parts keep the UUID,
// which ties them to the same baseline task.
#include "BaseCalss/model/Task.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/calendar/ResourceQuantity.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseCalss/model/Serial.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int nSplitPercent = 0;
constexpr int nSplitPhysical = 1;
constexpr int nSplitEffort = 2;
constexpr int nSplitDuration = 3;
constexpr int nSplitCost = 4;
constexpr int nLinkFinishStart = 0;
constexpr int nDelayAbsolute = 0;

// Whole seconds (truncated) rounded to the nearest minute; 30 seconds round up.
qint64 RoundToMinute(double dSeconds)
{
    if (!std::isfinite(dSeconds) || std::fabs(dSeconds) > 9.0e15)
        return 0;
    const qint64 nSeconds = qint64(dSeconds);
    const qint64 nMinutes = nSeconds / 60;
    return nSeconds % 60 < 30 ? nMinutes * 60 : (nMinutes + 1) * 60;
}

qint64 RoundUpTo(qint64 nValue, qint64 nStep)
{
    if (nStep <= 0)
        return nValue;
    const qint64 nRest = nValue % nStep;
    return nRest > 0 ? nValue + nStep - nRest : nValue;
}

// Stores effort and duration (each rounded up to the task's step), then applies them
// through the setters the fixed type names, effort first.
void ApplyEffortAndDuration(CTask& task, qint64 nEffort, qint64 nDuration)
{
    const qint64 nStep = task.GetStepTime();
    nEffort = RoundUpTo(nEffort, nStep);
    nDuration = RoundUpTo(nDuration, nStep);
    CResource& resource = task.GetResource();
    resource.SetLabourIntensity(nEffort);
    resource.SetDuration(nDuration);
    const int nTypeFixed = resource.GetTypeFixed();
    if (nTypeFixed == typeFixedLabourIntensity || nTypeFixed == typeFixedAll)
        task.SetLabourIntensity(nEffort);
    if (nTypeFixed == typeFixedDuration || nTypeFixed == typeFixedAll)
        task.SetDuration(nDuration);
}

// Materials priced by a fixed amount follow the share.
void ScaleFixedMaterials(CTask& task, double dFactor)
{
    for (CResourceVirtual* pVirtual : task.GetResource().GetResourceVirtuals(typeResourceMaterial)) {
        if (pVirtual->GetTypeCalculate() == typeCalculateFix)
            pVirtual->SetAmount(pVirtual->GetAmount() * dFactor);
    }
}

// The physical volume of a part holding nPart of nPart + nOther seconds.
double PhysicalShare(double dVolume, qint64 nPart, qint64 nOther, double dWhenEmpty)
{
    const qint64 nTotal = nPart + nOther;
    return nTotal > 0 ? double(nPart) * dVolume / double(nTotal) : dWhenEmpty;
}
} // namespace

// --- measures ---------------------------------------------------------------------------

QString CTask::GetSplitUnitText(int nKind) const
{
    const CConfig* pConfig = GetConfig();
    const auto unitText = [](int nTable, int nPosition) {
        return nPosition >= 0 && nPosition < CSettings::nUnitTexts ? g_settings.strUnitTexts[nTable][nPosition]
                                                                   : QString();
    };
    switch (nKind) {
    case nSplitPercent:
        return QStringLiteral("%");
    case nSplitPhysical:
        return GetPhysicalMetric();
    case nSplitEffort:
        return unitText(1, pConfig ? pConfig->m_nScalePosVolume : -1);
    case nSplitDuration:
        return unitText(0, pConfig ? pConfig->m_nScalePosDuration : -1);
    case nSplitCost:
        return g_settings.Editor.strCostMetric;
    default:
        return QString();
    }
}

double CTask::GetSplitRatio(int nKind, double dValue) const
{
    double dWhole = 0.0;
    switch (nKind) {
    case nSplitPercent:
        return dValue / 100.0;
    case nSplitPhysical:
        dWhole = m_resource.GetPhysicalVolume();
        break;
    case nSplitEffort:
        dWhole = GetLabourIntensityInUnits();
        break;
    case nSplitDuration:
        dWhole = GetDurationInUnits();
        break;
    case nSplitCost:
        dWhole = GetCost(nullptr, nullptr, 0);
        break;
    default:
        return dValue;
    }
    return dWhole > 0.0 ? dValue / dWhole : dValue;
}

QString CTask::GetSplitValueText(int nKind, double dRatio, bool bUnit) const
{
    QString strText;
    if (nKind == nSplitPercent) {
        double dPercent = RoundDouble(dRatio * 100.0, 2);
        // A share just below the whole never reads as 100.
        if (dPercent == 100.0 && dRatio < 1.0 && RoundDouble(dRatio, 10) < 1.0)
            dPercent = std::trunc(dRatio * 100.0);
        strText = DoubleToText(dPercent);
    } else {
        double dWhole = 0.0;
        switch (nKind) {
        case nSplitPhysical:
            dWhole = m_resource.GetPhysicalVolume();
            break;
        case nSplitEffort:
            dWhole = GetLabourIntensityInUnits();
            break;
        case nSplitDuration:
            dWhole = GetDurationInUnits();
            break;
        case nSplitCost:
            dWhole = GetCost(nullptr, nullptr, 0);
            break;
        default:
            break;
        }
        if (dWhole > 0.0)
            strText = DoubleToText(RoundDouble(dWhole * dRatio, 2));
    }
    if (!strText.isEmpty() && bUnit)
        strText += u' ' + GetSplitUnitText(nKind);
    return strText;
}

bool CTask::CanSplit(int nKind, double dRatio) const
{
    switch (nKind) {
    case nSplitPercent:
    case nSplitPhysical:
        return dRatio < 1.0;
    case nSplitEffort:
        return RoundToMinute((1.0 - dRatio) * double(GetLabourIntensity())) > 60;
    case nSplitDuration:
        return RoundToMinute((1.0 - dRatio) * double(GetDuration())) > 60;
    case nSplitCost:
        return (1.0 - dRatio) * GetCost(nullptr, nullptr, 0) >= 0.01;
    default:
        return false;
    }
}

// --- cut points ---------------------------------------------------------------------------

void CTask::GetSplitPoints(QList<SSplitPoint>& arrPoints, int nMax) const
{
    arrPoints.clear();
    CResourceQuantitys curve;
    GetWorkQuantitys(curve, 0, 0);
    // Total working time: the lengths of the segments with a rate above 0.
    qint64 nTotal = 0;
    for (const CResourceQuantity* p = curve.GetFirst(); p && p->m_pNext; p = p->m_pNext) {
        if (p->m_dValue > 0.0)
            nTotal += p->m_pNext->m_nTime - p->m_nTime;
    }
    const qint64 tProgress = GetProgressTime();
    qint64 nBefore = 0;
    for (const CResourceQuantity* p = curve.GetFirst(); p && p->m_pNext; p = p->m_pNext) {
        const bool bResumes = !p->m_pPrev || p->m_pPrev->m_dValue == 0.0;
        if (bResumes && p->m_dValue > 0.0 && p->m_nTime > tProgress) {
            arrPoints.append(SSplitPoint{p->m_nTime, nTotal < 1 ? 0.0 : double(nBefore) / double(nTotal)});
            if (nMax > 0 && arrPoints.size() >= nMax)
                return;
        }
        if (p->m_dValue > 0.0)
            nBefore += p->m_pNext->m_nTime - p->m_nTime;
    }
}

// --- split --------------------------------------------------------------------------------

CTask* CTask::Split(double dRatio, bool bConnect, bool bSubItem)
{
    CPack* pParent = m_pParent;
    CPack* pRoot = GetRootPack();

    // The second part: a full copy of this task (name and UUID included) under the next id
    // and WBS code, beside this one in the network chart, without links, group or parent.
    auto* pSecond = new CTask;
    pSecond->Copy(*this);
    pSecond->SetId((pRoot ? pRoot->GetMaxId() : m_nId) + 1);
    pSecond->m_nWbsCode = m_nWbsCode + 1;
    pSecond->m_pointPert.x = m_pointPert.x + g_settings.Editor.nStepShapePRTV / 10;
    pSecond->m_pointPert.y = m_pointPert.y + g_settings.Editor.nStepShapePRTH / 10;
    pSecond->m_bSubItem = bSubItem ? 1 : 0;
    pSecond->ClearContents();

    if (pParent) {
        for (CTask* pTask : pParent->m_tasks) {
            if (pTask->m_nWbsCode >= m_nWbsCode + 1)
                ++pTask->m_nWbsCode;
        }
        for (CPack* pPack : pParent->m_packs) {
            if (pPack->m_nWbsCode >= m_nWbsCode + 1)
                ++pPack->m_nWbsCode;
        }
        pParent->m_tasks.AddTail(pSecond);
        pSecond->m_pParent = pParent;
        pParent->RegisterShape(pSecond);
        for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
            for (CResourceShared* pShared : pParent->GetResourceShareds(nKind)) {
                if (pShared->ContainsTask(this))
                    pShared->GetTasks().AddTail(pSecond);
            }
        }
    }

    if (HasEmployeeTimeSheet())
        SplitBooked(pSecond);
    else
        SplitProportional(pSecond, dRatio);

    if (m_pIncompatibl)
        m_pIncompatibl->AddTask(pSecond);

    // The successors follow the second part.
    CSerials serialsNext;
    serialsNext.AddTail(&m_serialsNext);
    for (CSerial* pSerial : serialsNext) {
        auto* pMoved = new CSerial(pSecond, pSerial->m_pFinish, pSerial->m_nTypeLink);
        pMoved->m_nDelayTime = 0;
        pMoved->m_nTypeDelay = nDelayAbsolute;
        if (CPack* pOwner = pMoved->GetCommonPack())
            pOwner->AddSerial(pMoved);
        if (CPack* pOwner = pSerial->GetCommonPack())
            pOwner->RemoveSerial(pSerial);
        delete pSerial;
    }
    if (bConnect) {
        auto* pLink = new CSerial(this, pSecond, nLinkFinishStart);
        if (pParent)
            pParent->AddSerial(pLink);
    }
    return pSecond;
}

void CTask::SplitProportional(CTask* pSecond, double dRatio)
{
    const double dPercent = m_dPercent;
    const qint64 nDuration = GetDuration();
    const qint64 nEffort = GetLabourIntensity();
    const qint64 nFirstDuration = RoundToMinute(double(nDuration) * dRatio);
    const qint64 nFirstEffort = RoundToMinute(double(nEffort) * dRatio);

    // The work already done stays with the first part.
    double dFirstPercent = 0.0;
    if (dPercent == 0.0)
        dFirstPercent = 0.0;
    else if (dPercent >= dRatio || nFirstDuration <= 0)
        dFirstPercent = 1.0;
    else
        dFirstPercent = dPercent * double(nDuration) / double(nFirstDuration);

    const double dVolume = m_resource.GetPhysicalVolume();
    const double dFirstVolume = dVolume * dRatio;
    m_resource.SetPhysicalVolume(dFirstVolume);
    pSecond->m_resource.SetPhysicalVolume(dVolume - dFirstVolume);
    const double dNorm = m_resource.GetPhysicalNorm();
    if (dNorm > 0.0 && dFirstVolume > 0.0) {
        m_resource.SetLabourIntensity(qint64(RoundDouble(dNorm * dFirstVolume, 0)));
        m_resource.DistributeLabourIntensity(GetStepTime());
    }

    ApplyEffortAndDuration(*this, nFirstEffort, nFirstDuration);
    SetPercent(dFirstPercent);
    ChangeStartTime(m_timeStart);
    ScaleFixedMaterials(*this, dRatio);

    ApplyEffortAndDuration(*pSecond, nEffort - nFirstEffort, nDuration - nFirstDuration);
    pSecond->SetPercent(0.0);
    pSecond->ChangeStartTime(m_timeFinish);
    ScaleFixedMaterials(*pSecond, 1.0 - dRatio);

    if (m_resource.GetTypeExtraCost() == typeExtraCostFix) {
        const double dExtraCost = m_resource.GetExtraCost();
        const double dFirst =
            nDuration != 0 ? dExtraCost * double(GetDuration()) / double(nDuration) : dExtraCost * dRatio;
        const double dFirstRounded = RoundDouble(dFirst, 2);
        m_resource.SetExtraCost(dFirstRounded);
        pSecond->m_resource.SetExtraCost(RoundDouble(dExtraCost - dFirstRounded, 2));
    }

    SplitLowerVolumes(pSecond, dRatio);
}

void CTask::SplitLowerVolumes(CTask* pSecond, double dRatio)
{
    // The leading personnel kind follows the effort and duration setters; the personnel
    // kinds below it are divided by the share.
    int nLeading = -1;
    for (const int nKind : {int(typeResourceEmployee), int(typeResourceTeam), int(typeResourceEmployeeRole)}) {
        if (!m_resource.GetResourceVirtuals(nKind).IsEmpty()) {
            nLeading = nKind;
            break;
        }
    }
    for (int nKind = typeResourceEmployeeRole; nKind < nLeading; ++nKind) {
        for (CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nKind))
            pVirtual->SetVolume(qint64(RoundDouble(double(pVirtual->GetVolume()) * dRatio, 0)));
        for (CResourceVirtual* pVirtual : pSecond->m_resource.GetResourceVirtuals(nKind))
            pVirtual->SetVolume(qint64(RoundDouble(double(pVirtual->GetVolume()) * (1.0 - dRatio), 0)));
    }
}

void CTask::SplitBooked(CTask* pSecond)
{
    const double dVolume = m_resource.GetPhysicalVolume();

    // This task becomes the booked part: its employees keep their booked time, those
    // without bookings leave it.
    CResourceVirtuals& employees = m_resource.EditResourceVirtuals(typeResourceEmployee);
    QList<CResourceVirtual*> listUnbooked;
    for (CResourceVirtual* pVirtual : employees) {
        if (pVirtual->HasTimeSheets())
            pVirtual->SetVolume(pVirtual->GetTimeSheetDuration());
        else
            listUnbooked.append(pVirtual);
    }
    for (CResourceVirtual* pVirtual : listUnbooked)
        employees.RemoveVirtual(pVirtual);

    qint64 nBooked = 0;
    qint64 nOpen = 0;
    qint64 tFirst = std::numeric_limits<qint64>::max();
    qint64 tLast = std::numeric_limits<qint64>::min();
    for (const CResourceVirtual* pVirtual : employees) {
        nBooked += pVirtual->GetTimeSheetDuration();
        nOpen += pVirtual->GetVolumeOpen();
        const CPeriods& sheets = pVirtual->GetTimeSheets();
        if (sheets.GetHead())
            tFirst = std::min(tFirst, sheets.GetHead()->GetStartTime());
        if (sheets.GetTail())
            tLast = std::max(tLast, sheets.GetTail()->GetFinishTime());
    }
    const double dFirstVolume = PhysicalShare(dVolume, nBooked, nOpen, 0.0);
    m_resource.SetPhysicalVolume(dFirstVolume);
    m_resource.SetLabourIntensity(RoundUpTo(nBooked, GetStepTime()));
    SetPercent(1.0);
    if (tFirst <= tLast) {
        SetStartTime(tFirst);
        SetFinishTime(tLast);
    }
    m_resource.SetDuration(RoundUpTo(GetWorkDuration(m_timeStart, m_timeFinish), GetStepTime()));

    // The second part is the open part: it still holds every employee as before.
    qint64 nSecondBooked = 0;
    qint64 nSecondOpen = 0;
    for (CResourceVirtual* pVirtual : pSecond->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        const qint64 nVirtualBooked = pVirtual->GetTimeSheetDuration();
        if (nVirtualBooked > 0 && pVirtual->GetVolumeOpen() > 0)
            pVirtual->SetVolume(pVirtual->GetVolumeOpen());
        nSecondBooked += nVirtualBooked;
        nSecondOpen += pVirtual->GetVolumeOpen();
    }
    // Without any work to weigh, the open part keeps the whole quantity.
    pSecond->m_resource.SetPhysicalVolume(PhysicalShare(dVolume, nSecondOpen, nSecondBooked, dVolume - dFirstVolume));
    pSecond->m_resource.SetLabourIntensity(RoundUpTo(nSecondOpen, pSecond->GetStepTime()));
    pSecond->SetPercent(0.0);
    for (CResourceVirtual* pVirtual : pSecond->m_resource.GetResourceVirtuals(typeResourceEmployee))
        pVirtual->GetTimeSheets().RemoveAll();
    pSecond->ChangeStartTime(m_timeFinish);
}
