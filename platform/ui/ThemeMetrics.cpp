#include "platform/ui/ThemeMetrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>

namespace
{
const QScreen* PrimaryScreen()
{
    return QGuiApplication::primaryScreen();
}

int StyleMetric(QStyle::PixelMetric metric, int nDefault)
{
    const QStyle* pStyle = QApplication::style();
    return pStyle ? pStyle->pixelMetric(metric) : nDefault;
}
} // namespace

int CThemeMetrics::GetScrollBarExtent()
{
    return StyleMetric(QStyle::PM_ScrollBarExtent, 16);
}

QRect CThemeMetrics::GetWorkArea()
{
    const QScreen* pScreen = PrimaryScreen();
    return pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

QRect CThemeMetrics::GetScreenRect()
{
    const QScreen* pScreen = PrimaryScreen();
    return pScreen ? pScreen->geometry() : QRect(0, 0, 1920, 1080);
}

int CThemeMetrics::GetLogicalDpiX()
{
    const QScreen* pScreen = PrimaryScreen();
    return pScreen ? qRound(pScreen->logicalDotsPerInchX()) : 96;
}

int CThemeMetrics::GetLogicalDpiY()
{
    const QScreen* pScreen = PrimaryScreen();
    return pScreen ? qRound(pScreen->logicalDotsPerInchY()) : 96;
}

double CThemeMetrics::DpiFactorOf(int nDpiX, int nDpiY)
{
    if (nDpiX <= 96 && nDpiY <= 96)
        return 1.0;
    return nDpiY > 96 ? nDpiY / 96.0 : nDpiX / 96.0;
}

double CThemeMetrics::GetDpiFactor()
{
    return DpiFactorOf(GetLogicalDpiX(), GetLogicalDpiY());
}

int CThemeMetrics::GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXSCREEN:
        return GetScreenRect().width();
    case SM_CYSCREEN:
        return GetScreenRect().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return GetScrollBarExtent();
    case SM_CYCAPTION:
        return StyleMetric(QStyle::PM_TitleBarHeight, 23);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXICON:
    case SM_CYICON:
        return StyleMetric(QStyle::PM_LargeIconSize, 32);
    case SM_CXSMICON:
    case SM_CYSMICON:
        return StyleMetric(QStyle::PM_SmallIconSize, 16);
    case SM_CYMENU:
        return QFontMetrics(QApplication::font()).height() + 2 * StyleMetric(QStyle::PM_MenuVMargin, 2);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return QApplication::startDragDistance();
    default:
        return 0;
    }
}

quint32 CThemeMetrics::GetThemeColour(EColour colour)
{
    // The light theme of the program's frame (face, frame and line greys).
    static const quint32 colours[colourCount] = {
        0xD4D4D4, // splitter
        0xF3F3F3, // corner cell
        0xFFFFFF, // fold button face
        0xABABAB, // fold button frame
        0xFFFFFF, // calendar background
        0xD4D4D4, // lines
    };
    return colour >= 0 && colour < colourCount ? colours[colour] : 0;
}

QColor CThemeMetrics::GetSystemColour(QPalette::ColorRole role)
{
    const QStyle* pStyle = QApplication::style();
    return pStyle ? pStyle->standardPalette().color(QPalette::Active, role) : QPalette().color(QPalette::Active, role);
}
