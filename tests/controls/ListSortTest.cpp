#include "controls/VelmoraxListCtrlExt.h"
#include "foundation/Settings.h"

#include <QHeaderView>
#include "tests/platform/WindowTestSupport.h"

#include <QTest>

#include <algorithm>
#include <random>

namespace
{
// One column of the given kind, filled with the texts, one row each; row data is the
// row's original index.
void FillColumn(CVelmoraxListCtrlExt& list, int nKind, const QStringList& texts)
{
    switch (nKind) {
    case CVelmoraxListCtrlExt::kindInteger:
        list.AddColumnLong(0, 0, 0, 80, nKind, 3, true, false, -1000, 1000);
        break;
    case CVelmoraxListCtrlExt::kindDecimal:
    case CVelmoraxListCtrlExt::kindDecimal2:
        list.AddColumnDouble(QStringLiteral("N"), 0, 1, 80, nKind, 3, true, false, -1e9, 1e9);
        break;
    case CVelmoraxListCtrlExt::kindDateTime:
    case CVelmoraxListCtrlExt::kindDate:
    case CVelmoraxListCtrlExt::kindWeek:
    case CVelmoraxListCtrlExt::kindTime:
        list.AddColumnDateTime(QStringLiteral("D"), 0, 0, 80, nKind, 3, true, false, 60);
        break;
    case CVelmoraxListCtrlExt::kindCheckBox:
        list.AddColumnBoolOrCustom(QStringLiteral("B"), 0, 0, 80, nKind, 3, true, false);
        break;
    default:
        list.AddColumnString(QStringLiteral("T"), 0, 0, 80, nKind, 3, true, false, 255);
        break;
    }
    for (int i = 0; i < texts.size(); ++i) {
        const int nRow = list.AppendItem();
        list.SetItemString(nRow, 0, texts[i]);
        list.SetItemData(nRow, quint64(i));
    }
}

QStringList ColumnTexts(const CVelmoraxListCtrlExt& list, int nColumn)
{
    QStringList texts;
    for (int nRow = 0; nRow < list.GetRowCount(); ++nRow)
        texts.append(list.GetItemString(nRow, nColumn));
    return texts;
}

// A plain id order written apart from the list's: the texts as sequences of numbers up to
// the first empty part, compared as sequences (a prefix first).
QList<int> IdParts(const QString& strId)
{
    QList<int> parts;
    for (const QString& strPart : strId.split(QLatin1Char('.'))) {
        if (strPart.isEmpty())
            break;
        parts.append(strPart.toInt());
    }
    return parts;
}

bool IdLess(const QString& a, const QString& b)
{
    const QList<int> pa = IdParts(a);
    const QList<int> pb = IdParts(b);
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}

struct SSortCall {
    int nPosition = -1;
    bool bSort = false;
    void* pContext = nullptr;
    int nKind = -1;
    int nCalls = 0;
};

void RecordSort(int nPosition, bool bSort, void* pContext, int nKind)
{
    auto* pCall = static_cast<SSortCall*>(pContext);
    pCall->nPosition = nPosition;
    pCall->bSort = bSort;
    pCall->pContext = pContext;
    pCall->nKind = nKind;
    ++pCall->nCalls;
}

QPoint HeaderSectionCentre(CVelmoraxListCtrlExt& list, int nColumn)
{
    QHeaderView& header = list.GetHeader();
    return QPoint(header.sectionViewportPosition(nColumn) + header.sectionSize(nColumn) / 2, header.height() / 2);
}
} // namespace

class CListSortTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CListSortTest);
    CPPUNIT_TEST(testAscendingByKind);
    CPPUNIT_TEST(testDescendingIsTheReverse);
    CPPUNIT_TEST(testHeaderClicksAlternate);
    CPPUNIT_TEST(testSortCallbackLeavesRows);
    CPPUNIT_TEST(testResort);
    CPPUNIT_TEST(testRandomIdsAgainstPlainOrder);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
    }

    void testAscendingByKind()
    {
        static const struct {
            const char* name;
            int nKind;
            QStringList texts;
            QStringList expected;
        } cases[] = {
            {"decimal, empty first", CVelmoraxListCtrlExt::kindDecimal, {"10", "", "2"}, {"", "2", "10"}},
            {"decimal with blanks", CVelmoraxListCtrlExt::kindDecimal2, {"1 000.00", "999.50", "-3.00"},
             {"-3.00", "999.50", "1 000.00"}},
            {"integer", CVelmoraxListCtrlExt::kindInteger, {"12", "3", "", "-4"}, {"-4", "", "3", "12"}},
            {"ids", CVelmoraxListCtrlExt::kindId,
             {"2", "1.10.1", "1.10", "1.9", "1.2.1", "1.2"},
             {"1.2", "1.2.1", "1.9", "1.10", "1.10.1", "2"}},
            {"dates by value", CVelmoraxListCtrlExt::kindDate,
             {"02.01.07", "31.12.06", "", "15.03.99"},
             {"", "15.03.99", "31.12.06", "02.01.07"}},
            {"date and time", CVelmoraxListCtrlExt::kindDateTime,
             {"02.01.07 08:00", "02.01.07 07:30", "01.01.07 23:59"},
             {"01.01.07 23:59", "02.01.07 07:30", "02.01.07 08:00"}},
            {"times", CVelmoraxListCtrlExt::kindTime, {"10:07", "09:59", "", "25:00"},
             {"", "09:59", "10:07", "25:00"}},
            {"weeks by leading number", CVelmoraxListCtrlExt::kindWeek, {"12", "3", "Week 01/2026", ""},
             {"", "Week 01/2026", "3", "12"}},
        };
        for (const auto& c : cases) {
            CVelmoraxListCtrlExt list;
            FillColumn(list, c.nKind, c.texts);
            list.m_nEditItem = 2;
            list.SortByColumn(0, false);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.expected.join(u'|'), ColumnTexts(list, 0).join(u'|'));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 1, list.GetColumn(0)->m_nSortState);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, -1, list.m_nEditItem);
            CPPUNIT_ASSERT_MESSAGE(c.name, !list.IsSortDescending());
        }

        // Texts without case: both a before both b.
        CVelmoraxListCtrlExt list;
        FillColumn(list, CVelmoraxListCtrlExt::kindText, {"b", "A", "a", "B"});
        list.SortByColumn(0, false);
        const QStringList sorted = ColumnTexts(list, 0);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("a"), sorted[0].toLower());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("a"), sorted[1].toLower());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("b"), sorted[2].toLower());

        // Check boxes by their per-cell value, not by text.
        CVelmoraxListCtrlExt checks;
        FillColumn(checks, CVelmoraxListCtrlExt::kindCheckBox, {"z", "y", "x"});
        checks.SetItemValue(0, 0, 1);
        checks.SetItemValue(1, 0, -1);
        checks.SetItemValue(2, 0, 0);
        checks.SortByColumn(0, false);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("y|x|z"), ColumnTexts(checks, 0).join(u'|'));
    }

    void testDescendingIsTheReverse()
    {
        CVelmoraxListCtrlExt list;
        FillColumn(list, CVelmoraxListCtrlExt::kindId, {"1.2", "2", "1.10.1", "1.10"});
        list.AddColumnString(QStringLiteral("Other"), 1, 0, 80, 0, 3, true, false, 255);
        list.SortByColumn(1, false);
        list.SortByColumn(0, true);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("2|1.10.1|1.10|1.2"), ColumnTexts(list, 0).join(u'|'));
        CPPUNIT_ASSERT_EQUAL(0, list.GetColumn(0)->m_nSortState);
        // Sorting one column unsorts every other.
        CPPUNIT_ASSERT_EQUAL(2, list.GetColumn(1)->m_nSortState);
        CPPUNIT_ASSERT_EQUAL(0, list.GetSortColumn());
        CPPUNIT_ASSERT(list.IsSortDescending());
        // The header marks the column with the sort flag as its ascending argument.
        CPPUNIT_ASSERT_EQUAL(0, list.GetHeader().sortIndicatorSection());
        CPPUNIT_ASSERT(Qt::AscendingOrder == list.GetHeader().sortIndicatorOrder());
        CPPUNIT_ASSERT(list.GetHeader().isSortIndicatorShown());
    }

    void testHeaderClicksAlternate()
    {
        CVelmoraxListCtrlExt list;
        list.AddColumnDouble(QStringLiteral("N"), 0, 1, 80, CVelmoraxListCtrlExt::kindDecimal, 3, true, false, 0, 99);
        list.AddColumnString(QStringLiteral("Name"), 1, 0, 80, 0, 3, true, false, 255);
        const QStringList values = {QStringLiteral("10"), QString(), QStringLiteral("2")};
        for (int nRow = 0; nRow < 3; ++nRow) {
            list.AppendItem();
            list.SetItemString(nRow, 0, values[nRow]);
            list.SetItemString(nRow, 1, QStringLiteral("r%1").arg(nRow));
        }
        list.resize(300, 200);
        list.show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(&list));
        CPPUNIT_ASSERT_EQUAL(2, list.GetColumn(0)->m_nSortState);
        CPPUNIT_ASSERT(!list.IsSortDescending());

        // The first click on an unsorted column sorts descending.
        QTest::mouseClick(list.GetHeader().viewport(), Qt::LeftButton, {}, HeaderSectionCentre(list, 0));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("10|2|"), ColumnTexts(list, 0).join(u'|'));
        CPPUNIT_ASSERT_EQUAL(0, list.GetColumn(0)->m_nSortState);
        CPPUNIT_ASSERT(list.IsSortDescending());
        CPPUNIT_ASSERT_EQUAL(0, list.GetHeader().sortIndicatorSection());
        const QStringList clicked = ColumnTexts(list, 1);
        // SortByColumn with the stored pair reproduces the order.
        list.SortByColumn(0, list.IsSortDescending());
        CPPUNIT_ASSERT_EQUAL(clicked.join(u'|'), ColumnTexts(list, 1).join(u'|'));

        // The next click sorts ascending.
        QTest::mouseClick(list.GetHeader().viewport(), Qt::LeftButton, {}, HeaderSectionCentre(list, 0));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("|2|10"), ColumnTexts(list, 0).join(u'|'));
        CPPUNIT_ASSERT_EQUAL(1, list.GetColumn(0)->m_nSortState);
        CPPUNIT_ASSERT(!list.IsSortDescending());

        // A right click sorts nothing; header sorting off ignores left clicks.
        QTest::mouseClick(list.GetHeader().viewport(), Qt::RightButton, {}, HeaderSectionCentre(list, 1));
        CPPUNIT_ASSERT_EQUAL(2, list.GetColumn(1)->m_nSortState);
        list.m_bHeaderSort = 0;
        QTest::mouseClick(list.GetHeader().viewport(), Qt::LeftButton, {}, HeaderSectionCentre(list, 1));
        CPPUNIT_ASSERT_EQUAL(2, list.GetColumn(1)->m_nSortState);
        CPPUNIT_ASSERT_EQUAL(0, list.GetHeader().sortIndicatorSection());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("|2|10"), ColumnTexts(list, 0).join(u'|'));
    }

    void testSortCallbackLeavesRows()
    {
        CVelmoraxListCtrlExt list;
        FillColumn(list, CVelmoraxListCtrlExt::kindText, {"c", "a", "b"});
        list.AddColumnDouble(QStringLiteral("N"), 1, 1, 80, CVelmoraxListCtrlExt::kindDecimal, 3, true, false, 0, 9);
        SSortCall call;
        list.m_pfnSortCallback = RecordSort;
        list.m_pSortContext = &call;
        list.m_nEditItem = 1;
        list.OnHeaderItemClick(1);
        CPPUNIT_ASSERT_EQUAL(1, call.nCalls);
        CPPUNIT_ASSERT_EQUAL(1, call.nPosition);
        CPPUNIT_ASSERT(call.bSort);
        CPPUNIT_ASSERT_EQUAL(static_cast<void*>(&call), call.pContext);
        CPPUNIT_ASSERT_EQUAL(int(CVelmoraxListCtrlExt::kindDecimal), call.nKind);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("c|a|b"), ColumnTexts(list, 0).join(u'|'));
        CPPUNIT_ASSERT_EQUAL(0, list.GetColumn(1)->m_nSortState);
        CPPUNIT_ASSERT_EQUAL(1, list.GetHeader().sortIndicatorSection());
        CPPUNIT_ASSERT_EQUAL(-1, list.m_nEditItem);
        list.OnHeaderItemClick(1);
        CPPUNIT_ASSERT(!call.bSort);
        CPPUNIT_ASSERT_EQUAL(1, list.GetColumn(1)->m_nSortState);
    }

    void testResort()
    {
        CVelmoraxListCtrlExt list;
        FillColumn(list, CVelmoraxListCtrlExt::kindInteger, {"5", "1"});
        CPPUNIT_ASSERT(!list.Resort());
        list.SortByColumn(0, true);
        const int nRow = list.AppendItem();
        list.SetItemString(nRow, 0, QStringLiteral("9"));
        CPPUNIT_ASSERT(list.Resort());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("9|5|1"), ColumnTexts(list, 0).join(u'|'));
        // A hidden sorted column is not resorted, yet it stays the sort column.
        list.GetColumn(0)->m_bVisible = false;
        CPPUNIT_ASSERT(!list.Resort());
        CPPUNIT_ASSERT_EQUAL(0, list.GetSortColumn());
        CPPUNIT_ASSERT(list.IsSortDescending());
    }

    void testRandomIdsAgainstPlainOrder()
    {
        std::mt19937 random(4711);
        for (int nRound = 0; nRound < 200; ++nRound) {
            QStringList ids;
            const int nRows = 1 + int(random() % 30);
            for (int i = 0; i < nRows; ++i) {
                QString strId;
                const int nParts = 1 + int(random() % 4);
                for (int p = 0; p < nParts; ++p)
                    strId += (p ? QStringLiteral(".") : QString()) + QString::number(random() % 13);
                ids.append(strId);
            }
            const bool bDescending = random() % 2;
            CVelmoraxListCtrlExt list;
            FillColumn(list, CVelmoraxListCtrlExt::kindId, ids);
            list.SortByColumn(0, bDescending);
            const QStringList sorted = ColumnTexts(list, 0);
            QStringList expected = ids;
            std::stable_sort(expected.begin(), expected.end(), IdLess);
            if (bDescending)
                std::reverse(expected.begin(), expected.end());
            // Same multiset of rows, and the order agrees with the plain one (ties may
            // differ, so compare the part sequences).
            QStringList rowsSorted = sorted;
            QStringList rowsInput = ids;
            rowsSorted.sort();
            rowsInput.sort();
            CPPUNIT_ASSERT(rowsSorted == rowsInput);
            for (int i = 0; i < nRows; ++i)
                CPPUNIT_ASSERT_MESSAGE(QStringLiteral("round %1 row %2: %3 vs %4")
                                           .arg(nRound)
                                           .arg(i)
                                           .arg(sorted[i], expected[i])
                                           .toStdString(),
                                       IdParts(sorted[i]) == IdParts(expected[i]));
            for (int nRow = 0; nRow < nRows; ++nRow)
                CPPUNIT_ASSERT_EQUAL(ids[int(list.GetItemData(nRow))], sorted[nRow]);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CListSortTest, "Lists");
