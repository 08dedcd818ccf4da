#pragma once

#include <QString>

class CMainFrame;
class QWidget;

// The frame's self-test message (1136): runs the registry of the command line
// (g_strTestRegistry, "Regression" when empty) inside the running program through
// RunRegistry, with the report of g_strTestReport, adds its exit code to the program's
// (g_nTestResult) and then closes the main window, which ends the program (after a run ended
// by a termination signal the program's termination watch ends it instead).
void RunSelfTestsInWindow(CMainFrame* pFrame);
// The same for any main window.
void RunSelfTestsAndClose(QWidget* pMainWindow);

// The delays of the unattended mode for a self-test run. The environment variable
// VELM_SELFTEST_DELAY_MS, when it holds a number from 0 to 60000, sets the dialog delay to it
// and the sheet's delay and pause to a half and a quarter of it (the default proportions
// 2,000, 1,000 and 500 ms); otherwise the delays stay as they are.
void ApplySelfTestDelays();
