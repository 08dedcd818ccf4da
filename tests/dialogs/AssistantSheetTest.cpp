#include "dialogs/AssistantSheet.h"
#include "BaseCalss/capacity/BuildAssistant.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/document/AssistantSession.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/AssistantCandidatePage.h"
#include "dialogs/AssistantEmployeePage.h"
#include "dialogs/AssistantEmployeeRolePage.h"
#include "dialogs/AssistantMachinePage.h"
#include "dialogs/AssistantMachineRolePage.h"
#include "dialogs/AssistantSheetRunner.h"
#include "dialogs/AssistantTaskPage.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/document/DocumentFixture.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>

namespace
{
void Pump()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

// Clicks the check box of a row as the user does.
void ClickCheck(CVelmoraxListCtrlExt* pList, int nRow)
{
    CPPUNIT_ASSERT(nRow >= 0 && nRow < pList->GetRowCount());
    pList->EnsureVisible(nRow, false);
    Pump();
    const QPoint point = pList->GetCellTextRect(nRow, pList->GetDisplayIndex(0)).center();
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      point - pList->viewport()->geometry().topLeft());
    Pump();
}

int RowOf(const CVelmoraxListCtrlExt* pList, qint64 nData)
{
    for (int r = 0; r < pList->GetRowCount(); ++r) {
        if (qint64(pList->GetItemData(r)) == nData)
            return r;
    }
    return -1;
}

void AddDemand(CTask* pTask, int nType, int nRole)
{
    auto* pRole = new CResourceVirtual(nRole);
    pRole->SetQuantity(1);
    pRole->SetUtilization(1.0);
    pRole->SetVolume(pTask->m_resource.GetDuration());
    pTask->m_resource.EditResourceVirtuals(nType).AddTail(pRole);
}

void AddAssigned(CTask* pTask, int nType, int nId)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetUtilization(1.0);
    pVirtual->SetEfficiency(1.0);
    pVirtual->SetVolume(pTask->m_resource.GetDuration());
    pTask->m_resource.EditResourceVirtuals(nType).AddTail(pVirtual);
}

QList<int> AssignedIds(CTask* pTask, int nType)
{
    QList<int> ids;
    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nType))
        ids.append(pVirtual->GetId());
    return ids;
}

// Every task of the project with its times and its assignments of every kind (id, quantity,
// utilisation, volume): what the assistant and the passes after it change. Two fixture
// projects differ in their generated guids, so their bytes never compare equal.
std::string Summary(const CDocumentFixture& fx)
{
    CTasks listAll;
    fx.Main()->GetAllTasks(listAll);
    QString strText;
    for (const CTask* pTask : listAll) {
        strText += QStringLiteral("task %1: %2-%3 %4\n")
                       .arg(pTask->m_nId)
                       .arg(pTask->m_timeStart)
                       .arg(pTask->m_timeFinish)
                       .arg(pTask->m_dPercent);
        for (int nKind = 0; nKind <= 5; ++nKind) {
            for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind))
                strText += QStringLiteral("  %1/%2 q%3 u%4 v%5\n")
                               .arg(nKind)
                               .arg(pVirtual->GetId())
                               .arg(pVirtual->GetQuantity())
                               .arg(pVirtual->GetUtilization())
                               .arg(pVirtual->GetVolume());
        }
    }
    return strText.toStdString();
}

// The project of the walks: task 11 (16 h) asks for an engineer (role 11002), task 12 (8 h)
// for a senior engineer (11001), task 13 (8 h) for an engineer.
void BuildDemands(CDocumentFixture& fx)
{
    fx.BuildProject();
    AddDemand(fx.Task(11), typeResourceEmployeeRole, 11002);
    AddDemand(fx.Task(12), typeResourceEmployeeRole, 11001);
    AddDemand(fx.Task(13), typeResourceEmployeeRole, 11002);
}

// The choices a walk left in the session, by task ids so that they apply to a twin project.
struct SChoices {
    QList<qint64> listTasks;
    QHash<int, int> mapResources;
    QList<QPair<qint64, int>> listPairs;

    void Take(const CAssistantSession& session)
    {
        listTasks.clear();
        for (const CTask* pTask : session.m_tasksChosen)
            listTasks.append(pTask->m_nId);
        mapResources = session.m_mapResourceIds;
        listPairs.clear();
        for (const auto& [pTask, nId] : session.m_listPairs)
            listPairs.append({pTask->m_nId, nId});
    }
};

