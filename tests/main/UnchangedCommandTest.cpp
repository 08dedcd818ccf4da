// Commands given in the window that change nothing: Insert > Link on tasks that all have
// links already (the status bar says why), a PERT box dropped within its own band (the
// network's layout puts it back), a bar move that the chart posts for bars that cannot move
// (a task held by its no-delay link, a group whose dates follow its tasks), a link's context
// menu choosing the type the link has, the outline levels the tree shows already (Start >
// Level 2, a group's context menu > Level 1), renumbering or a WBS arrangement run again on
// a tree in that order, and a table sort, view structure or time zoom chosen again. Each
// leaves the project, the undo and redo lists, the undo button's caption and the change mark
// as they were; a box dropped on another band still moves its task into that pack as one
// undo step.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/FilterDialog.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/KalmoroView.h"
#include "Main/KalmoroViewCommands.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/XmlHelpers.h"
#include "tests/document/DocumentFixture.h"
#include "tests/main/SavedNewUserPlan.h"
#include "views/BaseWnd.h"
#include "views/ModelCtrl.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <string>

namespace
{
using savedplan::Settle;

CTask* TaskById(CPack* pRoot, qint64 nId)
{
    CTasks tasks;
    pRoot->GetAllTasks(tasks);
    for (CTask* pTask : tasks)
        if (pTask->m_nId == nId)
            return pTask;
    return nullptr;
}

// A group Frontend (40) under Build with a group Widgets (41) under it.
void AddNestedGroups(CPack* pMain)
{
    CPack* pParent = pMain->GetPackById(20);
    for (const qint64 nId : {40, 41}) {
        auto* pGroup = new CPack;
        pGroup->m_nId = nId;
        pGroup->m_strName = nId == 40 ? QStringLiteral("Frontend") : QStringLiteral("Widgets");
        pGroup->m_nWbsCode = pParent->GetMaxChildWbsCode() + 1;
        pGroup->m_nReferenceMode = 2;
        pGroup->m_bFixTime = 1;
        pGroup->m_timeStart = pParent->m_timeStart;
        pGroup->m_timeFinish = pParent->m_timeFinish;
        pGroup->m_pParent = pParent;
        pParent->m_packs.AddTail(pGroup);
        pParent->RegisterShape(pGroup);
        pParent = pGroup;
    }
    pMain->InvalidateIndex();
}

// The plan with Architecture following Requirements without delay and the Test group's
// dates following its tasks.
void ShowSavedPlan(CAppFixture& app, int nView, bool bNested = false)
{
    savedplan::ShowSavedPlan(app, nView, [bNested](CPack* pMain) {
        TaskById(pMain, 12)->m_serialsPrevious.GetHead()->m_nTypeLink = typeConnectSerial1FSW;
        pMain->GetPackById(30)->m_bFixTime = 0;
        if (bNested)
            AddNestedGroups(pMain);
    });
}

// The task's box dragged with the mouse by its upper part, the pointer going nColumns grid
// columns right and nRows grid rows down.
void DragBox(CAppFixture& app, qint64 nTaskId, int nColumns, int nRows)
{
    auto* pPane = dynamic_cast<CModelCtrl*>(app.fx.View()->GetViewWindow()->GetChartCtrl());
    CPPUNIT_ASSERT(pPane);
    const CTask* pTask = TaskById(app.Doc()->m_pBase->m_pMainPack, nTaskId);
    CPPUNIT_ASSERT_MESSAGE("the box is laid out", pTask->m_pointPert.x > 0 && pTask->m_pointPert.y > 0);
    const QPoint box(pTask->m_pointPert.x, pTask->m_pointPert.y - 10);
    const QPoint press = pPane->ModelToPixel(box);
    const QPoint release = pPane->ModelToPixel(box + QPoint(nColumns * g_settings.Editor.nStepShapePRTH,
                                                            nRows * g_settings.Editor.nStepShapePRTV));
    QTest::mousePress(pPane, Qt::LeftButton, Qt::NoModifier, press);
    for (int i = 1; i <= 4; ++i) {
        const QPoint point = press + (release - press) * i / 4;
        QMouseEvent move(QEvent::MouseMove, QPointF(point), pPane->mapToGlobal(QPointF(point)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pPane, &move);
    }
    QTest::mouseRelease(pPane, Qt::LeftButton, Qt::NoModifier, release);
    Settle();
}

// The filter dialog closed with OK on the values it was opened with.
class COkFilterDialog : public CFilterDialog
{
public:
    COkFilterDialog() : m_pPrevious(SetFilterDialog(this)) {}
    ~COkFilterDialog() override { SetFilterDialog(m_pPrevious); }
    bool Edit(int, SFilterDialogData&) override { return true; }

private:
    CFilterDialog* m_pPrevious;
};

// What the user sees of the project's history.
struct SHistory {
    qsizetype nUndo = 0;
    qsizetype nRedo = 0;
    QString strUndo; // the undo button's caption
    bool bModified = false;
    std::string Text() const
    {
        return QStringLiteral("%1 undo, %2 redo, \"%3\"%4")
            .arg(nUndo)
            .arg(nRedo)
            .arg(strUndo, bModified ? QStringLiteral(", changed") : QString())
            .toStdString();
    }
    bool operator==(const SHistory& other) const
    {
        return nUndo == other.nUndo && nRedo == other.nRedo && strUndo == other.strUndo &&
               bModified == other.bModified;
    }
};

SHistory History(const CAppFixture& app)
{
    const CBase* pBase = app.Doc()->m_pBase;
    return {pBase->m_pCommandHistory->m_listUndo.GetCount(), pBase->m_pCommandHistory->m_listRedo.GetCount(),
            CKalmoroViewCommands::HistoryCaption(pBase, true), app.Doc()->IsModified()};
}
} // namespace

class CUnchangedCommandTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CUnchangedCommandTest);
    CPPUNIT_TEST(testCommandsThatChangeNothing);
    CPPUNIT_TEST(testBoxDroppedOnAnotherBandMovesItsTask);
    CPPUNIT_TEST(testPacksOpenBesideAssignmentOutsideWorkDates);
    CPPUNIT_TEST_SUITE_END();

