#pragma once

// Start-up and frame steps whose subsystems are not part of the program yet. Each is a
// replaceable function with the behaviour the program has without that subsystem; the
// subsystem's owner sets its own at start-up (before CKalmoroApp::InitInstance).
//
//   LoadResourcePoolAtStart   the resource pool at start; false stops the start
//                             (MainFrmPool.h: the server client's pool or the pool file).
//   RunSelfTests              message 1136: the self-test suites of the command line, run
//                             to their end; without it the run reports failure.
//   CheckUpdate               message 1141: the update check; nothing without it.
//   ReloadGlobalPortfolio     message 1121: the program-wide portfolio (MainFrmPool.h).
#include <functional>

class CMainFrame;

struct SStartupHooks {
    std::function<bool()> LoadResourcePoolAtStart;
    std::function<void(CMainFrame*)> RunSelfTests;
    std::function<void(CMainFrame*)> CheckUpdate;
    std::function<void(CMainFrame*, bool)> ReloadGlobalPortfolio;
};

// The program's hooks, filled with the defaults above.
SStartupHooks& GetStartupHooks();
