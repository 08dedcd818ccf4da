#pragma once

// Keeps a stand-alone property sheet on its screen: when the sheet's window, frame and caption
// included, is larger than the room its screen offers, the window shrinks to the room and
// the page area scrolls (the pages keep their full size inside a scroll area that takes the
// page area's place and anchors); the window is then moved so that all of it lies on the
// room. The sheet runs it each time it is shown, and again when the window manager frames
// the window with another frame than the one the fit allowed for (a window is framed only
// after it is mapped, so the first fit allows for a usual frame and caption).
#include <QMargins>
#include <QRect>

#include <functional>

class CVelmoraxPropertySheet;
class QGridLayout;
class QScrollArea;
class QWidget;

class CSheetScreenFit
{
public:
    // The room of a window: the available geometry of its screen (of its parent window's
    // screen when it has one). Tests set a room of their own.
    static std::function<QRect(const QWidget*)> s_fnAvailableGeometry;
    static QRect AvailableGeometry(const QWidget* pWindow);
    // The frame a window manager reports for a window; tests stand in for one with it.
    static std::function<QMargins(const QWidget*)> s_fnReportedFrame;

    // The frame and caption around the window's client area as the window system reports
    // them, a usual frame and caption while it reports none; none for a frameless window.
    static QMargins FrameMargins(const QWidget& window);

    // Returns the frame it allowed for.
    static QMargins Fit(CVelmoraxPropertySheet& sheet);
    // The scroll area the pages moved into, nullptr while they do not scroll.
    static QScrollArea* GetPageScrollArea(const CVelmoraxPropertySheet& sheet);
    // The layout that holds the pages inside the scroll area, nullptr without one.
    static QGridLayout* GetPageGrid(const CVelmoraxPropertySheet& sheet);

private:
    static void EnablePageScrolling(CVelmoraxPropertySheet& sheet);
};
