#include "views/InformWnd.h"

#include "BaseCalss/model/Shape.h"
#include "foundation/DC.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QPalette>

namespace
{
LOGFONTW KitFont(bool bBold)
{
    const QFont font = QApplication::font();
    const int nPixels = QFontInfo(font).pixelSize();
    return CDC::MakeLogFont(font.family(), -qMax(1, nPixels), bBold ? 700 : 400);
}

constexpr unsigned nLineFormat = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
} // namespace

CInformWnd::CInformWnd(CBase* pBase, ShapeSource fnShape, QWidget* pOwner)
    : QWidget(pOwner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_pBase(pBase),
      m_fnShape(std::move(fnShape)), m_style(GetVisualManagerStyle())
{
    m_nMarginX = m_style.nHorzSpace + 6;
    m_nMarginY = m_style.nVertSpace + 4;
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

CInformWnd::~CInformWnd() = default;

CInformWnd::SToolTipStyle CInformWnd::GetVisualManagerStyle()
{
    const QPalette palette = QApplication::palette();
    SToolTipStyle style;
    style.colourFill = CDC::FromQColor(palette.color(QPalette::ToolTipBase));
    style.colourText = CDC::FromQColor(palette.color(QPalette::ToolTipText));
    style.colourBorder = CDC::FromQColor(palette.color(QPalette::Mid));
    style.bBoldFirstLine = true;
    style.nHorzSpace = 2;
    style.nVertSpace = 2;
    return style;
}

QString CInformWnd::FirstLine(const CShape& shape) const
{
    return QStringLiteral("%1 %2").arg(shape.GetNumberText(), shape.GetName());
}

int CInformWnd::GetTextHeight(CDC& dc) const
{
    const CShape* pShape = m_fnShape ? m_fnShape() : nullptr;
    const QString strFirst = pShape ? FirstLine(*pShape) : QString();
    const LOGFONTW fontOld = dc.SelectFont(KitFont(m_style.bBoldFirstLine));
    QRect rect;
    int nHeight = dc.DrawText(strFirst, rect, nLineFormat | DT_CALCRECT);
    dc.SelectFont(KitFont(false));
    for (unsigned nId : {nIdStartLabel, nIdFinishLabel}) {
        rect = QRect();
        nHeight += dc.DrawText(LoadResourceString(nId), rect, nLineFormat | DT_CALCRECT);
    }
    dc.SelectFont(fontOld);
    return nHeight + 4 * m_nMarginY;
}

void CInformWnd::Draw(CDC& dc, const QRect& rectClient) const
{
    const int nLeft = rectClient.left();
    const int nTop = rectClient.top();
    const int nRight = rectClient.x() + rectClient.width();
    const int nBottom = rectClient.y() + rectClient.height();
    dc.FillSolidRect(rectClient, m_style.colourFill);

    const LOGPEN penOld = dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, m_style.colourBorder));
    const int c = nCornerX / 2;
    const int d = nCornerY / 2;
    const QPoint arrOutline[9] = {QPoint(nLeft + c, nTop),
                                  QPoint(nRight - c - 1, nTop),
                                  QPoint(nRight - 1, nTop + d),
                                  QPoint(nRight - 1, nBottom - d - 1),
                                  QPoint(nRight - c - 1, nBottom - 1),
                                  QPoint(nLeft + c, nBottom - 1),
                                  QPoint(nLeft, nBottom - d - 1),
                                  QPoint(nLeft, nTop + d),
                                  QPoint(nLeft + c, nTop)};
    dc.Polyline(arrOutline, 9);

    const CShape* pShape = m_fnShape ? m_fnShape() : nullptr;
    if (pShape) {
        const COLORREF colourOld = dc.SetTextColor(m_style.colourText);
        const int nModeOld = dc.SetBkMode(TRANSPARENT);
        const LOGFONTW fontOld = dc.SelectFont(KitFont(m_style.bBoldFirstLine));
        QRect rectText(nLeft + m_nMarginX, nTop + m_nMarginY, (nRight - m_nMarginX) - (nLeft + m_nMarginX),
                       (nBottom - m_nMarginY) - (nTop + m_nMarginY));
        QRect rectLine = rectText;
        const int nFirstHeight = dc.DrawText(FirstLine(*pShape), rectLine, nLineFormat | DT_END_ELLIPSIS);
        dc.SelectFont(KitFont(false));
        const qint64 arrTimes[2] = {pShape->GetStartTime(), pShape->GetFinishTime()};
        const unsigned arrLabels[2] = {nIdStartLabel, nIdFinishLabel};
        for (int i = 0; i < 2; ++i) {
            rectText.setTop(rectText.top() + nFirstHeight + m_nMarginY);
            rectLine = rectText;
            dc.DrawText(LoadResourceString(arrLabels[i]), rectLine, nLineFormat | DT_LEFT);
            rectLine = rectText;
            dc.DrawText(FormatDateTime(arrTimes[i]), rectLine, nLineFormat | DT_RIGHT);
        }
        dc.SelectFont(fontOld);
        dc.SetBkMode(nModeOld);
        dc.SetTextColor(colourOld);
    }
    dc.SelectPen(penOld);
}

void CInformWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CDC dc(&painter);
    Draw(dc, rect());
}
