// The baseline tools: list, create (and select), select, delete. The three writing tools
// change the project only inside the command bracket, so each is one undo step; a portfolio
// has no baselines and refuses them.
#include "BaseMcp/tools/McpBaselineHandlers.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpElementForms.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpText.h"

#include <QDateTime>

#include <cmath>

namespace
{
constexpr unsigned nIdsNumberMissing = 34384;
constexpr unsigned nIdsNumberNegative = 34385;
constexpr unsigned nIdsPortfolio = 34386;
constexpr unsigned nIdsNoBaselines = 34387;
constexpr unsigned nIdsUnknownBaseline = 34388;
constexpr int nKindCreate = 23200;
constexpr int nKindDelete = 23215;
constexpr int nKindSelect = 23261;

CMcpJson PlanJson(const CPlan& plan)
{
    CMcpJson object = CMcpJson::object();
    object["number"] = CMcpJson::number(int64_t(plan.m_nId));
    object["name"] = McpJsonString(plan.m_strName);
    object["uuid"] = McpJsonString(plan.m_strUuid);
    return object;
}

bool HasPlan(const CPack& main, qint64 nNumber)
{
    for (const CPlan* pPlan : main.m_plans)
        if (pPlan->m_nId == nNumber)
            return true;
    return false;
}

// False with the message for a portfolio.
bool RefusePortfolio(const CPack& main, SMcpRequest* pRequest)
{
    if (!main.m_bPortfolio)
        return false;
    pRequest->strError = CMcpText::Format(nIdsPortfolio);
    return true;
}

// Runs the change inside the bracket of the kind; false (with the call's code and message)
// when the bracket refused or rolled the change back.
template <class Change>
bool RunBracket(CKalmoroDoc& doc, SMcpRequest* pRequest, int nKind, const QString& strTool, Change change)
{
    if (!doc.BeginCommand(nKind)) {
        McpSetConflictRolledBack(*pRequest, strTool);
        return false;
    }
    const bool bChanged = change();
    if (bChanged) {
        // The dynamic baseline and the comparison marks follow the baselines and the selection.
        CPack* pMain = doc.m_pBase->m_pMainPack;
        pMain->UpdatePlanShapes();
        pMain->ComparePlan();
    }
    if (!doc.EndCommand(nKind, !bChanged) || !bChanged) {
        McpSetConflictRolledBack(*pRequest, strTool);
        return false;
    }
    return true;
}
} // namespace

CMcpJson McpBaselineListJson(const CPack& main)
{
    CMcpJson plans = CMcpJson::array();
    size_t nIndex = 0;
    for (const CPlan* pPlan : main.m_plans)
        plans[nIndex++] = PlanJson(*pPlan);
    return plans;
}

qint64 McpArgBaselineNumber(SMcpRequest* pRequest)
{
    if (!McpArgPresent(pRequest->arguments, u"number")) {
        pRequest->strError = CMcpText::Format(nIdsNumberMissing);
        return -1;
    }
    const double dNumber = McpArgNumber(pRequest->arguments, u"number", -1);
    if (!(dNumber >= 0) || dNumber > 9.2e18) {
        pRequest->strError = CMcpText::Format(nIdsNumberNegative);
        return -1;
    }
    return qint64(std::trunc(dNumber));
}

void McpBaselineList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const CPack& main = *pDoc->m_pBase->m_pMainPack;
    pRequest->result = CMcpJson::object();
    pRequest->result["selection"] = McpBaselineSelectionJson(main);
    pRequest->result["plans"] = McpBaselineListJson(main);
}

void McpBaselineCreate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CPack& main = *pDoc->m_pBase->m_pMainPack;
    if (RefusePortfolio(main, pRequest))
        return;
    QString strName = McpArgString(pRequest->arguments, u"name");
    if (strName.isEmpty())
        strName = main.m_strName + QStringLiteral(" (") +
                  QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy HH:mm")) + u')';
    const bool bReplaceAll = McpArgBool(pRequest->arguments, u"replaceAll", false);
    const bool bDone = RunBracket(*pDoc, pRequest, nKindCreate, QStringLiteral("velmorax_baseline_create"), [&] {
        CPack& root = *pDoc->m_pBase->m_pMainPack;
        if (bReplaceAll)
            root.RemoveAllPlans();
        return root.AddPlan(strName) != nullptr;
    });
    if (!bDone)
        return;
    const CPack& root = *pDoc->m_pBase->m_pMainPack;
    CMcpJson result = PlanJson(*root.m_plans.GetTail());
    result["selection"] = McpBaselineSelectionJson(root);
    pRequest->result = result;
}

void McpBaselineSelect(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const CPack& main = *pDoc->m_pBase->m_pMainPack;
    if (RefusePortfolio(main, pRequest))
        return;
    const qint64 nNumber = McpArgBaselineNumber(pRequest);
    if (nNumber < 0)
        return;
    if (main.m_plans.IsEmpty()) {
        pRequest->strError = CMcpText::Format(nIdsNoBaselines);
        return;
    }
    if (nNumber != 0 && !HasPlan(main, nNumber)) {
        pRequest->strError = CMcpText::Format(nIdsUnknownBaseline, nNumber);
        return;
    }
    if (!RunBracket(*pDoc, pRequest, nKindSelect, QStringLiteral("velmorax_baseline_select"), [&] {
            pDoc->m_pBase->m_pMainPack->m_nPlanSelect = nNumber;
            return true;
        }))
        return;
    pRequest->result = CMcpJson::object();
    pRequest->result["selection"] = McpBaselineSelectionJson(*pDoc->m_pBase->m_pMainPack);
}

void McpBaselineDelete(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const CPack& main = *pDoc->m_pBase->m_pMainPack;
    if (RefusePortfolio(main, pRequest))
        return;
    const qint64 nNumber = McpArgBaselineNumber(pRequest);
    if (nNumber < 0)
        return;
    if (nNumber == 0 || !HasPlan(main, nNumber)) {
        pRequest->strError = CMcpText::Format(nIdsUnknownBaseline, nNumber);
        return;
    }
    if (!RunBracket(*pDoc, pRequest, nKindDelete, QStringLiteral("velmorax_baseline_delete"), [&] {
            pDoc->m_pBase->m_pMainPack->RemovePlan(nNumber);
            return true;
        }))
        return;
    McpBaselineList(pDoc, pRequest);
}
