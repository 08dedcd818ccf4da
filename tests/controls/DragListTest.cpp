// The list whose rows can be dragged: a press selects the row under the pointer first, and
// a move of the drag distance with the button held tells the parent once that a row drag
// begins.
#include "controls/DragEditListCtrl.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QTest>
#include <cppunit/extensions/HelperMacros.h>

namespace
{
// Records the WM_COMMAND notification codes of its list, in arrival order.
class CDragParent : public QWidget, public CMessageWnd
{
public:
    CDragParent() : CMessageWnd(this)
    {
        OnMessage(WM_COMMAND, [this](quintptr wParam, qintptr) -> qintptr {
            m_codes.append(int((wParam >> 16) & 0xFFFF));
            return 0;
        });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    int Count(int nCode) const { return int(m_codes.count(nCode)); }
    QList<int> m_codes;
};

struct SDragList {
    SDragList()
    {
        pList = new CDragEditListCtrl(&parent);
        pList->SetDlgCtrlID(22500);
        pList->AddColumnString(QStringLiteral("Name"), 0, 0, 200, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        for (int i = 0; i < 6; ++i)
            pList->SetItemString(pList->AppendItem(), 0, QStringLiteral("Row %1").arg(i));
        pList->SetItemCountEx(pList->GetRowCount());
        parent.resize(300, 300);
        pList->setGeometry(0, 0, 300, 300);
        parent.show();
        QCoreApplication::processEvents();
    }
    QPoint RowPoint(int nRow) const
    {
        QRect rect;
        pList->GetItemRect(nRow, rect, 0);
        return rect.center() - pList->viewport()->geometry().topLeft();
    }
    void Move(const QPoint& point)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), pList->viewport()->mapToGlobal(QPointF(point)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pList->viewport(), &move);
    }
    CDragParent parent;
    CDragEditListCtrl* pList = nullptr;
};
} // namespace

class CDragListTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDragListTest);
    CPPUNIT_TEST(testPressSelectsAndDragBeginsOnce);
    CPPUNIT_TEST(testShortMoveBeginsNoDrag);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPressSelectsAndDragBeginsOnce()
    {
        SDragList t;
        const QPoint point = t.RowPoint(3);
        QTest::mousePress(t.pList->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        CPPUNIT_ASSERT_EQUAL(3, t.pList->GetSelectedItem());
        CPPUNIT_ASSERT_EQUAL(3, t.pList->GetDragRow());
        CPPUNIT_ASSERT_EQUAL(1, t.parent.Count(CVelmoraxListCtrlExt::LVEN_LBUTTONDOWN));
        const int d = QApplication::startDragDistance();
        for (int i = 1; i <= 4; ++i)
            t.Move(point + QPoint(0, i * d));
        CPPUNIT_ASSERT_EQUAL(1, t.parent.Count(CDragEditListCtrl::LVN_BEGINDRAG));
        CPPUNIT_ASSERT(t.pList->IsDragStarted());
        QTest::mouseRelease(t.pList->viewport(), Qt::LeftButton, Qt::NoModifier, point + QPoint(0, 4 * d));
        CPPUNIT_ASSERT_EQUAL(-1, t.pList->GetDragRow());
        // The next press starts afresh.
        QTest::mousePress(t.pList->viewport(), Qt::LeftButton, Qt::NoModifier, t.RowPoint(1));
        t.Move(t.RowPoint(1) + QPoint(0, 2 * d));
        CPPUNIT_ASSERT_EQUAL(2, t.parent.Count(CDragEditListCtrl::LVN_BEGINDRAG));
        QTest::mouseRelease(t.pList->viewport(), Qt::LeftButton, Qt::NoModifier, t.RowPoint(1));
    }

    void testShortMoveBeginsNoDrag()
    {
        SDragList t;
        const QPoint point = t.RowPoint(2);
        QTest::mousePress(t.pList->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        const int d = QApplication::startDragDistance();
        t.Move(point + QPoint(d / 2, 0));
        QTest::mouseRelease(t.pList->viewport(), Qt::LeftButton, Qt::NoModifier, point + QPoint(d / 2, 0));
        CPPUNIT_ASSERT_EQUAL(0, t.parent.Count(CDragEditListCtrl::LVN_BEGINDRAG));
        CPPUNIT_ASSERT_EQUAL(2, t.pList->GetSelectedItem());
        // A move without the button held begins nothing either.
        QMouseEvent move(QEvent::MouseMove, QPointF(point + QPoint(0, 5 * d)),
                         t.pList->viewport()->mapToGlobal(QPointF(point + QPoint(0, 5 * d))), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(t.pList->viewport(), &move);
        CPPUNIT_ASSERT_EQUAL(0, t.parent.Count(CDragEditListCtrl::LVN_BEGINDRAG));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDragListTest, "Lists");
