// Copy and comparison of a pack's own fields and settings, used by the working copies of
// the properties panel. Children, links, groups, baselines and the pool are not touched.
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Logger.h"

namespace
{
constexpr int nSharedKinds = 6;

void CopyColors(CResourceColors& target, const CResourceColors& source)
{
    target.RemoveAllDelete();
    for (const CResourceColor* pColor : source)
        target.AddTail(new CResourceColor(pColor->m_nKind, pColor->m_nId, pColor->m_nColor));
}

bool IsEqualColors(const CResourceColors& first, const CResourceColors& second)
{
    if (first.GetCount() != second.GetCount())
        return false;
    POSITION position = second.GetHeadPosition();
    for (const CResourceColor* pFirst : first) {
        const CResourceColor* pSecond = second.GetNext(position);
        if (pFirst->m_nKind != pSecond->m_nKind || pFirst->m_nId != pSecond->m_nId ||
            pFirst->m_nColor != pSecond->m_nColor)
            return false;
    }
    return true;
}

// Record by record in order: resource id, quantity, utilisation, the 64-bit value, notes
// and the ids of the tasks in order.
bool IsEqualShareds(const CResourceShareds& first, const CResourceShareds& second)
{
    if (first.GetCount() != second.GetCount())
        return false;
    POSITION position = second.GetHeadPosition();
    for (const CResourceShared* pFirst : first) {
        const CResourceShared* pSecond = second.GetNext(position);
        if (pFirst->m_nId != pSecond->m_nId || pFirst->m_nQuantity != pSecond->m_nQuantity ||
            pFirst->m_dUtilization != pSecond->m_dUtilization || pFirst->m_nReserve != pSecond->m_nReserve ||
            pFirst->m_strNotes != pSecond->m_strNotes || pFirst->m_tasks.GetCount() != pSecond->m_tasks.GetCount())
            return false;
        POSITION positionTask = pSecond->m_tasks.GetHeadPosition();
        for (const CTask* pTask : pFirst->m_tasks) {
            if (pTask->m_nId != pSecond->m_tasks.GetNext(positionTask)->m_nId)
                return false;
        }
    }
    return true;
}

// The scalar fields and both sets of 20 layouts.
bool IsEqualConfig(const CConfig& first, const CConfig& second)
{
    if (first.m_nScalePosDuration != second.m_nScalePosDuration ||
        first.m_nScalePosVolume != second.m_nScalePosVolume || first.m_nScalePosTime != second.m_nScalePosTime ||
        first.m_dScalePrint != second.m_dScalePrint || first.m_nStepTime != second.m_nStepTime ||
        first.m_bEditPhysicalVolume != second.m_bEditPhysicalVolume ||
        first.m_bEditLabourIntensity != second.m_bEditLabourIntensity)
        return false;
    for (int i = 0; i < CConfig::nControls; ++i) {
        if (!first.m_arrControlConfig[i].IsEqual(second.m_arrControlConfig[i]) ||
            !first.m_arrControlConfigAdd[i].IsEqual(second.m_arrControlConfigAdd[i]))
            return false;
    }
    return true;
}

template <class T, size_t N> bool IsEqualArray(const T (&first)[N], const T (&second)[N])
{
    for (size_t i = 0; i < N; ++i) {
        if (first[i] != second[i])
            return false;
    }
    return true;
}
} // namespace

