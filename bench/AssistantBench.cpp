// Speed of the assignment assistant through the document's command (bracket and reschedule
// included) on generated projects: N tasks of one to three working days spread over twelve
// weeks in packs of 100, each asking for one or two employees of one of 10 roles; a pool of
// 200 employees, each in a pool group of its own. Prints one line per size and run: the fill
// by priority (nothing ticked) and the removal of every employee again, with the time of the
// command and the assignments made or tasks changed. Pass sizes as arguments (default 1000
// 10000).
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/document/AssistantSession.h"
#include "BaseCalss/document/AssistantSheetRunner.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"

#include "BenchPools.h"
#include "BenchTasks.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace
{
using bench::EmployeeId;
using bench::RoleId;
constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;
constexpr int nEmployees = 200;
constexpr int nRoles = 10;

std::unique_ptr<CResourceReference> MakePool()
{
    return bench::MakeEmployeePool(nEmployees, nRoles, "08:00-12:00;13:00-17:00");
}

void Generate(CPack* pRoot, CResourceReference* pPool, int nTasks)
{
    CCalendar* pCalendar = bench::SetUpRoot(pRoot, pPool, timeProjectStart);
    std::mt19937 random(2026);
    qint64 nId = 2;
    CPack* pPack = nullptr;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0) {
            pPack = bench::AddPack(pRoot, nId++);
        }
        const qint64 nDuration = qint64(1 + random() % 3) * nDayWork;
        const qint64 timeStart = pCalendar->GetFinishTime(nullptr, qint64(random() % 60) * nDayWork,
                                                          timeProjectStart + 8 * 3600, 0, typeTimeAlignRight);
        auto* pTask = new CTask;
        pTask->m_nId = nId++;
        pTask->m_nWbsCode = pPack->m_tasks.GetCount() + 1;
        pTask->m_timeStart = timeStart;
        pTask->m_timeFinish = pCalendar->GetFinishTime(nullptr, nDuration, timeStart, 0, typeTimeAlignRight);
        const quint32 nQuantity = 1 + quint32(random() % 2);
        pTask->m_resource.SetDuration(nDuration);
        pTask->m_resource.SetLabourIntensity(nDuration * nQuantity);
        auto* pRole = new CResourceVirtual(RoleId(int(random() % nRoles)));
        pRole->SetQuantity(nQuantity);
        pRole->SetUtilization(1.0);
        pRole->SetVolume(nDuration * nQuantity);
        pTask->m_resource.EditResourceVirtuals(typeResourceEmployeeRole).AddTail(pRole);
        pTask->m_pParent = pPack;
        pPack->m_tasks.AddTail(pTask);
    }
    pRoot->InvalidateIndex();
    pRoot->UpdateTimeFromChildren();
}

// Finishes at once after the script has made its choices; counts what the run did.
class CBenchSheet : public IAssistantSheetRunner
{
public:
    explicit CBenchSheet(std::function<void(CAssistantSession&)> script) : m_script(std::move(script)) {}
    int DoModal(CAssistantSession& session) override
    {
        m_script(session);
        m_pSession = &session;
        return nResultFinish;
    }
    std::function<void(CAssistantSession&)> m_script;
    CAssistantSession* m_pSession = nullptr;
};

double Milliseconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

int CountEmployees(CPack* pRoot)
{
    CTasks tasks;
    pRoot->GetAllTasks(tasks);
    int nCount = 0;
    for (const CTask* pTask : tasks)
        nCount += int(pTask->m_resource.GetResourceVirtuals(typeResourceEmployee).GetCount());
    return nCount;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    g_settings.Editor.nQuantityUndo = 1;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1000, 10000};
    std::printf("%-28s %8s %10s %12s\n", "command", "tasks", "ms", "employees");
    for (const int nTasks : sizes) {
        auto pPool = MakePool();
        CKalmoroDoc doc;
        CPack* pMain = doc.m_pBase->m_pMainPack;
        Generate(pMain, pPool.get(), nTasks);

        CBenchSheet fill([](CAssistantSession&) {});
        IAssistantSheetRunner* pPrevious = SetAssistantSheetRunner(&fill);
        auto a = std::chrono::steady_clock::now();
        doc.OnBuildAssistantAddEmployee();
        auto b = std::chrono::steady_clock::now();
        std::printf("%-28s %8d %10.1f %12d\n", "add employees (priority)", nTasks, Milliseconds(a, b),
                    CountEmployees(pMain));

        CBenchSheet remove([](CAssistantSession& session) {
            for (int e = 0; e < nEmployees; ++e)
                session.m_mapResourceIds.insert(EmployeeId(e), 1);
        });
        SetAssistantSheetRunner(&remove);
        a = std::chrono::steady_clock::now();
        doc.OnBuildAssistantRemoveEmployee();
        b = std::chrono::steady_clock::now();
        std::printf("%-28s %8d %10.1f %12d\n", "remove employees (all)", nTasks, Milliseconds(a, b),
                    CountEmployees(pMain));
        SetAssistantSheetRunner(pPrevious);
    }
    return 0;
}
