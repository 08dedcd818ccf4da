#include "BaseCalss/draw/LabelLayout.h"

#include <cstdlib>

int CLabelLayout::LimitFontHeight(int nPosition, int lfHeight, int g)
{
    const int m = (nPosition == 5 || nPosition == 6) ? g : g / 2;
    return std::abs(lfHeight) > m ? -(m + 1) : lfHeight;
}

QRect CLabelLayout::GetLabelRect(int nPosition, QSize sizeText, int x1, int x2, int nTop, int nBottom, int d)
{
    int nLeft = x1;
    int nRight = x2;
    int nRectTop = nTop - 2;
    int nRectBottom = nBottom;
    const int w = sizeText.width();
    const int c = sizeText.height();
    const int h = nRectBottom - nRectTop;
    switch (nPosition) {
    case 4:
        nLeft = x1;
        nRight = x1 + w + h;
        break;
    case 0:
    case 1:
    case 5:
        nRight = x1;
        nLeft = x1 - h / 4 - w;
        break;
    default:
        nLeft = x2 + h / 4;
        nRight = nLeft + w + h;
        break;
    }
    if (nPosition == 0 || nPosition == 1) {
        nLeft -= d;
        nRight -= d;
    } else if (nPosition == 2 || nPosition == 3) {
        nLeft += d;
        nRight += d;
    }
    switch (nPosition) {
    case 0:
    case 2:
        nRectBottom = nRectTop + c;
        break;
    case 1:
    case 3:
        nRectTop = nRectBottom - c;
        break;
    case 4:
        nRectTop = nRectBottom - c / 2 - 2;
        nRectBottom = nRectTop + c;
        break;
    default:
        nRectTop += (nRectBottom - c - nRectTop) / 2;
        nRectBottom = nRectTop + c;
        break;
    }
    return QRect(nLeft, nRectTop, nRight - nLeft, nRectBottom - nRectTop);
}
