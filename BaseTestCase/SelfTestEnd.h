#pragma once

// The end of a self-test run from outside. A termination signal (SIGTERM, SIGHUP) that
// arrives while the run goes on stops the current test at its next step (CheckStep, called
// where the suites pump events, perform a command or move on to the next point of a sweep)
// with an error that says the run was ended, and no further test starts. The run's report
// then carries the note "ended". One object per run, a listener of its result.
#include <cppunit/TestListener.h>

#include <QString>

namespace CppUnit
{
class TestResult;
}

class CSelfTestEnd : public CppUnit::TestListener
{
public:
    explicit CSelfTestEnd(CppUnit::TestResult& result);

    // Whether a termination signal has arrived.
    static bool IsRequested();
    // "the run was ended by SIGTERM" (or SIGHUP).
    static QString Text();
    // Fails the running test with Text() once a termination signal has arrived; once per run,
    // so that a test's clean-up still runs its own steps.
    static void CheckStep();

    void endTest(CppUnit::Test* pTest) override;

private:
    CppUnit::TestResult& m_result;
};
