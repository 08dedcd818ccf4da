// The position breakdown: the tasks of a pack split into one subpack per position by the
// shares the user entered in the position sheet.
#include "BaseCalss/document/KalmoroDoc.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/PositionSheetRunner.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr int nKindPosition = 23275;
IPositionSheetRunner* s_pPositionSheet = nullptr;

bool IsPertPositionTaken(const CPack* pPack, int x, int y)
{
    for (const CTask* pTask : pPack->m_tasks)
        if (pTask->m_pointPert.x == x && pTask->m_pointPert.y == y)
            return true;
    for (const CPack* pSub : pPack->m_packs)
        if (pSub->m_pointPert.x == x && pSub->m_pointPert.y == y)
            return true;
    return false;
}

// The subpack of position j in P: the last one with that sort key, else a new one.
CPack* PositionPack(CPack* pMain, CPack* pParent, qint64 j, const QString& strName)
{
    CPack* pFound = nullptr;
    for (CPack* pSub : pParent->m_packs)
        if (pSub->m_nSortKey == j)
            pFound = pSub;
    if (pFound)
        return pFound;
    auto* pPack = new CPack;
    pPack->m_bFixTime = 0;
    pPack->m_nWbsCode = pParent->GetMaxChildWbsCode() + 1;
    const int x = g_settings.Editor.nStepStartShapePRTH;
    int y = g_settings.Editor.nStepStartShapePRTV;
    while (IsPertPositionTaken(pParent, x, y))
        y += g_settings.Editor.nStepShapePRTV;
    pPack->m_pointPert.x = x;
    pPack->m_pointPert.y = y;
    if (const CConfig* pConfig = pParent->GetConfig();
        pConfig && pPack->m_config.Peek().m_nStepTime != pConfig->m_nStepTime)
        pPack->m_config.Get().m_nStepTime = pConfig->m_nStepTime;
    pPack->m_nId = pMain->GetMaxId() + 1;
    pPack->m_strName = strName;
    pPack->m_nSortKey = j;
    if (pPack->m_nReferenceMode == 0)
        delete pPack->m_pReference;
    pPack->m_pReference = nullptr;
    pPack->m_nReferenceMode = 2;
    pParent->m_packs.AddTail(pPack);
    pPack->m_pParent = pParent;
    pParent->RegisterShape(pPack);
    return pPack;
}
// The deepest a position pack can lie: a task's part that is not split goes on into the pack
// of the next position that shares it, one level deeper each time.
int DeepestPositionPack(const CTasks& listTasks, const SPositionResult& result)
{
    int nDeepest = 0;
    for (const CTask* pTask : listTasks) {
        int nPositions = 0;
        for (const QHash<qint64, double>& shares : result.m_listShares)
            nPositions += shares.contains(pTask->m_nId) ? 1 : 0;
        if (nPositions > 0)
            nDeepest = std::max(nDeepest, pTask->m_pParent->GetDepth() + nPositions);
    }
    return nDeepest;
}
} // namespace

IPositionSheetRunner* GetPositionSheetRunner()
{
    return s_pPositionSheet;
}

IPositionSheetRunner* SetPositionSheetRunner(IPositionSheetRunner* pSheet)
{
    return std::exchange(s_pPositionSheet, pSheet);
}

void CKalmoroDoc::BuildPosition(CPack* pPack)
{
    theLogger.Log(4000, u"< %s", u"CKalmoroDoc::BuildPosition");
    if (!pPack || !BeginCommand(nKindPosition))
        return;
    SPositionResult result;
    IPositionSheetRunner* pSheet = GetPositionSheetRunner();
    bool bFinished = pSheet && pSheet->DoModal(pPack, result) == IPositionSheetRunner::nResultFinish;
    CTasks listTasks;
    if (bFinished) {
        pPack->GetAllTasks(listTasks);
        bFinished = AcceptsPackDepth(DeepestPositionPack(listTasks, result));
    }
    if (bFinished) {
        CPack* pMain = m_pBase->m_pMainPack;
        pMain->SetSortKeyAll(-1);
        const qsizetype nPositions = std::min(result.m_listNames.size(), result.m_listShares.size());
        QList<CTask*> arrTasks;
        for (CTask* pTask : listTasks)
            arrTasks.append(pTask);
        for (CTask* pTask : arrTasks) {
            const qint64 nId = pTask->m_nId;
            const qint64 timeStart = pTask->m_timeStart;
            double dSum = 0.0;
            CTask* pPiece = pTask;
            for (qsizetype j = 0; j < nPositions; ++j) {
                const auto it = result.m_listShares[j].constFind(nId);
                if (it == result.m_listShares[j].constEnd())
                    continue;
                const double dShare = it.value();
                CPack* pParent = pPiece->m_pParent;
                CPack* pTarget = PositionPack(pMain, pParent, j, result.m_listNames[j]);
                const double dLeft = 1.0 - dSum;
                const double dRatio = dLeft > 0.0 ? dShare / dLeft : 1.0;
                CTask* pRest = pPiece;
                if (pPiece->CanSplit(g_settings.TypeSplit.SplitDialog, dRatio)) {
                    pRest = pPiece->Split(dRatio, false, false);
                    pRest->SetStartTime(timeStart);
                }
                pParent->UnregisterShape(pPiece);
                pParent->m_tasks.Remove(pPiece);
                pTarget->m_tasks.AddTail(pPiece);
                pPiece->m_pParent = pTarget;
                pTarget->RegisterShape(pPiece);
                pPiece = pRest;
                dSum += dShare;
            }
        }
        pMain->RehomeSerials();
        pMain->RehomeResourceShareds();
        CPack* pRoot = pMain->GetRootPack();
        if (!pRoot)
            pRoot = pMain;
        pRoot->ClearBuildMarks();
        pRoot->BuildIncompatiblSerials();
        pMain->UpdateTimeFromChildren();
        ::BuildLeftTime(pMain, 3, pMain->m_timeStart);
        pRoot->ClearIncompatiblSerials();
        pMain->UpdateTimeFromChildren();
    }
    EndCommand(nKindPosition, !bFinished);
    theLogger.Log(5000, u" >%s", u"CKalmoroDoc::BuildPosition");
}

void CKalmoroDoc::OnBuildPosition()
{
    theLogger.Log(4000, u"< %s", u"CKalmoroDoc::OnBuildPosition");
    CBase& base = *m_pBase;
    BuildPosition(base.m_pPack ? base.m_pPack : base.m_pMainPack);
    theLogger.Log(5000, u" >%s", u"CKalmoroDoc::OnBuildPosition");
}
