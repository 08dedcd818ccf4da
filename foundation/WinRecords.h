#pragma once

#include <QtGlobal>

// Records that settings and archives store byte for byte in the little-endian layout the
// program has always used: a rectangle, a point, a logical pen and a wide-character
// logical font. Their sizes are part of the stored formats and must not change.

struct POINT {
    qint32 x = 0;
    qint32 y = 0;
};

struct RECT {
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
};

// A pen: style, width as a point (only x is used) and colour (0x00BBGGRR).
struct LOGPEN {
    quint32 lopnStyle = 0;
    POINT lopnWidth;
    quint32 lopnColor = 0;
};

inline constexpr int LF_FACESIZE = 32;

// A font: height (negative: character height in pixels), width, escapement and orientation
// in tenths of a degree, weight (400 normal, 700 bold), then one byte each for italic,
// underline, strike-out, character set, output precision, clip precision, quality, pitch
// and family, and the face name as zero-terminated UTF-16.
struct LOGFONTW {
    qint32 lfHeight = 0;
    qint32 lfWidth = 0;
    qint32 lfEscapement = 0;
    qint32 lfOrientation = 0;
    qint32 lfWeight = 0;
    quint8 lfItalic = 0;
    quint8 lfUnderline = 0;
    quint8 lfStrikeOut = 0;
    quint8 lfCharSet = 0;
    quint8 lfOutPrecision = 0;
    quint8 lfClipPrecision = 0;
    quint8 lfQuality = 0;
    quint8 lfPitchAndFamily = 0;
    char16_t lfFaceName[LF_FACESIZE] = {};
};

static_assert(sizeof(POINT) == 8);
static_assert(sizeof(RECT) == 16);
static_assert(sizeof(LOGPEN) == 16);
static_assert(sizeof(LOGFONTW) == 92);
