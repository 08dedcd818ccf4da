#include "BaseCalss/model/Task.h"

#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Incompatibls.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Plans.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseCalss/model/Serial.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/UuidText.h"
#include "platform/Archive.h"

#include <cmath>

namespace
{
// Link types whose rules the percent propagation and the hit tests know.
constexpr int nLinkFinishStart = 0;
constexpr int nLinkFinishStartNoDelay = 1;
constexpr int nLinkStartStart = 2;
constexpr int nLinkFinishFinish = 3;
constexpr int nLinkStartFinish = 4;

QString JoinLinkTexts(const CSerials& serials, bool bPrevious)
{
    QString strText;
    for (const CSerial* pSerial : serials) {
        if (!strText.isEmpty())
            strText += u", ";
        const CTask* pOther = bPrevious ? pSerial->m_pStart : pSerial->m_pFinish;
        if (pOther)
            strText += pOther->GetNumberText();
        strText += pSerial->GetText();
    }
    return strText;
}

// The pack that holds a link of the task: the deepest pack common to both ends. A task
// already detached from its parent has no common pack; the link is then looked for among
// the other end's ancestors, so that no pack keeps a deleted link.
CPack* FindSerialOwner(CSerial* pSerial, const CTask* pTask)
{
    if (CPack* pPack = pSerial->GetCommonPack())
        return pPack;
    const CTask* pOther = pSerial->m_pStart == pTask ? pSerial->m_pFinish : pSerial->m_pStart;
    for (CPack* pPack = pOther ? pOther->m_pParent : nullptr; pPack; pPack = pPack->m_pParent) {
        if (pPack->m_serials.Contains(pSerial))
            return pPack;
    }
    return nullptr;
}

LOGFONTW ScaledFont(const LOGFONTW& logfont)
{
    LOGFONTW result = logfont;
    result.lfHeight = qint32(double(logfont.lfHeight) * g_settings.Editor.dScaleStep * g_settings.dDpiFactor);
    return result;
}
} // namespace

CTask::CTask() = default;

CTask::CTask(SUuidFromReader) : CShape(SUuidFromReader{})
{
}

CTask::~CTask()
{
    // The links go with the task: each leaves its owning pack and is deleted (its
    // destructor takes it out of both ends' lists). A link may sit in both lists of a task
    // only if it were a self-link; collect each once.
    CSerials serials;
    for (CSerial* pSerial : m_serialsPrevious)
        serials.AddTail(pSerial);
    for (CSerial* pSerial : m_serialsNext) {
        if (!serials.Contains(pSerial))
            serials.AddTail(pSerial);
    }
    for (CSerial* pSerial : serials) {
        if (CPack* pPack = FindSerialOwner(pSerial, this))
            pPack->RemoveSerial(pSerial);
        delete pSerial;
    }
    m_serialsPrevious.RemoveAll();
    m_serialsNext.RemoveAll();

    // The incompatibility group dissolves; its destructor clears every member's pointer.
    if (CIncompatibl* pIncompatibl = m_pIncompatibl) {
        if (CPack* pPack = pIncompatibl->GetCommonPack())
            pPack->m_incompatibls.Remove(pIncompatibl);
        delete pIncompatibl;
        m_pIncompatibl = nullptr;
    }

    // Shared assignments of the ancestors no longer list the task.
    for (CPack* pPack = m_pParent; pPack; pPack = pPack->m_pParent) {
        for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind)
            pPack->GetResourceShareds(nKind).RemoveTask(this);
    }
}

void CTask::ClearContents(bool /*bDelete*/)
{
    m_serialsPrevious.RemoveAll();
    m_serialsNext.RemoveAll();
    m_pIncompatibl = nullptr;
    m_pParent = nullptr;
}

void CTask::RenewUUID()
{
    SetUUID(CreateUuidText());
}

int CTask::GetPrtH() const
{
    return g_settings.Task.nPRTH;
}

int CTask::GetPrtV1() const
{
    return g_settings.Task.nPRTV1;
}

int CTask::GetPrtV2() const
{
    return g_settings.Task.nPRTV2;
}

int CTask::GetGntV1() const
{
    return g_settings.Task.nGNTV1;
}

int CTask::GetGntV2() const
{
    return g_settings.Task.nGNTV2;
}

COLORREF CTask::GetColorrefFontIn() const
{
    return g_settings.Task.colorrefFontIn;
}

COLORREF CTask::GetColorrefFontOut() const
{
    return g_settings.Task.colorrefFontOut;
}

LOGFONTW CTask::GetLogfontIn() const
{
    return ScaledFont(g_settings.Task.logfontIn);
}

