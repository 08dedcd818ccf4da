#include "tests/main/OpenGanttFixture.h"

#include <QCursor>

#include <algorithm>
#include <random>
#include <string>

namespace
{
// A one-line text editor as a plain model: text, caret and a selection (anchor to caret).
struct SLineModel {
    QString strText;
    int nCaret = 0;
    int nAnchor = 0;

    void SelectAll()
    {
        nAnchor = 0;
        nCaret = int(strText.size());
    }
    bool HasSelection() const { return nAnchor != nCaret; }
    int SelectionStart() const { return std::min(nAnchor, nCaret); }
    int SelectionEnd() const { return std::max(nAnchor, nCaret); }
    void MoveTo(int nPosition) { nAnchor = nCaret = nPosition; }
    void Key(int nKey, QChar c)
    {
        switch (nKey) {
        // The arrows move one character from the caret and drop a selection.
        case Qt::Key_Left:
            MoveTo(std::max(0, nCaret - 1));
            break;
        case Qt::Key_Right:
            MoveTo(std::min(int(strText.size()), nCaret + 1));
            break;
        case Qt::Key_Home:
            MoveTo(0);
            break;
        case Qt::Key_End:
            MoveTo(int(strText.size()));
            break;
        default: {
            const int nStart = SelectionStart();
            strText.remove(nStart, SelectionEnd() - nStart);
            strText.insert(nStart, c);
            MoveTo(nStart + 1);
            break;
        }
        }
    }
};

std::string Std(const QString& str)
{
    return str.toStdString();
}
} // namespace

class CGanttListKeysTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGanttListKeysTest);
    CPPUNIT_TEST(testEditorKeepsItsKeys);
    CPPUNIT_TEST(testClickTypeEnterReplacesTheText);
    CPPUNIT_TEST(testDownOpensTheNextRowsEditor);
    CPPUNIT_TEST(testViewScrollsWithTheKeysTheListLeaves);
    CPPUNIT_TEST(testGeneratedKeySequences);
    CPPUNIT_TEST(testControlHomeAfterControlEnd);
    CPPUNIT_TEST(testControlHomeAfterControlEndTypedIntoTheEditor);
    CPPUNIT_TEST_SUITE_END();

