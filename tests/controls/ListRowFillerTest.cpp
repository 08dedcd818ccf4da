// Rows written when first needed: a row given a source is written by the list's filler the
// first time one of its cells is read, written, drawn, sorted or edited, so that every
// answer equals the one of the row written at once.
#include "controls/IconEditListCtrlExt.h"
#include "platform/InvalidArgException.h"
#include "tests/platform/WindowTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace
{
// The row's number, from which the filler writes "name N" and N x 10 into the cells.
class CNumberSource : public CVelmoraxListCtrlExt::CRowSource
{
public:
    explicit CNumberSource(int nNumber, int nIndent = 0) : m_nNumber(nNumber) { m_nIndent = nIndent; }
    int m_nNumber;
};

void WriteRow(CVelmoraxListCtrlExt& list, int nRow, int nNumber, int nIndent)
{
    list.SetItemString(nRow, 0, QString(nIndent, QLatin1Char(' ')) + QStringLiteral("name %1").arg(nNumber));
    list.SetItemString(nRow, 1, QString::number(nNumber * 10));
    list.SetItemValue(nRow, 0, nNumber % 3);
}

// A list of two columns and the rows, each row left to its source (bLazy) or written at once.
void MakeRows(CIconEditListCtrlExt& list, int nRows, bool bLazy, std::vector<int>* pFilled = nullptr)
{
    list.AddColumnString(QStringLiteral("Name"), 0, 0, 120, CVelmoraxListCtrlExt::kindText, 3, true, false, 255);
    list.AddColumnString(QStringLiteral("Value"), 1, 1, 80, CVelmoraxListCtrlExt::kindInteger, 3, true, false, 255);
    list.SetRowFiller([&list, pFilled](int nRow, const CVelmoraxListCtrlExt::CRowSource& source) {
        const auto& number = static_cast<const CNumberSource&>(source);
        if (pFilled)
            pFilled->push_back(nRow);
        WriteRow(list, nRow, number.m_nNumber, number.m_nIndent);
    });
    for (int i = 0; i < nRows; ++i) {
        const int nRow = list.AppendItem();
        list.SetItemData(nRow, quint64(i));
        if (bLazy)
            list.SetRowSource(nRow, std::make_unique<CNumberSource>(i, i % 4));
        else
            WriteRow(list, nRow, i, i % 4);
    }
}
} // namespace

class CListRowFillerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CListRowFillerTest);
    CPPUNIT_TEST(testEachAccessWritesTheRowOnce);
    CPPUNIT_TEST(testWriteIntoPendingRowKeepsTheWrite);
    CPPUNIT_TEST(testRowsMoveWithTheirSources);
    CPPUNIT_TEST(testRandomAccessesEqualRowsWrittenAtOnce);
    CPPUNIT_TEST(testCellsMadeWhenRowFirstReached);
    CPPUNIT_TEST_SUITE_END();

