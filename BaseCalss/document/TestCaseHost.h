#pragma once

// The main window as a replayed test case reaches it in self-test mode: the run of the
// self-test suites that writes the report (message 1136) and the close that ends the
// process with the test result. The main frame implements it and registers itself;
// tests use a recording implementation. Without one nothing happens.
class CTestCaseHost
{
public:
    virtual ~CTestCaseHost() = default;

    // Sends 1136 to the main window: runs the self-test suites and writes the report.
    virtual void RunSelfTestSuites() = 0;
    // Posts WM_CLOSE to the main window.
    virtual void CloseMainWindow() = 0;
};

// The registered host, not owned; nullptr while none is registered.
CTestCaseHost* GetTestCaseHost();
CTestCaseHost* SetTestCaseHost(CTestCaseHost* pHost);
