#include "platform/ui/ListCtrl.h"
#include "tests/QtGeometryTraits.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QScrollBar>

#include <cppunit/extensions/HelperMacros.h>

#include <set>

namespace
{
// Records which rows were asked for and drawn.
class CCountingList : public CListCtrl
{
public:
    QString GetItemText(int nItem, int nSubItem) const override
    {
        return QStringLiteral("row %1 col %2").arg(nItem).arg(nSubItem);
    }
    void DrawCell(QPainter* pPainter, int nItem, int nSubItem, const QRect& rectCell, bool bSelected) override
    {
        m_rowsDrawn.insert(nItem);
        ++m_nCellsDrawn;
        CListCtrl::DrawCell(pPainter, nItem, nSubItem, rectCell, bSelected);
    }
    void Paint()
    {
        m_rowsDrawn.clear();
        m_nCellsDrawn = 0;
        (void)grab();
    }

    std::set<int> m_rowsDrawn;
    int m_nCellsDrawn = 0;
};
} // namespace

class CListCtrlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CListCtrlTest);
    CPPUNIT_TEST(testOnlyVisibleRowsArePainted);
    CPPUNIT_TEST(testShownColumnsAndOrder);
    CPPUNIT_TEST(testQueriesAgainstPlainGeometry);
    CPPUNIT_TEST_SUITE_END();