LOGFONTW CTask::GetLogfontOut() const
{
    return ScaledFont(g_settings.Task.logfontOut);
}

qint64 CTask::GetLabourIntensity() const
{
    return m_resource.GetLabourIntensity();
}

qint64 CTask::GetDuration() const
{
    return m_resource.GetDuration();
}

CConfig* CTask::GetConfig() const
{
    return m_pParent ? m_pParent->GetConfig() : nullptr;
}

CResourceReference* CTask::GetReference() const
{
    return m_pParent ? m_pParent->GetReference() : nullptr;
}

int CTask::GetCategoryId() const
{
    const CPack* pProject = m_pParent ? m_pParent->GetProject() : nullptr;
    return pProject ? pProject->m_nCategoryId : 0;
}

int CTask::GetStatusId() const
{
    const CPack* pProject = m_pParent ? m_pParent->GetProject() : nullptr;
    return pProject ? pProject->m_nStatusId : 0;
}

int CTask::GetCustomerId() const
{
    const CPack* pProject = m_pParent ? m_pParent->GetProject() : nullptr;
    return pProject ? pProject->m_nCustomerId : 0;
}

bool CTask::IsPlanDifferent() const
{
    return m_nPlanState != 0 || GetPlanTask() == nullptr;
}

bool CTask::IsResourceTypeEmpty(int nKind) const
{
    if (nKind < 0 || nKind >= g_nResourceKindCount)
        return true;
    return m_resource.GetResourceVirtuals(nKind).IsEmpty();
}

bool CTask::IsTextMatch(const QString& strText) const
{
    for (const CShape* pShape = this; pShape; pShape = pShape->m_pParent) {
        if (pShape->CShape::IsTextMatch(strText))
            return true;
    }
    return false;
}

QString CTask::GetPhysicalMetric() const
{
    return m_resource.GetPhysicalMetric();
}

double CTask::GetPhysicalNorm() const
{
    return m_resource.GetPhysicalNorm();
}

double CTask::GetPhysicalVolumeRemaining() const
{
    const double dVolume = m_resource.GetPhysicalVolume();
    return dVolume - dVolume * m_dPercent;
}

QString CTask::GetPreviousText() const
{
    return JoinLinkTexts(m_serialsPrevious, true);
}

QString CTask::GetNextText() const
{
    return JoinLinkTexts(m_serialsNext, false);
}

bool CTask::IsRedistributionDynamic() const
{
    const CPack* pProject = m_pParent ? m_pParent->GetProject() : nullptr;
    if (!pProject || pProject->m_bTrustedScheduling)
        return false;
    if (!pProject->m_bRedistributionDynamic && !m_resource.GetRedistributionDynamic())
        return false;
    return !m_resource.GetResourceVirtuals(typeResourceEmployee).IsEmpty();
}

CTask* CTask::GetPlanTask() const
{
    const CPack* pProject = m_pParent ? m_pParent->GetProject() : nullptr;
    if (!pProject || pProject->m_plans.IsEmpty())
        return nullptr;
    // The selected baseline's task through its tree's index, else the merged baseline's.
    if (pProject->m_nPlanSelect != 0) {
        if (CPlan* pPlan = pProject->m_plans.FindPlan(pProject->m_nPlanSelect))
            return pPlan->m_pack.GetTaskByUUID(m_strUUID);
    }
    for (CTask* pTask : pProject->m_planTasks) {
        if (pTask != this && pTask->m_strUUID == m_strUUID)
            return pTask;
    }
    return nullptr;
}

qint64 CTask::RoundUpToStep(qint64 nValue) const
{
    const qint64 nStep = GetStepTime();
    if (nStep <= 0)
        return nValue;
    const qint64 nRest = nValue % nStep;
    return nRest > 0 ? nValue + nStep - nRest : nValue;
}

qint64 CTask::UnitsToSeconds(double dValue, qint64 nUnitSeconds)
{
    const double dSeconds = double(nUnitSeconds) * dValue;
    // Out-of-range and non-finite entries would overflow the conversion.
    if (!std::isfinite(dSeconds) || std::fabs(dSeconds) > 9.0e15)
        return 0;
    const qint64 nSeconds = qint64(dSeconds);
    const qint64 nMinutes = nSeconds / 60;
    const qint64 nRest = nSeconds % 60;
    return nRest < 30 ? nMinutes * 60 : (nMinutes + 1) * 60;
}

int CTask::SetDuration(qint64 nDuration)
{
    const qint64 nStep = GetStepTime();
    m_resource.SetDuration(RoundUpToStep(nDuration));
    return m_resource.ApplyDuration(GetReference(), GetCalendarId(true), m_bPrimaryCalendar, m_timeStart, nStep,
                                    IsRedistributionDynamic() ? 1 : 0)
               ? 1
               : 0;
}

