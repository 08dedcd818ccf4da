#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/McpCall.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"

namespace
{

constexpr unsigned nIdsAskTask = 25320;
constexpr unsigned nIdsAskProject = 25310;
constexpr unsigned nIdsAskSubproject = 25330;
constexpr unsigned nIdsAskSerial = 25335;
// Questions of the use pages by resource kind 0-5.
constexpr unsigned s_arrAskUse[] = {25344, 25346, 25342, 25347, 25345, 25343};
constexpr unsigned nIdsReviewAddress = 31210;
constexpr unsigned nIdsReviewOpenFailed = 31211;
constexpr unsigned nIdsFeedbackFailed = 31212;
constexpr unsigned nIdsFeedbackSent = 31213;

constexpr qint64 nReviewRateSeconds = 315360000;    // 3650 days
constexpr qint64 nReviewFeedbackSeconds = 31536000; // 365 days
constexpr qint64 nReviewLaterSeconds = 2678400;     // 31 days

bool IsUseKind(int nType)
{
    return (nType >= 10 && nType <= 21) || nType == 23;
}

} // namespace

void CKalmoroDoc::FillPanelContext(SPropertiesContext& context, bool bMainPack, bool bLineControl) const
{
    context.pDocument = const_cast<CKalmoroDoc*>(this);
    if (bMainPack)
        context.pMainPack = m_pBase->m_pMainPack;
    if (bLineControl)
        context.pLineControl = m_pBase->m_pLineControl;
}

void CKalmoroDoc::DialogPack(CPack* pPack)
{
    CTraceScope trace(u"CKalmoroDoc::DialogPack");
    m_pBase->ClearEditPointers();
    m_pBase->m_pEditPack = pPack;
    const CPack* pMain = m_pBase->m_pMainPack;
    int nType = 2;
    if (pMain->m_bPortfolio && pPack->m_bPortfolio)
        nType = 3;
    else if (pMain->m_bPortfolio && pPack->m_bCombine)
        nType = 4;
    else if (!pPack->m_pParent || pPack->m_pParent->m_bPortfolio || pPack->m_pParent->m_bCombine)
        nType = 1;
    if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
        SPropertiesContext context;
        FillPanelContext(context, true, true);
        context.pPack = pPack;
        pPanel->SetContext(context);
        pPanel->SetType(nType, m_pBase->m_typeSource, -1);
    }
    UpdateDialogFocus();
}

void CKalmoroDoc::DialogTask(CTask* pTask)
{
    CTraceScope trace(u"CKalmoroDoc::DialogTask");
    m_pBase->ClearEditPointers();
    m_pBase->m_pEditTask = pTask;
    if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
        SPropertiesContext context;
        FillPanelContext(context, true, true);
        context.pTask = pTask;
        pPanel->SetContext(context);
        pPanel->SetType(0, m_pBase->m_typeSource, -1);
    }
    UpdateDialogFocus();
}

void CKalmoroDoc::DialogInfo(int nType)
{
    CTraceScope trace(u"CKalmoroDoc::DialogInfo");
    m_pBase->ClearEditPointers();
    if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
        SPropertiesContext context;
        FillPanelContext(context, true, true);
        pPanel->SetContext(context);
        pPanel->SetType(5, m_pBase->m_typeSource, nType == 3 ? 99 : -1);
    }
    if (nType == 0) {
        SendViewMessage(CDocumentView::nMsgResetSelectShape, 0, false);
        if (m_pView)
            m_pView->SetFocus();
    } else if (nType == 1) {
        m_pBase->m_pSelectShapes->RemoveAll();
    }
    UpdateDialogFocus();
}

void CKalmoroDoc::DialogSerial(CSerial* pSerial)
{
    CTraceScope trace(u"CKalmoroDoc::DialogSerial");
    m_pBase->ClearEditPointers();
    m_pBase->m_pEditSerial = pSerial;
    if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
        SPropertiesContext context;
        FillPanelContext(context, false, false);
        context.pSerial = pSerial;
        pPanel->SetContext(context);
        pPanel->SetType(8, m_pBase->m_typeSource, -1);
    }
    SendViewMessage(CDocumentView::nMsgResetSelectShape, 0, false);
    UpdateDialogFocus();
}

void CKalmoroDoc::DialogIncompatibl(CIncompatibl* pIncompatibl)
{
    CTraceScope trace(u"CKalmoroDoc::DialogIncompatibl");
    m_pBase->ClearEditPointers();
    m_pBase->m_pEditIncompatibl = pIncompatibl;
    if (CPropertiesPanel* pPanel = GetPropertiesPanel()) {
        SPropertiesContext context;
        FillPanelContext(context, false, false);
        context.pIncompatibl = pIncompatibl;
        pPanel->SetContext(context);
        pPanel->SetType(9, m_pBase->m_typeSource, -1);
    }
    SendViewMessage(CDocumentView::nMsgResetSelectShape, 0, false);
    UpdateDialogFocus();
}

