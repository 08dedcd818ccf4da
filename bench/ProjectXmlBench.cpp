// Speed of the project XML: a project of N tasks (default 10000) in N/100 sub-packs, each
// task with user fields, notes and an employee assignment, one and a half links per task,
// a machine shared by every tenth task, a baseline of 100 tasks, over a pool with a
// calendar, 50 employees and a machine. Measured separately: writing the document as a
// file (the pack element, then the serialisation to bytes) and reading it (parsing, then
// the reader). Prints one line per size and round, wall-clock and processor milliseconds (the
// processor figures are the ones a loaded machine does not inflate) and the minor page faults
// of the save and the load (the first round of a process takes its memory fresh from the
// system, later rounds mostly reuse what earlier ones freed); pass sizes as arguments.
#include "BaseCalss/formats/ProjectXml.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/SilentMode.h"
#include "foundation/XmlHelpers.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <memory>
#include <random>
#include <vector>

#include "BenchPools.h"

namespace
{

constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC

std::unique_ptr<CResourceReference> MakePool()
{
    QByteArray xml = bench::CalendarXml("08:00-12:00;13:00-17:00");
    xml += "<employee_roles max_id=\"11000\" step=\"1000\"/><teams max_id=\"11000\" step=\"1000\"/>"
           "<employees max_id=\"1200\" step=\"100\"><employee_group id=\"1100\" name=\"Staff\">";
    for (int i = 1; i <= 50; ++i)
        xml += "<employee id=\"" + QByteArray::number(1100 + i) + "\" name=\"Person " + QByteArray::number(i) +
               "\" idref_calendar=\"1\"/>";
    xml += "</employee_group></employees><materials max_id=\"11000\" step=\"1000\"/>"
           "<machine_roles max_id=\"11000\" step=\"1000\"/><machines max_id=\"1200\" step=\"100\">"
           "<machine_group id=\"1100\" name=\"Cranes\"><machine id=\"1101\" name=\"Crane\" "
           "idref_calendar=\"1\"/></machine_group>"
           "</machines><categorys max_id=\"1100\" step=\"100\"/><statuses max_id=\"1100\" step=\"100\"/>"
           "<customers max_id=\"1100\" step=\"100\"/></kalmoro_reference>";
    return bench::LoadPool(xml);
}

CTask* NewTask(CPack* pParent, qint64& nId, qint64 timeStart)
{
    CTask* pTask = new CTask;
    pTask->m_nId = nId++;
    pTask->m_nWbsCode = pParent->m_tasks.GetCount() + 1;
    pTask->m_strName = QStringLiteral("Task %1").arg(pTask->m_nId);
    pTask->m_strCode = QStringLiteral("T%1").arg(pTask->m_nId);
    pTask->m_timeStart = timeStart;
    pTask->m_timeFinish = timeStart + 9 * 3600;
    pTask->m_resource.SetDuration(8 * 3600);
    pTask->m_resource.SetLabourIntensity(8 * 3600);
    pTask->m_pParent = pParent;
    pParent->m_tasks.AddTail(pTask);
    return pTask;
}

CPack* Generate(CResourceReference* pPool, int nTasks)
{
    std::mt19937 random(10000);
    CPack* pRoot = new CPack;
    pRoot->m_nId = 1;
    pRoot->m_strName = QStringLiteral("Benchmark");
    pRoot->m_nReferenceMode = 1;
    pRoot->m_pReference = pPool;
    pRoot->m_nCalendarId = 1;
    pRoot->m_timeStart = timeProjectStart;
    pRoot->m_timeFinish = timeProjectStart + 365 * 86400;
    std::vector<CTask*> tasks;
    qint64 nId = 2;
    CPack* pPack = nullptr;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0) {
            pPack = new CPack;
            pPack->m_nId = nId++;
            pPack->m_nWbsCode = pRoot->m_packs.GetCount() + 1;
            pPack->m_strName = QStringLiteral("Package %1").arg(pPack->m_nId);
            pPack->m_nReferenceMode = 2;
            pPack->m_timeStart = timeProjectStart;
            pPack->m_timeFinish = timeProjectStart + 365 * 86400;
            pPack->m_pParent = pRoot;
            pRoot->m_packs.AddTail(pPack);
        }
        CTask* pTask = NewTask(pPack, nId, timeProjectStart + qint64(random() % 300) * 86400 + 8 * 3600);
        pTask->m_strUserField[0] = QStringLiteral("CC-%1").arg(random() % 100);
        pTask->m_strUserField[3] = QStringLiteral("%1").arg(random() % 10000);
        pTask->m_strNotes = QStringLiteral("Line one of the notes\r\nline two");
        pTask->m_dPercent = double(random() % 5) / 4;
        auto* pEmployee = new CResourceVirtual(1101 + int(random() % 50));
        pEmployee->SetVolume(8 * 3600);
        pTask->m_resource.EditResourceVirtuals(2).AddTail(pEmployee);
        tasks.push_back(pTask);
    }
    // Links to earlier tasks, most within the package.
    for (size_t i = 1; i < tasks.size(); ++i) {
        for (int nLink = 0; nLink < 2; ++nLink) {
            if (nLink == 1 && random() % 2)
                continue;
            const size_t nFrom = i - 1 - size_t(random() % std::min<size_t>(i, nLink ? 500 : 20));
            CSerial* pSerial = new CSerial(tasks[nFrom], tasks[i], int(random() % 4));
            CPack* pOwner = pSerial->GetCommonPack();
            (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
        }
    }
    auto* pShared = new CResourceShared(1101, 1, 1.0);
    for (size_t i = 0; i < tasks.size(); i += 10)
        pShared->m_tasks.AddTail(tasks[i]);
    pRoot->m_resourceShareds[5].AddTail(pShared);

    auto* pPlan = new CPlan;
    pPlan->m_nId = 1;
    pPlan->m_strName = QStringLiteral("Baseline");
    qint64 nPlanId = 2;
    for (int i = 0; i < 100; ++i)
        NewTask(&pPlan->m_pack, nPlanId, timeProjectStart + i * 86400);
    pRoot->m_plans.AddTail(pPlan);
    pRoot->InvalidateIndex();
    return pRoot;
}

