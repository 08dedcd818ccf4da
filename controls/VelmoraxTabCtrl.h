#pragma once

#include <QColor>
#include <QTabBar>

// The tabs of a property sheet, drawn in the kit's flat look: the strip stands on the top
// edge of the page frame; every tab is a light face with its text in the bar text colour,
// the selected tab stands 2 pixels higher with a frame outline on top, left and right and
// no line under it (the frame opens into the page); the selected tab and the tab under the
// pointer ("hot") show their text in the highlight text colour. Tabs are painted from the
// last to the first, the selected one last. The selected tab is never hot.
class CVelmoraxTabCtrl : public QTabBar
{
public:
    explicit CVelmoraxTabCtrl(QWidget* pParent = nullptr);
    ~CVelmoraxTabCtrl() override;

    // The hot tab, -1 for none.
    int GetHotTab() const { return m_nHotTab; }

    // The kit's colours of the look.
    static QColor FrameColour();
    static QColor FaceColour();
    static QColor TextColour();
    static QColor HighlightTextColour();

protected:
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void SetHotTab(int nTab);
    void DrawTab(QPainter& painter, int nTab, bool bSelected) const;

    int m_nHotTab = -1;
};
