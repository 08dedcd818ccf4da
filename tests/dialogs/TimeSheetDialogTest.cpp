#include "dialogs/TimeSheetDialog.h"

#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/document/ServerDocumentDialogs.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SilentMode.h"
#include "tests/PoolCacheFixture.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QComboBox>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <set>

// The time-sheet dialog: the tasks with reported entries, a choice per task, OK writing the
// choices into the tasks' flags for the time-sheet pass and Cancel leaving them; through the
// document's time-sheet command the chosen entries are taken in and the others stay
// reported.
namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

void Click(QWidget* pWidget)
{
    CPPUNIT_ASSERT(pWidget);
    QTest::mouseClick(pWidget, Qt::LeftButton);
}

CResourceVirtual* AddBooking(CTask* pTask, int nEmployee, qint64 tStart, qint64 tFinish, int nValue)
{
    CResourceVirtuals& employees = pTask->m_resource.EditResourceVirtuals(typeResourceEmployee);
    CResourceVirtual* pVirtual = nullptr;
    for (CResourceVirtual* pOther : employees) {
        if (pOther->GetId() == nEmployee)
            pVirtual = pOther;
    }
    if (!pVirtual) {
        pVirtual = new CResourceVirtual(nEmployee);
        pVirtual->m_dUtilization = 1.0;
        pVirtual->m_dEfficiency = 1.0;
        pVirtual->SetVolume(16 * nHour);
        pVirtual->SetVolumeOpen(16 * nHour);
        employees.InsertSorted(pVirtual);
    }
    pVirtual->GetTimeSheets().AddPeriod(tStart, tFinish, nValue);
    return pVirtual;
}

// The values of a task's time-sheet periods in order.
QList<int> Values(CTask* pTask)
{
    QList<int> values;
    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        for (const CPeriod* p = pVirtual->GetTimeSheets().GetHead(); p; p = p->m_pNext)
            values.append(p->m_nValue);
    }
    return values;
}

QTreeWidgetItem* RowOf(const CTimeSheetDialog& dialog, const CTask* pTask)
{
    for (int i = 0; i < dialog.GetList()->topLevelItemCount(); ++i) {
        if (dialog.GetTask(dialog.GetList()->topLevelItem(i)) == pTask)
            return dialog.GetList()->topLevelItem(i);
    }
    return nullptr;
}

// The document's time-sheet command with the real dialog, driven once it is up.
class CDrivenTimeSheetDialogs : public CServerDocumentDialogs
{
public:
    CDrivenTimeSheetDialogs() : m_pPrevious(SetServerDocumentDialogs(this)) {}
    ~CDrivenTimeSheetDialogs() override { SetServerDocumentDialogs(m_pPrevious); }

    bool ShowSaveFolderDialog(int, const QString&, SServerSaveTarget&) override { return false; }
    bool ShowVersionNotesDialog(QString&) override { return false; }
    bool ShowLinksDialog(CPack*, CArrayLink&, CLinkStates&) override { return false; }
    bool ShowDocumentsDialog(CPack*, CArrayDBDocument&) override { return false; }
    bool ShowExplodeDialog(CPack*, SExplodeList&) override { return false; }
    bool ShowImplodeFolderDialog(int&) override { return false; }
    void ShowTimeSheetDialog(CPack* pPack) override
    {
        CTimeSheetDialog dialog;
        dialog.m_pPack = pPack;
        const std::function<void(CTimeSheetDialog&)> drive = m_drive;
        QTimer::singleShot(0, [drive] {
            auto* pDialog = dynamic_cast<CTimeSheetDialog*>(QApplication::activeModalWidget());
            CPPUNIT_ASSERT(pDialog);
            drive(*pDialog);
        });
        m_nAnswer = int(dialog.DoModal());
    }
    void StartNewInstance(const QString&) override {}
    void CloseMainWindow() override {}

    std::function<void(CTimeSheetDialog&)> m_drive;
    int m_nAnswer = 0;

private:
    CServerDocumentDialogs* m_pPrevious;
};
} // namespace

class CTimeSheetDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTimeSheetDialogTest);
    CPPUNIT_TEST(testRowsListTasksWithReportedEntries);
    CPPUNIT_TEST(testOkWritesChoicesCancelLeaves);
    CPPUNIT_TEST(testCommandTakesInOnlyTheChosenTasks);
    CPPUNIT_TEST(testRandomChoicesAgainstAPlainModel);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pFx = std::make_unique<CDocumentFixture>();
        m_pFx->BuildProject();
        // Task 11: 8 reported hours in two periods; task 12: only confirmed work; task 13:
        // 4 reported hours beside 2 confirmed ones.
        AddBooking(m_pFx->Task(11), 1101, July2024(1) + 8 * nHour, July2024(1) + 12 * nHour, 2);
        AddBooking(m_pFx->Task(11), 1101, July2024(1) + 13 * nHour, July2024(1) + 17 * nHour, 2);
        AddBooking(m_pFx->Task(12), 1102, July2024(3) + 8 * nHour, July2024(3) + 12 * nHour, 1);
        AddBooking(m_pFx->Task(13), 1101, July2024(4) + 8 * nHour, July2024(4) + 10 * nHour, 1);
        AddBooking(m_pFx->Task(13), 1102, July2024(4) + 10 * nHour, July2024(4) + 14 * nHour, 2);
    }

    void tearDown() override { m_pFx.reset(); }

    void testRowsListTasksWithReportedEntries()
    {
        CTimeSheetDialog dialog;
        dialog.m_pPack = m_pFx->Main();
        CPPUNIT_ASSERT(dialog.Create());
        QTreeWidget* pList = dialog.GetList();
        CPPUNIT_ASSERT_EQUAL(2, pList->topLevelItemCount());
        struct SRow {
            qint64 nTask;
            int nEntries;
            const char* pszHours;
            const char* pszFirstStart;
            const char* pszFirstFinish;
        };
        const SRow rows[] = {
            {11, 2, "8", "01.07.24 08:00", "01.07.24 12:00"},
            {13, 1, "4", "04.07.24 10:00", "04.07.24 14:00"},
        };
        for (const SRow& row : rows) {
            const QTreeWidgetItem* pRow = RowOf(dialog, m_pFx->Task(row.nTask));
            CPPUNIT_ASSERT(pRow);
            CPPUNIT_ASSERT(pRow->text(CTimeSheetDialog::nColumnTask).endsWith(m_pFx->Task(row.nTask)->m_strName));
            CPPUNIT_ASSERT_EQUAL(row.nEntries, pRow->childCount());
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszHours), S(pRow->text(CTimeSheetDialog::nColumnHours)));
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszFirstStart),
                                 S(pRow->child(0)->text(CTimeSheetDialog::nColumnStart)));
            CPPUNIT_ASSERT_EQUAL(std::string(row.pszFirstFinish),
                                 S(pRow->child(0)->text(CTimeSheetDialog::nColumnFinish)));
            // Every listed task is proposed for taking in.
            CPPUNIT_ASSERT_EQUAL(CTimeSheetDialog::nActionApply, dialog.GetAction(m_pFx->Task(row.nTask)));
            CPPUNIT_ASSERT_EQUAL(S(LoadResourceString(64195)), S(pRow->text(CTimeSheetDialog::nColumnAction)));
        }
        dialog.EndDialog(2);
    }

    // Through the controls: the second task's choice in the combo, then OK or Cancel.
    void testOkWritesChoicesCancelLeaves()
    {
        for (const int nButton : {1, 2}) {
            m_pFx->Task(11)->m_nTimeSheet = 0;
            m_pFx->Task(13)->m_nTimeSheet = 0;
            CTimeSheetDialog dialog;
            dialog.m_pPack = m_pFx->Main();
            CTask* pThirteen = m_pFx->Task(13);
            QTimer::singleShot(0, [nButton, pThirteen] {
                auto* pDialog = dynamic_cast<CTimeSheetDialog*>(QApplication::activeModalWidget());
                CPPUNIT_ASSERT(pDialog);
                pDialog->GetList()->setCurrentItem(RowOf(*pDialog, pThirteen));
                auto* pCombo = qobject_cast<QComboBox*>(pDialog->GetDlgItem(CTimeSheetDialog::IDC_ACTION));
                // "take in" -> "take in, delete broken links"
                QTest::keyClick(pCombo, Qt::Key_Down);
                QTest::keyClick(pCombo, Qt::Key_Down);
                Click(pDialog->GetDlgItem(nButton));
            });
            CPPUNIT_ASSERT_EQUAL(qint64(nButton), dialog.DoModal());
            CPPUNIT_ASSERT_EQUAL(nButton == 1 ? 1 : 0, int(m_pFx->Task(11)->m_nTimeSheet));
            CPPUNIT_ASSERT_EQUAL(nButton == 1 ? CTimeSheetDialog::nActionDeleteLinks : 0,
                                 int(m_pFx->Task(13)->m_nTimeSheet));
            CPPUNIT_ASSERT_EQUAL(0, int(m_pFx->Task(12)->m_nTimeSheet));
        }
    }

    // The command: task 11 taken in, task 13 left pending; one undo step that gives the
    // bytes back. Cancel takes in nothing.
    void testCommandTakesInOnlyTheChosenTasks()
    {
        CDocumentFixture& fx = *m_pFx;
        // An undo records the open packs in the view configuration: compare what an undo
        // leaves.
        fx.Run(23226, [] {});
        fx.doc.OnEditUndo();
        const QByteArray before = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        CDrivenTimeSheetDialogs dialogs;
        dialogs.m_drive = [this](CTimeSheetDialog& dialog) {
            dialog.SetAction(m_pFx->Task(13), CTimeSheetDialog::nActionKeep);
            Click(dialog.GetDlgItem(1));
        };
        fx.doc.OnProjectSISTimeSheet();
        CPPUNIT_ASSERT_EQUAL(1, dialogs.m_nAnswer);
        CPPUNIT_ASSERT((Values(fx.Task(11)) == QList<int>{1, 1}));
        CPPUNIT_ASSERT((Values(fx.Task(13)) == QList<int>{1, 2}));
        CPPUNIT_ASSERT((Values(fx.Task(12)) == QList<int>{1}));
        CPPUNIT_ASSERT_EQUAL(0, int(fx.Task(11)->m_nTimeSheet));
        CPPUNIT_ASSERT(fx.Task(11)->GetPercent() > 0.0);
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        fx.doc.OnEditUndo();
        CPPUNIT_ASSERT(fx.Bytes() == before);

        dialogs.m_drive = [](CTimeSheetDialog& dialog) { Click(dialog.GetDlgItem(2)); };
        fx.doc.OnProjectSISTimeSheet();
        CPPUNIT_ASSERT_EQUAL(2, dialogs.m_nAnswer);
        CPPUNIT_ASSERT((Values(fx.Task(11)) == QList<int>{2, 2}));
        CPPUNIT_ASSERT((Values(fx.Task(13)) == QList<int>{1, 2}));
    }

    // Random projects with reported and confirmed periods and random choices: the dialog
    // lists exactly the tasks a plain scan finds, and after the command a task's periods are
    // all confirmed when it was chosen for taking in, and unchanged otherwise.
    void testRandomChoicesAgainstAPlainModel()
    {
        QRandomGenerator random(2603);
        for (int nRound = 0; nRound < 10; ++nRound) {
            CDocumentFixture fx;
            fx.Main()->m_timeStart = July2024(1);
            fx.Main()->m_timeFinish = July2024(30);
            std::vector<CTask*> tasks;
            std::map<CTask*, QList<int>> before;
            std::set<CTask*> pending;
            for (int i = 0; i < 8; ++i) {
                CTask* pTask = fx.model.AddTask(fx.Main(), 11 + i, July2024(1 + i) + 8 * nHour, 8 * nHour);
                const int nPeriods = int(random.bounded(4));
                for (int k = 0; k < nPeriods; ++k) {
                    const int nValue = 1 + int(random.bounded(2));
                    const qint64 tStart = July2024(1 + i) + (8 + 2 * k) * nHour;
                    AddBooking(pTask, 1101 + int(random.bounded(2)), tStart, tStart + nHour, nValue);
                    if (nValue == 2)
                        pending.insert(pTask);
                }
                tasks.push_back(pTask);
                before[pTask] = Values(pTask);
            }
            std::map<CTask*, int> choices;
            for (CTask* pTask : pending)
                choices[pTask] =
                    random.bounded(2) == 0 ? CTimeSheetDialog::nActionKeep : CTimeSheetDialog::nActionApply;
            CDrivenTimeSheetDialogs dialogs;
            std::set<CTask*> listed;
            dialogs.m_drive = [&](CTimeSheetDialog& dialog) {
                for (int i = 0; i < dialog.GetList()->topLevelItemCount(); ++i)
                    listed.insert(dialog.GetTask(dialog.GetList()->topLevelItem(i)));
                for (const auto& [pTask, nAction] : choices)
                    dialog.SetAction(pTask, nAction);
                Click(dialog.GetDlgItem(1));
            };
            fx.doc.OnProjectSISTimeSheet();
            CPPUNIT_ASSERT(listed == pending);
            for (CTask* pTask : tasks) {
                QList<int> expected = before[pTask];
                if (choices.count(pTask) && choices[pTask] == CTimeSheetDialog::nActionApply)
                    std::fill(expected.begin(), expected.end(), 1);
                CPPUNIT_ASSERT(Values(pTask) == expected);
            }
        }
    }

private:
    std::unique_ptr<CDocumentFixture> m_pFx;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTimeSheetDialogTest, "ServerDialogs");
