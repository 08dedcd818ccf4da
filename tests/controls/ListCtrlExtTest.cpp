#include "foundation/RecordingDC.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxHeaderCtrl.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxRichEditCtrl.h"
#include "controls/VelmoraxVisualTheme.h"
#include "foundation/Settings.h"
#include "platform/InvalidArgException.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <memory>
#include <random>

namespace
{
// A parent that records the WM_COMMAND notifications of its lists, in arrival order.
class CNotifyRecorder : public QWidget, public CMessageWnd
{
public:
    CNotifyRecorder() : CMessageWnd(this)
    {
        OnMessage(WM_COMMAND, [this](quintptr wParam, qintptr) -> qintptr {
            m_codes.append(int((wParam >> 16) & 0xFFFF));
            m_ids.append(int(wParam & 0xFFFF));
            return 0;
        });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    QList<int> m_codes;
    QList<int> m_ids;
};

// Three columns: 0 "Name" (not optional, default 120), 1 "Start" (optional, 80),
// 2 "Cost" (optional, 60, metric "EUR").
void DefineThreeColumns(CVelmoraxListCtrlExt& list)
{
    list.AddColumnString(QStringLiteral("Name"), 0, 0, 120, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
    list.AddColumnDateTime(QStringLiteral("Start"), 1, 0, 80, CVelmoraxListCtrlExt::kindDate, 3, true, true, 86400);
    list.AddColumnDouble(QStringLiteral("Cost"), 2, 1, 60, CVelmoraxListCtrlExt::kindDecimal2, 3, true, true, 0,
                         2147483647.0);
    list.GetColumn(2)->m_strMetric = QStringLiteral("EUR");
}

QList<int> ShownWidths(const CVelmoraxListCtrlExt& list)
{
    QList<int> widths;
    for (int i = 0; i < list.GetColumnCountExt(); ++i)
        widths.append(list.GetColumn(i)->m_nWidth);
    return widths;
}

// The order text's meaning, written plainly: first occurrences in text order, then the
// indices that did not appear, ascending.
QList<int> PlainOrder(const QList<int>& entries, int nColumns)
{
    QList<int> order;
    std::vector<bool> seen(size_t(nColumns), false);
    for (int n : entries) {
        if (!seen[size_t(n)]) {
            seen[size_t(n)] = true;
            order.append(n);
        }
    }
    for (int i = 0; i < nColumns; ++i) {
        if (!seen[size_t(i)])
            order.append(i);
    }
    return order;
}
} // namespace

class CListCtrlExtTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CListCtrlExtTest);
    CPPUNIT_TEST(testRowModel);
    CPPUNIT_TEST(testNumberTexts);
    CPPUNIT_TEST(testWidthTexts);
    CPPUNIT_TEST(testWidthTextAgainstPlainVersion);
    CPPUNIT_TEST(testOrderTexts);
    CPPUNIT_TEST(testOrderTextAgainstPlainVersion);
    CPPUNIT_TEST(testVisibilityTexts);
    CPPUNIT_TEST(testBadLayoutTextsKeepDefaultLayout);
    CPPUNIT_TEST(testColumnMenu);
    CPPUNIT_TEST(testToggleMovesEditColumnAndPosts);
    CPPUNIT_TEST(testDiagnosticsFlagOverWideList);
    CPPUNIT_TEST(testRegistry);
    CPPUNIT_TEST(testHeaderTooltipTexts);
    CPPUNIT_TEST(testCellTipIds);
    CPPUNIT_TEST(testMouseNotifications);
    CPPUNIT_TEST(testScrollBurstRepaintsOnce);
    CPPUNIT_TEST(testRowDrawing);
    CPPUNIT_TEST(testCustomHeaderHeight);
    CPPUNIT_TEST(testHeaderItemShowsItsPress);
    CPPUNIT_TEST(testRowsStayReadableInEveryTheme);
    CPPUNIT_TEST(testCustomEditorTakesTheCellColours);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
    }

    void testRowModel()
    {
        CVelmoraxListCtrlExt list;
        DefineThreeColumns(list);
        const int nRow = list.AppendItem();
        CPPUNIT_ASSERT_EQUAL(1, list.GetItemCount());
        for (int c = 0; c < 3; ++c) {
            CPPUNIT_ASSERT_EQUAL(QString(), list.GetItemString(nRow, c));
            CPPUNIT_ASSERT_EQUAL(-1, list.GetItemValue(nRow, c));
        }
        CPPUNIT_ASSERT_EQUAL(quint64(0), list.GetItemData(nRow));
        CPPUNIT_ASSERT_THROW(list.GetItemString(nRow, 3), CInvalidArgException);
        CPPUNIT_ASSERT_THROW(list.GetItemString(1, 0), CInvalidArgException);
        // The list-view's image of any sub-item is the value of column 0.
        list.SetItemValue(nRow, 0, 4);
        list.SetItemValue(nRow, 2, 9);
        CPPUNIT_ASSERT_EQUAL(4, list.GetItemImage(nRow));
    }

    void testNumberTexts()
    {
        static const struct {
            const char* name;
            int nKind;
            double dValue;
            const char* expected;
        } cases[] = {
            {"decimal", CVelmoraxListCtrlExt::kindDecimal, 2.5, "2.5"},
            {"two places", CVelmoraxListCtrlExt::kindDecimal2, 2.5, "2.50"},
            {"signed positive", CVelmoraxListCtrlExt::kindDecimalSigned, 2.5, "+2.5"},
            {"signed negative", CVelmoraxListCtrlExt::kindDecimalSigned, -2.5, "-2.5"},
            {"signed zero", CVelmoraxListCtrlExt::kindDecimalSigned, 0.0, "0"},
        };
        for (const auto& c : cases) {
            CVelmoraxListCtrlExt::CColumn column(QStringLiteral("x"), 0, 50, c.nKind, 0, true, false);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.expected), column.DoubleToText(c.dValue));
        }
        CVelmoraxListCtrlExt::CColumn signedInt(QStringLiteral("x"), 0, 50, CVelmoraxListCtrlExt::kindIntegerSigned, 0,
                                                true, false);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("+7"), signedInt.IntToText(7));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("-7"), signedInt.IntToText(-7));
        CPPUNIT_ASSERT_EQUAL(12, signedInt.TextToInt(QStringLiteral("  12abc")));
        CPPUNIT_ASSERT_EQUAL(0, signedInt.TextToInt(QStringLiteral("abc")));
    }

    void testWidthTexts()
    {
        // Lower bound: the smaller of the default width and 40 pixels; cap 1024.
        static const struct {
            const char* name;
            const char* text;
            const char* expected; // widths after the text, or the defaults when ignored
            bool bStored;
        } cases[] = {
            {"plain", "100,90,70", "100,90,70", true},
            {"5000 is stored as 1024", "5000,90,70", "1024,90,70", true},
            {"1024 stays", "1024,90,70", "1024,90,70", true},
            {"below the bound", "10,5,70", "40,40,70", true},
            {"empty entry counts 0", "100,,70", "100,40,70", true},
            {"final comma: four entries", "100,90,70,", "120,80,60", false},
            {"two entries", "100,90", "120,80,60", false},
            {"garbage", "wide,90,70", "120,80,60", false},
            {"negative", "-100,90,70", "120,80,60", false},
            {"empty", "", "120,80,60", false},
        };
        for (const auto& c : cases) {
            CVelmoraxListCtrlExt list;
            DefineThreeColumns(list);
            list.SetColumnWidthsText(QString::fromLatin1(c.text));
            QStringList widths;
            for (int w : ShownWidths(list))
                widths.append(QString::number(w));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.expected), widths.join(QLatin1Char(',')));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bStored, list.AreWidthsStored());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bStored ? QString::fromLatin1(c.expected) : QString(),
                                         list.GetColumnWidthsText());
            // The list-view holds the stored widths of the shown columns.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, list.GetColumn(0)->m_nWidth, list.GetColumnWidth(0));
        }
    }

    void testWidthTextAgainstPlainVersion()
    {
        // Stored widths: each entry raised to the smaller of the default and 40, capped at
        // 1024; a text with a negative entry or the wrong count changes nothing.
        std::mt19937 random(99);
        for (int nRound = 0; nRound < 300; ++nRound) {
            const int nColumns = 1 + int(random() % 6);
            CVelmoraxListCtrlExt list;
            QList<int> defaults;
            for (int i = 0; i < nColumns; ++i) {
                defaults.append(10 + int(random() % 200));
                list.AddColumnString(QString::number(i), i, 0, defaults.back(), 0, 0, true, true, 10);
            }
            const int nEntries = nColumns + (random() % 5 == 0 ? 1 : 0);
            QList<int> entries;
            QStringList pieces;
            for (int i = 0; i < nEntries; ++i) {
                entries.append(int(random() % 3000) - (random() % 20 == 0 ? 3000 : 0));
                pieces.append(QString::number(entries.back()));
            }
            list.SetColumnWidthsText(pieces.join(QLatin1Char(',')));
            const bool bUsable =
                nEntries == nColumns && std::all_of(entries.begin(), entries.end(), [](int n) { return n >= 0; });
            for (int i = 0; i < nColumns; ++i) {
                const int nExpected =
                    bUsable ? std::min(1024, std::max(entries[i], std::min(defaults[i], 40))) : defaults[i];
                CPPUNIT_ASSERT_EQUAL(nExpected, list.GetColumn(i)->m_nWidth);
                CPPUNIT_ASSERT_EQUAL(nExpected, list.GetColumnWidth(i));
            }
            CPPUNIT_ASSERT_EQUAL(bUsable, list.AreWidthsStored());
        }
    }

    void testOrderTexts()
    {
        static const struct {
            const char* name;
            const char* text;
            bool bAccepted;
            const char* expected;
        } cases[] = {
            {"2,2,0 becomes 2,0,1", "2,2,0", true, "2,0,1"}, {"missing ones appended", "1", true, "1,0,2"},
            {"full order", "2,1,0", true, "2,1,0"},          {"unknown column", "3,0,1", false, "0,1,2"},
            {"negative", "-1,0,1", false, "0,1,2"},          {"garbage", "x,y", false, "0,1,2"},
        };
        for (const auto& c : cases) {
            CVelmoraxListCtrlExt list;
            DefineThreeColumns(list);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bAccepted, list.SetColumnOrderText(QString::fromLatin1(c.text)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.expected), list.GetColumnOrderText());
            // The header shows the columns in that order.
            QStringList header;
            for (int n : list.GetColumnOrderArray())
                header.append(QString::number(n));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.expected), header.join(QLatin1Char(',')));
        }
    }

    void testOrderTextAgainstPlainVersion()
    {
        std::mt19937 random(4711);
        for (int nRound = 0; nRound < 200; ++nRound) {
            const int nColumns = 1 + int(random() % 7);
            CVelmoraxListCtrlExt list;
            for (int i = 0; i < nColumns; ++i)
                list.AddColumnString(QString::number(i), i, 0, 50, 0, 0, true, true, 10);
            QList<int> entries;
            QStringList pieces;
            const int nEntries = int(random() % 9);
            for (int i = 0; i < nEntries; ++i) {
                entries.append(int(random() % unsigned(nColumns)));
                pieces.append(QString::number(entries.back()));
            }
            if (pieces.isEmpty())
                continue;
            CPPUNIT_ASSERT(list.SetColumnOrderText(pieces.join(QLatin1Char(','))));
            CPPUNIT_ASSERT(list.GetDisplayOrder() == PlainOrder(entries, nColumns));
            CPPUNIT_ASSERT(list.GetColumnOrderArray() == PlainOrder(entries, nColumns));
            // Display positions and column indices are inverse of each other.
            for (int d = 0; d < nColumns; ++d)
                CPPUNIT_ASSERT_EQUAL(d, list.GetDisplayIndex(list.GetColumnIndex(d)));
        }
    }

    void testVisibilityTexts()
    {
        static const struct {
            const char* name;
            const char* text;
            const char* expected;
        } cases[] = {
            {"all off hides only the optional ones", "0,0,0", "1,0,0"},
            {"missing entries count as hidden", "1", "1,0,0"},
            {"on", "0,1,1", "1,1,1"},
            {"garbage keeps all", "yes,no,1", "1,1,1"},
            {"2 is no flag", "1,2,1", "1,1,1"},
        };
        for (const auto& c : cases) {
            CVelmoraxListCtrlExt list;
            DefineThreeColumns(list);
            list.SetColumnVisibilityText(QString::fromLatin1(c.text));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.expected), list.GetColumnVisibilityText());
            for (int i = 0; i < 3; ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, list.IsColumnVisible(i), list.IsColumnShown(i));
        }
    }

    void testBadLayoutTextsKeepDefaultLayout()
    {
        // Each bad text alone is refused; the good texts beside it still apply.
        static const struct {
            const char* name;
            const char* widths;
            const char* visibles;
            const char* orders;
            const char* expectedWidths;
            const char* expectedVisibles;
            const char* expectedOrders;
        } cases[] = {
            {"bad widths", "a,b,c", "1,0,1", "2,0,1", "120,80,60", "1,0,1", "2,0,1"},
            {"negative widths", "-5,-5,-5", "1,0,1", "2,0,1", "120,80,60", "1,0,1", "2,0,1"},
            {"bad visibility", "100,90,70", "on,off", "2,0,1", "100,90,70", "1,1,1", "2,0,1"},
            {"unknown column", "100,90,70", "1,0,1", "7,0,1", "100,90,70", "1,0,1", "0,1,2"},
        };
        for (const auto& c : cases) {
            CVelmoraxListCtrlExt list;
            DefineThreeColumns(list);
            list.SetColumnWidthsText(QString::fromLatin1(c.widths));
            list.SetColumnVisibilityText(QString::fromLatin1(c.visibles));
            list.SetColumnOrderText(QString::fromLatin1(c.orders));
            QStringList widths;
            for (int w : ShownWidths(list))
                widths.append(QString::number(w));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.expectedWidths), widths.join(QLatin1Char(',')));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.expectedVisibles),
                                         list.GetColumnVisibilityText());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.expectedOrders), list.GetColumnOrderText());
        }
    }

    void testColumnMenu()
    {
        CVelmoraxListCtrlExt plain;
        plain.AddColumnString(QStringLiteral("Name"), 0, 0, 100, 0, 0, true, false, 10);
        plain.AddColumnString(QStringLiteral("Code"), 1, 0, 100, 0, 0, true, false, 10);
        CPPUNIT_ASSERT(plain.BuildColumnMenu().isEmpty());
        int nShown = 0;
        plain.m_fnTrackColumnMenu = [&nShown](const QList<CVelmoraxListCtrlExt::SColumnMenuEntry>&, const QPoint&) {
            ++nShown;
            return 0;
        };
        plain.OnHeaderRClick(QPoint(10, 10));
        CPPUNIT_ASSERT_EQUAL(0, nShown);

        CVelmoraxListCtrlExt list;
        DefineThreeColumns(list);
        list.AddColumnString(QStringLiteral("Hidden fixed"), 3, 0, 50, 0, 0, false, false, 10);
        list.SetColumnDescriptionText(1, QStringLiteral("Start of the task"));
        list.SetColumnDescriptionText(2, QStringLiteral("Planned cost (EUR) of the task"));
        list.SetColumnVisibilityText(QStringLiteral("1,0,1,0"));
        const QList<CVelmoraxListCtrlExt::SColumnMenuEntry> entries = list.BuildColumnMenu();
        static const struct {
            int nCommand;
            const char* text;
            bool bChecked;
            bool bEnabled;
        } expected[] = {
            {32200, "Name", true, false},
            {32201, "Start of the task", false, true},
            {32202, "Cost (EUR)", true, true},
        };
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), entries.size());
        for (int i = 0; i < 3; ++i) {
            CPPUNIT_ASSERT_EQUAL(expected[i].nCommand, entries[i].nCommand);
            CPPUNIT_ASSERT_EQUAL(QString::fromLatin1(expected[i].text), entries[i].strText);
            CPPUNIT_ASSERT_EQUAL(expected[i].bChecked, entries[i].bChecked);
            CPPUNIT_ASSERT_EQUAL(expected[i].bEnabled, entries[i].bEnabled);
        }
        // The menu's choice shows the column.
        list.m_fnTrackColumnMenu = [](const QList<CVelmoraxListCtrlExt::SColumnMenuEntry>&, const QPoint&) {
            return 32201;
        };
        list.OnHeaderRClick(QPoint(10, 10));
        CPPUNIT_ASSERT(list.IsColumnVisible(1));
        CPPUNIT_ASSERT(list.IsColumnShown(1));
    }

    void testToggleMovesEditColumnAndPosts()
    {
        CNotifyRecorder parent;
        CVelmoraxListCtrlExt* pList = new CVelmoraxListCtrlExt(&parent);
        pList->SetDlgCtrlID(4711);
        DefineThreeColumns(*pList);
        pList->AppendItem();
        pList->m_nEditItem = 0;
        pList->m_nEditColumn = 2;
        pList->ToggleColumnVisible(1);
        CPPUNIT_ASSERT_EQUAL(1, pList->m_nEditColumn);
        CPPUNIT_ASSERT_EQUAL(2, pList->GetColumnIndex(1));
        // Posted, not sent: nothing arrived yet.
        CPPUNIT_ASSERT(parent.m_codes.isEmpty());
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(parent.m_codes == (QList<int>{CVelmoraxListCtrlExt::LVEN_COLUMNSCHANGED,
                                                     CVelmoraxListCtrlExt::LVEN_COLUMNTOGGLED}));
        CPPUNIT_ASSERT(parent.m_ids == (QList<int>{4711, 4711}));
        pList->ToggleColumnVisible(1);
        CPPUNIT_ASSERT_EQUAL(2, pList->m_nEditColumn);
        QCoreApplication::processEvents();
    }

    void testDiagnosticsFlagOverWideList()
    {
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Columns"));
        dialog.resize(400, 300);
        CVelmoraxListCtrlExt* pNarrow = new CVelmoraxListCtrlExt(&dialog);
        pNarrow->SetDlgCtrlID(1001);
        pNarrow->setGeometry(0, 0, 380, 120);
        pNarrow->AddColumnString(QStringLiteral("A"), 0, 0, 100, 0, 0, true, false, 10);
        CVelmoraxListCtrlExt* pWide = new CVelmoraxListCtrlExt(&dialog);
        pWide->SetDlgCtrlID(1002);
        pWide->setGeometry(0, 130, 200, 120);
        pWide->AddColumnString(QStringLiteral("A"), 0, 0, 150, 0, 0, true, false, 10);
        pWide->AddColumnString(QStringLiteral("B"), 1, 0, 150, 0, 0, true, false, 10);
        dialog.show();
        QCoreApplication::processEvents();
        SListColumnWidthLog& log = GetListColumnWidthLog();
        log = SListColumnWidthLog();
        LogListColumnWidths(&dialog);
        LogListColumnWidths(&dialog); // logged once per list
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), log.arrLines.size());
        CPPUNIT_ASSERT(log.arrKeys.contains(QStringLiteral("Columns|1001")));
        CPPUNIT_ASSERT(!log.arrLines[0].endsWith(QStringLiteral(" - UEBERBREITE")));
        CPPUNIT_ASSERT(log.arrLines[1].startsWith(QStringLiteral("Columns [ID 1002]: Spalten 300 px, Clientbreite ")));
        CPPUNIT_ASSERT(log.arrLines[1].endsWith(QStringLiteral(" - UEBERBREITE")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), log.arrTooWideLines.size());
        CPPUNIT_ASSERT(log.arrTooWideIds == QList<int>{1002});
        log = SListColumnWidthLog();
    }

    void testRegistry()
    {
        const qsizetype nBefore = CVelmoraxListCtrlExt::GetRegisteredLists().size();
        {
            CVelmoraxListCtrlExt list;
            list.RegisterList();
            CPPUNIT_ASSERT_EQUAL(nBefore + 1, CVelmoraxListCtrlExt::GetRegisteredLists().size());
        }
        CPPUNIT_ASSERT_EQUAL(nBefore, CVelmoraxListCtrlExt::GetRegisteredLists().size());
    }

    void testHeaderTooltipTexts()
    {
        CVelmoraxListCtrlExt list;
        DefineThreeColumns(list);
        CPPUNIT_ASSERT_EQUAL(3, list.GetHeaderToolCount());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Name"), list.GetHeaderToolText(1));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Cost [EUR]"), list.GetHeaderToolText(3));
        list.SetColumnDescriptionText(2, QStringLiteral("Planned cost"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Planned cost [EUR]"), list.GetHeaderToolText(3));
        // Tools follow one another without gaps.
        CPPUNIT_ASSERT_EQUAL(list.GetHeaderToolRect(1).left() + 120, list.GetHeaderToolRect(2).left());
    }

    void testCellTipIds()
    {
        CVelmoraxListCtrlExt list;
        DefineThreeColumns(list);
        for (int i = 0; i < 4; ++i)
            list.AppendItem();
        list.resize(400, 200);
        QList<QPair<int, int>> asked;
        list.m_pCellTipContext = &asked;
        list.m_pfnCellTipCallback = [](QString& strText, int nRow, int nColumn, void* pContext) {
            static_cast<QList<QPair<int, int>>*>(pContext)->append({nRow, nColumn});
            strText = QStringLiteral("cell %1/%2").arg(nRow).arg(nColumn);
        };
        QRect rectCell;
        CPPUNIT_ASSERT(list.GetSubItemRect(2, 1, CListCtrl::LVIR_BOUNDS, rectCell));
        CPPUNIT_ASSERT_EQUAL(7, list.OnToolHitTest(rectCell.center()));
        QString strText;
        CPPUNIT_ASSERT(list.OnToolTipNeedText(7, strText));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("cell 2/1"), strText);
        CPPUNIT_ASSERT(!list.OnToolTipNeedText(0, strText));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), asked.size());
        // With a hidden middle column, position 1 shows column 2.
        list.SetColumnVisibilityText(QStringLiteral("1,0,1"));
        CPPUNIT_ASSERT(list.OnToolTipNeedText(5, strText));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("cell 2/2"), strText);
    }

    void testMouseNotifications()
    {
        CNotifyRecorder parent;
        parent.resize(400, 300);
        CVelmoraxListCtrlExt* pList = new CVelmoraxListCtrlExt(&parent);
        pList->setGeometry(0, 0, 400, 300);
        DefineThreeColumns(*pList);
        for (int i = 0; i < 3; ++i)
            pList->AppendItem();
        parent.show();
        QCoreApplication::processEvents();
        QRect rectRow;
        pList->GetItemRect(1, rectRow, CListCtrl::LVIR_BOUNDS);
        const QPoint pointRow = rectRow.center() - pList->viewport()->geometry().topLeft();
        QTest::mouseDClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, pointRow);
        CPPUNIT_ASSERT(parent.m_codes.contains(CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK));
        parent.m_codes.clear();
        // A right click below the last row: focus, no row, still the notification.
        QTest::mouseClick(pList->viewport(), Qt::RightButton, Qt::NoModifier,
                          QPoint(20, pList->viewport()->height() - 5));
        CPPUNIT_ASSERT_EQUAL(-1, pList->m_nEditItem);
        CPPUNIT_ASSERT(parent.m_codes.contains(CVelmoraxListCtrlExt::LVEN_RBUTTONDOWN));
        parent.m_codes.clear();
        QTest::mouseClick(pList->viewport(), Qt::RightButton, Qt::NoModifier, pointRow);
        CPPUNIT_ASSERT_EQUAL(1, pList->m_nEditItem);
        CPPUNIT_ASSERT_EQUAL(1, pList->GetSelectedItem());
        CPPUNIT_ASSERT(parent.m_codes == QList<int>{CVelmoraxListCtrlExt::LVEN_RBUTTONDOWN});
    }

    void testScrollBurstRepaintsOnce()
    {
        CNotifyRecorder parent;
        CVelmoraxListCtrlExt* pList = new CVelmoraxListCtrlExt(&parent);
        pList->setGeometry(0, 0, 300, 200);
        DefineThreeColumns(*pList);
        for (int i = 0; i < 500; ++i)
            pList->AppendItem();
        parent.show();
        QCoreApplication::processEvents();
        for (int i = 0; i < 5; ++i)
            pList->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // One timer, restarted by every step: it fires once, 100 ms after the last.
        CPPUNIT_ASSERT(pList->IsTimerActive(CVelmoraxListCtrlExt::nRepaintTimer));
        CPPUNIT_ASSERT_EQUAL(100, pList->GetTimerInterval(CVelmoraxListCtrlExt::nRepaintTimer));
        CPPUNIT_ASSERT_EQUAL(5, int(parent.m_codes.count(CVelmoraxListCtrlExt::LVEN_VSCROLL)));
        pList->OnTimer(CVelmoraxListCtrlExt::nRepaintTimer);
        CPPUNIT_ASSERT(!pList->IsTimerActive(CVelmoraxListCtrlExt::nRepaintTimer));
        // A thumb drag neither starts it.
        pList->verticalScrollBar()->setSliderPosition(200);
        pList->verticalScrollBar()->triggerAction(QAbstractSlider::SliderMove);
        CPPUNIT_ASSERT(!pList->IsTimerActive(CVelmoraxListCtrlExt::nRepaintTimer));
    }

    void testRowDrawing()
    {
        CVelmoraxListCtrlExt list;
        list.resize(400, 200);
        DefineThreeColumns(list);
        list.AppendItem();
        list.SetItemString(0, 0, QStringLiteral("Dig & pour"));
        list.SetItemString(0, 1, QStringLiteral("line 1\nline 2"));
        CRecordingDC dc;
        list.DrawRow(dc, 0, true, QPoint());
        const QStringList fills = dc.GetCalls(QStringLiteral("FillSolidRect"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), fills.size());
        for (const QString& strFill : fills)
            CPPUNIT_ASSERT(strFill.endsWith(QStringLiteral("#fae6e6)")));
        const QStringList texts = dc.GetCalls(QStringLiteral("DrawText"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), texts.size());
        // The ampersand is drawn literally; a two-line text is not forced onto one line.
        CPPUNIT_ASSERT(texts[0].contains(QStringLiteral("Dig && pour")));
        const auto formatOf = [](const QString& strCall) {
            return strCall.section(QLatin1Char(','), -1).chopped(1).toUInt(nullptr, 0);
        };
        CPPUNIT_ASSERT(formatOf(texts[0]) & DT_SINGLELINE);
        CPPUNIT_ASSERT(!(formatOf(texts[1]) & DT_SINGLELINE));
        // A colour callback decides the background.
        list.m_pfnColorCallback = [](COLORREF& back, COLORREF&, bool, int, int nColumn, void*) {
            if (nColumn == 2)
                back = RGB(255, 0, 0);
        };
        dc.ClearCalls();
        list.DrawRow(dc, 0, false, QPoint());
        CPPUNIT_ASSERT(dc.GetCalls(QStringLiteral("FillSolidRect"))[2].endsWith(QStringLiteral("#0000ff)")));
    }

    void testCustomHeaderHeight()
    {
        CVelmoraxListCtrlExt list;
        list.resize(300, 200);
        DefineThreeColumns(list);
        list.AppendItem();
        list.GetHeader().SetHeaderHeight(30);
        list.GetHeader().SetCustomLayout(true);
        list.show();
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(30, list.GetHeader().height());
        QRect rectRow;
        list.GetItemRect(0, rectRow, CListCtrl::LVIR_BOUNDS);
        CPPUNIT_ASSERT(rectRow.top() >= list.GetHeader().geometry().bottom() + 1);
    }

    // The header hands the style the item's state: the item under a pressed button is drawn
    // pressed (sunken under a style that draws it so), with the theme's font or with the
    // header's own under its custom layout, and raised again after the release.
    void testHeaderItemShowsItsPress()
    {
        std::unique_ptr<QStyle> pStyle(QStyleFactory::create(QStringLiteral("Windows")));
        CPPUNIT_ASSERT(pStyle);
        for (const bool bCustom : {false, true}) {
            CVelmoraxListCtrlExt list;
            list.resize(300, 200);
            DefineThreeColumns(list);
            list.AppendItem();
            CVelmoraxHeaderCtrl& header = list.GetHeader();
            header.setStyle(pStyle.get());
            header.SetHeaderHeight(30);
            header.SetCustomLayout(bCustom);
            list.show();
            QCoreApplication::processEvents();
            // Sunken: the item's top left corner is darker than its bottom right one.
            const auto sunken = [&header](const QImage& image, int nSection) {
                const int x = header.sectionViewportPosition(nSection);
                const int nRight = x + header.sectionSize(nSection) - 1;
                const int nBottom = header.height() - 1;
                return qGray(image.pixel(x, 0)) < qGray(image.pixel(nRight, nBottom));
            };
            const std::string strCase = bCustom ? "custom layout" : "theme layout";
            QImage image = header.grab().toImage();
            for (int i = 0; i < 3; ++i)
                VELM_ASSERT_PAINT(image, (strCase + ", at rest").c_str(), !sunken(image, i));
            const QPoint point(header.sectionViewportPosition(1) + header.sectionSize(1) / 2, header.height() / 2);
            QTest::mousePress(header.viewport(), Qt::LeftButton, Qt::NoModifier, point);
            QCoreApplication::processEvents();
            image = header.grab().toImage();
            VELM_ASSERT_PAINT(image, (strCase + ", pressed item").c_str(), sunken(image, 1));
            VELM_ASSERT_PAINT(image, (strCase + ", other items").c_str(), !sunken(image, 0) && !sunken(image, 2));
            QTest::mouseRelease(header.viewport(), Qt::LeftButton, Qt::NoModifier, point);
            QCoreApplication::processEvents();
            image = header.grab().toImage();
            VELM_ASSERT_PAINT(image, (strCase + ", released").c_str(), !sunken(image, 1));
            header.setStyle(nullptr);
        }
    }

    // The button editor of a custom cell shows the cell's fill and text colours, so that a
    // dark theme's light text does not land on a light row; after its button ran, the fill is
    // worked out again from the list's background colour, the one the rows are drawn with.
    void testCustomEditorTakesTheCellColours()
    {
        struct SThemeBack {
            int nTheme = CVelmoraxVisualTheme::GetTheme();
            ~SThemeBack() { CVelmoraxVisualTheme::SetTheme(nTheme); }
        } themeBack;
        for (const int nTheme : {CVelmoraxVisualTheme::nThemeDefault, 20}) {
            CVelmoraxVisualTheme::SetTheme(nTheme);
            CVelmoraxListCtrlExt list;
            list.resize(400, 200);
            list.AddColumnBoolOrCustom(QStringLiteral("Tasks"), 0, 0, 200, CVelmoraxListCtrlExt::kindCustom, 2, true,
                                       false);
            for (int i = 0; i < 2; ++i) {
                list.AppendItem();
                list.SetItemString(i, 0, QStringLiteral("WWWWWW"));
            }
            list.m_pfnColorCallback = [](COLORREF& back, COLORREF&, bool, int, int, void*) { back = RGB(255, 255, 221); };
            list.show();
            QCoreApplication::processEvents();
            list.EditCell(0, 0);
            const auto* pEdit = list.findChild<CVelmoraxRichEditCtrl*>();
            CPPUNIT_ASSERT(list.GetEditingColumn() && pEdit);
            QCoreApplication::processEvents();
            const QImage image = pEdit->viewport()->grab().toImage();
            int nDarkest = 255;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    nDarkest = std::min(nDarkest, qGray(image.pixel(x, y)));
            }
            const std::string strCase = "theme " + std::to_string(nTheme);
            VELM_ASSERT_PAINT(image, (strCase + ", editor fill").c_str(),
                              image.pixelColor(image.width() - 2, image.height() / 2) == QColor(255, 255, 221));
            VELM_ASSERT_PAINT(image, (strCase + ", editor text").c_str(), nDarkest < 90);
            // Without a colour callback the button's run leaves the fill of a plain row.
            list.m_pfnColorCallback = nullptr;
            auto* pButton = list.findChild<CVelmoraxButton*>();
            CPPUNIT_ASSERT(pButton);
            pButton->click();
            QCoreApplication::processEvents();
            const QImage imageAfter = pEdit->viewport()->grab().toImage();
            QRect rectPlain;
            CPPUNIT_ASSERT(list.GetSubItemRect(1, 0, CListCtrl::LVIR_BOUNDS, rectPlain));
            const QColor plainRow = list.grab().toImage().pixelColor(rectPlain.right() - 2, rectPlain.center().y());
            VELM_ASSERT_PAINT(imageAfter, (strCase + ", fill after the button").c_str(),
                              imageAfter.pixelColor(imageAfter.width() - 2, imageAfter.height() / 2) == plainRow);
            int nDarkestAfter = 255;
            for (int y = 0; y < imageAfter.height(); ++y) {
                for (int x = 0; x < imageAfter.width(); ++x)
                    nDarkestAfter = std::min(nDarkestAfter, qGray(imageAfter.pixel(x, y)));
            }
            VELM_ASSERT_PAINT(imageAfter, (strCase + ", text after the button").c_str(), nDarkestAfter < 90);
            list.EndEdit(false);
        }
    }

    // The rows are drawn in the system colours, which the program's themes leave alone: in a
    // dark theme the selected row keeps its light fill and every row its dark text.
    void testRowsStayReadableInEveryTheme()
    {
        struct SThemeBack {
            int nTheme = CVelmoraxVisualTheme::GetTheme();
            ~SThemeBack() { CVelmoraxVisualTheme::SetTheme(nTheme); }
        } themeBack;
        for (const int nTheme : {CVelmoraxVisualTheme::nThemeDefault, 20, 21}) {
            CVelmoraxVisualTheme::SetTheme(nTheme);
            CVelmoraxListCtrlExt list;
            list.resize(400, 200);
            DefineThreeColumns(list);
            for (int i = 0; i < 2; ++i) {
                list.AppendItem();
                list.SetItemString(i, 0, QStringLiteral("WWWWWW"));
            }
            list.SetSelectedItem(0);
            list.show();
            QCoreApplication::processEvents();
            const QImage image = list.grab().toImage();
            for (int nRow = 0; nRow < 2; ++nRow) {
                const std::string strCase = "theme " + std::to_string(nTheme) + ", row " + std::to_string(nRow);
                QRect rectCell;
                CPPUNIT_ASSERT(list.GetSubItemRect(nRow, 0, CListCtrl::LVIR_BOUNDS, rectCell));
                int nDarkest = 255;
                for (int y = rectCell.top(); y <= rectCell.bottom(); ++y) {
                    for (int x = rectCell.left(); x <= rectCell.right(); ++x)
                        nDarkest = std::min(nDarkest, qGray(image.pixel(x, y)));
                }
                const int nFill = qGray(image.pixel(rectCell.right() - 2, rectCell.center().y()));
                VELM_ASSERT_PAINT(image, (strCase + ", light fill").c_str(), nFill > 200);
                VELM_ASSERT_PAINT(image, (strCase + ", dark text").c_str(), nDarkest < 90);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CListCtrlExtTest, "Lists");
