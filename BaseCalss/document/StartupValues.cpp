#include "BaseCalss/document/StartupValues.h"

int g_nInstance = 1;
quint16 g_wVersionMajor = 0;
quint16 g_wVersionMinor = 0;
quint16 g_wVersionBuild = 0;
quint16 g_wVersionRevision = 0;
quint16 g_wLanguage = 1033;
QString g_strLanguage;
bool g_bFirstStart = true;
QString g_strTestRegistry;
QString g_strTestReport;
int g_nPerformanceLimit = 0;
int g_nTestResult = 0;
int g_nLastCommandId = 0;
