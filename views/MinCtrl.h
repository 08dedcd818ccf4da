#pragma once

// The fold button at the right end of the caption cell of the Gantt window: "<<" while the
// list is unfolded, ">>" while it is folded (the window sets the caption). A click sends
// WM_COMMAND with the button's control id (15288) to the parent. While the pointer is over
// it the button holds the mouse capture, so that leaving it, however fast, ends the hover.
#include "views/WndEx.h"

class CMinCtrl : public CWndEx
{
public:
    static constexpr int nCtrlId = 15288;

    explicit CMinCtrl(QWidget* pParent = nullptr);
    ~CMinCtrl() override;

    void SetCaption(const QString& strCaption);
    const QString& GetCaption() const { return m_strCaption; }
    bool IsHovered() const { return m_bHover; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    void OnMouseMove(const QPoint& point, bool bLeftDown);

    bool m_bHover = false;
    bool m_bCapture = false;
    QString m_strCaption;
};
