#pragma once

// A device context over QPainter for the drawing code written against logical pens, fonts
// and COLORREF colours.
//
// - Objects: SelectPen (LOGPEN), SelectFont (LOGFONTW), SelectBrush (a solid colour or
//   none) each return what was selected before; SetTextColor, SetBkColor, SetBkMode.
// - Coordinates: mapping modes MM_TEXT (pixels, y down), MM_LOMETRIC, MM_HIMETRIC,
//   MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS (y up) and MM_ISOTROPIC / MM_ANISOTROPIC with
//   window and viewport extents; window and viewport origins; LPtoDP / DPtoLP. Text is
//   always drawn upright: fonts are scaled with the mapping and drawn in device space.
// - Clipping: IntersectClipRect, SelectClipRect (nullptr clears), GetClipBox (logical).
// - Drawing: MoveTo / LineTo (the end pixel is not drawn, as on the screen), Polyline,
//   Polygon, Rectangle, Ellipse, FillSolidRect, TextOut, DrawText with DT_ flags (elision,
//   word break, alignment, prefix, DT_CALCRECT), GetTextExtent, SetPixel / GetPixel on
//   images, BitBlt from another context's image.
// - SaveDC / RestoreDC, GetDeviceCaps, IsPrinting.
// The drawing calls are virtual: CRecordingDC lists them.

#include "foundation/ColorHls.h"
#include "foundation/WinRecords.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

class QImage;
class QPaintDevice;
class QPainter;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c)
{
    return int(c & 0xFF);
}
constexpr int GetGValue(COLORREF c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c)
{
    return int((c >> 16) & 0xFF);
}

// Pen styles.
constexpr quint32 PS_SOLID = 0;
constexpr quint32 PS_DASH = 1;
constexpr quint32 PS_DOT = 2;
constexpr quint32 PS_DASHDOT = 3;
constexpr quint32 PS_DASHDOTDOT = 4;
constexpr quint32 PS_NULL = 5;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// DrawText flags.
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_EDITCONTROL = 0x2000;
constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;

// GetDeviceCaps indexes.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

class CDC
{
public:
    // Draws with an open painter that the caller owns (a widget's paint handler).
    explicit CDC(QPainter* pPainter, bool bPrinting = false);
    // Opens its own painter on the device (an image, a picture, a PDF writer).
    explicit CDC(QPaintDevice* pDevice, bool bPrinting = false);
    // A context that draws nowhere (measuring, recording).
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    QPainter* GetPainter() const { return m_pPainter; }
    QPaintDevice* GetDevice() const;
    bool IsPrinting() const { return m_bPrinting; }

    LOGPEN SelectPen(const LOGPEN& pen);
    LOGFONTW SelectFont(const LOGFONTW& font);
    // A solid brush of the colour; SelectNullBrush for hollow shapes. Returns the previous
    // brush colour (-1 for none).
    qint64 SelectBrush(COLORREF colour);
    qint64 SelectNullBrush();
    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    int SetBkMode(int nMode);
    COLORREF GetTextColor() const { return m_state.colourText; }
    COLORREF GetBkColor() const { return m_state.colourBk; }
    const LOGPEN& GetPen() const { return m_state.pen; }
    const LOGFONTW& GetFont() const { return m_state.font; }

    int SetMapMode(int nMode);
    int GetMapMode() const { return m_state.nMapMode; }
    QPoint SetWindowOrg(QPoint point);
    QPoint SetViewportOrg(QPoint point);
    QSize SetWindowExt(QSize size);
    QSize SetViewportExt(QSize size);
    QPoint LPtoDP(QPoint point) const;
    QRect LPtoDP(const QRect& rect) const;
    QPoint DPtoLP(QPoint point) const;
    QRect DPtoLP(const QRect& rect) const;

    virtual void IntersectClipRect(const QRect& rect);
    // Sets the clip region to the rectangle (logical), or removes clipping for nullptr.
    virtual void SelectClipRect(const QRect* pRect);
    QRect GetClipBox() const;

    virtual QPoint MoveTo(QPoint point);
    virtual void LineTo(QPoint point);
    virtual void Polyline(const QPoint* pPoints, int nCount);
    virtual void Polygon(const QPoint* pPoints, int nCount);
    virtual void Rectangle(const QRect& rect);
    virtual void Ellipse(const QRect& rect);
    virtual void FillSolidRect(const QRect& rect, COLORREF colour);
    virtual void TextOut(QPoint point, const QString& strText);
    // Draws (or with DT_CALCRECT measures, widening or lengthening the rectangle) the text
    // in the rectangle; returns the height of the text.
    virtual int DrawText(const QString& strText, QRect& rect, unsigned nFormat);
    virtual void BitBlt(QPoint pointDest, const QImage& image, const QRect& rectSource);
    virtual void SetPixel(QPoint point, COLORREF colour);
    QSize GetTextExtent(const QString& strText) const;
    // The colour of a pixel (device coordinates of the image below); 0xFFFFFFFF when the
    // context draws on no image.
    COLORREF GetPixel(QPoint point) const;

    virtual int SaveDC();
    // Restores the state saved under the number (-1: the last one); false when none.
    virtual bool RestoreDC(int nSaved);

    int GetDeviceCaps(int nIndex) const;

    // Conversions used by the drawing code.
    static QColor ToQColor(COLORREF colour);
    static COLORREF FromQColor(const QColor& colour);
    static QFont ToQFont(const LOGFONTW& font);
    static LOGFONTW MakeLogFont(const QString& strFace, int nHeight, int nWeight = 400);
    static LOGPEN MakeLogPen(quint32 nStyle, int nWidth, COLORREF colour);

protected:
    struct SState {
        LOGPEN pen;
        LOGFONTW font;
        qint64 nBrush = 0xFFFFFF; // COLORREF, or -1 for none
        COLORREF colourText = 0;
        COLORREF colourBk = 0xFFFFFF;
        int nBkMode = OPAQUE;
        int nMapMode = MM_TEXT;
        QPoint pointWindowOrg;
        QPoint pointViewportOrg;
        QSize sizeWindowExt{1, 1};
        QSize sizeViewportExt{1, 1};
        QPoint pointCurrent;
    };

    const SState& State() const { return m_state; }
    // For contexts that draw elsewhere on behalf of another (CMemDCExt).
    void AttachPainter(QPainter* pPainter);
    void CopyStateFrom(const CDC& other) { m_state = other.m_state; }
    // Logical to device transform of the current mapping.
    QTransform Transform() const;
    // The font scaled to device pixels (text is drawn in device space).
    QFont DeviceFont() const;

private:
    void Init();
    QPen MakeQPen() const;
    int DrawTextDevice(const QString& strText, QRect& rectDevice, unsigned nFormat, bool bDraw);

    std::unique_ptr<QPainter> m_pOwnPainter;
    QPainter* m_pPainter = nullptr;
    bool m_bPrinting = false;
    SState m_state;
    std::vector<SState> m_saved;
    int m_nPainterSaves = 0;
};
