// Selecting several elements in the Gantt view as in any list: Shift+click and Ctrl+click
// in the list extend and toggle the selection instead of opening the name editor, the chart
// frames what the list selected and the list marks what the chart selected, and Delete
// deletes the selection in one undo step wherever it was made.
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "controls/MultiEditListCtrlExt.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonElement.h"
#include "controls/RibbonPanel.h"
#include "controls/VelmoraxDateTimeCtrl.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/DC.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "tests/main/OpenGanttFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/GanttChartRowIndex.h"
#include "views/ModelCtrl.h"

#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QToolButton>

#include <algorithm>

namespace
{
// The ids of the selected elements, sorted.
QList<qint64> SelectedIds(const COpenGanttFixture& g)
{
    QList<qint64> ids;
    for (const CShape* pShape : *g.Base()->m_pSelectShapes)
        ids.append(pShape->m_nId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<qint64> Sorted(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string Text(const QList<qint64>& ids)
{
    QStringList texts;
    for (const qint64 nId : ids)
        texts << QString::number(nId);
    return texts.join(u',').toStdString();
}

// The task rows of the list, top down.
QList<int> TaskRows(const COpenGanttFixture& g)
{
    QList<int> rows;
    for (int nRow = 0; nRow < g.List().GetRowCount(); ++nRow)
        if (g.Window()->GetGanttList()->GetTaskOfRow(nRow))
            rows.append(nRow);
    return rows;
}

qint64 IdOfRow(const COpenGanttFixture& g, int nRow)
{
    return qint64(g.List().GetItemData(nRow));
}

// A click on a row's name cell with the modifiers, as a person gives it.
void ClickRow(const COpenGanttFixture& g, int nRow, Qt::KeyboardModifiers modifiers)
{
    const QRect rect = g.List().GetEditCellRect(nRow, g.NamePosition());
    QTest::mouseClick(g.List().viewport(), Qt::LeftButton, modifiers, rect.center() - g.List().viewport()->geometry().topLeft());
    g.Settle();
}

// The painted background of a row: the pixel just inside the left edge of its name cell,
// left of where the text starts.
QRgb RowBackground(const COpenGanttFixture& g, const QImage& image, int nRow)
{
    const QRect rect = g.List().GetCellTextRect(nRow, g.NamePosition());
    const QPoint point = QPoint(rect.left() - 2, rect.center().y()) - g.List().viewport()->geometry().topLeft();
    return image.pixel(point);
}

// A point of the task's bar in the chart, away from its start and finish handles.
QPoint BarPoint(const CModelCtrl* pChart, const CTask& task)
{
    const int n = pChart->GetTypeCtrl();
    const qint64 o = pChart->GetScrollOrigin();
    RECT r;
    task.GetRect(r, n, CShape::nRectWhole, o, true);
    const QPoint topLeft = pChart->ModelToPixel(QPoint(r.left, r.top));
    const QPoint bottomRight = pChart->ModelToPixel(QPoint(r.right, r.bottom));
    for (int y = topLeft.y(); y <= bottomRight.y(); ++y)
        for (int x = topLeft.x(); x <= bottomRight.x(); ++x) {
            const QPoint m = pChart->PixelToModel(QPoint(x, y));
            if (task.HitTestBar(m, n, o) && !task.HitTestStart(m, n, o) && !task.HitTestFinish(m, n, o))
                return QPoint(x, y);
        }
    return QPoint(-1, -1);
}

// A left click on the middle of a widget through its top-level window, as the platform
// delivers a person's click.
void ClickThroughWindow(QWidget* pWidget)
{
    QWidget* pWindow = pWidget->window();
    QTest::mouseClick(pWindow->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      pWidget->mapTo(pWindow, pWidget->rect().center()));
    COpenGanttFixture::Settle();
}

// The fixture's frame at the size, active, as a person's window is.
CMainFrame* ShowActive(COpenGanttFixture& g, int nWidth, int nHeight)
{
    CMainFrame* pFrame = g.fx.Frame();
    pFrame->resize(nWidth, nHeight);
    QApplication::setActiveWindow(pFrame);
    CPPUNIT_ASSERT(QTest::qWaitForWindowActive(pFrame, 30000));
    g.Settle();
    return pFrame;
}

int TaskCount(const COpenGanttFixture& g)
{
    CTasks tasks;
    g.Base()->m_pMainPack->GetAllTasks(tasks);
    return int(tasks.GetCount());
}

bool HasTask(const COpenGanttFixture& g, qint64 nId)
{
    return g.Base()->m_pMainPack->GetTaskById(nId) != nullptr;
}

// The areas a widget repaints, gathered from its paint events.
class CPaintedArea : public QObject
{
public:
    explicit CPaintedArea(QWidget* pWidget) : m_pWidget(pWidget) { pWidget->installEventFilter(this); }
    ~CPaintedArea() override { m_pWidget->removeEventFilter(this); }
    CPaintedArea(const CPaintedArea&) = delete;
    CPaintedArea& operator=(const CPaintedArea&) = delete;
    QRegion m_region;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == m_pWidget && pEvent->type() == QEvent::Paint)
            m_region += static_cast<QPaintEvent*>(pEvent)->region();
        return false;
    }

private:
    QWidget* m_pWidget;
};
} // namespace

class CGanttListSelectionTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGanttListSelectionTest);
    CPPUNIT_TEST(testShiftAndCtrlClicksSelectRows);
    CPPUNIT_TEST(testTakenOutElementLosesItsMarkInTheChart);
    CPPUNIT_TEST(testPlainClickEndsTheSelectionOfSeveral);
    CPPUNIT_TEST(testGeneratedClicksAgainstAPlainListModel);
    CPPUNIT_TEST(testDeleteOnRowsSelectedInTheList);
    CPPUNIT_TEST(testDeleteOnBarsSelectedInTheChart);
    CPPUNIT_TEST(testSelectionMovesKeepTheChartsRowIndex);
    CPPUNIT_TEST(testRibbonLinkOnLinkedRowsSaysWhy);
    CPPUNIT_TEST(testNumberCellClickSelectsTheRow);
    CPPUNIT_TEST(testPrintShowsNoSelection);
    CPPUNIT_TEST_SUITE_END();

