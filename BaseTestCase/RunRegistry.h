#pragma once

#include <QString>

// Runs every test of the named suite registry ("Regression" when the name is empty) with the
// result collector, the brief progress listener and the timing listener in this order; the
// timing tree and totals go to standard output, the failures to standard error. With a report
// path, writes the XML report (UTF-8) with the timing elements there. Sets the self-closing
// modes of dialogs and sheets for the length of the run.
//
// Returns the exit code of a self-test run: 0 when every test passed; bit 0 when a test failed
// or erred, or a replayed test case failed (g_nTestResult), or a termination signal ended the
// run (SelfTestEnd.h); bit 1 when the registry is unknown
// or holds no test, or the report cannot be written, or the registry's suites read the test
// data and its folder is not found (then nothing runs); each with a message on standard error.
int RunRegistry(const QString& strRegistry, const QString& strReportPath);
