#pragma once

// The main frame as a replayed test case reaches it: the run of the self-test suites with
// the report (the frame's message 1136, run to its end) and the close that ends the program
// with the test result (queued, so that the replay's own message finishes first). It asks
// for the frame when it is used; without one it does nothing. The program registers one for
// its whole run.
#include "BaseCalss/document/TestCaseHost.h"

#include <functional>
#include <utility>

class CMainFrame;

class CMainFrameTestCaseHost : public CTestCaseHost
{
public:
    explicit CMainFrameTestCaseHost(std::function<CMainFrame*()> getFrame) : m_getFrame(std::move(getFrame)) {}

    void RunSelfTestSuites() override;
    void CloseMainWindow() override;

private:
    std::function<CMainFrame*()> m_getFrame;
};
