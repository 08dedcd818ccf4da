#pragma once

// Recording contexts for the lower chart panes: the texts written (DrawText and TextOut with
// their rectangles) and the filled rectangles with their colours.
#include "foundation/RecordingDC.h"

#include <QList>

class CChartRecordingDC : public CRecordingDC
{
public:
    struct SText {
        QString strText;
        QRect rect;
    };
    struct SFill {
        QRect rect;
        COLORREF colour;
    };
    int DrawText(const QString& strText, QRect& rect, unsigned nFormat) override
    {
        if (!(nFormat & DT_CALCRECT))
            m_texts.append({strText, rect});
        return CRecordingDC::DrawText(strText, rect, nFormat);
    }
    void TextOut(QPoint point, const QString& strText) override
    {
        m_texts.append({strText, QRect(point, GetTextExtent(strText))});
        CRecordingDC::TextOut(point, strText);
    }
    void FillSolidRect(const QRect& rect, COLORREF colour) override
    {
        m_fills.append({rect, colour});
        CRecordingDC::FillSolidRect(rect, colour);
    }
    QList<SText> m_texts;
    QList<SFill> m_fills;
};