// Gives the session the recorded choices and finishes: the engine's run without the pages.
class CChoicesSheet : public IAssistantSheetRunner
{
public:
    CChoicesSheet(CDocumentFixture& fx, const SChoices& choices)
        : m_fx(fx), m_choices(choices), m_pPrevious(SetAssistantSheetRunner(this))
    {
    }
    ~CChoicesSheet() override { SetAssistantSheetRunner(m_pPrevious); }
    int DoModal(CAssistantSession& session) override
    {
        session.m_tasksChosen.RemoveAll();
        for (const qint64 nId : m_choices.listTasks)
            session.m_tasksChosen.AddTail(m_fx.Task(nId));
        session.m_mapResourceIds = m_choices.mapResources;
        session.m_listPairs.clear();
        for (const auto& [nTask, nId] : m_choices.listPairs)
            session.m_listPairs.append({m_fx.Task(nTask), nId});
        return nResultFinish;
    }

private:
    CDocumentFixture& m_fx;
    SChoices m_choices;
    IAssistantSheetRunner* m_pPrevious;
};

// Runs a document command with the program's sheet, which the driver walks once it shows;
// the driver records the choices the pages left before the sheet ends.
class CWindowSheet
{
public:
    CWindowSheet() : m_pPrevious(SetAssistantSheetRunner(&m_runner)) {}
    ~CWindowSheet() { SetAssistantSheetRunner(m_pPrevious); }
    bool Run(const std::function<void()>& command, const std::function<void(CAssistantSheet&)>& drive)
    {
        bool bDriven = false;
        QTimer::singleShot(0, [&] {
            auto* pSheet = dynamic_cast<CAssistantSheet*>(QApplication::activeModalWidget());
            CPPUNIT_ASSERT(pSheet);
            Pump();
            drive(*pSheet);
            bDriven = true;
        });
        command();
        return bDriven;
    }

private:
    CAssistantSheetRunner m_runner;
    IAssistantSheetRunner* m_pPrevious;
};

void Next(CAssistantSheet& sheet)
{
    sheet.PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
    Pump();
}

void SetCheck(CVelmoraxListCtrlExt* pList, int nRow, bool bChecked)
{
    if ((pList->GetItemValue(nRow, 0) == 1) != bChecked)
        ClickCheck(pList, nRow);
    CPPUNIT_ASSERT_EQUAL(bChecked ? 1 : 0, pList->GetItemValue(nRow, 0));
}
} // namespace

class CAssistantSheetTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CAssistantSheetTest);
    CPPUNIT_TEST(testPagesPerType);
    CPPUNIT_TEST(testSetPackClearsScheduleMarks);
    CPPUNIT_TEST(testColumnsFitEveryList);
    CPPUNIT_TEST(testCheckBoxesArePainted);
    CPPUNIT_TEST(testPickedCandidatesAreAssigned);
    CPPUNIT_TEST(testAutomaticFillWithoutPicks);
    CPPUNIT_TEST(testRemoveTickedEmployees);
    CPPUNIT_TEST(testMachinesWalk);
    CPPUNIT_TEST(testKeepRolesOfTickedTasks);
    CPPUNIT_TEST(testCancelLeavesTheProject);
    CPPUNIT_TEST(testFinishWithNothingToDoLeavesTheProject);
    CPPUNIT_TEST(testRandomTicksAgainstPlainModel);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPagesPerType()
    {
        CDocumentFixture fx;
        BuildDemands(fx);
        enum { E, M, T, ER, MR };
        const struct {
            int nType;
            QList<int> pages;
        } cases[] = {{0, {E, T, ER}}, {1, {E, T}}, {2, {M, T, MR}}, {3, {M, T}}, {4, {T}}, {5, {T}}};
        for (const auto& c : cases) {
            CAssistantSheet sheet(c.nType);
            sheet.SetPack(fx.Main());
            const std::string name = "type " + std::to_string(c.nType);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, int(c.pages.size()), sheet.GetPageCount());
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                CVelmoraxPropertyPage* pPage = sheet.GetPage(i);
                const int nKind = dynamic_cast<CAssistantEmployeePage*>(pPage)       ? E
                                  : dynamic_cast<CAssistantMachinePage*>(pPage)      ? M
                                  : dynamic_cast<CAssistantTaskPage*>(pPage)         ? T
                                  : dynamic_cast<CAssistantEmployeeRolePage*>(pPage) ? ER
                                  : dynamic_cast<CAssistantMachineRolePage*>(pPage)  ? MR
                                                                                     : -1;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.pages[i], nKind);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nType, sheet.GetSession()->GetMode());
        }
    }

    void testSetPackClearsScheduleMarks()
    {
        CDocumentFixture fx;
        BuildDemands(fx);
        fx.Main()->m_nScheduleMark = 3;
        fx.Main()->GetPackById(10)->m_nScheduleMark = 5;
        fx.Task(11)->m_nScheduleMark = 7;
        fx.Task(13)->m_nScheduleMark = 9;
        CAssistantSheet sheet(0);
        sheet.SetPack(fx.Main());
        CPPUNIT_ASSERT_EQUAL(qint64(0), qint64(fx.Main()->m_nScheduleMark));
        CPPUNIT_ASSERT_EQUAL(qint64(0), qint64(fx.Main()->GetPackById(10)->m_nScheduleMark));
        CPPUNIT_ASSERT_EQUAL(qint64(0), qint64(fx.Task(11)->m_nScheduleMark));
        CPPUNIT_ASSERT_EQUAL(qint64(0), qint64(fx.Task(13)->m_nScheduleMark));
    }

    // Every page's columns, with room for a vertical scroll bar, fit its list.
    void testColumnsFitEveryList()
    {
        CDocumentFixture fx;
        BuildDemands(fx);
        for (int nType = 0; nType <= 5; ++nType) {
            CAssistantSheet sheet(nType);
            sheet.SetPack(fx.Main());
            CPPUNIT_ASSERT(sheet.Create());
            sheet.show();
            Pump();
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                CPPUNIT_ASSERT(sheet.SetActivePage(i));
                Pump();
                auto* pPage = dynamic_cast<CAssistantPage*>(sheet.GetPage(i));
                CPPUNIT_ASSERT(pPage && pPage->GetList());
                CVelmoraxListCtrlExt* pList = pPage->GetList();
                const int nRoom =
                    pList->viewport()->width() - pList->GetTotalColumnWidth() - g_settings.nScrollBarWidth;
                CPPUNIT_ASSERT_MESSAGE("type " + std::to_string(nType) + " page " + std::to_string(i) + ": " +
                                           std::to_string(nRoom),
                                       nRoom >= 0);
            }
            sheet.EndDialog(IDCANCEL);
            sheet.hide();
        }
    }

    // The Pick column paints a box in every row, centred and whole inside its cell; a ticked
    // and an unticked box look different.
    void testCheckBoxesArePainted()
    {
        CDocumentFixture fx;
        BuildDemands(fx);
        CAssistantSheet sheet(1);
        sheet.SetPack(fx.Main());
        CPPUNIT_ASSERT(sheet.Create());
        sheet.show();
        Pump();
        CPPUNIT_ASSERT(sheet.SetActivePage(1));
        Pump();
        CVelmoraxListCtrlExt* pList = sheet.GetTaskPage()->GetList();
        CPPUNIT_ASSERT_EQUAL(3, pList->GetRowCount());
        SetCheck(pList, 1, false);
        pList->SetSelectedItem(-1);
        pList->viewport()->update();
        Pump();
        const QImage image = pList->viewport()->grab().toImage();
        const QRgb rgbBase = pList->palette().color(QPalette::Base).rgb();
        QList<QImage> listCells;
        for (int nRow = 0; nRow < 3; ++nRow) {
            QRect rectCell;
            CPPUNIT_ASSERT(
                pList->GetSubItemRect(nRow, CAssistantTaskPage::COL_CHECK, CListCtrl::LVIR_BOUNDS, rectCell));
            rectCell.translate(-pList->viewport()->geometry().topLeft());
            // The box's pixels: those that differ from the list's background.
            int nLeft = rectCell.right(), nRight = rectCell.left();
            for (int y = rectCell.top(); y <= rectCell.bottom(); ++y) {
                for (int x = rectCell.left(); x <= rectCell.right(); ++x) {
                    if (image.pixel(x, y) != rgbBase) {
                        nLeft = std::min(nLeft, x);
                        nRight = std::max(nRight, x);
                    }
                }
            }
            const std::string name = "row " + std::to_string(nRow);
            CPPUNIT_ASSERT_MESSAGE(name, nRight > nLeft);
            CPPUNIT_ASSERT_MESSAGE(name, nLeft > rectCell.left() + 4 && nRight < rectCell.right() - 4);
            CPPUNIT_ASSERT_MESSAGE(name, std::abs((nLeft + nRight) / 2 - rectCell.center().x()) <= 3);
            listCells.append(image.copy(rectCell));
        }
        CPPUNIT_ASSERT(listCells[0] == listCells[2]);
        CPPUNIT_ASSERT(listCells[0] != listCells[1]);
        sheet.EndDialog(IDCANCEL);
        sheet.hide();
    }

    // Mode 0 walked page by page: two employees ticked, task 13 left out, both candidates of
    // the role page picked. The project is the one the engine makes from the same choices.
    void testPickedCandidatesAreAssigned()
    {
        CDocumentFixture fx;
        BuildDemands(fx);
        SChoices choices;
        QList<qint64> listOffered;
        CWindowSheet window;
        const bool bDriven = window.Run(
            [&] { fx.doc.OnBuildAssistantAddEmployee(); },
            [&](CAssistantSheet& sheet) {
                CAssistantSession& session = *sheet.GetSession();
                CPPUNIT_ASSERT(sheet.GetActivePage() == sheet.GetResourcePage());
                CPPUNIT_ASSERT_EQUAL(CVelmoraxPropertySheet::kButtonNext, sheet.GetVisibleButtons());
                CVelmoraxListCtrlExt* pEmployees = sheet.GetResourcePage()->GetList();
                for (int r = 0; r < pEmployees->GetRowCount(); ++r)
                    listOffered.append(qint64(pEmployees->GetItemData(r)));
                SetCheck(pEmployees, RowOf(pEmployees, 1102), true);
                SetCheck(pEmployees, RowOf(pEmployees, 1401), true);
                CPPUNIT_ASSERT((session.m_mapResourceIds == QHash<int, int>{{1102, 1}, {1401, 1}}));
                Next(sheet);
                CVelmoraxListCtrlExt* pTasks = sheet.GetTaskPage()->GetList();
                CPPUNIT_ASSERT_EQUAL(3, pTasks->GetRowCount());
                SetCheck(pTasks, RowOf(pTasks, 13), false);
                CPPUNIT_ASSERT_EQUAL(qsizetype(2), session.m_tasksChosen.GetCount());
                Next(sheet);
                CPPUNIT_ASSERT(sheet.GetActivePage() == sheet.GetCandidatePage());
                CPPUNIT_ASSERT_EQUAL(CVelmoraxPropertySheet::kButtonBack | CVelmoraxPropertySheet::kButtonFinish,
                                     sheet.GetVisibleButtons());
                CAssistantCandidatePage* pPage = sheet.GetCandidatePage();
                // Highest cost first: 1102 (70) on task 12, then 1401 (40) on task 11.
                CPPUNIT_ASSERT(
                    (pPage->GetRowPairs() == QList<QPair<CTask*, int>>{{fx.Task(12), 1102}, {fx.Task(11), 1401}}));
                SetCheck(pPage->GetList(), pPage->FindRow(fx.Task(11), 1401), true);
                SetCheck(pPage->GetList(), pPage->FindRow(fx.Task(12), 1102), true);
                CPPUNIT_ASSERT(
                    (session.m_listPairs == QList<QPair<CTask*, int>>{{fx.Task(12), 1102}, {fx.Task(11), 1401}}));
                choices.Take(session);
                sheet.PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
            });
        CPPUNIT_ASSERT(bDriven);
        // The employees page offered the engine's priority list for the tasks' roles.
        CDocumentFixture twin;
        BuildDemands(twin);
        CTasks listValid;
        for (const qint64 nId : {11, 12, 13})
            listValid.AddTail(twin.Task(nId));
        CResourcePrioritys list;
        CBuildAssistant::BuildPriorityList(twin.model.Pool(), typeResourceEmployee, nullptr, nullptr, &listValid, list);
        QList<qint64> listExpected;
        for (const CResourcePriority& entry : list)
            listExpected.append(entry.m_nId);
        CPPUNIT_ASSERT(listOffered == listExpected);
        CPPUNIT_ASSERT(AssignedIds(fx.Task(11), typeResourceEmployee) == QList<int>{1401});
        CPPUNIT_ASSERT(AssignedIds(fx.Task(12), typeResourceEmployee) == QList<int>{1102});
        CPPUNIT_ASSERT(AssignedIds(fx.Task(13), typeResourceEmployee).isEmpty());
        {
            CChoicesSheet engine(twin, choices);
            twin.doc.OnBuildAssistantAddEmployee();
        }
        CPPUNIT_ASSERT_EQUAL(Summary(twin), Summary(fx));
    }

    // Without picks the assistant fills the chosen tasks by priority: the same project as the
    // engine's automatic fill of those tasks.
    void testAutomaticFillWithoutPicks()
    {
        for (const bool bTickAll : {false, true}) {
            CDocumentFixture fx;
            BuildDemands(fx);
            SChoices choices;
            CWindowSheet window;
            const bool bDriven = window.Run([&] { fx.doc.OnBuildAssistantAddEmployee(); },
                                            [&](CAssistantSheet& sheet) {
                                                CVelmoraxListCtrlExt* pEmployees = sheet.GetResourcePage()->GetList();
                                                if (bTickAll) {
                                                    for (int r = 0; r < pEmployees->GetRowCount(); ++r)
                                                        SetCheck(pEmployees, r, true);
                                                }
                                                Next(sheet);
                                                CVelmoraxListCtrlExt* pTasks = sheet.GetTaskPage()->GetList();
                                                SetCheck(pTasks, RowOf(pTasks, 12), false);
                                                Next(sheet);
                                                CPPUNIT_ASSERT(sheet.GetCandidatePage()->GetList()->GetRowCount() > 0);
                                                choices.Take(*sheet.GetSession());
                                                CPPUNIT_ASSERT(choices.listPairs.isEmpty());
                                                sheet.PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
                                            });
            CPPUNIT_ASSERT(bDriven);
            CPPUNIT_ASSERT((choices.listTasks == QList<qint64>{11, 13}));
            CPPUNIT_ASSERT(AssignedIds(fx.Task(12), typeResourceEmployee).isEmpty());
            CPPUNIT_ASSERT(!AssignedIds(fx.Task(11), typeResourceEmployee).isEmpty());
            CDocumentFixture twin;
            BuildDemands(twin);
            {
                CChoicesSheet engine(twin, choices);
                twin.doc.OnBuildAssistantAddEmployee();
            }
            CPPUNIT_ASSERT_EQUAL(Summary(twin), Summary(fx));
        }
    }

    // Mode 1: the ticked employee leaves the ticked tasks; the others keep theirs.
    void testRemoveTickedEmployees()
    {
        const auto build = [](CDocumentFixture& fx) {
            BuildDemands(fx);
            AddAssigned(fx.Task(11), typeResourceEmployee, 1401);
            AddAssigned(fx.Task(12), typeResourceEmployee, 1102);
            AddAssigned(fx.Task(13), typeResourceEmployee, 1102);
        };
        CDocumentFixture fx;
        build(fx);
        SChoices choices;
        CWindowSheet window;
        const bool bDriven = window.Run([&] { fx.doc.OnBuildAssistantRemoveEmployee(); },
                                        [&](CAssistantSheet& sheet) {
                                            CVelmoraxListCtrlExt* pEmployees = sheet.GetResourcePage()->GetList();
                                            // Only the assigned employees are offered.
                                            QSet<qint64> setOffered;
                                            for (int r = 0; r < pEmployees->GetRowCount(); ++r)
                                                setOffered.insert(qint64(pEmployees->GetItemData(r)));
                                            CPPUNIT_ASSERT((setOffered == QSet<qint64>{1102, 1401}));
                                            SetCheck(pEmployees, RowOf(pEmployees, 1102), true);
                                            Next(sheet);
                                            CPPUNIT_ASSERT_EQUAL(CVelmoraxPropertySheet::kButtonBack |
                                                                     CVelmoraxPropertySheet::kButtonFinish,
                                                                 sheet.GetVisibleButtons());
                                            CVelmoraxListCtrlExt* pTasks = sheet.GetTaskPage()->GetList();
                                            SetCheck(pTasks, RowOf(pTasks, 12), false);
                                            choices.Take(*sheet.GetSession());
                                            sheet.PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
                                        });
        CPPUNIT_ASSERT(bDriven);
        CPPUNIT_ASSERT(AssignedIds(fx.Task(11), typeResourceEmployee) == QList<int>{1401});
        CPPUNIT_ASSERT(AssignedIds(fx.Task(12), typeResourceEmployee) == QList<int>{1102});
        CPPUNIT_ASSERT(AssignedIds(fx.Task(13), typeResourceEmployee).isEmpty());
        CDocumentFixture twin;
        build(twin);
        {
            CChoicesSheet engine(twin, choices);
            twin.doc.OnBuildAssistantRemoveEmployee();
        }
        CPPUNIT_ASSERT_EQUAL(Summary(twin), Summary(fx));
    }

    // Mode 2: the machines page offers the crane, the machine roles page shows it short on the
    // task that asks for one; picked, it is assigned as the engine assigns it.
    void testMachinesWalk()
    {
        const auto build = [](CDocumentFixture& fx) {
            BuildDemands(fx);
            AddDemand(fx.Task(13), typeResourceMachineRole, 11001);
        };
        CDocumentFixture fx;
        build(fx);
        SChoices choices;
        CWindowSheet window;
        const bool bDriven =
            window.Run([&] { fx.doc.OnBuildAssistantAddMachine(); },
                       [&](CAssistantSheet& sheet) {
                           CPPUNIT_ASSERT(dynamic_cast<CAssistantMachinePage*>(sheet.GetActivePage()));
                           CVelmoraxListCtrlExt* pMachines = sheet.GetResourcePage()->GetList();
                           CPPUNIT_ASSERT_EQUAL(1, pMachines->GetRowCount());
                           CPPUNIT_ASSERT_EQUAL(quint64(1101), pMachines->GetItemData(0));
                           Next(sheet);
                           Next(sheet);
                           CPPUNIT_ASSERT(dynamic_cast<CAssistantMachineRolePage*>(sheet.GetActivePage()));
                           CAssistantCandidatePage* pPage = sheet.GetCandidatePage();
                           CPPUNIT_ASSERT((pPage->GetRowPairs() == QList<QPair<CTask*, int>>{{fx.Task(13), 1101}}));
                           SetCheck(pPage->GetList(), 0, true);
                           choices.Take(*sheet.GetSession());
                           sheet.PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
                       });
        CPPUNIT_ASSERT(bDriven);
        CPPUNIT_ASSERT(AssignedIds(fx.Task(13), typeResourceMachine) == QList<int>{1101});
        CDocumentFixture twin;
        build(twin);
        {
            CChoicesSheet engine(twin, choices);
            twin.doc.OnBuildAssistantAddMachine();
        }
        CPPUNIT_ASSERT_EQUAL(Summary(twin), Summary(fx));
    }

    // Mode 4: the tasks page alone; the ticked tasks take their roles from their employees.
    void testKeepRolesOfTickedTasks()
    {
        CDocumentFixture fx;
        BuildDemands(fx);
        AddAssigned(fx.Task(11), typeResourceEmployee, 1102);
        AddAssigned(fx.Task(13), typeResourceEmployee, 1102);
        CWindowSheet window;
        const bool bDriven =
            window.Run([&] { fx.doc.OnBuildAssistantKeepEmployeeRole(); },
                       [&](CAssistantSheet& sheet) {
                           CPPUNIT_ASSERT_EQUAL(1, sheet.GetPageCount());
                           CPPUNIT_ASSERT_EQUAL(CVelmoraxPropertySheet::kButtonFinish, sheet.GetVisibleButtons());
                           CVelmoraxListCtrlExt* pTasks = sheet.GetTaskPage()->GetList();
                           // Only the tasks with employees take part.
                           CPPUNIT_ASSERT_EQUAL(2, pTasks->GetRowCount());
                           CPPUNIT_ASSERT_EQUAL(-1, RowOf(pTasks, 12));
                           SetCheck(pTasks, RowOf(pTasks, 11), false);
                           sheet.PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
                       });
        CPPUNIT_ASSERT(bDriven);
        CPPUNIT_ASSERT(AssignedIds(fx.Task(11), typeResourceEmployeeRole) == QList<int>{11002});
        CPPUNIT_ASSERT(AssignedIds(fx.Task(13), typeResourceEmployeeRole) == QList<int>{11001});
        CPPUNIT_ASSERT(AssignedIds(fx.Task(12), typeResourceEmployeeRole) == QList<int>{11001});
    }

    void testCancelLeavesTheProject()
    {
        CDocumentFixture fx;
        BuildDemands(fx);
        // An undo records the open packs in the view configuration: one empty command and its
        // undo first, so that the bytes compared are those an undo leaves.
        fx.Run(23226, [] {});
        fx.doc.OnEditUndo();
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        CWindowSheet window;
        const bool bDriven = window.Run([&] { fx.doc.OnBuildAssistantAddEmployee(); },
                                        [&](CAssistantSheet& sheet) {
                                            CVelmoraxListCtrlExt* pEmployees = sheet.GetResourcePage()->GetList();
                                            SetCheck(pEmployees, RowOf(pEmployees, 1401), true);
                                            Next(sheet);
                                            Next(sheet);
                                            CAssistantCandidatePage* pPage = sheet.GetCandidatePage();
                                            SetCheck(pPage->GetList(), pPage->FindRow(fx.Task(11), 1401), true);
                                            CPPUNIT_ASSERT(!sheet.GetSession()->m_listPairs.isEmpty());
                                            sheet.PressButton(CVelmoraxPropertySheet::PSBTN_CANCEL);
                                        });
        CPPUNIT_ASSERT(bDriven);
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        CPPUNIT_ASSERT(!fx.History()->CanRedo());
        CPPUNIT_ASSERT(AssignedIds(fx.Task(11), typeResourceEmployee).isEmpty());
    }

    // Finished with nothing to do (nobody to remove, no task chosen), the assistant says so and
    // leaves the project as it was: same bytes, no change mark (its step stays in the undo list).
    void testFinishWithNothingToDoLeavesTheProject()
    {
        const struct {
            const char* pszName;
            int nMode;
            bool bUntickTasks;
        } cases[] = {{"remove employees, none assigned", 1, false},
                     {"remove machines, none assigned", 3, false},
                     {"add employees, no task chosen", 0, true},
                     {"add machines, no task chosen", 2, true}};
        for (const auto& c : cases) {
            CDocumentFixture fx;
            BuildDemands(fx);
            fx.Run(23226, [] {});
            fx.doc.OnEditUndo();
            fx.doc.SetModifiedFlag(false);
            const QByteArray bytes = fx.Bytes();
            const qsizetype nUndo = fx.UndoCount();
            CRecordingMessageBoxPresenter boxes;
            CWindowSheet window;
            const auto untickTasks = [&c](CAssistantSheet& sheet) {
                if (!c.bUntickTasks || sheet.GetActivePage() != sheet.GetTaskPage())
                    return;
                CVelmoraxListCtrlExt* pTasks = sheet.GetTaskPage()->GetList();
                for (int r = 0; r < pTasks->GetRowCount(); ++r)
                    SetCheck(pTasks, r, false);
            };
            const bool bDriven = window.Run(
                [&] { fx.doc.BuildAssistant(fx.Main(), c.nMode); },
                [&](CAssistantSheet& sheet) {
                    for (int nStep = 0;
                         nStep < 4 && !(sheet.GetVisibleButtons() & CVelmoraxPropertySheet::kButtonFinish); ++nStep) {
                        untickTasks(sheet);
                        Next(sheet);
                    }
                    untickTasks(sheet);
                    CPPUNIT_ASSERT_MESSAGE(c.pszName,
                                           sheet.GetVisibleButtons() & CVelmoraxPropertySheet::kButtonFinish);
                    sheet.PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
                });
            CPPUNIT_ASSERT_MESSAGE(c.pszName, bDriven);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, bytes == fx.Bytes());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nUndo + 1, fx.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !fx.doc.IsModified());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 26633, boxes.m_requests.first().nMessageId);
        }
    }

    // Random ticks on each page against a plain model of what is ticked; every candidate row
    // names a chosen task that asks for the resource's role, and only short rows the resource
    // is not on yet have a box.
    void testRandomTicksAgainstPlainModel()
    {
        QRandomGenerator random(1234);
        for (int nRound = 0; nRound < 6; ++nRound) {
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pPack = fx.Main()->GetPackById(10);
            for (int i = 0; i < 8; ++i)
                fx.model.AddTask(pPack, 20 + i, July2024(1 + i) + 8 * nHour, (4 + random.bounded(12)) * nHour);
            CTasks listAll;
            fx.Main()->GetAllTasks(listAll);
            for (CTask* pTask : listAll) {
                if (random.bounded(4) != 0)
                    AddDemand(pTask, typeResourceEmployeeRole, random.bounded(2) ? 11001 : 11002);
                if (random.bounded(3) == 0)
                    AddAssigned(pTask, typeResourceEmployee, random.bounded(2) ? 1401 : 1102);
            }
            CAssistantSheet sheet(0);
            sheet.SetPack(fx.Main());
            CPPUNIT_ASSERT(sheet.Create());
            sheet.show();
            Pump();
            CAssistantSession& session = *sheet.GetSession();
            // Employees.
            CVelmoraxListCtrlExt* pEmployees = sheet.GetResourcePage()->GetList();
            QSet<int> setTicked;
            for (int k = 0; k < 5 && pEmployees->GetRowCount() > 0; ++k) {
                const int nRow = random.bounded(pEmployees->GetRowCount());
                const int nId = int(pEmployees->GetItemData(nRow));
                ClickCheck(pEmployees, nRow);
                if (setTicked.contains(nId))
                    setTicked.remove(nId);
                else
                    setTicked.insert(nId);
            }
            QSet<int> setSession;
            for (auto it = session.m_mapResourceIds.cbegin(); it != session.m_mapResourceIds.cend(); ++it) {
                if (it.value() != 0)
                    setSession.insert(it.key());
            }
            CPPUNIT_ASSERT(setSession == setTicked);
            Next(sheet);
            // Tasks: all ticked at first.
            CVelmoraxListCtrlExt* pTasks = sheet.GetTaskPage()->GetList();
            QList<bool> listTicked(pTasks->GetRowCount(), true);
            for (int k = 0; k < 6 && pTasks->GetRowCount() > 0; ++k) {
                const int nRow = random.bounded(pTasks->GetRowCount());
                ClickCheck(pTasks, nRow);
                listTicked[nRow] = !listTicked[nRow];
            }
            QList<qint64> listExpected;
            for (int r = 0; r < pTasks->GetRowCount(); ++r) {
                if (listTicked[r])
                    listExpected.append(qint64(pTasks->GetItemData(r)));
            }
            QList<qint64> listChosen;
            QSet<const CTask*> setChosen;
            for (const CTask* pTask : session.m_tasksChosen) {
                listChosen.append(pTask->m_nId);
                setChosen.insert(pTask);
            }
            CPPUNIT_ASSERT(listChosen == listExpected);
            Next(sheet);
            // Candidates.
            CAssistantCandidatePage* pPage = sheet.GetCandidatePage();
            CVelmoraxListCtrlExt* pRows = pPage->GetList();
            CResourceReference* pPool = fx.model.Pool();
            QList<QPair<CTask*, int>> listPicked;
            for (int r = 0; r < pRows->GetRowCount(); ++r) {
                const auto& [pTask, nId] = pPage->GetRowPairs()[r];
                CPPUNIT_ASSERT(setChosen.contains(pTask));
                if (!setTicked.isEmpty())
                    CPPUNIT_ASSERT(setTicked.contains(nId));
                const int nRole = pPool->GetEmployeeRoleId(typeResourceEmployee, nId);
                CPPUNIT_ASSERT(pTask->m_resource.FindResourceVirtual(typeResourceEmployeeRole, nRole));
                const bool bOn = pTask->m_resource.FindResourceVirtual(typeResourceEmployee, nId) != nullptr;
                const bool bShort = pTask->m_resource.GetRoleBalance(pPool, nRole) < 0;
                // The fixture pool's employees come in id blocks of 100.
                bool bBlock = false;
                for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee))
                    bBlock = bBlock || (pVirtual->GetId() != nId && pVirtual->GetId() / 100 == nId / 100);
                CPPUNIT_ASSERT_EQUAL(!bOn && bShort && !bBlock, pRows->GetItemValue(r, 0) >= 0);
                if (pRows->GetItemValue(r, 0) == 0 && random.bounded(2) == 0) {
                    ClickCheck(pRows, r);
                    listPicked.append(pPage->GetRowPairs()[r]);
                }
            }
            CPPUNIT_ASSERT(session.m_listPairs == listPicked);
            sheet.EndDialog(IDCANCEL);
            sheet.hide();
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CAssistantSheetTest, "ShellDialogs");
