#include "foundation/UnattendedMode.h"

bool g_bTestModeDialogs = false;
bool g_bTestModeSheets = false;
int g_nTestModeDialogOk = 0;
int g_nTestModeSheetOk = 0;