double Seconds(std::chrono::steady_clock::time_point t0, std::chrono::steady_clock::time_point t1)
{
    return std::chrono::duration<double>(t1 - t0).count();
}

// Processor time of the process so far.
double CpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Minor page faults of the process so far.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000};

    auto pPool = MakePool();
    std::printf("%8s %10s %10s %10s %10s %10s %10s %10s %10s %10s %10s %10s\n", "tasks", "bytes", "write_ms",
                "bytes_ms", "save_ms", "parse_ms", "read_ms", "load_ms", "save_cpu", "load_cpu", "save_flt", "load_flt");
    for (int nTasks : sizes) {
        std::unique_ptr<CPack> pRoot(Generate(pPool.get(), nTasks));
        for (int nRound = 0; nRound < 3; ++nRound) {
            const long nFaults0 = MinorFaults();
            const double dCpu0 = CpuSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document, u"kalmoro");
            SaveProjectXml(pRoot.get(), document.GetDocumentElement(), true, 1814400);
            const auto t1 = std::chrono::steady_clock::now();
            const QByteArray bytes = document.SaveToBytes();
            const auto t2 = std::chrono::steady_clock::now();
            const double dCpu2 = CpuSeconds();
            const long nFaults2 = MinorFaults();

            CXmlDocument loaded = CXmlDocument::Create();
            loaded.SetPreserveWhiteSpace(true);
            if (!loaded.LoadBytes(bytes)) {
                std::fprintf(stderr, "the written document does not parse\n");
                return 1;
            }
            const auto t3 = std::chrono::steady_clock::now();
            auto pLoaded = std::make_unique<CPack>();
            LoadProjectXml(pLoaded.get(), loaded.SelectSingleNode(u"kalmoro/subproject"), nullptr);
            const auto t4 = std::chrono::steady_clock::now();
            const double dCpu4 = CpuSeconds();
            const long nFaults4 = MinorFaults();
            if (pLoaded->GetTaskCount() != pRoot->GetTaskCount()) {
                std::fprintf(stderr, "the read project lost tasks\n");
                return 1;
            }
            std::printf("%8d %10lld %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %10ld %10ld\n", nTasks,
                        (long long)bytes.size(), Seconds(t0, t1) * 1e3, Seconds(t1, t2) * 1e3, Seconds(t0, t2) * 1e3,
                        Seconds(t2, t3) * 1e3, Seconds(t3, t4) * 1e3, Seconds(t2, t4) * 1e3, (dCpu2 - dCpu0) * 1e3,
                        (dCpu4 - dCpu2) * 1e3, nFaults2 - nFaults0, nFaults4 - nFaults2);
        }
    }
    return 0;
}
