#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "Main/KalmoroViewCommands.h"
#include "foundation/Settings.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/WindowMessage.h"
#include "tests/AssignmentFixture.h"
#include "tests/LogCapture.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/main/QueuedTaskChooser.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <map>
#include <random>

namespace
{
using C = CKalmoroViewCommands;
constexpr qint64 nDayLength = 86400;

// A new project in the frame with n tasks of two days; every command id of interest bound
// to an action of the frame's router, so that the update pass writes its answers there.
struct SCommandProject {
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;
    CBase* pBase = nullptr;
    CPack* pRoot = nullptr;
    QList<CTask*> tasks;
    QList<qint64> taskIds;
    QObject owner;
    std::map<unsigned, QAction*> actions;

    explicit SCommandProject(int nTasks)
    {
        pDoc = fx.OpenNewOnMonday();
        pBase = pDoc->m_pBase;
        pRoot = pBase->m_pMainPack;
        const qint64 tStart = pRoot->GetStartTime();
        for (int n = 0; n < nTasks; ++n)
            tasks.append(
                pRoot->NewTask(pRoot, n + 1, QPoint(), tStart, tStart + 2 * nDayLength, 2 * nDayLength, false, 0));
        for (const CTask* pTask : tasks)
            taskIds.append(pTask->m_nId);
        pRoot->RebuildTime(3, true);
        pBase->m_pCommandHistory->ClearUndo();
        fx.RetakePanel();
    }
    CCommandRouter* Router() const { return fx.Frame()->GetCommandRouter(); }
    // An undo step may give back a new tree: the pointers are looked up again by id.
    void Refresh()
    {
        pRoot = pBase->m_pMainPack;
        for (qsizetype i = 0; i < tasks.size(); ++i)
            tasks[i] = static_cast<CTask*>(pRoot->GetShapeById(taskIds[i]));
    }
    CSerial* Link(int nStart, int nFinish, int nType = 0)
    {
        auto* pSerial = new CSerial(tasks[nStart], tasks[nFinish], nType);
        pRoot->m_serials.AddTail(pSerial);
        return pSerial;
    }
    void Select(const QList<CShape*>& shapes)
    {
        pBase->m_pSelectShapes->RemoveAll();
        for (CShape* pShape : shapes)
            pBase->m_pSelectShapes->AddTail(pShape);
    }
    void SetView(int nType, int nBase = 20)
    {
        pBase->m_typeControl = nType;
        pBase->m_typeControlBase = nBase;
    }
    QAction* Action(unsigned nId)
    {
        auto it = actions.find(nId);
        if (it != actions.end())
            return it->second;
        auto* pAction = new QAction(&owner);
        Router()->BindAction(pAction, nId);
        actions[nId] = pAction;
        return pAction;
    }
    // One update pass, then what the bound element shows.
    bool Enabled(unsigned nId)
    {
        QAction* pAction = Action(nId);
        Router()->UpdateUI();
        return pAction->isEnabled();
    }
    bool Ticked(unsigned nId)
    {
        QAction* pAction = Action(nId);
        Router()->UpdateUI();
        return pAction->isCheckable() && pAction->isChecked();
    }
    bool Run(unsigned nId) { return Router()->Execute(nId); }
    qsizetype UndoCount() const { return pBase->m_pCommandHistory->m_listUndo.GetCount(); }
    QByteArray Bytes() const { return CDocumentFileFixture::ProjectBytes(pBase->m_pMainPack, false); }
    QList<qint64> Dates() const
    {
        QList<qint64> list;
        for (const CTask* pTask : tasks)
            list << pTask->m_timeStart << pTask->m_timeFinish;
        return list;
    }
};

// Whether a link with no delay holds: the successor's reference time is not before the
// predecessor's (finish or start, by the link type).
bool LinkHolds(const CSerial* pSerial)
{
    const CTask* pStart = pSerial->m_pStart;
    const CTask* pFinish = pSerial->m_pFinish;
    switch (pSerial->m_nTypeLink) {
    case 2:
        return pFinish->m_timeStart >= pStart->m_timeStart;
    case 3:
        return pFinish->m_timeFinish >= pStart->m_timeFinish;
    case 4:
        return pFinish->m_timeFinish >= pStart->m_timeStart;
    default:
        return pFinish->m_timeStart >= pStart->m_timeFinish;
    }
}

// Restores the application pool's server id.
struct SServerPoolScope {
    int nSaved = g_reference.m_nClientId;
    explicit SServerPoolScope(bool bServer) { g_reference.m_nClientId = bServer ? 7 : -1; }
    ~SServerPoolScope() { g_reference.m_nClientId = nSaved; }
};

// Records the link-drawing mode in force while the view handles a link request.
class CModeSpy : public QObject
{
public:
    explicit CModeSpy(CBase* pBase) : m_pBase(pBase) {}
    QList<int> listSerialModes;
    QList<int> listShapeModes;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (CWindowMessageEvent::From(pEvent, CKalmoroView::nMsgNewConnect))
            listSerialModes.append(m_pBase->m_typeNewSerial);
        if (CWindowMessageEvent::From(pEvent, CKalmoroView::nMsgNewShape))
            listShapeModes.append(m_pBase->m_typeNewShape);
        return false;
    }

private:
    CBase* m_pBase;
};
} // namespace

class CMainViewCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewCommandsTest);
    CPPUNIT_TEST(testChainEnableBySelection);
    CPPUNIT_TEST(testPortfolioAndOptimizationEnable);
    CPPUNIT_TEST(testWbsArrangeEnableByViewType);
    CPPUNIT_TEST(testPassCommandsAsHeadlessPassOneUndoStep);
    CPPUNIT_TEST(testInsertEnableTable);
    CPPUNIT_TEST(testNewPackEnableRule);
    CPPUNIT_TEST(testContextInsertRestoresMode);
    CPPUNIT_TEST(testLinkModeTicksAndContextLinkRestoresMode);
    CPPUNIT_TEST(testDisplayOptionEnableAndTickTable);
    CPPUNIT_TEST(testDisplayOptionToggles);
    CPPUNIT_TEST(testDisplayOptionsPersistPerViewType);
    CPPUNIT_TEST(testRandomStatesEnableOnlyWhatRuns);
    CPPUNIT_TEST(testPoolChangeRequest);
    CPPUNIT_TEST(testMakeResourceFillsFilter);
    CPPUNIT_TEST_SUITE_END();

public:
    // Chain commands need exactly one selected task with a link on their side.
    void testChainEnableBySelection()
    {
        SCommandProject p(3);
        p.Link(0, 1);
        p.Link(1, 2);
        CPack* pSub =
            p.pRoot->NewPack(p.pRoot, 4, QPoint(), p.pRoot->GetStartTime(), p.pRoot->GetStartTime() + nDayLength);
        const struct {
            const char* name;
            QList<CShape*> selection;
            bool bLeft, bRight;
        } cases[] = {
            {"middle task", {p.tasks[1]}, true, true},
            {"first task: no incoming link", {p.tasks[0]}, false, true},
            {"last task: no outgoing link", {p.tasks[2]}, true, false},
            {"two tasks", {p.tasks[0], p.tasks[1]}, false, false},
            {"a pack", {pSub}, false, false},
            {"nothing", {}, false, false},
        };
        for (const auto& c : cases) {
            p.Select(c.selection);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bLeft, p.Enabled(C::nIdBuildLeftChain));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bRight, p.Enabled(C::nIdBuildRightChain));
            // The whole-pack passes do not depend on the selection.
            for (unsigned nId : {C::nIdBuildLeftTime, C::nIdBuildRightTime, C::nIdBuildControlTime,
                                 C::nIdBuildTaskPercent, C::nIdBuildConnects, C::nIdBuildKeepTime})
                CPPUNIT_ASSERT_MESSAGE(c.name, p.Enabled(nId));
        }
    }

    void testPortfolioAndOptimizationEnable()
    {
        SCommandProject p(0);
        const qint64 t = p.pRoot->GetStartTime();
        CPack* pFirst = p.pRoot->NewPack(p.pRoot, 1, QPoint(), t, t + nDayLength);
        CPack* pSecond = p.pRoot->NewPack(p.pRoot, 2, QPoint(), t, t + nDayLength);
        CPack* pLast = p.pRoot->NewPack(p.pRoot, 3, QPoint(), t, t + nDayLength);
        const struct {
            const char* name;
            int bPortfolio, bRootTrusted, bFirst, bSecond, bLast;
            bool bKeepTime, bOptimization;
        } cases[] = {
            {"project", 0, 0, 0, 0, 0, true, true},
            {"trusted project", 0, 1, 0, 0, 0, true, false},
            {"portfolio of plain projects", 1, 0, 0, 0, 0, false, true},
            {"portfolio, first trusted", 1, 0, 1, 0, 0, false, false},
            {"portfolio, last trusted", 1, 0, 0, 0, 1, false, false},
            {"portfolio, middle trusted", 1, 0, 0, 1, 0, false, false},
            // The root's own flag is not asked in a portfolio.
            {"portfolio with trusted root", 1, 1, 0, 0, 0, false, true},
        };
        for (const auto& c : cases) {
            p.pRoot->m_bPortfolio = c.bPortfolio;
            p.pRoot->m_bTrustedScheduling = c.bRootTrusted;
            pFirst->m_bTrustedScheduling = c.bFirst;
            pSecond->m_bTrustedScheduling = c.bSecond;
            pLast->m_bTrustedScheduling = c.bLast;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bKeepTime, p.Enabled(C::nIdBuildKeepTime));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bOptimization, p.Enabled(C::nIdBuildOptimization));
            for (unsigned nId : {C::nIdBuildLeftTime, C::nIdBuildRightTime, C::nIdBuildControlTime,
                                 C::nIdBuildTaskPercent, C::nIdBuildConnects})
                CPPUNIT_ASSERT_MESSAGE(c.name, p.Enabled(nId));
        }
        p.pRoot->m_bPortfolio = 0;
    }

    void testWbsArrangeEnableByViewType()
    {
        SCommandProject p(1);
        const struct {
            const char* name;
            int nType, nBase;
            bool bEnabled;
        } cases[] = {
            {"PERT", 0, 20, false},          {"Gantt network", 1, 20, false},   {"Gantt", 2, 20, true},
            {"time variance", 3, 20, true},  {"employees", 5, 20, false},       {"effort variance", 16, 20, true},
            {"cost variance", 17, 20, true}, {"saved Gantt view", 15, 2, true}, {"saved PERT view", 15, 0, false},
        };
        for (const auto& c : cases) {
            p.SetView(c.nType, c.nBase);
            for (unsigned nId : {C::nIdBuildWBSArrangeNet, C::nIdBuildWBSArrangeTime, C::nIdBuildWBSArrangeNumber,
                                 C::nIdBuildWBSArrangeCode, C::nIdBuildWBSArrangeName})
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bEnabled, p.Enabled(nId));
            for (unsigned nId : {C::nIdBuildArrangeNumber, C::nIdBuildAssistantAddEmployee, C::nIdBuildPosition,
                                 C::nIdBuildAssistantKeepMachineRole})
                CPPUNIT_ASSERT_MESSAGE(c.name, p.Enabled(nId));
        }
        p.SetView(2);
    }

    // Each pass command through the routing changes the dates exactly as the document's
    // operation does, in one undo step that gives back the project.
    void testPassCommandsAsHeadlessPassOneUndoStep()
    {
        SCommandProject p(4);
        p.Link(0, 1);
        p.Link(1, 2);
        p.Link(2, 3, 2);
        // A gap in the chain and a late status date, so the passes have something to move.
        p.tasks[2]->m_timeStart += 5 * nDayLength;
        p.tasks[2]->m_timeFinish += 5 * nDayLength;
        p.pRoot->m_timeStatus = p.pRoot->GetStartTime() + 3 * nDayLength;
        const qint64 nMiddleId = p.tasks[1]->m_nId;
        // The document's operation of each command, on the tree as it is when it runs.
        const auto root = [&p] { return p.pBase->m_pMainPack; };
        const auto middle = [&p, nMiddleId] {
            return static_cast<CTask*>(p.pBase->m_pMainPack->GetShapeById(nMiddleId));
        };
        const struct {
            const char* name;
            unsigned nId;
            std::function<void(CKalmoroDoc*)> headless;
        } cases[] = {
            {"forward pass", C::nIdBuildLeftTime, [&](CKalmoroDoc* pDoc) { pDoc->BuildLeftTime(root()); }},
            {"backward pass", C::nIdBuildRightTime, [&](CKalmoroDoc* pDoc) { pDoc->BuildRightTime(root()); }},
            {"status date", C::nIdBuildControlTime, [&](CKalmoroDoc* pDoc) { pDoc->BuildControlTime(root()); }},
            {"percent", C::nIdBuildTaskPercent, [&](CKalmoroDoc* pDoc) { pDoc->BuildTaskPercent(root()); }},
            {"keep time", C::nIdBuildKeepTime, [&](CKalmoroDoc* pDoc) { pDoc->BuildKeepTime(root()); }},
            {"predecessors", C::nIdBuildLeftChain, [&](CKalmoroDoc* pDoc) { pDoc->BuildLeftChain(middle()); }},
            {"successors", C::nIdBuildRightChain, [&](CKalmoroDoc* pDoc) { pDoc->BuildRightChain(middle()); }},
        };
        for (const auto& c : cases) {
            const QByteArray before = p.Bytes();
            c.headless(p.pDoc);
            p.Refresh();
            const QList<qint64> expected = p.Dates();
            const QByteArray afterHeadless = p.Bytes();
            p.pDoc->OnEditUndo();
            p.Refresh();
            CPPUNIT_ASSERT_MESSAGE(c.name, p.Bytes() == before);
            p.Select({middle()});
            const qsizetype nUndo = p.UndoCount();
            CPPUNIT_ASSERT_MESSAGE(c.name, p.Run(c.nId));
            p.Refresh();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nUndo + 1, p.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(c.name, expected == p.Dates());
            CPPUNIT_ASSERT_MESSAGE(c.name, afterHeadless == p.Bytes());
            p.pDoc->OnEditUndo();
            p.Refresh();
            CPPUNIT_ASSERT_MESSAGE(c.name, p.Bytes() == before);
        }
        // The forward pass closes the gap: the chain's links hold without slack.
        p.Run(C::nIdBuildLeftTime);
        p.Refresh();
        const qint64 nGap = p.tasks[2]->m_timeStart - p.tasks[1]->m_timeFinish;
        CPPUNIT_ASSERT(nGap >= 0 && nGap < nDayLength);
        for (CSerial* pSerial : p.pRoot->m_serials)
            CPPUNIT_ASSERT(LinkHolds(pSerial));
    }

    void testInsertEnableTable()
    {
        SCommandProject p(1);
        const QList<unsigned> chartOnly = {
            C::nIdContextNewSerial0, C::nIdContextNewSerial1,     C::nIdContextNewSerial2, C::nIdContextNewSerial3,
            C::nIdContextNewSerial4, C::nIdContextNewIncompatibl, C::nIdContextNewTask,    C::nIdContextNewPack,
            C::nIdContextFileTask,   C::nIdContextFilePack,       C::nIdStartFileTask,     C::nIdStartFilePack};
        const QList<unsigned> serverOnly = {C::nIdContextDBTask, C::nIdContextDBPack, C::nIdStartDBTask,
                                            C::nIdStartDBPack};
        const QList<unsigned> secondGantt = {C::nIdStartNewTask, C::nIdStartNewConnects, C::nIdStartNewPack};
        const struct {
            const char* name;
            int nType, nBase, nAdd;
            bool bServer;
            bool bChart, bServerInsert, bSecondGantt;
        } cases[] = {
            {"PERT", 0, 20, 20, false, true, false, true},
            {"Gantt network", 1, 20, 20, false, true, false, true},
            {"Gantt, pool file", 2, 20, 20, false, true, false, true},
            {"Gantt, server pool", 2, 20, 20, true, true, true, true},
            {"time variance", 3, 20, 20, true, false, false, false},
            {"employees", 5, 20, 20, true, false, false, false},
            {"employees with a second Gantt pane", 5, 20, 14, true, false, false, true},
            {"employees with the cost chart", 5, 20, 11, true, false, false, false},
            {"saved Gantt view", 15, 2, 20, true, true, true, true},
            {"saved employee view", 15, 5, 20, true, false, false, false},
        };
        for (const auto& c : cases) {
            SServerPoolScope pool(c.bServer);
            p.SetView(c.nType, c.nBase);
            p.pBase->GetControlConfig(false)->m_typeControlAdd = c.nAdd;
            for (unsigned nId : chartOnly)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bChart, p.Enabled(nId));
            for (unsigned nId : serverOnly)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bServerInsert, p.Enabled(nId));
            for (unsigned nId : secondGantt)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bSecondGantt, p.Enabled(nId));
            p.pBase->GetControlConfig(false)->m_typeControlAdd = 20;
        }
        p.SetView(2);
    }

    void testNewPackEnableRule()
    {
        SCommandProject p(2);
        const qint64 t = p.pRoot->GetStartTime();
        CPack* pSub = p.pRoot->NewPack(p.pRoot, 3, QPoint(), t, t + nDayLength);
        CTask* pInner = pSub->NewTask(p.pRoot, 1, QPoint(), t, t + nDayLength, nDayLength, false, 0);
        const struct {
            const char* name;
            int bPortfolio;
            QList<CShape*> selection;
            bool bEnabled;
        } cases[] = {
            {"nothing selected", 0, {}, true},
            {"one pack", 0, {pSub}, true},
            {"one task", 0, {p.tasks[0]}, true},
            {"two tasks of one pack", 0, {p.tasks[0], p.tasks[1]}, true},
            {"tasks of two packs", 0, {p.tasks[0], pInner}, false},
            {"a pack and a task beside it", 0, {pSub, p.tasks[1]}, true},
            {"portfolio, a project selected", 1, {pSub}, true},
            {"portfolio, a task of the root", 1, {p.tasks[0]}, false},
            {"portfolio, a task inside a project", 1, {pInner}, true},
            {"portfolio, nothing", 1, {}, true},
        };
        for (const auto& c : cases) {
            p.pRoot->m_bPortfolio = c.bPortfolio;
            p.Select(c.selection);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bEnabled, p.Enabled(C::nIdStartNewPack));
        }
        // Outside the chart views only a second Gantt pane offers it.
        p.pRoot->m_bPortfolio = 0;
        p.Select({});
        p.SetView(5);
        CPPUNIT_ASSERT(!p.Enabled(C::nIdStartNewPack));
        p.SetView(2);
        p.Select({});
    }

    // A context insert sets its mode only for the one request the view handles at once;
    // the ribbon's next insert makes a task again.
    void testContextInsertRestoresMode()
    {
        SCommandProject p(1);
        CModeSpy spy(p.pBase);
        p.fx.View()->installEventFilter(&spy);
        p.pBase->m_nInteractionWord[1] = p.pRoot->GetStartTime();
        p.pBase->m_nInteractionWord[2] = p.pRoot->GetStartTime() + nDayLength;
        p.Select({});
        const qsizetype nUndo = p.UndoCount();
        CPPUNIT_ASSERT(p.Run(C::nIdContextNewPack));
        CPPUNIT_ASSERT(QList<int>{C::nNewShapePack} == spy.listShapeModes);
        CPPUNIT_ASSERT_EQUAL(C::nNewShapeTask, p.pBase->m_typeNewShape);
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(1, int(p.pRoot->m_packs.GetCount()));
        // The context insert had no second time: the pack got the default duration.
        CPack* pPack = p.pRoot->m_packs.GetHead();
        CPPUNIT_ASSERT_EQUAL(qint64(g_settings.Default.nDuration), pPack->GetFinishTime() - pPack->GetStartTime());

        // The ribbon insert of a task (after the last row, from the status date).
        p.Select({});
        const auto taskCount = [&p] {
            CTasks all;
            p.pRoot->GetAllTasks(all);
            return int(all.GetCount());
        };
        const int nTasksBefore = taskCount();
        CPPUNIT_ASSERT(p.Run(C::nIdStartNewTask));
        CPPUNIT_ASSERT_EQUAL(nTasksBefore + 1, taskCount());
        CPPUNIT_ASSERT_EQUAL(1, int(p.pRoot->m_packs.GetCount()));
        CPPUNIT_ASSERT(pPack->m_packs.IsEmpty());
        CPPUNIT_ASSERT(!p.pBase->m_pSelectShapes->GetHead()->IsPack());
        // The ribbon's new pack makes a pack, not a task (below the pack above the last row).
        p.Select({});
        CPPUNIT_ASSERT(p.Run(C::nIdStartNewPack));
        CPacks packs;
        p.pRoot->GetAllPacks(packs);
        CPPUNIT_ASSERT_EQUAL(2, int(packs.GetCount()));
        CPPUNIT_ASSERT(p.pBase->m_pSelectShapes->GetHead()->IsPack());
        CPPUNIT_ASSERT_EQUAL(C::nNewShapeTask, p.pBase->m_typeNewShape);
        p.fx.View()->removeEventFilter(&spy);
    }

    void testLinkModeTicksAndContextLinkRestoresMode()
    {
        SCommandProject p(4);
        CModeSpy spy(p.pBase);
        p.fx.View()->installEventFilter(&spy);
        const unsigned modes[] = {10904, 10905, 10906, 10907, 10908, 10909};
        for (int nMode = 0; nMode < 6; ++nMode) {
            CPPUNIT_ASSERT(p.Run(modes[nMode]));
            CPPUNIT_ASSERT_EQUAL(nMode, p.pBase->m_typeNewSerial);
            for (int nOther = 0; nOther < 6; ++nOther) {
                CPPUNIT_ASSERT(p.Enabled(modes[nOther]));
                CPPUNIT_ASSERT_EQUAL(nOther == nMode, p.Ticked(modes[nOther]));
            }
        }
        // Each mode's state is asked of a handler of its own name in the trace.
        const char* const pszUpdateNames[] = {"OnUpdateStartSerial0", "OnUpdateStartSerial1",
                                              "OnUpdateStartSerial2", "OnUpdateStartSerial3",
                                              "OnUpdateStartSerial4", "OnUpdateStartIncompatibl"};
        for (int nMode = 0; nMode < 6; ++nMode) {
            CLogCapture log;
            p.Enabled(modes[nMode]);
            const QString strLine = QStringLiteral(", < CKalmoroDoc::%1\r\n").arg(QLatin1String(pszUpdateNames[nMode]));
            CPPUNIT_ASSERT_MESSAGE(pszUpdateNames[nMode], log.Text().contains(strLine));
        }
        // start_start for the mouse; a context finish_finish link in between leaves it (its
        // ends are asked for: the search is cancelled).
        CPPUNIT_ASSERT(p.Run(C::nIdStartSerial0 + 2));
        {
            CQueuedTaskChooser chooser;
            CPPUNIT_ASSERT(p.Run(C::nIdContextNewSerial3));
            CPPUNIT_ASSERT(QList<unsigned>{25470} == chooser.m_listTitles);
        }
        CPPUNIT_ASSERT(QList<int>{3} == spy.listSerialModes);
        CPPUNIT_ASSERT_EQUAL(2, p.pBase->m_typeNewSerial);
        CPPUNIT_ASSERT(p.Ticked(C::nIdStartSerial0 + 2));
        // A link drawn with the mouse afterwards is start_start.
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.fx.View(), CKalmoroView::nMsgNewConnect,
                                                           quintptr(p.tasks[0]->m_nId), qintptr(p.tasks[1]->m_nId)));
        CPPUNIT_ASSERT_EQUAL(1, int(p.tasks[1]->m_serialsPrevious.GetCount()));
        CPPUNIT_ASSERT_EQUAL(2, p.tasks[1]->m_serialsPrevious.GetHead()->m_nTypeLink);
        // The connect pass uses the mode in force: the selected tasks chained start_start.
        p.Select({p.tasks[2], p.tasks[3]});
        CPPUNIT_ASSERT(p.Run(C::nIdBuildConnects));
        CPPUNIT_ASSERT_EQUAL(1, int(p.tasks[3]->m_serialsPrevious.GetCount()));
        CPPUNIT_ASSERT_EQUAL(2, p.tasks[3]->m_serialsPrevious.GetHead()->m_nTypeLink);
        p.fx.View()->removeEventFilter(&spy);
    }

    void testDisplayOptionEnableAndTickTable()
    {
        SCommandProject p(1);
        // Every switch on, so a tick shows exactly where the entry is enabled.
        for (int t = 0; t < CSettings::nViewTypes; ++t)
            g_settings.bDrawReserve[t] = g_settings.bDrawCritical[t] = g_settings.bDrawText[t] =
                g_settings.bDrawHolidayType[t] = g_settings.bDrawConnect[t] = true;
        for (bool CSettings::*pSwitch :
             {&CSettings::bDrawProgressStart, &CSettings::bDrawProgressFinish, &CSettings::bDrawStartTime,
              &CSettings::bDrawFinishTime, &CSettings::bDrawControlTime, &CSettings::bDrawNowTime,
              &CSettings::bDrawMilestoneInCalendar, &CSettings::bDrawMilestoneInPack,
              &CSettings::bDrawMilestoneInResouece, &CSettings::bDrawOnlyDifference})
            g_settings.*pSwitch = true;
        g_settings.Builder.bReserve = true;
        // Columns: reserve, critical, text, holiday, connect, progress start and finish,
        // start/finish/status/now/milestone dates, resource milestones, differences,
        // completed, calendar cycle, payment costs.
        const struct {
            const char* name;
            int nType, nBase, bTaskBars, nAdd;
            bool bReserve;
            const char* enabled;
        } cases[] = {
            {"PERT", 0, 20, 0, 20, true, "01001 00 0 0 0 0 0 00"},
            {"Gantt network", 1, 20, 0, 20, true, "01001 00 1 0 0 0 0 00"},
            {"Gantt", 2, 20, 0, 20, true, "11111 00 1 0 0 0 0 00"},
            {"Gantt, no float pass", 2, 20, 0, 20, false, "01111 00 1 0 0 0 0 00"},
            {"time variance", 3, 20, 0, 20, true, "10111 11 1 0 1 0 0 00"},
            {"employees", 5, 20, 0, 20, true, "00010 00 1 1 0 0 1 00"},
            {"employees with task bars", 5, 20, 1, 20, true, "11111 00 1 1 0 0 1 00"},
            {"machines with the cost chart", 8, 20, 0, 11, true, "00010 00 1 1 0 0 0 11"},
            {"employee capacity", 12, 20, 0, 20, true, "00010 00 1 1 0 0 0 00"},
            {"effort variance", 16, 20, 0, 20, true, "00000 11 1 0 0 1 0 00"},
            {"saved employee view", 15, 6, 0, 20, true, "00010 00 1 1 0 0 1 00"},
            {"saved Gantt view", 15, 2, 0, 20, true, "11111 00 1 0 0 0 0 00"},
        };
        const QList<QList<unsigned>> columns = {
            {C::nIdDrawReserve},
            {C::nIdDrawCritical},
            {C::nIdDrawText},
            {C::nIdDrawHolidayType},
            {C::nIdDrawConnect, C::nIdDrawConnect2},
            {C::nIdDrawProgressStart},
            {C::nIdDrawProgressFinish},
            {C::nIdDrawStartTime, C::nIdDrawFinishTime, C::nIdDrawControlTime, C::nIdDrawNowTime,
             C::nIdDrawMilestoneInCalendar, C::nIdDrawMilestoneInPack},
            {C::nIdDrawMilestoneInResouece},
            {C::nIdDrawOnlyDifference},
            {C::nIdDrawOnlyCompleted},
            {C::nIdDrawCalendarCycle},
            {C::nIdDrawPaymentCost},
            {C::nIdDrawLatePaymentCost},
        };
        for (const auto& c : cases) {
            g_settings.Builder.bReserve = c.bReserve;
            p.SetView(c.nType, c.nBase);
            CControlConfig* pLayout = p.pBase->GetControlConfig(false);
            pLayout->m_bShowItemTaskChart = c.bTaskBars;
            pLayout->m_typeControlAdd = c.nAdd;
            pLayout->m_bAnalysisCompleted = 1;
            pLayout->m_bShowCalendarCycle = 1;
            p.pBase->GetFilter()->m_bPaymentCost = 1;
            p.pBase->GetFilter()->m_bLatePaymentCost = 1;
            const QString strEnabled = QString::fromLatin1(c.enabled).remove(u' ');
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(columns.size()), strEnabled.size());
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const bool bExpected = strEnabled[i] == u'1';
                for (unsigned nId : columns[i]) {
                    const std::string strCase = std::string(c.name) + " id " + std::to_string(nId);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bExpected, p.Enabled(nId));
                    // A disabled entry is never shown ticked; every switch is on.
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bExpected, p.Ticked(nId));
                }
            }
            pLayout->m_bShowItemTaskChart = 0;
            pLayout->m_typeControlAdd = 20;
        }
        p.SetView(2);
    }

    void testDisplayOptionToggles()
    {
        SCommandProject p(1);
        // Start dates on while the finish dates are shown leaves only the start dates; off
        // again leaves both off.
        p.SetView(3);
        g_settings.bDrawProgressStart = false;
        g_settings.bDrawProgressFinish = true;
        CPPUNIT_ASSERT(p.Run(C::nIdDrawProgressStart));
        CPPUNIT_ASSERT(g_settings.bDrawProgressStart && !g_settings.bDrawProgressFinish);
        CPPUNIT_ASSERT(p.Ticked(C::nIdDrawProgressStart) && !p.Ticked(C::nIdDrawProgressFinish));
        CPPUNIT_ASSERT(p.Run(C::nIdDrawProgressStart));
        CPPUNIT_ASSERT(!g_settings.bDrawProgressStart && !g_settings.bDrawProgressFinish);

        // The text switch of the Gantt view is not the time-variance view's.
        g_settings.bDrawText[2] = false;
        g_settings.bDrawText[3] = false;
        p.SetView(2);
        CPPUNIT_ASSERT(p.Run(C::nIdDrawText));
        CPPUNIT_ASSERT(g_settings.bDrawText[2] && !g_settings.bDrawText[3]);
        // A saved view of the Gantt view shares its base type's switch.
        p.SetView(15, 2);
        CPPUNIT_ASSERT(p.Ticked(C::nIdDrawText));
        CPPUNIT_ASSERT(p.Run(C::nIdDrawText));
        CPPUNIT_ASSERT(!g_settings.bDrawText[2]);

        // A saved view based on the employee view has its own layout switch.
        p.pRoot->m_config.Get().m_arrControlConfig[5].m_bShowCalendarCycle = 0;
        p.pRoot->m_config.Get().m_arrControlConfig[15].m_bShowCalendarCycle = 0;
        p.SetView(15, 5);
        CPPUNIT_ASSERT(p.Run(C::nIdDrawCalendarCycle));
        CPPUNIT_ASSERT_EQUAL(1, p.pRoot->m_config.Get().m_arrControlConfig[15].m_bShowCalendarCycle);
        CPPUNIT_ASSERT_EQUAL(0, p.pRoot->m_config.Get().m_arrControlConfig[5].m_bShowCalendarCycle);
        CPPUNIT_ASSERT(p.Ticked(C::nIdDrawCalendarCycle));
        p.SetView(5);
        CPPUNIT_ASSERT(!p.Ticked(C::nIdDrawCalendarCycle));

        // Payment and late payment costs of the current filter exclude each other.
        p.SetView(5);
        p.pBase->GetControlConfig(false)->m_typeControlAdd = 11;
        CResourceFilter* pFilter = p.pBase->m_pFilterResource;
        pFilter->m_bPaymentCost = 0;
        pFilter->m_bLatePaymentCost = 1;
        CPPUNIT_ASSERT(p.Run(C::nIdDrawPaymentCost));
        CPPUNIT_ASSERT(pFilter->m_bPaymentCost && !pFilter->m_bLatePaymentCost);
        CPPUNIT_ASSERT(p.Run(C::nIdDrawLatePaymentCost));
        CPPUNIT_ASSERT(!pFilter->m_bPaymentCost && pFilter->m_bLatePaymentCost);
        CPPUNIT_ASSERT(p.Ticked(C::nIdDrawLatePaymentCost) && !p.Ticked(C::nIdDrawPaymentCost));
        // The task filter was not touched.
        CPPUNIT_ASSERT(!p.pBase->m_pFilterTask->m_bPaymentCost && !p.pBase->m_pFilterTask->m_bLatePaymentCost);
        p.pBase->GetControlConfig(false)->m_typeControlAdd = 20;

        // No option is an undo step or a change of the project.
        p.SetView(2);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), p.UndoCount());
        CPPUNIT_ASSERT(!p.pDoc->IsModified());
    }

    // The settings switches outlive the program: written with the settings and read back
    // at the next start, per view type; the holiday switch starts from its default.
    void testDisplayOptionsPersistPerViewType()
    {
        // The test run's own settings folder: the file is put back as it was afterwards.
        const QString strUserFile = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                                              QStringLiteral("Velmorax Project 10.0"))
                                        .fileName();
        // A build the store reads back (settings of very old builds are ignored).
        struct SRestore {
            QString strFile;
            bool bExisted;
            QByteArray bytes;
            quint16 nBuild;
            ~SRestore()
            {
                g_wVersionBuild = nBuild;
                QFile file(strFile);
                if (!bExisted) {
                    file.remove();
                } else if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                    file.write(bytes);
                }
            }
        } restore{strUserFile, QFileInfo::exists(strUserFile), QByteArray(), g_wVersionBuild};
        if (restore.bExisted) {
            QFile file(strUserFile);
            if (file.open(QIODevice::ReadOnly))
                restore.bytes = file.readAll();
        }
        g_wVersionBuild = 700;
        {
            SCommandProject p(1);
            for (int t = 0; t < CSettings::nViewTypes; ++t)
                g_settings.bDrawText[t] = g_settings.bDrawCritical[t] = g_settings.bDrawHolidayType[t] = false;
            g_settings.bDrawNowTime = true;
            p.SetView(2);
            CPPUNIT_ASSERT(p.Run(C::nIdDrawText));
            CPPUNIT_ASSERT(p.Run(C::nIdDrawHolidayType));
            p.SetView(5);
            p.pBase->GetControlConfig(false)->m_bShowItemTaskChart = 1;
            CPPUNIT_ASSERT(p.Run(C::nIdDrawCritical));
            CPPUNIT_ASSERT(p.Run(C::nIdDrawNowTime));
            p.pBase->GetControlConfig(false)->m_bShowItemTaskChart = 0;
            CMainFrame::SaveSettings();
            // The next start.
            g_settings = CSettings();
            CMainFrame::PreSettings();
            CMainFrame::LoadSettings();
            CMainFrame::NormalizeSettings();
            const struct {
                const char* name;
                bool bValue, bExpected;
            } cases[] = {
                {"text, Gantt", g_settings.bDrawText[2], true},
                {"text, time variance", g_settings.bDrawText[3], false},
                {"critical, employees", g_settings.bDrawCritical[5], true},
                {"critical, Gantt", g_settings.bDrawCritical[2], false},
                {"today line", g_settings.bDrawNowTime, false},
                {"holidays start from the default", g_settings.bDrawHolidayType[2], CSettings().bDrawHolidayType[2]},
            };
            for (const auto& c : cases)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bExpected, c.bValue);
            CPPUNIT_ASSERT(QFileInfo::exists(strUserFile));
        }
    }

    // Random states and commands: the update pass enables a pass command only where its
    // handler runs (one undo step, never refused; Link one only where it links), and after
    // every pass each link holds.
    void testRandomStatesEnableOnlyWhatRuns()
    {
        std::mt19937 random(20261214);
        CRecordingMessageBoxPresenter boxes;
        const unsigned passes[] = {C::nIdBuildLeftChain,   C::nIdBuildRightChain, C::nIdBuildKeepTime,
                                   C::nIdBuildLeftTime,    C::nIdBuildRightTime,  C::nIdBuildControlTime,
                                   C::nIdBuildTaskPercent, C::nIdBuildConnects};
        for (int nRound = 0; nRound < 6; ++nRound) {
            const int nTasks = 4 + int(random() % 5);
            SCommandProject p(nTasks);
            for (int i = 1; i < nTasks; ++i)
                if (random() % 3 != 0)
                    p.Link(int(random() % unsigned(i)), i, int(random() % 5));
            for (CTask* pTask : p.tasks) {
                const qint64 nShift = qint64(random() % 4) * nDayLength;
                pTask->m_timeStart += nShift;
                pTask->m_timeFinish += nShift;
            }
            p.pRoot->m_timeStatus = p.pRoot->GetStartTime() + qint64(random() % 5) * nDayLength;
            p.fx.RetakePanel();
            p.Run(C::nIdBuildLeftTime);
            for (int nStep = 0; nStep < 25; ++nStep) {
                QList<CShape*> selection;
                const int nSelected = int(random() % 3);
                for (int i = 0; i < nSelected; ++i)
                    selection.append(p.tasks[int(random() % unsigned(nTasks))]);
                if (nSelected == 2 && selection[0] == selection[1])
                    selection.removeLast();
                p.Select(selection);
                p.SetView(random() % 2 ? 2 : 0);
                p.pBase->m_typeNewSerial = int(random() % 5);
                const unsigned nId = passes[random() % std::size(passes)];
                const bool bEnabled = p.Enabled(nId);
                // The rules of the chain commands, written out independently.
                if (nId == C::nIdBuildLeftChain || nId == C::nIdBuildRightChain) {
                    const bool bOne = selection.size() == 1;
                    const CTask* pTask = bOne ? static_cast<CTask*>(selection[0]) : nullptr;
                    const bool bExpected = pTask && (nId == C::nIdBuildLeftChain ? !pTask->m_serialsPrevious.IsEmpty()
                                                                                 : !pTask->m_serialsNext.IsEmpty());
                    CPPUNIT_ASSERT_EQUAL(bExpected, bEnabled);
                }
                if (!bEnabled)
                    continue;
                // Link joins only tasks without links: with fewer than two of them it makes
                // nothing and leaves no step.
                qsizetype nSteps = 1;
                if (nId == C::nIdBuildConnects) {
                    QSet<const CShape*> unlinked;
                    for (const CShape* pShape : selection) {
                        const auto* pTask = static_cast<const CTask*>(pShape);
                        if (pTask->m_serialsPrevious.IsEmpty() && pTask->m_serialsNext.IsEmpty())
                            unlinked.insert(pShape);
                    }
                    nSteps = unlinked.size() >= 2 ? 1 : 0;
                }
                const qsizetype nUndo = p.UndoCount();
                CPPUNIT_ASSERT(p.Run(nId));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nId), nUndo + nSteps, p.UndoCount());
                CPPUNIT_ASSERT(!p.pDoc->IsCommandOpen());
                CSerials serials;
                p.pRoot->GetAllSerials(serials, 6, false);
                for (CSerial* pSerial : serials)
                    CPPUNIT_ASSERT_MESSAGE(std::to_string(nId) + " round " + std::to_string(nRound) + " step " +
                                               std::to_string(nStep),
                                           LinkHolds(pSerial));
            }
        }
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
    }

    // The frame's request after the pool in use changed: the project drops what the pool no
    // longer has, in one bracket, and the undo history is emptied.
    void testPoolChangeRequest()
    {
        SCommandProject p(2);
        p.pRoot->SetReference(1, &g_reference);
        p.pRoot->m_nTypeReference = 1;
        constexpr int nGone = 987654;
        AddTestAssignment(p.tasks[0], typeResourceEmployee, nGone, 8 * 3600);
        CPPUNIT_ASSERT(p.Run(C::nIdBuildLeftTime));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.fx.View(), CKalmoroView::nMsgChangeResource));
        p.Refresh();
        CPPUNIT_ASSERT(p.tasks[0]->m_resource.GetResourceVirtuals(typeResourceEmployee).IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), p.UndoCount());
    }

    // What the project takes from the program's pool, collected into a filter.
    void testMakeResourceFillsFilter()
    {
        SCommandProject p(2);
        p.pRoot->SetReference(1, &g_reference);
        p.pRoot->m_nTypeReference = 1;
        constexpr int nEmployee = 4242;
        AddTestAssignment(p.tasks[0], typeResourceEmployee, nEmployee, 8 * 3600);
        CResourceFilter filter;
        filter.m_listShapes.AddTail(p.tasks[1]);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.fx.View(), CKalmoroView::nMsgMakeResource,
                                                           reinterpret_cast<quintptr>(&filter)));
        CPPUNIT_ASSERT_EQUAL(1, filter.IsSelected(typeResourceEmployee, nEmployee));
        CPPUNIT_ASSERT(filter.m_listShapes.IsEmpty());
        // A project with a pool of its own leaves the filter alone.
        p.pRoot->m_nReferenceMode = 0;
        CResourceFilter untouched;
        untouched.m_listShapes.AddTail(p.tasks[1]);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.fx.View(), CKalmoroView::nMsgMakeResource,
                                                           reinterpret_cast<quintptr>(&untouched)));
        CPPUNIT_ASSERT_EQUAL(0, untouched.IsSelected(typeResourceEmployee, nEmployee));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), untouched.m_listShapes.GetCount());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewCommandsTest, "MainFrame");
