// The main view's side of the properties panel: the requests that switch the panel and the
// handlers that apply its confirmed working copies as undoable commands.
#include "BaseCalss/capacity/UseTaskItems.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "Main/KalmoroView.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"
#include "server/ApiClient.h"
#include "views/BaseWnd.h"
#include "views/ViewMessages.h"

#include <algorithm>

namespace
{
constexpr unsigned nIdsBarTextConflict = 25867;
constexpr unsigned nIdsTaskTooLong = 25870;
constexpr unsigned nIdsStartBeforeProject = 25873;
constexpr unsigned nIdsStartBeforeParent = 25874;
constexpr unsigned nIdsClearUserField = 26681;
constexpr unsigned nIdsShowTrustedColumn = 31531;
constexpr quint32 nStyleInformation = 0x1000040;
constexpr qint64 nMaxDuration = 525600000;
constexpr qint64 nMaxSpan = 1576800000;
constexpr int nColumnTrustedCompensator = 25;
constexpr unsigned nMsgCheckAndSelect = 1076; // +52 to the view
constexpr unsigned nMsgShowSelected = 1078;   // +54 to the view
constexpr unsigned nMsgListShowShape = 1089;  // +65 to the view window

// Seven bar-text entries are invalid when entry 5 is set together with entry 0 or 1, or entry
// 6 together with entry 2 or 3.
template <class Entry> bool IsBarTextGroupValid(Entry entry)
{
    if (!entry(5).isEmpty() && (!entry(0).isEmpty() || !entry(1).isEmpty()))
        return false;
    return entry(6).isEmpty() || (entry(2).isEmpty() && entry(3).isEmpty());
}

// The totals of a task before an edit and the work done of them, in whole seconds.
struct SDoneAmount {
    qint64 nDuration = 0;
    qint64 nEffort = 0;
    qint64 nDurationDone = 0;
    qint64 nEffortDone = 0;
};

// The calendar the pack works on once it takes the copy: the copy's own, else the one its
// parent gives it.
int CalendarAfterCopy(const CPack& pack, const CPack& copy)
{
    if (copy.m_nCalendarId != 0)
        return copy.m_nCalendarId;
    return pack.m_pParent ? pack.m_pParent->GetCalendarId(true) : 0;
}

bool SameDocuments(const CShape& first, const CShape& second)
{
    const CArrayDBDocument& a = first.GetDocuments();
    const CArrayDBDocument& b = second.GetDocuments();
    if (a.GetSize() != b.GetSize())
        return false;
    for (qsizetype i = 0; i < a.GetSize(); ++i) {
        if (!(*a.GetAt(i) == *b.GetAt(i)))
            return false;
    }
    return true;
}

// A shape of one of the project's baselines (the trees in m_plans of the root and of every
// pack below it, and the comparison packs of a merged baseline) by its address; null when
// none has it.
CShape* PlanShapeOf(CPack* pRoot, quintptr nShape)
{
    CShapes listCompared;
    pRoot->GetPlanShapes(listCompared);
    for (CShape* pShape : listCompared) {
        if (reinterpret_cast<quintptr>(pShape) == nShape)
            return pShape;
    }
    CPacks packs;
    pRoot->GetAllPacks(packs);
    packs.AddHead(pRoot);
    for (CPack* pPack : packs) {
        for (CPlan* pPlan : pPack->m_plans) {
            CPack* pPlanRoot = &pPlan->m_pack;
            if (reinterpret_cast<quintptr>(static_cast<CShape*>(pPlanRoot)) == nShape)
                return pPlanRoot;
            CPacks planPacks;
            pPlanRoot->GetAllPacks(planPacks);
            for (CPack* pPlanPack : planPacks) {
                if (reinterpret_cast<quintptr>(static_cast<CShape*>(pPlanPack)) == nShape)
                    return pPlanPack;
            }
            CTasks planTasks;
            pPlanRoot->GetAllTasks(planTasks);
            for (CTask* pPlanTask : planTasks) {
                if (reinterpret_cast<quintptr>(static_cast<CShape*>(pPlanTask)) == nShape)
                    return pPlanTask;
            }
        }
    }
    return nullptr;
}

CPack* ProjectOfTask(const CTask* pTask)
{
    CPack* pParent = pTask ? pTask->m_pParent : nullptr;
    if (pParent && pParent->m_pParent && !pParent->m_pParent->m_bPortfolio && !pParent->m_pParent->m_bCombine)
        return pParent->m_pParent->GetProject();
    return pParent;
}
} // namespace

