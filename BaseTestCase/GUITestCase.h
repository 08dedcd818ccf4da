#pragma once

// The GUI suite: drives the running program's user interface on the integration server's
// project "GUI". Set-up opens the project once per run; the view tests switch the main view
// to every view type and press its commands; the dialog tests open the program's dialogs,
// sheets and wizards as its commands do, each closing itself in the unattended mode with
// Cancel; the last test audits the column widths every self-closing dialog recorded.
//
// Bounded by default: every resource structure of a view is shown, collapsed and expanded, and
// the view's command table is walked on its first structure pressing every command once (the
// first command of each list leads on to the next depth); VELM_SELFTEST_SWEEP=full walks every
// combination on every structure. Everything runs on the user-interface thread.
#include <cppunit/TestCase.h>
#include <cppunit/extensions/HelperMacros.h>

#include <QList>
#include <QMap>

class CKalmoroDoc;
class CKalmoroView;
class CMainFrame;

class CGUITestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CGUITestCase);
    CPPUNIT_TEST(testGUIPert);
    CPPUNIT_TEST(testGUIGanttTechnology);
    CPPUNIT_TEST(testGUIGanttBase);
    CPPUNIT_TEST(testGUIGanttAnalysisTime);
    CPPUNIT_TEST(testGUIGanttAnalysisVolume);
    CPPUNIT_TEST(testGUIGanttAnalysisCost);
    CPPUNIT_TEST(testGUITableEmployeeRole);
    CPPUNIT_TEST(testGUITableTeam);
    CPPUNIT_TEST(testGUITableEmployee);
    CPPUNIT_TEST(testGUITableMaterial);
    CPPUNIT_TEST(testGUITableMachineRole);
    CPPUNIT_TEST(testGUITableMachine);
    CPPUNIT_TEST(testGUICapacityEmployee);
    CPPUNIT_TEST(testGUICapacityMachine);
    CPPUNIT_TEST(testGUIDialogBase);
    CPPUNIT_TEST(testGUIDialogSupper);
    CPPUNIT_TEST(testGUIDialogResource);
    CPPUNIT_TEST(testGUIDialogImport);
    CPPUNIT_TEST(testGUIDialogDB);
    CPPUNIT_TEST(testGUIDialogControl);
    CPPUNIT_TEST(testGUIColumnWidth);
    CPPUNIT_TEST_SUITE_END();

public:
    // Command lists by depth; a command listed twice is a toggle pressed into both states.
    using CommandTable = QMap<int, QList<unsigned>>;

    void setUp() override;

    void testGUIPert();
    void testGUIGanttTechnology();
    void testGUIGanttBase();
    void testGUIGanttAnalysisTime();
    void testGUIGanttAnalysisVolume();
    void testGUIGanttAnalysisCost();
    void testGUITableEmployeeRole();
    void testGUITableTeam();
    void testGUITableEmployee();
    void testGUITableMaterial();
    void testGUITableMachineRole();
    void testGUITableMachine();
    void testGUICapacityEmployee();
    void testGUICapacityMachine();
    void testGUIDialogBase();
    void testGUIDialogSupper();
    void testGUIDialogResource();
    void testGUIDialogImport();
    void testGUIDialogDB();
    void testGUIDialogControl();
    void testGUIColumnWidth();

    // The command table of a view type.
    static CommandTable GetCommandTable(int nViewType);
    // The presses and leaves of a walk over the table: every combination when bFull, else
    // every command once with the first of each list leading on.
    struct SWalkCount {
        int nPresses = 0;
        int nLeaves = 0;
    };
    static SWalkCount CountWalk(const CommandTable& table, bool bFull);

    // The name of the project the set-up opens.
    static constexpr const char16_t* pszProjectName = u"GUI";

private:
    void ExerciseControl(int nViewType);
    void ExerciseCommands(const CommandTable& table, int nDepth, int nIndexSum);
    void SweepLeaf();
    void SendCommand(unsigned nCommand);
    void SwitchView(int nViewType);
    void ColumnVisibilityPass(int nViewType);
    void AssertServerProject();

    void OpenDialogBase();
    void OpenDialogSupper();
    void OpenDialogResource();
    void OpenDialogImport();
    void OpenDialogDB();
    void OpenDialogControl();

    CMainFrame* m_pMainFrame = nullptr;
    CKalmoroView* m_pKalmoroView = nullptr;
    CKalmoroDoc* m_pKalmoroDoc = nullptr;
    bool m_bFullWalk = false;
};