public:
    // Reading a text, a value, the list-view's text, the image, the indent of a written row,
    // and drawing: each writes a pending row once; the data and the indent of a pending row
    // are known without writing it.
    void testEachAccessWritesTheRowOnce()
    {
        struct SCase {
            const char* name;
            std::function<void(CIconEditListCtrlExt&, int)> access;
            bool bWrites;
        };
        const SCase cases[] = {
            {"item string", [](CIconEditListCtrlExt& l, int r) { (void)l.GetItemString(r, 1); }, true},
            {"item value", [](CIconEditListCtrlExt& l, int r) { (void)l.GetItemValue(r, 0); }, true},
            {"item text", [](CIconEditListCtrlExt& l, int r) { (void)l.GetItemText(r, 0); }, true},
            {"item image", [](CIconEditListCtrlExt& l, int r) { (void)l.GetItemImage(r); }, true},
            {"integer", [](CIconEditListCtrlExt& l, int r) {
                 int n = 0;
                 l.GetItemInt(r, 1, &n);
             }, true},
            {"item data", [](CIconEditListCtrlExt& l, int r) { (void)l.GetItemData(r); }, false},
            {"indent", [](CIconEditListCtrlExt& l, int r) { (void)l.GetItemIndent(r); }, false},
        };
        for (const SCase& c : cases) {
            CIconEditListCtrlExt list;
            std::vector<int> filled;
            MakeRows(list, 20, true, &filled);
            c.access(list, 7);
            c.access(list, 7);
            CPPUNIT_ASSERT_MESSAGE(c.name, filled == (c.bWrites ? std::vector<int>{7} : std::vector<int>{}));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, !c.bWrites, list.IsRowPending(7));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 7 % 4, list.GetItemIndent(7));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, quint64(7), list.GetItemData(7));
        }
        // Drawing writes the rows on screen only.
        CIconEditListCtrlExt list;
        std::vector<int> filled;
        MakeRows(list, 2000, true, &filled);
        list.resize(300, 200);
        list.show();
        QCoreApplication::processEvents();
        list.viewport()->repaint();
        CPPUNIT_ASSERT(!filled.empty());
        CPPUNIT_ASSERT(int(filled.size()) <= list.GetCountPerPage() + 2);
        CPPUNIT_ASSERT(list.IsRowPending(1999));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("name 0"), list.GetItemString(0, 0));
    }

    // A cell written into a pending row writes the row first, so that the filler does not
    // overwrite it later; a new source replaces the old one unwritten.
    void testWriteIntoPendingRowKeepsTheWrite()
    {
        CIconEditListCtrlExt list;
        std::vector<int> filled;
        MakeRows(list, 5, true, &filled);
        list.SetItemString(2, 1, QStringLiteral("typed"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("typed"), list.GetItemString(2, 1));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("  name 2"), list.GetItemString(2, 0));
        list.SetRowSource(3, std::make_unique<CNumberSource>(42, 1));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral(" name 42"), list.GetItemString(3, 0));
        CPPUNIT_ASSERT(filled == (std::vector<int>{2, 3}));
        // A list without a filler leaves the row as it was.
        CIconEditListCtrlExt bare;
        bare.AddColumnString(QStringLiteral("Name"), 0, 0, 120, CVelmoraxListCtrlExt::kindText, 3, true, false, 255);
        bare.AppendItem();
        bare.SetItemString(0, 0, QStringLiteral("kept"));
        bare.SetRowSource(0, std::make_unique<CNumberSource>(1));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("kept"), bare.GetItemString(0, 0));
        CPPUNIT_ASSERT(!bare.IsRowPending(0));
    }

    // Swapped, inserted before and deleted rows take their sources along; a sort by a column
    // writes every row first and orders the written texts.
    void testRowsMoveWithTheirSources()
    {
        CIconEditListCtrlExt list;
        MakeRows(list, 6, true);
        list.SwapItems(0, 5);
        list.InsertItem(1);
        list.DeleteItem(3);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("name 5"), list.GetItemString(0, 0).trimmed());
        CPPUNIT_ASSERT_EQUAL(QString(), list.GetItemString(1, 0));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("name 1"), list.GetItemString(2, 0).trimmed());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("name 3"), list.GetItemString(3, 0).trimmed());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("name 0"), list.GetItemString(5, 0).trimmed());

        CIconEditListCtrlExt sorted;
        MakeRows(sorted, 12, true);
        sorted.SortByColumn(1, true);
        for (int nRow = 0; nRow < 12; ++nRow) {
            CPPUNIT_ASSERT(!sorted.IsRowPending(nRow));
            CPPUNIT_ASSERT_EQUAL(QString::number((11 - nRow) * 10), sorted.GetItemString(nRow, 1));
        }
    }

    // Random reads, writes, swaps and scrolls on a list of pending rows and on the same list
    // written at once give the same answers throughout, and draw the same picture.
    void testRandomAccessesEqualRowsWrittenAtOnce()
    {
        CIconEditListCtrlExt lazy;
        CIconEditListCtrlExt eager;
        MakeRows(lazy, 3000, true);
        MakeRows(eager, 3000, false);
        for (CIconEditListCtrlExt* pList : {&lazy, &eager}) {
            pList->resize(320, 240);
            pList->show();
        }
        QCoreApplication::processEvents();
        std::mt19937 random(115);
        for (int nStep = 0; nStep < 400; ++nStep) {
            const std::string name = "step " + std::to_string(nStep);
            const int nRow = int(random() % 3000);
            const int nColumn = int(random() % 2);
            switch (random() % 5) {
            case 0:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, eager.GetItemString(nRow, nColumn),
                                             lazy.GetItemString(nRow, nColumn));
                break;
            case 1:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, eager.GetItemIndent(nRow), lazy.GetItemIndent(nRow));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, eager.GetItemImage(nRow), lazy.GetItemImage(nRow));
                break;
            case 2: {
                const QString strText = QStringLiteral("edit %1").arg(nStep);
                eager.SetItemString(nRow, nColumn, strText);
                lazy.SetItemString(nRow, nColumn, strText);
                break;
            }
            case 3: {
                const int nOther = int(random() % 3000);
                eager.SwapItems(nRow, nOther);
                lazy.SwapItems(nRow, nOther);
                break;
            }
            default:
                eager.EnsureVisible(nRow, false);
                lazy.EnsureVisible(nRow, false);
                QCoreApplication::processEvents();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, eager.GetTopIndex(), lazy.GetTopIndex());
                CPPUNIT_ASSERT_MESSAGE(name, eager.viewport()->grab().toImage() == lazy.viewport()->grab().toImage());
                break;
            }
        }
        for (int nRow = 0; nRow < 3000; ++nRow) {
            for (int nColumn = 0; nColumn < 2; ++nColumn)
                CPPUNIT_ASSERT_EQUAL(eager.GetItemString(nRow, nColumn), lazy.GetItemString(nRow, nColumn));
        }
    }

    // A row holds no cells until one of them is reached: its data, indent and source are
    // known without them, drawing makes those of the rows on screen only, and a row made
    // before a column was added keeps the cells of its time (the new column is no cell of it).
    void testCellsMadeWhenRowFirstReached()
    {
        CIconEditListCtrlExt list;
        MakeRows(list, 2000, true);
        (void)list.GetItemData(5);
        (void)list.GetItemIndent(5);
        (void)list.IsRowPending(5);
        CPPUNIT_ASSERT(!list.HasRowCells(5));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("50"), list.GetItemString(5, 1));
        CPPUNIT_ASSERT(list.HasRowCells(5));

        list.resize(300, 200);
        list.show();
        QCoreApplication::processEvents();
        list.viewport()->repaint();
        int nMade = 0;
        for (int nRow = 0; nRow < list.GetRowCount(); ++nRow)
            nMade += list.HasRowCells(nRow) ? 1 : 0;
        CPPUNIT_ASSERT(nMade >= 2 && nMade <= list.GetCountPerPage() + 3);
        CPPUNIT_ASSERT(!list.HasRowCells(1999));

        // Plain rows (no source, no filler): empty cells when first read, in either order.
        CIconEditListCtrlExt plain;
        plain.AddColumnString(QStringLiteral("Name"), 0, 0, 120, CVelmoraxListCtrlExt::kindText, 3, true, false, 255);
        const int nOld = plain.AppendItem();
        plain.AddColumnString(QStringLiteral("Added"), 1, 0, 80, CVelmoraxListCtrlExt::kindText, 3, true, false, 255);
        const int nNew = plain.AppendItem();
        CPPUNIT_ASSERT(!plain.HasRowCells(nOld) && !plain.HasRowCells(nNew));
        CPPUNIT_ASSERT_EQUAL(-1, plain.GetItemValue(nNew, 1));
        CPPUNIT_ASSERT_EQUAL(QString(), plain.GetItemString(nOld, 0));
        CPPUNIT_ASSERT_EQUAL(-1, plain.GetItemImage(nOld));
        CPPUNIT_ASSERT_THROW(plain.GetItemString(nOld, 1), CInvalidArgException);
        CPPUNIT_ASSERT_THROW(plain.SetItemValue(nOld, 1, 0), CInvalidArgException);
        CPPUNIT_ASSERT(plain.SetItemString(nNew, 1, QStringLiteral("b")));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("b"), plain.GetItemText(nNew, 1));
        CPPUNIT_ASSERT_EQUAL(QString(), plain.GetItemText(nOld, 1));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CListRowFillerTest, "Lists");