void CKalmoroView::InstallPanelHandlers()
{
    OnMessage(nMsgDialogInfo, [this](quintptr wParam, qintptr) { return OnDialogInfo(int(wParam)); });
    OnMessage(nMsgDialogReset, [this](quintptr, qintptr) { return OnDialogReset(); });
    // The baseline shape lives in a baseline tree, the live one in the project.
    OnMessage(nMsgDialogPlan, [this](quintptr wParam, qintptr lParam) -> qintptr {
        CBase* pBase = GetBase();
        CShape* pPlan = nullptr;
        if (pBase && wParam) {
            pPlan = PlanShapeOf(pBase->m_pMainPack, wParam);
            if (!pPlan)
                pPlan = ShapeInTree(wParam);
        }
        return OnDialogPlan(pPlan, ShapeInTree(quintptr(lParam)));
    });
    OnMessage(nMsgDialogInfoResource,
              [this](quintptr wParam, qintptr lParam) { return OnDialogInfoResource(int(wParam), int(lParam)); });
    OnMessage(nMsgDialogUseResource,
              [this](quintptr wParam, qintptr lParam) { return OnDialogUseResource(int(wParam), int(lParam)); });
    OnMessage(nMsgDialogUseTasks, [this](quintptr wParam, qintptr lParam) -> qintptr {
        if (lParam == 0)
            return OnDialogUseTasksOfPack(PackInTree(wParam));
        return OnDialogUseResourceTasks(int(wParam), int(lParam));
    });
    OnMessage(nMsgSuperDialogHide, [](quintptr, qintptr) -> qintptr {
        CTraceScope trace(u"CKalmoroView::OnSuperDialogHide");
        return 1;
    });
    OnMessage(nMsgSuperDialogShow, [](quintptr, qintptr) -> qintptr {
        CTraceScope trace(u"CKalmoroView::OnSuperDialogShow");
        return 1;
    });
    OnMessage(nMsgSuperDialogCancel, [](quintptr, qintptr) -> qintptr {
        CTraceScope trace(u"CKalmoroView::OnSuperDialogCancel");
        return 1;
    });
    OnMessage(nMsgReportTask, [](quintptr, qintptr) -> qintptr {
        CTraceScope trace(u"CKalmoroView::OnReportTask");
        return 1;
    });
    OnMessage(nMsgResetSelectShape, [this](quintptr, qintptr) { return OnResetSelectShape(); });
    OnMessage(nMsgSaveChange, [this](quintptr, qintptr) -> qintptr {
        CTraceScope trace(u"CKalmoroView::OnSaveChange");
        if (m_pDocument)
            m_pDocument->SaveChange();
        return 1;
    });
    OnMessage(nMsgPromptSaveChange, [this](quintptr, qintptr) -> qintptr {
        CTraceScope trace(u"CKalmoroView::OnPromptSaveChange");
        return m_pDocument && m_pDocument->PromptSaveChange() == 1 ? 1 : 0;
    });
    OnMessage(nMsgSelectItem, [this](quintptr wParam, qintptr lParam) -> qintptr {
        CTraceScope trace(u"CKalmoroView::OnSelectItem");
        return m_pBaseWnd ? SendWindowMessage(m_pBaseWnd, WM_VIEW_SELECTITEM, wParam, lParam) : 0;
    });
    OnMessage(nMsgSuperDialogTaskOk, [this](quintptr, qintptr) { return OnSuperDialogTaskOk(); });
    OnMessage(nMsgSuperDialogPackOk, [this](quintptr, qintptr) { return OnSuperDialogPackOk(); });
    OnMessage(nMsgSuperDialogSerialOk, [this](quintptr, qintptr) { return OnSuperDialogSerialOk(); });
    OnMessage(nMsgSuperDialogUseTasksOk, [this](quintptr, qintptr) { return OnSuperDialogUseTasksOk(); });
    OnMessage(nMsgCheckTrustedColumn, [this](quintptr, qintptr) { return OnCheckTrustedColumn(); });
}

