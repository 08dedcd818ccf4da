#include "controls/IconEditListCtrlExt.h"
#include "controls/ImageList.h"
#include "controls/MultiEditListCtrlExt.h"
#include "tests/QtGeometryTraits.h"
#include "tests/platform/WindowTestSupport.h"

#include <QHeaderView>
#include <QTest>

#include <random>

namespace
{
// Records the WM_COMMAND notification codes of its list, in arrival order.
class CTreeParent : public QWidget, public CMessageWnd
{
public:
    CTreeParent() : CMessageWnd(this)
    {
        OnMessage(WM_COMMAND, [this](quintptr wParam, qintptr) -> qintptr {
            m_codes.append(int((wParam >> 16) & 0xFFFF));
            return 0;
        });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    QList<int> m_codes;
};

// The owner of a check list: it records the codes like CTreeParent and holds the state,
// 1134 ticking the selected row and 1135 unticking it.
class CCheckParent : public CTreeParent
{
public:
    CCheckParent()
    {
        OnMessage(WM_COMMAND, [this](quintptr wParam, qintptr) -> qintptr {
            const int nCode = int((wParam >> 16) & 0xFFFF);
            m_codes.append(nCode);
            if (m_pList && (nCode == 1134 || nCode == 1135))
                m_pList->SetItemValue(m_pList->GetSelectedItem(), 0, nCode == 1134 ? 1 : 0);
            return 1;
        });
    }
    CIconEditListCtrlExt* m_pList = nullptr;
};

// A tree list with a number column and a name column; row texts begin with one blank per
// level, the first value is the image (-1 leaf, 0 closed, 1 open).
struct STreeList {
    STreeList()
    {
        pList = new CMultiEditListCtrlExt(&parent);
        pList->SetDlgCtrlID(22120);
        pList->AddColumnString(QStringLiteral("No."), 0, 0, 90, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        pList->AddColumnString(QStringLiteral("Name"), 1, 0, 150, CVelmoraxListCtrlExt::kindText, 3, true, false, 255);
        parent.resize(400, 300);
        pList->setGeometry(0, 0, 400, 300);
        parent.show();
    }
    int AddRow(int nLevel, int nImage, const QString& strNumber)
    {
        const int nRow = pList->AppendItem();
        pList->SetItemString(nRow, 0, QString(nLevel, u' ') + strNumber);
        pList->SetItemValue(nRow, 0, nImage);
        return nRow;
    }
    QPoint ViewportPoint(const QPoint& point) const { return point - pList->viewport()->geometry().topLeft(); }

    CTreeParent parent;
    CMultiEditListCtrlExt* pList = nullptr;
};
} // namespace

class CTreeListTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTreeListTest);
    CPPUNIT_TEST(testFirstColumnGeometry);
    CPPUNIT_TEST(testImageAndTextNeverOverlapOverGeneratedRows);
    CPPUNIT_TEST(testClickOnImageAsksToOpenOrClose);
    CPPUNIT_TEST(testKeysAskToOpenOrClose);
    CPPUNIT_TEST(testClickOnCheckImageTicksAndUnticks);
    CPPUNIT_TEST(testImageClickMovesTheEditRow);
    CPPUNIT_TEST(testRightAlignedTitleIsNotCutAtItsLeft);
    CPPUNIT_TEST_SUITE_END();

public:
    // Level 2: the text starts 34 pixels right of the cell's text start, the image 20 pixels
    // right of the cell's left edge plus 2; other positions keep the plain rectangles.
    void testFirstColumnGeometry()
    {
        STreeList t;
        const struct {
            const char* name;
            int nLevel;
        } cases[] = {{"level 0", 0}, {"level 1", 1}, {"level 2", 2}, {"level 5", 5}};
        for (const auto& c : cases) {
            const int nRow = t.AddRow(c.nLevel, 0, QStringLiteral("1"));
            QRect rectCell;
            t.pList->GetSubItemRect(nRow, t.pList->GetColumnIndex(0), CListCtrl::LVIR_BOUNDS, rectCell);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nLevel, t.pList->GetItemIndent(nRow));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, rectCell.left() + 4 + c.nLevel * 10 + 14,
                                         t.pList->GetCellTextRect(nRow, 0).left());
            const QRect rectImage = t.pList->GetCellImageRect(nRow, 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, rectCell.left() + 2 + c.nLevel * 10, rectImage.left());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QSize(16, 16), rectImage.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, rectCell.center().y(), rectImage.center().y());
            QRect rectName;
            t.pList->GetSubItemRect(nRow, t.pList->GetColumnIndex(1), CListCtrl::LVIR_BOUNDS, rectName);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, rectName.left() + 4, t.pList->GetCellTextRect(nRow, 1).left());
        }
    }

    // Whatever the level, the first column's text starts right of its image.
    void testImageAndTextNeverOverlapOverGeneratedRows()
    {
        STreeList t;
        std::mt19937 random(99);
        for (int n = 0; n < 200; ++n) {
            const int nLevel = int(random() % 8);
            const int nRow = t.AddRow(nLevel, int(random() % 3) - 1, QString::number(n + 1));
            const QRect rectImage = t.pList->GetCellImageRect(nRow, 0);
            const QRect rectText = t.pList->GetCellTextRect(nRow, 0);
            CPPUNIT_ASSERT_MESSAGE("row " + std::to_string(n), rectText.left() > rectImage.right());
        }
    }

    // A click on a closed row's image asks to open it, on an open row's image to close it;
    // a click on a leaf's image place asks nothing. On an image place no left-button
    // notification is sent; a click on a text sends one and asks nothing.
    void testClickOnImageAsksToOpenOrClose()
    {
        STreeList t;
        const int nClosed = t.AddRow(0, 0, QStringLiteral("1"));
        const int nOpen = t.AddRow(1, 1, QStringLiteral("2"));
        const int nLeaf = t.AddRow(2, -1, QStringLiteral("3"));
        QCoreApplication::processEvents();
        const struct {
            const char* name;
            int nRow;
            bool bOnImage;
            QList<int> codes;
        } cases[] = {
            {"closed row's image", nClosed, true, {CVelmoraxListCtrlExt::LVEN_EXPAND}},
            {"open row's image", nOpen, true, {CVelmoraxListCtrlExt::LVEN_COLLAPSE}},
            {"leaf's image place", nLeaf, true, {}},
            {"closed row's text", nClosed, false, {CVelmoraxListCtrlExt::LVEN_LBUTTONDOWN}},
        };
        for (const auto& c : cases) {
            t.parent.m_codes.clear();
            const QPoint point = c.bOnImage ? t.pList->GetCellImageRect(c.nRow, 0).center()
                                            : t.pList->GetCellTextRect(c.nRow, 1).center();
            QTest::mouseClick(t.pList->viewport(), Qt::LeftButton, Qt::NoModifier, t.ViewportPoint(point));
            QList<int> codes;
            for (int nCode : t.parent.m_codes) {
                if (nCode == CVelmoraxListCtrlExt::LVEN_EXPAND || nCode == CVelmoraxListCtrlExt::LVEN_COLLAPSE ||
                    nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDOWN)
                    codes.append(nCode);
            }
            CPPUNIT_ASSERT_MESSAGE(c.name, codes == c.codes);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nRow, t.pList->GetSelectedItem());
        }
    }

    // The plain icon list as a check list: a click on the drawn image of an unticked row
    // selects it and sends 1134, on a ticked row 1135; the owner sets the image, so clicks
    // tick and untick without opening a cell editor. Rows showing other images, and clicks
    // beside the image, send neither.
    void testClickOnCheckImageTicksAndUnticks()
    {
        CCheckParent parent;
        auto* pList = new CIconEditListCtrlExt(&parent);
        parent.m_pList = pList;
        pList->SetDlgCtrlID(17230);
        pList->AddColumnString(QStringLiteral("No."), 0, 0, 90, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        pList->AddColumnString(QStringLiteral("Name"), 1, 0, 150, CVelmoraxListCtrlExt::kindText, 3, true, false, 255);
        parent.resize(400, 300);
        pList->setGeometry(0, 0, 400, 300);
        parent.show();
        for (int nImage : {0, 1, 2, 3}) {
            const int nRow = pList->AppendItem();
            pList->SetItemString(nRow, 0, QStringLiteral(" %1").arg(nRow + 1));
            pList->SetItemValue(nRow, 0, nImage);
        }
        QCoreApplication::processEvents();
        auto click = [pList](const QPoint& point) {
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier,
                              point - pList->viewport()->geometry().topLeft());
        };
        const struct {
            const char* name;
            int nRow;
            bool bOnImage;
            int nCode; // 0: none
        } cases[] = {
            {"unticked row's image", 0, true, 1134}, {"ticked row's image", 1, true, 1135},
            {"the same again", 1, true, 1134},       {"partly ticked image", 2, true, 0},
            {"image without rows", 3, true, 0},      {"a row's text", 0, false, 0},
        };
        for (const auto& c : cases) {
            parent.m_codes.clear();
            const int nBefore = pList->GetItemValue(c.nRow, 0);
            click(c.bOnImage ? pList->GetCellImageRect(c.nRow, 0).center()
                             : pList->GetCellTextRect(c.nRow, 1).center());
            const bool bTick = parent.m_codes.contains(1134);
            const bool bUntick = parent.m_codes.contains(1135);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nCode == 1134, bTick);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nCode == 1135, bUntick);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nRow, pList->GetSelectedItem());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bOnImage && c.nCode ? 1 - nBefore : nBefore,
                                         pList->GetItemValue(c.nRow, 0));
            if (c.nCode != 0)
                CPPUNIT_ASSERT_MESSAGE(c.name, pList->GetEditingColumn() == nullptr);
        }
        CPPUNIT_ASSERT_EQUAL(1, pList->GetItemValue(0, 0));
    }

    // The row whose image was clicked is the edit row: Up and Down go on from it, whichever
    // row was the edit row before; still no editor opens.
    void testImageClickMovesTheEditRow()
    {
        CCheckParent parent;
        auto* pList = new CIconEditListCtrlExt(&parent);
        parent.m_pList = pList;
        pList->AddColumnString(QStringLiteral("No."), 0, 0, 90, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        pList->AddColumnString(QStringLiteral("Name"), 1, 0, 150, CVelmoraxListCtrlExt::kindText, 3, true, false, 255);
        parent.resize(400, 300);
        pList->setGeometry(0, 0, 400, 300);
        parent.show();
        for (int nRow = 0; nRow < 6; ++nRow) {
            pList->AppendItem();
            pList->SetItemString(nRow, 0, QStringLiteral(" %1").arg(nRow + 1));
            pList->SetItemValue(nRow, 0, nRow % 2);
        }
        QCoreApplication::processEvents();
        const struct {
            const char* name;
            int nEditBefore; // -1: none
            int nClicked;
            Qt::Key key;
            int nExpected;
        } cases[] = {
            {"down from a clicked row, no edit row before", -1, 3, Qt::Key_Down, 4},
            {"up from a clicked row below the edit row", 0, 4, Qt::Key_Up, 3},
            {"down from a clicked row above the edit row", 5, 1, Qt::Key_Down, 2},
        };
        for (const auto& c : cases) {
            if (c.nEditBefore >= 0)
                pList->EditCell(c.nEditBefore, 1);
            else
                pList->m_nEditItem = -1;
            pList->EndEdit(true);
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier,
                              pList->GetCellImageRect(c.nClicked, 0).center() -
                                  pList->viewport()->geometry().topLeft());
            CPPUNIT_ASSERT_MESSAGE(c.name, pList->GetEditingColumn() == nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nClicked, pList->GetSelectedItem());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nClicked, pList->m_nEditItem);
            QTest::keyClick(pList, c.key);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpected, pList->GetSelectedItem());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpected, pList->m_nEditItem);
            pList->EndEdit(false);
        }
    }

    // Keypad "+" opens only a closed row, keypad "-" closes only an open one, Space toggles;
    // a leaf asks nothing; the keys are taken in every case.
    void testKeysAskToOpenOrClose()
    {
        STreeList t;
        const int nClosed = t.AddRow(0, 0, QStringLiteral("1"));
        const int nOpen = t.AddRow(0, 1, QStringLiteral("2"));
        const int nLeaf = t.AddRow(1, -1, QStringLiteral("3"));
        const struct {
            const char* name;
            int nRow;
            int nKey;
            Qt::KeyboardModifiers modifiers;
            int nCode; // 0: none
        } cases[] = {
            {"+ on closed", nClosed, Qt::Key_Plus, Qt::KeypadModifier, CVelmoraxListCtrlExt::LVEN_EXPAND},
            {"+ on open", nOpen, Qt::Key_Plus, Qt::KeypadModifier, 0},
            {"- on open", nOpen, Qt::Key_Minus, Qt::KeypadModifier, CVelmoraxListCtrlExt::LVEN_COLLAPSE},
            {"- on closed", nClosed, Qt::Key_Minus, Qt::KeypadModifier, 0},
            {"space on closed", nClosed, Qt::Key_Space, Qt::NoModifier, CVelmoraxListCtrlExt::LVEN_EXPAND},
            {"space on open", nOpen, Qt::Key_Space, Qt::NoModifier, CVelmoraxListCtrlExt::LVEN_COLLAPSE},
            {"space on a leaf", nLeaf, Qt::Key_Space, Qt::NoModifier, 0},
        };
        for (const auto& c : cases) {
            t.pList->SetSelectedItem(c.nRow);
            t.parent.m_codes.clear();
            CPPUNIT_ASSERT_MESSAGE(c.name, t.pList->OnTreeKey(c.nKey, c.modifiers));
            const QList<int> expected = c.nCode ? QList<int>{c.nCode} : QList<int>{};
            CPPUNIT_ASSERT_MESSAGE(c.name, t.parent.m_codes == expected);
        }
        // The main keyboard's "+" is no tree key.
        CPPUNIT_ASSERT(!t.pList->OnTreeKey(Qt::Key_Plus, Qt::NoModifier));
        // Through the widget: keypad "+" on the closed row.
        t.pList->setFocus();
        t.pList->SetSelectedItem(nClosed);
        t.parent.m_codes.clear();
        QTest::keyClick(t.pList, Qt::Key_Plus, Qt::KeypadModifier);
        CPPUNIT_ASSERT(t.parent.m_codes.contains(CVelmoraxListCtrlExt::LVEN_EXPAND));
    }

    // A right-aligned title wider than its column is cut at its end: the column's left
    // margin stays as it is without a title, so no letter is cut at the left.
    void testRightAlignedTitleIsNotCutAtItsLeft()
    {
        QWidget parent;
        auto* pList = new CVelmoraxListCtrlExt(&parent);
        pList->AddColumnString(QStringLiteral("No."), 0, 0, 60, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        pList->AddColumnString(QStringLiteral("Duration of the work"), 1, CListCtrl::LVCFMT_RIGHT, 48,
                               CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        pList->setGeometry(0, 0, 300, 100);
        parent.resize(300, 100);
        parent.show();
        QCoreApplication::processEvents();
        QHeaderView* pHeader = &pList->GetHeader();
        const int nLeft = pHeader->sectionViewportPosition(1);
        auto grabSection = [&]() {
            QImage image(pHeader->viewport()->size(), QImage::Format_RGB32);
            pHeader->viewport()->render(&image);
            return image.copy(QRect(nLeft, 0, pHeader->sectionSize(1), image.height()));
        };
        const QImage imageTitled = grabSection();
        pList->SetColumnTitle(1, QString());
        QCoreApplication::processEvents();
        const QImage imageBlank = grabSection();
        int nDiffering = 0;
        for (int y = 0; y < imageTitled.height(); ++y) {
            for (int x = 1; x < 4; ++x)
                nDiffering += imageTitled.pixel(x, y) != imageBlank.pixel(x, y) ? 1 : 0;
        }
        VELM_ASSERT_PAINT(imageTitled, "right-aligned-title", nDiffering == 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTreeListTest, "Lists");
