#include "foundation/RecordingDC.h"

namespace
{
QString PointText(QPoint point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

QString PointsText(const QPoint* pPoints, int nCount)
{
    QStringList listPoints;
    for (int i = 0; i < nCount; ++i)
        listPoints << PointText(pPoints[i]);
    return listPoints.join(QLatin1Char(';'));
}
} // namespace

CRecordingDC::CRecordingDC() = default;

CRecordingDC::CRecordingDC(QPainter* pPainter) : CDC(pPainter) {}

QStringList CRecordingDC::GetCalls(const QString& strName) const
{
    QStringList listFound;
    for (const QString& strCall : m_listCalls) {
        if (strCall.startsWith(strName + QLatin1Char('(')))
            listFound << strCall;
    }
    return listFound;
}

QString CRecordingDC::FormatRect(const QRect& rect)
{
    // As the edges left, top, right, bottom (right and bottom exclusive).
    return QStringLiteral("[%1,%2,%3,%4]")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.x() + rect.width())
        .arg(rect.y() + rect.height());
}

QString CRecordingDC::FormatColour(COLORREF colour)
{
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString CRecordingDC::PenText() const
{
    const LOGPEN& pen = GetPen();
    return QStringLiteral("pen=%1/%2/%3").arg(pen.lopnStyle).arg(pen.lopnWidth.x).arg(FormatColour(pen.lopnColor));
}

QString CRecordingDC::BrushText() const
{
    return State().nBrush < 0 ? QStringLiteral("brush=none")
                              : QStringLiteral("brush=") + FormatColour(COLORREF(State().nBrush));
}

void CRecordingDC::IntersectClipRect(const QRect& rect)
{
    Add(QStringLiteral("IntersectClipRect(%1)").arg(FormatRect(rect)));
    CDC::IntersectClipRect(rect);
}

void CRecordingDC::SelectClipRect(const QRect* pRect)
{
    Add(QStringLiteral("SelectClipRect(%1)").arg(pRect ? FormatRect(*pRect) : QStringLiteral("none")));
    CDC::SelectClipRect(pRect);
}

QPoint CRecordingDC::MoveTo(QPoint point)
{
    if (!m_bInPolyline)
        Add(QStringLiteral("MoveTo(%1)").arg(PointText(point)));
    return CDC::MoveTo(point);
}

void CRecordingDC::LineTo(QPoint point)
{
    if (!m_bInPolyline)
        Add(QStringLiteral("LineTo(%1) %2").arg(PointText(point), PenText()));
    CDC::LineTo(point);
}

void CRecordingDC::Polyline(const QPoint* pPoints, int nCount)
{
    Add(QStringLiteral("Polyline(%1) %2").arg(PointsText(pPoints, nCount), PenText()));
    m_bInPolyline = true;
    CDC::Polyline(pPoints, nCount);
    m_bInPolyline = false;
}

void CRecordingDC::Polygon(const QPoint* pPoints, int nCount)
{
    Add(QStringLiteral("Polygon(%1) %2 %3").arg(PointsText(pPoints, nCount), PenText(), BrushText()));
    CDC::Polygon(pPoints, nCount);
}

void CRecordingDC::Rectangle(const QRect& rect)
{
    Add(QStringLiteral("Rectangle(%1) %2 %3").arg(FormatRect(rect), PenText(), BrushText()));
    CDC::Rectangle(rect);
}

void CRecordingDC::Ellipse(const QRect& rect)
{
    Add(QStringLiteral("Ellipse(%1) %2 %3").arg(FormatRect(rect), PenText(), BrushText()));
    CDC::Ellipse(rect);
}

void CRecordingDC::FillSolidRect(const QRect& rect, COLORREF colour)
{
    Add(QStringLiteral("FillSolidRect(%1,%2)").arg(FormatRect(rect), FormatColour(colour)));
    CDC::FillSolidRect(rect, colour);
}

void CRecordingDC::TextOut(QPoint point, const QString& strText)
{
    Add(QStringLiteral("TextOut(%1,\"%2\") text=%3").arg(PointText(point), strText, FormatColour(GetTextColor())));
    CDC::TextOut(point, strText);
}

int CRecordingDC::DrawText(const QString& strText, QRect& rect, unsigned nFormat)
{
    Add(QStringLiteral("DrawText(\"%1\",%2,0x%3)").arg(strText, FormatRect(rect)).arg(nFormat, 0, 16));
    return CDC::DrawText(strText, rect, nFormat);
}

void CRecordingDC::BitBlt(QPoint pointDest, const QImage& image, const QRect& rectSource)
{
    Add(QStringLiteral("BitBlt(%1,%2)").arg(PointText(pointDest), FormatRect(rectSource)));
    CDC::BitBlt(pointDest, image, rectSource);
}

void CRecordingDC::SetPixel(QPoint point, COLORREF colour)
{
    Add(QStringLiteral("SetPixel(%1,%2)").arg(PointText(point), FormatColour(colour)));
    CDC::SetPixel(point, colour);
}

int CRecordingDC::SaveDC()
{
    const int nSaved = CDC::SaveDC();
    Add(QStringLiteral("SaveDC()=%1").arg(nSaved));
    return nSaved;
}

bool CRecordingDC::RestoreDC(int nSaved)
{
    Add(QStringLiteral("RestoreDC(%1)").arg(nSaved));
    return CDC::RestoreDC(nSaved);
}
