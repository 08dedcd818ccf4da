// Child process of the crash handler tests: it installs the handler as the program does,
// runs three commands into the trail and then faults as asked.
//   segv               writes through a null pointer on the main thread
//   thread-throw       an exception leaves a worker thread
//   fault-in-handler   like segv, and the handler faults again right after its first line
#include "foundation/CommandTrail.h"
#include "foundation/CrashHandler.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace
{
CXCrashHandler g_crashHandler;

const std::uint16_t g_nBuild = 627;
const std::uint16_t g_nRevision = 3;
const std::uint16_t g_nLanguage = 1031;
const std::uint16_t g_nView = 2;

int* volatile g_pNothing = nullptr;

void WriteThroughNull()
{
    *g_pNothing = 1;
}

void RunWorker()
{
    throw std::runtime_error("planted on a worker");
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fputs("usage: velmcrashchild segv|thread-throw|fault-in-handler\n", stderr);
        return 2;
    }
    CXCrashHandler::SetProgramValues(&g_nBuild, &g_nRevision, &g_nLanguage, &g_nView);
    RecordLastDialog(7);
    AddCommandToHistory(23201);
    AddCommandToHistory(23236);
    AddCommandToHistory(23317);
    if (std::strcmp(argv[1], "segv") == 0) {
        WriteThroughNull();
    } else if (std::strcmp(argv[1], "thread-throw") == 0) {
        std::thread worker(RunWorker);
        worker.join();
    } else if (std::strcmp(argv[1], "fault-in-handler") == 0) {
        CXCrashHandler::SetProbeAfterFirstLine(WriteThroughNull);
        WriteThroughNull();
    }
    return 3;
}
