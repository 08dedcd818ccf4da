#include "BaseCalss/capacity/UseTaskItems.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "controls/DateTimeCtrlEx.h"
#include "controls/MultiEditListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/WeekNumber.h"
#include "platform/ui/CommandRouter.h"
#include "tests/LogCapture.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/document/RecordingDocumentUi.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttListCtrl.h"

#include <QCursor>
#include <QLineEdit>
#include <QPoint>
#include <QTest>

#include <cmath>
#include <random>

namespace
{
using C = CGanttListColumn;
constexpr qint64 nDaySeconds = 86400;

// A new project of n unlinked tasks of two days each in the Gantt view of a shown frame,
// with the columns the tests edit shown; the undo history empty. It starts on Monday
// 2 March 2026 unless another Monday is given, not today: tasks put on a weekend have no
// working time between their dates, and a start typed a week later could fall on a holiday.
struct SCellProject {
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;

    explicit SCellProject(int nTasks, qint64 timeMonday = MakeModelTime(2026, 3, 2))
    {
        pDoc = fx.OpenNewOn(timeMonday);
        CPack* pRoot = Root();
        const qint64 tStart = pRoot->GetStartTime();
        for (int n = 0; n < nTasks; ++n)
            pRoot->NewTask(pRoot, n + 1, QPoint(), tStart, tStart + 2 * nDaySeconds, 2 * nDaySeconds, false, 0);
        pRoot->RebuildTime(3, true);
        fx.Frame()->resize(1400, 700);
        fx.Frame()->show();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
        Settle();
        for (int nColumn : {int(C::COLUMN_NAME), int(C::COLUMN_DURATION), int(C::COLUMN_PERCENT),
                            int(C::COLUMN_START_DATE_TIME), int(C::COLUMN_LABOUR_INTENSITY)})
            ShowColumn(nColumn);
        History()->ClearUndo();
        History()->ClearRedo();
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    CPack* Root() const { return pDoc->m_pBase->m_pMainPack; }
    CBase* Base() const { return pDoc->m_pBase; }
    CCommandHistory* History() const { return pDoc->m_pBase->m_pCommandHistory; }
    int UndoCount() const { return int(History()->m_listUndo.GetCount()); }
    int LastKind() const { return History()->m_listUndo.IsEmpty() ? 0 : History()->m_listUndo.GetTail()->m_nKind; }
    QByteArray Bytes() const { return CDocumentFileFixture::ProjectBytes(Root(), false); }
    CKalmoroView* View() const { return fx.View(); }
    CGanttBaseWnd* Window() const { return dynamic_cast<CGanttBaseWnd*>(fx.View()->GetViewWindow()); }
    CMultiEditListCtrlExt& List() const { return Window()->GetGanttList()->GetList(); }
    CTask* Task(int n) const { return Root()->GetTaskById(TaskId(n)); }
    qint64 TaskId(int n) const { return Root()->m_tasks.GetAt(Root()->m_tasks.FindIndex(n))->m_nId; }
    int RowOf(qint64 nId) const
    {
        for (int nRow = 0; nRow < List().GetRowCount(); ++nRow) {
            if (qint64(List().GetItemData(nRow)) == nId)
                return nRow;
        }
        return -1;
    }
    // Shows the column through the view's layout record, which every reload applies (an undo
    // brings back the layout stored with the project).
    void ShowColumn(int nColumn)
    {
        if (List().IsColumnVisible(nColumn))
            return;
        Base()->GetControlConfig(false)->SetColumnVisible(nColumn);
        Window()->Reload();
        Settle();
        CPPUNIT_ASSERT_MESSAGE("the column shows", List().IsColumnVisible(nColumn));
    }
    // The text the element's cell shows, without the indentation.
    QString CellText(qint64 nId, int nColumn)
    {
        ShowColumn(nColumn);
        return List().GetItemString(RowOf(nId), nColumn).trimmed();
    }
    // Types the text into the cell's editor and ends the edit with Enter's saving.
    void EditText(qint64 nId, int nColumn, const QString& strText)
    {
        CMultiEditListCtrlExt& list = List();
        ShowColumn(nColumn);
        const int nRow = RowOf(nId);
        CPPUNIT_ASSERT_MESSAGE("the element has a row", nRow >= 0);
        // As a click on the cell does: the column chosen last in another row is no preference.
        list.m_nLastEditColumn = -1;
        list.CVelmoraxListCtrlExt::EditCell(nRow, list.GetDisplayIndex(nColumn));
        CVelmoraxListCtrlExt::CColumn* pColumn = list.GetEditingColumn();
        CPPUNIT_ASSERT_MESSAGE("an editor opens", pColumn != nullptr);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("the editor opens in the column typed into", nColumn,
                                     list.GetColumnIndex(list.m_nEditColumn));
        QWidget* pEditor = pColumn->GetEditorWnd();
        if (auto* pEdit = dynamic_cast<QLineEdit*>(pEditor))
            pEdit->setText(strText);
        else if (auto* pPicker = pEditor ? pEditor->findChild<CDateTimeCtrlEx*>() : nullptr)
            pPicker->SetTimeText(strText);
        else if (auto* pSelf = dynamic_cast<CDateTimeCtrlEx*>(pEditor))
            pSelf->SetTimeText(strText);
        else
            CPPUNIT_FAIL("no editor to type into");
        list.EndEdit(true);
        // A refused text keeps the editor open: Esc closes it.
        if (list.GetEditingColumn())
            list.EndEdit(false);
        Settle();
    }
    // What the cells show of the tasks: name, duration, percent, start and finish.
    QString Fingerprint() const
    {
        QStringList parts;
        for (const CTask* pTask : Root()->m_tasks)
            parts.append(QStringLiteral("%1/%2/%3/%4/%5")
                             .arg(pTask->m_strName)
                             .arg(pTask->GetDuration())
                             .arg(pTask->GetPercent())
                             .arg(pTask->m_timeStart)
                             .arg(pTask->m_timeFinish));
        return parts.join(QLatin1Char('|'));
    }
    CSuperDialog* Panel() const { return dynamic_cast<CSuperDialog*>(GetPropertiesPanel()); }
    // A real double click at a point of the list (list coordinates), the cursor put there.
    void DoubleClickList(const QPoint& point)
    {
        QWidget* pViewport = List().viewport();
        const QPoint pointViewport = point - pViewport->geometry().topLeft();
        QCursor::setPos(pViewport->mapToGlobal(pointViewport));
        QTest::mouseDClick(pViewport, Qt::LeftButton, Qt::NoModifier, pointViewport);
        Settle();
    }
};

// The ids of the boxes shown, "25867" or "24570,24570".
QString MessageIds(const CRecordingMessageBoxPresenter& boxes)
{
    QStringList ids;
    for (const SMessageBoxRequest& request : boxes.m_requests)
        ids.append(QString::number(request.nMessageId));
    return ids.join(QLatin1Char(','));
}
} // namespace

class CMainViewPanelTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewPanelTest);
    CPPUNIT_TEST(testCellEditIsOneTaskStepAndUndoRestoresCell);
    CPPUNIT_TEST(testDurationEditKeepsDoneWork);
    CPPUNIT_TEST(testDoneWorkFollowsOnlyAChangedTotal);
    CPPUNIT_TEST(testEffortEditsInTheEffortUnit);
    CPPUNIT_TEST(testPaymentDelayInWorkingDays);
    CPPUNIT_TEST(testBadInputIsRefusedWithoutStep);
    CPPUNIT_TEST(testRefusalsComeBeforeTheBracket);
    CPPUNIT_TEST(testBarTextRefusalEndsWithoutExitLine);
    CPPUNIT_TEST(testStartDateEditMovesTaskAndKeepsOrder);
    CPPUNIT_TEST(testDateCellsKeepTheOldTimeOfDay);
    CPPUNIT_TEST(testPackEditsUseProjectOrSubprojectKind);
    CPPUNIT_TEST(testTrustedSchedulingAsksForColumn);
    CPPUNIT_TEST(testUseTasksOkAppliesCopiesThenTimeSheets);
    CPPUNIT_TEST(testClearedUserFieldAsksAndEmpties);
    CPPUNIT_TEST(testPanelRequests);
    CPPUNIT_TEST(testRandomCellEditsWithUndo);
    CPPUNIT_TEST(testDoubleClickBelowRowsAddsTask);
    CPPUNIT_TEST(testShowShapeOpensClosedPack);
    CPPUNIT_TEST(testNewItemRowNamesTheNewElement);
    CPPUNIT_TEST_SUITE_END();

