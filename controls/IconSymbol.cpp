#include "controls/IconSymbol.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace
{
struct SName {
    const char* pszName;
    int nKind;
};
} // namespace

CIconSymbol CIconSymbol::FromText(const QString& strText)
{
    static const SName names[] = {
        {"gantt", kindGantt},
        {"network", kindNetwork},
        {"ganttnetwork", kindGanttNetwork},
        {"capacity", kindCapacity},
        {"loadcurve", kindLoadCurve},
        {"costcurve", kindCostCurve},
        {"variance", kindVariance},
        {"pie", kindPie},
        {"outline", kindOutline},
        {"progress", kindProgress},
        {"splitbar", kindSplitBar},
        {"newtask", kindNewTask},
        {"newpack", kindNewPack},
        {"funnel", kindFunnel},
        {"fit", kindFit},
        {"baseline", kindBaseline},
        {"columns", kindColumns},
        {"logo", kindLogo},
        {"treeplus", kindTreePlus},
        {"treeminus", kindTreeMinus},
        {"colour", kindColour},
        {"check", kindCheck},
        {"picture", kindPicture},
    };
    CIconSymbol symbol;
    const qsizetype nColon = strText.indexOf(QLatin1Char(':'));
    const QString strName = nColon < 0 ? strText : strText.left(nColon);
    for (const SName& name : names)
        if (strName == QLatin1String(name.pszName))
            symbol.m_kind = EKind(name.nKind);
    if (nColon >= 0) {
        bool bOk = false;
        symbol.m_nValue = strText.mid(nColon + 1).toInt(&bOk);
        if (!bOk)
            symbol.m_kind = kindNone;
    }
    return symbol;
}

