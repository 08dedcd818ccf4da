#include "foundation/ColorHls.h"

#include <algorithm>

namespace
{
constexpr int HLSMAX = 240;
constexpr int RGBMAX = 255;
constexpr int HUE_UNDEFINED = HLSMAX * 2 / 3;

constexpr COLORREF MakeColour(int nRed, int nGreen, int nBlue)
{
    return COLORREF(nRed & 0xFF) | (COLORREF(nGreen & 0xFF) << 8) | (COLORREF(nBlue & 0xFF) << 16);
}
} // namespace

void RgbToHls(COLORREF colour, quint8& nHue, quint8& nLuminance, quint8& nSaturation)
{
    const int nRed = int(colour & 0xFF);
    const int nGreen = int((colour >> 8) & 0xFF);
    const int nBlue = int((colour >> 16) & 0xFF);
    const int nMax = std::max({nRed, nGreen, nBlue});
    const int nMin = std::min({nRed, nGreen, nBlue});

    const int nLum = ((nMax + nMin) * HLSMAX + RGBMAX) / (2 * RGBMAX);
    int nSat = 0;
    int nHueValue = HUE_UNDEFINED;
    if (nMax != nMin) {
        const int nSpan = nMax - nMin;
        const int nSum = nMax + nMin;
        if (nLum <= HLSMAX / 2)
            nSat = (nSpan * HLSMAX + nSum / 2) / nSum;
        else
            nSat = (nSpan * HLSMAX + (2 * RGBMAX - nSum) / 2) / (2 * RGBMAX - nSum);
        const int nRedDelta = ((nMax - nRed) * (HLSMAX / 6) + nSpan / 2) / nSpan;
        const int nGreenDelta = ((nMax - nGreen) * (HLSMAX / 6) + nSpan / 2) / nSpan;
        const int nBlueDelta = ((nMax - nBlue) * (HLSMAX / 6) + nSpan / 2) / nSpan;
        if (nRed == nMax)
            nHueValue = nBlueDelta - nGreenDelta;
        else if (nGreen == nMax)
            nHueValue = HLSMAX / 3 + nRedDelta - nBlueDelta;
        else
            nHueValue = 2 * HLSMAX / 3 + nGreenDelta - nRedDelta;
        if (nHueValue < 0)
            nHueValue += HLSMAX;
        if (nHueValue > HLSMAX)
            nHueValue -= HLSMAX;
    }
    nHue = quint8(nHueValue);
    nLuminance = quint8(nLum);
    nSaturation = quint8(nSat);
}

int HlsHueToValue(int nLow, int nHigh, int nHue)
{
    if (nHue < 0)
        nHue += HLSMAX;
    if (nHue > HLSMAX)
        nHue -= HLSMAX;
    if (nHue < HLSMAX / 6)
        return nLow + ((nHigh - nLow) * nHue + HLSMAX / 12) / (HLSMAX / 6);
    if (nHue < HLSMAX / 2)
        return nHigh;
    if (nHue < HLSMAX * 2 / 3)
        return nLow + ((nHigh - nLow) * (HLSMAX * 2 / 3 - nHue) + HLSMAX / 12) / (HLSMAX / 6);
    return nLow;
}

COLORREF HlsToRgb(int nHue, int nLuminance, int nSaturation)
{
    if (nSaturation == 0) {
        const int nGrey = nLuminance * RGBMAX / HLSMAX;
        return MakeColour(nGrey, nGrey, nGrey);
    }
    int nHigh = 0;
    if (nLuminance <= HLSMAX / 2)
        nHigh = (nLuminance * (HLSMAX + nSaturation) + HLSMAX / 2) / HLSMAX;
    else
        nHigh = nLuminance + nSaturation - (nLuminance * nSaturation + HLSMAX / 2) / HLSMAX;
    const int nLow = 2 * nLuminance - nHigh;
    const auto scale = [](int nValue) { return (nValue * RGBMAX + HLSMAX / 2) / HLSMAX; };
    return MakeColour(scale(HlsHueToValue(nLow, nHigh, nHue + HLSMAX / 3)), scale(HlsHueToValue(nLow, nHigh, nHue)),
                      scale(HlsHueToValue(nLow, nHigh, nHue - HLSMAX / 3)));
}

COLORREF LowerLuminance(COLORREF colour, int nAmount)
{
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLuminance, nSaturation);
    const int nLowered = int(nLuminance) - nAmount;
    return HlsToRgb(nHue, nLowered < 0 ? 0 : (nLowered > 240 ? 240 : nLowered), nSaturation);
}

COLORREF SelectedRowColor(COLORREF colour)
{
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLuminance, nSaturation);
    return HlsToRgb(nHue, std::clamp(int(nLuminance) - 46, 0, 160), nSaturation);
}

void ShadedLineColors(COLORREF colour, COLORREF& colourLight, COLORREF& colourMiddle)
{
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLuminance, nSaturation);
    if (nSaturation == 0) {
        colourLight = MakeColour(244, 244, 244);
        colourMiddle = MakeColour(216, 216, 216);
        return;
    }
    colourLight = HlsToRgb(nHue, 230, nSaturation);
    colourMiddle = HlsToRgb(nHue, 204, nSaturation);
}

COLORREF DarkenedColor(COLORREF colour, int n)
{
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLuminance, nSaturation);
    return HlsToRgb(nHue, std::clamp(std::min(int(nLuminance) - n, 100), 0, 240), nSaturation);
}

COLORREF PaleColor(COLORREF colour)
{
    quint8 nHue = 0;
    quint8 nLuminance = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLuminance, nSaturation);
    return HlsToRgb(nHue, 180, 50);
}
