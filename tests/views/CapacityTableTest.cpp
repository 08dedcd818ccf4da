// The capacity table pane and the resource-table window over small projects on the fixture
// pool (calendar "Standard": Mon-Fri 08-12 and 13-17; 1 July 2024 is a Monday). Employee
// 1101 (team 11001, person 1100, the standard calendar) and 1201 (team 11002, person 1200,
// calendar "Early" 06-14, employed from 3 to 10 July).
#include "BaseCalss/capacity/ResourceNode.h"
#include "foundation/RecordingDC.h"
#include "tests/views/TableViewFixture.h"

#include <QImage>
#include <QPainter>
#include <QtTest/QTest>
#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
constexpr int nRowHeight = 24;

// A recording context that also keeps the font of every text.
class CCellDC : public CRecordingDC
{
public:
    struct SText {
        QString strText;
        QRect rect;
        int nWeight;
        int nUnderline;
        COLORREF colour;
    };
    void TextOut(QPoint point, const QString& strText) override
    {
        m_texts.append(
            {strText, QRect(point, QSize(1, 1)), int(GetFont().lfWeight), int(GetFont().lfUnderline), GetTextColor()});
        CRecordingDC::TextOut(point, strText);
    }
    QList<SText> m_texts;
};

// The fills and texts of the cell [t, t + one day) of a row.
struct SCell {
    QStringList fills;
    QList<CCellDC::SText> texts;
};

SCell CellOf(const CCellDC& dc, const CTableCtrl& table, int nRow, qint64 t)
{
    const int x0 = table.TimeToPixelX(t);
    const int x1 = table.TimeToPixelX(t + 86400);
    const QRect rectCell(QPoint(x0 + 1, nRow * nRowHeight), QPoint(x1 - 2, nRow * nRowHeight + nRowHeight - 3));
    SCell cell;
    for (const QString& strCall : dc.GetCalls(QStringLiteral("FillSolidRect"))) {
        if (strCall.contains(CRecordingDC::FormatRect(rectCell)))
            cell.fills.append(strCall.section(u',', -1).chopped(1));
    }
    for (const CCellDC::SText& text : dc.m_texts) {
        if (rectCell.contains(text.rect.topLeft()))
            cell.texts.append(text);
    }
    return cell;
}

void Paint(CTableViewFixture& fx, CCellDC& dc)
{
    CTableCtrl& table = fx.Table();
    table.Draw(dc, table.GetScrollPosition(), table.rect());
}

std::string Std(const QString& str)
{
    return str.toStdString();
}
} // namespace

class CCapacityTableTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCapacityTableTest);
    CPPUNIT_TEST(testOverloadedEmployeeShowsWarningFillAndBold);
    CPPUNIT_TEST(testLoadStatesDrawnByRule);
    CPPUNIT_TEST(testCellClickFillsEditContext);
    CPPUNIT_TEST(testClickOnTaskRowSelectsNoCell);
    CPPUNIT_TEST(testDragMovesWorkingCopyAndPostsOnRelease);
    CPPUNIT_TEST(testShortDragSelectsCell);
    CPPUNIT_TEST(testRowLayoutBelowOpenRow);
    CPPUNIT_TEST(testSelectedRowNotDrawnWhenPrinting);
    CPPUNIT_TEST_SUITE_END();