void CPack::Copy(const CPack* pOther)
{
    if (!pOther || pOther == this)
        return;
    CShape::Copy(*pOther);

    m_bExpanded = pOther->m_bExpanded;
    m_nCorridorTop = pOther->m_nCorridorTop;
    m_nCorridorBottom = pOther->m_nCorridorBottom;
    m_nPlanSelect = pOther->m_nPlanSelect;
    for (int i = 0; i < 6; ++i)
        m_strSignature[i] = pOther->m_strSignature[i];
    m_nTypeReference = pOther->m_nTypeReference;
    // The pool mode says whether the pack owns its pool. A pack that holds a pool keeps its
    // mode when the copy would turn a borrowed pool into an owned one or the reverse: the
    // pool would be deleted twice, or never.
    if (!m_pReference || (m_nReferenceMode == 0) == (pOther->m_nReferenceMode == 0))
        m_nReferenceMode = pOther->m_nReferenceMode;
    else
        theLogger.Log(1000, u"CPack::Copy: pool mode %d kept for the pool the pack holds", m_nReferenceMode);
    for (int i = 0; i < 20; ++i)
        m_strUserFieldName[i] = pOther->m_strUserFieldName[i];
    for (int nKind = 0; nKind < 2; ++nKind) {
        for (int i = 0; i < 7; ++i)
            m_strTextDefaultPosition[nKind][i] = pOther->m_strTextDefaultPosition[nKind][i];
    }
    m_nCategoryId = pOther->m_nCategoryId;
    m_nStatusId = pOther->m_nStatusId;
    m_nCustomerId = pOther->m_nCustomerId;
    m_timeLastFinish = pOther->m_timeLastFinish;
    m_timeStatus = pOther->m_timeStatus;
    m_timeUpdate = pOther->m_timeUpdate;
    m_timeRead = pOther->m_timeRead;
    for (int nKind = 0; nKind < nSharedKinds; ++nKind)
        m_resourceShareds[nKind].Copy(pOther->m_resourceShareds[nKind]);
    CopyColors(m_resourceColors, pOther->m_resourceColors);
    m_config.CopyFrom(pOther->m_config);
    m_bPortfolio = pOther->m_bPortfolio;
    m_bCombine = pOther->m_bCombine;
    m_bPrimaryColor = pOther->m_bPrimaryColor;
    m_bTrustedScheduling = pOther->m_bTrustedScheduling;
    m_bRedistributionDynamic = pOther->m_bRedistributionDynamic;
    m_arrFavorit.Copy(pOther->m_arrFavorit);
    m_bReadOnly = pOther->m_bReadOnly;
}

bool CPack::IsEqual(const CPack* pFirst, const CPack* pSecond)
{
    if (pFirst == pSecond)
        return true;
    if (!pFirst || !pSecond)
        return false;
    const CPack& a = *pFirst;
    const CPack& b = *pSecond;
    if (!a.IsEqualUserFields(b))
        return false;
    if (a.m_bExpanded != b.m_bExpanded || a.m_nCorridorTop != b.m_nCorridorTop ||
        a.m_nCorridorBottom != b.m_nCorridorBottom || a.m_nPlanSelect != b.m_nPlanSelect ||
        !IsEqualArray(a.m_strSignature, b.m_strSignature) || a.m_nTypeReference != b.m_nTypeReference ||
        a.m_nReferenceMode != b.m_nReferenceMode || !IsEqualArray(a.m_strUserFieldName, b.m_strUserFieldName))
        return false;
    for (int nKind = 0; nKind < 2; ++nKind) {
        if (!IsEqualArray(a.m_strTextDefaultPosition[nKind], b.m_strTextDefaultPosition[nKind]))
            return false;
    }
    if (a.m_nCategoryId != b.m_nCategoryId || a.m_nStatusId != b.m_nStatusId || a.m_nCustomerId != b.m_nCustomerId ||
        a.m_timeLastFinish != b.m_timeLastFinish || a.m_timeStatus != b.m_timeStatus ||
        a.m_timeUpdate != b.m_timeUpdate || a.m_timeRead != b.m_timeRead)
        return false;
    for (int nKind = 0; nKind < nSharedKinds; ++nKind) {
        if (!IsEqualShareds(a.m_resourceShareds[nKind], b.m_resourceShareds[nKind]))
            return false;
    }
    if (!IsEqualColors(a.m_resourceColors, b.m_resourceColors) || !IsEqualConfig(a.m_config.Peek(), b.m_config.Peek()))
        return false;
    return a.m_bPortfolio == b.m_bPortfolio && a.m_bCombine == b.m_bCombine && a.m_bPrimaryColor == b.m_bPrimaryColor &&
           a.m_bTrustedScheduling == b.m_bTrustedScheduling &&
           a.m_bRedistributionDynamic == b.m_bRedistributionDynamic && a.m_arrFavorit.IsEqual(b.m_arrFavorit) &&
           a.m_bReadOnly == b.m_bReadOnly;
}
