// Fill and part colours of a shape's bar or box. Colours are 0x00BBGGRR; hue, luminance
// and saturation are on the 0-240 scale of the colour helpers.
#include "BaseCalss/model/Shape.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceColor.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/Settings.h"

#include <algorithm>

namespace {

struct SHls {
    int nHue = 0;
    int nLuminance = 0;
    int nSaturation = 0;
};

SHls ToHls(COLORREF colour)
{
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLuminance, nSaturation);
    return SHls{nHue, nLuminance, nSaturation};
}

// Luminance and saturation outside 0-240 would make HlsToRgb produce channels outside
// 0-255 that spill into the neighbouring bytes: a dark colour darkened further stays black.
COLORREF FromHls(int nHue, int nLuminance, int nSaturation)
{
    return HlsToRgb(nHue, std::clamp(nLuminance, 0, 240), std::clamp(nSaturation, 0, 240));
}

// Luminance lowered by n, but never above 100.
COLORREF Darkened(COLORREF colour, int n)
{
    const SHls hls = ToHls(colour);
    return FromHls(hls.nHue, std::min(hls.nLuminance - n, 100), hls.nSaturation);
}

COLORREF Pale(COLORREF colour)
{
    return FromHls(ToHls(colour).nHue, 180, 50);
}

// The colour of the first entry of the project's resource colour list whose resource the
// shape uses (employees and machines also through their roles and teams); none: false.
bool FindResourceColor(const CShape& shape, const CPack& project, COLORREF& colour)
{
    CResourceFilter filter;
    shape.AddResourcesToFilter(filter, 0);
    CResourceReference* pReference = shape.IsPack() || !shape.m_pParent ? shape.GetReference()
                                                                         : shape.m_pParent->GetReference();
    if (pReference) {
        filter.PropagateToRolesAndTeams(typeResourceEmployee, pReference);
        filter.PropagateToRolesAndTeams(typeResourceMachine, pReference);
    }
    for (const CResourceColor* pEntry : project.m_resourceColors) {
        if (pEntry->m_nKind < 0 || pEntry->m_nKind >= g_nPoolKindCount)
            continue;
        if (filter.GetMapResources(pEntry->m_nKind).PLookup(pEntry->m_nId)) {
            colour = COLORREF(pEntry->m_nColor);
            return true;
        }
    }
    return false;
}

} // namespace

COLORREF CShape::GetFillColor() const
{
    const CPack* pProject = GetProject();
    if (g_settings.Editor.bReadOnlyColorGray && pProject && pProject->m_bReadOnly) {
        const SHls grey = ToHls(0x808080);
        return FromHls(grey.nHue, 160, grey.nSaturation);
    }
    if (m_colorrefFill != colorrefNone)
        return m_colorrefFill;
    COLORREF colour = 0;
    if (pProject && !pProject->m_resourceColors.IsEmpty() && FindResourceColor(*this, *pProject, colour))
        return colour;
    for (const CPack* pPack = m_pParent; pPack; pPack = pPack->m_pParent) {
        if (pPack->m_bPrimaryColor)
            return pPack->m_colorrefFill != colorrefNone ? pPack->m_colorrefFill : g_settings.Pack.colorrefFill;
    }
    return IsPack() ? g_settings.Pack.colorrefFill : g_settings.Task.colorrefFill;
}

COLORREF CShape::GetPartColor(int nViewType, int nPart, bool bCritical) const
{
    const bool bNetwork = nViewType == 0 || nViewType == 1;
    if (nPart == 1 && bNetwork)
        return 0xFFFFFF;
    if (nPart == 4)
        return g_settings.colorrefPercent;
    const bool bDrawCritical = nViewType >= 0 && nViewType < CSettings::nViewTypes && g_settings.bDrawCritical[nViewType];
    if (bCritical && bDrawCritical && GetBuildMark() == 4) {
        const COLORREF colorrefCritical = g_settings.colorrefCritical;
        const SHls critical = ToHls(colorrefCritical);
        const int nL = critical.nLuminance;
        switch (nPart) {
        case 0:
        case 1:
        case 9:
        case 10:
            return colorrefCritical;
        case 2:
            return FromHls(critical.nHue, nL > 120 ? 100 : nL - 20, nL > 80 ? 100 : nL + 20);
        case 3:
            return FromHls(critical.nHue, nL - 10, nL);
        default:
            break;
        }
    }
    if (nPart == 7 || nPart == 8) {
        if (m_nPlanState != 0) {
            const SHls difference = ToHls(g_settings.colorrefDifferenz);
            return FromHls(difference.nHue, std::clamp(difference.nLuminance - 86, 0, 110), difference.nSaturation);
        }
        return Pale(GetFillColor());
    }
    if ((nPart == 0 && bNetwork) || nPart == 2)
        return Darkened(GetFillColor(), 20);
    if (nPart == 3) {
        const SHls fill = ToHls(GetFillColor());
        return FromHls(fill.nHue, fill.nLuminance - 10, fill.nSaturation);
    }
    if (nPart == 0 || nPart == 1 || nPart == 9 || nPart == 10) {
        const bool bVariance = nViewType == 3 || nViewType == 16 || nViewType == 17;
        return bVariance && m_nPlanState == 0 ? Pale(GetFillColor()) : GetFillColor();
    }
    return 0;
}
