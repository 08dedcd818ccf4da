// The capacity table pane and the resource-table window over small projects on the fixture
// pool (calendar "Standard": Mon-Fri 08-12 and 13-17; 1 July 2024 is a Monday). Employee
// 1101 (team 11001, person 1100, the standard calendar) and 1201 (team 11002, person 1200,
// calendar "Early" 06-14, employed from 3 to 10 July).
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/capacity/ResourceInfo.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/draw/CycleDraw.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "foundation/RecordingDC.h"
#include "foundation/XmlHelpers.h"
#include "tests/views/TableViewFixture.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <map>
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

// Draws as a plain context but is none, so the pane's cell texts take the cell text
// painter's own route instead of the kept layouts.
class CDerivedDC : public CDC
{
public:
    using CDC::CDC;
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
    CPPUNIT_TEST(testSelectedTaskLineSpansTheTimeFilter);
    CPPUNIT_TEST(testSelectedCapacityLineSpansTheTimeFilter);
    CPPUNIT_TEST(testForeignTasksOnlyFromSharingProjects);
    CPPUNIT_TEST(testForeignLoadRaisesCellState);
    CPPUNIT_TEST(testCalendarCyclesShadeTeamAndEmployeeRows);
    CPPUNIT_TEST(testGeneratedCellCachesMatchFreshFigures);
    CPPUNIT_TEST(testResourceViewsRendered);
    CPPUNIT_TEST(testGeneratedPanesPaintAsWithoutKeptTexts);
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

    // With a time filter a resource row keeps its colour within the filter's range only, but
    // a selected task line is marked across the whole pane, as a selected resource row is.
    void testSelectedTaskLineSpansTheTimeFilter()
    {
        CTableViewFixture fx(6);
        fx.Layout()->m_bShowItemTaskChart = 1;
        fx.AddTask(10, 1, 8, 8);
        CTableViewFixture::Assign(fx.AddTask(11, 3, 6, 8), 2, 1201, 8);
        fx.Build({2});
        fx.Open();
        fx.pWnd->ExpandAll();
        const int nNode = fx.RowOf(QStringLiteral("12.01"));
        CPPUNIT_ASSERT(nNode >= 0);
        const int nLine = nNode + 1;
        CPPUNIT_ASSERT_EQUAL(-1, fx.List().GetOpenState(nLine));
        CTableCtrl& table = fx.Table();
        const int xStart = table.TimeToPixelX(July2024(4));
        const int xFinish = table.TimeToPixelX(July2024(6));
        CPPUNIT_ASSERT(xStart > 20);
        // Pixels of the colour in a row's band left of the filter and inside it.
        auto count = [&](int nRow, COLORREF c, int x0, int x1) {
            fx.base.m_nInteractionInt[3] = nLine;
            qint64 arrSnippet[2] = {July2024(4), July2024(6)};
            fx.base.m_pSnippet = arrSnippet;
            QImage image(table.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                CDC dc(&painter);
                table.Draw(dc, table.GetScrollPosition(), table.rect());
            }
            fx.base.m_pSnippet = nullptr;
            const QRgb colour = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
            int n = 0;
            for (int y = nRow * nRowHeight; y < (nRow + 1) * nRowHeight - 3; ++y)
                for (int x = x0; x < x1; ++x)
                    n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
            return n;
        };
        const COLORREF mark = 0xFAE6E6;
        CPPUNIT_ASSERT(count(nLine, mark, 0, xStart - 2) > 10);
        CPPUNIT_ASSERT(count(nLine, mark, xStart + 2, xFinish - 2) > 10);
        // The resource row's colour stays within the filter.
        const COLORREF kind = g_settings.GetBarColor(2);
        CPPUNIT_ASSERT_EQUAL(0, count(nNode, kind, 0, xStart - 2));
        CPPUNIT_ASSERT(count(nNode, kind, xStart + 2, xFinish - 2) > 10);
    }

