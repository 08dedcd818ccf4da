#include "controls/DialogScreenFit.h"

#include "controls/SheetScreenFit.h"

#include <QMargins>
#include <QWidget>

#include <algorithm>

namespace
{
// The frame and caption a window system usually adds, while the window has none yet (the
// window manager frames a window only after it is mapped).
const QMargins marginsUsualFrame(4, 30, 4, 4);

QMargins FrameOf(const QWidget& window)
{
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    const QRect rectFrame = window.frameGeometry();
    const QRect rectClient = window.geometry();
    const QMargins frame(rectClient.left() - rectFrame.left(), rectClient.top() - rectFrame.top(),
                         rectFrame.right() - rectClient.right(), rectFrame.bottom() - rectClient.bottom());
    return frame.isNull() ? marginsUsualFrame : frame;
}
} // namespace

void CDialogScreenFit::Fit(QWidget& window)
{
    if (!window.isWindow())
        return;
    const QRect rectRoom = CSheetScreenFit::AvailableGeometry(&window);
    if (rectRoom.isEmpty())
        return;
    const QMargins frame = FrameOf(window);
    const QSize sizeRoom(std::max(1, rectRoom.width() - frame.left() - frame.right()),
                         std::max(1, rectRoom.height() - frame.top() - frame.bottom()));
    if (window.width() > sizeRoom.width() || window.height() > sizeRoom.height()) {
        const QSize sizeNew = window.size().boundedTo(sizeRoom).expandedTo(window.minimumSize());
        if (sizeNew != window.size())
            window.resize(sizeNew);
    }
    MoveInside(window);
}

void CDialogScreenFit::MoveInside(QWidget& window)
{
    const QRect rectRoom = CSheetScreenFit::AvailableGeometry(&window);
    if (rectRoom.isEmpty())
        return;
    const QMargins frame = FrameOf(window);
    const int nWidth = window.width() + frame.left() + frame.right();
    const int nHeight = window.height() + frame.top() + frame.bottom();
    // pos() is the frame's top-left corner.
    const QPoint pos = window.pos();
    const QPoint posNew(std::clamp(pos.x(), rectRoom.left(), std::max(rectRoom.left(), rectRoom.right() + 1 - nWidth)),
                        std::clamp(pos.y(), rectRoom.top(), std::max(rectRoom.top(), rectRoom.bottom() + 1 - nHeight)));
    if (posNew != pos)
        window.move(posNew);
}
