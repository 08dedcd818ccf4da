#pragma once

#include <QtGlobal>

// A colour as 0x00BBGGRR (red in the lowest byte).
using COLORREF = quint32;

// Colour conversion between RGB and hue, luminance and saturation on the 0-240 scale
// (HLSMAX 240, RGBMAX 255, undefined hue 160), in the integer arithmetic of the published
// algorithm with its rounding terms, so that results match the system's colour dialog.

void RgbToHls(COLORREF colour, quint8& nHue, quint8& nLuminance, quint8& nSaturation);
COLORREF HlsToRgb(int nHue, int nLuminance, int nSaturation);
// One channel (0-240) of HlsToRgb for the hue, given the low and high magic values.
int HlsHueToValue(int nLow, int nHigh, int nHue);

// The colour with its luminance lowered by nAmount on the 0-240 scale, not below 0 (hue and
// saturation kept): the darker shades of the calendar painters.
COLORREF LowerLuminance(COLORREF colour, int nAmount);

// The background of a selected row painted in a colour: its luminance lowered by 46, not
// below 0 and not above 160.
COLORREF SelectedRowColor(COLORREF colour);

// The two halo colours of a shaded line of the colour: light (luminance 230) and middle
// (luminance 204) of the same hue and saturation; greys 244 and 216 for a grey colour.
void ShadedLineColors(COLORREF colour, COLORREF& colourLight, COLORREF& colourMiddle);

// The colour with its luminance lowered by n but never above 100 (nor below 0): the outline of
// a bar or box.
COLORREF DarkenedColor(COLORREF colour, int n);
// The pale form of a colour: its hue with luminance 180 and saturation 50.
COLORREF PaleColor(COLORREF colour);