public:
    // In a name cell, Home then "X" puts the X first; Right moves the caret, not the chart.
    void testEditorKeepsItsKeys()
    {
        COpenGanttFixture g;
        const int nRow = g.FirstTaskRow();
        CPPUNIT_ASSERT(nRow >= 0);
        const QString strName = g.List().GetItemString(nRow, CGanttListColumn::COLUMN_NAME);
        g.ClickName(nRow);
        QLineEdit* pEdit = g.Editor();
        CPPUNIT_ASSERT_MESSAGE("the click opens the name editor", pEdit != nullptr);
        CPPUNIT_ASSERT_EQUAL(Std(strName), Std(pEdit->text()));
        const QList<int> scroll = g.Scroll();
        g.Type(Qt::Key_Home);
        g.Type(0, QStringLiteral("X"));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("X") + strName), Std(pEdit->text()));
        CPPUNIT_ASSERT_EQUAL(1, pEdit->cursorPosition());
        g.Type(Qt::Key_Right);
        CPPUNIT_ASSERT_EQUAL(2, pEdit->cursorPosition());
        g.Type(Qt::Key_End);
        CPPUNIT_ASSERT_EQUAL(int(strName.size()) + 1, pEdit->cursorPosition());
        g.Type(Qt::Key_Left);
        CPPUNIT_ASSERT_EQUAL(int(strName.size()), pEdit->cursorPosition());
        CPPUNIT_ASSERT_MESSAGE("the view did not scroll", scroll == g.Scroll());
        CPPUNIT_ASSERT(g.Editor() == pEdit);
    }

    // A click into a cell, "3" and Enter, as a person does it in the main window: a click
    // beside the text (the point 6 pixels left of the pointer, or the pointer itself, off the
    // text) selects the text, so that "3" replaces it; only a click on the text puts the
    // caret there. Right-aligned duration "1" and left-aligned name "Task 0"; the duration
    // typed over sets the task's duration.
    void testClickTypeEnterReplacesTheText()
    {
        enum EPlace { cellLeft, cellMiddle, onText, cellRight, inTextAfterTwo };
        static const struct {
            const char* pszName;
            int nColumn;
            EPlace place;
            const char* pszExpected;
        } cases[] = {
            {"duration, the cell's far left", CGanttListColumn::COLUMN_DURATION, cellLeft, "3"},
            {"duration, left of the digit", CGanttListColumn::COLUMN_DURATION, cellMiddle, "3"},
            {"duration, on the digit", CGanttListColumn::COLUMN_DURATION, onText, "3"},
            {"duration, right of the digit", CGanttListColumn::COLUMN_DURATION, cellRight, "3"},
            {"name, the cell's far left", CGanttListColumn::COLUMN_NAME, cellLeft, "3"},
            {"name, right of the text", CGanttListColumn::COLUMN_NAME, cellMiddle, "3"},
            {"name, the cell's far right", CGanttListColumn::COLUMN_NAME, cellRight, "3"},
            {"name, in the text after two letters", CGanttListColumn::COLUMN_NAME, inTextAfterTwo, "Ta3sk 0"},
        };
        for (const auto& c : cases) {
            COpenGanttFixture g;
            CMainFrame* pFrame = g.fx.Frame();
            QApplication::setActiveWindow(pFrame);
            CPPUNIT_ASSERT(QTest::qWaitForWindowActive(pFrame, 30000));
            CMultiEditListCtrlExt& list = g.List();
            const int nRow = g.FirstTaskRow();
            const int nPosition = list.GetDisplayIndex(c.nColumn);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, nRow >= 0 && nPosition >= 0);
            const QString strOld = list.GetItemString(nRow, c.nColumn).trimmed();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName,
                                         std::string(c.nColumn == CGanttListColumn::COLUMN_NAME ? "Task 0" : "1"),
                                         Std(strOld));
            const QRect rectCell = list.GetEditCellRect(nRow, nPosition);
            const QRect rectText = list.GetCellTextRect(nRow, nPosition);
            const QFontMetrics metrics(list.font());
            const int nTextWidth = metrics.horizontalAdvance(strOld);
            const bool bRight = c.nColumn == CGanttListColumn::COLUMN_DURATION;
            const int xTextLeft = bRight ? rectText.right() - nTextWidth : rectText.left();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, rectCell.width() >= 2 * nTextWidth + 30);
            int x = 0;
            switch (c.place) {
            case cellLeft:
                x = rectCell.left() + 2;
                break;
            case cellMiddle:
                x = bRight ? xTextLeft - 8 : xTextLeft + nTextWidth + 15;
                break;
            case onText:
                x = xTextLeft + nTextWidth / 2;
                break;
            case cellRight:
                x = rectCell.right() - 1;
                break;
            case inTextAfterTwo:
                x = xTextLeft + metrics.horizontalAdvance(QStringLiteral("Ta")) + 6;
                break;
            }
            const QPoint pointList(x, rectCell.center().y());
            const QPoint pointWindow = list.mapTo(pFrame, pointList);
            QCursor::setPos(pFrame->mapToGlobal(pointWindow));
            QTest::mouseClick(pFrame->windowHandle(), Qt::LeftButton, Qt::NoModifier, pointWindow);
            g.Settle();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, g.Editor() != nullptr);
            QTest::keyClick(pFrame->windowHandle(), '3');
            g.Settle();
            QTest::keyClick(pFrame->windowHandle(), Qt::Key_Return);
            g.Settle();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         Std(list.GetItemString(nRow, c.nColumn).trimmed()));
            if (bRight) {
                const CTask* pTask = g.Window()->GetGanttList()->GetTaskOfRow(nRow);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pTask != nullptr);
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, 3.0, pTask->GetDurationInUnits(), 1e-9);
            }
        }
    }

    // Down stores the edit and opens the editor on the next row; Up goes back.
    void testDownOpensTheNextRowsEditor()
    {
        COpenGanttFixture g;
        const int nRow = g.FirstTaskRow();
        g.ClickName(nRow);
        const QList<int> scroll = g.Scroll();
        g.Type(Qt::Key_End);
        g.Type(0, QStringLiteral("Q"));
        const QString strTyped = g.Editor()->text();
        g.Type(Qt::Key_Down);
        CPPUNIT_ASSERT_MESSAGE("an editor is open after Down", g.Editor() != nullptr);
        CPPUNIT_ASSERT_EQUAL(nRow + 1, g.List().m_nEditItem);
        CPPUNIT_ASSERT_EQUAL(g.NamePosition(), g.List().m_nEditColumn);
        CPPUNIT_ASSERT_EQUAL(Std(g.List().GetItemString(nRow + 1, CGanttListColumn::COLUMN_NAME)),
                             Std(g.Editor()->text()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the typed name is stored", Std(strTyped),
                                     Std(g.List().GetItemString(nRow, CGanttListColumn::COLUMN_NAME)));
        g.Type(Qt::Key_Up);
        CPPUNIT_ASSERT(g.Editor() != nullptr);
        CPPUNIT_ASSERT_EQUAL(nRow, g.List().m_nEditItem);
        CPPUNIT_ASSERT_EQUAL(Std(strTyped), Std(g.Editor()->text()));
        CPPUNIT_ASSERT_MESSAGE("the view did not scroll", scroll == g.Scroll());
    }

    // Without an open editor the keys the list does not take scroll the view: Right moves the
    // chart one line to the right, Left back.
    void testViewScrollsWithTheKeysTheListLeaves()
    {
        COpenGanttFixture g;
        g.ClickName(g.FirstTaskRow());
        g.Type(Qt::Key_Escape);
        CPPUNIT_ASSERT_MESSAGE("Escape closed the editor", g.Editor() == nullptr);
        CPPUNIT_ASSERT(QApplication::focusWidget() == &g.List());
        const int x = g.Base()->m_ptScroll[2].x();
        g.Type(Qt::Key_Right);
        CPPUNIT_ASSERT(g.Base()->m_ptScroll[2].x() > x);
        g.Type(Qt::Key_Left);
        CPPUNIT_ASSERT_EQUAL(x, g.Base()->m_ptScroll[2].x());
    }

    // Random sequences of arrows, Home, End, page keys, letters, Escape and Return typed into
    // the list's name cells: after every key the editor's text, caret and selection are those
    // of a plain line-edit model, the edit row is the model's, and while an editor is open
    // the view does not scroll.
    void testGeneratedKeySequences()
    {
        COpenGanttFixture g;
        CMultiEditListCtrlExt& list = g.List();
        const int nRows = list.GetRowCount();
        const int nPage = list.GetCountPerPage();
        // The rows' names; a row with an element or the new-item row has an editable name.
        QStringList names;
        QList<bool> editable;
        for (int nRow = 0; nRow < nRows; ++nRow) {
            names << list.GetItemString(nRow, CGanttListColumn::COLUMN_NAME);
            editable << !list.GetItemString(nRow, 0).isEmpty();
        }
        const int nNewRow = int(list.GetItemString(nRows - 3, 0) == QLatin1String("*") ? nRows - 3 : -1);
        CPPUNIT_ASSERT_MESSAGE("the new-item row before the two blank rows", nNewRow > 0);

        int nRow = g.FirstTaskRow();
        g.ClickName(nRow);
        SLineModel model;
        model.strText = names[nRow];
        model.SelectAll();
        CPPUNIT_ASSERT(g.Editor() != nullptr);
        // The click put the caret where it pointed (or selected everything); the keys go on
        // from there.
        model.nCaret = model.nAnchor = g.Editor()->cursorPosition();
        if (g.Editor()->hasSelectedText()) {
            const int nStart = g.Editor()->selectionStart();
            const int nEnd = nStart + int(g.Editor()->selectedText().size());
            model.nAnchor = model.nCaret == nStart ? nEnd : nStart;
        }
        bool bOpen = true;

        const auto open = [&](int nTarget) {
            nRow = std::clamp(nTarget, 0, nRows - 1);
            bOpen = editable[nRow];
            model.strText = names[nRow];
            model.SelectAll();
        };
        const auto store = [&] {
            if (bOpen)
                names[nRow] = model.strText;
        };

        std::mt19937 random(105);
        const int arrKeys[] = {Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Home,   Qt::Key_End,
                               Qt::Key_Up,     Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown,
                               Qt::Key_Escape, Qt::Key_Return, Qt::Key_A,      Qt::Key_A};
        for (int nSequence = 0; nSequence < 200; ++nSequence) {
            const int nLength = 1 + int(random() % 12);
            for (int nStep = 0; nStep < nLength; ++nStep) {
                int nKey = arrKeys[random() % std::size(arrKeys)];
                // Letters only into an open editor of an element row, and never a name past
                // 40 characters; without an editor the horizontal keys would scroll the chart.
                const bool bTyping = bOpen && nRow != nNewRow && model.strText.size() < 40;
                if (nKey == Qt::Key_A && !bTyping)
                    nKey = Qt::Key_Return;
                if (!bOpen && (nKey == Qt::Key_Left || nKey == Qt::Key_Right || nKey == Qt::Key_Escape))
                    nKey = Qt::Key_Return;
                // The keys stay on the rows with an editable name: a blank row below the tree
                // gives the keys to the view (the project information takes the panel).
                const bool bEnd = nKey == Qt::Key_End && !bOpen;
                const int nStepDown = nKey == Qt::Key_Down ? 1 : (nKey == Qt::Key_PageDown ? nPage : 0);
                if (bEnd || (nStepDown > 0 && !editable[std::min(nRow + nStepDown, nRows - 1)]))
                    nKey = Qt::Key_Up;
                const QChar c = QChar(u'a' + char16_t(random() % 26));
                const std::string strStep = "sequence " + std::to_string(nSequence) + " step " + std::to_string(nStep) +
                                            " key " + std::to_string(nKey);
                const bool bWasOpen = bOpen;
                const QList<int> scroll = g.Scroll();

                switch (nKey) {
                case Qt::Key_Up:
                case Qt::Key_Down:
                case Qt::Key_PageUp:
                case Qt::Key_PageDown: {
                    store();
                    const int nStepRows = nKey == Qt::Key_Up || nKey == Qt::Key_Down ? 1 : nPage;
                    open(nRow + (nKey == Qt::Key_Up || nKey == Qt::Key_PageUp ? -nStepRows : nStepRows));
                    break;
                }
                case Qt::Key_Escape:
                    bOpen = false;
                    break;
                case Qt::Key_Return:
                    if (bOpen) {
                        store();
                        bOpen = false;
                    } else
                        open(nRow);
                    break;
                case Qt::Key_Home:
                case Qt::Key_End:
                    if (bOpen)
                        model.Key(nKey, c);
                    else
                        open(nKey == Qt::Key_Home ? 0 : nRows - 1);
                    break;
                default:
                    model.Key(nKey, c);
                    break;
                }
                g.Type(nKey, nKey == Qt::Key_A ? QString(c) : QString());

                QLineEdit* pEdit = g.Editor();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strStep + " editor open", bOpen, pEdit != nullptr);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strStep + " edit row", nRow, list.m_nEditItem);
                if (bOpen) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strStep + " text", Std(model.strText), Std(pEdit->text()));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strStep + " caret", model.nCaret, pEdit->cursorPosition());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(
                        strStep + " selection",
                        Std(model.strText.mid(model.SelectionStart(), model.SelectionEnd() - model.SelectionStart())),
                        Std(pEdit->selectedText()));
                }
                for (int r = 0; r < nRows; ++r)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strStep + " name of row " + std::to_string(r), Std(names[r]),
                                                 Std(list.GetItemString(r, CGanttListColumn::COLUMN_NAME)));
                if (bWasOpen)
                    CPPUNIT_ASSERT_MESSAGE(strStep + " the view kept its place", scroll == g.Scroll());
            }
        }
    }

    // In a list longer than its page, Ctrl+End selects the last row, a blank one below the
    // tree (the panel shows the project's information), and the keys stay with the list:
    // Ctrl+Home goes back to the first row with the list and the chart at the top, Page Down
    // then moves a page on.
    void testControlHomeAfterControlEnd()
    {
        COpenGanttFixture g;
        g.fx.Frame()->resize(1300, 1000);
        g.Settle();
        CMultiEditListCtrlExt& list = g.List();
        const int nRows = list.GetRowCount();
        const int nPage = list.GetCountPerPage();
        CPPUNIT_ASSERT_MESSAGE("a list longer than its page", nPage > 2 && nRows > nPage + 2);
        g.ClickName(g.FirstTaskRow());
        g.Type(Qt::Key_Escape);
        CPPUNIT_ASSERT(QApplication::focusWidget() == &list);

        QTest::keyClick(&list, Qt::Key_End, Qt::ControlModifier);
        g.Settle();
        CPPUNIT_ASSERT_EQUAL(nRows - 1, list.GetSelectedItem());
        CPPUNIT_ASSERT(list.GetItemData(nRows - 1) == 0);
        CPPUNIT_ASSERT(list.GetTopIndex() > 0);
        CPPUNIT_ASSERT(g.Base()->m_ptScroll[2].y() > 0);
        CPPUNIT_ASSERT_MESSAGE("the list keeps the keys", QApplication::focusWidget() == &list);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        g.Settle();
        CPPUNIT_ASSERT_EQUAL(0, list.GetSelectedItem());
        CPPUNIT_ASSERT_EQUAL(0, list.m_nEditItem);
        CPPUNIT_ASSERT_EQUAL(0, list.GetTopIndex());
        CPPUNIT_ASSERT_EQUAL(0, g.Base()->m_ptScroll[2].y());

        g.Type(Qt::Key_Escape);
        g.Type(Qt::Key_PageDown);
        CPPUNIT_ASSERT_EQUAL(std::min(nPage, nRows - 1), list.m_nEditItem);
    }

    // The same keys typed into the open name editor of a row (after a click and page keys):
    // the blank last row leaves the keys in the list, and Ctrl+Home goes back to the top.
    void testControlHomeAfterControlEndTypedIntoTheEditor()
    {
        COpenGanttFixture g;
        g.fx.Frame()->resize(1300, 1000);
        g.Settle();
        CMultiEditListCtrlExt& list = g.List();
        const int nRows = list.GetRowCount();
        CPPUNIT_ASSERT(list.GetCountPerPage() > 2 && nRows > list.GetCountPerPage() + 2);
        g.ClickName(g.FirstTaskRow());
        CPPUNIT_ASSERT_MESSAGE("the name editor has the keys",
                               QApplication::focusWidget() != &list && list.isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        g.Settle();
        CPPUNIT_ASSERT_EQUAL(nRows - 1, list.GetSelectedItem());
        CPPUNIT_ASSERT(list.GetTopIndex() > 0);
        CPPUNIT_ASSERT_MESSAGE("the list keeps the keys", QApplication::focusWidget() == &list);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        g.Settle();
        CPPUNIT_ASSERT_EQUAL(0, list.GetSelectedItem());
        CPPUNIT_ASSERT_EQUAL(0, list.GetTopIndex());
        CPPUNIT_ASSERT_EQUAL(0, g.Base()->m_ptScroll[2].y());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGanttListKeysTest, "MainFrame");