void CIconSymbol::Paint(QPainter* pPainter, const QRectF& rect, const QColor& colourAccent, bool bDisabled) const
{
    if (!pPainter || rect.isEmpty() || m_kind == kindNone || m_kind == kindPicture)
        return;
    pPainter->save();
    pPainter->setRenderHint(QPainter::Antialiasing, true);
    // A 16 x 16 drawing space centred in the rectangle.
    const qreal dSide = std::min(rect.width(), rect.height());
    pPainter->translate(rect.center().x() - dSide / 2, rect.center().y() - dSide / 2);
    pPainter->scale(dSide / 16.0, dSide / 16.0);
    if (bDisabled)
        pPainter->setOpacity(0.4);

    QColor accent = colourAccent.isValid() ? colourAccent : QColor(0x2f, 0x6d, 0xb5);
    if (bDisabled)
        accent = QColor(0x80, 0x80, 0x80);
    const QColor dark(0x2e, 0x34, 0x36);
    const QColor grey(0xa0, 0xa4, 0xa8);
    const QColor red(0xc0, 0x1c, 0x28);
    const QColor green(0x26, 0xa2, 0x69);
    const QPen penThin(dark, 1.0);
    const QPen penAccent(accent, 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    const auto bar = [&](qreal x, qreal y, qreal w, qreal h, const QColor& colour) {
        pPainter->setPen(Qt::NoPen);
        pPainter->setBrush(colour);
        pPainter->drawRoundedRect(QRectF(x, y, w, h), 0.8, 0.8);
    };
    const auto plus = [&](qreal x, qreal y, const QColor& colour) {
        pPainter->setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::FlatCap));
        pPainter->drawLine(QPointF(x - 3, y), QPointF(x + 3, y));
        pPainter->drawLine(QPointF(x, y - 3), QPointF(x, y + 3));
    };
    const auto arrowTo = [&](const QPointF& from, const QPointF& corner, const QPointF& to) {
        pPainter->setPen(QPen(dark, 1.0));
        pPainter->setBrush(Qt::NoBrush);
        pPainter->drawPolyline(QList<QPointF>{from, corner, to - QPointF(0, 2)});
        pPainter->setPen(Qt::NoPen);
        pPainter->setBrush(dark);
        pPainter->drawPolygon(QPolygonF({to, to + QPointF(-2, -2.5), to + QPointF(2, -2.5)}));
    };

    switch (m_kind) {
    case kindGantt:
        bar(1, 2, 8, 3, accent);
        bar(4, 6.5, 9, 3, accent);
        bar(8, 11, 7, 3, accent);
        break;
    case kindNetwork:
        pPainter->setPen(QPen(dark, 1.0));
        pPainter->drawLine(QPointF(6.5, 3.5), QPointF(9.5, 8));
        pPainter->drawLine(QPointF(6.5, 12.5), QPointF(9.5, 8));
        pPainter->setPen(penAccent);
        pPainter->setBrush(Qt::white);
        pPainter->drawRect(QRectF(1.2, 1.2, 5.3, 4.6));
        pPainter->drawRect(QRectF(1.2, 10.2, 5.3, 4.6));
        pPainter->drawRect(QRectF(9.5, 5.7, 5.3, 4.6));
        break;
    case kindGanttNetwork:
        bar(1, 1.5, 7, 3.5, accent);
        bar(7, 11, 8, 3.5, accent);
        arrowTo(QPointF(8, 3.25), QPointF(10.5, 3.25), QPointF(10.5, 11));
        break;
    case kindCapacity: {
        const qreal heights[3][3] = {{6, 10, 8}, {9, 7, 11}, {5, 9, 7}};
        const qreal* pHeights = heights[std::clamp(m_nValue, 0, 2)];
        for (int i = 0; i < 3; ++i)
            bar(1.5 + i * 4.6, 15 - pHeights[i], 3.6, pHeights[i], accent);
        pPainter->setPen(QPen(red, 1.3));
        pPainter->drawLine(QPointF(0.5, 6.5), QPointF(15.5, 6.5));
        break;
    }
    case kindLoadCurve: {
        QPainterPath path;
        path.moveTo(1, 15);
        for (const QPointF& point : {QPointF(1, 9), QPointF(5, 9), QPointF(5, 3.5), QPointF(10, 3.5), QPointF(10, 7),
                                     QPointF(15, 7), QPointF(15, 15)})
            path.lineTo(point);
        path.closeSubpath();
        QColor fill = accent;
        fill.setAlphaF(0.35);
        pPainter->setPen(penAccent);
        pPainter->setBrush(fill);
        pPainter->drawPath(path);
        if (m_nValue == 1) {
            pPainter->setPen(QPen(red, 1.3, Qt::DashLine));
            pPainter->drawLine(QPointF(0.5, 6), QPointF(15.5, 6));
        }
        break;
    }
    case kindCostCurve: {
        pPainter->setPen(penThin);
        pPainter->drawPolyline(QList<QPointF>{QPointF(1, 1), QPointF(1, 15), QPointF(15, 15)});
        QPainterPath path;
        path.moveTo(2, 13.5);
        path.cubicTo(QPointF(9, 13.5), QPointF(7, 2.5), QPointF(15, 2.5));
        pPainter->setPen(QPen(accent, 1.8));
        pPainter->setBrush(Qt::NoBrush);
        pPainter->drawPath(path);
        break;
    }
    case kindVariance:
        bar(1, 3, 9, 3, grey);
        switch (m_nValue) {
        case 1:
            bar(1, 8.5, 13, 3.5, accent);
            break;
        case 2:
            bar(1, 8.5, 8, 3.5, accent);
            pPainter->setPen(QPen(dark, 1.0));
            pPainter->setBrush(QColor(0xf5, 0xc2, 0x11));
            pPainter->drawEllipse(QPointF(12.5, 10.5), 2.8, 2.8);
            break;
        case 3:
            bar(5, 8.5, 9, 3.5, accent);
            pPainter->setPen(QPen(red, 1.2));
            pPainter->drawLine(QPointF(10, 1), QPointF(10, 15));
            pPainter->drawLine(QPointF(14, 1), QPointF(14, 15));
            break;
        default:
            bar(5, 8.5, 9, 3.5, accent);
            break;
        }
        break;
    case kindPie: {
        const QRectF circle(1.5, 1.5, 13, 13);
        pPainter->setPen(Qt::NoPen);
        pPainter->setBrush(Qt::white);
        pPainter->drawEllipse(circle);
        const int nPercent = std::clamp(m_nValue, 0, 100);
        pPainter->setBrush(accent);
        if (nPercent >= 100)
            pPainter->drawEllipse(circle);
        else if (nPercent > 0)
            pPainter->drawPie(circle, 90 * 16, -int(std::lround(nPercent * 3.6 * 16)));
        pPainter->setPen(QPen(dark, 1.0));
        pPainter->setBrush(Qt::NoBrush);
        pPainter->drawEllipse(circle);
        break;
    }
    case kindOutline: {
        // Rows of an outline opened to the given level: a box and a line per row.
        const int nLevels = std::clamp(m_nValue, 1, 3);
        for (int nRow = 0; nRow < 3; ++nRow) {
            const int nIndent = std::min(nRow, nLevels - 1);
            const qreal x = 1 + nIndent * 3.5;
            const qreal y = 1.5 + nRow * 5;
            pPainter->setPen(penThin);
            pPainter->setBrush(nRow < nLevels ? accent : Qt::white);
            pPainter->drawRect(QRectF(x, y, 3.5, 3.5));
            bar(x + 5, y + 1, 15 - x - 5, 1.6, nRow < nLevels ? dark : grey);
        }
        break;
    }
    case kindProgress:
        pPainter->setPen(QPen(accent, 1.0));
        pPainter->setBrush(Qt::white);
        pPainter->drawRect(QRectF(1.5, 5.5, 13, 5));
        bar(1.5, 5.5, 7.5, 5, accent);
        pPainter->setPen(QPen(red, 1.4));
        pPainter->drawLine(QPointF(11, 1), QPointF(11, 15));
        break;
    case kindSplitBar:
        bar(0.5, 5.5, 6, 5, accent);
        bar(10, 5.5, 5.5, 5, accent);
        pPainter->setPen(QPen(dark, 1.0, Qt::DotLine));
        pPainter->drawLine(QPointF(6.5, 8), QPointF(10, 8));
        break;
    case kindNewTask:
        bar(0.5, 8, 11, 4, accent);
        plus(12, 4, green);
        break;
    case kindNewPack: {
        QPainterPath path;
        path.moveTo(0.5, 8);
        for (const QPointF& point :
             {QPointF(11.5, 8), QPointF(11.5, 14), QPointF(9.5, 11.5), QPointF(2.5, 11.5), QPointF(0.5, 14)})
            path.lineTo(point);
        path.closeSubpath();
        pPainter->setPen(Qt::NoPen);
        pPainter->setBrush(dark);
        pPainter->drawPath(path);
        plus(12, 4, green);
        break;
    }
    case kindFunnel:
        pPainter->setPen(QPen(dark, 0.8));
        pPainter->setBrush(accent);
        pPainter->drawPolygon(QPolygonF({QPointF(1, 2), QPointF(15, 2), QPointF(9.5, 8.5), QPointF(9.5, 14.5),
                                         QPointF(6.5, 12.5), QPointF(6.5, 8.5)}));
        break;
    case kindFit:
        bar(4, 3.5, 5, 3, accent);
        bar(7, 9.5, 5, 3, accent);
        pPainter->setPen(QPen(dark, 1.2));
        pPainter->setBrush(Qt::NoBrush);
        pPainter->drawPolyline(QList<QPointF>{QPointF(3, 1), QPointF(1, 1), QPointF(1, 15), QPointF(3, 15)});
        pPainter->drawPolyline(QList<QPointF>{QPointF(13, 1), QPointF(15, 1), QPointF(15, 15), QPointF(13, 15)});
        break;
    case kindBaseline:
        bar(1, 2, 12, 3.5, accent);
        bar(1, 7, 12, 2.5, grey);
        if (m_nValue == 0) {
            plus(12, 12, green);
        } else if (m_nValue == 2) {
            pPainter->setPen(QPen(red, 1.8, Qt::SolidLine, Qt::RoundCap));
            pPainter->drawLine(QPointF(9.5, 10.5), QPointF(14.5, 15));
            pPainter->drawLine(QPointF(14.5, 10.5), QPointF(9.5, 15));
        } else {
            pPainter->setPen(QPen(dark, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            pPainter->drawPolyline(QList<QPointF>{QPointF(9, 12.5), QPointF(11, 14.5), QPointF(15, 10.5)});
        }
        break;
    case kindColumns:
        pPainter->setPen(penThin);
        pPainter->setBrush(Qt::white);
        pPainter->drawRect(QRectF(1.5, 2.5, 13, 11));
        bar(1.5, 2.5, 13, 3, accent);
        pPainter->setPen(penThin);
        pPainter->drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
        pPainter->drawLine(QPointF(10.5, 2.5), QPointF(10.5, 13.5));
        break;
    case kindLogo:
        pPainter->setPen(Qt::NoPen);
        pPainter->setBrush(accent);
        pPainter->drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2.5, 2.5);
        bar(3, 3.5, 6, 2, Qt::white);
        bar(5.5, 7, 6, 2, Qt::white);
        bar(8, 10.5, 5, 2, Qt::white);
        break;
    case kindTreePlus:
    case kindTreeMinus:
        pPainter->setPen(QPen(grey, 1.0));
        pPainter->setBrush(Qt::white);
        pPainter->drawRect(QRectF(3.5, 3.5, 9, 9));
        pPainter->setPen(QPen(dark, 1.2));
        pPainter->drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
        if (m_kind == kindTreePlus)
            pPainter->drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
        break;
    case kindColour:
        pPainter->setPen(QPen(accent.darker(150), 1.0));
        pPainter->setBrush(accent);
        pPainter->drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.5, 1.5);
        break;
    case kindCheck:
        pPainter->setPen(QPen(QColor(0x70, 0x74, 0x78), 1.0));
        pPainter->setBrush(Qt::white);
        pPainter->drawRect(QRectF(2.5, 2.5, 11, 11));
        if (m_nValue == 1) {
            pPainter->setPen(QPen(bDisabled ? grey : green, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            pPainter->drawPolyline(QList<QPointF>{QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)});
        } else if (m_nValue == 2) {
            bar(5, 5, 6, 6, bDisabled ? grey : green);
        } else if (m_nValue == 3) {
            pPainter->setPen(QPen(bDisabled ? grey : red, 1.8, Qt::SolidLine, Qt::RoundCap));
            pPainter->drawLine(QPointF(5, 5), QPointF(11, 11));
            pPainter->drawLine(QPointF(11, 5), QPointF(5, 11));
        }
        break;
    case kindNone:
    case kindPicture:
        break;
    }
    pPainter->restore();
}
