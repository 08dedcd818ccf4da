// The status bar's and the view ribbon's zoom commands: the time zoom (the project's position
// in the zoom table, through ChangeScaleTime, one undo step), the screen zoom (the program
// setting Editor.dScaleStep, no undo step), the tooltip groups (program settings), the
// column editor of the list pane, and the review prompt that follows printing.
#include "Main/KalmoroView.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/StartupService.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Tasks.h"
#include "Main/MainFrm.h"
#include "controls/StatusSlider.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/WindowMessage.h"
#include "views/BaseCtrl.h"
#include "views/BaseWnd.h"

#include <QDateTime>

#include <initializer_list>

namespace
{
constexpr unsigned nIdZoomTimeFirst = 11200;
constexpr unsigned nIdZoomTimeLast = 11221;
constexpr unsigned nIdZoomTimeMinus = 11070;
constexpr unsigned nIdZoomTimePlus = 11071;
constexpr unsigned nIdZoomTimeSlider = 32895;
constexpr unsigned nIdZoomTimeButton = 32894;
constexpr unsigned nIdZoomDpiButton = 32897;
constexpr unsigned nIdZoomDpi1 = 11072;
constexpr unsigned nIdZoomDpiPlus = 11073;
constexpr unsigned nIdZoomDpiMinus = 11074;
constexpr unsigned nIdZoomDpiPlus10 = 11075;
constexpr unsigned nIdZoomDpiMinus10 = 11076;
constexpr unsigned nIdZoomDpiPlus20 = 11077;
constexpr unsigned nIdZoomDpiMinus20 = 11078;
constexpr unsigned nIdTooltipsFirst = 11110;
constexpr unsigned nIdTooltipsLast = 11128;
constexpr unsigned nIdEditColomn = 11080;
constexpr unsigned nIdColumnOptions = 11400;
constexpr double dScaleStepMin = 0.5;
constexpr int nReviewMinTasks = 10;

bool In(int n, std::initializer_list<int> set)
{
    for (int m : set)
        if (m == n)
            return true;
    return false;
}

bool IsZoomView(int t)
{
    return In(t, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 16, 17, 19});
}

bool IsListView(int t)
{
    return In(t, {2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 16, 17});
}

void TraceUpdate(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", pszName);
}
} // namespace

