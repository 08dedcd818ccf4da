// The whole process as a user meets it: a process of its own started for each project file,
// timed from the start through the pool load, the open of the project (reading the file and
// building the tree, the repairs and the load preparation with its forward pass), a
// reschedule (the forward and backward pass command, bracket and undo snapshot included) and
// the write of the project to a new file. Printed beside the time: the page faults (minor and
// major) and the peak resident memory (getrusage of the process), per phase and for the whole.
// The projects are the document benchmarks' (BenchDocumentProject.h): the plain one (tasks
// of one working day, no assignments) and the realistic one (tasks from hours to months,
// milestones, fixed dates, a part-time calendar, employees, roles and machines on most
// tasks), each written first by a process of its own (not timed). The teardown after the write
// is left out: the measured process ends right after it.
// Pass task counts as arguments (default 100000 1000000; a million tasks takes several GB
// and minutes); --plain or --realistic runs only that project.
#include "BaseCalss/document/ProgramState.h"
#include "BenchDocumentProject.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace
{

const auto g_tStart = std::chrono::steady_clock::now();

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The process's own usage: minor and major faults and peak resident memory in MB.
struct SUsage {
    long long nMinor = 0;
    long long nMajor = 0;
    double dPeakMb = 0.0;
    double dCpu = 0.0;
};

SUsage Usage(const rusage& usage)
{
    SUsage result;
    result.nMinor = usage.ru_minflt;
    result.nMajor = usage.ru_majflt;
    result.dPeakMb = double(usage.ru_maxrss) / 1024.0;
    result.dCpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return result;
}

SUsage OwnUsage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Usage(usage);
}

bool LoadPool(const QString& strPool)
{
    QFile file(strPool);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (!g_reference.m_pXmlDocument.LoadXml(QString::fromUtf8(file.readAll())))
        return false;
    g_reference.BuildCaches();
    g_nSourceHandOver = 0;
    return true;
}

// Writes the generated project of nTasks to the path.
int GenerateChild(const QString& strPath, const QString& strPool, int nTasks, bool bRealistic)
{
    if (!LoadPool(strPool)) {
        std::fprintf(stderr, "pool not loaded\n");
        return 1;
    }
    CKalmoroDoc doc;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    Generate(pMain, &g_reference, nTasks, bRealistic);
    pMain->m_nId = 0;
    pMain->InvalidateIndex();
    pMain->RebuildTime(3, true);
    if (!doc.OnSaveDocument(strPath)) {
        std::fprintf(stderr, "project not written\n");
        return 1;
    }
    std::fflush(stdout);
    std::_Exit(0);
}

