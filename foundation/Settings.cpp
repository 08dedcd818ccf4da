#include "foundation/Settings.h"

#include "foundation/ColorHls.h"

#include <algorithm>

namespace
{
// The platform's classic system colours and metrics at 96 dpi; foundation has no window
// system to ask, so the record starts from these.
constexpr COLORREF colorrefButtonFace = 0xF0F0F0;
constexpr COLORREF colorrefButtonShadow = 0xA0A0A0;
constexpr int nSystemScrollBar = 17;

constexpr quint32 nPenSolid = 0;
constexpr quint32 nPenDotted = 2;

template <size_t N> void SetFlags(bool (&bFlags)[N], std::initializer_list<int> indexes)
{
    for (int nIndex : indexes)
        bFlags[nIndex] = true;
}

template <size_t N> void SetFlagRange(bool (&bFlags)[N], int nFirst, int nLast)
{
    for (int nIndex = nFirst; nIndex <= nLast; ++nIndex)
        bFlags[nIndex] = true;
}
} // namespace

CSettings g_settings;
CMessageBoxResultMap& g_mapMessageBoxResult = g_settings.MessageBoxResult;

LOGFONTW MakeSettingsFont(int nHeight, int nWeight)
{
    LOGFONTW logfont;
    logfont.lfHeight = nHeight;
    logfont.lfWeight = nWeight;
    logfont.lfCharSet = 1;
    logfont.lfPitchAndFamily = 1;
    const char16_t szArial[] = u"Arial";
    std::copy(std::begin(szArial), std::end(szArial), logfont.lfFaceName);
    return logfont;
}

LOGPEN MakeSettingsPen(quint32 nStyle, int nWidth, COLORREF colorref)
{
    LOGPEN logpen;
    logpen.lopnStyle = nStyle;
    logpen.lopnWidth.x = nWidth;
    logpen.lopnColor = colorref;
    return logpen;
}

CSettings::CSettings()
{
    Task.nPRTH = 75;
    Task.nPRTV1 = 65;
    Task.nPRTV2 = 30;
    Task.nGNTV1 = 13;
    Task.nGNTV2 = 5;
    Task.colorrefFill = 0xC99B7B;
    Task.colorrefFontIn = 0x97623E;
    Task.colorrefFontOut = 0x97623E;
    Task.logfontIn = MakeSettingsFont(-11, 400);
    Task.logfontOut = MakeSettingsFont(-12, 700);

    Pack.nPRTH = 80;
    Pack.nPRTV1 = 80;
    Pack.nPRTV2 = 30;
    Pack.nGNTV1 = 13;
    Pack.nGNTV2 = 5;
    Pack.colorrefFill = 0x808080;
    Pack.colorrefFontIn = 0x808080;
    Pack.colorrefFontOut = 0x808080;
    Pack.logfontIn = MakeSettingsFont(-11, 700);
    Pack.logfontOut = MakeSettingsFont(-12, 700);

    Calendar.colorrefPen = colorrefButtonShadow;
    Calendar.logfont = MakeSettingsFont(-11, 400);
    Calendar.logpenNet = MakeSettingsPen(nPenDotted, 1, 0xC0C0C0);
    Calendar.logpenControlTime = MakeSettingsPen(nPenSolid, 1, 0xDF972C);
    Calendar.logpenStartTime = MakeSettingsPen(nPenSolid, 1, 0x237EE7);
    Calendar.logpenFinishTime = MakeSettingsPen(nPenSolid, 1, 0x71CD2E);
    Calendar.logpenPeriodTime = MakeSettingsPen(nPenSolid, 1, 0x604933);

    Ruler.logfont = MakeSettingsFont(-13, 400);
    Ruler.logfont.lfOutPrecision = 3;
    Ruler.logfont.lfClipPrecision = 2;
    Ruler.logfont.lfQuality = 1;
    Ruler.logpenNet = MakeSettingsPen(nPenDotted, 1, 0xC0C0C0);

    Table.logfontList = MakeSettingsFont(-12, 400);
    Table.logfontResource = MakeSettingsFont(-11, 400);

    SetFlags(bDrawText, {2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14});
    SetFlags(bDrawConnect, {0, 1, 2, 12, 13, 14});
    SetFlagRange(bShowControl, 0, 14);
    SetFlags(bShowControl, {16, 17});
    SetFlags(bDrawHolidayType, {4, 5, 6, 7, 8, 9, 12, 13});
    SetFlagRange(bShowDialogTask, 0, nDialogTaskPages - 1);
    SetFlagRange(bShowDialogPack, 0, 8);
    SetFlagRange(bShowDialogConflict, 1, 5);
    SetFlags(bTooltips, {7});
    SetFlagRange(bTooltips, 13, 18);

    logpenParallel = MakeSettingsPen(nPenDotted, 1, 0xFF0000);
    logpenIncompatibl = MakeSettingsPen(nPenDotted, 1, 0xFF00FF);
    logpenResourceNet = MakeSettingsPen(nPenDotted, 1, 0xC0C0C0);
    logpenGanttNet = MakeSettingsPen(nPenDotted, 1, 0xC0C0C0);
    logpenReservePlus = MakeSettingsPen(nPenSolid, 1, 0xFF8080);
    logpenReserveMinus = MakeSettingsPen(nPenSolid, 1, 0xFF80FF);
    logpenPayment = MakeSettingsPen(nPenDotted, 1, 0x808080);
    logpenDeadlines = MakeSettingsPen(nPenSolid, 2, 0x2538C3);

    logpenLabel = MakeSettingsPen(nPenDotted, 1, 0xC0C0C0);
    colorrefCalendarBack = colorrefButtonFace;
    std::fill(std::begin(colorrefPaneBack), std::end(colorrefPaneBack), colorrefButtonFace);
    colorrefPaneLine = colorrefButtonShadow;
    colorrefPaneFrame = colorrefButtonFace;
    nScrollBarHeight = nSystemScrollBar;
    nScrollBarWidth = nSystemScrollBar;
    nAutoScrollZone = nSystemScrollBar;
}

