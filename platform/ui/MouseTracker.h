#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>

class QTimer;
class QWidget;

// Mouse tracking without a nested loop: Begin() at a button press grabs the mouse for the
// widget and follows its events. Every move calls onMove with the position in the widget;
// while the pointer is outside the scroll area (the widget's rectangle unless set), a timer
// calls onAutoScroll every interval with the step per axis toward the pointer (−step, 0 or
// +step), followed by onMove at the last position. The button's release ends the tracking
// with onEnd(position, false); Escape, Cancel() or a lost grab end it with onEnd(last
// position, true). The release and Escape are eaten; nothing else of the widget changes.
class CMouseTracker : public QObject
{
public:
    struct SHandlers {
        std::function<void(QPoint)> onMove;
        std::function<void(int, int)> onAutoScroll;
        std::function<void(QPoint, bool)> onEnd;
    };

    static constexpr int kAutoScrollIntervalMs = 30;

    CMouseTracker(QWidget* pWidget, SHandlers handlers, int nAutoScrollStep);
    ~CMouseTracker() override;

    void SetScrollArea(const QRect& rect) { m_rectScroll = rect; }
    void Begin(QPoint point, Qt::MouseButton button = Qt::LeftButton);
    bool IsTracking() const { return m_bTracking; }
    void Cancel();
    QPoint GetLastPoint() const { return m_pointLast; }

    // One step of the auto-scroll timer (the timer calls it; tests may call it directly).
    // False when the pointer is inside the area and nothing scrolled.
    bool AutoScrollTick();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QRect ScrollArea() const;
    void UpdateAutoScroll();
    void End(QPoint point, bool bCancelled);

    QPointer<QWidget> m_pWidget;
    SHandlers m_handlers;
    int m_nStep;
    QRect m_rectScroll;
    QTimer* m_pTimer;
    Qt::MouseButton m_button = Qt::LeftButton;
    QPoint m_pointLast;
    bool m_bTracking = false;
};
