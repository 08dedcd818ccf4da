// Property sheets on a small screen and their tabs: the pool editor and the options sheet, larger than the
// room their screen offers, shrink to it with their buttons inside and their pages scrolling;
// the pool editor's tabs still switch pages on a click. A sheet that fits keeps its size;
// one placed beyond the room is moved onto it. Dialogs too lie inside the room.
#include "controls/SheetScreenFit.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/DialogScreenFit.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxDialog.h"
#include "controls/VelmoraxPropertyPage.h"
#include "controls/VelmoraxTabCtrl.h"
#include "dialogs/FeedbackDialog.h"
#include "dialogs/OptionsSheet.h"
#include "dialogs/PortfolioDialog.h"
#include "dialogs/ResourceSheet.h"
#include "foundation/ResourceModule.h"
#include "tests/main/MainFixture.h"

#include <QApplication>
#include <QFile>
#include <QMoveEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <random>

namespace
{
const QString strPool = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\">\n"
    "<calendars max_id=\"1\">"
    "<calendar id=\"1\" name=\"Standard\" code=\"STD\" notes=\"\" rgb_color=\"16777215\"><week>"
    "<dayweek id=\"1\" shift=\"\"/><dayweek id=\"2\" shift=\"08:00-12:00;13:00-17:00\"/>"
    "<dayweek id=\"3\" shift=\"08:00-12:00;13:00-17:00\"/><dayweek id=\"4\" shift=\"08:00-12:00;13:00-17:00\"/>"
    "<dayweek id=\"5\" shift=\"08:00-12:00;13:00-17:00\"/><dayweek id=\"6\" shift=\"08:00-12:00;13:00-17:00\"/>"
    "<dayweek id=\"7\" shift=\"\"/></week><exeption/></calendar></calendars>"
    "</kalmoro_reference>\n");

void Pump()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

// Sets the room of every sheet while it lives.
struct SRoom {
    explicit SRoom(const QRect& rect)
    {
        CSheetScreenFit::s_fnAvailableGeometry = [rect](const QWidget*) { return rect; };
    }
    ~SRoom() { CSheetScreenFit::s_fnAvailableGeometry = nullptr; }
};

// Stands in for a window manager: the frame it reports while it lives, none at first.
struct SReportedFrame {
    SReportedFrame()
    {
        CSheetScreenFit::s_fnReportedFrame = [this](const QWidget*) { return frame; };
    }
    ~SReportedFrame() { CSheetScreenFit::s_fnReportedFrame = nullptr; }
    QMargins frame;
};

struct SPoolSheet {
    SPoolSheet()
    {
        const QString strPath = dir.filePath(QStringLiteral("pool.xml"));
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        file.write(strPool.toUtf8());
        file.close();
        pool.LoadFile(strPath);
        pSheet = std::make_unique<CResourceSheet>(25915, 0);
        pSheet->m_reference.CopyFrom(pool);
        pSheet->m_reference.BuildCaches();
        CPPUNIT_ASSERT(pSheet->Create());
    }
    ~SPoolSheet()
    {
        if (pSheet && pSheet->isVisible())
            pSheet->reject();
    }
    QTemporaryDir dir;
    CResourceReference pool;
    std::unique_ptr<CResourceSheet> pSheet;
};

// The sheet's window lies in the room, and its OK and Cancel lie inside the window.
void CheckFits(const CVelmoraxPropertySheet& sheet, const QRect& rectRoom, const std::string& name)
{
    CPPUNIT_ASSERT_MESSAGE(name, rectRoom.contains(sheet.frameGeometry()));
    for (int nId : {1, 2}) {
        const CVelmoraxButton* pButton = sheet.GetButton(nId + CVelmoraxPropertySheet::kKitOffset);
        CPPUNIT_ASSERT_MESSAGE(name, pButton && pButton->isVisible());
        CPPUNIT_ASSERT_MESSAGE(name, sheet.rect().contains(pButton->geometry()));
    }
}
} // namespace

class CSheetScreenFitTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSheetScreenFitTest);
    CPPUNIT_TEST(testPoolEditorShrinksAndScrollsOnSmallScreen);
    CPPUNIT_TEST(testPoolEditorTabsTakeClicks);
    CPPUNIT_TEST(testPoolEditorFitsTheFrameTheWindowManagerAdds);
    CPPUNIT_TEST(testSheetThatFitsKeepsItsSize);
    CPPUNIT_TEST(testSheetBeyondTheRoomIsMovedOntoIt);
    CPPUNIT_TEST(testOptionsSheetShrinksOnSmallScreen);
    CPPUNIT_TEST(testTabsTakeClicksOverTheWholeStrip);
    CPPUNIT_TEST(testDialogsLieInsideTheRoom);
    CPPUNIT_TEST(testDialogFitOverGeneratedSizes);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPoolEditorShrinksAndScrollsOnSmallScreen()
    {
        SPoolSheet pool;
        const QSize sizeFull = pool.pSheet->size();
        // 1600 x 900 at a scale of 1.5, less a panel: the sheet is taller than that.
        const QRect rectRoom(0, 0, 1066, std::min(560, sizeFull.height() - 40));
        SRoom room(rectRoom);
        pool.pSheet->show();
        Pump();
        CheckFits(*pool.pSheet, rectRoom, "pool editor");
        QScrollArea* pScroll = CSheetScreenFit::GetPageScrollArea(*pool.pSheet);
        CPPUNIT_ASSERT(pScroll && pScroll->isVisible());
        // The page area lies between the tabs and the buttons and scrolls over the full page.
        const QRect rectScroll = pScroll->geometry();
        CPPUNIT_ASSERT(rectScroll.top() > pool.pSheet->GetTabCtrl()->geometry().bottom());
        CPPUNIT_ASSERT(rectScroll.bottom() < pool.pSheet->GetButton(1 + CVelmoraxPropertySheet::kKitOffset)->y());
        CPPUNIT_ASSERT(pScroll->verticalScrollBar()->maximum() > 0);
        CVelmoraxPropertyPage* pPage = pool.pSheet->GetActivePage();
        CPPUNIT_ASSERT(pPage && pPage->isVisible());
        CPPUNIT_ASSERT(pPage->height() >= pScroll->widget()->minimumHeight());
        // Enlarged again, the page area grows with the sheet.
        pool.pSheet->resize(pool.pSheet->width(), pool.pSheet->height() + 20);
        Pump();
        CPPUNIT_ASSERT_EQUAL(rectScroll.height() + 20, pScroll->height());
    }

    void testPoolEditorTabsTakeClicks()
    {
        for (const bool bSmall : {true, false}) {
            SPoolSheet pool;
            SRoom room(bSmall ? QRect(0, 0, 1066, 500) : QRect(0, 0, 3000, 3000));
            pool.pSheet->show();
            Pump();
            CVelmoraxTabCtrl* pTabs = pool.pSheet->GetTabCtrl();
            CPPUNIT_ASSERT(pTabs && pTabs->count() > 3);
            for (int nTab : {3, 1, 0}) {
                const QPoint pt = pTabs->tabRect(nTab).center();
                CPPUNIT_ASSERT(pTabs->rect().contains(pt));
                // Nothing lies over the tab where it is clicked.
                CPPUNIT_ASSERT(pool.pSheet->childAt(pTabs->mapTo(pool.pSheet.get(), pt)) == pTabs);
                QTest::mouseClick(pTabs, Qt::LeftButton, Qt::NoModifier, pt);
                Pump();
                CPPUNIT_ASSERT_EQUAL(nTab, pool.pSheet->GetActiveIndex());
                CPPUNIT_ASSERT(pool.pSheet->GetActivePage()->isVisible());
            }
        }
    }

    // Under a window manager the window is framed only after it is mapped: while it is shown
    // no frame is reported, later the manager's frame and caption are. The whole window,
    // caption included, lies in the room with OK and Cancel inside it, whatever frame comes.
    void testPoolEditorFitsTheFrameTheWindowManagerAdds()
    {
        const struct {
            const char* pszName;
            QMargins frame;
        } cases[] = {{"a thin frame and a caption of 20", QMargins(1, 20, 1, 1)},
                     {"a caption of 30", QMargins(0, 30, 0, 0)},
                     {"a frame larger than usual", QMargins(6, 44, 6, 8)}};
        for (const auto& c : cases) {
            SPoolSheet pool;
            const QRect rectRoom(0, 0, 1066, std::min(640, pool.pSheet->height() - 10));
            SRoom room(rectRoom);
            SReportedFrame reported;
            pool.pSheet->show();
            Pump();
            // The whole window from its frame's top-left corner (pos()).
            const auto fnWhole = [&] { return QRect(pool.pSheet->pos(), pool.pSheet->size().grownBy(c.frame)); };
            // Before the frame is known a usual frame and caption are allowed for.
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pool.pSheet->height() <= rectRoom.height() - 20);
            // The window manager frames the window, which arrives as a move.
            reported.frame = c.frame;
            QMoveEvent move(pool.pSheet->pos(), pool.pSheet->pos());
            QApplication::sendEvent(pool.pSheet.get(), &move);
            Pump();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, rectRoom.contains(fnWhole()));
            for (int nId : {1, 2, 9}) {
                const CVelmoraxButton* pButton = pool.pSheet->GetButton(nId + CVelmoraxPropertySheet::kKitOffset);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pButton && pButton->isVisible());
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pool.pSheet->rect().contains(pButton->geometry()));
            }
        }
    }

    void testSheetThatFitsKeepsItsSize()
    {
        SPoolSheet pool;
        const QSize sizeFull = pool.pSheet->size();
        SRoom room(QRect(0, 0, sizeFull.width() + 100, sizeFull.height() + 100));
        pool.pSheet->move(10, 10);
        pool.pSheet->show();
        Pump();
        CPPUNIT_ASSERT(sizeFull == pool.pSheet->size());
        CPPUNIT_ASSERT(!CSheetScreenFit::GetPageScrollArea(*pool.pSheet));
        CPPUNIT_ASSERT(pool.pSheet->GetActivePage()->parentWidget() == pool.pSheet.get());
    }

    void testSheetBeyondTheRoomIsMovedOntoIt()
    {
        const struct {
            int x;
            int y;
        } cases[] = {{-300, 40}, {40, -50}, {2500, 1800}, {900, 20}};
        for (const auto& c : cases) {
            SPoolSheet pool;
            const QSize sizeFull = pool.pSheet->size();
            const QRect rectRoom(0, 0, sizeFull.width() + 200, sizeFull.height() + 60);
            SRoom room(rectRoom);
            pool.pSheet->move(c.x, c.y);
            pool.pSheet->show();
            Pump();
            const std::string name = std::to_string(c.x) + "," + std::to_string(c.y);
            CheckFits(*pool.pSheet, rectRoom, name);
            CPPUNIT_ASSERT_MESSAGE(name, sizeFull == pool.pSheet->size());
        }
    }

    // Dialogs, not only sheets, on a room that starts below a top panel. One made larger than
    // the room (a high scale factor on a small screen, a size kept from before) shrinks into
    // it with its buttons inside its window, never below its minimum size; one placed past
    // an edge is moved onto it; one that fits keeps its size and place; one whose minimum
    // size is larger than the room keeps that size at the room's top-left corner.
    void testDialogsLieInsideTheRoom()
    {
        // The program's resources: the dialogs' templates.
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        enum EDialog { portfolio, feedback };
        enum EExpect { fits, shrinks, cannotFit };
        const struct {
            const char* pszName;
            EDialog dialog;
            QSize sizeGrown;    // added to the dialog's size before it is shown
            QSize sizeRoomLess; // the room's size against the dialog's size as shown
            QPoint pos;
            EExpect expect;
        } cases[] = {
            {"grown, room too low", portfolio, QSize(200, 300), QSize(-100, 150), QPoint(20, 40), shrinks},
            {"grown, room too narrow and low", portfolio, QSize(300, 300), QSize(200, 120), QPoint(30, 30), shrinks},
            {"past the bottom right", portfolio, QSize(), QSize(-200, -150), QPoint(900, 700), fits},
            {"above the top left", feedback, QSize(), QSize(-300, -300), QPoint(-120, -80), fits},
            {"fits where it is", feedback, QSize(), QSize(-300, -300), QPoint(60, 90), fits},
            {"minimum larger than the room", portfolio, QSize(), QSize(60, 40), QPoint(50, 60), cannotFit}};
        for (const auto& c : cases) {
            std::unique_ptr<CVelmoraxDialog> pDialog;
            if (c.dialog == portfolio)
                pDialog = std::make_unique<CPortfolioDialog>();
            else
                pDialog = std::make_unique<CFeedbackDialog>();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pDialog->Create());
            // Looked at here, not closed by the unattended mode.
            pDialog->KillTimer(CVelmoraxDialog::kTestModeTimerId);
            const QSize sizeMinimum = pDialog->minimumSize();
            pDialog->resize(pDialog->size() + c.sizeGrown);
            const QSize sizeFull = pDialog->size();
            const QRect rectRoom(10, 30, sizeFull.width() - c.sizeRoomLess.width(),
                                 sizeFull.height() - c.sizeRoomLess.height());
            SRoom room(rectRoom);
            pDialog->move(c.pos);
            pDialog->show();
            Pump();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pDialog->isVisible());
            if (c.expect == cannotFit) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, sizeMinimum == pDialog->size());
                CPPUNIT_ASSERT_MESSAGE(c.pszName, rectRoom.topLeft() == pDialog->pos());
                pDialog->reject();
                continue;
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, rectRoom.contains(pDialog->frameGeometry()));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pDialog->width() >= sizeMinimum.width());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pDialog->height() >= sizeMinimum.height());
            // Every button shown, the button row included, lies inside the window.
            bool bButtons = false;
            for (const QPushButton* pButton : pDialog->findChildren<QPushButton*>()) {
                if (!pButton->isVisible())
                    continue;
                bButtons = true;
                const QRect rectButton(pButton->mapTo(pDialog.get(), QPoint(0, 0)), pButton->size());
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pDialog->rect().contains(rectButton));
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, bButtons);
            if (c.expect == fits)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, sizeFull == pDialog->size());
            if (c.expect == fits && rectRoom.contains(QRect(c.pos, sizeFull + QSize(8, 34))))
                CPPUNIT_ASSERT_MESSAGE(c.pszName, c.pos == pDialog->pos());
            pDialog->reject();
        }
    }

    void testTabsTakeClicksOverTheWholeStrip();

    // Generated rooms, sizes, minimum sizes and places against what the fit promises: the window
    // never grows and never goes below its minimum; one that fitted keeps its size; the frame lies
    // inside the room whenever the minimum allows it, else at the room's top-left on that axis.
    void testDialogFitOverGeneratedSizes()
    {
        const QMargins frame(4, 30, 4, 4); // what a window not yet mapped is taken to get
        std::mt19937 random(4711);
        auto pick = [&random](int nLow, int nHigh) { return nLow + int(random() % unsigned(nHigh - nLow + 1)); };
        for (int i = 0; i < 400; ++i) {
            const QRect rectRoom(pick(-200, 300), pick(0, 80), pick(300, 1600), pick(200, 1000));
            SRoom room(rectRoom);
            QWidget window(nullptr, Qt::Dialog);
            window.setMinimumSize(pick(0, 900), pick(0, 700));
            window.resize(pick(window.minimumWidth(), 2200), pick(window.minimumHeight(), 1500));
            window.move(pick(-1500, 2500), pick(-1000, 1800));
            const QSize sizeBefore = window.size();
            CDialogScreenFit::Fit(window);
            const std::string name = "case " + std::to_string(i);
            const QSize size = window.size();
            const QRect rectFrame(window.pos(), size.grownBy(frame));
            CPPUNIT_ASSERT_MESSAGE(name, size.width() <= sizeBefore.width() && size.height() <= sizeBefore.height());
            CPPUNIT_ASSERT_MESSAGE(name, size.expandedTo(window.minimumSize()) == size);
            const QSize sizeRoom = rectRoom.size().shrunkBy(frame);
            if (sizeBefore.width() <= sizeRoom.width() && sizeBefore.height() <= sizeRoom.height())
                CPPUNIT_ASSERT_MESSAGE(name, size == sizeBefore);
            if (window.minimumWidth() <= sizeRoom.width()) {
                CPPUNIT_ASSERT_MESSAGE(name,
                                       rectFrame.left() >= rectRoom.left() && rectFrame.right() <= rectRoom.right());
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, rectRoom.left(), rectFrame.left());
            }
            if (window.minimumHeight() <= sizeRoom.height()) {
                CPPUNIT_ASSERT_MESSAGE(name,
                                       rectFrame.top() >= rectRoom.top() && rectFrame.bottom() <= rectRoom.bottom());
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, rectRoom.top(), rectFrame.top());
            }
            // A second fit moves and resizes nothing.
            const QRect rectAfter = window.geometry();
            CDialogScreenFit::Fit(window);
            CPPUNIT_ASSERT_MESSAGE(name, rectAfter == window.geometry());
        }
    }

    void testOptionsSheetShrinksOnSmallScreen()
    {
        CMainFixture fixture;
        fixture.OpenNew();
        Pump();
        auto pSheet =
            std::make_unique<CMainOptionPropertySheet>(fixture.Frame()->GetRibbonBar(), 28330, fixture.Frame(), 0);
        pSheet->SetNoApply();
        pSheet->SetListNavigation(200);
        CPPUNIT_ASSERT(pSheet->Create());
        const QSize sizeFull = pSheet->size();
        const QRect rectRoom(0, 0, sizeFull.width() - 50, sizeFull.height() - 80);
        SRoom room(rectRoom);
        pSheet->show();
        Pump();
        CheckFits(*pSheet, rectRoom, "options");
        QScrollArea* pScroll = CSheetScreenFit::GetPageScrollArea(*pSheet);
        CPPUNIT_ASSERT(pScroll);
        // Another page chosen in the list shows inside the scrolling area.
        CPPUNIT_ASSERT(pSheet->SetActivePage(1));
        Pump();
        CPPUNIT_ASSERT(pSheet->GetActivePage()->isVisible());
        CPPUNIT_ASSERT(pScroll->widget()->isAncestorOf(pSheet->GetActivePage()));
        pSheet->reject();
    }
};