// The measured process: each phase's time, faults and peak memory on one line.
int RunChild(const QString& strPath, const QString& strPool, const QString& strOut)
{
    SUsage last{};
    auto tLast = g_tStart;
    const auto phase = [&](const char* pszName) {
        const auto tNow = std::chrono::steady_clock::now();
        const SUsage now = OwnUsage();
        std::printf("    %-34s %8.2f s %12lld minor %8lld major %10.0f MB peak, cpu %.2f s\n", pszName,
                    Seconds(tLast, tNow), now.nMinor - last.nMinor, now.nMajor - last.nMajor, now.dPeakMb,
                    now.dCpu - last.dCpu);
        std::fflush(stdout);
        last = now;
        tLast = tNow;
    };
    if (!LoadPool(strPool)) {
        std::fprintf(stderr, "pool not loaded\n");
        return 1;
    }
    phase("start and pool");
    CKalmoroDoc doc;
    if (!doc.OnOpenDocument(strPath)) {
        std::fprintf(stderr, "project not opened\n");
        return 1;
    }
    phase("open (read, build, prepare)");
    doc.BuildRightTime(doc.m_pBase->m_pMainPack);
    phase("reschedule (forward and backward)");
    if (!doc.OnSaveDocument(strOut)) {
        std::fprintf(stderr, "project not written\n");
        return 1;
    }
    phase("write");
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs this program with the arguments; its exit status and usage.
bool Spawn(const std::vector<std::string>& args, rusage& usage)
{
    std::vector<char*> argv;
    for (const std::string& strArg : args)
        argv.push_back(const_cast<char*>(strArg.c_str()));
    argv.push_back(nullptr);
    pid_t nPid = 0;
    if (posix_spawn(&nPid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int nStatus = 0;
    if (wait4(nPid, &nStatus, 0, &usage) != nPid)
        return false;
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const std::string strMode = argc > 1 ? argv[1] : "";
    if (strMode == "--generate" && argc == 6)
        return GenerateChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]),
                             std::string(argv[5]) == "realistic");
    if (strMode == "--run" && argc == 5)
        return RunChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        QString::fromLocal8Bit(argv[4]));

    std::vector<int> sizes;
    std::vector<bool> kinds{false, true};
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        if (strArg == "--plain")
            kinds = {false};
        else if (strArg == "--realistic")
            kinds = {true};
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {100000, 1000000};
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    struct SRow {
        int nTasks;
        bool bRealistic;
        long long nBytes;
        double dSeconds;
        SUsage usage;
    };
    std::vector<SRow> rows;
    for (const int nTasks : sizes) {
        for (const bool bRealistic : kinds) {
            const QString strPool = folder.filePath(QStringLiteral("pool.xml"));
            const QString strPath = folder.filePath(QStringLiteral("project.kpj"));
            const QString strOut = folder.filePath(QStringLiteral("written.kpj"));
            {
                QFile file(strPool);
                const QByteArray xml = MakePool(bRealistic)->m_pXmlDocument.GetXml().toUtf8();
                if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size()) {
                    std::fprintf(stderr, "pool not written\n");
                    return 1;
                }
            }
            const std::string strKind = ProjectKindName(bRealistic);
            rusage usage{};
            const auto tGenerate = std::chrono::steady_clock::now();
            if (!Spawn({"velm_process_bench", "--generate", strPath.toStdString(), strPool.toStdString(),
                        std::to_string(nTasks), strKind},
                       usage)) {
                std::fprintf(stderr, "the %s project of %d tasks was not written\n", strKind.c_str(), nTasks);
                return 1;
            }
            const long long nBytes = QFile(strPath).size();
            std::printf("%s project of %d tasks: file of %lld bytes, written in %.1f s\n", strKind.c_str(), nTasks,
                        nBytes, Seconds(tGenerate, std::chrono::steady_clock::now()));
            std::fflush(stdout);
            const auto tRun = std::chrono::steady_clock::now();
            if (!Spawn(
                    {"velm_process_bench", "--run", strPath.toStdString(), strPool.toStdString(), strOut.toStdString()},
                    usage)) {
                std::fprintf(stderr, "the %s project of %d tasks failed\n", strKind.c_str(), nTasks);
                return 1;
            }
            rows.push_back({nTasks, bRealistic, nBytes, Seconds(tRun, std::chrono::steady_clock::now()), Usage(usage)});
            const SRow& row = rows.back();
            std::printf("    %-34s %8.2f s %12lld minor %8lld major %10.0f MB peak, cpu %.2f s\n", "whole process",
                        row.dSeconds, row.usage.nMinor, row.usage.nMajor, row.usage.dPeakMb, row.usage.dCpu);
            std::fflush(stdout);
            QFile::remove(strPath);
            QFile::remove(strOut);
        }
    }
    std::printf("%10s %10s %12s %10s %10s %12s %10s %10s %12s\n", "tasks", "project", "file_bytes", "total_s", "cpu_s",
                "minor_flt", "major_flt", "peak_MB", "KB_per_task");
    for (const SRow& row : rows)
        std::printf("%10d %10s %12lld %10.2f %10.2f %12lld %10lld %10.0f %12.2f\n", row.nTasks,
                    ProjectKindName(row.bRealistic), row.nBytes, row.dSeconds, row.usage.dCpu, row.usage.nMinor,
                    row.usage.nMajor, row.usage.dPeakMb, row.usage.dPeakMb * 1024.0 / row.nTasks);
    return 0;
}