unsigned CKalmoroDoc::GetPendingChangeText(int nType) const
{
    const CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (!pPanel)
        return 0;
    if (nType == 0) {
        const CTask* pCopy = pPanel->GetTaskCopy();
        const CTask* pTask = m_pBase->m_pEditTask;
        if (!pTask || !pCopy)
            return 0;
        // The panel edits the task's own fields and its resource record too (duration, effort,
        // payment): a change of those alone is a change to apply.
        const bool bEqual = pTask->IsEqualUserFields(*pCopy) && pTask->m_dPercent == pCopy->m_dPercent &&
                            pTask->m_bPrimaryCalendar == pCopy->m_bPrimaryCalendar &&
                            pTask->m_bPrimaryStart == pCopy->m_bPrimaryStart &&
                            pTask->GetResource().IsEqual(pCopy->GetResource());
        return bEqual ? 0 : nIdsAskTask;
    }
    if (nType >= 1 && nType <= 3) {
        const CPack* pCopy = pPanel->GetPackCopy();
        if (!m_pBase->m_pEditPack || !pCopy || CPack::IsEqual(m_pBase->m_pEditPack, pCopy))
            return 0;
        return nType == 2 ? nIdsAskSubproject : nIdsAskProject;
    }
    if (nType == 8) {
        const CSerial* pCopy = pPanel->GetSerialCopy();
        return m_pBase->m_pEditSerial && pCopy && CSerial::IsDifferent(*m_pBase->m_pEditSerial, *pCopy) ? nIdsAskSerial
                                                                                                        : 0;
    }
    if (!IsUseKind(nType))
        return 0;
    bool bChanged = false;
    for (const SPropertiesUseItem& item : pPanel->GetUseItems()) {
        if (item.pCopy && item.pOriginal && !item.pCopy->IsEqual(*item.pOriginal))
            bChanged = true;
    }
    if (nType == 23) {
        // A copy whose task is no longer in the project has nothing to apply to.
        for (const CTask* pCopy : pPanel->GetTimeSheetTaskCopies()) {
            const CTask* pTask = m_pBase->m_pMainPack->GetTaskById(pCopy->m_nId);
            if (pTask && !pTask->IsEqualUserFields(*pCopy))
                bChanged = true;
        }
    }
    if (!bChanged)
        return 0;
    const int nKind = pPanel->GetResourceKind();
    return nKind >= 0 && nKind < 6 ? s_arrAskUse[nKind] : s_arrAskUse[2];
}

unsigned CKalmoroDoc::PromptSaveChange()
{
    CTraceScope trace(u"CKalmoroDoc::PromptSaveChange");
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (!pPanel)
        return 0;
    const int nType = pPanel->GetType();
    if (!pPanel->Save())
        return 3;
    const unsigned nTextId = GetPendingChangeText(nType);
    if (nTextId == 0)
        return 0;
    qint64 nAnswer = IDNO;
    if (IsMcpCallRunning()) {
        m_strlstMcpHinweise.AddTail(LoadResourceString(nTextId));
        if (IsMcpCallPublishingBoxes())
            nAnswer = VelmMessageBoxId(int(nTextId), MB_ICONQUESTION | MB_YESNO);
    } else {
        nAnswer = VelmMessageBoxId(int(nTextId), MB_ICONQUESTION | MB_YESNO);
    }
    if (nAnswer == IDYES) {
        SaveChange();
        return 1;
    }
    DialogInfo(0);
    SendViewMessage(CDocumentView::nMsgResetSelectShape, 0, false);
    return 2;
}

void CKalmoroDoc::SaveChange()
{
    CTraceScope trace(u"CKalmoroDoc::SaveChange");
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (!pPanel)
        return;
    const int nType = pPanel->GetType();
    if (!pPanel->Save() || GetPendingChangeText(nType) == 0)
        return;
    if (nType == 0)
        SendViewMessage(CDocumentView::nMsgSuperDialogTaskOk, 0, false);
    else if (nType >= 1 && nType <= 3)
        SendViewMessage(CDocumentView::nMsgSuperDialogPackOk, 0, false);
    else if (nType == 8)
        SendViewMessage(CDocumentView::nMsgSuperDialogSerialOk, 0, false);
    else if (IsUseKind(nType))
        SendViewMessage(CDocumentView::nMsgSuperDialogUseTasksOk, 0, false);
}

void CKalmoroDoc::DialogReview()
{
    CTraceScope trace(u"CKalmoroDoc::DialogReview");
    CMainFrameLink* pFrame = GetMainFrameLink();
    if (!pFrame)
        return;
    const qint64 timeToday = GetTodayModelTime();
    qint64 timeNext = timeToday;
    switch (pFrame->ShowReviewDialog()) {
    case CMainFrameLink::nReviewRate:
        if (pFrame->ShellOpen(LoadResourceString(nIdsReviewAddress)) <= 32)
            VelmMessageBoxId(int(nIdsReviewOpenFailed), MB_ICONEXCLAMATION | MB_OK);
        timeNext = timeToday + nReviewRateSeconds;
        break;
    case CMainFrameLink::nReviewFeedback: {
        QString strName;
        QString strEmail;
        QString strNotes;
        if (pFrame->ShowFeedbackDialog(strName, strEmail, strNotes)) {
            if (SendFeedback(strName, strEmail, strNotes))
                VelmMessageBoxId(int(nIdsFeedbackSent), MB_ICONINFORMATION | MB_OK);
            else
                VelmMessageBoxId(int(nIdsFeedbackFailed), MB_ICONEXCLAMATION | MB_OK);
        }
        timeNext = timeToday + nReviewFeedbackSeconds;
        break;
    }
    case CMainFrameLink::nReviewLater:
    case CMainFrameLink::nReviewClosed:
        timeNext = timeToday + nReviewLaterSeconds;
        break;
    default:
        break;
    }
    pFrame->WriteNextReviewTime(timeNext);
}
