#include "controls/WindowPlacement.h"

#include "controls/Resize.h"
#include "foundation/Format.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
QRect ToQRect(const RECT& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

RECT FromQRect(const QRect& rect)
{
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

qint32 ScaleCoordinate(qint32 nValue, int nSavedDpi, int nCurrentDpi)
{
    return qint32(std::lround(double(nValue) * nCurrentDpi / nSavedDpi));
}

// One axis of the fitting: the extent no larger than the area's (nor smaller than the
// minimum), the start moved back so that the end lies in the area, but not before its start.
void FitAxis(qint32& nStart, qint32& nEnd, int nAreaStart, int nAreaEnd, int nMinimum)
{
    const int nExtent = std::min(nEnd - nStart, std::max(nMinimum, nAreaEnd - nAreaStart));
    nStart = std::max(nAreaStart, std::min(int(nStart), nAreaEnd - nExtent));
    nEnd = nStart + nExtent;
}

qint64 DistanceSquared(const QRect& rectArea, const QPoint& point)
{
    const qint64 dx = point.x() < rectArea.left()    ? rectArea.left() - point.x()
                      : point.x() > rectArea.right() ? point.x() - rectArea.right()
                                                     : 0;
    const qint64 dy = point.y() < rectArea.top()      ? rectArea.top() - point.y()
                      : point.y() > rectArea.bottom() ? point.y() - rectArea.bottom()
                                                      : 0;
    return dx * dx + dy * dy;
}
} // namespace

QString FormatWindowPlacement(const SWindowPlacement& placement, int nDpi)
{
    const RECT& rect = placement.rcNormalPosition;
    return FormatText(u"%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d", placement.flags, placement.showCmd,
                      placement.ptMinPosition.x, placement.ptMinPosition.y, placement.ptMaxPosition.x,
                      placement.ptMaxPosition.y, rect.left, rect.top, rect.right, rect.bottom, nDpi);
}

QString GetWindowPlacementText(const QWidget* pWindow)
{
    SWindowPlacement placement;
    if (pWindow) {
        const Qt::WindowStates states = pWindow->windowState();
        if (states & Qt::WindowMinimized) {
            placement.showCmd = SW_SHOWMINIMIZED;
            if (states & Qt::WindowMaximized)
                placement.flags |= WPF_RESTORETOMAXIMIZED;
        } else if (states & Qt::WindowMaximized) {
            placement.showCmd = SW_SHOWMAXIMIZED;
        }
        const QRect rectNormal = pWindow->normalGeometry().isValid() ? pWindow->normalGeometry() : pWindow->geometry();
        placement.rcNormalPosition = FromQRect(rectNormal);
    }
    return FormatWindowPlacement(placement, GetScreenDpi());
}

int GetScreenDpi()
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    if (!pScreen)
        return 96;
    const int nDpi = int(std::lround(pScreen->logicalDotsPerInchY()));
    return nDpi > 0 ? nDpi : 96;
}

RECT ScalePlacementRect(const RECT& rect, int nSavedDpi, int nCurrentDpi)
{
    if (nSavedDpi <= 0 || nCurrentDpi <= 0 || nSavedDpi == nCurrentDpi)
        return rect;
    return RECT{ScaleCoordinate(rect.left, nSavedDpi, nCurrentDpi), ScaleCoordinate(rect.top, nSavedDpi, nCurrentDpi),
                ScaleCoordinate(rect.right, nSavedDpi, nCurrentDpi),
                ScaleCoordinate(rect.bottom, nSavedDpi, nCurrentDpi)};
}

RECT FitRectToWorkArea(const RECT& rect, const QRect& rectWork, const QSize& minSize)
{
    if (rectWork.isEmpty())
        return rect;
    RECT rectFitted = rect;
    const int nMinWidth = minSize.isValid() ? minSize.width() : 0;
    const int nMinHeight = minSize.isValid() ? minSize.height() : 0;
    FitAxis(rectFitted.left, rectFitted.right, rectWork.left(), rectWork.left() + rectWork.width(), nMinWidth);
    FitAxis(rectFitted.top, rectFitted.bottom, rectWork.top(), rectWork.top() + rectWork.height(), nMinHeight);
    return rectFitted;
}

QRect GetNearestWorkArea(const RECT& rect)
{
    const QPoint pointCentre = ToQRect(rect).center();
    const QScreen* pNearest = nullptr;
    qint64 nNearest = std::numeric_limits<qint64>::max();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* pScreen : screens) {
        const qint64 nDistance = DistanceSquared(pScreen->geometry(), pointCentre);
        if (nDistance < nNearest) {
            nNearest = nDistance;
            pNearest = pScreen;
        }
    }
    return pNearest ? pNearest->availableGeometry() : QRect();
}

void ApplyWindowPlacement(QWidget* pWindow, const SWindowPlacement& placement)
{
    if (!pWindow)
        return;
    pWindow->setGeometry(ToQRect(placement.rcNormalPosition));
    Qt::WindowStates states = pWindow->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (placement.showCmd == SW_SHOWMAXIMIZED)
        states |= Qt::WindowMaximized;
    else if (placement.showCmd == SW_SHOWMINIMIZED)
        states |= (placement.flags & WPF_RESTORETOMAXIMIZED) ? (Qt::WindowMinimized | Qt::WindowMaximized)
                                                             : Qt::WindowMinimized;
    pWindow->setWindowState(states);
}

bool SetWindowPlacementText(QWidget* pWindow, const QString& strText)
{
    SWindowPlacement placement;
    int nSavedDpi = 0;
    if (!CResize::ParsePlacement(strText, placement, nSavedDpi))
        return false;
    placement.rcNormalPosition = ScalePlacementRect(placement.rcNormalPosition, nSavedDpi, GetScreenDpi());
    placement.rcNormalPosition =
        FitRectToWorkArea(placement.rcNormalPosition, GetNearestWorkArea(placement.rcNormalPosition));
    ApplyWindowPlacement(pWindow, placement);
    return true;
}