// --- panel requests ---

qintptr CKalmoroView::OnDialogInfo(int nMode)
{
    CTraceScope trace(u"CKalmoroView::OnDialogInfo");
    if (m_pDocument)
        m_pDocument->DialogInfo(nMode);
    return 1;
}

qintptr CKalmoroView::OnDialogReset()
{
    CTraceScope trace(u"CKalmoroView::OnDialogReset");
    CBase* pBase = GetBase();
    if (!pBase)
        return 1;
    CTraceScope traceDoc(u"CKalmoroDoc::DialogReset");
    pBase->ClearEditPointers();
    if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
        SPropertiesContext context;
        context.pDocument = m_pDocument;
        pPanel->SetContext(context);
        pPanel->SetType(5, pBase->m_typeSource, -1);
    }
    m_pDocument->UpdateDialogFocus();
    return 1;
}

qintptr CKalmoroView::OnDialogPlan(CShape* pPlan, CShape* pLive)
{
    CTraceScope trace(u"CKalmoroView::OnDialogPlan");
    CBase* pBase = GetBase();
    if (!pBase)
        return 1;
    {
        CTraceScope traceDoc(u"CKalmoroDoc::DialogPlan");
        pBase->ClearEditPointers();
        if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
            SPropertiesContext context;
            context.pDocument = m_pDocument;
            context.pMainPack = pBase->m_pMainPack;
            context.pPlanShape = pPlan;
            context.pCurrentShape = pLive;
            // The pair: the baseline shape and the live one, each where its kind belongs.
            for (CShape* pShape : {pPlan, pLive}) {
                if (pShape && pShape->IsPack() && !context.pPack)
                    context.pPack = static_cast<CPack*>(pShape);
                else if (pShape && !pShape->IsPack() && !context.pTask)
                    context.pTask = static_cast<CTask*>(pShape);
            }
            pPanel->SetContext(context);
            const bool bTask = (pPlan && !pPlan->IsPack()) || (pLive && !pLive->IsPack());
            const bool bPack = (pPlan && pPlan->IsPack()) || (pLive && pLive->IsPack());
            if (bTask)
                pPanel->SetType(6, pBase->m_typeSource, -1);
            else if (bPack)
                pPanel->SetType(7, pBase->m_typeSource, -1);
        }
        m_pDocument->UpdateDialogFocus();
    }
    if (pLive && pLive->m_pParent) {
        SendWindowMessage(this, nMsgCheckAndSelect, quintptr(pLive));
        SendWindowMessage(this, nMsgShowSelected, quintptr(pLive));
    } else {
        SendWindowMessage(this, nMsgResetSelectShape);
    }
    return 1;
}

qintptr CKalmoroView::OnDialogInfoResource(int nKind, int nId)
{
    CTraceScope trace(u"CKalmoroView::OnDialogInfoResource");
    CBase* pBase = GetBase();
    if (!pBase)
        return 1;
    CTraceScope traceDoc(u"CKalmoroDoc::DialogResource");
    pBase->ClearEditPointers();
    if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
        SPropertiesContext context;
        context.pDocument = m_pDocument;
        context.pMainPack = pBase->m_pMainPack;
        context.nResourceKind = nKind;
        context.nValue = nId;
        pPanel->SetContext(context);
        static constexpr int arrKinds[] = {24, 25, 26, -1, 27, 28};
        if (nKind >= 0 && nKind < 6 && arrKinds[nKind] >= 0)
            pPanel->SetType(arrKinds[nKind], pBase->m_typeSource, -1);
    }
    m_pDocument->UpdateDialogFocus();
    return 1;
}

qintptr CKalmoroView::OnDialogUseResource(int nKind, int nId)
{
    CTraceScope trace(u"CKalmoroView::OnDialogUseResource");
    if (m_pDocument)
        m_pDocument->DialogUseResource(nKind, nId);
    return 1;
}

