#include "BaseTestCase/SelfTestWindowRun.h"

#include "BaseCalss/document/StartupValues.h"
#include "BaseTestCase/RunRegistry.h"
#include "BaseTestCase/SelfTestEnd.h"
#include "Main/MainFrm.h"
#include "foundation/UnattendedMode.h"

#include <QMetaObject>

void ApplySelfTestDelays()
{
    bool bNumber = false;
    const int nDelay = qEnvironmentVariableIntValue("VELM_SELFTEST_DELAY_MS", &bNumber);
    if (!bNumber || nDelay < 0 || nDelay > 60000)
        return;
    g_nTestModeDialogDelayMs = nDelay;
    g_nTestModeSheetDelayMs = nDelay / 2;
    g_nTestModeSheetPauseMs = nDelay / 4;
}

void RunSelfTestsAndClose(QWidget* pMainWindow)
{
    ApplySelfTestDelays();
    g_nTestResult |= RunRegistry(g_strTestRegistry, g_strTestReport);
    // Closed through the ordinary close once the message that started the run is done; a run
    // ended by a signal leaves the end to the program's termination watch.
    if (pMainWindow != nullptr && !CSelfTestEnd::IsRequested())
        QMetaObject::invokeMethod(pMainWindow, &QWidget::close, Qt::QueuedConnection);
}

void RunSelfTestsInWindow(CMainFrame* pFrame)
{
    RunSelfTestsAndClose(pFrame);
}
