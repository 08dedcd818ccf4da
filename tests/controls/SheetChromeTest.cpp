#include "controls/VelmoraxPropertyPage.h"
#include "controls/VelmoraxPropertySheet.h"
#include "controls/VelmoraxTabCtrl.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/CommandRouter.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Sheet = CVelmoraxPropertySheet;

// Pixels of the rectangle with the colour's hue (saturated ones only).
int CountHueOf(const QImage& image, const QRect& rect, const QColor& color)
{
    int nCount = 0;
    const QRect rectClipped = rect.intersected(image.rect());
    for (int y = rectClipped.top(); y <= rectClipped.bottom(); ++y) {
        for (int x = rectClipped.left(); x <= rectClipped.right(); ++x) {
            const QColor pixel = QColor::fromRgb(image.pixel(x, y));
            if (pixel.hsvSaturation() >= 60 && std::abs(pixel.hsvHue() - color.hsvHue()) <= 15)
                ++nCount;
        }
    }
    return nCount;
}

// Pixels of the rectangle of exactly the colour.
int CountColour(const QImage& image, const QRect& rect, const QColor& color)
{
    int nCount = 0;
    const QRect rectClipped = rect.intersected(image.rect());
    for (int y = rectClipped.top(); y <= rectClipped.bottom(); ++y) {
        for (int x = rectClipped.left(); x <= rectClipped.right(); ++x)
            nCount += QColor::fromRgb(image.pixel(x, y)) == color ? 1 : 0;
    }
    return nCount;
}

// A paint check: keeps the image as an artefact when it fails.
void CheckPaint(const QImage& image, const std::string& strName, bool bOk)
{
    if (!bOk) {
        const QString strPath = SavePaintArtefact(image, QString::fromStdString(strName));
        CPPUNIT_FAIL(strName + " (image: " + strPath.toStdString() + ")");
    }
}

// The commands and texts of a menu, separators as id 0.
std::vector<std::pair<unsigned, QString>> Items(const QMenu* pMenu)
{
    std::vector<std::pair<unsigned, QString>> list;
    for (const QAction* pAction : pMenu->actions())
        list.emplace_back(pAction->isSeparator() ? 0u : GetCommandId(pAction), pAction->text());
    return list;
}
} // namespace

class CSheetChromeTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSheetChromeTest);
    CPPUNIT_TEST(testTextsFromTheTopWindow);
    CPPUNIT_TEST(testCommandsFollowTheWindowState);
    CPPUNIT_TEST(testAltSpaceOpensOnlyAWindowsOwnMenu);
    CPPUNIT_TEST(testTabLook);
    CPPUNIT_TEST(testRoundedTabLook);
    CPPUNIT_TEST(testPageFrame);
    CPPUNIT_TEST_SUITE_END();

