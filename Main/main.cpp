// The program: the application object brings it up, the event loop runs it, and the
// application takes it down and gives the exit code.
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseTestCase/SelfTestWindowRun.h"
#include "Main/KalmoroApp.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrameTestCaseHost.h"
#include "Main/StartupHooks.h"
#include "Main/TerminationWatch.h"
#include "Main/UpdateCheck.h"
#include "Main/VelmoraxApplication.h"
#include "foundation/CrashHandler.h"
#include "foundation/StartPhases.h"
#include "platform/HugePageHeap.h"

namespace
{
// Armed while static objects are built, so that a fault from the first line on is reported.
CXCrashHandler g_crashHandler;
} // namespace

int main(int argc, char** argv)
{
    CHugePageHeap::RestartIfUseful(argv);
    CStartPhases::StartClock();
    CVelmoraxApplication application(argc, argv);
    CXCrashHandler::SetProgramValues(&g_nBuildNumber, &g_wVersionRevision, &g_nLanguageId, &g_nLastView);
    CXCrashHandler::Prepare();
    GetStartupHooks().CheckUpdate = OnCheckUpdate;
    GetStartupHooks().RunSelfTests = RunSelfTestsInWindow;
    ApplySelfTestDelays();
    CKalmoroApp app;
    // A replayed test case runs the suites and closes the window through the frame.
    CMainFrameTestCaseHost testCaseHost([&app] { return app.GetMainFrame(); });
    SetTestCaseHost(&testCaseHost);
    int nCode = 0;
    if (app.InitInstance(application.arguments().mid(1))) {
        CTerminationWatch watch(app);
        nCode = application.exec();
    }
    const int nExit = app.ExitInstance(nCode);
    SetTestCaseHost(nullptr);
    return nExit;
}