COLORREF CSettings::GetBarColor(int nTypeResource) const
{
    switch (nTypeResource) {
    case 0:
        return colorrefBGResourceEmployeeRole;
    case 1:
        return colorrefBGResourceTeam;
    case 2:
        return colorrefBGResourceEmployee;
    case 3:
        return colorrefBGResourceMaterial;
    case 4:
        return colorrefBGResourceMachineRole;
    case 5:
        return colorrefBGResourceMachine;
    case 6:
        return colorrefBProjectCategory;
    case 7:
        return colorrefBGProjectStatus;
    case 8:
        return colorrefBGProjectCustomer;
    case 9:
        return colorrefBGProject;
    default:
        return 0;
    }
}

COLORREF CSettings::GetBarColorDark(int nTypeResource) const
{
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(GetBarColor(nTypeResource), nHue, nLuminance, nSaturation);
    nLuminance = nLuminance > 20 ? quint8(nLuminance - 20) : quint8(0);
    return HlsToRgb(nHue, nLuminance, nSaturation);
}

void CSettings::Normalize()
{
    const int nSpacePRT = Editor.nSpacePRT;
    const int nSpaceGNT = Editor.nSpaceGNT;
    const int nPRTH = std::max(Task.nPRTH, Pack.nPRTH);
    const int nPRTV1 = std::max(Task.nPRTV1, Pack.nPRTV1);
    const int nPRTV2 = std::max(Task.nPRTV2, Pack.nPRTV2);
    const int nGNTV1 = std::max(Task.nGNTV1, Pack.nGNTV1);
    const int nGNTV2 = std::max(Task.nGNTV2, Pack.nGNTV2);

    Editor.nStepShapePRTH = 2 * nPRTH + nSpacePRT;
    Editor.nStepShapePRTV = nPRTV1 + nPRTV2 + nSpacePRT;
    Editor.nStepStartShapePRTH = nPRTH + nSpacePRT / 2;
    Editor.nStepStartShapePRTV = nPRTV1 + nSpacePRT / 2;
    Editor.nStepStartShapeGNTV = nGNTV1 + nSpaceGNT / 2;
    Editor.nStepStartCorridorPRTV = nPRTV1 + nPRTV2 + 2 * (nSpacePRT / 2);
    Editor.nStepStartCorridorGNTV = nGNTV1 + nGNTV2 + 2 * (nSpaceGNT / 2);

    // A Gantt row of no height would make the ratio infinite; the previous ratio stays.
    const int nGanttRow = nSpaceGNT + nGNTV2 + nGNTV1;
    if (nGanttRow > 0)
        dNetworkToGanttRatio = double(nPRTV1 + nPRTV2 + nSpacePRT) / double(nGanttRow);
}
