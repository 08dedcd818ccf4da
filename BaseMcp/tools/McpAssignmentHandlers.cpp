// One resource of the pool on one task: roles, employees, machine roles and machines through
// one worker driven by a descriptor per kind, materials through a handler of their own.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpElementForms.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpAssistantFrame.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"
#include "foundation/NumberText.h"

#include <climits>
#include <cmath>
#include <limits>

namespace
{
constexpr int nKindChangeTask = 23226;

// What differs between the four counted kinds.
struct SMcpAssignmentKind {
    int nKind;
    const char16_t* pszTool;
    const char16_t* pszIdKey;
    const char* pszResultKey;
    unsigned nIdsInvalid;
    unsigned nIdsUnknown;
    unsigned nIdsMilestone;
    bool bQuantity;
    bool bWorkDates;
};

constexpr SMcpAssignmentKind g_roleKind{0, u"velmorax_task_role_assignment_set", u"roleId", "assignments",
                                        34390, 34391, 34392, true, false};
constexpr SMcpAssignmentKind g_employeeKind{2, u"velmorax_task_employee_assignment_set", u"employeeId",
                                            "employeeAssignments", 34393, 34550, 34394, false, true};
constexpr SMcpAssignmentKind g_machineRoleKind{4, u"velmorax_task_machine_role_assignment_set", u"machineRoleId",
                                               "machineRoleAssignments", 34390, 34498, 34396, true, false};
constexpr SMcpAssignmentKind g_machineKind{5, u"velmorax_task_machine_assignment_set", u"machineId",
                                           "machineAssignments", 34397, 34499, 34398, false, false};

// A JSON number truncated towards zero; 0 when absent or no number, the far end of the
// 64-bit range when it lies outside.
qint64 Truncated(const CMcpJson& arguments, QStringView strKey)
{
    const CMcpJson* pMember = McpJsonFind(arguments, strKey);
    if (!pMember || !pMember->is_number())
        return 0;
    qint64 nValue = 0;
    if (McpJsonTruncate(*pMember, nValue))
        return nValue;
    return pMember->as_double() > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

bool HasPoolItem(CResourceReference* pPool, int nKind, qint64 nId)
{
    return pPool && nId >= INT_MIN && nId <= INT_MAX && !pPool->GetNodeResource(nKind, int(nId)).IsNull();
}

bool IsMilestone(const CTask& task)
{
    return task.m_timeStart == task.m_timeFinish;
}

void McpSetTaskAssignment(CKalmoroDoc& doc, SMcpRequest& request, const SMcpAssignmentKind& kind)
{
    const CMcpJson& arguments = request.arguments;
    CTask* pTask = McpFindTaskByNumber(doc, McpArgString(arguments, u"taskUuid"), QStringLiteral("taskUuid"),
                                       request.strError, 0);
    if (!pTask)
        return;
    const QString strIdKey = QString::fromUtf16(kind.pszIdKey);
    if (!McpArgPresent(arguments, kind.pszIdKey) || !McpArgPresent(arguments, u"quantity")) {
        request.strError = CMcpText::Format(34399, strIdKey);
        return;
    }
    const qint64 nId = Truncated(arguments, kind.pszIdKey);
    const qint64 nQuantity = Truncated(arguments, u"quantity");
    const bool bUtilization = McpArgPresent(arguments, u"utilization");
    const double dUtilization = McpArgNumber(arguments, u"utilization", 1.0);
    if (nQuantity < 0 || nQuantity > INT_MAX || (!kind.bQuantity && nQuantity > 1) || !(dUtilization > 0.0) || dUtilization > 1.0) {
        request.strError = CMcpText::Load(kind.nIdsInvalid);
        return;
    }
    CPack* pMain = McpMainPack(doc);
    CResourceReference* pPool = McpProjectPool(doc);
    if (!HasPoolItem(pPool, kind.nKind, nId)) {
        request.strError = CMcpText::Format(kind.nIdsUnknown, nId);
        return;
    }
    if (kind.bWorkDates && nQuantity > 0 && !McpEmployeeWorksInProject(pPool, *pMain, int(nId))) {
        request.strError = CMcpText::Format(34400, nId);
        return;
    }
    if (IsMilestone(*pTask) && nQuantity > 0) {
        request.strError = CMcpText::Load(kind.nIdsMilestone);
        return;
    }
    CResource& resource = pTask->GetResource();
    if (nQuantity > 0 && bUtilization && resource.GetTypeFixed() == typeFixedAll) {
        const qint64 nEffort = pTask->GetLabourIntensity();
        const qint64 nDuration = pTask->GetDuration();
        if (double(nEffort) < RoundDouble(double(nDuration) * dUtilization, 0)) {
            request.strError =
                CMcpText::Format(34401, dUtilization, double(nEffort) / 3600.0, double(nDuration) / 3600.0);
            return;
        }
    }
    const QString strTool = QString::fromUtf16(kind.pszTool);
    if (!McpBeginCommand(doc, request, nKindChangeTask, strTool))
        return;
    CResourceVirtuals& list = resource.EditResourceVirtuals(kind.nKind);
    CResourceVirtual* pVirtual = list.Find(int(nId));
    if (nQuantity == 0) {
        if (pVirtual) {
            // As on the assignment pages: the assignment standing in for the removed one goes
            // with it, and the remaining ones take over its share of a fixed effort.
            for (CResourceVirtual* pOther : list) {
                if (pOther != pVirtual && pOther->GetSubstitutionId() == int(nId)) {
                    list.RemoveVirtual(pOther);
                    break;
                }
            }
            list.RemoveVirtual(pVirtual);
            resource.RebalanceAfterRemove(kind.nKind);
        }
    } else {
        if (!pVirtual) {
            pVirtual = resource.NewResourceVirtual(kind.nKind, int(nId), pPool, 1, pTask->IsTrustedScheduling() ? 1 : 0);
            list.InsertSorted(pVirtual);
        }
        const QList<int> listIds{int(nId)};
        if (kind.bQuantity)
            resource.ChangeResourceVirtual(kind.nKind, CResource::propertyQuantity, pVirtual, listIds,
                                           quint32(nQuantity), 0.0, 0, QString(), pTask);
        if (bUtilization)
            resource.ChangeResourceVirtual(kind.nKind, CResource::propertyUtilization, pVirtual, listIds, 0,
                                           dUtilization * 100.0, 0, QString(), pTask);
    }
    pTask->SetDuration(pTask->GetDuration());
    pMain->RebuildTime(0, true);
    CMcpJson answer = McpElementJson(*pTask);
    answer[kind.pszResultKey] = McpAssignmentsJson(*pTask, pPool, kind.nKind);
    McpEndCommand(doc, request, nKindChangeTask, strTool, answer);
}

// The calculation mode of a keyword (exact), or -1.
int CalculationMode(const QString& strText)
{
    for (const SMcpKeyword& row : g_mcpCalculationModes) {
        if (strText == QStringView(row.pszKeyword))
            return row.nValue;
    }
    return -1;
}

// The note when the base of the material's calculation mode is 0; empty otherwise.
QString MaterialNote(const CTask& task, const CResourceVirtual& record)
{
    const int nMode = record.GetTypeCalculate();
    unsigned nId = 0;
    if (nMode == 1 && task.GetDuration() == 0)
        nId = 34408;
    else if (nMode == 2 && task.GetLabourIntensity() == 0)
        nId = 34409;
    else if (nMode == 3 && task.GetResource().GetPhysicalVolume() == 0.0)
        nId = 34410;
    if (nId == 0)
        return QString();
    return CMcpText::Format(nId, QString::fromUtf16(g_mcpCalculationModes[nMode].pszKeyword));
}
} // namespace

void McpTaskRoleAssignmentSet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    McpSetTaskAssignment(*pDoc, *pRequest, g_roleKind);
}