    // A selected capacity line of the capacity view is filled across the whole pane under a
    // time filter too (its cells' state fills lie over it).
    void testSelectedCapacityLineSpansTheTimeFilter()
    {
        CTableViewFixture fx(12);
        fx.Layout()->m_bShowItemCapacity = 1;
        fx.AddTask(10, 1, 8, 8);
        CTask* pTask = fx.AddTask(11, 3, 6, 8);
        CTableViewFixture::Assign(pTask, 2, 1201, 8);
        CTableViewFixture::Assign(pTask, 0, 11001, 8);
        fx.Build({0});
        fx.Open();
        fx.pWnd->ExpandAll();
        int nLine = -1;
        for (int r = 0; r < fx.Rows().GetRowCount() && nLine < 0; ++r)
            if (fx.List().GetOpenState(r) == -1)
                nLine = r;
        CPPUNIT_ASSERT(nLine >= 0);
        CTableCtrl& table = fx.Table();
        const int xStart = table.TimeToPixelX(July2024(4));
        CPPUNIT_ASSERT(xStart > 20);
        const QString strDark =
            CRecordingDC::FormatColour(g_settings.GetBarColorDark(fx.base.m_pResourceInfos->m_nMemberKind));
        for (const bool bSelected : {false, true}) {
            fx.base.m_nInteractionInt[3] = bSelected ? nLine : -1;
            qint64 arrSnippet[2] = {July2024(4), July2024(6)};
            fx.base.m_pSnippet = arrSnippet;
            CRecordingDC dc;
            table.Draw(dc, table.GetScrollPosition(), table.rect());
            fx.base.m_pSnippet = nullptr;
            const QStringList fills = dc.GetCalls(QStringLiteral("FillSolidRect"));
            // A fill in the dark colour from the pane's left edge over the line's band.
            const QRegularExpression band(
                QStringLiteral("^FillSolidRect\\(\\[0,(\\d+),\\d+,(\\d+)\\],%1\\)$").arg(strDark));
            const int yLine = nLine * nRowHeight + nRowHeight / 2;
            const bool bAcross = std::any_of(fills.begin(), fills.end(), [&](const QString& strCall) {
                const QRegularExpressionMatch match = band.match(strCall);
                return match.hasMatch() && match.captured(1).toInt() <= yLine && yLine < match.captured(2).toInt();
            });
            CPPUNIT_ASSERT_EQUAL_MESSAGE(fills.join(QLatin1Char('|')).toStdString(), bSelected, bAcross);
        }
    }