qintptr CKalmoroView::OnDialogUseResourceTasks(int nKind, int nId)
{
    CTraceScope trace(u"CKalmoroView::OnDialogUseTasks");
    if (m_pDocument)
        m_pDocument->DialogUseTasks(nKind, nId);
    return 1;
}

qintptr CKalmoroView::OnDialogUseTasksOfPack(CPack* pPack)
{
    CTraceScope trace(u"CKalmoroView::OnDialogUseTasks");
    if (m_pDocument && pPack)
        m_pDocument->DialogUseTasks(6, 0, pPack);
    return 1;
}

qintptr CKalmoroView::OnResetSelectShape()
{
    CTraceScope trace(u"CKalmoroView::OnResetSelectShape");
    if (m_pBaseWnd) {
        SendWindowMessage(m_pBaseWnd, WM_VIEW_INVALIDATESELECTION);
        SendWindowMessage(m_pBaseWnd, nMsgListShowShape);
    }
    if (CBase* pBase = GetBase(); pBase && pBase->m_pSelectShapes)
        pBase->m_pSelectShapes->RemoveAll();
    return 1;
}

// --- applying the panel's working copies ---

qintptr CKalmoroView::OnSuperDialogTaskOk()
{
    CTraceScope trace(u"CKalmoroView::OnSuperDialogTaskOk");
    CBase* pBase = GetBase();
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    CTask* pTask = pBase ? pBase->m_pEditTask : nullptr;
    const CTask* pCopy = pPanel ? pPanel->GetTaskCopy() : nullptr;
    if (!pTask || !pCopy)
        return 0;
    const CTask& copy = *pCopy;
    const int nMode = pPanel->GetTimeMode();
    const bool bRedistributionOff =
        copy.GetResource().GetRedistributionDynamic() == 0 && pTask->GetResource().GetRedistributionDynamic() != 0;
    const bool bDocuments = m_pDocument->m_nProjectId != -1 && !SameDocuments(copy, *pTask);
    const bool bTimesChanged = copy.GetDuration() != pTask->GetDuration() || copy.m_timeStart != pTask->m_timeStart ||
                               copy.m_timeFinish != pTask->m_timeFinish;
    const bool bEffortChanged = copy.GetLabourIntensity() != pTask->GetLabourIntensity();
    const bool bPercentChanged = copy.GetPercent() != pTask->GetPercent();
    SDoneAmount before;
    before.nDuration = pTask->GetDuration();
    before.nEffort = pTask->GetLabourIntensity();
    before.nDurationDone = qint64(pTask->GetPercent() * double(before.nDuration));
    before.nEffortDone = qint64(pTask->GetPercent() * double(before.nEffort));

    if (!IsBarTextGroupValid([&copy](int i) { return copy.GetTextPosition(i, true); })) {
        m_pDocument->McpMessageBox(nIdsBarTextConflict, MB_ICONEXCLAMATION | MB_OK);
        trace.DropExit();
        return 0;
    }
    const bool bTooLong =
        nMode == 2 ? copy.m_timeFinish - copy.m_timeStart > nMaxSpan : copy.GetDuration() > nMaxDuration;
    if (bTooLong) {
        m_pDocument->McpMessageBox(nIdsTaskTooLong, MB_ICONEXCLAMATION | MB_OK);
        m_pDocument->DialogInfo(0);
        if (m_pBaseWnd)
            m_pBaseWnd->Reload();
        return 0;
    }
    if (!m_pDocument->BeginCommand(nCommandKindTaskOk))
        return 0;
    // OK without an edit.
    if (pTask->IsEqual(copy) && SameDocuments(copy, *pTask)) {
        m_pDocument->EndCommandUnchanged(nCommandKindTaskOk);
        return 1;
    }
    // The server takes the edited documents first; the copy may go with the panel's next
    // switch: take what the steps below need first.
    if (bDocuments)
        m_pDocument->UpdateDBDocuments(copy.GetDocuments(), pTask->GetDocuments());
    pTask->Copy(copy);
    if (bRedistributionOff)
        pTask->UpdateEmployeeRoleFactors();
    if (bDocuments)
        m_pDocument->ReloadDBDmsDocuments();
    CPack* pParent = pTask->m_pParent;
    const qint64 timeBound = pParent ? pParent->GetChildStartBound() : pTask->m_timeStart;
    if (nMode == 1) {
        pTask->ChangeFinishTime(pTask->m_timeFinish);
    } else if (nMode == 2) {
        const qint64 timeValid = pTask->GetValidStartTime(std::max(pTask->m_timeStart, timeBound));
        pTask->RebuildDuration(timeValid, pTask->GetValidFinishTime(pTask->m_timeFinish));
        pTask->ChangeStartTime(timeValid);
    } else {
        pTask->ChangeStartTime(pTask->m_timeStart);
    }
    // The work already done stays when a total changed and the percent was not touched; a
    // total that stayed keeps the percent as it is.
    if (!bPercentChanged)
        pTask->SetPercentFromProgress(before.nDurationDone, before.nEffortDone,
                                      bTimesChanged && pTask->GetDuration() != before.nDuration,
                                      bEffortChanged && pTask->GetLabourIntensity() != before.nEffort);
    pTask->SetPercentPropagate(pTask->GetPercent());
    CPack* pRoot = pBase->m_pMainPack;
    if (pTask->m_timeStart < pRoot->m_timeStart)
        m_pDocument->McpMessageBox(nIdsStartBeforeProject, nStyleInformation);
    else if (pParent && pTask->m_timeStart < timeBound)
        m_pDocument->McpMessageBox(nIdsStartBeforeParent, nStyleInformation);
    Reschedule();
    return m_pDocument->EndCommand(nCommandKindTaskOk, false) ? 1 : 0;
}

