// Centred text of one or more lines in a cell of the tables and time scales.
#include "BaseCalss/calendar/Calendar.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/SavedDC.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "foundation/TextSplit.h"

#include <algorithm>

void CCalendar::DrawCellText(CDC& dc, const RECT& rectClip, const RECT& rectCell, const QString& strText,
                             COLORREF colourText, bool bBold, bool bUnderline)
{
    const int nLeft = rectCell.left;
    const int nTop = rectCell.top;
    const int nRight = rectCell.right;
    const int nBottom = rectCell.bottom;
    if (nRight <= nLeft || nBottom <= nTop)
        return;

    CSavedDC saved(dc);
    LOGFONTW font = g_settings.Table.logfontResource;
    font.lfHeight = int(double(font.lfHeight) * CConfig::GetDisplayScale());
    if (bBold)
        font.lfWeight = 700;
    font.lfUnderline = bUnderline ? 1 : 0;
    dc.SelectFont(font);
    dc.SetTextColor(colourText);
    dc.SetBkMode(TRANSPARENT);

    STextTokenizer tokenizer{strText, QLatin1Char('\n')};
    QStringList listLines;
    const int nLines = SplitTextToArray(tokenizer, listLines, false);
    const int nSlot = (nBottom - nTop) / std::max(1, nLines);
    const int nClipLeft = std::max(nLeft, rectClip.left);
    const int nClipRight = std::min(nRight, rectClip.right);
    for (int i = 0; i < nLines; ++i) {
        const QString& strLine = listLines[i];
        const int nSlotTop = nTop + i * nSlot;
        if (strLine.isEmpty() || nSlot <= 0 || nClipRight <= nClipLeft)
            continue;
        const QSize size = dc.GetTextExtent(strLine);
        const int x = nLeft + (nRight - size.width() - nLeft) / 2;
        const int y = nSlotTop + (nSlot - size.height()) / 2 - (i > 0 ? 1 : 0);
        CSavedDC savedLine(dc);
        dc.IntersectClipRect(QRect(nClipLeft, nSlotTop, nClipRight - nClipLeft, nSlot));
        dc.TextOut(QPoint(x, y), strLine);
    }
}
