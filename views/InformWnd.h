#pragma once

// The information window: a small popup next to the pointer while a bar of the Gantt chart
// is dragged. It shows the dragged working copy's number and name (bold, shortened with an
// ellipsis when too wide) and its start and finish as the drag changes them, inside an
// octagon outline, in the tooltip style. It never takes the activation or the focus, so
// the drag keeps the keyboard. It reads the working copy at every paint through the
// source its creator gives and never changes it; the creator (the pane base) sizes it
// with GetTextHeight and deletes it at the release or the cancel.
#include "foundation/ColorHls.h"

#include <QWidget>

#include <functional>

class CBase;
class CDC;
class CShape;

class CInformWnd : public QWidget
{
public:
    static constexpr unsigned nIdStartLabel = 24612;
    static constexpr unsigned nIdFinishLabel = 24613;
    // The corner cut of the outline, horizontally and vertically.
    static constexpr int nCornerX = 3;
    static constexpr int nCornerY = 3;

    // The tooltip style: fill, text and border colours, a bold first line and the inner
    // spacing, as the visual manager gives them.
    struct SToolTipStyle {
        COLORREF colourFill = 0xFFFFFF;
        COLORREF colourText = 0;
        COLORREF colourBorder = 0;
        bool bBoldFirstLine = true;
        int nHorzSpace = 0;
        int nVertSpace = 0;
    };
    // The working copy, read at every paint; null while there is none.
    using ShapeSource = std::function<const CShape*()>;

    CInformWnd(CBase* pBase, ShapeSource fnShape, QWidget* pOwner = nullptr);
    ~CInformWnd() override;

    // The style of the program's visual manager (the application palette's tooltip colours).
    static SToolTipStyle GetVisualManagerStyle();
    const SToolTipStyle& GetStyle() const { return m_style; }
    int GetMarginX() const { return m_nMarginX; }
    int GetMarginY() const { return m_nMarginY; }

    // The client height the three lines need: their heights and four vertical margins.
    int GetTextHeight(CDC& dc) const;
    // The window's contents into a context of the client size.
    void Draw(CDC& dc, const QRect& rectClient) const;

    CBase* m_pBase;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QString FirstLine(const CShape& shape) const;

    ShapeSource m_fnShape;
    int m_nMarginX;
    int m_nMarginY;
    SToolTipStyle m_style;
};