void CKalmoroView::Reschedule()
{
    CPack* pRoot = GetBase()->m_pMainPack;
    CPack* pTop = pRoot->m_pParent ? pRoot->GetRootPack() : pRoot;
    pTop->ClearBuildMarks();
    pTop->BuildIncompatiblSerials();
    pRoot->UpdateTimeFromChildren();
    BuildLeftTime(pRoot, 0, pRoot->m_timeStart);
    pTop->ClearIncompatiblSerials();
    pRoot->UpdateTimeFromChildren();
}

qintptr CKalmoroView::OnSuperDialogPackOk()
{
    CTraceScope trace(u"CKalmoroView::OnSuperDialogPackOk");
    CBase* pBase = GetBase();
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    CPack* pPack = pBase ? pBase->m_pEditPack : nullptr;
    CPack* pCopy = pPanel ? pPanel->GetPackCopyForEdit() : nullptr;
    if (!pPack || !pCopy)
        return 0;
    for (int nKind = 0; nKind < 2; ++nKind) {
        if (!IsBarTextGroupValid([pCopy, nKind](int i) { return pCopy->m_strTextDefaultPosition[nKind][i]; })) {
            m_pDocument->McpMessageBox(nIdsBarTextConflict, MB_ICONEXCLAMATION | MB_OK);
            trace.DropExit();
            return 0;
        }
    }
    CPack* pRoot = pBase->m_pMainPack;
    const int nKind = pPack == pRoot ? nCommandKindProjectOk : nCommandKindSubprojectOk;
    if (!m_pDocument->BeginCommand(nKind))
        return 0;
    // OK without an edit.
    if (CPack::IsEqual(pPack, pCopy) && SameDocuments(*pCopy, *pPack)) {
        m_pDocument->EndCommandUnchanged(nKind);
        return 1;
    }
    pBase->m_nInteractionMore[CKalmoroDoc::nHitSlotPack] = pPack->m_nId;
    if (CPack* pParent = pPack->m_pParent) {
        if (pRoot->m_bPortfolio && pParent == pRoot && pCopy->m_timeStart < pRoot->m_timeStart)
            pRoot->SetStartTime(pCopy->m_timeStart);
        else if (pCopy->m_timeStart < pParent->GetChildStartBound())
            pCopy->SetStartTime(pParent->GetChildStartBound());
    }
    const CConfig* pConfigLive = pPack->GetConfig();
    const qint64 nStepLive = pConfigLive ? pConfigLive->m_nStepTime : 0;
    const qint64 nStepCopy = pCopy->m_config.Peek().m_nStepTime;
    const bool bRebuild = pPack->m_timeStart < pCopy->m_timeStart ||
                          pPack->GetCalendarId(true) != CalendarAfterCopy(*pPack, *pCopy) || nStepLive != nStepCopy ||
                          pPack->m_bTrustedScheduling != pCopy->m_bTrustedScheduling ||
                          pPack->m_bRedistributionDynamic != pCopy->m_bRedistributionDynamic;
    const bool bTrustedOn = pCopy->m_bTrustedScheduling && !pPack->m_bTrustedScheduling;
    const bool bRedistributionOff = !pCopy->m_bRedistributionDynamic && pPack->m_bRedistributionDynamic;
    const bool bDocuments = m_pDocument->m_nProjectId != -1 && !SameDocuments(*pCopy, *pPack);
    bool arrCleared[20] = {};
    bool bAnyCleared = false;
    for (int i = 0; i < 20; ++i) {
        arrCleared[i] = !pPack->m_strUserFieldName[i].isEmpty() && pCopy->m_strUserFieldName[i].isEmpty();
        bAnyCleared = bAnyCleared || arrCleared[i];
    }
    if (bDocuments)
        m_pDocument->UpdateDBDocuments(pCopy->GetDocuments(), pPack->GetDocuments());
    pPack->Copy(pCopy);
    if (bRebuild) {
        pRoot->Rebuild(bTrustedOn || bRedistributionOff);
        if (pBase->m_pLineControl)
            pBase->m_pLineControl->m_time = pRoot->m_timeStatus;
    }
    if (bDocuments)
        m_pDocument->ReloadDBDmsDocuments();
    if (pBase->m_pLineStart)
        pBase->m_pLineStart->m_time = pRoot->m_timeStart;
    if (pBase->m_pLineFinish)
        pBase->m_pLineFinish->m_time = pRoot->m_timeFinish;
    if (pBase->m_pLineControl)
        pBase->m_pLineControl->m_time = pRoot->m_timeStatus;
    if (bAnyCleared && pPack == pRoot &&
        m_pDocument->McpMessageBox(nIdsClearUserField, MB_ICONQUESTION | MB_YESNOCANCEL) == IDYES) {
        CTasks tasks;
        pRoot->GetAllTasks(tasks);
        CPacks packs;
        pRoot->GetAllPacks(packs);
        for (int i = 0; i < 20; ++i) {
            if (!arrCleared[i])
                continue;
            for (CTask* pTask : tasks)
                pTask->m_strUserField.Set(i, QString());
            for (CPack* pSub : packs)
                pSub->m_strUserField.Set(i, QString());
            pRoot->m_strUserField.Set(i, QString());
        }
    }
    if (!m_pDocument->EndCommand(nKind, false))
        return 0;
    if (bTrustedOn)
        PostWindowMessage(this, nMsgCheckTrustedColumn);
    return 1;
}