public:
    void testTextsFromTheTopWindow()
    {
        // The top window's system menu: German texts, no Size command.
        QWidget frame;
        QMenu menuFrame;
        for (const auto& [nCommand, pszText] :
             {std::pair<unsigned, const char*>{Sheet::SC_RESTORE, "&Wiederherstellen"},
              {Sheet::SC_MINIMIZE, "Mi&nimieren"},
              {Sheet::SC_MAXIMIZE, "Ma&ximieren"}})
            menuFrame.addAction(QString::fromUtf8(pszText))->setProperty(kCmdIdProperty, nCommand);
        frame.setProperty(Sheet::kSystemMenuProperty, QVariant::fromValue<QObject*>(&menuFrame));
        QWidget* pChild = new QWidget(&frame);

        struct SCase {
            const char* name;
            QWidget* pParent;
            const char* restore;
            const char* size;
            const char* minimize;
            const char* maximize;
        };
        const SCase cases[] = {
            {"below a frame with a system menu", pChild, "&Wiederherstellen", "&Size", "Mi&nimieren", "Ma&ximieren"},
            {"without a parent", nullptr, "&Restore", "&Size", "Mi&nimize", "Ma&ximize"},
        };
        for (const SCase& c : cases) {
            CVelmoraxPropertyPage page(0);
            auto pSheet = std::make_unique<Sheet>(0, c.pParent);
            pSheet->AddPage(&page);
            CPPUNIT_ASSERT_MESSAGE(c.name, pSheet->Create());
            const std::vector<std::pair<unsigned, QString>> listExpected = {
                {Sheet::SC_RESTORE, QString::fromUtf8(c.restore)},
                {Sheet::SC_MOVE, LoadResourceString(Sheet::IDS_SYSTEM_MOVE)},
                {Sheet::SC_SIZE, QString::fromUtf8(c.size)},
                {Sheet::SC_MINIMIZE, QString::fromUtf8(c.minimize)},
                {Sheet::SC_MAXIMIZE, QString::fromUtf8(c.maximize)},
                {0, QString()},
                {Sheet::SC_CLOSE, LoadResourceString(Sheet::IDS_SYSTEM_CLOSE)},
            };
            CPPUNIT_ASSERT_MESSAGE(c.name, listExpected == Items(pSheet->GetSystemMenu()));
            // The sheet is a top window for sheets below it: they find its menu.
            CPPUNIT_ASSERT_MESSAGE(c.name, Sheet::GetSystemMenuOf(pSheet.get()) == pSheet->GetSystemMenu());
        }
    }

    void testCommandsFollowTheWindowState()
    {
        CVelmoraxPropertyPage page(0);
        Sheet sheet(0);
        sheet.AddPage(&page);
        CPPUNIT_ASSERT(sheet.Create());
        sheet.show();
        QMenu* pMenu = sheet.GetSystemMenu();
        const auto enabled = [pMenu](unsigned nCommand) {
            for (const QAction* pAction : pMenu->actions()) {
                if (GetCommandId(pAction) == nCommand)
                    return pAction->isEnabled();
            }
            return false;
        };
        Q_EMIT pMenu->aboutToShow();
        CPPUNIT_ASSERT(!enabled(Sheet::SC_RESTORE));
        CPPUNIT_ASSERT(enabled(Sheet::SC_MAXIMIZE));
        CPPUNIT_ASSERT(enabled(Sheet::SC_SIZE));
        sheet.OnSysCommand(Sheet::SC_MAXIMIZE);
        CPPUNIT_ASSERT(sheet.windowState() & Qt::WindowMaximized);
        Q_EMIT pMenu->aboutToShow();
        CPPUNIT_ASSERT(enabled(Sheet::SC_RESTORE));
        CPPUNIT_ASSERT(!enabled(Sheet::SC_MAXIMIZE));
        CPPUNIT_ASSERT(!enabled(Sheet::SC_SIZE));
        sheet.OnSysCommand(Sheet::SC_RESTORE);
        CPPUNIT_ASSERT(!(sheet.windowState() & Qt::WindowMaximized));
        sheet.OnSysCommand(Sheet::SC_CLOSE);
        CPPUNIT_ASSERT(!sheet.isVisible());
    }

    // Alt+Space opens the menu of a sheet that is a window of its own. In a sheet embedded in
    // a dialog (the properties panel) the key is the dialog's window's: no sheet menu opens,
    // and nothing in it can take the sheet away.
    void testAltSpaceOpensOnlyAWindowsOwnMenu()
    {
        struct SCase {
            const char* name;
            bool bEmbedded;
        };
        for (const SCase& c : {SCase{"stand-alone", false}, SCase{"embedded in a dialog", true}}) {
            QWidget dialog;
            dialog.resize(600, 400);
            CVelmoraxPropertyPage page(0);
            std::unique_ptr<Sheet> pOwned;
            Sheet* pSheet = nullptr;
            if (c.bEmbedded) {
                pSheet = new Sheet(&dialog, true);
                pSheet->SetNoButtons();
            } else {
                pOwned = std::make_unique<Sheet>(0);
                pSheet = pOwned.get();
            }
            pSheet->AddPage(&page);
            CPPUNIT_ASSERT_MESSAGE(c.name, pSheet->Create());
            QWidget* pWindow = c.bEmbedded ? &dialog : pSheet;
            pWindow->show();
            pSheet->show();
            pWindow->activateWindow();
            CPPUNIT_ASSERT_MESSAGE(c.name, QTest::qWaitForWindowActive(pWindow));
            QTest::keyClick(pWindow, Qt::Key_Space, Qt::AltModifier);
            QWidget* pPopup = QApplication::activePopupWidget();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, !c.bEmbedded, pPopup != nullptr && pPopup == pSheet->GetSystemMenu());
            if (pPopup)
                pPopup->close();
            CPPUNIT_ASSERT_MESSAGE(c.name, pSheet->isVisible());
            pSheet->RemovePage(0);
        }
    }

    void testTabLook()
    {
        CVelmoraxTabCtrl tabs;
        for (const char* pszText : {"General", "View", "Extended"})
            tabs.addTab(QString::fromUtf8(pszText));
        tabs.resize(360, 26);
        tabs.setCurrentIndex(1);
        tabs.show();
        QApplication::processEvents();
        const QColor blue = CVelmoraxTabCtrl::HighlightTextColour();
        const QColor frame = CVelmoraxTabCtrl::FrameColour();
        struct SCase {
            const char* name;
            int nHoverTab; // -1: pointer away
            int nHot;
        };
        static const SCase cases[] = {
            {"pointer away", -1, -1},
            {"pointer over a tab", 2, 2},
            {"pointer over the selected tab", 1, -1},
        };
        for (const SCase& c : cases) {
            if (c.nHoverTab >= 0) {
                const QPoint point = tabs.tabRect(c.nHoverTab).center();
                QMouseEvent move(QEvent::MouseMove, point, tabs.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(&tabs, &move);
            } else {
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(&tabs, &leave);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nHot, tabs.GetHotTab());
            const QImage image = tabs.grab().toImage();
            for (int i = 0; i < 3; ++i) {
                const QRect rectTab = tabs.tabRect(i);
                const bool bSelected = i == 1;
                // The selected and the hot tab write in the highlight colour, the others not.
                const bool bBlue = CountHueOf(image, rectTab, blue) > 0;
                CheckPaint(image, std::string(c.name) + ", text colour", bBlue == (bSelected || i == c.nHot));
                // Under the selected tab the frame line is open; under the others it runs.
                const QRect rectBottom(rectTab.left() + 2, tabs.height() - 1, rectTab.width() - 4, 1);
                const int nFrame = CountColour(image, rectBottom, frame);
                CheckPaint(image, std::string(c.name) + ", frame line",
                           bSelected ? nFrame == 0 : nFrame == rectBottom.width());
                // The selected tab stands higher: its outline is in the top row.
                const QRect rectTop(rectTab.left() + 2, rectTab.top(), rectTab.width() - 4, 1);
                CheckPaint(image, std::string(c.name) + ", raised tab",
                           (CountColour(image, rectTop, frame) > 0) == bSelected);
            }
        }
    }

    void testRoundedTabLook()
    {
        // The flat look is the default; the program's default look reaches new tab controls
        // (a sheet's among them), each may change its own.
        CPPUNIT_ASSERT_EQUAL(CVelmoraxTabCtrl::lookFlat, CVelmoraxTabCtrl().GetLook());
        CVelmoraxTabCtrl::SetDefaultLook(CVelmoraxTabCtrl::lookRounded);
        CVelmoraxTabCtrl tabs;
        Sheet sheet(0);
        CVelmoraxPropertyPage page(0);
        sheet.AddPage(&page);
        const bool bCreated = sheet.Create();
        CVelmoraxTabCtrl::SetDefaultLook(CVelmoraxTabCtrl::lookFlat);
        CPPUNIT_ASSERT(bCreated && sheet.GetTabCtrl());
        CPPUNIT_ASSERT_EQUAL(CVelmoraxTabCtrl::lookRounded, sheet.GetTabCtrl()->GetLook());
        CPPUNIT_ASSERT_EQUAL(CVelmoraxTabCtrl::lookRounded, tabs.GetLook());

        for (const char* pszText : {"General", "View", "Extended", "MCP server"})
            tabs.addTab(QString::fromUtf8(pszText));
        tabs.resize(420, 26);
        tabs.show();
        const QColor frame = CVelmoraxTabCtrl::FrameColour();
        const QColor face = CVelmoraxTabCtrl::FaceColour();
        for (int nSelected : {0, 2, 3}) {
            tabs.setCurrentIndex(nSelected);
            QApplication::processEvents();
            const QImage image = tabs.grab().toImage();
            const std::string strCase = "selected " + std::to_string(nSelected);
            // Every frame-coloured pixel is part of a tab or of the page frame's top edge.
            const int nBase = tabs.height() - 1;
            bool bInside = true;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (QColor::fromRgb(image.pixel(x, y)) != frame || y == nBase)
                        continue;
                    bool bInTab = false;
                    for (int i = 0; i < tabs.count(); ++i)
                        bInTab = bInTab || tabs.tabRect(i).contains(x, y);
                    bInside = bInside && bInTab;
                }
            }
            CheckPaint(image, strCase + ", outlines within the tab rectangles", bInside);
            const auto isFrame = [&image, &frame](int x, int y) { return QColor::fromRgb(image.pixel(x, y)) == frame; };
            for (int i = 0; i < tabs.count(); ++i) {
                const QRect rectTab = tabs.tabRect(i);
                const bool bSelected = i == nSelected;
                const std::string strTab = strCase + ", tab " + std::to_string(i);
                // The top line stands 2 pixels lower on the tabs that are not selected.
                const int nTop = rectTab.top() + (bSelected ? 0 : 2);
                const QRect rectTopLine(rectTab.left() + 2, nTop, rectTab.width() - 4, 1);
                CheckPaint(image, strTab + ", top line", CountColour(image, rectTopLine, frame) == rectTopLine.width());
                if (!bSelected)
                    CheckPaint(image, strTab + ", lower than the selected tab",
                               CountColour(image, QRect(rectTab.left() + 2, rectTab.top(), rectTab.width() - 4, 1),
                                           frame) == 0);
                // Rounded top corners: the corner itself is left out, the pixel inside it set,
                // and the sides start below it.
                CheckPaint(image, strTab + ", left corner",
                           !isFrame(rectTab.left(), nTop) && isFrame(rectTab.left() + 1, nTop + 1) &&
                               !isFrame(rectTab.left(), nTop + 1) && isFrame(rectTab.left(), nTop + 2));
                CheckPaint(image, strTab + ", right corner",
                           !isFrame(rectTab.right(), nTop) && isFrame(rectTab.right() - 1, nTop + 1) &&
                               !isFrame(rectTab.right(), nTop + 1) && isFrame(rectTab.right(), nTop + 2));
                // The selected tab is a light face open into the page; the others show the
                // background and stand on the frame line.
                const QRect rectInside(rectTab.left() + 2, nTop + 2, rectTab.width() - 4, nBase - nTop - 3);
                CheckPaint(image, strTab + ", face", (CountColour(image, rectInside, face) > 0) == bSelected);
                const QRect rectBottom(rectTab.left() + 1, nBase, rectTab.width() - 2, 1);
                const int nFrame = CountColour(image, rectBottom, frame);
                CheckPaint(image, strTab + ", frame line under the tab",
                           bSelected ? nFrame == 0 : nFrame == rectBottom.width());
            }
        }
    }

    // The page area under the tabs is framed on all four sides by one pixel in the frame
    // colour: the tab strip's bottom row is the top edge (open under the selected tab), the
    // sides and the bottom run a pixel outside the page, which keeps its whole area.
    void testPageFrame()
    {
        const QColor frame = CVelmoraxTabCtrl::FrameColour();
        struct SCase {
            const char* name;
            bool bEmbedded;
            int nSelected;
            QSize sizeGrow; // added to the built size
        };
        static const SCase cases[] = {
            {"sheet, first tab", false, 0, QSize()},
            {"sheet, second tab", false, 1, QSize()},
            {"sheet enlarged", false, 2, QSize(120, 70)},
            {"embedded sheet", true, 1, QSize(40, 30)},
        };
        for (const SCase& c : cases) {
            QWidget parent;
            std::unique_ptr<Sheet> pSheet =
                c.bEmbedded ? std::make_unique<Sheet>(&parent, true) : std::make_unique<Sheet>(0);
            std::vector<std::unique_ptr<CVelmoraxPropertyPage>> pages;
            for (const char* pszCaption : {"General", "View", "Extended"}) {
                pages.push_back(std::make_unique<CVelmoraxPropertyPage>(0));
                pages.back()->setWindowTitle(QString::fromLatin1(pszCaption));
                pages.back()->resize(300, 160);
                pSheet->AddPage(pages.back().get());
            }
            CPPUNIT_ASSERT(pSheet->Create());
            pSheet->resize(pSheet->size() + c.sizeGrow);
            if (c.bEmbedded)
                parent.resize(pSheet->size() + QSize(20, 20));
            pSheet->SetActivePage(c.nSelected);
            (c.bEmbedded ? &parent : static_cast<QWidget*>(pSheet.get()))->show();
            QApplication::processEvents();
            const std::string strCase = c.name;
            const CVelmoraxTabCtrl* pTabs = pSheet->GetTabCtrl();
            const QRect rectPage = pSheet->GetActivePage()->geometry();
            const QRect rectTabs = pTabs->geometry();
            // The page fills the inside of the frame; the strip spans the frame's width.
            const QRect rectFrame(QPoint(rectPage.left() - 1, rectPage.top() - 1),
                                  QPoint(rectPage.right() + 1, rectPage.bottom() + 1));
            CPPUNIT_ASSERT_MESSAGE(strCase + ", strip as wide as the frame",
                       rectTabs.left() == rectFrame.left() && rectTabs.right() == rectFrame.right() &&
                           rectTabs.bottom() == rectFrame.top());
            CPPUNIT_ASSERT_MESSAGE(strCase + ", frame rectangle", pSheet->GetPageFrameRect() == rectFrame);
            const QImage image = pSheet->grab().toImage();
            const auto column = [](int x, int y0, int y1) { return QRect(x, y0, 1, y1 - y0 + 1); };
            const auto row = [](int y, int x0, int x1) { return QRect(x0, y, x1 - x0 + 1, 1); };
            const QRect sides[] = {
                column(rectFrame.left(), rectFrame.top(), rectFrame.bottom()),
                column(rectFrame.right(), rectFrame.top(), rectFrame.bottom()),
                row(rectFrame.bottom(), rectFrame.left(), rectFrame.right()),
            };
            for (const QRect& rectSide : sides)
                CheckPaint(image, strCase + ", frame side",
                           CountColour(image, rectSide, frame) == rectSide.width() * rectSide.height());
            // Nothing of it a pixel further out.
            const QRect outside[] = {
                column(rectFrame.left() - 1, rectFrame.top() + 1, rectFrame.bottom() + 1),
                column(rectFrame.right() + 1, rectFrame.top() + 1, rectFrame.bottom() + 1),
                row(rectFrame.bottom() + 1, rectFrame.left() - 1, rectFrame.right() + 1),
            };
            for (const QRect& rectOut : outside)
                CheckPaint(image, strCase + ", nothing outside the frame", CountColour(image, rectOut, frame) == 0);
            // The top edge runs except under the selected tab.
            const QRect rectSelected = pTabs->tabRect(c.nSelected).translated(rectTabs.topLeft());
            const QRect rectOpen = row(rectFrame.top(), rectSelected.left() + 1, rectSelected.right() - 1);
            CheckPaint(image, strCase + ", open under the selected tab", CountColour(image, rectOpen, frame) == 0);
            const QRect rectTopRest = row(rectFrame.top(), rectSelected.right() + 1, rectFrame.right());
            CheckPaint(image, strCase + ", top edge beside the selected tab",
                       CountColour(image, rectTopRest, frame) == rectTopRest.width());
        }
        // A wizard has no tabs and no frame.
        Sheet wizard(0);
        wizard.SetWizardMode();
        CVelmoraxPropertyPage page(0);
        wizard.AddPage(&page);
        CPPUNIT_ASSERT(wizard.Create());
        CPPUNIT_ASSERT(wizard.GetPageFrameRect().isEmpty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSheetChromeTest, "Dialogs");