public:
    // A name typed into a task's cell reaches the project as one step of kind "Change task"
    // through the panel's working copy; the row shows it, and undo brings the old name back
    // into the project and the cell.
    void testCellEditIsOneTaskStepAndUndoRestoresCell()
    {
        SCellProject p(3);
        const qint64 nId = p.TaskId(1);
        const QString strOld = p.Task(1)->m_strName;
        const QByteArray before = p.Bytes();
        p.EditText(nId, C::COLUMN_NAME, QStringLiteral("Foundation"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Foundation"), p.Task(1)->m_strName);
        CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(int(CKalmoroView::nCommandKindTaskOk), p.LastKind());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Foundation"),
                             p.List().GetItemString(p.RowOf(nId), C::COLUMN_NAME).trimmed());
        CPPUNIT_ASSERT_MESSAGE("the panel holds the applied task again",
                               p.Panel()->GetTaskCopy() && p.Panel()->GetTaskCopy()->IsEqual(*p.Task(1)));

        // The Edit Undo command as the window's key sends it.
        CPPUNIT_ASSERT(p.fx.Frame()->GetCommandRouter()->Execute(CKalmoroView::nIdEditUndo));
        p.Settle();
        CPPUNIT_ASSERT_MESSAGE("undo restores the project", p.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(strOld, p.Task(1)->m_strName);
        CPPUNIT_ASSERT_EQUAL(strOld, p.List().GetItemString(p.RowOf(nId), C::COLUMN_NAME).trimmed());
    }

    // A task 40 % done whose duration is doubled in the list ends at 20 %; a duration below
    // the part already done makes it complete.
    void testDurationEditKeepsDoneWork()
    {
        SCellProject p(1);
        const qint64 nUnit = p.Root()->GetDurationUnitSeconds();
        const struct {
            double dFactor;
            double dExpected;
        } cases[] = {{2.0, 0.2}, {0.25, 1.0}};
        for (const auto& c : cases) {
            CTask* pTask = p.Task(0);
            pTask->m_dPercent = 0.4;
            const qint64 nDuration = pTask->GetDuration();
            p.EditText(pTask->m_nId, C::COLUMN_DURATION,
                       QString::number(double(nDuration) * c.dFactor / double(nUnit)));
            CPPUNIT_ASSERT_MESSAGE("the new duration",
                                   std::llabs(p.Task(0)->GetDuration() - qint64(nDuration * c.dFactor)) <= 60);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(c.dExpected, p.Task(0)->GetPercent(), 0.001);
            p.pDoc->OnEditUndo();
        }
    }

    // The panel's OK keeps the work done only where its total changed: a task 12.3456 % done
    // that is moved by a day keeps exactly that percent (its done seconds, 21333 of 172800,
    // would give 12.3454861 %); a doubled duration or, under a fixed effort, a doubled
    // effort halves it; a fixing type outside 0 to 2 keeps it.
    void testDoneWorkFollowsOnlyAChangedTotal()
    {
        enum EEdit { editMove, editDuration, editEffort };
        const struct {
            const char* name;
            int nTypeFixed;
            EEdit edit;
            double dBefore;
            double dAfter;
        } cases[] = {
            {"moved by a day", 0, editMove, 0.123456, 0.123456},
            {"duration doubled", 0, editDuration, 0.4, 0.2},
            {"effort doubled, effort fixed", 1, editEffort, 0.4, 0.2},
            {"effort doubled, both fixed", 2, editEffort, 0.4, 0.2},
            {"effort doubled, fixing type 3", 3, editEffort, 0.4, 0.4},
        };
        for (const auto& c : cases) {
            SCellProject p(1);
            CTask* pTask = p.Task(0);
            pTask->SetLabourIntensity(16 * 3600);
            pTask->GetResource().SetTypeFixed(c.nTypeFixed);
            pTask->m_dPercent = c.dBefore;
            p.fx.RetakePanel();
            p.pDoc->DialogTask(pTask);
            p.Panel()->SetTimeMode(0);
            CTask* pCopy = p.Panel()->GetTaskCopyForEdit();
            CPPUNIT_ASSERT(pCopy);
            switch (c.edit) {
            case editMove:
                pCopy->m_timeStart += nDaySeconds;
                pCopy->m_timeFinish += nDaySeconds;
                break;
            case editDuration:
                pCopy->GetResource().SetDuration(2 * pCopy->GetDuration());
                break;
            case editEffort:
                pCopy->SetLabourIntensity(2 * pCopy->GetLabourIntensity());
                break;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qintptr(1),
                                         SendWindowMessage(p.View(), CKalmoroView::nMsgSuperDialogTaskOk));
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dAfter, p.Task(0)->GetPercent(), 1e-12);
        }
    }

    // Effort cells (editable when the project allows effort edits) read the number in the
    // project's effort unit: 8 with an hourly unit is 28800 seconds and the effort already
    // done stays; effort done and remaining set the percentage from the effort.
    void testEffortEditsInTheEffortUnit()
    {
        const struct {
            const char* name;
            int nUnit; // position of the effort unit: 0 minute, 1 hour, 2 eight hours
            int nColumn;
            const char* text;
            qint64 nEffortBefore;
            double dPercentBefore;
            qint64 nEffortAfter;
            double dPercentAfter;
        } cases[] = {
            {"8 hours over 4, half done", 1, C::COLUMN_LABOUR_INTENSITY, "8", 4 * 3600, 0.5, 28800, 0.25},
            {"8 hours, nothing done", 1, C::COLUMN_LABOUR_INTENSITY, "8", 4 * 3600, 0.0, 28800, 0.0},
            {"120 minutes over an hour", 0, C::COLUMN_LABOUR_INTENSITY, "120", 3600, 0.5, 7200, 0.25},
            {"1,5 units of eight hours", 2, C::COLUMN_LABOUR_INTENSITY, "1,5", 4 * 3600, 0.5, 43200, 7200.0 / 43200.0},
            {"1.5 hours done of 3", 1, C::COLUMN_LABOUR_INTENSITY_DONE, "1.5", 3 * 3600, 0.0, 3 * 3600, 0.5},
            {"2 hours left of 4, a quarter done", 1, C::COLUMN_LABOUR_INTENSITY_REMAINING, "2", 4 * 3600, 0.25,
             3 * 3600, 1.0 / 3.0},
        };
        for (const auto& c : cases) {
            SCellProject p(1);
            CConfig* pConfig = p.Root()->GetConfig();
            pConfig->m_nScalePosVolume = c.nUnit;
            pConfig->m_bEditLabourIntensity = 1;
            CTask* pTask = p.Task(0);
            pTask->SetLabourIntensity(c.nEffortBefore);
            pTask->m_dPercent = c.dPercentBefore;
            p.fx.RetakePanel();
            p.Window()->Reload();
            p.Settle();
            p.ShowColumn(c.nColumn);
            const QByteArray before = p.Bytes();
            p.EditText(pTask->m_nId, c.nColumn, QString::fromLatin1(c.text));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nEffortAfter, p.Task(0)->GetLabourIntensity());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dPercentAfter, p.Task(0)->GetPercent(), 1e-9);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 1, p.UndoCount());
            p.pDoc->OnEditUndo();
            p.Settle();
            CPPUNIT_ASSERT_MESSAGE(c.name, p.Bytes() == before);
        }
    }

    // The payment delay cell reads working days of eight hours, to the nearest second: 1.13
    // days are 32544 seconds, though the product of the binary numbers falls just short.
    void testPaymentDelayInWorkingDays()
    {
        const struct {
            const char* text;
            qint64 nDelay;
        } cases[] = {
            {"1.13", 32544}, {"-1.13", -32544}, {"4.35", 125280}, {"0,29", 8352},
            {"2", 57600},    {"-3", -86400},    {"0", 0},
        };
        for (const auto& c : cases) {
            SCellProject p(1);
            CTask* pTask = p.Task(0);
            pTask->GetResource().SetPaymentCost(500.0);
            pTask->GetResource().SetPaymentDelay(28800);
            p.fx.RetakePanel();
            p.Window()->Reload();
            p.Settle();
            p.EditText(pTask->m_nId, C::COLUMN_PAYMENT_DELAY, QString::fromLatin1(c.text));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.text, c.nDelay, p.Task(0)->GetResource().GetPaymentDelay());
        }
    }

    // Text in a number cell, a percentage out of range and a time off the step grid are
    // refused by the cell with their messages: the project and the undo list stay.
    void testBadInputIsRefusedWithoutStep()
    {
        SCellProject p(2);
        p.Root()->GetConfig()->m_nStepTime = 3600;
        p.Window()->Reload();
        CRecordingMessageBoxPresenter boxes;
        const QByteArray before = p.Bytes();
        const QString strOffStep = FormatDateTime(p.Task(0)->m_timeStart + 1800);
        const struct {
            const char* name;
            int nColumn;
            QString strText;
            int nMessage;
        } cases[] = {
            {"text in the duration", C::COLUMN_DURATION, QStringLiteral("abc"), 24550},
            {"percent above 100", C::COLUMN_PERCENT, QStringLiteral("150"), 24570},
            {"percent below 0", C::COLUMN_PERCENT, QStringLiteral("-5"), 24570},
            {"a start between two steps", C::COLUMN_START_DATE_TIME, strOffStep, 24590},
        };
        for (const auto& c : cases) {
            boxes.m_requests.clear();
            p.EditText(p.TaskId(0), c.nColumn, c.strText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::number(c.nMessage), MessageIds(boxes));
            CPPUNIT_ASSERT_MESSAGE(c.name, p.Bytes() == before);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, p.UndoCount());
        }
    }

    // Bar texts 5 and 1 together refuse with 25867; a duration above the limit refuses with
    // 25870 and shows the project information. Neither opens a bracket or changes anything;
    // the limit itself is allowed.
    void testRefusalsComeBeforeTheBracket()
    {
        SCellProject p(1);
        CRecordingMessageBoxPresenter boxes;
        const QByteArray before = p.Bytes();
        CSuperDialog* pPanel = p.Panel();
        CPPUNIT_ASSERT(pPanel);

        p.pDoc->DialogTask(p.Task(0));
        CTask* pCopy = pPanel->GetTaskCopyForEdit();
        CPPUNIT_ASSERT(pCopy);
        pCopy->m_strTextPosition.Set(5, QStringLiteral("[Name]"));
        pCopy->m_strTextPosition.Set(1, QStringLiteral("[Start]"));
        CPPUNIT_ASSERT_EQUAL(qintptr(0), SendWindowMessage(p.View(), CKalmoroView::nMsgSuperDialogTaskOk));
        CPPUNIT_ASSERT_EQUAL(QString::number(25867), MessageIds(boxes));
        CPPUNIT_ASSERT(p.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(0, pPanel->GetType());

        boxes.m_requests.clear();
        p.pDoc->DialogTask(p.Task(0));
        pPanel->GetTaskCopyForEdit()->GetResource().SetDuration(525600001);
        CPPUNIT_ASSERT_EQUAL(qintptr(0), SendWindowMessage(p.View(), CKalmoroView::nMsgSuperDialogTaskOk));
        CPPUNIT_ASSERT_EQUAL(QString::number(25870), MessageIds(boxes));
        CPPUNIT_ASSERT(p.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("project information shown", 5, pPanel->GetType());

        // Start and finish given: the span counts, not the duration.
        boxes.m_requests.clear();
        p.pDoc->DialogTask(p.Task(0));
        pPanel->SetTimeMode(2);
        pCopy = pPanel->GetTaskCopyForEdit();
        pCopy->m_timeFinish = pCopy->m_timeStart + 1576800001;
        CPPUNIT_ASSERT_EQUAL(qintptr(0), SendWindowMessage(p.View(), CKalmoroView::nMsgSuperDialogTaskOk));
        CPPUNIT_ASSERT_EQUAL(QString::number(25870), MessageIds(boxes));
        CPPUNIT_ASSERT(p.Bytes() == before);
    }

    // A refusal by the bar-text rule leaves the task's and the pack's handler without their
    // exit trace lines; an edit they apply writes both lines.
    void testBarTextRefusalEndsWithoutExitLine()
    {
        const struct {
            const char* name;
            bool bPack;
            bool bConflict;
        } cases[] = {
            {"task refused", false, true},
            {"task applied", false, false},
            {"pack refused", true, true},
            {"pack applied", true, false},
        };
        for (const auto& c : cases) {
            SCellProject p(1);
            CRecordingMessageBoxPresenter boxes;
            CLogCapture log;
            const QString strName = c.bPack ? QStringLiteral("CKalmoroView::OnSuperDialogPackOk")
                                            : QStringLiteral("CKalmoroView::OnSuperDialogTaskOk");
            if (c.bPack) {
                p.pDoc->DialogPack(p.Root());
                CPack* pCopy = p.Panel()->GetPackCopyForEdit();
                pCopy->m_strName = QStringLiteral("Harbour");
                if (c.bConflict) {
                    pCopy->m_strTextDefaultPosition[1][6] = QStringLiteral("[Name]");
                    pCopy->m_strTextDefaultPosition[1][2] = QStringLiteral("[Start]");
                }
            } else {
                p.pDoc->DialogTask(p.Task(0));
                CTask* pCopy = p.Panel()->GetTaskCopyForEdit();
                pCopy->m_strName = QStringLiteral("Quay");
                if (c.bConflict) {
                    pCopy->m_strTextPosition.Set(5, QStringLiteral("[Name]"));
                    pCopy->m_strTextPosition.Set(0, QStringLiteral("[Start]"));
                }
            }
            const unsigned nMessage =
                c.bPack ? CKalmoroView::nMsgSuperDialogPackOk : CKalmoroView::nMsgSuperDialogTaskOk;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qintptr(c.bConflict ? 0 : 1), SendWindowMessage(p.View(), nMessage));
            const QString strLog = log.Text();
            CPPUNIT_ASSERT_MESSAGE(c.name, strLog.contains(QStringLiteral(", < ") + strName + QStringLiteral("\r\n")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, !c.bConflict,
                                         strLog.contains(QStringLiteral(",  >") + strName + QStringLiteral("\r\n")));
        }
    }

    // A start typed in the list moves the task (its duration kept) in one step; a finish
    // before the start moves the start to it.
    void testStartDateEditMovesTaskAndKeepsOrder()
    {
        SCellProject p(1);
        CTask* pTask = p.Task(0);
        const qint64 nDuration = pTask->GetDuration();
        const qint64 tNew = pTask->m_timeStart + 7 * nDaySeconds;
        p.EditText(pTask->m_nId, C::COLUMN_START_DATE_TIME, FormatDateTime(tNew));
        pTask = p.Task(0);
        CPPUNIT_ASSERT_MESSAGE("the task starts on or after the typed start", pTask->m_timeStart >= tNew);
        CPPUNIT_ASSERT_MESSAGE("within a working day of it", pTask->m_timeStart < tNew + 3 * nDaySeconds);
        CPPUNIT_ASSERT_EQUAL(nDuration, pTask->GetDuration());
        CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
        CPPUNIT_ASSERT(pTask->m_timeFinish > pTask->m_timeStart);
    }

    // A date typed into a date cell keeps the old start's or finish's time of day and a week
    // keeps the offset into the week, for a task of a project before 1970 as well (its
    // times are negative). The picker takes years from 1971 on.
    void testDateCellsKeepTheOldTimeOfDay()
    {
        const struct {
            qint64 timeMonday;
            int nColumn;
            qint64 timeTyped;
            qint64 timeStart;
            qint64 timeFinish;
        } cases[] = {
            {MakeModelTime(1969, 12, 29), C::COLUMN_START_DATE, MakeModelTime(1971, 1, 5),
             MakeModelTime(1971, 1, 5, 8), MakeModelTime(1971, 1, 6, 17)},
            {MakeModelTime(1969, 12, 29), C::COLUMN_FINISH_DATE, MakeModelTime(1971, 1, 8),
             MakeModelTime(1969, 12, 29, 8), MakeModelTime(1971, 1, 8, 17)},
            {MakeModelTime(1969, 12, 29), C::COLUMN_START_WEEK, MakeModelTime(1971, 1, 11),
             MakeModelTime(1971, 1, 11, 8), MakeModelTime(1971, 1, 12, 17)},
            {MakeModelTime(2026, 3, 2), C::COLUMN_START_DATE, MakeModelTime(2026, 3, 10),
             MakeModelTime(2026, 3, 10, 8), MakeModelTime(2026, 3, 11, 17)},
            {MakeModelTime(2026, 3, 2), C::COLUMN_FINISH_DATE, MakeModelTime(2026, 3, 13),
             MakeModelTime(2026, 3, 2, 8), MakeModelTime(2026, 3, 13, 17)},
        };
        for (const auto& c : cases) {
            SCellProject p(1, c.timeMonday);
            const qint64 nId = p.TaskId(0);
            const bool bWeek = c.nColumn == C::COLUMN_START_WEEK;
            const QString strTyped = bWeek ? FormatWeek(c.timeTyped) : FormatDate(c.timeTyped);
            p.EditText(nId, c.nColumn, strTyped);
            const CTask* pTask = p.Root()->GetTaskById(nId);
            const std::string strCase = FormatDate(c.timeMonday).toStdString() + " column " +
                                        std::to_string(c.nColumn) + " " + strTyped.toStdString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, FormatDateTime(c.timeStart), FormatDateTime(pTask->m_timeStart));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, FormatDateTime(c.timeFinish), FormatDateTime(pTask->m_timeFinish));
        }
    }

    // The panel's OK for the root pack is "Change project", for a subproject "Change
    // subproject"; a subproject's start before its fixed parent's start is raised to it. The
    // pack edited becomes the one the subproject commands act on.
    void testPackEditsUseProjectOrSubprojectKind()
    {
        SCellProject p(1);
        CPack* pRoot = p.Root();
        CPack* pSub = pRoot->NewPack(pRoot, 2, QPoint(), pRoot->m_timeStart, pRoot->m_timeStart + nDaySeconds);
        pRoot->RebuildTime(3, true);
        p.History()->ClearUndo();
        CSuperDialog* pPanel = p.Panel();

        p.pDoc->DialogPack(pRoot);
        pPanel->GetPackCopyForEdit()->m_strName = QStringLiteral("Harbour");
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.View(), CKalmoroView::nMsgSuperDialogPackOk));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Harbour"), p.Root()->m_strName);
        CPPUNIT_ASSERT_EQUAL(int(CKalmoroView::nCommandKindProjectOk), p.LastKind());

        pRoot = p.Root();
        pRoot->m_bFixTime = 1;
        pSub = pRoot->m_packs.GetHead();
        p.pDoc->DialogPack(pSub);
        pPanel->GetPackCopyForEdit()->m_strName = QStringLiteral("Quay");
        pPanel->GetPackCopyForEdit()->m_timeStart = pRoot->m_timeStart - 10 * nDaySeconds;
        p.Base()->m_nInteractionMore[CKalmoroDoc::nHitSlotPack] = 0;
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.View(), CKalmoroView::nMsgSuperDialogPackOk));
        CPPUNIT_ASSERT_EQUAL(int(CKalmoroView::nCommandKindSubprojectOk), p.LastKind());
        pSub = p.Root()->m_packs.GetHead();
        CPPUNIT_ASSERT(p.pDoc->GetHitPack() == pSub);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Quay"), pSub->m_strName);
        CPPUNIT_ASSERT_MESSAGE("not before the fixed parent", pSub->m_timeStart >= p.Root()->m_timeStart);
    }

    // The use pages' OK writes each changed working copy into its task and reschedules; for
    // the employee pages the time-sheet copies then give their tasks what was booked, which
    // the reschedule before leaves standing. Other kinds' pages take no time-sheet copies.
    void testUseTasksOkAppliesCopiesThenTimeSheets()
    {
        for (const int nKind : {2, 3}) {
            const std::string name = "resource kind " + std::to_string(nKind);
            SCellProject p(2);
            CDocumentJournal journal;
            CRecordingPropertiesPanel panel(journal);
            panel.m_nType = 16;
            panel.m_nResourceKind = nKind;
            CTask* pUsed = p.Task(0);
            const qint64 nDuration = pUsed->GetDuration();
            auto* pItem = new CUseTaskItem(pUsed);
            panel.m_useTaskItems.m_items.append(pItem);
            // The copy's times follow its doubled duration, as the pages' copies do.
            CTask* pCopy = pItem->GetCopy();
            pCopy->GetResource().SetDuration(2 * nDuration);
            pCopy->ChangeStartTime(pCopy->m_timeStart);
            const qint64 tLonger = pCopy->m_timeFinish;
            panel.m_useItems = {{&pCopy->GetResource(), &pUsed->GetResource()}};
            CTask* pBooked = p.Task(1);
            CTask sheet;
            sheet.CShape::Copy(*pBooked);
            sheet.GetResource().Copy(pBooked->GetResource());
            sheet.m_timeFinish += 3600;
            panel.m_timeSheetCopies = {&sheet};
            const qint64 tScheduled = pBooked->m_timeFinish;

            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qintptr(1),
                                         SendWindowMessage(p.View(), CKalmoroView::nMsgSuperDialogUseTasksOk));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, int(CKalmoroView::nCommandKindUseTasksOk), p.LastKind());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 2 * nDuration, p.Task(0)->GetDuration());
            CPPUNIT_ASSERT_MESSAGE(name, tLonger > tScheduled);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, tLonger, p.Task(0)->m_timeFinish);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nKind == 2 ? sheet.m_timeFinish : tScheduled, p.Task(1)->m_timeFinish);
        }
    }

    // Switching trusted scheduling on with the compensator column hidden asks 31531 after the
    // change; No leaves the column hidden and the change in place.
    void testTrustedSchedulingAsksForColumn()
    {
        SCellProject p(1);
        CControlConfig& layout = p.Root()->GetConfig()->m_arrControlConfig[2];
        QStringList lstVisible = layout.m_strColumnVisibles.split(QLatin1Char(','));
        if (lstVisible.size() > 25)
            lstVisible[25] = QStringLiteral("0");
        layout.m_strColumnVisibles = lstVisible.join(QLatin1Char(','));
        const QString strVisibles = layout.m_strColumnVisibles;
        CRecordingMessageBoxPresenter boxes(IDNO);
        p.pDoc->DialogPack(p.Root());
        p.Panel()->GetPackCopyForEdit()->m_bTrustedScheduling = 1;
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.View(), CKalmoroView::nMsgSuperDialogPackOk));
        CPPUNIT_ASSERT_MESSAGE("asked only once the change is made",
                               !MessageIds(boxes).contains(QStringLiteral("31531")));
        p.Settle();
        CPPUNIT_ASSERT(MessageIds(boxes).contains(QStringLiteral("31531")));
        CPPUNIT_ASSERT_EQUAL(1, int(p.Root()->m_bTrustedScheduling));
        CPPUNIT_ASSERT_EQUAL(strVisibles, p.Root()->GetConfig()->m_arrControlConfig[2].m_strColumnVisibles);
    }

    // Clearing the name of user field 3 in the project's panel asks 26681; Yes empties the
    // field on every task and pack.
    void testClearedUserFieldAsksAndEmpties()
    {
        SCellProject p(2);
        CPack* pRoot = p.Root();
        pRoot->m_strUserFieldName[3] = QStringLiteral("Lot");
        for (CTask* pTask : pRoot->m_tasks)
            pTask->m_strUserField.Set(3, QStringLiteral("A-7"));
        pRoot->m_strUserField.Set(3, QStringLiteral("root"));
        CRecordingMessageBoxPresenter boxes(IDYES);
        p.pDoc->DialogPack(pRoot);
        p.Panel()->GetPackCopyForEdit()->m_strUserFieldName[3].clear();
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.View(), CKalmoroView::nMsgSuperDialogPackOk));
        CPPUNIT_ASSERT(MessageIds(boxes).contains(QStringLiteral("26681")));
        for (CTask* pTask : p.Root()->m_tasks)
            CPPUNIT_ASSERT(pTask->m_strUserField[3].isEmpty());
        CPPUNIT_ASSERT(p.Root()->m_strUserField[3].isEmpty());
    }

    // The panel requests: material (kind 3) keeps the panel's kind but clears the panel's
    // objects; the reset keeps the selection, the information request with mode 0 clears
    // it; a baseline request whose live shape is the root clears the selection.
    void testPanelRequests()
    {
        SCellProject p(2);
        CSuperDialog* pPanel = p.Panel();
        CBase* pBase = p.Base();
        p.pDoc->DialogTask(p.Task(0));
        CPPUNIT_ASSERT_EQUAL(0, pPanel->GetType());
        SendWindowMessage(p.View(), CKalmoroView::nMsgDialogInfoResource, 3, 7);
        CPPUNIT_ASSERT_EQUAL(0, pPanel->GetType());
        CPPUNIT_ASSERT(pBase->m_pEditTask == nullptr);
        SendWindowMessage(p.View(), CKalmoroView::nMsgDialogInfoResource, 1, 7);
        CPPUNIT_ASSERT_EQUAL(25, pPanel->GetType());

        pBase->m_pSelectShapes->AddTail(p.Task(1));
        SendWindowMessage(p.View(), CKalmoroView::nMsgDialogReset);
        CPPUNIT_ASSERT_EQUAL(5, pPanel->GetType());
        CPPUNIT_ASSERT_EQUAL(1, int(pBase->m_pSelectShapes->GetCount()));
        SendWindowMessage(p.View(), CKalmoroView::nMsgDialogInfo, 0);
        CPPUNIT_ASSERT_EQUAL(0, int(pBase->m_pSelectShapes->GetCount()));

        pBase->m_pSelectShapes->AddTail(p.Task(1));
        SendWindowMessage(p.View(), CKalmoroView::nMsgDialogPlan, 0, qintptr(p.Root()));
        CPPUNIT_ASSERT_EQUAL(0, int(pBase->m_pSelectShapes->GetCount()));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("a pack pair", 7, pPanel->GetType());

        SendWindowMessage(p.View(), CKalmoroView::nMsgDialogUseTasks, quintptr(p.Root()), 0);
        CPPUNIT_ASSERT_EQUAL(22, pPanel->GetType());
        CPPUNIT_ASSERT(pPanel->GetContext().pPack == p.Root());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("nothing pending: not applied", qintptr(0),
                                     SendWindowMessage(p.View(), CKalmoroView::nMsgPromptSaveChange));
        for (unsigned nMessage : {CKalmoroView::nMsgSuperDialogHide, CKalmoroView::nMsgSuperDialogShow,
                                  CKalmoroView::nMsgSuperDialogCancel, CKalmoroView::nMsgReportTask})
            CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.View(), nMessage));
    }

    // Random cell edits, valid and refused, over several columns with random undos between
    // them. A refused edit shows its one message and leaves the project bytes and the undo
    // list as they were; a valid edit of a value the cell does not show yet is exactly one
    // step of kind "Change task", and the task then holds the typed value. Undoing every step
    // restores the first project.
    void testRandomCellEditsWithUndo()
    {
        SCellProject p(4);
        CRecordingMessageBoxPresenter boxes;
        const QByteArray first = p.Bytes();
        const qint64 nDurationUnit = p.Root()->GetDurationUnitSeconds();
        std::mt19937 random(4711);
        const QStringList names = {QStringLiteral("Dig"), QStringLiteral("Pour"), QStringLiteral("Frame")};
        int nRefused = 0;
        int nApplied = 0;
        for (int nStep = 0; nStep < 60; ++nStep) {
            const qint64 nId = p.TaskId(int(random() % 4));
            int nColumn = C::COLUMN_NAME;
            QString strText;
            int nMessage = 0;
            switch (int(random() % 7)) {
            case 0:
                strText = names[int(random() % names.size())];
                break;
            case 1:
                nColumn = C::COLUMN_DURATION;
                strText = QString::number(1 + int(random() % 9));
                break;
            case 2:
                nColumn = C::COLUMN_PERCENT;
                strText = QString::number(int(random() % 101));
                break;
            case 3:
                nColumn = C::COLUMN_PERCENT;
                strText = QString::number(101 + int(random() % 500));
                nMessage = 24570;
                break;
            case 4:
                nColumn = C::COLUMN_PERCENT;
                strText = QString::number(-1 - int(random() % 50));
                nMessage = 24570;
                break;
            case 5:
                nColumn = C::COLUMN_DURATION;
                strText = QStringLiteral("x") + QString::number(int(random() % 9));
                nMessage = 24550;
                break;
            default:
                if (p.UndoCount() > 0) {
                    const int nBefore = p.UndoCount();
                    p.pDoc->OnEditUndo();
                    p.Settle();
                    CPPUNIT_ASSERT_EQUAL(nBefore - 1, p.UndoCount());
                }
                continue;
            }
            const std::string where =
                QStringLiteral("step %1: \"%2\" in column %3").arg(nStep).arg(strText).arg(nColumn).toStdString();
            // A valid text the cell shows already is no edit: the list reports no change.
            const QString strCell = p.CellText(nId, nColumn);
            if (nMessage == 0 &&
                (strCell == strText || (nColumn != C::COLUMN_NAME &&
                                        strCell == p.List().GetColumn(nColumn)->DoubleToText(strText.toDouble()))))
                continue;
            const QByteArray before = p.Bytes();
            const int nBefore = p.UndoCount();
            boxes.m_requests.clear();
            p.EditText(nId, nColumn, strText);
            if (nMessage != 0) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(where, QString::number(nMessage), MessageIds(boxes));
                CPPUNIT_ASSERT_MESSAGE(where, p.Bytes() == before);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(where, nBefore, p.UndoCount());
                ++nRefused;
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(where, QString(), MessageIds(boxes));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(where, nBefore + 1, p.UndoCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(where, int(CKalmoroView::nCommandKindTaskOk), p.LastKind());
            const CTask* pTask = p.Root()->GetTaskById(nId);
            if (nColumn == C::COLUMN_NAME)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(where, strText, pTask->m_strName);
            else if (nColumn == C::COLUMN_DURATION)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(where, strText.toInt() * nDurationUnit, pTask->GetDuration());
            else
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(where, strText.toDouble() / 100.0, pTask->GetPercent(), 1e-9);
            ++nApplied;
        }
        CPPUNIT_ASSERT_MESSAGE("the sequence refuses edits", nRefused >= 5);
        CPPUNIT_ASSERT_MESSAGE("the sequence applies edits", nApplied >= 5);
        while (p.UndoCount() > 0)
            p.pDoc->OnEditUndo();
        p.Settle();
        CPPUNIT_ASSERT_MESSAGE("undoing every step restores the project", p.Bytes() == first);
    }

    // A double click on a task row of the Gantt list adds nothing; one below the rows adds a
    // task to the project, and undo takes it back.
    void testDoubleClickBelowRowsAddsTask()
    {
        SCellProject p(2);
        CMultiEditListCtrlExt& list = p.List();
        const QByteArray before = p.Bytes();
        QRect rect;
        list.GetItemRect(p.RowOf(p.TaskId(0)), rect, CListCtrl::LVIR_BOUNDS);
        p.DoubleClickList(QPoint(rect.left() + 60, rect.center().y()));
        CPPUNIT_ASSERT_EQUAL(2, int(p.Root()->m_tasks.GetCount()));
        CPPUNIT_ASSERT(p.Bytes() == before);

        list.GetItemRect(list.GetRowCount() - 1, rect, CListCtrl::LVIR_BOUNDS);
        const QPoint pointBelow(rect.left() + 60, rect.bottom() + 30);
        CPPUNIT_ASSERT(list.viewport()->geometry().contains(pointBelow));
        p.DoubleClickList(pointBelow);
        CPPUNIT_ASSERT_EQUAL(3, int(p.Root()->m_tasks.GetCount()));
        CPPUNIT_ASSERT(p.UndoCount() >= 1);
        while (p.UndoCount() > 0)
            p.pDoc->OnEditUndo();
        p.Settle();
        CPPUNIT_ASSERT(p.Bytes() == before);
    }

    // Showing a task that lies in a closed subproject opens the subproject: the task gets
    // its row in the list, named by its id or by its address.
    void testShowShapeOpensClosedPack()
    {
        for (bool bById : {true, false}) {
            SCellProject p(1);
            CPack* pRoot = p.Root();
            const qint64 tStart = pRoot->GetStartTime();
            CPack* pSub = pRoot->NewPack(pRoot, 2, QPoint(), tStart, tStart + 4 * nDaySeconds);
            CTask* pInside =
                pSub->NewTask(pSub, 1, QPoint(), tStart, tStart + 2 * nDaySeconds, 2 * nDaySeconds, false, 0);
            pRoot->RebuildTime(3, true);
            pSub->m_bExpanded = 0;
            const qint64 nSubId = pSub->m_nId;
            const qint64 nInsideId = pInside->m_nId;
            p.fx.RetakePanel();
            p.Window()->Reload();
            p.Settle();
            CPPUNIT_ASSERT_EQUAL(-1, p.RowOf(nInsideId));
            const quintptr nParam =
                bById ? quintptr(nInsideId) : reinterpret_cast<quintptr>(static_cast<CShape*>(pInside));
            SendWindowMessage(p.View(), CKalmoroView::nMsgShowShape, nParam);
            p.Settle();
            CPPUNIT_ASSERT(p.Root()->GetPackById(nSubId)->IsExpanded());
            CPPUNIT_ASSERT(p.RowOf(nInsideId) > p.RowOf(nSubId));
        }
    }
    // A name typed into the new-item row names the element the insertion mode makes, a task
    // or a pack, through the panel's working copy.
    void testNewItemRowNamesTheNewElement()
    {
        const struct {
            const char* name;
            int nMode;
            bool bPack;
        } cases[] = {{"task", 0, false}, {"pack", 6, true}};
        for (const auto& c : cases) {
            SCellProject p(2);
            CMultiEditListCtrlExt& list = p.List();
            const int nRow = list.GetRowCount() - 3;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QStringLiteral("*"), list.GetItemString(nRow, 0));
            p.Base()->m_pSelectShapes->RemoveAll();
            p.Base()->m_typeNewShape = c.nMode;
            const QString strName = QStringLiteral("Typed %1").arg(QString::fromLatin1(c.name));
            list.SetItemString(nRow, C::COLUMN_NAME, strName);
            p.Window()->GetGanttList()->ChangeItem(nRow);
            p.Base()->m_typeNewShape = 0;
            p.Settle();
            QStringList names;
            if (c.bPack) {
                for (const CPack* pPack : p.Root()->m_packs)
                    names.append(pPack->m_strName);
            } else {
                for (const CTask* pTask : p.Root()->m_tasks)
                    names.append(pTask->m_strName);
            }
            CPPUNIT_ASSERT_MESSAGE(c.name + (": " + names.join(u'|').toStdString()), names.contains(strName));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewPanelTest, "MainFrame");