qintptr CKalmoroView::OnCheckTrustedColumn()
{
    CTraceScope trace(u"CKalmoroView::OnCheckTrustedColumn");
    CBase* pBase = GetBase();
    CConfig* pConfig = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetConfig() : nullptr;
    if (!pConfig)
        return 1;
    CControlConfig& layout = pConfig->m_arrControlConfig[2];
    const QStringList lstVisibles = layout.m_strColumnVisibles.split(QLatin1Char(','));
    if (lstVisibles.size() > nColumnTrustedCompensator && lstVisibles[nColumnTrustedCompensator] == QLatin1String("1"))
        return 1;
    if (m_pDocument->McpMessageBox(nIdsShowTrustedColumn, MB_ICONEXCLAMATION | MB_YESNO) != IDYES)
        return 1;
    m_pDocument->DialogInfo(0);
    layout.SetColumnVisible(nColumnTrustedCompensator);
    PostWindowMessage(this, nMsgReloadCtrl);
    return 1;
}

qintptr CKalmoroView::OnSuperDialogSerialOk()
{
    CTraceScope trace(u"CKalmoroView::OnSuperDialogSerialOk");
    CBase* pBase = GetBase();
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    CSerial* pSerial = pBase ? pBase->m_pEditSerial : nullptr;
    const CSerial* pCopy = pPanel ? pPanel->GetSerialCopy() : nullptr;
    if (!pSerial || !pCopy)
        return 0;
    // The values are taken before the bracket: a link between two projects sends the panel
    // to the project information when its bracket opens, which drops the working copy.
    CSerial edited;
    edited.Copy(*pCopy);
    CTask* pStart = edited.m_pStart;
    CTask* pFinish = edited.m_pFinish;
    edited.m_pStart = nullptr;
    edited.m_pFinish = nullptr;
    CPack* pRoot = pBase->m_pMainPack;
    const bool bCrossProject =
        pRoot->m_bPortfolio && ProjectOfTask(pSerial->m_pStart) != ProjectOfTask(pSerial->m_pFinish);
    const int nKind = bCrossProject ? nCommandKindSerialCrossOk : nCommandKindChangeSerialType;
    if (!m_pDocument->BeginCommand(nKind))
        return 0;
    pSerial->Copy(edited);
    pSerial->m_pStart = pStart;
    pSerial->m_pFinish = pFinish;
    // A link between projects is no task-list link; it joins its tasks' lists for the
    // scheduling below only.
    if (bCrossProject && pStart && pFinish && !pStart->m_serialsNext.Find(pSerial) &&
        !pFinish->m_serialsPrevious.Find(pSerial)) {
        pStart->m_serialsNext.AddTail(pSerial);
        pFinish->m_serialsPrevious.AddTail(pSerial);
    }
    if (pFinish)
        pFinish->SetPercentPropagate(pFinish->GetPercent());
    pRoot->RebuildTime(3, true);
    bool bFailed = false;
    if (bCrossProject) {
        // The server holds the link: the edit goes there, and the project takes the server's
        // links again.
        pSerial->Detach();
        bFailed = !pStart || !pFinish ||
                  !g_apiClient.SetLink(m_pDocument->m_nClientId, pStart->GetUUID(), pFinish->GetUUID(),
                                       pSerial->GetStartAnchor(), pSerial->GetFinishAnchor(), pSerial->m_nTypeLink,
                                       pSerial->m_nTypeDelay, pSerial->GetDelayTime(), pSerial->m_dDelayRelative,
                                       pSerial->m_colorref, pSerial->m_bBold != 0);
        if (!bFailed) {
            if (pBase->m_pEditSerial == pSerial)
                pBase->ClearEditPointers();
            m_pDocument->ReloadDBLinks();
        }
    }
    if (!m_pDocument->EndCommand(nKind, bFailed) || bFailed)
        return 0;
    pBase->m_pCommandHistory->ClearUndo();
    pBase->m_pCommandHistory->ClearRedo();
    return 1;
}

qintptr CKalmoroView::OnSuperDialogUseTasksOk()
{
    CTraceScope trace(u"CKalmoroView::OnSuperDialogUseTasksOk");
    CBase* pBase = GetBase();
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    CUseTaskItems* pItems = pPanel ? pPanel->GetUseTaskItems() : nullptr;
    if (!pBase || !pItems || !m_pDocument->BeginCommand(nCommandKindUseTasksOk))
        return 0;
    // The employee page's time-sheet copies name the project's tasks by id; Apply only reads
    // them.
    const bool bTimeSheets = pPanel->GetResourceKind() == 2;
    CShapes timeSheets;
    if (bTimeSheets) {
        for (const CTask* pCopy : pPanel->GetTimeSheetTaskCopies())
            timeSheets.AddTail(const_cast<CTask*>(pCopy));
    }
    pItems->Apply(pBase->m_pMainPack, bTimeSheets ? &timeSheets : nullptr);
    return m_pDocument->EndCommand(nCommandKindUseTasksOk, false) ? 1 : 0;
}
