// The GUI suite's fixture and view tests (the dialog tests: GUITestCaseDialogs.cpp; the
// column-width audit: GUITestCaseColumns.cpp).
#include "BaseTestCase/GUITestCase.h"

#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseTestCase/SelfTestEnd.h"
#include "BaseTestCase/SelfTestServerDocument.h"
#include "BaseTestCase/SimulationTestCase.h"
#include "BaseTestCase/SweepStride.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "dialogs/SuperDialog.h"
#include "foundation/CommandTrail.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

#include <functional>

namespace
{
constexpr unsigned nMsgChangeControl = 1025;    // WM_USER + 1
constexpr unsigned nMsgDialogInfo = 1039;       // WM_USER + 15
constexpr unsigned nMsgDebugItem = 1074;        // WM_USER + 50
constexpr unsigned nMsgDebugMouse = 1124;       // WM_USER + 100
constexpr unsigned nIdExpandAll = 10544;
constexpr unsigned nIdCollapseAll = 10546;
constexpr unsigned nContextCategoryFirst = 28000;
constexpr int nMouseSteps = 30;
constexpr int nDebugRows = 5;

// One round of the event loop: what is waiting, or, when nothing is, the next event to come
// (a short timer makes sure one comes).
void PumpOneMessage()
{
    CSelfTestEnd::CheckStep();
    QTimer::singleShot(50, [] {});
    if (QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance())
        pDispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
}

void ShowAllPanelPages()
{
    if (g_pSuperDialog)
        g_pSuperDialog->ShowAllPage();
}
} // namespace

void CGUITestCase::setUp()
{
    m_bFullWalk = CSweepStride(2).IsFull();
    if (SelfTestServerDocument::IsCurrentDocumentEmpty()) {
        const QString strName = QString::fromUtf16(pszProjectName);
        const int nProjectId = SelfTestServerDocument::FindProjectId(strName);
        if (nProjectId == -1)
            CPPUNIT_FAIL(SelfTestServerDocument::DescribeMissing(u"Projekt", strName).toStdString());
        const QString strReference =
            FormatSisDocumentReference(g_strWebUrl, SisKindProject, g_nClientId, nProjectId, strName, 1, 0, 0, -1,
                                       -1, 0, 1);
        SelfTestServerDocument::OpenHereOrNew(strReference);
    }
    CSimulationTestCase::PumpMessages();
    m_pMainFrame = CSimulationTestCase::FindMainFrame();
    m_pKalmoroView = m_pMainFrame ? m_pMainFrame->GetActiveView() : nullptr;
    m_pKalmoroDoc = m_pMainFrame ? dynamic_cast<CKalmoroDoc*>(m_pMainFrame->GetActiveDocument()) : nullptr;
}

void CGUITestCase::AssertServerProject()
{
    CPPUNIT_ASSERT_MESSAGE("m_pKalmoroDoc->m_nProjectId != -1", m_pKalmoroDoc && m_pKalmoroView);
    CPPUNIT_ASSERT(m_pKalmoroDoc->m_nProjectId != -1);
}

CGUITestCase::CommandTable CGUITestCase::GetCommandTable(int nViewType)
{
    const QList<unsigned> tail[] = {{11370, 11371, 11372, 11373}, {11380, 11380}, {11385, 11385},
                                    {11386, 11386}, {11387, 11387}};
    CommandTable table;
    if (nViewType == 2) {
        table[0] = {11172, 11173};
        return table;
    }
    const bool bResourceTable = (nViewType >= 4 && nViewType <= 9) || nViewType == 12 || nViewType == 13;
    if (!bResourceTable)
        return table;
    table[0] = {11388, 11388};
    table[1] = nViewType == 7 ? QList<unsigned>{11172, 11173, 11171} : QList<unsigned>{11173, 11171};
    for (int i = 0; i < 5; ++i)
        table[2 + i] = tail[i];
    return table;
}

CGUITestCase::SWalkCount CGUITestCase::CountWalk(const CommandTable& table, bool bFull)
{
    SWalkCount count;
    std::function<void(int)> walk = [&](int nDepth) {
        const auto it = table.constFind(nDepth);
        if (it == table.constEnd()) {
            ++count.nLeaves;
            return;
        }
        for (qsizetype i = 0; i < it->size(); ++i) {
            ++count.nPresses;
            if (bFull || i == 0)
                walk(nDepth + 1);
        }
    };
    walk(0);
    return count;
}

void CGUITestCase::SendCommand(unsigned nCommand)
{
    SendWindowMessage(m_pKalmoroView, WM_COMMAND, nCommand, 0);
    CSimulationTestCase::PumpMessages();
}

void CGUITestCase::SwitchView(int nViewType)
{
    SendWindowMessage(m_pKalmoroView, nMsgChangeControl, quintptr(nViewType), 0);
    PumpOneMessage();
}

