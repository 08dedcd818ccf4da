#include "controls/Resize.h"
#include "controls/WindowPlacement.h"
#include "platform/ui/DialogItem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cppunit/extensions/HelperMacros.h>

#include <array>
#include <vector>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}

std::string Describe(const RECT& rect)
{
    return Std(QStringLiteral("%1,%2,%3,%4").arg(rect.left).arg(rect.top).arg(rect.right).arg(rect.bottom));
}

std::string Describe(const QRect& rect)
{
    return Std(QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
}

QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}
} // namespace

class CResizeTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResizeTest);
    CPPUNIT_TEST(testAnchors);
    CPPUNIT_TEST(testMinimumSizeAndItems);
    CPPUNIT_TEST(testRefreshAndForce);
    CPPUNIT_TEST(testParsePlacement);
    CPPUNIT_TEST(testScaling);
    CPPUNIT_TEST(testFitting);
    CPPUNIT_TEST(testPlacementRoundTrip);
    CPPUNIT_TEST(testPlacementFittedToWorkArea);
    CPPUNIT_TEST(testNestedOwnerPaintsAfterItsParentsBatch);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAnchors()
    {
        using Factors = std::array<float, 4>;
        struct SCase {
            const char* pszName;
            std::vector<Factors> anchors;
            std::vector<QSize> growths;
            QRect rectExpected;
        };
        // The control starts at 10,20 with 100 x 30 in an owner of 400 x 300.
        const SCase cases[] = {
            {"not anchored to any edge", {{0, 0, 0, 0}}, {{50, 40}}, QRect(10, 20, 100, 30)},
            {"stretches with the width", {{0, 0, 1, 0}}, {{50, 40}}, QRect(10, 20, 150, 30)},
            {"anchored twice stretches both ways", {{0, 0, 1, 0}, {0, 0, 0, 1}}, {{50, 40}}, QRect(10, 20, 150, 70)},
            {"follows the lower right corner", {{1, 1, 1, 1}}, {{50, 40}}, QRect(60, 60, 100, 30)},
            {"half of 101 moves the window by 50", {{0.5f, 0, 0.5f, 0}}, {{101, 0}}, QRect(60, 20, 100, 30)},
            {"the next growth starts from 50.5", {{0.5f, 0, 0.5f, 0}}, {{101, 0}, {101, 0}}, QRect(111, 20, 100, 30)},
            {"bottom half stretches", {{0, 0.5f, 0, 1}}, {{0, 40}, {0, 40}}, QRect(10, 60, 100, 70)},
        };
        for (const SCase& c : cases) {
            QWidget owner;
            owner.resize(400, 300);
            auto* pControl = new QWidget(&owner);
            SetDlgCtrlID(pControl, 100);
            pControl->setGeometry(10, 20, 100, 30);
            CResize resize(&owner, 1);
            resize.Init();
            for (const Factors& factors : c.anchors)
                resize.SetAnchor(100, factors[0], factors[1], factors[2], factors[3]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), resize.GetItemCount());
            for (const QSize& growth : c.growths) {
                owner.resize(owner.size() + growth);
                resize.Resize(false);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Describe(c.rectExpected), Describe(pControl->geometry()));
        }
    }

    void testMinimumSizeAndItems()
    {
        QWidget owner;
        owner.resize(320, 240);
        auto* pButton = new QWidget(&owner);
        SetDlgCtrlID(pButton, 1);
        CResize resize(&owner, 1);
        QSize sizeMin(10, 10);
        resize.OnGetMinMaxInfo(sizeMin);
        CPPUNIT_ASSERT_EQUAL(Describe(QRect(QPoint(), QSize(10, 10))), Describe(QRect(QPoint(), sizeMin)));
        resize.Init();
        resize.OnGetMinMaxInfo(sizeMin);
        CPPUNIT_ASSERT_EQUAL(Describe(QRect(0, 0, 320, 240)), Describe(QRect(QPoint(), sizeMin)));
        CPPUNIT_ASSERT(owner.minimumSize() == QSize(320, 240));
        // Only the owner's own controls can be anchored.
        resize.SetAnchor(999, 1, 1, 1, 1);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), resize.GetItemCount());
        resize.SetAnchor(1, 1, 1, 1, 1);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), resize.GetItemCount());
        // Initialising again starts over.
        resize.Init();
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), resize.GetItemCount());
        // A control that went away is skipped.
        resize.SetAnchor(1, 1, 1, 1, 1);
        delete pButton;
        owner.resize(400, 300);
        resize.Resize(false);
    }

    void testRefreshAndForce()
    {
        QWidget owner;
        owner.resize(400, 300);
        auto* pControl = new QWidget(&owner);
        SetDlgCtrlID(pControl, 7);
        pControl->setGeometry(10, 10, 50, 20);
        CResize resize(&owner, 1);
        resize.Init();
        resize.SetAnchor(7, 1, 0, 1, 0);

        // The owner moved the control itself and says so: the layout continues from there.
        pControl->move(30, 40);
        resize.RefreshItemRects();
        owner.resize(410, 300);
        resize.Resize(false);
        CPPUNIT_ASSERT_EQUAL(Describe(QRect(40, 40, 50, 20)), Describe(pControl->geometry()));

        // Without a size change only a forced layout puts the control back to its item.
        pControl->move(0, 0);
        resize.Resize(false);
        CPPUNIT_ASSERT_EQUAL(Describe(QRect(0, 0, 50, 20)), Describe(pControl->geometry()));
        resize.Resize(true);
        CPPUNIT_ASSERT_EQUAL(Describe(QRect(40, 40, 50, 20)), Describe(pControl->geometry()));
    }

    void testParsePlacement()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            bool bParses;
            int nDpi;
            RECT rect;
            quint32 nShowCmd;
        };
        const SCase cases[] = {
            {"ten numbers, older form", u"0,1,-1,-1,-1,-1,100,200,700,650", true, 0, {100, 200, 700, 650}, 1},
            {"eleven numbers", u"2,3,-32000,-32000,-1,-1,100,200,700,650,120", true, 120, {100, 200, 700, 650}, 3},
            {"three numbers", u"0,1,2", false, 0, {}, 0},
            {"no numbers", u"Placement", false, 0, {}, 0},
            {"empty", u"", false, 0, {}, 0},
            {"nine numbers", u"0,1,-1,-1,-1,-1,100,200,700", false, 0, {}, 0},
            {"twelve numbers, the last ignored",
             u"0,1,-1,-1,-1,-1,100,200,700,650,96,7",
             true,
             96,
             {100, 200, 700, 650},
             1},
            {"eleven numbers, resolution 0", u"0,3,-1,-1,-1,-1,100,200,700,650,0", true, 0, {100, 200, 700, 650}, 3},
        };
        for (const SCase& c : cases) {
            SWindowPlacement placement;
            int nDpi = -7;
            const bool bParses = CResize::ParsePlacement(QString::fromUtf16(c.pszText), placement, nDpi);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bParses, bParses);
            // The resolution is unknown unless the text gives it, also when the text is unreadable.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nDpi, nDpi);
            if (!bParses)
                continue;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Describe(c.rect), Describe(placement.rcNormalPosition));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nShowCmd, placement.showCmd);
        }
        SWindowPlacement placement;
        placement.flags = 2;
        placement.showCmd = 3;
        placement.rcNormalPosition = {-5, 7, 905, 607};
        const QString strText = FormatWindowPlacement(placement, 144);
        CPPUNIT_ASSERT_EQUAL(std::string("2,3,-1,-1,-1,-1,-5,7,905,607,144"), Std(strText));
        SWindowPlacement back;
        int nDpi = 0;
        CPPUNIT_ASSERT(CResize::ParsePlacement(strText, back, nDpi));
        CPPUNIT_ASSERT_EQUAL(Std(strText), Std(FormatWindowPlacement(back, nDpi)));
    }

    void testScaling()
    {
        struct SCase {
            const char* pszName;
            RECT rect;
            int nSaved;
            int nCurrent;
            RECT rectExpected;
        };
        const SCase cases[] = {
            {"96 to 144", {100, 200, 700, 650}, 96, 144, {150, 300, 1050, 975}},
            {"older form is not scaled", {100, 200, 700, 650}, 0, 144, {100, 200, 700, 650}},
            {"same resolution", {100, 200, 700, 650}, 96, 96, {100, 200, 700, 650}},
            {"halves away from zero", {2, -2, 6, -6}, 96, 120, {3, -3, 8, -8}},
            {"144 to 96", {150, 300, 1051, 975}, 144, 96, {100, 200, 701, 650}},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Describe(c.rectExpected),
                                         Describe(ScalePlacementRect(c.rect, c.nSaved, c.nCurrent)));
        }
    }

    void testFitting()
    {
        struct SCase {
            const char* pszName;
            RECT rect;
            QSize sizeMin;
            RECT rectExpected;
        };
        const QRect rectWork(0, 0, 1920, 1032);
        const SCase cases[] = {
            {"inside stays", {100, 100, 900, 700}, QSize(), {100, 100, 900, 700}},
            {"beyond the right edge moves left", {1500, 100, 2100, 700}, QSize(), {1320, 100, 1920, 700}},
            {"beyond the bottom moves up", {100, 800, 900, 1200}, QSize(), {100, 632, 900, 1032}},
            {"left of the area moves right", {-300, 10, 500, 400}, QSize(), {0, 10, 800, 400}},
            {"larger than the area is cut", {200, 100, 2400, 1400}, QSize(), {0, 0, 1920, 1032}},
            {"a minimum does not widen", {300, 100, 900, 700}, QSize(2000, 0), {300, 100, 900, 700}},
            {"minimum wider than the area", {300, 100, 2500, 700}, QSize(2000, 0), {0, 100, 2000, 700}},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Describe(c.rectExpected),
                                         Describe(FitRectToWorkArea(c.rect, rectWork, c.sizeMin)));
        }
        CPPUNIT_ASSERT_EQUAL(Describe(RECT{-50, -50, 5000, 5000}),
                             Describe(FitRectToWorkArea({-50, -50, 5000, 5000}, QRect())));
    }

    void testPlacementRoundTrip()
    {
        const QRect rectWork = WorkArea();
        const int nDpi = GetScreenDpi();
        CPPUNIT_ASSERT(nDpi > 0);
        const QString strText = QStringLiteral("0,1,-1,-1,-1,-1,%1,%2,%3,%4,%5")
                                    .arg(rectWork.left() + 40)
                                    .arg(rectWork.top() + 30)
                                    .arg(rectWork.left() + 440)
                                    .arg(rectWork.top() + 330)
                                    .arg(nDpi);
        QWidget window;
        CPPUNIT_ASSERT(SetWindowPlacementText(&window, strText));
        CPPUNIT_ASSERT_EQUAL(Std(strText), Std(GetWindowPlacementText(&window)));

        // A text that does not parse leaves the window alone.
        CPPUNIT_ASSERT(!SetWindowPlacementText(&window, QStringLiteral("0,1,2")));
        CPPUNIT_ASSERT_EQUAL(Std(strText), Std(GetWindowPlacementText(&window)));
    }

    void testPlacementFittedToWorkArea()
    {
        const QRect rectWork = WorkArea();
        // Saved on a larger screen: wider and taller than this work area, and beyond it.
        const QString strText = QStringLiteral("0,1,-1,-1,-1,-1,%1,%2,%3,%4,%5")
                                    .arg(rectWork.left() + 100)
                                    .arg(rectWork.top() + 50)
                                    .arg(rectWork.left() + 100 + rectWork.width() + 500)
                                    .arg(rectWork.top() + 50 + 300)
                                    .arg(GetScreenDpi());
        QWidget window;
        CPPUNIT_ASSERT(SetWindowPlacementText(&window, strText));
        CPPUNIT_ASSERT_EQUAL(Describe(QRect(rectWork.left(), rectWork.top() + 50, rectWork.width(), 300)),
                             Describe(window.geometry()));

        // An owner never becomes smaller than its minimum; the minimum may exceed the area.
        QWidget owner;
        owner.resize(rectWork.width() + 100, 200);
        CResize resize(&owner, 1);
        resize.Init();
        resize.SetWindowPlacementText(QStringLiteral("0,1,-1,-1,-1,-1,%1,%2,%3,%4")
                                          .arg(rectWork.left() + 10)
                                          .arg(rectWork.top() + 10)
                                          .arg(rectWork.left() + 110)
                                          .arg(rectWork.top() + 60));
        CPPUNIT_ASSERT_EQUAL(Describe(QRect(rectWork.left(), rectWork.top() + 10, rectWork.width() + 100, 200)),
                             Describe(owner.geometry()));
    }
    // A sheet anchored in a dialog is itself an owner: the dialog's batch resizes it while the
    // dialog's updates are off, and the sheet's own batch runs then. Afterwards both must paint.
    void testNestedOwnerPaintsAfterItsParentsBatch()
    {
        QWidget dialog;
        dialog.resize(400, 300);
        auto* pSheet = new QWidget(&dialog);
        SetDlgCtrlID(pSheet, 100);
        pSheet->setGeometry(10, 10, 200, 100);
        auto* pPage = new QWidget(pSheet);
        SetDlgCtrlID(pPage, 200);
        pPage->setGeometry(5, 5, 190, 90);
        CResize resizeSheet(pSheet, 1);
        resizeSheet.Init();
        resizeSheet.SetAnchor(200, 0, 0, 1, 1);
        CResize resizeDialog(&dialog, 1);
        resizeDialog.Init();
        resizeDialog.SetAnchor(100, 0, 0, 1, 1);
        // The sheet's batch runs inside the dialog's, as its resize event would run it.
        dialog.setUpdatesEnabled(false);
        dialog.resize(500, 400);
        pSheet->resize(300, 200);
        resizeSheet.Resize(false);
        dialog.setUpdatesEnabled(true);
        resizeDialog.Resize(false);
        resizeSheet.Resize(false);
        CPPUNIT_ASSERT(dialog.updatesEnabled());
        CPPUNIT_ASSERT_MESSAGE("the sheet paints again", pSheet->updatesEnabled());
        CPPUNIT_ASSERT_MESSAGE("the page paints again", pPage->updatesEnabled());
        CPPUNIT_ASSERT_EQUAL(Describe(QRect(5, 5, 290, 190)), Describe(pPage->geometry()));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResizeTest, "Dialogs");