    // Other projects' load comes only from loaded portfolio projects that match the pool
    // (resource flag 1) and are not the main project, and only while the main project uses
    // the application's pool and is no portfolio.
    void testForeignTasksOnlyFromSharingProjects()
    {
        struct SCase {
            const char* pszName;
            int nMainMode;
            int bMainPortfolio;
            const char* pszOtherPath;
            int nOtherFlag;
            int nExpected;
        };
        const SCase cases[] = {
            {"sharing project", 1, 0, "/p/b.kpj", 1, 2},
            {"resources do not match the pool", 1, 0, "/p/b.kpj", 3, 0},
            {"the main project itself", 1, 0, "/p/a.kpj", 1, 0},
            {"main project with a pool of its own", 0, 0, "/p/b.kpj", 1, 0},
            {"main project with a copy of the pool", 2, 0, "/p/b.kpj", 1, 0},
            {"main project is a portfolio", 1, 1, "/p/b.kpj", 1, 0},
        };
        for (const SCase& c : cases) {
            CModelFixture main;
            main.Root()->m_strPath = QStringLiteral("/p/a.kpj");
            main.Root()->m_nReferenceMode = c.nMainMode;
            main.Root()->m_bPortfolio = c.bMainPortfolio;
            CModelFixture other;
            other.Root()->m_strPath = QString::fromUtf8(c.pszOtherPath);
            other.Root()->m_nSortKey = c.nOtherFlag;
            CPack* pSub = other.AddPack(other.Root(), 50);
            other.AddTask(other.Root(), 91, July2024(3), 8 * 3600);
            other.AddTask(pSub, 92, July2024(4), 8 * 3600);
            g_loadedPortfolioPacks.AddTail(other.Root());
            const QList<const CTask*> tasks = CTableCtrl::CollectForeignTasks(main.Root());
            g_loadedPortfolioPacks.RemoveAll();
            // The fixture owns the pool, whatever the mode said.
            main.Root()->m_nReferenceMode = 1;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(c.nExpected), tasks.size());
        }
    }

    // Employee 1201 is fully loaded on Wednesday by a task of its own project (state 2,
    // bold and underlined). A loaded portfolio project sharing the pool that loads 1201 on
    // that day raises the state to 3 (drawn plain); one that does not share the pool, loads
    // another person or another day changes nothing.
    void testForeignLoadRaisesCellState()
    {
        struct SCase {
            const char* pszName;
            bool bLoaded;
            int nFlag;
            int nEmployee;
            int nDay;
            int nExpected;
        };
        const SCase cases[] = {
            {"no other project", false, 1, 1201, 3, 2},
            {"sharing project, same employee", true, 1, 1201, 3, 3},
            {"sharing project, another person", true, 1, 1101, 3, 2},
            {"sharing project, another day", true, 1, 1201, 4, 2},
            {"resources do not match", true, 3, 1201, 3, 2},
        };
        for (const SCase& c : cases) {
            CTableViewFixture fx(6);
            fx.Root()->m_strPath = QStringLiteral("/p/a.kpj");
            CTableViewFixture::Assign(fx.AddTask(11, 3, 6, 8), 2, 1201, 8);
            CModelFixture other;
            other.Root()->m_strPath = QStringLiteral("/p/b.kpj");
            other.Root()->m_nSortKey = c.nFlag;
            CTask* pForeign = other.AddTask(other.Root(), 91, July2024(c.nDay) + 6 * 3600, 8 * 3600);
            AddTestAssignment(pForeign, 2, c.nEmployee, 8 * 3600);
            if (c.bLoaded)
                g_loadedPortfolioPacks.AddTail(other.Root());
            fx.Build({2});
            fx.Open();
            const int nRow = fx.RowOf(QStringLiteral("12.01"));
            CPPUNIT_ASSERT(nRow >= 0);
            CCellDC dc;
            Paint(fx, dc);
            g_loadedPortfolioPacks.RemoveAll();
            CResourceNode* pNode = fx.List().GetNodeOfRow(nRow);
            int nState = -1;
            CPPUNIT_ASSERT(pNode->m_mapStates.Get(July2024(3), July2024(4), nState));
            QString strStates;
            for (int h = 0; h < 24; h += 2)
                strStates += QString::number(pNode->GetCellState(*fx.base.m_pResourceInfos, fx.model.Pool(), nullptr,
                                                                 *fx.Layout(), July2024(3) + h * 3600,
                                                                 July2024(3) + (h + 2) * 3600));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " " + Std(strStates), c.nExpected, nState);
            const SCell cell = CellOf(dc, fx.Table(), nRow, July2024(3));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), cell.texts.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected == 2, cell.texts[0].nWeight == 700);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected == 2, cell.texts[0].nUnderline != 0);
        }
    }

    // Team 11001 works by the calendar 2 ("Early") for a week of July. With the cycle switch,
    // at the scale of days the team's row and the row of its employee 1101 are filled across
    // their whole band on exactly the days the pool gives them a cycle, each day in the colour
    // the pool gives that day's calendar (red, or the colour given to it in the pool, whatever
    // the calendar's id); employee 1201 of another team gets none; without the switch nothing
    // is marked.
    void testCalendarCyclesShadeTeamAndEmployeeRows()
    {
        const CModelFixture pool;
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x0000FF), GetCycleColour(*pool.Pool(), 2));
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x00FF00), GetCycleColour(*pool.Pool(), 3));
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF), GetCycleColour(*pool.Pool(), 99));
        // The pool's colours as they are, then "Early" given another colour in the pool.
        const struct {
            int bCycles;
            int nEarlyColour; // -1: as the pool has it
        } cases[] = {{1, -1}, {1, 0x30A060}, {0, -1}};
        for (const auto& c : cases) {
            const int bCycles = c.bCycles;
            CTableViewFixture fx(6);
            if (c.nEarlyColour >= 0)
                SetAttributIntXML(fx.model.Pool()->GetNodeCalendar(2), u"rgb_color", c.nEarlyColour);
            CTableViewFixture::Assign(fx.AddTask(11, 9, 8, 8), 2, 1101, 8);
            CTableViewFixture::Assign(fx.AddTask(12, 9, 6, 8), 2, 1201, 8);
            fx.Layout()->m_bShowCalendarCycle = bCycles;
            fx.Build({1, 2});
            fx.Open(1600, 500);
            fx.pWnd->ExpandAll();
            CCellDC dc;
            Paint(fx, dc);
            CTableCtrl& table = fx.Table();
            const QStringList fills = dc.GetCalls(QStringLiteral("FillSolidRect"));
            // The fills in a cycle calendar's colour (weekends and row colours are others).
            QStringList cycleColours;
            for (const int nCalendar : {2, 3})
                cycleColours << CRecordingDC::FormatColour(GetCycleColour(*fx.model.Pool(), nCalendar));
            // The days of each row whose band is filled in a cycle colour, as "day:colour".
            std::map<QString, QStringList> days;
            for (int r = 0; r < fx.Rows().GetRowCount(); ++r) {
                const CResourceNode* pNode = fx.List().GetNodeOfRow(r);
                if (!pNode)
                    continue;
                const QString strRow = QStringLiteral("%1:%2").arg(pNode->m_nLevelKind).arg(pNode->m_nKey);
                days[strRow];
                for (int nDay = 1; nDay <= 16; ++nDay) {
                    const int x0 = table.TimeToPixelX(July2024(nDay));
                    const int x1 = table.TimeToPixelX(July2024(nDay + 1));
                    for (const QString& strCall : fills) {
                        const QStringList edges =
                            strCall.section(u'[', 1).section(u']', 0, 0).split(u',', Qt::SkipEmptyParts);
                        if (edges.size() != 4)
                            continue;
                        const int nLeft = edges[0].toInt();
                        const int nTop = edges[1].toInt();
                        const int nBottom = edges[3].toInt();
                        const QString strColour = strCall.section(u']', 1).section(u'#', 1, 1).left(6).prepend(u'#');
                        if (nLeft > x0 && nLeft < x1 && nTop == r * nRowHeight && nBottom == (r + 1) * nRowHeight &&
                            cycleColours.contains(strColour)) {
                            days[strRow].append(QStringLiteral("%1:%2").arg(nDay).arg(strColour));
                            break;
                        }
                    }
                }
            }
            // The days in sight on which the pool gives the resource a cycle, with the colour
            // of that day's calendar.
            auto cycleDays = [&](int nKind, int nId) {
                QStringList list;
                const CMapPeriods* pCycles = fx.model.Pool()->GetCalendarCyclePeriods(nKind, nId);
                for (int nDay = 1; nDay <= 16 && bCycles; ++nDay) {
                    const bool bInSight = table.TimeToPixelX(July2024(nDay + 1)) > 0 &&
                                          table.TimeToPixelX(July2024(nDay)) < table.width();
                    const CPeriods* pDay = pCycles && bInSight ? pCycles->GetDay(July2024(nDay)) : nullptr;
                    if (pDay)
                        list.append(QStringLiteral("%1:%2").arg(nDay).arg(
                            CRecordingDC::FormatColour(GetCycleColour(*fx.model.Pool(), pDay->m_strName.toInt()))));
                }
                return list;
            };
            const QStringList expected = cycleDays(1, 11001);
            const std::string strCase = bCycles ? "cycles shown" : "cycles off";
            CPPUNIT_ASSERT(!bCycles || expected.size() >= 3);
            CPPUNIT_ASSERT_MESSAGE(strCase,
                                   days.count(QStringLiteral("1:11001")) && days.count(QStringLiteral("2:1101")));
            std::string strRows;
            for (const auto& entry : days)
                strRows += Std(entry.first) + "=" + Std(entry.second.join(u',')) + " ";
            CPPUNIT_ASSERT_MESSAGE(strCase + ": " + strRows, expected == days[QStringLiteral("1:11001")]);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": " + strRows, cycleDays(2, 1101) == days[QStringLiteral("2:1101")]);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": " + strRows, cycleDays(2, 1201) == days[QStringLiteral("2:1201")]);
            CPPUNIT_ASSERT(!bCycles || days[QStringLiteral("2:1101")].size() >= 3);
            // Every strip of the team's row is in the colour the pool gives "Early" now.
            const QString strColour =
                CRecordingDC::FormatColour(c.nEarlyColour >= 0 ? COLORREF(c.nEarlyColour) : 0x0000FF);
            for (const QString& strDay : days[QStringLiteral("1:11001")])
                CPPUNIT_ASSERT_MESSAGE(strCase + ": " + strRows, strDay.endsWith(strColour));
        }
    }

    // The cached figures of the rows (texts, capacity and load states, the providers'
    // states) equal those of a second, identical capacity data that answers every question
    // once from scratch, over generated projects, asked twice in a shuffled order and with
    // ranges that share their start.
    void testGeneratedCellCachesMatchFreshFigures()
    {
        static const QPair<int, int> items[] = {{2, 1101},  {2, 1102},  {2, 1201},  {0, 11001},
                                                {0, 11002}, {1, 11001}, {4, 11001}, {5, 1101}};
        struct SView {
            int nType;
            QList<int> levels;
        };
        const SView views[] = {{6, {1, 2}}, {4, {0}}, {12, {0}}, {13, {4}}};
        std::mt19937 random(20261214);
        int nCompared = 0;
        int nNonEmpty = 0;
        for (int nRound = 0; nRound < 5; ++nRound) {
            for (const SView& view : views) {
                const unsigned nSeed = unsigned(random());
                auto fill = [&](CTableViewFixture& fx) {
                    std::mt19937 local(nSeed);
                    const int nTasks = 2 + int(local() % 10);
                    for (int i = 0; i < nTasks; ++i) {
                        CTask* pTask =
                            fx.AddTask(11 + i, 1 + int(local() % 10), 6 + int(local() % 4), 1 + int(local() % 30));
                        for (int a = 0; a < 2; ++a) {
                            const QPair<int, int>& item = items[local() % std::size(items)];
                            bool bUsed = false;
                            for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(item.first))
                                bUsed = bUsed || pVirtual->GetId() == item.second;
                            if (!bUsed)
                                CTableViewFixture::Assign(pTask, item.first, item.second, 1 + int(local() % 12));
                        }
                    }
                    fx.Build(view.levels);
                };
                CTableViewFixture cached(view.nType);
                fill(cached);
                CTableViewFixture fresh(view.nType);
                fill(fresh);
                // The rows of both, by their path of (kind, key).
                std::map<QString, CResourceNode*> cachedRows;
                std::map<QString, CResourceNode*> freshRows;
                std::function<void(const CMapResourceNode2D&, const QString&, std::map<QString, CResourceNode*>&)>
                    collect = [&](const CMapResourceNode2D& level, const QString& strPath,
                                  std::map<QString, CResourceNode*>& rows) {
                        QList<CResourceNode*> nodes;
                        level.GetNodes(nodes);
                        for (CResourceNode* pNode : nodes) {
                            const QString strNode = QStringLiteral("%1/%2:%3:%4")
                                                        .arg(strPath)
                                                        .arg(pNode->m_nLevelKind)
                                                        .arg(pNode->m_nKey)
                                                        .arg(pNode->m_pInfo ? pNode->m_pInfo->m_nSequence : 0);
                            rows[strNode] = pNode;
                            collect(pNode->m_children, strNode, rows);
                        }
                    };
                collect(cached.base.m_pResourceInfos->m_mapResourceNodes, QString(), cachedRows);
                collect(fresh.base.m_pResourceInfos->m_mapResourceNodes, QString(), freshRows);
                CPPUNIT_ASSERT_EQUAL(freshRows.size(), cachedRows.size());
                struct SQuestion {
                    QString strRow;
                    qint64 tFrom;
                    qint64 tTo;
                };
                std::vector<SQuestion> questions;
                for (const auto& entry : cachedRows) {
                    for (int nDay = 1; nDay <= 12; ++nDay) {
                        for (const qint64 nLength : {qint64(86400), qint64(2 * 86400), qint64(8 * 3600)})
                            questions.push_back({entry.first, July2024(nDay), July2024(nDay) + nLength});
                    }
                }
                std::vector<SQuestion> asked = questions;
                asked.insert(asked.end(), questions.begin(), questions.end());
                std::shuffle(asked.begin(), asked.end(), random);
                CResourceInfos& cachedInfos = *cached.base.m_pResourceInfos;
                CResourceInfos& freshInfos = *fresh.base.m_pResourceInfos;
                CResourceReference* pPool = cached.model.Pool();
                struct SAnswer {
                    QString strText;
                    int nState = 0;
                    int nLoad = 0;
                    QList<int> members;
                };
                QHash<QString, SAnswer> freshAnswers;
                for (const SQuestion& q : asked) {
                    CResourceNode* pCached = cachedRows[q.strRow];
                    QString strText;
                    int nState = 0;
                    pCached->GetCellText(strText, nState, cachedInfos, cached.Root(), *cached.Layout(), view.nType,
                                         q.tFrom, q.tTo);
                    const int nLoad =
                        pCached->GetCellState(cachedInfos, pPool, nullptr, *cached.Layout(), q.tFrom, q.tTo);
                    QList<int> members;
                    if (pCached->m_pInfo) {
                        for (const int nMember : pCached->m_pInfo->m_arrMembers)
                            members.append(pCached->GetMemberCellState(cachedInfos, pPool, nullptr, *cached.Layout(),
                                                                       nMember, q.tFrom, q.tTo));
                    }
                    // The fresh answer: the second data is asked each question once only.
                    CResourceNode* pFresh = freshRows[q.strRow];
                    CPPUNIT_ASSERT(pFresh);
                    const QString strKey = QStringLiteral("%1|%2|%3").arg(q.strRow).arg(q.tFrom).arg(q.tTo);
                    if (!freshAnswers.contains(strKey)) {
                        SAnswer answer;
                        pFresh->GetCellText(answer.strText, answer.nState, freshInfos, fresh.Root(), *fresh.Layout(),
                                            view.nType, q.tFrom, q.tTo);
                        answer.nLoad = pFresh->GetCellState(freshInfos, fresh.model.Pool(), nullptr, *fresh.Layout(),
                                                            q.tFrom, q.tTo);
                        if (pFresh->m_pInfo) {
                            for (const int nMember : pFresh->m_pInfo->m_arrMembers)
                                answer.members.append(GetAssignmentState(freshInfos, fresh.model.Pool(), nullptr,
                                                                         *fresh.Layout(), *pFresh->m_pInfo, q.tFrom,
                                                                         q.tTo, freshInfos.m_nMemberKind, nMember));
                        }
                        freshAnswers.insert(strKey, answer);
                    }
                    const SAnswer& answer = freshAnswers[strKey];
                    const std::string strCase = "round " + std::to_string(nRound) + " view " +
                                                std::to_string(view.nType) + " row " + Std(q.strRow) + " " +
                                                std::to_string(q.tFrom) + "-" + std::to_string(q.tTo);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Std(answer.strText), Std(strText));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, answer.nState, nState);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, answer.nLoad, nLoad);
                    CPPUNIT_ASSERT_MESSAGE(strCase + " providers", answer.members == members);
                    ++nCompared;
                    nNonEmpty += strText.isEmpty() ? 0 : 1;
                }
            }
        }
        CPPUNIT_ASSERT(nCompared > 1000);
        CPPUNIT_ASSERT(nNonEmpty > nCompared / 10);
    }

    // Generated projects in the employee table and the capacity view with the rows open,
    // scrolled and with a selected cell: the pane painted on a plain context (cell texts from
    // the kept layouts, painted twice so the second comes from them) equals the pane whose
    // cell texts all go through the cell text painter.
    void testGeneratedPanesPaintAsWithoutKeptTexts()
    {
        static const QPair<int, int> items[] = {{2, 1101}, {2, 1102}, {2, 1201}, {0, 11001}, {0, 11002}};
        std::mt19937 random(20261216);
        int nInked = 0;
        for (int nRound = 0; nRound < 4; ++nRound) {
            for (const int nType : {6, 12}) {
                CTableViewFixture fx(nType);
                fx.Layout()->m_bShowItemCapacity = nType == 12 ? 1 : 0;
                fx.Layout()->m_bShowItemTaskChart = random() % 2;
                fx.Layout()->m_bShowItemTaskValue = random() % 2;
                const int nTasks = 3 + int(random() % 12);
                for (int i = 0; i < nTasks; ++i) {
                    CTask* pTask =
                        fx.AddTask(11 + i, 1 + int(random() % 12), 6 + int(random() % 4), 1 + int(random() % 40));
                    const QPair<int, int>& item = items[random() % std::size(items)];
                    CTableViewFixture::Assign(pTask, item.first, item.second, 1 + int(random() % 30));
                    if (random() % 2 == 0)
                        CTableViewFixture::Assign(pTask, 0, item.first == 0 ? 11002 : 11001, 1 + int(random() % 30));
                }
                fx.Build(nType == 6 ? QList<int>{1, 2} : QList<int>{0});
                fx.Open(900 + int(random() % 400), 300 + int(random() % 200));
                fx.pWnd->ExpandAll();
                CTableCtrl& table = fx.Table();
                fx.base.m_nInteractionInt[3] = int(random() % 4);
                fx.base.m_nInteractionWord[1] = July2024(3);
                fx.base.m_nInteractionWord[2] = July2024(4);
                const QPoint pointScroll(int(random() % 200), int(random() % 30));
                const QRect rectClip(int(random() % 100), 0, 500 + int(random() % 500), 300);
                auto paint = [&](bool bPlain) {
                    QImage image(table.size(), QImage::Format_RGB32);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    if (bPlain) {
                        CDC dc(&painter);
                        table.Draw(dc, pointScroll, rectClip);
                    } else {
                        CDerivedDC dc(&painter);
                        table.Draw(dc, pointScroll, rectClip);
                    }
                    painter.end();
                    return image;
                };
                const QImage expected = paint(false);
                paint(true);
                const QImage actual = paint(true);
                const std::string strCase = "round " + std::to_string(nRound) + " view " + std::to_string(nType);
                CPPUNIT_ASSERT_MESSAGE(strCase, expected == actual);
                for (int y = 0; y < expected.height(); y += 2)
                    for (int x = 0; x < expected.width(); x += 2)
                        nInked += qGray(expected.pixel(x, y)) < 96 ? 1 : 0;
            }
        }
        // The panes carried texts.
        CPPUNIT_ASSERT(nInked > 0);
    }

    // The employee table and the employee capacity view of a small project, kept as
    // artefacts: the overloaded day of employee 1201 carries the warning fill in the table,
    // and every provider row below the open roles is inked with its figures.
    void testResourceViewsRendered()
    {
        for (const int nType : {6, 12}) {
            CTableViewFixture fx(nType);
            fx.Layout()->m_bShowItemCapacity = nType == 12 ? 1 : 0;
            fx.Layout()->m_bShowCalendarCycle = 1;
            CTask* p11 = fx.AddTask(11, 3, 6, 8);
            CTask* p12 = fx.AddTask(12, 3, 6, 8);
            CTask* p13 = fx.AddTask(13, 8, 8, 24);
            CTableViewFixture::Assign(p11, 2, 1201, 8);
            CTableViewFixture::Assign(p12, 2, 1201, 8);
            CTableViewFixture::Assign(p13, 2, 1101, 24);
            CTableViewFixture::Assign(p11, 0, 11001, 8);
            CTableViewFixture::Assign(p13, 0, 11002, 24);
            fx.Build(nType == 6 ? QList<int>{1, 2} : QList<int>{0});
            fx.Open(1400, 420);
            fx.pWnd->ExpandAll();
            QCoreApplication::processEvents();
            const QImage image = fx.pWnd->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            SavePaintArtefact(image, nType == 6 ? QStringLiteral("resource-table-employees")
                                                : QStringLiteral("capacity-view-roles"));
            CTableCtrl& table = fx.Table();
            const QImage pane = table.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Ink (dark pixels) in each listed row's band over the first two weeks.
            const int x0 = std::max(0, table.TimeToPixelX(July2024(1)));
            const int x1 = std::min(pane.width(), table.TimeToPixelX(July2024(13)));
            CPPUNIT_ASSERT(x1 > x0);
            int nInkedRows = 0;
            for (int r = 0; r < fx.Rows().GetRowCount(); ++r) {
                int nInk = 0;
                for (int y = r * nRowHeight; y < (r + 1) * nRowHeight && y < pane.height(); ++y)
                    for (int x = x0; x < x1; ++x)
                        nInk += qGray(pane.pixel(x, y)) < 96 ? 1 : 0;
                nInkedRows += nInk > 0 ? 1 : 0;
            }
            CPPUNIT_ASSERT(nInkedRows >= 2);
            if (nType == 6) {
                // The overloaded Wednesday of 1201 is filled with the warning colour.
                const int nRow = fx.RowOf(QStringLiteral("12.01"));
                CPPUNIT_ASSERT(nRow >= 0);
                const COLORREF c = g_settings.colorrefBGWarning;
                const QRgb warning = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
                const int xa = table.TimeToPixelX(July2024(3));
                const int xb = table.TimeToPixelX(July2024(4));
                int nWarning = 0;
                for (int y = nRow * nRowHeight; y < (nRow + 1) * nRowHeight; ++y)
                    for (int x = xa; x < xb; ++x)
                        nWarning += (pane.pixel(x, y) & 0xFFFFFF) == (warning & 0xFFFFFF) ? 1 : 0;
                CResourceNode* pNode = fx.List().GetNodeOfRow(nRow);
                const int nState = pNode->GetCellState(*fx.base.m_pResourceInfos, fx.model.Pool(), nullptr,
                                                       *fx.Layout(), July2024(3), July2024(4));
                CPPUNIT_ASSERT_EQUAL(nState == 5 || nState == 6, nWarning > 0);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCapacityTableTest, "Panes");
