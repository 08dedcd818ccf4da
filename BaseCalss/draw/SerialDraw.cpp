// Painting a link: the strokes of its route in the clip (CSerialStrokes) and its arrowhead.
#include "BaseCalss/model/Serial.h"

#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/draw/SerialStrokes.h"
#include "foundation/DC.h"

void CSerial::DrawArrow(CDC& dc, QPoint pointLast, QPoint pointTip, int nViewType) const
{
    QPoint arrPoints[3];
    GetArrowPoints(arrPoints, pointLast, pointTip);
    const COLORREF colour = GetColor(nViewType);
    const CSavedDC saved(dc);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, colour));
    dc.SelectBrush(colour);
    dc.Polygon(arrPoints, 3);
}

void CSerial::Draw(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const
{
    CSerialStrokes(*this, pointScroll, rectClip, nViewType, tOrigin).Paint(dc);
}
