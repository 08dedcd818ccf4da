#include "controls/DialogScreenFit.h"

#include "controls/SheetScreenFit.h"

#include <QWidget>

#include <algorithm>

void CDialogScreenFit::Fit(QWidget& window)
{
    if (!window.isWindow())
        return;
    const QRect rectRoom = CSheetScreenFit::AvailableGeometry(&window);
    if (rectRoom.isEmpty())
        return;
    const QMargins frame = CSheetScreenFit::FrameMargins(window);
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
    const QMargins frame = CSheetScreenFit::FrameMargins(window);
    const int nWidth = window.width() + frame.left() + frame.right();
    const int nHeight = window.height() + frame.top() + frame.bottom();
    // pos() is the frame's top-left corner.
    const QPoint pos = window.pos();
    const QPoint posNew(std::clamp(pos.x(), rectRoom.left(), std::max(rectRoom.left(), rectRoom.right() + 1 - nWidth)),
                        std::clamp(pos.y(), rectRoom.top(), std::max(rectRoom.top(), rectRoom.bottom() + 1 - nHeight)));
    if (posNew != pos)
        window.move(posNew);
}
