// The stand-in integration server for the tests, run as its own process:
//   velmsis [--lifetime SECONDS] [--seeds FOLDER] [--idle SECONDS]
// Users come from the environment: SIS_STANDIN_USERS="login:password:Display name;...".
// With --seeds the server holds the seeds of the folder (tests/data/server/seeds) instead of
// its built-in seed (SIS_STANDIN_SEEDS=FOLDER in the environment does the same); the
// environment then gives the passwords of the users the seeds name. --idle sets how long a
// connection may send nothing before the server closes it (10 s unless given).
// Prints "port <listener port> fault <fault port> full <full port>" as its first line, then serves on
// 127.0.0.1 until its standard input closes (the test that started it has ended) or its
// lifetime (600 s unless given) is over.
#include "SisFaultPort.h"
#include "SisStandIn.h"

#include <malloc.h>
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <sstream>
#include <string>
#include <thread>

namespace
{
constexpr int kMallocArenas = 8;
constexpr size_t kThreadStackBytes = 2 * 1024 * 1024;

void AddUsers(CSisStandIn& server, const char* pszUsers)
{
    std::stringstream users(pszUsers ? pszUsers : "");
    for (std::string strUser; std::getline(users, strUser, ';');) {
        const size_t nFirst = strUser.find(':');
        const size_t nSecond = nFirst == std::string::npos ? nFirst : strUser.find(':', nFirst + 1);
        if (nSecond == std::string::npos)
            continue;
        server.AddUser(strUser.substr(0, nFirst), strUser.substr(nFirst + 1, nSecond - nFirst - 1),
                       strUser.substr(nSecond + 1));
    }
}
} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    // A thread per connection: each one's stack and heap arena are reserved address space, so
    // they are kept small enough that the listener's full table fits a limited address space
    // (without this, 64 connections take 4 GiB of reservations on a machine of many cores).
    mallopt(M_ARENA_MAX, kMallocArenas);
#if !defined(__SANITIZE_ADDRESS__)
    // (The sanitizer's frames are larger; its build keeps the default stack.)
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
        pthread_attr_setstacksize(&attributes, kThreadStackBytes);
        pthread_setattr_default_np(&attributes);
        pthread_attr_destroy(&attributes);
    }
#endif
    int nLifetime = 600;
    int nIdleSeconds = CSisHttpServer::kDefaultIdleSeconds;
    const char* pszSeeds = std::getenv("SIS_STANDIN_SEEDS");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--lifetime") == 0)
            nLifetime = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seeds") == 0)
            pszSeeds = argv[i + 1];
        else if (std::strcmp(argv[i], "--idle") == 0)
            nIdleSeconds = std::atoi(argv[i + 1]);
    }
    CSisStandIn server;
    if (pszSeeds && *pszSeeds) {
        std::string strError;
        if (!server.LoadSeeds(pszSeeds, strError)) {
            std::printf("error: %s\n", strError.c_str());
            return 1;
        }
    }
    AddUsers(server, std::getenv("SIS_STANDIN_USERS"));
    server.SetIdleSeconds(nIdleSeconds);
    const int nPort = server.Open();
    if (nPort == 0) {
        std::printf("error: no free port\n");
        return 1;
    }
    CSisFaultPort faultPort;
    faultPort.SetRedirectTarget("http://127.0.0.1:" + std::to_string(nPort) + "/api/v2/clients");
    const int nFaultPort = faultPort.Open();
    std::printf("port %d fault %d full %d\n", nPort, nFaultPort, faultPort.FullPort());
    std::fflush(stdout);

    std::promise<void> inputClosed;
    std::future<void> closed = inputClosed.get_future();
    std::thread([&inputClosed]() {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, stdin)) {
        }
        inputClosed.set_value();
    }).detach();
    // However the shutdown goes, the process ends shortly after its lifetime.
    std::thread([nLifetime]() {
        std::this_thread::sleep_for(std::chrono::seconds(nLifetime + 10));
        std::_Exit(2);
    }).detach();
    closed.wait_for(std::chrono::seconds(nLifetime));
    faultPort.Close();
    server.Close();
    std::fflush(stdout);
    std::_Exit(0);
}