void McpTaskEmployeeAssignmentSet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    McpSetTaskAssignment(*pDoc, *pRequest, g_employeeKind);
}

void McpTaskMachineRoleAssignmentSet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    McpSetTaskAssignment(*pDoc, *pRequest, g_machineRoleKind);
}

void McpTaskMachineAssignmentSet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    McpSetTaskAssignment(*pDoc, *pRequest, g_machineKind);
}

void McpTaskMaterialAssignmentSet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const CMcpJson& arguments = request.arguments;
    const QString strUuid = McpArgString(arguments, u"taskUuid");
    CTask* pTask = McpFindTaskByNumber(doc, strUuid, QStringLiteral("taskUuid"), request.strError, 0);
    if (!pTask)
        return;
    if (!McpArgPresent(arguments, u"materialId") || !McpArgPresent(arguments, u"quantity")) {
        request.strError = CMcpText::Load(34402);
        return;
    }
    const qint64 nId = Truncated(arguments, u"materialId");
    const double dQuantity = McpArgNumber(arguments, u"quantity", 0.0);
    if (!(dQuantity >= 0.0) || !std::isfinite(dQuantity)) {
        request.strError = CMcpText::Load(34403);
        return;
    }
    // The quantity is multiplied by durations, efforts and prices: a bound keeps every
    // result finite.
    if (!McpArgNumberAtMost(request, u"quantity", INT_MAX))
        return;
    const bool bMode = McpArgPresent(arguments, u"calculationMode");
    int nMode = 0;
    if (bMode) {
        const QString strMode = McpArgString(arguments, u"calculationMode");
        nMode = CalculationMode(strMode);
        if (nMode < 0) {
            request.strError = CMcpText::Format(34404, strMode, McpCalculationModeNames());
            return;
        }
    }
    CResourceReference* pPool = McpProjectPool(doc);
    if (!HasPoolItem(pPool, 3, nId)) {
        request.strError = CMcpText::Format(34405, nId);
        return;
    }
    if (McpIsTaskReadOnly(*pTask)) {
        request.strError = CMcpText::Format(34406, strUuid);
        return;
    }
    if (IsMilestone(*pTask) && dQuantity > 0.0) {
        request.strError = CMcpText::Load(34407);
        return;
    }
    const QString strTool = QStringLiteral("velmorax_task_material_assignment_set");
    if (!McpBeginCommand(doc, request, nKindChangeTask, strTool))
        return;
    CResource& resource = pTask->GetResource();
    CResourceVirtuals& list = resource.EditResourceVirtuals(3);
    CResourceVirtual* pVirtual = list.Find(int(nId));
    if (dQuantity == 0.0) {
        if (pVirtual)
            list.RemoveVirtual(pVirtual);
        pVirtual = nullptr;
    } else {
        if (pVirtual) {
            if (bMode)
                pVirtual->SetTypeCalculate(nMode);
        } else {
            pVirtual = resource.NewResourceVirtual(3, int(nId), pPool, 0, pTask->IsTrustedScheduling() ? 1 : 0);
            list.InsertSorted(pVirtual);
            pVirtual->SetTypeCalculate(nMode);
        }
        pVirtual->SetAmount(dQuantity);
        if (McpArgPresent(arguments, u"notes"))
            pVirtual->SetNotes(McpArgString(arguments, u"notes"));
    }
    McpMainPack(doc)->RebuildTime(0, true);
    CMcpJson answer = McpElementJson(*pTask);
    answer["materialAssignments"] = McpAssignmentsJson(*pTask, pPool, 3);
    if (pVirtual) {
        const QString strNote = MaterialNote(*pTask, *pVirtual);
        if (!strNote.isEmpty())
            answer["note"] = McpJsonString(strNote);
    }
    McpEndCommand(doc, request, nKindChangeTask, strTool, answer);
}