public:
    void testOnlyVisibleRowsArePainted()
    {
        CCountingList list;
        list.InsertColumn(0, QStringLiteral("Name"), CListCtrl::LVCFMT_LEFT, 120);
        list.InsertColumn(1, QStringLiteral("Start"), CListCtrl::LVCFMT_RIGHT, 80);
        list.SetRowHeight(20);
        list.SetItemCountEx(100000);
        list.resize(300, 240);
        list.show();
        QApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(100000, list.GetItemCount());

        const int nPerPage = list.GetCountPerPage();
        CPPUNIT_ASSERT(nPerPage > 0 && nPerPage < 20);
        list.Paint();
        CPPUNIT_ASSERT(!list.m_rowsDrawn.empty());
        CPPUNIT_ASSERT_EQUAL(0, *list.m_rowsDrawn.begin());
        // Whole rows of the page plus the one cut at the bottom, two cells each.
        CPPUNIT_ASSERT(*list.m_rowsDrawn.rbegin() <= nPerPage);
        CPPUNIT_ASSERT(list.m_nCellsDrawn <= 2 * (nPerPage + 1));

        CPPUNIT_ASSERT(list.EnsureVisible(50000, false));
        const int nTop = list.GetTopIndex();
        CPPUNIT_ASSERT_EQUAL(50000 - nPerPage + 1, nTop);
        list.Paint();
        CPPUNIT_ASSERT(*list.m_rowsDrawn.begin() >= nTop);
        CPPUNIT_ASSERT(*list.m_rowsDrawn.rbegin() <= nTop + nPerPage);
        CPPUNIT_ASSERT(list.m_rowsDrawn.count(50000) == 1);
        CPPUNIT_ASSERT(list.m_nCellsDrawn <= 2 * (nPerPage + 1));
    }

    void testShownColumnsAndOrder()
    {
        CCountingList list;
        for (int nCol = 0; nCol < 4; ++nCol)
            CPPUNIT_ASSERT_EQUAL(nCol,
                                 list.InsertColumn(nCol, QString::number(nCol), CListCtrl::LVCFMT_LEFT, 50 + nCol));
        list.SetItemCountEx(10);
        list.resize(400, 200);
        list.show();
        QApplication::processEvents();

        CPPUNIT_ASSERT(list.SetColumnOrderArray({2, 0, 3, 1}));
        CPPUNIT_ASSERT((list.GetColumnOrderArray() == QList<int>{2, 0, 3, 1}));
        CPPUNIT_ASSERT(!list.SetColumnOrderArray({2, 2, 3, 1}));
        CPPUNIT_ASSERT(!list.SetColumnOrderArray({0, 1}));

        CPPUNIT_ASSERT(list.ShowColumn(0, false));
        QRect rect;
        CPPUNIT_ASSERT(!list.GetSubItemRect(1, 0, CListCtrl::LVIR_BOUNDS, rect));
        // Shown in display order 2, 3, 1: column 3 follows column 2 directly.
        QRect rect2;
        QRect rect3;
        CPPUNIT_ASSERT(list.GetSubItemRect(1, 2, CListCtrl::LVIR_BOUNDS, rect2));
        CPPUNIT_ASSERT(list.GetSubItemRect(1, 3, CListCtrl::LVIR_BOUNDS, rect3));
        CPPUNIT_ASSERT_EQUAL(rect2.right() + 1, rect3.left());
        CPPUNIT_ASSERT(list.GetItemRect(1, rect, CListCtrl::LVIR_BOUNDS));
        CPPUNIT_ASSERT_EQUAL(52 + 53 + 51, rect.width());
        list.Paint();
        // Three shown columns of every row in view, the last one perhaps cut.
        const int nRowsInView = std::min(10, (list.viewport()->height() + list.GetRowHeight() - 1) / list.GetRowHeight());
        CPPUNIT_ASSERT_EQUAL(3 * nRowsInView, list.m_nCellsDrawn);

        CPPUNIT_ASSERT(list.ShowColumn(0, true));
        CPPUNIT_ASSERT_EQUAL(50, list.GetColumnWidth(0));
        list.SetImageWidth(16);
        QRect rectIcon;
        QRect rectLabel;
        CPPUNIT_ASSERT(list.GetItemRect(0, rectIcon, CListCtrl::LVIR_ICON));
        CPPUNIT_ASSERT(list.GetItemRect(0, rectLabel, CListCtrl::LVIR_LABEL));
        CPPUNIT_ASSERT_EQUAL(16, rectIcon.width());
        CPPUNIT_ASSERT_EQUAL(rectIcon.right() + 1, rectLabel.left());
        CPPUNIT_ASSERT(list.GetSubItemRect(0, 2, CListCtrl::LVIR_BOUNDS, rect2));
        CPPUNIT_ASSERT_EQUAL(rect2.left(), rectIcon.left());
    }

    // Top index, page size, row rectangles and hit tests against plain arithmetic over
    // random list sizes, row heights and scroll positions.
    void testQueriesAgainstPlainGeometry()
    {
        QRandomGenerator random(4400);
        CCountingList list;
        list.InsertColumn(0, QStringLiteral("A"), CListCtrl::LVCFMT_LEFT, 90);
        list.InsertColumn(1, QStringLiteral("B"), CListCtrl::LVCFMT_CENTER, 70);
        list.show();
        for (int nCase = 0; nCase < 60; ++nCase) {
            const int nRows = random.bounded(0, 5000);
            const int nHeight = random.bounded(12, 40);
            list.SetRowHeight(nHeight);
            list.SetItemCountEx(nRows);
            list.resize(random.bounded(150, 400), random.bounded(80, 500));
            QApplication::processEvents();
            const int nView = list.viewport()->height();
            const int nPerPage = nView / nHeight;
            CPPUNIT_ASSERT_EQUAL(nPerPage, list.GetCountPerPage());
            if (nRows == 0) {
                CPPUNIT_ASSERT_EQUAL(0, list.GetTopIndex());
                continue;
            }
            const int nTarget = random.bounded(0, nRows);
            const bool bPartial = random.bounded(2) == 1;
            const int nTopBefore = list.GetTopIndex();
            CPPUNIT_ASSERT(list.EnsureVisible(nTarget, bPartial));
            const int nTop = list.GetTopIndex();
            CPPUNIT_ASSERT_EQUAL(list.verticalScrollBar()->value(), nTop);
            // Plain rule: the row is wholly in view (or partly, when that was enough); the
            // view does not move when the row was already in view.
            const int nHeaderTop = list.viewport()->geometry().top();
            QRect rect;
            CPPUNIT_ASSERT(list.GetItemRect(nTarget, rect, CListCtrl::LVIR_BOUNDS));
            CPPUNIT_ASSERT_EQUAL(nHeaderTop + (nTarget - nTop) * nHeight, rect.top());
            const bool bWhole = rect.top() >= nHeaderTop && rect.bottom() < nHeaderTop + nView;
            const bool bSome = rect.bottom() >= nHeaderTop && rect.top() < nHeaderTop + nView;
            CPPUNIT_ASSERT(bPartial ? bSome : (bWhole || nPerPage == 0));
            if (nTarget >= nTopBefore && nTarget < nTopBefore + nPerPage)
                CPPUNIT_ASSERT_EQUAL(nTopBefore, nTop);
            if (bWhole)
                CPPUNIT_ASSERT_EQUAL(nTarget, list.HitTest(rect.center()));
            CPPUNIT_ASSERT_EQUAL(-1, list.HitTest(QPoint(5, nHeaderTop - 1)));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CListCtrlTest, "Dialogs");