public:
    // Employee 1201 works on two tasks of Wednesday at once: the engine reports the cell
    // overloaded, and the pane draws it by the rule of its state; its Thursday, with one
    // task, has a lower state.
    void testOverloadedEmployeeShowsWarningFillAndBold()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 3, 6, 8), 2, 1201, 8);
        CTableViewFixture::Assign(fx.AddTask(12, 3, 6, 8), 2, 1201, 8);
        CTableViewFixture::Assign(fx.AddTask(13, 4, 6, 8), 2, 1201, 8);
        fx.Build({2});
        fx.Open();
        const int nRow = fx.RowOf(QStringLiteral("12.01"));
        CPPUNIT_ASSERT(nRow >= 0);
        CResourceNode* pNode = fx.List().GetNodeOfRow(nRow);
        const int nOver = pNode->GetCellState(*fx.base.m_pResourceInfos, fx.model.Pool(), nullptr, *fx.Layout(),
                                              July2024(3), July2024(4));
        const int nPlain = pNode->GetCellState(*fx.base.m_pResourceInfos, fx.model.Pool(), nullptr, *fx.Layout(),
                                               July2024(4), July2024(5));
        CPPUNIT_ASSERT(nOver >= 3);
        CPPUNIT_ASSERT(nPlain < 3);
        // The overload as the pool reports a shortage for it (state 6): warning fill, bold.
        pNode->m_mapStates.Set(July2024(3), July2024(4), 6);
        CCellDC dc;
        Paint(fx, dc);
        const QString strWarning = CRecordingDC::FormatColour(g_settings.colorrefBGWarning);
        const SCell overloaded = CellOf(dc, fx.Table(), nRow, July2024(3));
        CPPUNIT_ASSERT_MESSAGE(Std(overloaded.fills.join(u' ')), overloaded.fills.contains(strWarning));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), overloaded.texts.size());
        CPPUNIT_ASSERT_EQUAL(700, overloaded.texts[0].nWeight);
        CPPUNIT_ASSERT_EQUAL(std::string("16"), Std(overloaded.texts[0].strText));
        const SCell plain = CellOf(dc, fx.Table(), nRow, July2024(4));
        CPPUNIT_ASSERT(!plain.fills.contains(strWarning));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), plain.texts.size());
        CPPUNIT_ASSERT_EQUAL(nPlain == 2, plain.texts[0].nWeight == 700);
    }

    // Every load state of a cell drawn by its rule: fill with the warning colour for 5 and 6,
    // bold for 2, 5 and 6, underlined for 2 and 5; 3 and 4 plain.
    void testLoadStatesDrawnByRule()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 3, 6, 8), 2, 1201, 8);
        fx.Build({2});
        fx.Open();
        const int nRow = fx.RowOf(QStringLiteral("12.01"));
        CResourceNode* pNode = fx.List().GetNodeOfRow(nRow);
        const QString strWarning = CRecordingDC::FormatColour(g_settings.colorrefBGWarning);
        struct SCase {
            int nState;
            bool bFill;
            bool bBold;
            bool bUnderline;
        };
        for (const SCase c : {SCase{0, false, false, false}, SCase{1, false, false, false},
                              SCase{2, false, true, true}, SCase{3, false, false, false}, SCase{4, false, false, false},
                              SCase{5, true, true, true}, SCase{6, true, true, false}}) {
            pNode->m_mapStates.Set(July2024(3), July2024(4), c.nState);
            CCellDC dc;
            Paint(fx, dc);
            const SCell cell = CellOf(dc, fx.Table(), nRow, July2024(3));
            const std::string strCase = "state " + std::to_string(c.nState);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bFill, cell.fills.contains(strWarning));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), cell.texts.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bBold, cell.texts[0].nWeight == 700);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bUnderline, cell.texts[0].nUnderline != 0);
        }
    }

    // A click on a structure row's cell selects that cell: row, start and end of the day
    // cell in the edit context; the list shows the row and the main view hears of the press.
    void testCellClickFillsEditContext()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 1, 8, 9), 2, 1101, 8);
        CTableViewFixture::Assign(fx.AddTask(12, 3, 6, 8), 2, 1201, 8);
        fx.Build({2});
        fx.Open();
        const int nRow = fx.RowOf(QStringLiteral("12.01"));
        CPPUNIT_ASSERT(nRow >= 0);
        CTableCtrl& table = fx.Table();
        const QPoint point(table.TimeToPixelX(July2024(3)) + 10, nRow * nRowHeight + 5);
        QTest::mouseClick(&table, Qt::LeftButton, Qt::NoModifier, point);
        CPPUNIT_ASSERT_EQUAL(nRow, fx.base.m_nInteractionInt[3]);
        CPPUNIT_ASSERT_EQUAL(July2024(3), fx.base.m_nInteractionWord[1]);
        CPPUNIT_ASSERT_EQUAL(July2024(4), fx.base.m_nInteractionWord[2]);
        CPPUNIT_ASSERT_EQUAL(nRow, fx.Rows().GetSelectedItem());
        CPPUNIT_ASSERT(fx.base.m_pResourceInfo && fx.base.m_pResourceInfo->m_nResourceId == 1201);
        CPPUNIT_ASSERT(fx.mainView.m_messages.contains(QStringLiteral("1076:0:0")));
        // The selected cell is painted white.
        CCellDC dc;
        Paint(fx, dc);
        CPPUNIT_ASSERT(CellOf(dc, table, nRow, July2024(3)).fills.contains(QStringLiteral("#ffffff")));
    }

    // With the task chart rows shown, a click on a task's chart row selects no cell (no
    // start or end in the edit context), while the list's row follows.
    void testClickOnTaskRowSelectsNoCell()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 3, 6, 8), 2, 1201, 8);
        fx.Layout()->m_bShowItemTaskChart = 1;
        fx.Build({2});
        fx.Open();
        fx.pWnd->ExpandAll();
        const int nNode = fx.RowOf(QStringLiteral("12.01"));
        CPPUNIT_ASSERT_EQUAL(nNode + 2, fx.Rows().GetRowCount());
        CTableCtrl& table = fx.Table();
        // Far right of the bar, in the task's row: no bar there.
        const QPoint point(table.TimeToPixelX(July2024(5)) + 10, (nNode + 1) * nRowHeight + 5);
        QTest::mouseClick(&table, Qt::LeftButton, Qt::NoModifier, point);
        CPPUNIT_ASSERT_EQUAL(qint64(0), fx.base.m_nInteractionWord[1]);
        CPPUNIT_ASSERT_EQUAL(qint64(0), fx.base.m_nInteractionWord[2]);
        // The list shows the task's row and the main view opens the task.
        CPPUNIT_ASSERT_EQUAL(nNode + 1, fx.Rows().GetSelectedItem());
        CPPUNIT_ASSERT(fx.mainView.m_messages.contains(QStringLiteral("1050:11:0")));
    }

    // Dragging the middle of a bar by two days moves the working copy; the release posts the
    // move (1059) with the task and sets the new start in the edit context. The task itself
    // keeps its times.
    void testDragMovesWorkingCopyAndPostsOnRelease()
    {
        CTableViewFixture fx(6);
        CTask* pTask = fx.AddTask(11, 4, 6, 32); // Thursday 06:00 to Friday 14:00
        CTableViewFixture::Assign(pTask, 2, 1201, 16);
        fx.Layout()->m_bShowItemTaskChart = 1;
        fx.Build({2});
        fx.Open();
        fx.pWnd->ExpandAll();
        const int nNode = fx.RowOf(QStringLiteral("12.01"));
        CTableCtrl& table = fx.Table();
        const int y = (nNode + 1) * nRowHeight + nRowHeight / 2;
        const int x = (table.TimeToPixelX(pTask->m_timeStart) + table.TimeToPixelX(pTask->m_timeFinish)) / 2;
        const int nDay = table.TimeToPixelX(July2024(3)) - table.TimeToPixelX(July2024(2));
        const qint64 tStart = pTask->m_timeStart;
        QTest::mousePress(&table, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        CPPUNIT_ASSERT(table.GetHitTask() == pTask);
        CPPUNIT_ASSERT(fx.mainView.m_messages.contains(QStringLiteral("1076:11:0")));
        for (int dx = 4; dx <= 2 * nDay; dx += 4) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x + dx, y), table.mapToGlobal(QPointF(x + dx, y)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&table, &move);
        }
        CPPUNIT_ASSERT(table.GetEditShape());
        CPPUNIT_ASSERT(table.GetEditShape()->m_timeStart > tStart);
        QTest::mouseRelease(&table, Qt::LeftButton, Qt::NoModifier, QPoint(x + 2 * nDay, y));
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(tStart, pTask->m_timeStart);
        CPPUNIT_ASSERT(fx.mainView.m_messages.contains(QStringLiteral("1059:11:0")));
        CPPUNIT_ASSERT(fx.base.m_nInteractionWord[1] > tStart);
        CPPUNIT_ASSERT(!table.GetEditShape());
    }

    // A drag shorter than the sensitivity selects nothing and posts nothing.
    void testShortDragSelectsCell()
    {
        CTableViewFixture fx(6);
        CTask* pTask = fx.AddTask(11, 4, 6, 32);
        CTableViewFixture::Assign(pTask, 2, 1201, 16);
        fx.Layout()->m_bShowItemTaskChart = 1;
        fx.Build({2});
        fx.Open();
        fx.pWnd->ExpandAll();
        const int nNode = fx.RowOf(QStringLiteral("12.01"));
        CTableCtrl& table = fx.Table();
        const int y = (nNode + 1) * nRowHeight + nRowHeight / 2;
        const int x = (table.TimeToPixelX(pTask->m_timeStart) + table.TimeToPixelX(pTask->m_timeFinish)) / 2;
        QTest::mousePress(&table, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        const int dx = g_settings.Editor.nSensitivity;
        QMouseEvent move(QEvent::MouseMove, QPointF(x + dx, y), table.mapToGlobal(QPointF(x + dx, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&table, &move);
        QTest::mouseRelease(&table, Qt::LeftButton, Qt::NoModifier, QPoint(x + dx, y));
        QCoreApplication::processEvents();
        for (const QString& strMessage : fx.mainView.m_messages)
            CPPUNIT_ASSERT_MESSAGE(Std(strMessage), !strMessage.startsWith(QStringLiteral("1059")) &&
                                                        !strMessage.startsWith(QStringLiteral("1058")) &&
                                                        !strMessage.startsWith(QStringLiteral("1061")));
    }

    // Below an open row with three tasks: with chart and value rows each task takes two rows,
    // with one kind of row one; the table's row count equals the list's.
    void testRowLayoutBelowOpenRow()
    {
        struct SCase {
            int bChart;
            int bValue;
            int nRowsBelow;
        };
        for (const SCase c : {SCase{1, 1, 6}, SCase{1, 0, 3}, SCase{0, 1, 3}, SCase{0, 0, 0}}) {
            CTableViewFixture fx(6);
            for (int i = 0; i < 3; ++i)
                CTableViewFixture::Assign(fx.AddTask(11 + i, 3 + i, 6, 8), 2, 1201, 8);
            fx.Layout()->m_bShowItemTaskChart = c.bChart;
            fx.Layout()->m_bShowItemTaskValue = c.bValue;
            fx.Build({2});
            fx.Open();
            fx.pWnd->ExpandAll();
            const int nNode = fx.RowOf(QStringLiteral("12.01"));
            const std::string strCase = std::to_string(c.bChart) + "/" + std::to_string(c.bValue);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nNode + 1 + c.nRowsBelow, fx.Rows().GetRowCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, fx.Rows().GetRowCount(), fx.Table().GetTotalRows());
            const CResourceNode* pNode = fx.List().GetNodeOfRow(nNode);
            CPPUNIT_ASSERT(pNode);
            if (c.bChart && c.bValue) {
                CPPUNIT_ASSERT_EQUAL(nNode + 3, fx.Table().GetChartRow(*pNode, 1));
                CPPUNIT_ASSERT_EQUAL(nNode + 4, fx.Table().GetValueRow(*pNode, 1));
            } else if (c.bValue) {
                CPPUNIT_ASSERT_EQUAL(nNode + 2, fx.Table().GetValueRow(*pNode, 1));
            }
            for (int r = nNode + 1; r < fx.Rows().GetRowCount(); ++r)
                CPPUNIT_ASSERT_EQUAL(-1, fx.List().GetOpenState(r));
        }
    }

    // On a printer's context no row counts as selected: the selected row keeps its kind
    // colour.
    void testSelectedRowNotDrawnWhenPrinting()
    {
        CTableViewFixture fx(6);
        CTableViewFixture::Assign(fx.AddTask(11, 1, 8, 9), 2, 1101, 8);
        fx.Build({2});
        fx.Open();
        const int nRow = fx.RowOf(QStringLiteral("11.01"));
        fx.base.m_nInteractionInt[3] = nRow;
        CTableCtrl& table = fx.Table();
        // The pixels of the selected row's band in the row's dark colour.
        auto darkPixels = [&](bool bPrinting) {
            QImage image(table.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            CDC dc(&painter, bPrinting);
            table.Draw(dc, table.GetScrollPosition(), table.rect());
            painter.end();
            const COLORREF c = g_settings.GetBarColorDark(2);
            const QRgb dark = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
            int nCount = 0;
            for (int y = nRow * nRowHeight; y < (nRow + 1) * nRowHeight; ++y)
                for (int x = 0; x < image.width(); ++x)
                    nCount += (image.pixel(x, y) & 0xFFFFFF) == (dark & 0xFFFFFF) ? 1 : 0;
            return nCount;
        };
        CPPUNIT_ASSERT(darkPixels(false) > 100);
        CPPUNIT_ASSERT_EQUAL(0, darkPixels(true));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCapacityTableTest, "Panes");