int CTask::SetDurationInUnits(double dValue)
{
    return SetDuration(UnitsToSeconds(dValue, GetDurationUnitSeconds()));
}

void CTask::SetLabourIntensity(qint64 nLabourIntensity)
{
    const qint64 nValue = RoundUpToStep(nLabourIntensity);
    m_resource.SetLabourIntensity(nValue);
    m_resource.DistributeLabourIntensity(GetStepTime());
    const double dNorm = m_resource.GetPhysicalNorm();
    if (dNorm > 0.0)
        m_resource.SetPhysicalVolume(double(nValue) / dNorm);
}

void CTask::SetLabourIntensityInUnits(double dValue)
{
    SetLabourIntensity(UnitsToSeconds(dValue, GetVolumeUnitSeconds()));
}

void CTask::SetPhysicalNorm(double dNorm)
{
    m_resource.SetPhysicalNorm(dNorm);
    const double dVolume = m_resource.GetPhysicalVolume();
    if (dNorm > 0.0 && dVolume > 0.0) {
        m_resource.SetLabourIntensity(qint64(RoundDouble(dNorm * dVolume, 0)));
        m_resource.DistributeLabourIntensity(GetStepTime());
    }
}

void CTask::SetPercent(double dPercent)
{
    // A NaN would pass both bounds and poison every sum over percents.
    if (std::isnan(dPercent))
        dPercent = 0.0;
    dPercent = qBound(0.0, dPercent, 1.0);
    if (m_dPercent == 1.0 && dPercent < 1.0 && m_resource.GetPaymentDate() > 0)
        m_resource.SetPaymentDate(0);
    // Reaching 100 % fixes the planned payment date, taken while the old percent holds.
    if (m_dPercent < 1.0 && dPercent == 1.0 && m_resource.GetPaymentDate() == 0 && m_resource.GetPaymentCost() != 0.0)
        m_resource.SetPaymentDate(GetPaymentDate(true));
    m_dPercent = dPercent;
}

void CTask::SetPercentFromProgress(qint64 nDurationDone, qint64 nLabourIntensityDone, bool bUseDuration,
                                   bool bUseLabourIntensity)
{
    switch (m_resource.GetTypeFixed()) {
    case typeFixedDuration:
        if (bUseDuration && nDurationDone > 0) {
            const qint64 nDuration = m_resource.GetDuration();
            SetPercent(nDuration != 0 && nDurationDone < nDuration ? double(nDurationDone) / double(nDuration) : 1.0);
        }
        break;
    case typeFixedLabourIntensity:
    case typeFixedAll:
        if (bUseLabourIntensity && nLabourIntensityDone > 0) {
            const qint64 nEffort = m_resource.GetLabourIntensity();
            SetPercent(nEffort != 0 && nLabourIntensityDone < nEffort ? double(nLabourIntensityDone) / double(nEffort)
                                                                      : 1.0);
        }
        break;
    default:
        break;
    }
}

void CTask::SetPercentPropagate(double dPercent)
{
    // The backward pass raises unfinished predecessors; the forward pass takes back
    // progress of successors that the links no longer allow. Successors of predecessors
    // raised by the backward pass are not revisited. Each recursion strictly raises
    // (backward) or lowers (forward) one task's percent, so over the acyclic links it ends.
    PropagateBackward(dPercent);
    PropagateForward(dPercent);
}

void CTask::PropagateBackward(double dPercent)
{
    SetPercent(dPercent);
    if (!(m_dPercent > 0.0))
        return;
    const qint64 nStep = GetStepTime();
    for (POSITION pos = m_serialsPrevious.GetHeadPosition(); pos;) {
        CSerial* pSerial = m_serialsPrevious.GetNext(pos);
        CTask* pPrevious = pSerial->m_pStart;
        if (!pPrevious || pPrevious == this)
            continue;
        const qint64 nDelay = pSerial->GetDelayTime();
        switch (pSerial->m_nTypeLink) {
        case nLinkFinishStart:
        case nLinkFinishStartNoDelay: {
            const double dValue = pPrevious->GetPercentAtTime(pPrevious->m_timeFinish + nDelay);
            if (dValue > pPrevious->m_dPercent)
                pPrevious->PropagateBackward(dValue);
            break;
        }
        case nLinkStartStart:
            if (nDelay >= 0 && pPrevious->m_dPercent == 0.0)
                pPrevious->PropagateBackward(pPrevious->GetPercentAtTime(pPrevious->m_timeStart + nStep));
            break;
        case nLinkFinishFinish:
            if (m_dPercent == 1.0) {
                const double dValue = pPrevious->GetPercentAtTime(pPrevious->m_timeFinish + nDelay);
                if (dValue > pPrevious->m_dPercent)
                    pPrevious->PropagateBackward(dValue);
            }
            break;
        case nLinkStartFinish:
            if (m_dPercent == 1.0 && nDelay >= 0 && pPrevious->m_dPercent == 0.0)
                pPrevious->PropagateBackward(pPrevious->GetPercentAtTime(pPrevious->m_timeStart + nStep));
            break;
        default:
            break;
        }
    }
}

