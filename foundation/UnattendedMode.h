#pragma once

// Switches of the unattended (self-test) mode, in which dialogs, message boxes and
// property sheets answer or advance themselves on timers. The start-up, the self-test
// run and the suites set them; the dialog bases and the message box read them.
// User-interface thread only.

// Dialogs and message boxes close themselves.
extern bool g_bTestModeDialogs;
// Property sheets advance and close themselves.
extern bool g_bTestModeSheets;
// How many more self-closing dialogs end with OK; at 0 and below they end with Cancel.
extern int g_nTestModeDialogOk;
// The same for property sheets.
extern int g_nTestModeSheetOk;
// Delays of the unattended mode in milliseconds, settable so that the suites and the MCP
// tools run dialogs without waiting: a dialog ends after the first, a sheet advances or
// ends after the second, and pauses for the third before it presses Next.
extern int g_nTestModeDialogDelayMs;
extern int g_nTestModeSheetDelayMs;
extern int g_nTestModeSheetPauseMs;
// A self-test run is going on inside the program (its run function sets it). A termination
// signal then only stops the run at its next step; the program ends once the run is over.
extern bool g_bSelfTestRun;
