// The drivers around the scheduling passes.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/Logger.h"

namespace {

CPack* RootOf(CPack* pPack)
{
    CPack* pRoot = pPack->GetRootPack();
    return pRoot ? pRoot : pPack;
}

} // namespace

void CPack::RebuildTime(int nMode, bool bFromStart, SPassReport* pReport)
{
    PassRebuildTime(this, nMode, bFromStart, true, pReport);
}

namespace {

// PassRebuildTime; with bReorder, the pass in part may take the memory to a new tree order.
void RebuildTime(CPack* pPack, int nMode, bool bFromStart, bool bWeights, SPassReport* pReport, bool bReorder)
{
    CPack* pRoot = RootOf(pPack);
    pRoot->ClearBuildMarks();
    pRoot->BuildIncompatiblSerials();
    pPack->UpdateTimeFromChildren();
    // A command whose bracket end walks the floats with the thread's memory: its pass in mode
    // 0 from the start of the project redoes only what differs since that walk, where it can.
    bool bPassed = false;
    if (!bWeights && nMode == 0 && bFromStart && pPack == pRoot && pReport == nullptr) {
        SFloatWalkMemory& memory = ThreadFloatWalkMemory();
        bPassed = PassForwardInPart(pPack, memory, bReorder);
        if (!bPassed)
            ++memory.m_nCommandFull;
    }
    if (!bPassed)
        PassForward(pPack, nMode, bFromStart ? pPack->m_timeStart : pRoot->m_timeStatus, pReport, bWeights);
    pRoot->ClearIncompatiblSerials();
    pPack->UpdateTimeFromChildren();
}

} // namespace

void PassRebuildTime(CPack* pPack, int nMode, bool bFromStart, bool bWeights, SPassReport* pReport)
{
    RebuildTime(pPack, nMode, bFromStart, bWeights, pReport, false);
}

void PassRebuildMovedTree(CPack* pPack)
{
    RebuildTime(pPack, 0, true, false, nullptr, true);
}

void CPack::RebuildTimeBackward(SPassReport* pReport)
{
    CPack* pRoot = RootOf(this);
    pRoot->ClearBuildMarks();
    pRoot->BuildIncompatiblSerials();
    UpdateTimeFromChildren();
    BuildLeftTime(this, 2, pRoot->m_timeStatus, pReport);
    BuildRightTime(this, 2, pReport);
    pRoot->ClearIncompatiblSerials();
    UpdateTimeFromChildren();
}

void CPack::Rebuild(bool bRoleFactors, SPassReport* pReport)
{
    if (bRoleFactors)
        UpdateEmployeeRoleFactorsAll();
    RoundDurationsToStep();
    ShiftFixedChildren();
    RebuildTime(3, true, pReport);
    CPack* pProject = GetProject();
    if (pProject == nullptr)
        pProject = this;
    if (pProject->m_timeStatus < m_timeStart)
        pProject->m_timeStatus = m_timeStart;
}

void CPack::UpdateEmployeeRoleFactorsAll()
{
    CTasks listTasks;
    GetAllTasks(listTasks);
    for (CTask* pTask : listTasks)
        if (!pTask->IsRedistributionDynamic())
            pTask->UpdateEmployeeRoleFactors();
}

void BuildTaskPercent(CPack* pPack)
{
    if (pPack == nullptr)
        return;
    theLogger.Log(4000, u"< %s", u"BuildTaskPercent");
    CPack* pRoot = RootOf(pPack);
    const qint64 timeStatus = pRoot->m_timeStatus;
    CTasks listTasks;
    pPack->GetAllTasks(listTasks);
    for (CTask* pTask : listTasks) {
        if (pTask->m_dPercent == 1.0 || pTask->m_timeStart > timeStatus)
            continue;
        if (pTask->m_timeFinish <= timeStatus)
            pTask->SetPercent(1.0);
        else if (pTask->GetProgressTime() < timeStatus)
            pTask->SetPercent(pTask->GetPercentAtTime(timeStatus));
    }
    BuildLeftTime(pRoot, 0, pRoot->m_timeStart);
    theLogger.Log(5000, u" >%s", u"BuildTaskPercent");
}

void CPack::BuildSplitTimeSheet(SPassReport* pReport)
{
    CPack* pRoot = RootOf(this);
    pRoot->ClearBuildMarks();
    pRoot->BuildIncompatiblSerials();
    UpdateTimeFromChildren();
    const qint64 timeStatus = pRoot->m_timeStatus;

    theLogger.Log(4000, u"< %s", u"BuildSplitTimeSheet");
    CTasks listTasks;
    GetAllTasks(listTasks);
    for (CTask* pTask : listTasks) {
        if (pTask->m_dPercent == 1.0 || pTask->GetProgressTime() >= timeStatus)
            continue;
        bool bBooked = false;
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee))
            if (pVirtual->HasTimeSheets()) {
                bBooked = true;
                break;
            }
        if (bBooked)
            pTask->Split(-1.0, true, true);
    }
    BuildLeftTime(pRoot, 0, pRoot->m_timeStart, pReport);
    theLogger.Log(5000, u" >%s", u"BuildSplitTimeSheet");

    BuildControlTime(this, timeStatus, nullptr, pReport);
    BuildLeftTime(this, 2, timeStatus, pReport);
    pRoot->ClearIncompatiblSerials();
    UpdateTimeFromChildren();
}