void CGUITestCase::ExerciseControl(int nViewType)
{
    const CommandTable table = GetCommandTable(nViewType);
    CSimulationTestCase::PumpMessages();
    SendWindowMessage(m_pKalmoroView, nMsgChangeControl, quintptr(nViewType), 0);
    m_pMainFrame->ShowViewContextCategory(nContextCategoryFirst + unsigned(nViewType));
    PumpOneMessage();
    if (nViewType == 2 || nViewType == 3 || nViewType == 16 || nViewType == 17) {
        SendCommand(nIdCollapseAll);
        SendCommand(nIdExpandAll);
        ExerciseCommands(table, 0, 0);
        return;
    }
    const bool bResourceTable = (nViewType >= 4 && nViewType <= 9) || nViewType == 12 || nViewType == 13;
    if (!bResourceTable)
        return;
    // The bounded run walks the commands on the view's first structure; the full run on each.
    bool bFirst = true;
    for (int nStructure : CStructureHelper::Instance().GetViewStructures(nViewType)) {
        SendCommand(unsigned(CStructureHelper::nMenuBuiltIn + nStructure));
        SendCommand(nIdCollapseAll);
        SendCommand(nIdExpandAll);
        if (m_bFullWalk || bFirst)
            ExerciseCommands(table, 0, 0);
        bFirst = false;
    }
    ColumnVisibilityPass(nViewType);
}

void CGUITestCase::ColumnVisibilityPass(int nViewType)
{
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    if (!pBase || !pBase->m_pMainPack || nViewType < 0 || nViewType >= CConfig::nControls)
        return;
    auto layout = [pBase, nViewType]() -> CControlConfig& {
        return pBase->m_pMainPack->m_config.Get().m_arrControlConfig[nViewType];
    };
    const QString strKept = layout().m_strColumnVisibles;
    SwitchView(0);
    QString strAll = strKept;
    strAll.replace(u'0', u'1');
    layout().m_strColumnVisibles = strAll;
    SwitchView(nViewType);
    SwitchView(0);
    layout().m_strColumnVisibles = strKept;
    SwitchView(nViewType);
}

void CGUITestCase::ExerciseCommands(const CommandTable& table, int nDepth, int nIndexSum)
{
    const auto it = table.constFind(nDepth);
    if (it != table.constEnd()) {
        const QList<unsigned> commands = *it;
        for (qsizetype i = 0; i < commands.size(); ++i) {
            SendCommand(commands[i]);
            if (m_bFullWalk || i == 0)
                ExerciseCommands(table, nDepth + 1, nIndexSum + int(i));
        }
        return;
    }
    if (nIndexSum == 0)
        SweepLeaf();
    g_szCommandHistory[0] = u'*';
    g_szCommandHistory[1] = 0;
}

// The simulated mouse over the chart pane, the first rows of the list pane and the project
// information, each followed by every page of the properties panel.
void CGUITestCase::SweepLeaf()
{
    for (int i = 0; i <= nMouseSteps; ++i) {
        SendWindowMessage(m_pKalmoroView, nMsgDebugMouse, quintptr(i), nMouseSteps);
        CSimulationTestCase::PumpMessages();
        ShowAllPanelPages();
    }
    for (int i = 0; i < nDebugRows; ++i) {
        SendWindowMessage(m_pKalmoroView, nMsgDebugItem, quintptr(i), 0);
        CSimulationTestCase::PumpMessages();
        ShowAllPanelPages();
    }
    SendWindowMessage(m_pKalmoroView, nMsgDialogInfo, 0, 0);
    CSimulationTestCase::PumpMessages();
    ShowAllPanelPages();
}

#define VELM_GUI_VIEW_TEST(name, type)                                                                                 \
    void CGUITestCase::name()                                                                                          \
    {                                                                                                                  \
        AssertServerProject();                                                                                         \
        ExerciseControl(type);                                                                                         \
    }

VELM_GUI_VIEW_TEST(testGUIPert, 0)
VELM_GUI_VIEW_TEST(testGUIGanttTechnology, 1)
VELM_GUI_VIEW_TEST(testGUIGanttBase, 2)
VELM_GUI_VIEW_TEST(testGUIGanttAnalysisTime, 3)
VELM_GUI_VIEW_TEST(testGUIGanttAnalysisVolume, 16)
VELM_GUI_VIEW_TEST(testGUIGanttAnalysisCost, 17)
VELM_GUI_VIEW_TEST(testGUITableEmployeeRole, 4)
VELM_GUI_VIEW_TEST(testGUITableTeam, 5)
VELM_GUI_VIEW_TEST(testGUITableEmployee, 6)
VELM_GUI_VIEW_TEST(testGUITableMaterial, 7)
VELM_GUI_VIEW_TEST(testGUITableMachineRole, 8)
VELM_GUI_VIEW_TEST(testGUITableMachine, 9)
VELM_GUI_VIEW_TEST(testGUICapacityEmployee, 12)
VELM_GUI_VIEW_TEST(testGUICapacityMachine, 13)

#undef VELM_GUI_VIEW_TEST

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGUITestCase, "GUI");
