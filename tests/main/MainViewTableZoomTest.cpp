// The main view's table-view options, sort commands, Excel export command, time and screen
// zoom, tooltip groups and review prompt, run through the frame's command router.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "controls/CommonDialog.h"
#include "controls/StatusSlider.h"
#include "controls/UnattendedAnswers.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/CommandRouter.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QAction>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>

namespace
{
struct SProject {
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;
    CBase* pBase = nullptr;
    QObject owner;
    std::map<unsigned, QAction*> actions;

    explicit SProject(int nTasks = 3)
    {
        pDoc = fx.OpenNewOnMonday();
        pBase = pDoc->m_pBase;
        CPack* pRoot = pBase->m_pMainPack;
        const qint64 tStart = pRoot->GetStartTime();
        for (int n = 0; n < nTasks; ++n)
            pRoot->NewTask(pRoot, n + 1, QPoint(), tStart, tStart + 2 * 86400, 2 * 86400, false, 0);
        pRoot->RebuildTime(3, true);
        pBase->m_pCommandHistory->ClearUndo();
        pDoc->SetModifiedFlag(false);
        fx.RetakePanel();
    }
    CCommandRouter* Router() const { return fx.Frame()->GetCommandRouter(); }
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
    void SetView(int nType, int nBase = 20)
    {
        pBase->m_typeControl = nType;
        pBase->m_typeControlBase = nBase;
    }
    CControlConfig& Record(int nType) { return pBase->m_pMainPack->GetConfig()->m_arrControlConfig[nType]; }
    int Position() const { return pBase->m_pMainPack->GetConfig()->m_nScalePosTime; }
    void SetPosition(int n) { pBase->m_pMainPack->GetConfig()->m_nScalePosTime = n; }
    qsizetype UndoCount() const { return pBase->m_pCommandHistory->m_listUndo.GetCount(); }
    QByteArray Bytes() const { return CDocumentFileFixture::ProjectBytes(pBase->m_pMainPack, false); }
};

// The record fields the options write, for comparing with a plain model.
struct SOptions {
    int nResourceView, bGroupItem, bGroupTask, bChart, bValue, bCapacity, bSumm, nAnalysis;
    QList<int> sort;
    bool operator==(const SOptions&) const = default;
};

SOptions OptionsOf(const CControlConfig& layout)
{
    SOptions options{layout.m_nResourceView,      layout.m_bGroupItem,         layout.m_bGroupTask,
                     layout.m_bShowItemTaskChart, layout.m_bShowItemTaskValue, layout.m_bShowItemCapacity,
                     layout.m_bShowSumm,          layout.m_nAnalysisView,      {}};
    for (int i = 0; i < CControlConfig::nSortItems; ++i)
        options.sort.append(layout.m_arrSortItem[i]);
    return options;
}

// The option fields of every layout record. (The tests set the view type without rebuilding
// the view window, whose panes write their column layout into the record of the type set:
// whole-project bytes are compared only where the view is switched for real.)
QList<SOptions> AllOptions(SProject& p)
{
    QList<SOptions> list;
    for (int v = 0; v < CConfig::nControls; ++v)
        list.append(OptionsOf(p.Record(v)));
    return list;
}

// The sort commands: id, list, criterion.
constexpr int s_sort[][3] = {
    {11320, 0, 0},  {11321, 0, 1},  {11322, 0, 2}, {11323, 0, 6},  {11325, 1, 0},  {11326, 1, 1},  {11327, 1, 2},
    {11328, 1, 6},  {11330, 2, 0},  {11331, 2, 1}, {11332, 2, 2},  {11333, 2, 6},  {11335, 3, 0},  {11336, 3, 1},
    {11337, 3, 2},  {11338, 3, 6},  {11340, 4, 0}, {11341, 4, 1},  {11342, 4, 2},  {11343, 4, 6},  {11345, 5, 0},
    {11346, 5, 1},  {11347, 5, 2},  {11348, 5, 6}, {11350, 9, 0},  {11351, 9, 1},  {11352, 9, 2},  {11353, 9, 6},
    {11354, 9, 3},  {11355, 9, 4},  {11356, 9, 5}, {11360, 10, 0}, {11361, 10, 1}, {11362, 10, 2}, {11363, 10, 6},
    {11364, 10, 3}, {11366, 10, 4},
};
} // namespace

class CMainViewTableZoomTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewTableZoomTest);
    CPPUNIT_TEST(testTimeZoomSteps);
    CPPUNIT_TEST(testScreenZoom);
    CPPUNIT_TEST(testScreenZoomKeepsTheViewShown);
    CPPUNIT_TEST(testTooltipGroups);
    CPPUNIT_TEST(testEditColumnEnable);
    CPPUNIT_TEST(testFigureEnableTable);
    CPPUNIT_TEST(testFavouriteWritesOwnRecord);
    CPPUNIT_TEST(testTaskValuesTurnGroupingOff);
    CPPUNIT_TEST(testChoiceShownAlreadyTakesNoStep);
    CPPUNIT_TEST(testSortCommands);
    CPPUNIT_TEST(testExportKeepsHistoryAndFlags);
    CPPUNIT_TEST(testReviewPromptNeverOnThisPlatform);
    CPPUNIT_TEST(testGeneratedOptionSequences);
    CPPUNIT_TEST_SUITE_END();

public:
    // Time zoom: plus, minus and direct steps by view type and position.
    void testTimeZoomSteps()
    {
        SProject p;
        struct SCase {
            const char* name;
            int nView;
            int nStart;
            unsigned nId;
            bool bEnabled;
            int nAfter; // position after the command runs
        };
        const SCase cases[] = {
            {"plus", 2, 10, 11071, true, 11},
            {"minus", 2, 10, 11070, true, 9},
            {"plus below 20", 6, 19, 11071, true, 20},
            {"plus at 20 disabled", 2, 20, 11071, false, 20},
            {"minus at 0 disabled", 2, 0, 11070, false, 0},
            {"direct 21", 12, 3, 11221, true, 21},
            {"direct 0", 19, 7, 11200, true, 0},
            {"PERT plus", 0, 10, 11071, false, 10},
            {"PERT minus", 0, 10, 11070, false, 10},
        };
        for (const SCase& c : cases) {
            p.SetView(c.nView);
            p.SetPosition(c.nStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bEnabled, p.Enabled(c.nId));
            if (!c.bEnabled && c.nId != 11071 && c.nId != 11070)
                continue;
            if (c.bEnabled || c.nView == 0) {
                const qsizetype nUndo = p.UndoCount();
                p.Run(c.nId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nAfter, p.Position());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nUndo + (c.nStart != c.nAfter ? 1 : 0), p.UndoCount());
            }
        }
        // The direct commands: disabled in the PERT view, the one of the position ticked.
        p.SetView(0);
        CPPUNIT_ASSERT(!p.Enabled(11205));
        p.SetView(2);
        p.SetPosition(13);
        CPPUNIT_ASSERT(p.Ticked(11213));
        CPPUNIT_ASSERT(!p.Ticked(11212));
        CPPUNIT_ASSERT(p.Enabled(32894));
        // The slider's position reaches the scale.
        auto* pSlider = dynamic_cast<CStatusSlider*>(p.fx.Frame()->GetStatusBar()->GetElement(32895));
        if (pSlider) {
            pSlider->SetRange(0, 21);
            pSlider->SetPos(17);
            p.Run(32895);
            CPPUNIT_ASSERT_EQUAL(17, p.Position());
        }
    }

    // Screen zoom: plain double steps, nothing below 0.5, 100 % back, the button's text.
    void testScreenZoom()
    {
        SProject p;
        struct SCase {
            const char* name;
            double dStart;
            unsigned nId;
            double dAfter;
        };
        const SCase cases[] = {
            {"minus 10 refused", 0.55, 11076, 0.55},
            {"minus 10 to 0.5", 0.6, 11076, 0.6 - 0.1},
            {"plus 5", 1.0, 11073, 1.05},
            {"plus 10", 1.0, 11075, 1.1},
            {"plus 20", 1.0, 11077, 1.2},
            {"minus 5", 1.0, 11074, 0.95},
            {"minus 20", 1.0, 11078, 0.8},
            {"minus 20 refused", 0.6, 11078, 0.6},
            {"100 %", 1.7, 11072, 1.0},
        };
        for (const SCase& c : cases) {
            g_settings.Editor.dScaleStep = c.dStart;
            CPPUNIT_ASSERT_MESSAGE(c.name, p.Enabled(c.nId));
            const qsizetype nUndo = p.UndoCount();
            p.Run(c.nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.dAfter, g_settings.Editor.dScaleStep);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nUndo, p.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(c.name, !p.pDoc->IsModified());
        }
        p.fx.View()->SetScaleStep(0.5);
        CPPUNIT_ASSERT_EQUAL(0.5, g_settings.Editor.dScaleStep);
        CPPUNIT_ASSERT_EQUAL(CMainFrame::FormatScaleStepText(0.5).toStdString(),
                             p.fx.Frame()->GetStatusBar()->GetPaneText(32897).toStdString());
        // Repeated steps accumulate without a bound, as plain double arithmetic does.
        g_settings.Editor.dScaleStep = 1.0;
        double dPlain = 1.0;
        for (int n = 0; n < 40; ++n) {
            p.Run(11073);
            dPlain += 0.05;
        }
        CPPUNIT_ASSERT_EQUAL(dPlain, g_settings.Editor.dScaleStep);
        g_settings.Editor.dScaleStep = 1.0;
    }

    // The screen zoom rebuilds the window of the view shown: a saved view stays the saved view
    // (its own layout record), a plain view stays itself.
    void testScreenZoomKeepsTheViewShown()
    {
        const struct {
            const char* name;
            int nType, nBase;
        } cases[] = {{"saved view of the employee table", 15, 6},
                     {"saved view of the Gantt view", 15, 2},
                     {"employee table", 6, 20}};
        for (const auto& c : cases) {
            SProject p;
            p.pBase->m_typeControlBase = c.nBase;
            SendWindowMessage(p.fx.View(), CKalmoroView::nMsgChangeControl, quintptr(c.nType), 0);
            g_settings.Editor.dScaleStep = 1.0;
            p.Run(11075);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 1.1, g_settings.Editor.dScaleStep);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nType, p.pBase->m_typeControl);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nType == 15 ? c.nBase : c.nType, p.pBase->GetControl());
            g_settings.Editor.dScaleStep = 1.0;
        }
    }

    void testTooltipGroups()
    {
        SProject p;
        for (unsigned nId = 11110; nId <= 11128; ++nId) {
            const int i = int(nId - 11110);
            const bool bBefore = g_settings.bTooltips[i];
            CPPUNIT_ASSERT(p.Enabled(nId));
            CPPUNIT_ASSERT_EQUAL(bBefore, p.Ticked(nId));
            p.Run(nId);
            CPPUNIT_ASSERT_EQUAL(!bBefore, g_settings.bTooltips[i]);
            CPPUNIT_ASSERT_EQUAL(!bBefore, p.Ticked(nId));
        }
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), p.UndoCount());
        CPPUNIT_ASSERT(!p.pDoc->IsModified());
    }

    void testEditColumnEnable()
    {
        SProject p;
        for (int v = 0; v < 20; ++v) {
            p.SetView(v);
            const bool bList = v >= 2 && v != 10 && v != 11 && v != 14 && v != 15 && v <= 17;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(v), bList, p.Enabled(11080));
        }
    }

    // Which figure commands are enabled, and the export command, by effective view type.
    void testFigureEnableTable()
    {
        SProject p;
        struct SCase {
            int nView;
            bool b11370, b11371, b11372, b11374, b11376, b11387, b11388, b11377, b11389;
        };
        const SCase cases[] = {
            {2, false, false, false, false, false, false, false, false, true},
            {4, true, true, true, false, true, false, true, false, true},
            {6, true, true, true, false, false, false, true, false, true},
            {7, false, false, false, false, false, false, false, false, true},
            {12, true, false, true, true, false, true, true, false, true},
            {13, true, false, true, true, false, true, true, false, true},
            {16, false, false, false, false, false, false, false, true, true},
            {0, false, false, false, false, false, false, false, false, false},
            {1, false, false, false, false, false, false, false, false, false},
        };
        for (const SCase& c : cases) {
            p.SetView(c.nView);
            const std::string strView = "view " + std::to_string(c.nView);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, c.b11370, p.Enabled(11370));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, c.b11371, p.Enabled(11371));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, c.b11372, p.Enabled(11372));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, c.b11374, p.Enabled(11374));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, c.b11376, p.Enabled(11376));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, c.b11387, p.Enabled(11387));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, c.b11388, p.Enabled(11388));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, c.b11377, p.Enabled(11378));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, c.b11389, p.Enabled(11389));
            CPPUNIT_ASSERT_MESSAGE(strView, !p.Ticked(11389));
        }
    }

    // A saved view of the employee table writes its own record; the rule reads view type 6.
    void testFavouriteWritesOwnRecord()
    {
        SProject p;
        p.SetView(15, 6);
        p.Record(15).m_bGroupItem = 0;
        p.Record(6).m_bGroupItem = 0;
        const QList<SOptions> before = AllOptions(p);
        const bool bAllowed = p.Record(15).IsGroupingAllowed(6);
        CPPUNIT_ASSERT_EQUAL(bAllowed, p.Enabled(11380));
        p.Run(11380);
        CPPUNIT_ASSERT_EQUAL(1, p.Record(15).m_bGroupItem);
        CPPUNIT_ASSERT_EQUAL(0, p.Record(6).m_bGroupItem);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(bAllowed, p.Ticked(11380));
        p.pDoc->OnEditUndo();
        p.pBase = p.pDoc->m_pBase;
        CPPUNIT_ASSERT(before == AllOptions(p));
        // Selecting a figure writes the saved view's record too.
        p.SetView(15, 6);
        p.Run(11373);
        CPPUNIT_ASSERT_EQUAL(1, p.Record(15).m_nResourceView);
        CPPUNIT_ASSERT(p.Ticked(11373));
    }

    void testTaskValuesTurnGroupingOff()
    {
        SProject p;
        p.SetView(6);
        p.Record(6).m_bShowItemTaskValue = 0;
        p.Record(6).m_bGroupTask = 0;
        p.Run(11381);
        CPPUNIT_ASSERT_EQUAL(1, p.Record(6).m_bGroupTask);
        CPPUNIT_ASSERT(p.Ticked(11381));
        p.Run(11386);
        CPPUNIT_ASSERT_EQUAL(1, p.Record(6).m_bShowItemTaskValue);
        CPPUNIT_ASSERT_EQUAL(0, p.Record(6).m_bGroupTask);
        CPPUNIT_ASSERT(!p.Enabled(11381));
        p.Run(11386);
        CPPUNIT_ASSERT_EQUAL(0, p.Record(6).m_bShowItemTaskValue);
        CPPUNIT_ASSERT_EQUAL(0, p.Record(6).m_bGroupTask);
        CPPUNIT_ASSERT(p.Enabled(11381));
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), p.UndoCount());
        CPPUNIT_ASSERT(p.pDoc->IsModified());
    }

    // Choosing the figure or the values a view shows already changes nothing: no undo step,
    // the change mark as it was. Another choice is one step.
    void testChoiceShownAlreadyTakesNoStep()
    {
        const struct {
            int nView;
            unsigned nId;
            int nResourceView;
            int nAnalysisView;
            qsizetype nSteps;
        } cases[] = {
            {6, 11372, 0, 0, 0}, {6, 11373, 1, 0, 0},  {4, 11376, 6, 0, 0}, {12, 11375, 3, 0, 0},
            {17, 11378, 0, 1, 0}, {16, 11377, 0, 0, 0}, {6, 11373, 0, 0, 1}, {17, 11378, 0, 0, 1},
        };
        for (const auto& c : cases) {
            SProject p;
            p.SetView(c.nView);
            p.Record(c.nView).m_nResourceView = c.nResourceView;
            p.Record(c.nView).m_nAnalysisView = c.nAnalysisView;
            const std::string strCase = "view " + std::to_string(c.nView) + " command " + std::to_string(c.nId);
            CPPUNIT_ASSERT_MESSAGE(strCase, p.Run(c.nId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nSteps, p.UndoCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nSteps != 0, p.pDoc->IsModified());
            CPPUNIT_ASSERT_MESSAGE(strCase, p.Ticked(c.nId));
        }
    }

    void testSortCommands()
    {
        SProject p;
        p.SetView(6);
        for (const auto& s : s_sort) {
            const unsigned nId = unsigned(s[0]);
            CPPUNIT_ASSERT(p.Enabled(nId));
            const qsizetype nUndo = p.UndoCount();
            // The criterion the list has already takes no step.
            const bool bChange = p.Record(6).m_arrSortItem[s[1]] != s[2];
            CPPUNIT_ASSERT(p.Run(nId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nId), s[2], p.Record(6).m_arrSortItem[s[1]]);
            CPPUNIT_ASSERT_EQUAL(nUndo + (bChange ? 1 : 0), p.UndoCount());
            CPPUNIT_ASSERT(p.Ticked(nId));
        }
        // The ids between the blocks have no handler.
        for (const unsigned nId : {11324u, 11329u, 11334u, 11339u, 11344u, 11349u, 11357u, 11358u, 11359u, 11365u})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), !p.Run(nId));
    }

    // The export from an employee table grouped by task: a workbook, grouping back on, no
    // undo step, the modified flag untouched, the sub-item flags back.
    void testExportKeepsHistoryAndFlags()
    {
        SProject p(4);
        QList<CTask*> tasks;
        for (CTask* pTask : p.pBase->m_pMainPack->m_tasks)
            tasks.append(pTask);
        tasks[1]->m_bSubItem = 1;
        p.fx.View()->ChangeControl(6);
        QCoreApplication::processEvents();
        p.Record(6).m_bGroupTask = 1;
        p.pBase->m_pCommandHistory->ClearUndo();
        p.pDoc->SetModifiedFlag(false);
        p.fx.RetakePanel();
        const QByteArray before = p.Bytes();
        QTemporaryDir dir;
        const bool bSavedDialogs = g_bTestModeDialogs;
        const int nSavedDelay = g_nTestModeDialogDelayMs;
        const int nSavedOk = g_nTestModeDialogOk;
        g_bTestModeDialogs = true;
        g_nTestModeDialogDelayMs = 0;
        g_nTestModeDialogOk = 1;
        CUnattendedAnswers::PushPath(dir.filePath(QStringLiteral("employees")));
        p.Run(11389);
        g_bTestModeDialogs = bSavedDialogs;
        g_nTestModeDialogDelayMs = nSavedDelay;
        g_nTestModeDialogOk = nSavedOk;
        CPPUNIT_ASSERT(QFile::exists(dir.filePath(QStringLiteral("employees.xls"))));
        // The written workbook is named in the status bar.
        CPPUNIT_ASSERT_EQUAL(FormatResourceString(28804, dir.filePath(QStringLiteral("employees.xls"))),
                             p.fx.Frame()->GetStatusBar()->GetPaneText(CMainFrame::nIdPaneInfo));
        CPPUNIT_ASSERT_EQUAL(1, p.Record(6).m_bGroupTask);
        CPPUNIT_ASSERT_EQUAL(1, int(tasks[1]->m_bSubItem));
        CPPUNIT_ASSERT_EQUAL(0, int(tasks[0]->m_bSubItem));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), p.UndoCount());
        CPPUNIT_ASSERT(!p.pDoc->IsModified());
        CPPUNIT_ASSERT(before == p.Bytes());
    }

    void testReviewPromptNeverOnThisPlatform()
    {
        SProject p(12);
        CRecordingMessageBoxPresenter presenter;
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.fx.View(), CKalmoroView::nMsgReviewPrompt, 0, 0));
        CPPUNIT_ASSERT(presenter.m_requests.isEmpty());
    }

    // Random option and sort commands in random view types against a plain model of the
    // records; every command that the view enables and that changes its record is one undo
    // step, one that it greys runs not at all; undoing all gives every record's first options
    // again.
    void testGeneratedOptionSequences()
    {
        SProject p;
        QRandomGenerator random(110);
        const int nOriginalView = p.pBase->m_typeControl;
        const QList<SOptions> first = AllOptions(p);
        const int views[] = {4, 5, 6, 8, 9, 12, 13, 16, 17};
        const unsigned options[] = {11370, 11371, 11372, 11373, 11374, 11375, 11376,
                                    11381, 11385, 11386, 11387, 11377, 11378};
        int nSteps = 0;
        for (int n = 0; n < 80; ++n) {
            const int nView = views[random.bounded(int(std::size(views)))];
            p.SetView(nView);
            std::map<int, SOptions> expected;
            for (const int v : views)
                expected[v] = OptionsOf(p.Record(v));
            SOptions& mine = expected[nView];
            unsigned nId;
            if (random.bounded(2) == 0) {
                const auto& s = s_sort[random.bounded(int(std::size(s_sort)))];
                nId = unsigned(s[0]);
                mine.sort[s[1]] = s[2];
            } else {
                nId = options[random.bounded(int(std::size(options)))];
                switch (nId) {
                case 11372:
                    mine.nResourceView = 0;
                    break;
                case 11373:
                    mine.nResourceView = 1;
                    break;
                case 11374:
                    mine.nResourceView = 2;
                    break;
                case 11375:
                    mine.nResourceView = 3;
                    break;
                case 11370:
                    mine.nResourceView = 4;
                    break;
                case 11371:
                    mine.nResourceView = 5;
                    break;
                case 11376:
                    mine.nResourceView = 6;
                    break;
                case 11381:
                    mine.bGroupTask = mine.bGroupTask ? 0 : 1;
                    break;
                case 11385:
                    mine.bChart = mine.bChart ? 0 : 1;
                    break;
                case 11386:
                    mine.bValue = mine.bValue ? 0 : 1;
                    if (mine.bValue)
                        mine.bGroupTask = 0;
                    break;
                case 11387:
                    mine.bCapacity = mine.bCapacity ? 0 : 1;
                    break;
                case 11377:
                    mine.nAnalysis = 0;
                    break;
                case 11378:
                    mine.nAnalysis = 1;
                    break;
                default:
                    break;
                }
            }
            const bool bEnabled = p.Enabled(nId) != 0;
            if (!bEnabled)
                mine = OptionsOf(p.Record(nView));
            const bool bUnchanged = mine == OptionsOf(p.Record(nView));
            const qsizetype nUndo = p.UndoCount();
            p.Run(nId);
            // A sort by the criterion the list has already, or the figure or values shown
            // already, changes nothing and takes no step.
            const bool bStep = bEnabled && !bUnchanged;
            if (bStep)
                ++nSteps;
            CPPUNIT_ASSERT_EQUAL(nUndo + (bStep ? 1 : 0), p.UndoCount());
            for (const int v : views)
                CPPUNIT_ASSERT_MESSAGE("command " + std::to_string(nId) + " view " + std::to_string(v),
                                       expected[v] == OptionsOf(p.Record(v)));
        }
        for (int n = 0; n < nSteps; ++n)
            p.pDoc->OnEditUndo();
        p.pBase = p.pDoc->m_pBase;
        p.SetView(nOriginalView);
        CPPUNIT_ASSERT(first == AllOptions(p));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewTableZoomTest, "MainFrame");
