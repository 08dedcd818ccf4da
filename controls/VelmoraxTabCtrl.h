#pragma once

#include <QTabBar>

// The tabs of a property sheet: a tab bar that keeps the tab under the pointer ("hot")
// and draws it highlighted; the selected tab is never drawn hot.
class CVelmoraxTabCtrl : public QTabBar
{
public:
    explicit CVelmoraxTabCtrl(QWidget* pParent = nullptr);
    ~CVelmoraxTabCtrl() override;

    // The hot tab, -1 for none.
    int GetHotTab() const { return m_nHotTab; }

protected:
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void SetHotTab(int nTab);

    int m_nHotTab = -1;
};
