#include "foundation/UnattendedMode.h"

bool g_bTestModeDialogs = false;
bool g_bTestModeSheets = false;
int g_nTestModeDialogOk = 0;
int g_nTestModeSheetOk = 0;
int g_nTestModeDialogDelayMs = 2000;
int g_nTestModeSheetDelayMs = 1000;
int g_nTestModeSheetPauseMs = 500;
bool g_bSelfTestRun = false;