public:
    // Each command after two histories: the plan just saved, and the plan after a change that
    // was undone (a redo step waits, the title has its "*").
    void testCommandsThatChangeNothing()
    {
        enum ECommand { linkLinked, boxInBand, gluedBarMove, ownLinkType, again, filterOk, packMessage, panelOk };
        // again: the command (on the hit pack when one is given) given once more after it
        // has run (after nPrime when given) and the plan has been saved.
        const struct {
            const char* pszName;
            ECommand command;
            bool bUndoneFirst;
            unsigned nId = 0;
            qint64 nHitPack = 0;
            unsigned nPrime = 0;
        } cases[] = {
            {"Insert > Link, saved plan", linkLinked, false},
            {"Insert > Link, after an undo", linkLinked, true},
            {"box dragged within its band, saved plan", boxInBand, false},
            {"box dragged within its band, after an undo", boxInBand, true},
            {"bars moved where a no-delay link and the tasks' dates hold them", gluedBarMove, false},
            {"link given the type it has, after an undo", ownLinkType, true},
            {"Start > Level 2 on the levels it opened, saved plan", again, false, 10542, 0, 10546},
            {"Start > Level 2 on the levels it opened, after an undo", again, true, 10542, 0, 10546},
            {"Build's menu > Level 1 on the levels it opened", again, false, 10631, 20, 10546},
            {"Renumber on a renumbered plan", again, false, CKalmoroViewCommands::nIdBuildArrangeNumber},
            {"Renumber on a renumbered plan, after an undo", again, true, CKalmoroViewCommands::nIdBuildArrangeNumber},
            {"WBS by name on a plan in that order", again, false, CKalmoroViewCommands::nIdBuildWBSArrangeName},
            {"WBS by start on a plan in that order", again, true, CKalmoroViewCommands::nIdBuildWBSArrangeTime},
            {"WBS by id on a plan in that order", again, false, CKalmoroViewCommands::nIdBuildWBSArrangeNumber},
            {"WBS by code on a plan in that order", again, false, CKalmoroViewCommands::nIdBuildWBSArrangeCode},
            {"WBS by network on a plan in that order", again, false, CKalmoroViewCommands::nIdBuildWBSArrangeNet},
            {"task table sorted by name again", again, false, 11361},
            {"task table sorted by name again, after an undo", again, true, 11361},
            {"the view's structure chosen again", again, false, 27201},
            {"the time zoom chosen again", again, false, 11205},
            {"the time zoom chosen again, after an undo", again, true, 11205},
            {"the filter dialog's OK on its values", filterOk, false},
            {"a pack's + in the tree on an open pack", packMessage, false, CKalmoroView::nMsgOpenPack, 20},
            {"a pack's - in the tree on a closed pack", packMessage, true, CKalmoroView::nMsgClosePack, 40,
             CKalmoroView::nMsgClosePack},
            {"the task panel's OK with nothing edited", panelOk, false, CKalmoroView::nMsgSuperDialogTaskOk, 12},
            {"the task panel's OK with nothing edited, after an undo", panelOk, true,
             CKalmoroView::nMsgSuperDialogTaskOk, 12},
            {"the subproject panel's OK with nothing edited", panelOk, false, CKalmoroView::nMsgSuperDialogPackOk, 20},
            {"the project panel's OK with nothing edited", panelOk, true, CKalmoroView::nMsgSuperDialogPackOk, 1},
            {"the lower load chart's choice made again", again, false, CKalmoroView::nIdChartFirst + 1, 0,
             CKalmoroView::nIdAddLoad},
            {"the lower load chart's choice made again, after an undo", again, true, CKalmoroView::nIdChartFirst + 1,
             0, CKalmoroView::nIdAddLoad}};
        for (const auto& c : cases) {
            CAppFixture app;
            ShowSavedPlan(app, c.command == boxInBand ? 0 : 2, c.command == again || c.command == packMessage);
            CKalmoroDoc* pDoc = app.Doc();
            COkFilterDialog filterDialog;
            // The pack the message names, the root by its id 1.
            const auto packOf = [pDoc](qint64 nId) {
                CPack* pMain = pDoc->m_pBase->m_pMainPack;
                return nId == 1 ? pMain : pMain->GetPackById(nId);
            };
            if (c.command == packMessage && c.nPrime) {
                // The pack closed by its - in the tree first, then saved.
                SendWindowMessage(app.fx.View(), c.nPrime, quintptr(packOf(c.nHitPack)), 0);
                Settle();
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !packOf(c.nHitPack)->m_bExpanded);
                savedplan::PressSave(app);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !pDoc->IsModified());
            }
            if (c.command == again) {
                pDoc->m_pBase->m_nInteractionMore[CKalmoroDoc::nHitSlotPack] = c.nHitPack;
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !c.nPrime || app.Run(c.nPrime));
                Settle();
                CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Run(c.nId));
                Settle();
                savedplan::PressSave(app);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !pDoc->IsModified());
            }
            if (c.bUndoneFirst) {
                // The last task renamed as the panel's OK renames it, then Undo.
                CPPUNIT_ASSERT(pDoc->BeginCommand(CKalmoroView::nCommandKindTaskOk));
                CTasks tasks;
                pDoc->m_pBase->m_pMainPack->GetAllTasks(tasks);
                tasks.GetTail()->m_strName = QStringLiteral("Test cases");
                CPPUNIT_ASSERT(pDoc->EndCommand(CKalmoroView::nCommandKindTaskOk, false));
                CPPUNIT_ASSERT(app.Run(CKalmoroView::nIdEditUndo));
                Settle();
                CPPUNIT_ASSERT_EQUAL(qsizetype(1), History(app).nRedo);
            }
            const SHistory before = History(app);
            const QByteArray bytes = ProjectBytes(pDoc->m_pBase->m_pMainPack);
            if (c.command == linkLinked) {
                // Requirements and Architecture, linked to each other and to others.
                CShapes* pSelect = pDoc->m_pBase->m_pSelectShapes;
                pSelect->RemoveAll();
                pSelect->AddTail(TaskById(pDoc->m_pBase->m_pMainPack, 11));
                pSelect->AddTail(TaskById(pDoc->m_pBase->m_pMainPack, 12));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Run(CKalmoroViewCommands::nIdBuildConnects));
                Settle();
                const QString strInfo = app.fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo);
                CPPUNIT_ASSERT_MESSAGE(strInfo.toStdString(), strInfo.contains(QStringLiteral("Requirements")));
            } else if (c.command == boxInBand) {
                // Architecture one column to the right, within Design's band.
                DragBox(app, 12, 1, 0);
            } else if (c.command == gluedBarMove) {
                // The move the chart posts at the end of a bar drag: Architecture a day
                // earlier, with Test, whose dates follow its tasks.
                CPack* pMain = pDoc->m_pBase->m_pMainPack;
                CTask* pArchitecture = TaskById(pMain, 12);
                CShapes* pSelect = pDoc->m_pBase->m_pSelectShapes;
                pSelect->RemoveAll();
                pSelect->AddTail(pArchitecture);
                pSelect->AddTail(pMain->GetPackById(30));
                const qint64 tStart = pArchitecture->GetStartTime();
                pDoc->m_pBase->m_nInteractionWord[1] = tStart - 86400;
                SendWindowMessage(app.fx.View(), CKalmoroView::nMsgMoveShapeGNT, quintptr(static_cast<CShape*>(pArchitecture)), 0);
                Settle();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, tStart, pArchitecture->GetStartTime());
            } else if (c.command == again) {
                CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ": enabled", app.Run(c.nId));
                Settle();
            } else if (c.command == filterOk) {
                CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ": enabled", app.Run(10479));
                Settle();
            } else if (c.command == packMessage) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qintptr(1),
                                             SendWindowMessage(app.fx.View(), c.nId, quintptr(packOf(c.nHitPack)), 0));
                Settle();
            } else if (c.command == panelOk) {
                // The element shown in the properties panel, and its OK.
                CPack* pMain = pDoc->m_pBase->m_pMainPack;
                if (c.nId == CKalmoroView::nMsgSuperDialogTaskOk)
                    pDoc->DialogTask(TaskById(pMain, c.nHitPack));
                else
                    pDoc->DialogPack(packOf(c.nHitPack));
                Settle();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qintptr(1), SendWindowMessage(app.fx.View(), c.nId));
                Settle();
            } else {
                // The link's context menu: its own type, ticked.
                CSerial* pSerial = TaskById(pDoc->m_pBase->m_pMainPack, 12)->m_serialsPrevious.GetHead();
                pDoc->m_pBase->m_nInteractionMore[CModelCtrl::nHitSlotSerial] = qint64(reinterpret_cast<quintptr>(pSerial));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Run(10533 + typeConnectSerial1FSW));
                Settle();
            }
            app.Router()->UpdateUI();
            const SHistory after = History(app);
            CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ": " + before.Text() + " became " + after.Text(),
                                   before == after);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, bytes == ProjectBytes(pDoc->m_pBase->m_pMainPack));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, before.bModified, app.fx.Frame()->windowTitle().startsWith(u'*'));
            pDoc->SetModifiedFlag(false);
        }
    }

    void testBoxDroppedOnAnotherBandMovesItsTask()
    {
        CAppFixture app;
        ShowSavedPlan(app, 0);
        CKalmoroDoc* pDoc = app.Doc();
        CPack* pMain = pDoc->m_pBase->m_pMainPack;
        const qsizetype nUndo = History(app).nUndo;
        const CPack* pBuild = pMain->GetPackById(20);
        CPPUNIT_ASSERT(pBuild);
        const CTask* pReview = TaskById(pMain, 14);
        // The first grid row inside Build's band.
        int nRows = 1;
        while (pReview->m_pointPert.y + nRows * g_settings.Editor.nStepShapePRTV < pBuild->m_nCorridorTop)
            ++nRows;
        CPPUNIT_ASSERT(pReview->m_pointPert.y + nRows * g_settings.Editor.nStepShapePRTV <= pBuild->m_nCorridorBottom);
        const std::string strWhere = QStringLiteral("Review at %1,%2, Build's band %3-%4, %5 rows")
                                         .arg(pReview->m_pointPert.x)
                                         .arg(pReview->m_pointPert.y)
                                         .arg(pBuild->m_nCorridorTop)
                                         .arg(pBuild->m_nCorridorBottom)
                                         .arg(nRows)
                                         .toStdString();
        DragBox(app, 14, 0, nRows);
        pReview = TaskById(pDoc->m_pBase->m_pMainPack, 14);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + ", " + History(app).Text(), qint64(20), pReview->m_pParent->m_nId);
        const SHistory after = History(app);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(after.Text(), nUndo + 1, after.nUndo);
        CPPUNIT_ASSERT_EQUAL(std::string("Undo Move box in the network"), after.strUndo.toStdString());
        CPPUNIT_ASSERT(after.bModified);
        pDoc->SetModifiedFlag(false);
    }

    // Bob works on Backend and Database beyond his last day of work: opening and closing the
    // packs still works, each one undo step, and the assignments stay.
    void testPacksOpenBesideAssignmentOutsideWorkDates()
    {
        const struct {
            const char* pszName;
            bool bCloseFirst;
            unsigned nMessage; // to the view with Build, else the command nId
            unsigned nId;
            bool bOpen;
        } cases[] = {
            {"Build's + in the tree", true, CKalmoroView::nMsgOpenPack, 0, true},
            {"Start > Expand All", true, 0, 10544, true},
            {"Build's - in the tree", false, CKalmoroView::nMsgClosePack, 0, false},
        };
        for (const auto& c : cases) {
            CAppFixture app;
            ShowSavedPlan(app, 2);
            CKalmoroDoc* pDoc = app.Doc();
            const auto build = [pDoc] { return pDoc->m_pBase->m_pMainPack->GetPackById(20); };
            if (c.bCloseFirst) {
                SendWindowMessage(app.fx.View(), CKalmoroView::nMsgClosePack, quintptr(build()), 0);
                Settle();
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !build()->m_bExpanded);
            }
            CPack* pMain = pDoc->m_pBase->m_pMainPack;
            CResourceReference* pPool = pMain->GetReference();
            SetAttributStringXML(pPool->GetNodeResource(typeResourceEmployee, newuserplan::nBob).GetParentNode(),
                                 u"work_finish_date", u"2024-07-02");
            pPool->BuildCaches();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pMain->GetEmployeesOutsideWorkDates(nullptr));
            const qsizetype nUndo = History(app).nUndo;
            if (c.nMessage)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qintptr(1),
                                             SendWindowMessage(app.fx.View(), c.nMessage, quintptr(build()), 0));
            else
                CPPUNIT_ASSERT_MESSAGE(c.pszName, app.Run(c.nId));
            Settle();
            const SHistory after = History(app);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + ": " + after.Text(), c.bOpen, build()->m_bExpanded != 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + ": " + after.Text(), nUndo + 1, after.nUndo);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pDoc->m_pBase->m_pMainPack->GetEmployeesOutsideWorkDates(nullptr));
            pDoc->SetModifiedFlag(false);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CUnchangedCommandTest, "MainFrame");