void CTask::PropagateForward(double dPercent)
{
    SetPercent(dPercent);
    if (m_dPercent >= 1.0)
        return;
    const qint64 nStep = GetStepTime();
    for (POSITION pos = m_serialsNext.GetHeadPosition(); pos;) {
        CSerial* pSerial = m_serialsNext.GetNext(pos);
        CTask* pNext = pSerial->m_pFinish;
        if (!pNext || pNext == this)
            continue;
        const qint64 nDelay = pSerial->GetDelayTime();
        switch (pSerial->m_nTypeLink) {
        case nLinkFinishStart:
        case nLinkFinishStartNoDelay:
            if (pNext->m_dPercent != 0.0 && GetPercentAtTime(m_timeFinish + nDelay) > m_dPercent)
                pNext->SetPercentPropagate(0.0);
            break;
        case nLinkStartStart:
            if (nDelay >= 0 && m_dPercent == 0.0)
                pNext->SetPercentPropagate(0.0);
            break;
        case nLinkFinishFinish:
            if (pNext->m_dPercent == 1.0 && GetPercentAtTime(m_timeFinish + nDelay) > m_dPercent)
                pNext->SetPercentPropagate(pNext->GetPercentAtTime(pNext->m_timeFinish - nStep));
            break;
        case nLinkStartFinish:
            if (m_dPercent == 0.0 && nDelay >= 0 && pNext->m_dPercent == 1.0)
                pNext->SetPercentPropagate(pNext->GetPercentAtTime(pNext->m_timeFinish - nStep));
            break;
        default:
            break;
        }
    }
}

void CTask::Copy(const CTask& other)
{
    if (&other == this)
        return;
    CShape::Copy(other);
    m_pIncompatibl = other.m_pIncompatibl;
    m_dPercent = other.m_dPercent;
    m_nBuildMark = other.m_nBuildMark;
    m_nTimeSheet = other.m_nTimeSheet;
    m_bPrimaryCalendar = other.m_bPrimaryCalendar;
    m_bPrimaryStart = other.m_bPrimaryStart;
    m_resource.Copy(other.m_resource);
    m_serialsPrevious.RemoveAll();
    m_serialsPrevious.AddTail(&other.m_serialsPrevious);
    m_serialsNext.RemoveAll();
    m_serialsNext.AddTail(&other.m_serialsNext);
}

bool CTask::IsEqual(const CTask& other) const
{
    return IsEqualUserFields(other) && m_dPercent == other.m_dPercent && m_nBuildMark == other.m_nBuildMark &&
           m_nTimeSheet == other.m_nTimeSheet && m_bPrimaryCalendar == other.m_bPrimaryCalendar &&
           m_bPrimaryStart == other.m_bPrimaryStart && m_resource.IsEqual(other.m_resource);
}

void CTask::Serialize(CArchive& ar, CMapShapes* pMapShapes)
{
    CShape::Serialize(ar, pMapShapes);
    if (ar.IsStoring()) {
        ar << m_dPercent;
        ar << m_nTimeSheet;
        ar << m_bPrimaryCalendar;
        ar << m_bPrimaryStart;
        m_resource.StoreArchive(ar);
        return;
    }
    const unsigned nSchema = ar.GetSchema();
    if (nSchema < 9) {
        qint32 nPercent = 0;
        ar >> nPercent;
        m_dPercent = nPercent / 100.0;
    } else {
        ar >> m_dPercent;
    }
    if (nSchema < 89) {
        qint32 nDropped = 0;
        ar >> nDropped;
    }
    if (nSchema >= 53)
        ar >> m_nTimeSheet;
    if (nSchema >= 54 && nSchema <= 67) {
        QString strDropped;
        ar >> strDropped;
    }
    ar >> m_bPrimaryCalendar;
    ar >> m_bPrimaryStart;
    if (nSchema < 55) {
        if (nSchema < 9) {
            qint32 nDropped = 0;
            ar >> nDropped;
        } else {
            qint64 nDropped = 0;
            ar >> nDropped;
        }
    }
    m_resource.LoadArchive(ar);
}
