#pragma once

// Program-wide values that start-up establishes (CStartupService) and the document, the
// self-test runner and the main frame read. User-interface thread only.
#include <QString>
#include <QtGlobal>

// Number of this instance among the running ones, 1 for the first.
extern int g_nInstance;
// The four parts of the executable's version, and the language of the resource module
// (1031, 1033, 1049) with its code ("de", "en", "ru" or empty).
extern quint16 g_wVersionMajor;
extern quint16 g_wVersionMinor;
extern quint16 g_wVersionBuild;
extern quint16 g_wVersionRevision;
extern quint16 g_wLanguage;
extern QString g_strLanguage;
// Started without a document and without a hand-over from another instance.
extern bool g_bFirstStart;
// The self-test run: registry name, report path and performance limit of the command line.
extern QString g_strTestRegistry;
extern QString g_strTestReport;
extern int g_nPerformanceLimit;
// Result of a replayed test case (0 passed, 1 failed), the exit code in self-test mode.
extern int g_nTestResult;
// The last command the main view routed (not 11280, 11313, 11316), for test cases.
extern int g_nLastCommandId;
