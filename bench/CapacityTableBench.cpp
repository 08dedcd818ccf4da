// Repaint of the capacity table pane: a generated project of 10,000 tasks over two years
// (2025-2026), each of 1 to 10 working days with an employee role and two employees of that
// role, out of 500 employees and 50 roles. The resource-table window is made offscreen at
// 1920 x 1080; the pane (right of a 400-pixel list) is painted into a QImage at the day
// scale, scrolled to the middle of the project.
//
// Printed per view: the employee table (6) with one row per employee, and the employee
// capacity view (12) with one row per role, the rows opened to show the providers (the
// realistic case): the first paint (the engine's per-cell caches empty) and the steady
// repaint (median, 99th percentile and worst of 50 paints), against the target of 16 ms.
// Beside the wall-clock times the median processor time of the painting thread is printed,
// which a machine busy with other work inflates far less.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/capacity/BuildResourceInfos.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"
#include "views/CapacityTableCtrl.h"
#include "views/TableListCtrl.h"
#include "views/TableWnd.h"

#include "BenchPools.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

namespace
{
using bench::EmployeeId;
using bench::RoleId;
constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;
constexpr int nRoles = 50;
constexpr int nEmployees = 500;
constexpr int nWidth = 1920;
constexpr int nHeight = 1080;

void Assign(CTask* pTask, int nKind, int nId, qint64 nVolume)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetQuantity(nKind == typeResourceEmployeeRole ? 2 : 1);
    pVirtual->SetUtilization(1.0);
    pVirtual->SetEfficiency(1.0);
    pVirtual->SetProductivity(1.0);
    pVirtual->SetVolume(nVolume);
    pTask->m_resource.EditResourceVirtuals(nKind).InsertSorted(pVirtual);
}

CPack* Generate(CResourceReference* pPool, int nTasks)
{
    CPack* pRoot = new CPack;
    pRoot->m_nId = 1;
    pRoot->m_nReferenceMode = 1;
    pRoot->m_pReference = pPool;
    pRoot->m_nCalendarId = 1;
    pRoot->m_timeStart = timeProjectStart;
    pRoot->m_config->m_nStepTime = 86400;
    pRoot->m_config->m_nScalePosTime = 11; // day scale
    pRoot->m_config->m_nScalePosVolume = 1;
    CCalendar* pCalendar = pPool->GetCalendar(1, 1, 6, 0);
    std::mt19937 random(2024);
    const int nDays = 2 * 365 - 14;
    const int nPacks = std::max(1, nTasks / 100);
    qint64 nId = 2;
    std::vector<CPack*> packs;
    for (int p = 0; p < nPacks; ++p) {
        CPack* pPack = new CPack;
        pPack->m_nId = nId++;
        pPack->m_nWbsCode = p + 1;
        pPack->m_nReferenceMode = 2;
        pPack->m_pParent = pRoot;
        pRoot->m_packs.AddTail(pPack);
        packs.push_back(pPack);
    }
    for (int i = 0; i < nTasks; ++i) {
        CPack* pPack = packs[size_t(i % nPacks)];
        CTask* pTask = new CTask;
        pTask->m_nId = nId++;
        pTask->m_nWbsCode = pPack->m_tasks.GetCount() + 1;
        const qint64 tWish = timeProjectStart + qint64(random() % unsigned(nDays)) * 86400 + 8 * 3600;
        const qint64 nDuration = qint64(1 + random() % 10) * nDayWork;
        pTask->m_timeStart = pCalendar->GetStartTime(nullptr, tWish);
        pTask->m_timeFinish = pCalendar->GetFinishTime(nullptr, nDuration, pTask->m_timeStart, 0, typeTimeAlignRight);
        pTask->m_resource.SetDuration(nDuration);
        pTask->m_resource.SetLabourIntensity(nDuration);
        pTask->m_pParent = pPack;
        pPack->m_tasks.AddTail(pTask);
        const int nRole = int(random() % nRoles);
        const int e1 = nRole + nRoles * int(random() % (nEmployees / nRoles));
        int e2 = nRole + nRoles * int(random() % (nEmployees / nRoles));
        if (e2 == e1)
            e2 = (e1 + nRoles) % nEmployees;
        Assign(pTask, typeResourceEmployeeRole, RoleId(nRole), 2 * nDuration);
        Assign(pTask, typeResourceEmployee, EmployeeId(e1), nDuration);
        Assign(pTask, typeResourceEmployee, EmployeeId(e2), nDuration);
    }
    pRoot->InvalidateIndex();
    for (CPack* pPack : packs)
        pPack->UpdateTimeFromChildren();
    pRoot->UpdateTimeFromChildren();
    return pRoot;
}

double ThreadMilliseconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
}

void Measure(CPack* pRoot, int nViewType, bool bOpen)
{
    CBase base;
    CPack* pOwnMain = base.m_pMainPack;
    base.m_pMainPack = pRoot;
    base.m_pPack = pRoot;
    base.m_typeControl = nViewType;
    CControlConfig* pLayout = base.GetControlConfig(false);
    pLayout->m_typeControlAdd = 20;
    pLayout->m_nWidthLeft = 400;
    pLayout->m_bShowItemCapacity = bOpen ? 1 : 0;
    pLayout->m_lstOpenItems.RemoveAll();
    auto* pInfos = new CResourceInfos;
    base.m_pResourceInfos = pInfos;
    CResourceFilter* pFilter = base.GetFilter();
    if (nViewType == 6) {
        for (int e = 0; e < nEmployees; ++e)
            pFilter->AddResource(typeResourceEmployee, EmployeeId(e), 1);
    } else {
        for (int r = 0; r < nRoles; ++r)
            pFilter->AddResource(typeResourceEmployeeRole, RoleId(r), 1);
    }
    pInfos->m_nRowKind = GetCapacityRowKind(nViewType);
    pInfos->m_nMemberKind = GetCapacityMemberKind(nViewType);
    const CConfig& config = pRoot->m_config.Get();
    QElapsedTimer build;
    build.start();
    BuildResourceInfos(*pInfos, nullptr, config, *pLayout, nViewType, pRoot, *pFilter, 0, 0, QString(), false);
    pInfos->BuildOverloadVolumes(pRoot->GetReference()->m_nStep);
    pInfos->BuildScaleVolumes(config);
    pInfos->BuildDurationMap(pRoot);
    pInfos->BuildResourceNodes({pInfos->m_nRowKind}, pRoot);
    const double dBuild = double(build.nsecsElapsed()) / 1e6;

    QWidget mainView;
    mainView.resize(nWidth, nHeight);
    auto* pWnd = new CTableWnd(nViewType);
    pWnd->SetBase(&base);
    pWnd->Create(&mainView, QRect(0, 0, nWidth, nHeight));
    pWnd->Reload();
    if (bOpen)
        pWnd->ExpandAll();
    CTableCtrl* pTable = pWnd->GetTable();
    // Scrolled to the middle of the project.
    base.m_ptScroll[nViewType].setX(pTable->GetScrollExtent(false).width() / 2);
    pWnd->OnUpdateScrollRange();
    const QSize size = pTable->size();
    QImage image(size, QImage::Format_RGB32);
    std::vector<double> cpuTimes;
    auto paint = [&]() {
        image.fill(Qt::white);
        QPainter painter(&image);
        CDC dc(&painter);
        QElapsedTimer timer;
        const double dCpuStart = ThreadMilliseconds();
        timer.start();
        pTable->Draw(dc, pTable->GetScrollPosition(), QRect(QPoint(0, 0), size));
        const double dWall = double(timer.nsecsElapsed()) / 1e6;
        cpuTimes.push_back(ThreadMilliseconds() - dCpuStart);
        return dWall;
    };
    const double dFirst = paint();
    cpuTimes.clear();
    std::vector<double> times;
    for (int i = 0; i < 50; ++i)
        times.push_back(paint());
    std::printf("%6d %6s %6d %6d x %-5d %9.1f %9.2f %9.2f %9.2f %9.2f %9.2f\n", nViewType, bOpen ? "open" : "closed",
                pTable->GetTotalRows(), size.width(), size.height(), dBuild, dFirst, Percentile(times, 0.5),
                Percentile(times, 0.99), *std::max_element(times.begin(), times.end()), Percentile(cpuTimes, 0.5));
    std::fflush(stdout);
    delete pWnd;
    base.m_pMainPack = pOwnMain;
    base.m_pPack = pOwnMain;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_bSilent = true;
    auto pPool = bench::MakeEmployeePool(nEmployees, nRoles, "08:00-16:00");
    CPack* pRoot = Generate(pPool.get(), 10000);
    std::printf("Capacity table repaint, 10,000 tasks, 500 employees, window %d x %d, day scale, target under 16 ms\n",
                nWidth, nHeight);
    std::printf("%6s %6s %6s %14s %9s %9s %9s %9s %9s %9s\n", "view", "rows", "total", "pane", "build_ms", "first_ms",
                "p50_ms", "p99_ms", "worst_ms", "cpu_p50");
    Measure(pRoot, 6, false);
    Measure(pRoot, 12, false);
    Measure(pRoot, 12, true);
    delete pRoot;
    return 0;
}
