#include "controls/SheetScreenFit.h"

#include "controls/VelmoraxPropertyPage.h"
#include "controls/VelmoraxPropertySheet.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

std::function<QRect(const QWidget*)> CSheetScreenFit::s_fnAvailableGeometry;
std::function<QMargins(const QWidget*)> CSheetScreenFit::s_fnReportedFrame;

namespace
{
const char* const pszScrollName = "sheetPageScroll";
// The frame and caption a window system usually adds, while the window has none yet (the
// window manager frames a window only after it is mapped, and the sheet is fitted before).
const QMargins marginsUsualFrame(4, 30, 4, 4);
} // namespace

QRect CSheetScreenFit::AvailableGeometry(const QWidget* pWindow)
{
    if (s_fnAvailableGeometry)
        return s_fnAvailableGeometry(pWindow);
    const QWidget* pParent = pWindow && pWindow->parentWidget() ? pWindow->parentWidget()->window() : nullptr;
    QScreen* pScreen = pParent ? pParent->screen() : (pWindow ? pWindow->screen() : nullptr);
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    return pScreen ? pScreen->availableGeometry() : QRect();
}

QScrollArea* CSheetScreenFit::GetPageScrollArea(const CVelmoraxPropertySheet& sheet)
{
    return sheet.findChild<QScrollArea*>(QString::fromLatin1(pszScrollName), Qt::FindDirectChildrenOnly);
}

QGridLayout* CSheetScreenFit::GetPageGrid(const CVelmoraxPropertySheet& sheet)
{
    QScrollArea* pScroll = GetPageScrollArea(sheet);
    return pScroll && pScroll->widget() ? qobject_cast<QGridLayout*>(pScroll->widget()->layout()) : nullptr;
}

QMargins CSheetScreenFit::FrameMargins(const QWidget& window)
{
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    const QRect rectFrame = window.frameGeometry();
    const QRect rectClient = window.geometry();
    const QMargins frame =
        s_fnReportedFrame ? s_fnReportedFrame(&window)
                          : QMargins(rectClient.left() - rectFrame.left(), rectClient.top() - rectFrame.top(),
                                     rectFrame.right() - rectClient.right(), rectFrame.bottom() - rectClient.bottom());
    return frame.isNull() ? marginsUsualFrame : frame;
}

QMargins CSheetScreenFit::Fit(CVelmoraxPropertySheet& sheet)
{
    if (!sheet.isWindow())
        return QMargins();
    const QRect rectRoom = AvailableGeometry(&sheet);
    if (rectRoom.isEmpty())
        return QMargins();
    const QMargins frame = FrameMargins(sheet);
    const QSize sizeRoom(std::max(1, rectRoom.width() - frame.left() - frame.right()),
                         std::max(1, rectRoom.height() - frame.top() - frame.bottom()));
    if (sheet.width() > sizeRoom.width() || sheet.height() > sizeRoom.height()) {
        EnablePageScrolling(sheet);
        const QSize sizeNew = sheet.size().boundedTo(sizeRoom);
        sheet.setMinimumSize(sheet.minimumSize().boundedTo(sizeNew));
        sheet.resize(sizeNew);
    }
    // All of the window, frame included, on the room.
    const int nWidth = sheet.width() + frame.left() + frame.right();
    const int nHeight = sheet.height() + frame.top() + frame.bottom();
    const QPoint pos = sheet.pos();
    const QPoint posNew(std::clamp(pos.x(), rectRoom.left(), std::max(rectRoom.left(), rectRoom.right() + 1 - nWidth)),
                        std::clamp(pos.y(), rectRoom.top(), std::max(rectRoom.top(), rectRoom.bottom() + 1 - nHeight)));
    if (posNew != pos)
        sheet.move(posNew);
    return frame;
}

void CSheetScreenFit::EnablePageScrolling(CVelmoraxPropertySheet& sheet)
{
    if (GetPageScrollArea(sheet))
        return;
    QRect rectPage = sheet.GetPageRect();
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (CVelmoraxPropertyPage* pPage = sheet.GetPage(i); pPage && pPage->parentWidget() == &sheet) {
            rectPage = pPage->geometry();
            break;
        }
    }
    auto* pScroll = new QScrollArea(&sheet);
    pScroll->setObjectName(QString::fromLatin1(pszScrollName));
    pScroll->setFrameShape(QFrame::NoFrame);
    pScroll->setWidgetResizable(true);
    auto* pHolder = new QWidget;
    pHolder->setMinimumSize(rectPage.size());
    auto* pGrid = new QGridLayout(pHolder);
    pGrid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        CVelmoraxPropertyPage* pPage = sheet.GetPage(i);
        if (!pPage)
            continue;
        sheet.RemoveItem(pPage);
        pPage->setParent(pHolder);
        pGrid->addWidget(pPage, 0, 0);
        pPage->setVisible(i == sheet.GetActiveIndex());
    }
    pScroll->setWidget(pHolder);
    pScroll->setGeometry(rectPage);
    pScroll->show();
    sheet.AddItem(pScroll, rectPage, 0, 0, 1, 1);
}