void CKalmoroView::RegisterZoomCommands()
{
    const auto viewType = [this] { return GetBase() ? GetBase()->GetControl() : -1; };
    const auto position = [this]() -> int {
        const CBase* pBase = GetBase();
        const CConfig* pConfig = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetConfig() : nullptr;
        return pConfig ? pConfig->m_nScalePosTime : 0;
    };

    // The time zoom.
    OnCommandRange(nIdZoomTimeFirst, nIdZoomTimeLast, [this](unsigned nId) {
        CTraceScope trace(u"CKalmoroView::OnStatusbarZoomTime");
        ChangeScaleTime(int(nId - nIdZoomTimeFirst));
    });
    OnCommand(nIdZoomTimePlus, [this, viewType, position] {
        CTraceScope trace(u"CKalmoroView::OnStatusbarZoomTimePlus");
        if (IsZoomView(viewType()))
            ChangeScaleTime(position() + 1);
    });
    OnCommand(nIdZoomTimeMinus, [this, viewType, position] {
        CTraceScope trace(u"CKalmoroView::OnStatusbarZoomTimeMinus");
        if (IsZoomView(viewType()))
            ChangeScaleTime(position() - 1);
    });
    OnCommand(nIdZoomTimeSlider, [this] {
        CTraceScope trace(u"CKalmoroView::OnStatusbarZoomTimeSlider");
        auto* pFrame = dynamic_cast<CMainFrame*>(window());
        CVelmoraxStatusBar* pStatusBar = pFrame ? pFrame->GetStatusBar() : nullptr;
        auto* pSlider = pStatusBar ? dynamic_cast<CStatusSlider*>(pStatusBar->GetElement(nIdZoomTimeSlider)) : nullptr;
        if (pSlider)
            ChangeScaleTime(pSlider->GetPos());
    });
    OnUpdateCommandRange(nIdZoomTimeFirst, nIdZoomTimeLast, [viewType, position](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroView::OnUpdateStatusbarZoomTime");
        pCmdUI->Enable(IsZoomView(viewType()));
        pCmdUI->SetCheck(int(pCmdUI->GetId()) == int(nIdZoomTimeFirst) + position());
    });
    OnUpdateCommand(nIdZoomTimePlus, [viewType, position](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroView::OnUpdateStatusbarZoomTimePlus");
        pCmdUI->Enable(IsZoomView(viewType()) && position() < 20);
    });
    OnUpdateCommand(nIdZoomTimeMinus, [viewType, position](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroView::OnUpdateStatusbarZoomTimeMinus");
        pCmdUI->Enable(IsZoomView(viewType()) && position() > 0);
    });
    for (const unsigned nId : {nIdZoomTimeButton, nIdZoomDpiButton}) {
        OnUpdateCommand(nId, [](CCmdUI* pCmdUI) {
            TraceUpdate(u"CKalmoroView::OnUpdateStatusbarZoomButton");
            pCmdUI->Enable(true);
        });
    }

    // The screen zoom.
    const struct {
        unsigned nId;
        const char16_t* pszName;
        double dStep; // 0: back to 100 %
        const char16_t* pszUpdate;
    } dpiCommands[] = {
        {nIdZoomDpi1, u"CKalmoroView::OnStatusbarZoomDPI1", 0.0, u"CKalmoroView::OnUpdateStatusbarZoomDPI1"},
        {nIdZoomDpiPlus, u"CKalmoroView::OnStatusbarZoomDPIPlus", 0.05, u"CKalmoroView::OnUpdateStatusbarZoomDPIPlus"},
        {nIdZoomDpiPlus10, u"CKalmoroView::OnStatusbarZoomDPIPlus10", 0.1,
         u"CKalmoroView::OnUpdateStatusbarZoomDPIPlus"},
        {nIdZoomDpiPlus20, u"CKalmoroView::OnStatusbarZoomDPIPlus20", 0.2,
         u"CKalmoroView::OnUpdateStatusbarZoomDPIPlus"},
        {nIdZoomDpiMinus, u"CKalmoroView::OnStatusbarZoomDPIMinus", -0.05,
         u"CKalmoroView::OnUpdateStatusbarZoomDPIMinus"},
        {nIdZoomDpiMinus10, u"CKalmoroView::OnStatusbarZoomDPIMinus10", -0.1,
         u"CKalmoroView::OnUpdateStatusbarZoomDPIMinus"},
        {nIdZoomDpiMinus20, u"CKalmoroView::OnStatusbarZoomDPIMinus20", -0.2,
         u"CKalmoroView::OnUpdateStatusbarZoomDPIMinus"},
    };
    for (const auto& command : dpiCommands) {
        const char16_t* pszName = command.pszName;
        const double dStep = command.dStep;
        OnCommand(command.nId, [this, pszName, dStep] {
            CTraceScope trace(pszName);
            SetScaleStep(dStep == 0.0 ? 1.0 : g_settings.Editor.dScaleStep + dStep);
        });
        const char16_t* pszUpdate = command.pszUpdate;
        OnUpdateCommand(command.nId, [pszUpdate](CCmdUI* pCmdUI) {
            TraceUpdate(pszUpdate);
            pCmdUI->Enable(true);
        });
    }

    // The tooltip groups.
    OnCommandRange(nIdTooltipsFirst, nIdTooltipsLast, [](unsigned nId) {
        CTraceScope trace(u"CKalmoroView::OnViewTooltips");
        bool& bFlag = g_settings.bTooltips[nId - nIdTooltipsFirst];
        bFlag = !bFlag;
    });
    OnUpdateCommandRange(nIdTooltipsFirst, nIdTooltipsLast, [](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroView::OnUpdateViewTooltips");
        pCmdUI->Enable(true);
        pCmdUI->SetCheck(g_settings.bTooltips[pCmdUI->GetId() - nIdTooltipsFirst]);
    });

    // The column editor of the list pane.
    OnCommand(nIdEditColomn, [this] {
        CTraceScope trace(u"CKalmoroView::OnViewEditColomn");
        if (CBaseCtrl* pList = m_pBaseWnd ? m_pBaseWnd->GetListCtrl() : nullptr)
            SendWindowMessage(pList, WM_COMMAND, MakeWParam(nIdColumnOptions, 0), 0);
    });
    OnUpdateCommand(nIdEditColomn, [viewType](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroView::OnUpdateViewEditColomn");
        pCmdUI->Enable(IsListView(viewType()));
    });

    OnMessage(nMsgReviewPrompt, [this](quintptr, qintptr) -> qintptr { return OnReviewPrompt(); });
}

void CKalmoroView::SetScaleStep(double dFactor)
{
    const char16_t* const pszName = u"CKalmoroView::SetScaleStep";
    theLogger.Log(4000, u"< %s", pszName);
    if (!(dFactor >= dScaleStepMin))
        return;
    g_settings.Editor.dScaleStep = dFactor;
    if (auto* pFrame = dynamic_cast<CMainFrame*>(window()))
        pFrame->UpdateDpiZoomButton();
    // The window is rebuilt for the view shown: a saved view stays the saved view.
    if (const CBase* pBase = GetBase())
        SendWindowMessage(this, nMsgChangeControl, quintptr(pBase->m_typeControl), 0);
    theLogger.Log(5000, u" >%s", pszName);
}

qintptr CKalmoroView::OnReviewPrompt()
{
    if (!CStartupService::IsStoreInstallation() || !m_pDocument)
        return 1;
    const QString strPath = m_pDocument->GetPathName();
    if (strPath.isEmpty() || strPath.contains(QStringLiteral("Sample")))
        return 1;
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack)
        return 1;
    CTasks tasks;
    pBase->m_pMainPack->GetAllTasks(tasks);
    if (tasks.GetCount() < nReviewMinTasks)
        return 1;
    const qint64 tNext = CStartupService::ReadNextReviewTime();
    if (tNext == -1 || QDateTime::currentSecsSinceEpoch() < tNext)
        return 1;
    m_pDocument->DialogReview();
    return 1;
}
