#include "foundation/McpCallState.h"

int g_bMcpCallRunning = 0;
int g_bMcpDialogRecording = 0;
int g_bSuppressMessageBoxes = 0;
QString g_strCommandMessages;
QStringList g_strlstMcpUnshownBoxes;
