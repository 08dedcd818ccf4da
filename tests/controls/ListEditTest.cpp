#include "controls/ComboBoxEx.h"
#include "controls/DateTimeCtrlEx.h"
#include "controls/VelmoraxDialog.h"
#include "controls/VelmoraxEdit.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "foundation/CivilTime.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/WindowMessage.h"
#include "tests/ProcessLocale.h"
#include "tests/QtGeometryTraits.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <random>

namespace
{
// A parent that records its lists' notification codes and the focus moves asked of it.
class CEditRecorder : public QWidget, public CMessageWnd
{
public:
    CEditRecorder() : CMessageWnd(this)
    {
        OnMessage(WM_COMMAND, [this](quintptr wParam, qintptr) -> qintptr {
            m_codes.append(int((wParam >> 16) & 0xFFFF));
            return 0;
        });
        OnMessage(CVelmoraxListCtrlExt::WM_NEXTDLGCTL, [this](quintptr wParam, qintptr) -> qintptr {
            m_nextControl.append(int(wParam));
            return 0;
        });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    int Count(int nCode) const { return int(m_codes.count(nCode)); }
    QList<int> m_codes;
    QList<int> m_nextControl;
};

// A list in a shown parent; columns are added by the tests.
struct SListFixture {
    SListFixture()
    {
        parent.resize(600, 300);
        pList = new CVelmoraxListCtrlExt(&parent);
        pList->setGeometry(0, 0, 600, 300);
    }
    void Show()
    {
        parent.show();
        QApplication::setActiveWindow(&parent);
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(&parent));
    }
    void AddRows(int nRows)
    {
        for (int i = 0; i < nRows; ++i)
            pList->AppendItem();
    }
    QWidget* Editor() const
    {
        const CVelmoraxListCtrlExt::CColumn* pColumn = pList->GetEditingColumn();
        return pColumn ? pColumn->GetEditorWnd() : nullptr;
    }
    void TypeIntoEditor(const QString& strText)
    {
        auto* pEdit = dynamic_cast<QLineEdit*>(Editor());
        CPPUNIT_ASSERT(pEdit);
        pEdit->selectAll();
        QTest::keyClicks(pEdit, strText);
    }
    void KeyIntoEditor(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* pEditor = Editor();
        CPPUNIT_ASSERT(pEditor);
        QTest::keyClick(pEditor, key, modifiers);
    }
    CEditRecorder parent;
    CVelmoraxListCtrlExt* pList;
};

// A dialog with one editable list (control 1001, one row "old") that counts the list's
// LVEN_CHANGED in a counter outside it.
class CListDialog : public CVelmoraxDialog
{
public:
    explicit CListDialog(int& nChanged) : CVelmoraxDialog(0, nullptr), m_nChanged(nChanged)
    {
        setWindowTitle(QStringLiteral("List dialog"));
        resize(400, 200);
    }
    bool OnCmdMsg(int nId, int nCode) override
    {
        if (nId == 1001 && nCode == CVelmoraxListCtrlExt::LVEN_CHANGED)
            ++m_nChanged;
        return CVelmoraxDialog::OnCmdMsg(nId, nCode);
    }
    CVelmoraxListCtrlExt* m_pList = nullptr;

protected:
    bool OnInitDialog() override
    {
        m_pList = new CVelmoraxListCtrlExt(this);
        m_pList->SetDlgCtrlID(1001);
        m_pList->setGeometry(10, 10, 380, 150);
        m_pList->AddColumnString(QStringLiteral("Name"), 0, 0, 200, 0, 3, true, false, 255);
        m_pList->AppendItem();
        m_pList->SetItemString(0, 0, QStringLiteral("old"));
        return CVelmoraxDialog::OnInitDialog();
    }

private:
    int& m_nChanged;
};

// Editable at the given display positions (edit mode 3), else mode 0.
void AddColumnsEditableAt(CVelmoraxListCtrlExt& list, int nColumns, const QList<int>& editable)
{
    for (int c = 0; c < nColumns; ++c)
        list.AddColumnString(QStringLiteral("C%1").arg(c), c, 0, 60, 0, editable.contains(c) ? 3 : 0, true, false, 255);
}

void CustomEdit(QString& strText, int nRow, int nColumn, void* pContext)
{
    *static_cast<QString*>(pContext) = QStringLiteral("%1|%2|%3").arg(strText).arg(nRow).arg(nColumn);
    strText = QStringLiteral("chosen");
}

// The target of EditCell written plainly: the requested position when editable, else
// the nearest editable one in the direction of the move, else the other way.
int PlainTarget(const QList<bool>& editable, int nFrom, int nRequested)
{
    if (editable[nRequested])
        return nRequested;
    const int nStep = nFrom < nRequested ? 1 : -1;
    for (int p = nRequested + nStep; p >= 0 && p < editable.size(); p += nStep)
        if (editable[p])
            return p;
    for (int p = nRequested - nStep; p >= 0 && p < editable.size(); p -= nStep)
        if (editable[p])
            return p;
    return -1;
}

// Counts the end-of-edit messages a list receives.
class CEndEditCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (CWindowMessageEvent::From(pEvent, CVelmoraxListCtrlExt::WM_LISTENDEDIT))
            ++m_nCount;
        return false;
    }
    int m_nCount = 0;
};
// Opens the choice editor on row 0 of a one-column list of nRows rows, the cell holding the
// text.
CComboBoxEx* OpenChoiceEditor(SListFixture& fixture, const QStringList& choices, int nWidth, int nRows,
                              const QString& strText)
{
    CVelmoraxListCtrlExt& list = *fixture.pList;
    list.AddColumnComboBox(0, 0, 0, nWidth, 0, 3, true, false, choices);
    fixture.AddRows(nRows);
    list.SetItemString(0, 0, strText);
    fixture.Show();
    list.EditCell(0, 0);
    auto* pCombo = dynamic_cast<CComboBoxEx*>(fixture.Editor());
    CPPUNIT_ASSERT(pCombo);
    return pCombo;
}
} // namespace

class CListEditTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CListEditTest);
    CPPUNIT_TEST(testPreferredColumn);
    CPPUNIT_TEST(testTargetAgainstPlainRule);
    CPPUNIT_TEST(testEnterEscapeTab);
    CPPUNIT_TEST(testNumberChecks);
    CPPUNIT_TEST(testEmptyNumbers);
    CPPUNIT_TEST(testDecimalsInACommaLocale);
    CPPUNIT_TEST(testTimeStep);
    CPPUNIT_TEST(testChoiceDropDown);
    CPPUNIT_TEST(testLongChoiceIsClippedAsInAListBox);
    CPPUNIT_TEST(testDropDownSelectsTheCellsChoice);
    CPPUNIT_TEST(testCustomColumn);
    CPPUNIT_TEST(testCheckBoxClick);
    CPPUNIT_TEST(testTabLeavesList);
    CPPUNIT_TEST(testDialogClosedWithOpenEditor);
    CPPUNIT_TEST(testUnattendedDialogLogsItsLists);
    CPPUNIT_TEST(testFocusLostWhileMovingKeepsTheNextEditor);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
    }

    void testPreferredColumn()
    {
        // Editable at 1 and 4: a request for 2 opens 4 coming from 1, and 1 coming from 4.
        static const struct {
            const char* name;
            int nFrom;
            int nRequest;
            int nExpected;
        } cases[] = {
            {"right from 1", 1, 2, 4},      {"left from 4", 4, 2, 1},     {"right of the last", 4, 5, 4},
            {"left of the first", 1, 0, 1}, {"editable itself", 1, 4, 4},
        };
        for (const auto& c : cases) {
            SListFixture fixture;
            AddColumnsEditableAt(*fixture.pList, 6, {1, 4});
            fixture.AddRows(3);
            fixture.Show();
            fixture.pList->EditCell(0, c.nFrom);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nFrom, fixture.pList->m_nEditColumn);
            fixture.pList->EditCell(0, c.nRequest);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpected, fixture.pList->m_nEditColumn);
            CPPUNIT_ASSERT_MESSAGE(c.name, fixture.Editor() != nullptr);
        }
        // Moving to another row keeps the column the user last chose in a row.
        SListFixture fixture;
        AddColumnsEditableAt(*fixture.pList, 6, {1, 3, 4});
        fixture.AddRows(3);
        fixture.Show();
        fixture.pList->EditCell(0, 3);
        fixture.pList->EditCell(0, 3);
        CPPUNIT_ASSERT_EQUAL(3, fixture.pList->m_nLastEditColumn);
        fixture.pList->EditCell(1, 1);
        CPPUNIT_ASSERT_EQUAL(1, fixture.pList->m_nEditItem);
        CPPUNIT_ASSERT_EQUAL(3, fixture.pList->m_nEditColumn);
        // A row without editable cells is selected and opens nothing.
        SListFixture none;
        AddColumnsEditableAt(*none.pList, 3, {});
        none.AddRows(2);
        none.Show();
        none.pList->EditCell(1, 1);
        CPPUNIT_ASSERT_EQUAL(1, none.pList->m_nEditItem);
        CPPUNIT_ASSERT_EQUAL(1, none.pList->GetSelectedItem());
        CPPUNIT_ASSERT(!none.Editor());
    }

    void testTargetAgainstPlainRule()
    {
        std::mt19937 random(31);
        for (int nRound = 0; nRound < 150; ++nRound) {
            const int nColumns = 2 + int(random() % 6);
            QList<bool> editable;
            QList<int> positions;
            for (int c = 0; c < nColumns; ++c) {
                editable.append(random() % 2 == 0);
                if (editable.last())
                    positions.append(c);
            }
            if (positions.isEmpty())
                continue;
            SListFixture fixture;
            AddColumnsEditableAt(*fixture.pList, nColumns, positions);
            fixture.AddRows(1);
            const int nFrom = positions[int(random() % positions.size())];
            const int nRequest = int(random() % nColumns);
            fixture.pList->EditCell(0, nFrom);
            fixture.pList->EditCell(0, nRequest);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(QStringLiteral("round %1").arg(nRound).toStdString(),
                                         PlainTarget(editable, nFrom, nRequest), fixture.pList->m_nEditColumn);
        }
    }

    void testEnterEscapeTab()
    {
        SListFixture fixture;
        CVelmoraxListCtrlExt& list = *fixture.pList;
        AddColumnsEditableAt(list, 3, {0, 2});
        fixture.AddRows(2);
        list.SetItemString(0, 0, QStringLiteral("old"));
        fixture.Show();
        list.EditCell(0, 0);
        // Escape throws the typed text away.
        fixture.TypeIntoEditor(QStringLiteral("typed"));
        fixture.KeyIntoEditor(Qt::Key_Escape);
        CPPUNIT_ASSERT(!fixture.Editor());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("old"), list.GetItemString(0, 0));
        CPPUNIT_ASSERT_EQUAL(0, fixture.parent.Count(CVelmoraxListCtrlExt::LVEN_CHANGED));
        // Enter on the cell opens the editor again, Enter in it stores and notifies.
        QTest::keyClick(&list, Qt::Key_Return);
        fixture.TypeIntoEditor(QStringLiteral("new"));
        fixture.KeyIntoEditor(Qt::Key_Return);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("new"), list.GetItemString(0, 0));
        CPPUNIT_ASSERT_EQUAL(1, fixture.parent.Count(CVelmoraxListCtrlExt::LVEN_CHANGED));
        CPPUNIT_ASSERT_EQUAL(2, fixture.parent.Count(CVelmoraxListCtrlExt::LVEN_RETURN));
        // The same value again is no change.
        QTest::keyClick(&list, Qt::Key_Return);
        fixture.TypeIntoEditor(QStringLiteral("new"));
        fixture.KeyIntoEditor(Qt::Key_Return);
        CPPUNIT_ASSERT_EQUAL(1, fixture.parent.Count(CVelmoraxListCtrlExt::LVEN_CHANGED));
        // Tab stores and moves to the next editable cell, Shift+Tab back.
        QTest::keyClick(&list, Qt::Key_Return);
        fixture.TypeIntoEditor(QStringLiteral("tabbed"));
        fixture.KeyIntoEditor(Qt::Key_Tab);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("tabbed"), list.GetItemString(0, 0));
        CPPUNIT_ASSERT_EQUAL(2, list.m_nEditColumn);
        CPPUNIT_ASSERT(fixture.Editor());
        fixture.KeyIntoEditor(Qt::Key_Backtab, Qt::ShiftModifier);
        CPPUNIT_ASSERT_EQUAL(0, list.m_nEditColumn);
        // Down stores and moves a row; Space without an editor goes to the parent.
        fixture.TypeIntoEditor(QStringLiteral("down"));
        fixture.KeyIntoEditor(Qt::Key_Down);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("down"), list.GetItemString(0, 0));
        CPPUNIT_ASSERT_EQUAL(1, list.m_nEditItem);
        fixture.KeyIntoEditor(Qt::Key_Escape);
        QTest::keyClick(&list, Qt::Key_Space);
        CPPUNIT_ASSERT_EQUAL(1, fixture.parent.Count(CVelmoraxListCtrlExt::LVEN_SPACE));
    }

    void testNumberChecks()
    {
        static const struct {
            const char* name;
            bool bDecimal;
            const char* typed;
            int nMessage; // 0: stored
            const char* stored;
        } cases[] = {
            {"comma decimal", true, "1,5", 0, "1.5"},
            {"point decimal", true, "2.25", 0, "2.25"},
            {"text in a decimal cell", true, "abc", 24550, "7"},
            {"negative decimal below 0", true, "-3", 24570, "7"},
            {"decimal above the range", true, "100.5", 24570, "7"},
            {"leading zeros", false, "007", 0, "7"},
            {"sign in an integer cell", false, "-3", 24560, "9"},
            {"text in an integer cell", false, "x1", 24560, "9"},
            {"integer above the range", false, "101", 24570, "9"},
            {"integer", false, "42", 0, "42"},
        };
        for (const auto& c : cases) {
            CRecordingMessageBoxPresenter presenter;
            SListFixture fixture;
            CVelmoraxListCtrlExt& list = *fixture.pList;
            if (c.bDecimal)
                list.AddColumnDouble(QStringLiteral("D"), 0, 1, 80, CVelmoraxListCtrlExt::kindDecimal, 3, true, false,
                                     0.0, 100.0);
            else
                list.AddColumnLong(0, 0, 1, 80, CVelmoraxListCtrlExt::kindInteger, 3, true, false, 0, 100);
            fixture.AddRows(1);
            list.SetItemString(0, 0, QString::fromLatin1(c.bDecimal ? "7" : "9"));
            fixture.Show();
            list.EditCell(0, 0);
            fixture.TypeIntoEditor(QString::fromLatin1(c.typed));
            list.EndEdit(true);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.stored), list.GetItemString(0, 0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nMessage ? qsizetype(1) : qsizetype(0), presenter.m_requests.size());
            if (c.nMessage) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nMessage, presenter.m_requests[0].nMessageId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, fixture.parent.Count(CVelmoraxListCtrlExt::LVEN_CHANGED));
            }
            if (c.nMessage == 24570)
                CPPUNIT_ASSERT_MESSAGE(c.name, presenter.m_requests[0].strText.contains(QStringLiteral("0 and 100")));
        }
    }

    void testEmptyNumbers()
    {
        for (int nMode : {2, 3}) {
            SListFixture fixture;
            CVelmoraxListCtrlExt& list = *fixture.pList;
            list.AddColumnLong(0, 0, 1, 80, CVelmoraxListCtrlExt::kindInteger, nMode, true, false, 0, 100);
            fixture.AddRows(1);
            list.SetItemString(0, 0, QStringLiteral("5"));
            fixture.Show();
            list.EditCell(0, 0);
            fixture.TypeIntoEditor(QString());
            QTest::keyClick(fixture.Editor(), Qt::Key_Backspace);
            list.EndEdit(true);
            CPPUNIT_ASSERT_EQUAL(nMode == 2 ? QString() : QStringLiteral("0"), list.GetItemString(0, 0));
        }
    }

    // A desktop whose locale writes "," for the decimal point (the program takes the C
    // run-time's locale from the environment): a decimal typed with a point keeps its
    // fraction, and decimal columns sort by their values.
    void testDecimalsInACommaLocale()
    {
        const CProcessLocale locale(true);
        static const struct {
            const char* name;
            int nKind;
            const char* typed;
            const char* stored;
        } cases[] = {
            {"point", CVelmoraxListCtrlExt::kindDecimal, "1.5", "1.5"},
            {"comma", CVelmoraxListCtrlExt::kindDecimal, "1,5", "1.5"},
            {"two places", CVelmoraxListCtrlExt::kindDecimal2, "2.25", "2.25"},
            {"signed", CVelmoraxListCtrlExt::kindDecimalSigned, "0.75", "+0.75"},
        };
        for (const auto& c : cases) {
            SListFixture fixture;
            CVelmoraxListCtrlExt& list = *fixture.pList;
            list.AddColumnDouble(QStringLiteral("D"), 0, 1, 80, c.nKind, 3, true, false, 0.0, 100.0);
            fixture.AddRows(1);
            list.SetItemString(0, 0, QStringLiteral("7"));
            fixture.Show();
            list.EditCell(0, 0);
            fixture.TypeIntoEditor(QString::fromLatin1(c.typed));
            list.EndEdit(true);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::string(c.stored), list.GetItemString(0, 0).toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 1, fixture.parent.Count(CVelmoraxListCtrlExt::LVEN_CHANGED));
        }
        CVelmoraxListCtrlExt list;
        list.AddColumnDouble(QStringLiteral("D"), 0, 1, 80, CVelmoraxListCtrlExt::kindDecimal, 0, true, false, 0.0, 100.0);
        for (const char* pszValue : {"1.5", "1.25", "1.75"})
            list.SetItemString(list.AppendItem(), 0, QString::fromLatin1(pszValue));
        list.SortByColumn(0, false);
        QStringList sorted;
        for (int nRow = 0; nRow < list.GetRowCount(); ++nRow)
            sorted.append(list.GetItemString(nRow, 0));
        CPPUNIT_ASSERT_EQUAL(std::string("1.25 1.5 1.75"), sorted.join(QLatin1Char(' ')).toStdString());
    }

    void testTimeStep()
    {
        CRecordingMessageBoxPresenter presenter;
        SListFixture fixture;
        CVelmoraxListCtrlExt& list = *fixture.pList;
        list.AddColumnDateTime(QStringLiteral("Time"), 0, 0, 80, CVelmoraxListCtrlExt::kindTime, 3, true, false, 60);
        list.AddColumnDateTime(QStringLiteral("At"), 1, 0, 120, CVelmoraxListCtrlExt::kindDateTime, 3, true, false,
                               86400);
        fixture.AddRows(1);
        list.SetItemString(0, 0, QStringLiteral("10:07"));
        list.SetItemString(0, 1, QStringLiteral("02.01.07 00:00"));
        fixture.Show();
        list.EditCell(0, 0);
        CPPUNIT_ASSERT(dynamic_cast<CDateTimeCtrlEx*>(fixture.Editor()));
        // Up and Down belong to the list (they move the row): the hours are typed.
        QTest::keyClick(fixture.Editor(), Qt::Key_1);
        QTest::keyClick(fixture.Editor(), Qt::Key_1);
        list.EndEdit(true);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("11:07"), list.GetItemString(0, 0));
        CPPUNIT_ASSERT(presenter.m_requests.isEmpty());
        // A date and time off the day grid is refused with 24590.
        list.EditCell(0, 1);
        auto* pPicker = dynamic_cast<CDateTimeCtrlEx*>(fixture.Editor());
        CPPUNIT_ASSERT(pPicker);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("02.01.07 00:00"), pPicker->GetTimeText());
        pPicker->SetCurrentField(3);
        QTest::keyClick(pPicker, Qt::Key_0);
        QTest::keyClick(pPicker, Qt::Key_8);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("02.01.07 08:00"), pPicker->GetTimeText());
        list.EndEdit(true);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("02.01.07 00:00"), list.GetItemString(0, 1));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(24590, presenter.m_requests[0].nMessageId);
    }

    void testChoiceDropDown()
    {
        const QStringList choices = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                     QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")};
        SListFixture fixture;
        CVelmoraxListCtrlExt& list = *fixture.pList;
        // Near the top the drop-down opens below the cell.
        CComboBoxEx* pCombo = OpenChoiceEditor(fixture, choices, 100, 40, QStringLiteral("c"));
        CPPUNIT_ASSERT_EQUAL(2, pCombo->GetSelection());
        const QRect rectClosed = pCombo->geometry();
        const int h = rectClosed.height();
        QTest::keyClick(pCombo->GetEdit(), Qt::Key_Space);
        CPPUNIT_ASSERT(pCombo->IsDroppedDown());
        CPPUNIT_ASSERT_EQUAL(5, pCombo->GetVisibleCount());
        CPPUNIT_ASSERT_EQUAL(rectClosed.top(), pCombo->geometry().top());
        CPPUNIT_ASSERT_EQUAL(6 * h + 2, pCombo->geometry().height());
        CPPUNIT_ASSERT_EQUAL(h, pCombo->GetListBox()->geometry().top());
        QTest::keyClick(pCombo->GetEdit(), Qt::Key_Down);
        QTest::keyClick(pCombo->GetEdit(), Qt::Key_Space);
        CPPUNIT_ASSERT(!pCombo->IsDroppedDown());
        CPPUNIT_ASSERT_EQUAL(rectClosed, pCombo->geometry());
        list.EndEdit(true);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("d"), list.GetItemString(0, 0));

        // Near the bottom it opens upwards by five rows.
        const int nLast = list.GetTopIndex() + list.GetCountPerPage() - 1;
        list.EditCell(nLast, 0);
        pCombo = dynamic_cast<CComboBoxEx*>(fixture.Editor());
        CPPUNIT_ASSERT(pCombo);
        const QRect rectLow = pCombo->geometry();
        pCombo->Toggle();
        CPPUNIT_ASSERT_EQUAL(rectLow.top() - 5 * h, pCombo->geometry().top());
        CPPUNIT_ASSERT_EQUAL(0, pCombo->GetListBox()->geometry().top());
        // Ctrl+Right selects the last choice and commits it.
        QTest::keyClick(pCombo->GetEdit(), Qt::Key_Right, Qt::ControlModifier);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("g"), pCombo->GetText());
        list.EndEdit(true);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("g"), list.GetItemString(nLast, 0));
    }

    // A choice wider than the drop-down is clipped at its right edge, as a list box draws
    // it: the row's last pixels still show the letters' full height, no "..." at the foot.
    void testLongChoiceIsClippedAsInAListBox()
    {
        const QStringList choices = {QString(40, u'W'), QStringLiteral("a")};
        SListFixture fixture;
        CComboBoxEx* pCombo = OpenChoiceEditor(fixture, choices, 80, 3, QStringLiteral("a"));
        pCombo->Toggle();
        CPPUNIT_ASSERT(pCombo->IsDroppedDown());
        QListWidget* pListBox = pCombo->GetListBox();
        QApplication::processEvents();
        const QImage image = pListBox->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect rectRow = pListBox->visualItemRect(pListBox->item(0)).intersected(image.rect());
        CPPUNIT_ASSERT(rectRow.width() > 20);
        // Dark pixels in the upper half of the row's last eight columns.
        int nInk = 0;
        for (int x = rectRow.right() - 8; x <= rectRow.right(); ++x) {
            for (int y = rectRow.top(); y < rectRow.center().y(); ++y)
                nInk += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        CPPUNIT_ASSERT_MESSAGE("upper-half ink at the row's end: " + std::to_string(nInk), nInk > 0);
        fixture.pList->EndEdit(false);
    }

    // The list box selects the first choice that begins with the cell text; an empty cell
    // begins every choice, so the first one (often the empty choice) is selected, and
    // opening and closing the drop-down leaves the cell as it was.
    void testDropDownSelectsTheCellsChoice()
    {
        const QStringList withEmpty = {QString(), QStringLiteral("1 Standard"), QStringLiteral("2 Night")};
        const QStringList withoutEmpty = {QStringLiteral("1 Standard"), QStringLiteral("2 Night")};
        struct SCase {
            const char* name;
            const QStringList& choices;
            const char* text;
            int nSelection;
        };
        const SCase cases[] = {
            {"empty cell, empty first choice", withEmpty, "", 0},
            {"empty cell", withoutEmpty, "", 0},
            {"prefix", withEmpty, "2", 2},
            {"other case", withoutEmpty, "2 NIGHT", 1},
            {"no choice begins so", withEmpty, "x", -1},
        };
        for (const SCase& c : cases) {
            SListFixture fixture;
            CComboBoxEx* pCombo = OpenChoiceEditor(fixture, c.choices, 80, 3, QString::fromUtf8(c.text));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nSelection, pCombo->GetSelection());
            QTest::keyClick(pCombo->GetEdit(), Qt::Key_Space);
            QTest::keyClick(pCombo->GetEdit(), Qt::Key_Space);
            CPPUNIT_ASSERT_MESSAGE(c.name, !pCombo->IsDroppedDown());
            fixture.pList->EndEdit(true);
            const QString strExpected = c.nSelection >= 0 ? c.choices.at(c.nSelection) : QString::fromUtf8(c.text);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, strExpected.toStdString(),
                                         fixture.pList->GetItemString(0, 0).toStdString());
        }
    }

    void testCustomColumn()
    {
        SListFixture fixture;
        CVelmoraxListCtrlExt& list = *fixture.pList;
        list.AddColumnString(QStringLiteral("T"), 0, 0, 60, 0, 3, true, false, 255);
        list.AddColumnBoolOrCustom(QStringLiteral("Custom"), 1, 0, 120, CVelmoraxListCtrlExt::kindCustom, 3, true,
                                   false);
        fixture.AddRows(2);
        list.SetItemString(1, 1, QStringLiteral("before"));
        QString strCall;
        list.m_pfnCustomEditCallback = CustomEdit;
        list.m_pCustomEditContext = &strCall;
        fixture.Show();
        list.EditCell(1, 1);
        auto* pEdit = dynamic_cast<QTextEdit*>(fixture.Editor());
        CPPUNIT_ASSERT(pEdit);
        // Space runs the callback instead of typing a blank.
        QTest::keyClick(pEdit, Qt::Key_Space);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("before|1|1"), strCall);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("chosen"), pEdit->toPlainText());
        CPPUNIT_ASSERT(fixture.Editor());
        list.EndEdit(true);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("chosen"), list.GetItemString(1, 1));
    }

    void testCheckBoxClick()
    {
        SListFixture fixture;
        CVelmoraxListCtrlExt& list = *fixture.pList;
        list.AddColumnString(QStringLiteral("T"), 0, 0, 80, 0, 3, true, false, 255);
        list.AddColumnBoolOrCustom(QStringLiteral("B"), 1, 0, 80, CVelmoraxListCtrlExt::kindCheckBox, 3, true, false);
        fixture.AddRows(2);
        list.SetItemValue(0, 1, 0);
        list.SetItemValue(1, 1, -1);
        fixture.Show();
        const QPoint pointCell = list.GetCellTextRect(0, 1).center() - list.viewport()->geometry().topLeft();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, pointCell);
        CPPUNIT_ASSERT_EQUAL(1, list.GetItemValue(0, 1));
        CPPUNIT_ASSERT_EQUAL(1, fixture.parent.Count(CVelmoraxListCtrlExt::LVEN_CHANGED));
        CPPUNIT_ASSERT_EQUAL(1, fixture.parent.Count(CVelmoraxListCtrlExt::LVEN_LBUTTONDOWN));
        // A value of -1 flips nothing, yet the edit cell moves.
        const QPoint pointOther = list.GetCellTextRect(1, 1).center() - list.viewport()->geometry().topLeft();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, pointOther);
        CPPUNIT_ASSERT_EQUAL(-1, list.GetItemValue(1, 1));
        CPPUNIT_ASSERT_EQUAL(1, list.m_nEditItem);
        CPPUNIT_ASSERT_EQUAL(1, fixture.parent.Count(CVelmoraxListCtrlExt::LVEN_CHANGED));
        // A click into a text cell opens its editor; one right of the last column ends the
        // edit and still notifies.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.GetCellTextRect(0, 0).center() - list.viewport()->geometry().topLeft());
        CPPUNIT_ASSERT(fixture.Editor());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(500, pointCell.y()));
        CPPUNIT_ASSERT(!fixture.Editor());
        CPPUNIT_ASSERT_EQUAL(4, fixture.parent.Count(CVelmoraxListCtrlExt::LVEN_LBUTTONDOWN));
    }

    void testTabLeavesList()
    {
        for (bool bStays : {false, true}) {
            SListFixture fixture;
            CVelmoraxListCtrlExt& list = *fixture.pList;
            AddColumnsEditableAt(list, 3, {0, 1});
            fixture.AddRows(1);
            list.m_bTabStaysInList = bStays;
            fixture.Show();
            list.EditCell(0, 1);
            fixture.KeyIntoEditor(Qt::Key_Tab);
            QCoreApplication::sendPostedEvents();
            if (bStays) {
                CPPUNIT_ASSERT(fixture.Editor());
                CPPUNIT_ASSERT(fixture.parent.m_nextControl.isEmpty());
            } else {
                CPPUNIT_ASSERT(!fixture.Editor());
                CPPUNIT_ASSERT(QList<int>{0} == fixture.parent.m_nextControl);
            }
        }
    }

    // A dialog closed while a cell editor is open: the typed text is stored and the dialog
    // hears of it exactly once, also after it is destroyed.
    void testDialogClosedWithOpenEditor()
    {
        int nChanged = 0;
        QString strTyped;
        {
            CListDialog dialog(nChanged);
            CPPUNIT_ASSERT(dialog.Create());
            CVelmoraxListCtrlExt* pList = dialog.m_pList;
            QTimer::singleShot(0, &dialog, [&dialog, pList, &strTyped] {
                const QRect rect = pList->GetEditCellRect(0, 0);
                QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  rect.center() - pList->viewport()->geometry().topLeft());
                const CVelmoraxListCtrlExt::CColumn* pColumn = pList->GetEditingColumn();
                auto* pEdit = pColumn ? qobject_cast<QLineEdit*>(pColumn->GetEditorWnd()) : nullptr;
                if (pEdit) {
                    QTest::keyClick(pEdit, Qt::Key_End);
                    QTest::keyClicks(pEdit, QStringLiteral(" new"));
                    strTyped = pEdit->text();
                }
                dialog.close();
            });
            dialog.DoModal();
            CPPUNIT_ASSERT_EQUAL(std::string("old new"), strTyped.toStdString());
            CPPUNIT_ASSERT_EQUAL(std::string("old new"), pList->GetItemString(0, 0).toStdString());
            CPPUNIT_ASSERT_EQUAL(1, nChanged);
        }
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(1, nChanged);
    }

    // The unattended mode's timer 888 records the column widths of the dialog's lists before
    // it ends the dialog.
    void testUnattendedDialogLogsItsLists()
    {
        const bool bSavedMode = g_bTestModeDialogs;
        const int nSavedOk = g_nTestModeDialogOk;
        const int nSavedDelay = g_nTestModeDialogDelayMs;
        g_bTestModeDialogs = true;
        g_nTestModeDialogOk = 1;
        g_nTestModeDialogDelayMs = 1;
        GetListColumnWidthLog() = SListColumnWidthLog();
        int nChanged = 0;
        qint64 nResult = 0;
        {
            CListDialog dialog(nChanged);
            nResult = dialog.DoModal();
        }
        const QStringList keys = GetListColumnWidthLog().arrKeys;
        GetListColumnWidthLog() = SListColumnWidthLog();
        g_bTestModeDialogs = bSavedMode;
        g_nTestModeDialogOk = nSavedOk;
        g_nTestModeDialogDelayMs = nSavedDelay;
        CPPUNIT_ASSERT_EQUAL(qint64(IDOK), nResult);
        CPPUNIT_ASSERT(keys == QStringList{QStringLiteral("List dialog|1001")});
    }

    // The focus leaves an open editor while the edit is moved on (the view hidden for a
    // command does this): the message of the ended editor must not reach the list, where
    // it could name the next editor made at the same address and close it. A real loss of
    // the focus still ends the edit with saving.
    void testFocusLostWhileMovingKeepsTheNextEditor()
    {
        for (const bool bChoice : {false, true}) {
            const std::string strCase = bChoice ? "choices" : "text";
            SListFixture fixture;
            CVelmoraxListCtrlExt& list = *fixture.pList;
            if (bChoice)
                list.AddColumnComboBox(0, 0, 0, 100, 0, 3, true, false, {QStringLiteral("a"), QStringLiteral("b")});
            else
                list.AddColumnString(QStringLiteral("T"), 0, 0, 100, 0, 3, true, false, 255);
            fixture.AddRows(3);
            // The list in a window of its own beside another control.
            auto* pHolder = new QWidget(&fixture.parent);
            pHolder->setGeometry(0, 30, 600, 270);
            list.setParent(pHolder);
            list.setGeometry(0, 0, 600, 270);
            auto* pOther = new QLineEdit(&fixture.parent);
            pOther->setGeometry(0, 0, 50, 20);
            fixture.Show();
            list.EditCell(0, 0);
            CPPUNIT_ASSERT_MESSAGE(strCase, fixture.Editor() != nullptr);
            pHolder->hide();
            CPPUNIT_ASSERT_MESSAGE(strCase + ": the focus left the editor", QApplication::focusWidget() == pOther);
            pHolder->show();
            list.EditCell(1, 0);
            CEndEditCounter counter;
            list.installEventFilter(&counter);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 0, counter.m_nCount);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": the next editor is open", fixture.Editor() != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, list.m_nEditItem);

            if (!bChoice)
                fixture.TypeIntoEditor(QStringLiteral("kept"));
            pOther->setFocus();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            list.removeEventFilter(&counter);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, counter.m_nCount);
            CPPUNIT_ASSERT_MESSAGE(strCase + ": the focus elsewhere ends the edit", fixture.Editor() == nullptr);
            if (!bChoice)
                CPPUNIT_ASSERT_EQUAL(QStringLiteral("kept"), list.GetItemString(1, 0));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CListEditTest, "Lists");