public:
    // A plain click selects a row (its name editor opens); Shift+click selects the rows from
    // there, Ctrl+click adds a row and takes one out again. No editor opens for a click with
    // a modifier; the selected rows are painted alike, the others not; the chart frames the
    // same elements (the view's selection).
    void testShiftAndCtrlClicksSelectRows()
    {
        COpenGanttFixture g;
        const QList<int> rows = TaskRows(g);
        CPPUNIT_ASSERT_MESSAGE("five task rows", rows.size() >= 5);
        const int a = rows[0];
        const int c = rows[2];
        const int e = rows[4];
        ClickRow(g, a, Qt::NoModifier);
        CPPUNIT_ASSERT_MESSAGE("a plain click edits the name", g.Editor() != nullptr);
        CPPUNIT_ASSERT_EQUAL(Text({IdOfRow(g, a)}), Text(SelectedIds(g)));

        // Shift: every element row from a to c.
        ClickRow(g, c, Qt::ShiftModifier);
        CPPUNIT_ASSERT_MESSAGE("no editor after Shift+click", g.Editor() == nullptr);
        QList<qint64> expected;
        for (int nRow = a; nRow <= c; ++nRow)
            if (IdOfRow(g, nRow))
                expected.append(IdOfRow(g, nRow));
        CPPUNIT_ASSERT_EQUAL(Text(Sorted(expected)), Text(SelectedIds(g)));

        // Ctrl: e in, then b (a row inside the range) out.
        ClickRow(g, e, Qt::ControlModifier);
        CPPUNIT_ASSERT_MESSAGE("no editor after Ctrl+click", g.Editor() == nullptr);
        expected.append(IdOfRow(g, e));
        CPPUNIT_ASSERT_EQUAL(Text(Sorted(expected)), Text(SelectedIds(g)));
        const int b = rows[1];
        ClickRow(g, b, Qt::ControlModifier);
        expected.removeAll(IdOfRow(g, b));
        CPPUNIT_ASSERT_EQUAL(Text(Sorted(expected)), Text(SelectedIds(g)));

        // Painted: the selected rows alike, b and the row after e as the unselected rows.
        const QImage image = g.List().viewport()->grab().toImage();
        const QRgb selected = RowBackground(g, image, a);
        const QRgb plain = RowBackground(g, image, b);
        CPPUNIT_ASSERT(selected != plain);
        for (int nRow : {a, c, e})
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nRow), selected, RowBackground(g, image, nRow));
        const int f = rows.size() > 5 ? rows[5] : rows[3];
        CPPUNIT_ASSERT_EQUAL(plain, RowBackground(g, image, f));
        // Shift+click again extends from the row last clicked with Ctrl (b) in place of the
        // selection.
        ClickRow(g, rows[3], Qt::ShiftModifier);
        CPPUNIT_ASSERT_EQUAL(Text(Sorted({IdOfRow(g, b), IdOfRow(g, c), IdOfRow(g, rows[3])})), Text(SelectedIds(g)));
        // Ctrl+Shift adds the range to what is selected.
        ClickRow(g, e, Qt::ControlModifier);
        ClickRow(g, rows.size() > 5 ? rows[5] : e, Qt::ControlModifier | Qt::ShiftModifier);
        CPPUNIT_ASSERT(SelectedIds(g).contains(IdOfRow(g, b)));
        CPPUNIT_ASSERT(SelectedIds(g).contains(IdOfRow(g, e)));
    }

    // An element taken out of a selection of two with Ctrl+click, in the list or on its bar,
    // loses its mark in the chart at once: the chart paints the mark's area again.
    void testTakenOutElementLosesItsMarkInTheChart()
    {
        for (const bool bOnBar : {false, true}) {
            const char* pszCase = bOnBar ? "Ctrl+click on the bar" : "Ctrl+click in the list";
            COpenGanttFixture g;
            const QList<int> rows = TaskRows(g);
            CPPUNIT_ASSERT(rows.size() >= 3);
            auto* pChart = dynamic_cast<CModelCtrl*>(g.Window()->GetChartCtrl());
            CPPUNIT_ASSERT(pChart);
            CTask* pSecond = g.Window()->GetGanttList()->GetTaskOfRow(rows[2]);
            ClickRow(g, rows[0], Qt::NoModifier);
            ClickRow(g, rows[2], Qt::ControlModifier);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszCase, 2, int(SelectedIds(g).size()));
            // The second element's mark, alone in the selection for the measure.
            const QList<qint64> both = SelectedIds(g);
            g.Base()->m_pSelectShapes->RemoveAll();
            g.Base()->m_pSelectShapes->AddTail(pSecond);
            const QList<QRect> marks = pChart->GetSelectionRects();
            g.Base()->m_pSelectShapes->RemoveAll();
            for (const qint64 nId : both)
                g.Base()->m_pSelectShapes->AddTail(g.Base()->m_pMainPack->GetShapeById(nId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszCase, 1, int(marks.size()));
            const QRect mark = marks.first();
            g.Settle();

            CPaintedArea painted(pChart);
            if (bOnBar) {
                QTest::mouseClick(pChart, Qt::LeftButton, Qt::ControlModifier, BarPoint(pChart, *pSecond));
                g.Settle();
            } else {
                ClickRow(g, rows[2], Qt::ControlModifier);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszCase, Text({IdOfRow(g, rows[0])}), Text(SelectedIds(g)));
            CPPUNIT_ASSERT_MESSAGE(pszCase, painted.m_region.contains(mark));
        }
    }

    // After a selection of several rows a plain click selects the clicked row alone, also
    // when it is the row the list had selected already.
    void testPlainClickEndsTheSelectionOfSeveral()
    {
        COpenGanttFixture g;
        const QList<int> rows = TaskRows(g);
        CPPUNIT_ASSERT(rows.size() >= 3);
        for (const int nPlain : {rows[1], rows[0]}) {
            ClickRow(g, rows[0], Qt::NoModifier);
            ClickRow(g, rows[2], Qt::ShiftModifier);
            CPPUNIT_ASSERT(SelectedIds(g).size() >= 3);
            ClickRow(g, nPlain, Qt::NoModifier);
            CPPUNIT_ASSERT_EQUAL(Text({IdOfRow(g, nPlain)}), Text(SelectedIds(g)));
            const QImage image = g.List().viewport()->grab().toImage();
            CPPUNIT_ASSERT(RowBackground(g, image, rows[2]) != RowBackground(g, image, nPlain));
        }
    }

    // Generated click sequences (plain, Ctrl, Shift, Ctrl+Shift on random rows) against a
    // plain model of a list's selection: the set of rows with an anchor.
    void testGeneratedClicksAgainstAPlainListModel()
    {
        COpenGanttFixture g;
        const int nRows = g.List().GetRowCount();
        QList<int> elementRows;
        for (int nRow = 0; nRow < nRows; ++nRow)
            if (IdOfRow(g, nRow))
                elementRows.append(nRow);
        CPPUNIT_ASSERT(elementRows.size() >= 4);
        quint32 nSeed = 12345;
        auto next = [&nSeed](int n) {
            nSeed = nSeed * 1103515245u + 12345u;
            return int((nSeed >> 16) % quint32(n));
        };
        QSet<int> model;
        int nAnchor = -1;
        for (int nStep = 0; nStep < 40; ++nStep) {
            const int nRow = elementRows[next(int(elementRows.size()))];
            const int nKind = nStep == 0 ? 0 : next(4);
            const Qt::KeyboardModifiers modifiers = nKind == 0   ? Qt::NoModifier
                                                    : nKind == 1 ? Qt::ControlModifier
                                                    : nKind == 2 ? Qt::ShiftModifier
                                                                 : Qt::ControlModifier | Qt::ShiftModifier;
            if (nKind == 0) {
                model = {nRow};
                nAnchor = nRow;
            } else if (nKind == 1) {
                if (model.contains(nRow))
                    model.remove(nRow);
                else
                    model.insert(nRow);
                nAnchor = nRow;
            } else {
                if (nKind == 2)
                    model.clear();
                for (int r = qMin(nAnchor, nRow); r <= qMax(nAnchor, nRow); ++r)
                    if (IdOfRow(g, r))
                        model.insert(r);
            }
            ClickRow(g, nRow, modifiers);
            // A plain click leaves the name editor open: Escape closes it, keeping the rows.
            if (g.Editor())
                QTest::keyClick(g.Editor(), Qt::Key_Escape);
            g.Settle();
            QList<qint64> expected;
            for (const int r : model)
                expected.append(IdOfRow(g, r));
            CPPUNIT_ASSERT_EQUAL_MESSAGE("step " + std::to_string(nStep), Text(Sorted(expected)), Text(SelectedIds(g)));
        }
    }

    // Rows selected with Shift+click: Delete deletes their tasks at once, one undo step
    // brings them all back.
    void testDeleteOnRowsSelectedInTheList()
    {
        COpenGanttFixture g;
        const QList<int> rows = TaskRows(g);
        CPPUNIT_ASSERT(rows.size() >= 3);
        const QList<qint64> ids = {IdOfRow(g, rows[1]), IdOfRow(g, rows[2])};
        const int nTasks = TaskCount(g);
        ClickRow(g, rows[1], Qt::NoModifier);
        QTest::keyClick(g.Editor(), Qt::Key_Escape);
        ClickRow(g, rows[2], Qt::ShiftModifier);
        CPPUNIT_ASSERT_EQUAL(Text(Sorted(ids)), Text(SelectedIds(g)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        g.Settle();
        CPPUNIT_ASSERT_EQUAL(nTasks - 2, TaskCount(g));
        for (const qint64 nId : ids)
            CPPUNIT_ASSERT(!HasTask(g, nId));
        g.fx.Doc()->OnEditUndo();
        g.Settle();
        CPPUNIT_ASSERT_EQUAL(nTasks, TaskCount(g));
        for (const qint64 nId : ids)
            CPPUNIT_ASSERT(HasTask(g, nId));
    }

    // Bars selected in the chart give the properties panel the focus (its name field after one
    // click). Delete there, while the focus is the selection's, deletes the selected tasks as
    // Delete on list rows does, in one undo step: two bars (a click, then Ctrl+click, the list
    // marking their rows) or one. Once the user has clicked into the name field, Delete is the
    // field's again, and after a click into a date picker of the task page Delete empties the
    // date there (the underscores), typing a digit brings the date back, and no task goes.
    void testDeleteOnBarsSelectedInTheChart()
    {
        enum { twoBars, oneBar, userInField, userInDatePicker };
        for (const int nCase : {twoBars, oneBar, userInField, userInDatePicker}) {
            const std::string strCase = std::to_string(nCase);
            COpenGanttFixture g;
            // A window of a usual height: the panel shows its name field.
            ShowActive(g, 1400, 800);
            const QList<int> rows = TaskRows(g);
            CPPUNIT_ASSERT(rows.size() >= 4);
            auto* pChart = dynamic_cast<CModelCtrl*>(g.Window()->GetChartCtrl());
            CPPUNIT_ASSERT(pChart);
            CTask* pFirst = g.Window()->GetGanttList()->GetTaskOfRow(rows[1]);
            CTask* pSecond = g.Window()->GetGanttList()->GetTaskOfRow(rows[3]);
            QList<qint64> ids = {pFirst->m_nId};
            const QPoint pointFirst = BarPoint(pChart, *pFirst);
            const QPoint pointSecond = BarPoint(pChart, *pSecond);
            CPPUNIT_ASSERT(pointFirst.x() >= 0 && pointSecond.x() >= 0);
            QTest::mouseClick(pChart, Qt::LeftButton, Qt::NoModifier, pointFirst);
            g.Settle();
            if (nCase == twoBars) {
                QTest::mouseClick(pChart, Qt::LeftButton, Qt::ControlModifier, pointSecond);
                g.Settle();
                ids.append(pSecond->m_nId);
                const QImage image = g.List().viewport()->grab().toImage();
                CPPUNIT_ASSERT_EQUAL(RowBackground(g, image, rows[1]), RowBackground(g, image, rows[3]));
                CPPUNIT_ASSERT(RowBackground(g, image, rows[1]) != RowBackground(g, image, rows[2]));
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Text(Sorted(ids)), Text(SelectedIds(g)));
            const int nTasks = TaskCount(g);
            QWidget* pFocus = QApplication::focusWidget();
            CPPUNIT_ASSERT_MESSAGE(strCase + ": the panel has the focus", pFocus && !pChart->isAncestorOf(pFocus) &&
                                                                              pFocus != pChart && !g.List().isAncestorOf(pFocus));
            if (nCase != twoBars)
                CPPUNIT_ASSERT_MESSAGE(strCase + ": in its name field", qobject_cast<QLineEdit*>(pFocus));
            if (nCase == userInField) {
                // A click into the name, before its last letter.
                auto* pName = qobject_cast<QLineEdit*>(pFocus);
                const QString strName = pName->text();
                QTest::mouseClick(pName, Qt::LeftButton, Qt::NoModifier, QPoint(4, pName->height() / 2));
                g.Settle();
                QTest::keyClick(pName, Qt::Key_Delete);
                g.Settle();
                CPPUNIT_ASSERT_EQUAL(nTasks, TaskCount(g));
                CPPUNIT_ASSERT_EQUAL(strName.size() - 1, pName->text().size());
                continue;
            }
            if (nCase == userInDatePicker) {
                CVelmoraxDateTimeCtrl* pPicker = nullptr;
                for (QWidget* pWidget : pFocus->window()->findChildren<QWidget*>()) {
                    auto* pCandidate = dynamic_cast<CVelmoraxDateTimeCtrl*>(pWidget);
                    if (pCandidate && pCandidate->isVisible() && pCandidate->isEnabled() &&
                        pCandidate->m_nMode == CVelmoraxDateTimeCtrl::modeDate && !pCandidate->IsEmptyShown()) {
                        pPicker = pCandidate;
                        break;
                    }
                }
                CPPUNIT_ASSERT_MESSAGE("the task page shows its start date", pPicker);
                QTest::mouseClick(pPicker, Qt::LeftButton, Qt::NoModifier, QPoint(6, pPicker->height() / 2));
                g.Settle();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
                g.Settle();
                CPPUNIT_ASSERT_EQUAL(nTasks, TaskCount(g));
                CPPUNIT_ASSERT(HasTask(g, pFirst->m_nId));
                CPPUNIT_ASSERT(pPicker->IsEmptyShown());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
                g.Settle();
                CPPUNIT_ASSERT(!pPicker->IsEmptyShown());
                continue;
            }
            QTest::keyClick(pFocus, Qt::Key_Delete);
            g.Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nTasks - int(ids.size()), TaskCount(g));
            for (const qint64 nId : ids)
                CPPUNIT_ASSERT(!HasTask(g, nId));
            g.fx.Doc()->OnEditUndo();
            g.Settle();
            CPPUNIT_ASSERT_EQUAL(nTasks, TaskCount(g));
            for (const qint64 nId : ids)
                CPPUNIT_ASSERT(HasTask(g, nId));
        }
    }

    // Moving the selection with the keys and a click, as a person does, takes the rows the
    // chart paints from the row index it keeps: the selected element (and the properties
    // panel's working copy of it) changes no row. Rows built again build the index again.
    void testSelectionMovesKeepTheChartsRowIndex()
    {
        COpenGanttFixture g;
        QWidget* pChart = g.Window()->GetChartCtrl();
        CPPUNIT_ASSERT(pChart && pChart->isVisible());
        const QList<int> rows = TaskRows(g);
        CPPUNIT_ASSERT(rows.size() >= 4);
        g.ClickName(rows[0]);
        pChart->repaint();
        const quint64 nBuilds = CGanttChartRowIndex::GetBuildCount();
        struct SStep {
            const char* name;
            int nKey;  // 0: a click
            int nTask; // the task row clicked
        };
        static const SStep kSteps[] = {
            {"Down", Qt::Key_Down, 0},         {"Down again", Qt::Key_Down, 0}, {"Up", Qt::Key_Up, 0},
            {"click on the third task", 0, 2}, {"click on the first task", 0, 0},
        };
        const auto selected = [&g]() -> const CShape* {
            if (g.Base()->m_pEditTask)
                return g.Base()->m_pEditTask;
            return g.Base()->m_pEditPack;
        };
        for (const SStep& step : kSteps) {
            const CShape* pBefore = selected();
            if (step.nKey)
                g.Type(step.nKey);
            else
                g.ClickName(rows[step.nTask]);
            pChart->repaint();
            CPPUNIT_ASSERT_MESSAGE(step.name, selected() != nullptr && selected() != pBefore);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, nBuilds, CGanttChartRowIndex::GetBuildCount());
        }
        SendWindowMessage(g.fx.View(), CKalmoroView::nMsgReloadCtrl, 0, 0);
        g.Settle();
        pChart->repaint();
        CPPUNIT_ASSERT_MESSAGE("rows built again", CGanttChartRowIndex::GetBuildCount() > nBuilds);
    }

    // Two rows of tasks that already have links, selected with a click and a Ctrl+click, and
    // the ribbon's Insert > Link clicked (through the collapsed panel's drop-down when the
    // panel is collapsed): no link is made, and once the events have run the status bar's
    // information pane shows why, in a wide window the whole text naming both tasks, in a
    // narrow one, where the text does not fit beside the other panes, its beginning.
    void testRibbonLinkOnLinkedRowsSaysWhy()
    {
        static const struct {
            const char* pszName;
            int nWidth;
            bool bWhole;
        } cases[] = {{"wide window", 2400, true}, {"narrow window", 1000, false}};
        // The pane keeps its text while the test runs, however slowly.
        struct SClearTime {
            int nSeconds = g_settings.Editor.nClearStatusbarInfoTime;
            ~SClearTime() { g_settings.Editor.nClearStatusbarInfoTime = nSeconds; }
        } clearTime;
        g_settings.Editor.nClearStatusbarInfoTime = 3600;
        for (const auto& c : cases) {
            COpenGanttFixture g;
            CMainFrame* pFrame = ShowActive(g, c.nWidth, 800);
            const QList<int> rows = TaskRows(g);
            CPPUNIT_ASSERT(rows.size() >= 3);
            CTask* pFirst = g.Window()->GetGanttList()->GetTaskOfRow(rows[1]);
            CTask* pSecond = g.Window()->GetGanttList()->GetTaskOfRow(rows[2]);
            CPPUNIT_ASSERT(pFirst && pSecond);
            const auto links = [](const CTask* pTask) {
                return pTask->m_serialsPrevious.GetCount() + pTask->m_serialsNext.GetCount();
            };
            const qsizetype nFirstLinks = links(pFirst);
            const qsizetype nSecondLinks = links(pSecond);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, nFirstLinks > 0 && nSecondLinks > 0);
            ClickRow(g, rows[1], Qt::NoModifier);
            QTest::keyClick(pFrame->windowHandle(), Qt::Key_Escape);
            g.Settle();
            ClickRow(g, rows[2], Qt::ControlModifier);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Text(Sorted({pFirst->m_nId, pSecond->m_nId})),
                                         Text(SelectedIds(g)));

            CRibbonBar* pRibbon = pFrame->GetRibbonBar();
            CRibbonElement* pLink = pRibbon->FindByID(10602);
            CPPUNIT_ASSERT(pLink != nullptr);
            pRibbon->SetActiveCategory(pLink->GetParentCategory());
            g.Settle();
            if (CRibbonPanel* pPanel = pLink->GetParentPanel(); pPanel && pPanel->IsCollapsed())
                ClickThroughWindow(pPanel->GetCollapsedButton());
            auto* pButton = qobject_cast<QToolButton*>(pLink->GetPanelWidget());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pButton != nullptr && pButton->isVisible());
            // The main part of the split button, away from its arrow.
            QWidget* pWindow = pButton->window();
            QTest::mouseClick(pWindow->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              pButton->mapTo(pWindow, QPoint(pButton->width() / 4, pButton->height() / 2)));
            for (int i = 0; i < 4; ++i) {
                g.Settle();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }

            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nFirstLinks, links(pFirst));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nSecondLinks, links(pSecond));
            CVelmoraxStatusBar* pBar = pFrame->GetStatusBar();
            const QString strText = pBar->GetPaneText(CMainFrame::nIdPaneInfo);
            const QString strShown = pBar->GetShownPaneText(CMainFrame::nIdPaneInfo);
            const std::string strWhat = std::string(c.pszName) + ": " + strShown.toStdString();
            CPPUNIT_ASSERT_MESSAGE(strWhat, strText.startsWith(LoadResourceString(27100).section(u'%', 0, 0)));
            CPPUNIT_ASSERT_MESSAGE(strWhat, strText.contains(pFirst->m_strName) && strText.contains(pSecond->m_strName));
            if (c.bWhole) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strText.toStdString(), strShown.toStdString());
            } else {
                // The words that say that no link was made show, with an ellipsis after them.
                CPPUNIT_ASSERT_MESSAGE(strWhat, strShown.size() > 12 && strShown.size() < strText.size());
                CPPUNIT_ASSERT_MESSAGE(strWhat, strText.startsWith(strShown.chopped(1)));
                CPPUNIT_ASSERT_MESSAGE(strWhat, strShown.endsWith(QChar(0x2026)));
                QWidget* pPane = pBar->GetElement(CMainFrame::nIdPaneInfo);
                CPPUNIT_ASSERT_MESSAGE(strWhat, pPane->isVisible() && pPane->width() > 0 &&
                                                    pPane->geometry().right() < pBar->width());
            }
        }
    }

    // Several rows selected: the screen paints them in the selection colour, a printout of
    // the list paints them as the rows that are not selected.
    void testPrintShowsNoSelection()
    {
        COpenGanttFixture g;
        const QList<int> rows = TaskRows(g);
        CPPUNIT_ASSERT(rows.size() >= 4);
        ClickRow(g, rows[0], Qt::NoModifier);
        ClickRow(g, rows[2], Qt::ShiftModifier);
        CPPUNIT_ASSERT(SelectedIds(g).size() >= 3);
        const QImage screen = g.List().viewport()->grab().toImage();
        CPPUNIT_ASSERT(RowBackground(g, screen, rows[1]) != RowBackground(g, screen, rows[3]));

        CMultiEditListCtrlExt& list = g.List();
        const QSize size = list.viewport()->size();
        QImage printed(size, QImage::Format_RGB32);
        printed.fill(Qt::black);
        {
            QPainter painter(&printed);
            CDC dc(&painter, true);
            list.DrawItemForPrint(dc, QPoint(0, 0), QRect(QPoint(0, 0), size));
        }
        const auto printedBackground = [&](int nRow) {
            const auto columns = list.GetPrintColumns();
            const int x = columns[g.NamePosition()].nLeft + 1;
            return printed.pixel(x, nRow * list.m_nRowHeight + list.m_nRowHeight / 2);
        };
        const QRgb plain = printedBackground(rows[3]);
        for (const int nRow : {rows[0], rows[1], rows[2]})
            VELM_ASSERT_PAINT(printed, ("print-selection-row-" + std::to_string(nRow)).c_str(),
                              printedBackground(nRow) == plain);
    }

    // A click on a row's number cell, through the window as a person clicks, selects the row
    // and opens no editor (the name keeps its text): Delete then deletes the task in one undo
    // step, on a task row and on a pack row. The new-item row's number cell still opens its
    // name editor, for a new element's name.
    void testNumberCellClickSelectsTheRow()
    {
        for (const bool bPack : {false, true}) {
            const std::string strCase = bPack ? "pack row" : "task row";
            COpenGanttFixture g;
            CMainFrame* pFrame = ShowActive(g, 1400, 800);
            const QList<int> rows = TaskRows(g);
            CPPUNIT_ASSERT(rows.size() >= 3);
            int nRow = rows[2];
            if (bPack) {
                nRow = -1;
                for (int n = 0; n < g.List().GetRowCount() && nRow < 0; ++n)
                    if (g.List().GetItemData(n) && !g.Window()->GetGanttList()->GetTaskOfRow(n))
                        nRow = n;
                CPPUNIT_ASSERT_MESSAGE(strCase, nRow >= 0);
            }
            const qint64 nId = IdOfRow(g, nRow);
            const CShape* pShape = g.Base()->m_pMainPack->GetShapeById(nId);
            CPPUNIT_ASSERT_MESSAGE(strCase, pShape != nullptr);
            const QString strName = pShape->m_strName;
            const QByteArray before = CDocumentFileFixture::ProjectBytes(g.Base()->m_pMainPack, false);
            const int nPosition = g.List().GetDisplayIndex(CGanttListColumn::COLUMN_NUMBER);
            const auto clickNumber = [&](int nClickRow) {
                CMultiEditListCtrlExt& list = g.List();
                const QRect rectCell = list.GetEditCellRect(nClickRow, nPosition);
                const QPoint point = list.mapTo(pFrame, QPoint(rectCell.right() - 4, rectCell.center().y()));
                QCursor::setPos(pFrame->mapToGlobal(point));
                QTest::mouseClick(pFrame->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
                g.Settle();
            };
            clickNumber(nRow);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": no editor opens", g.Editor() == nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Text({nId}), Text(SelectedIds(g)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nRow, g.List().GetSelectedItem());
            QTest::keyClick(pFrame->windowHandle(), Qt::Key_Delete);
            g.Settle();
            CPPUNIT_ASSERT_MESSAGE(strCase + ": the element is deleted", !g.Base()->m_pMainPack->GetShapeById(nId));
            g.fx.Doc()->OnEditUndo();
            g.Settle();
            CPPUNIT_ASSERT_MESSAGE(strCase + ": undo gives the project back",
                                   before == CDocumentFileFixture::ProjectBytes(g.Base()->m_pMainPack, false));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strName.toStdString(),
                                         g.Base()->m_pMainPack->GetShapeById(nId)->m_strName.toStdString());

            // The new-item row: its number cell holds "*" and the click edits the name.
            clickNumber(g.List().GetRowCount() - 3);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": the new-item row's name editor", g.Editor() != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, g.NamePosition(), g.List().m_nEditColumn);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGanttListSelectionTest, "MainFrame");