// Extends the suite: the pool editor's tab strip is higher than its tab rectangles (it paints
// them down to its bottom edge); a click anywhere in a painted tab selects it.
void CSheetScreenFitTest::testTabsTakeClicksOverTheWholeStrip()
{
    QWidget parent;
    auto* pTabs = new CVelmoraxTabCtrl(&parent);
    pTabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 0px 8px; }"));
    for (const char* pszText : {"Calendars (1)", "Employee roles (0)", "Teams (0)", "Employees (2)"})
        pTabs->addTab(QString::fromLatin1(pszText));
    parent.resize(700, 80);
    pTabs->setGeometry(7, 7, 600, 60);
    parent.show();
    Pump();
    const int nTabBottom = pTabs->tabRect(0).bottom();
    CPPUNIT_ASSERT(nTabBottom < pTabs->height() - 6);
    const struct {
        int nTab;
        int y;
    } clicks[] = {{2, pTabs->height() - 3}, {1, nTabBottom + 2}, {3, pTabs->height() - 1}, {0, 1}, {2, nTabBottom}};
    for (const auto& click : clicks) {
        const QPoint pt(pTabs->tabRect(click.nTab).center().x(), click.y);
        QTest::mouseMove(pTabs, pt);
        if (click.nTab != pTabs->currentIndex())
            CPPUNIT_ASSERT_EQUAL(click.nTab, pTabs->GetHotTab());
        QTest::mouseClick(pTabs, Qt::LeftButton, Qt::NoModifier, pt);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(click.y), click.nTab, pTabs->currentIndex());
    }
}

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSheetScreenFitTest, "ShellDialogs");
