#pragma once

#include <QColor>
#include <QTabBar>

// The tabs of a property sheet in one of the kit's two looks. The strip stands on the top
// edge of the page frame; the selected tab stands 2 pixels higher than the others. Tabs are
// painted from the last to the first, the selected one last. The selected tab is never hot.
// - Flat (the default): every tab is a light face with its text in the bar text colour;
//   the selected tab has a frame outline on top, left and right and no line under it (the
//   frame opens into the page); the selected and the hot tab (under the pointer) show their
//   text in the highlight text colour.
// - Rounded (the older look): every tab has an outline in the frame colour, a top line and
//   left and right lines whose top corners are cut by one pixel set diagonally inside; the
//   selected tab is a light face open into the page, the others show the background; the
//   texts are in the bar text colour.
// The look of new tab controls is the program's (SetDefaultLook); each may change its own.
// As the tabs are painted down to the strip's bottom edge, a tab takes clicks over the whole
// height of the strip, not only over its own (shorter) tab rectangle.
class CVelmoraxTabCtrl : public QTabBar
{
public:
    enum ELook { lookFlat, lookRounded };

    explicit CVelmoraxTabCtrl(QWidget* pParent = nullptr);
    ~CVelmoraxTabCtrl() override;

    ELook GetLook() const { return m_look; }
    void SetLook(ELook look);
    static ELook GetDefaultLook();
    static void SetDefaultLook(ELook look);

    // The hot tab, -1 for none.
    int GetHotTab() const { return m_nHotTab; }

    // The kit's colours of the look.
    static QColor FrameColour();
    static QColor FaceColour();
    static QColor TextColour();
    static QColor HighlightTextColour();

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void SetHotTab(int nTab);
    void DrawTab(QPainter& painter, int nTab, bool bSelected) const;
    void DrawTabText(QPainter& painter, int nTab, const QRect& rectTab, bool bSelected, bool bHighlight) const;
    void DrawRoundedTab(QPainter& painter, int nTab, bool bSelected) const;

    int m_nHotTab = -1;
    ELook m_look;
};
