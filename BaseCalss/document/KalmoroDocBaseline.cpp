// Baseline commands: add, select and delete a baseline of the main pack, each after the
// baseline dialog confirmed.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentCommandDialogs.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/PlanCopy.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "platform/ui/WaitCursor.h"

namespace
{
constexpr int nKindAddPlan = 23200;
constexpr int nKindDeletePlan = 23215;
constexpr int nKindSelectPlan = 23261;
constexpr unsigned nHelpAddPlan = 21958;
constexpr unsigned nHelpSelectPlan = 21960;
constexpr unsigned nHelpDeletePlan = 21962;
constexpr unsigned nIdsCommandUndone = 31651;

} // namespace

QString CKalmoroDoc::GetDefaultPlanName(const QString& strProject, qint64 tNow)
{
    return strProject + QStringLiteral(" (") + FormatDateTime(tNow) + QStringLiteral(")");
}

bool CKalmoroDoc::OnBuildAddPlan()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildAddPlan");
    CPack* pMain = m_pBase->m_pMainPack;
    CDocumentCommandDialogs* pDialogs = GetDocumentCommandDialogs();
    if (!pDialogs)
        return false;
    QString strName = GetDefaultPlanName(pMain->m_strName, GetNowModelTime());
    qint64 nUnused = 0;
    if (!pDialogs->SelectPlan(CDocumentCommandDialogs::nTemplateAddPlan, nHelpAddPlan, *pMain, strName, nUnused))
        return false;
    if (!BeginCommand(nKindAddPlan))
        return false;
    {
        // The copy and the bracket's end (the views' refresh) under the wait cursor.
        CWaitCursor wait;
        if (pMain->AddPlan(strName))
            return EndCommand(nKindAddPlan, false);
        // The copy failed and left the project as it was: the bracket ends as failed (its
        // undo step is dropped, the change mark stays as it was).
        EndCommand(nKindAddPlan, true);
    }
    const QString strError = CPlanCopy::s_strLastError;
    McpMessageBox(nIdsCommandUndone, MB_ICONERROR | MB_OK, &strError);
    return false;
}

bool CKalmoroDoc::OnBuildSelectPlan()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildSelectPlan");
    CPack* pMain = m_pBase->m_pMainPack;
    CDocumentCommandDialogs* pDialogs = GetDocumentCommandDialogs();
    QString strName;
    qint64 nPlanId = 0;
    if (!pDialogs ||
        !pDialogs->SelectPlan(CDocumentCommandDialogs::nTemplateSelectPlan, nHelpSelectPlan, *pMain, strName, nPlanId))
        return false;
    if (!BeginCommand(nKindSelectPlan))
        return false;
    // The baseline selected already: no step.
    if (pMain->m_nPlanSelect == nPlanId) {
        EndCommandUnchanged(nKindSelectPlan);
        return true;
    }
    pMain->m_nPlanSelect = nPlanId;
    return EndCommand(nKindSelectPlan, false);
}

bool CKalmoroDoc::OnBuildDeletePlan()
{
    CTraceScope trace(u"CKalmoroDoc::OnBuildDeletePlan");
    CPack* pMain = m_pBase->m_pMainPack;
    CDocumentCommandDialogs* pDialogs = GetDocumentCommandDialogs();
    QString strName;
    qint64 nPlanId = 0;
    if (!pDialogs ||
        !pDialogs->SelectPlan(CDocumentCommandDialogs::nTemplateDeletePlan, nHelpDeletePlan, *pMain, strName, nPlanId))
        return false;
    if (!BeginCommand(nKindDeletePlan))
        return false;
    // OK with no baseline chosen deletes nothing.
    if (!pMain->m_plans.FindPlan(nPlanId)) {
        EndCommandUnchanged(nKindDeletePlan);
        return false;
    }
    pMain->RemovePlan(nPlanId);
    return EndCommand(nKindDeletePlan, false);
}
