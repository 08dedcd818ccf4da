#pragma once

#include "foundation/DC.h"

#include <QStringList>

// A device context that lists the drawing calls made on it, one text line per call in
// logical coordinates ("LineTo(10,20)", "DrawText(\"Task\",[0,0,80,20],0x8024)"), together
// with the pen, brush and font selected at that moment where they matter. With a painter
// the calls are also drawn; without one they are only listed (tests of drawing code, and
// measuring without a device).
class CRecordingDC : public CDC
{
public:
    CRecordingDC();
    explicit CRecordingDC(QPainter* pPainter);

    const QStringList& GetCalls() const { return m_listCalls; }
    void ClearCalls() { m_listCalls.clear(); }
    // The calls whose text starts with the name ("LineTo").
    QStringList GetCalls(const QString& strName) const;

    void IntersectClipRect(const QRect& rect) override;
    void SelectClipRect(const QRect* pRect) override;
    QPoint MoveTo(QPoint point) override;
    void LineTo(QPoint point) override;
    void Polyline(const QPoint* pPoints, int nCount) override;
    void Polygon(const QPoint* pPoints, int nCount) override;
    void Rectangle(const QRect& rect) override;
    void Ellipse(const QRect& rect) override;
    void FillSolidRect(const QRect& rect, COLORREF colour) override;
    void TextOut(QPoint point, const QString& strText) override;
    int DrawText(const QString& strText, QRect& rect, unsigned nFormat) override;
    void BitBlt(QPoint pointDest, const QImage& image, const QRect& rectSource) override;
    void SetPixel(QPoint point, COLORREF colour) override;
    int SaveDC() override;
    bool RestoreDC(int nSaved) override;

    static QString FormatRect(const QRect& rect);
    static QString FormatColour(COLORREF colour);

private:
    QString PenText() const;
    QString BrushText() const;
    void Add(const QString& strCall) { m_listCalls << strCall; }

    QStringList m_listCalls;
    bool m_bInPolyline = false;
};
