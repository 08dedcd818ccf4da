// The display options of the view category. The per-view switches of the settings are
// indexed by the effective view type, so a saved view shares them with its base type; the
// layout and filter switches belong to the raw view type, so a saved view has its own.
#include "Main/KalmoroViewCommands.h"

#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "Main/KalmoroView.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/WindowMessage.h"

namespace
{
void TraceEntry(const char16_t* pszName)
{
    theLogger.Log(4000, u"< %s", pszName);
}

void TraceExit(const char16_t* pszName)
{
    theLogger.Log(5000, u" >%s", pszName);
}

void TraceUpdate(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", pszName);
}

// A disabled entry is never shown ticked.
void SetSwitch(CCmdUI* pCmdUI, bool bEnabled, bool bOn)
{
    pCmdUI->Enable(bEnabled);
    pCmdUI->SetCheck(bEnabled && bOn ? 1 : 0);
}

int ViewIndex(int t)
{
    return t >= 0 && t < CSettings::nViewTypes ? t : 0;
}

// A global switch of the settings, its enable rule on the effective view type and its
// refresh (true: post 1088, false: send 1068).
struct SGlobalSwitch {
    unsigned nId;
    bool CSettings::*pSwitch;
    bool (*pEnabled)(int t);
    const char16_t* pszName;
    const char16_t* pszUpdateName;
};

bool NotPert(int t)
{
    return t != 0;
}

bool TimeVarianceOnly(int t)
{
    return t == 3;
}
} // namespace

void CKalmoroViewCommands::MapDrawCommands()
{
    // Per-view switches of the settings.
    struct SViewSwitch {
        unsigned nId;
        bool (*pArray)[CSettings::nViewTypes];
        const char16_t* pszName;
    };
    const SViewSwitch viewSwitches[] = {
        {nIdDrawReserve, &g_settings.bDrawReserve, u"CKalmoroDoc::OnDrawReserve"},
        {nIdDrawCritical, &g_settings.bDrawCritical, u"CKalmoroDoc::OnDrawCritical"},
        {nIdDrawText, &g_settings.bDrawText, u"CKalmoroDoc::OnDrawText"},
        {nIdDrawHolidayType, &g_settings.bDrawHolidayType, u"CKalmoroDoc::OnDrawHolidayType"},
        {nIdDrawConnect, &g_settings.bDrawConnect, u"CKalmoroDoc::OnDrawConnect"},
        {nIdDrawConnect2, &g_settings.bDrawConnect, u"CKalmoroDoc::OnDrawConnect"},
    };
    for (const SViewSwitch& entry : viewSwitches) {
        OnCommand(entry.nId, [this, entry] {
            TraceEntry(entry.pszName);
            bool& bSwitch = (*entry.pArray)[ViewIndex(ViewType())];
            bSwitch = !bSwitch;
            Redraw();
            TraceExit(entry.pszName);
        });
    }
    // Task bars in a resource view: the layout of the raw view type shows them.
    const auto withTaskBars = [this](int t) {
        const CControlConfig* pLayout = Base()->GetControlConfig(false);
        return IsResourceView(t) && pLayout && pLayout->m_bShowItemTaskChart;
    };
    OnUpdateCommand(nIdDrawReserve, [this, withTaskBars](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateDrawReserve");
        const int t = ViewType();
        SetSwitch(pCmdUI, g_settings.Builder.bReserve && (t == 2 || t == 3 || withTaskBars(t)),
                  g_settings.bDrawReserve[ViewIndex(t)]);
    });
    OnUpdateCommand(nIdDrawCritical, [this, withTaskBars](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateDrawCritical");
        const int t = ViewType();
        SetSwitch(pCmdUI, t == 0 || t == 1 || t == 2 || withTaskBars(t), g_settings.bDrawCritical[ViewIndex(t)]);
    });
    OnUpdateCommand(nIdDrawText, [this, withTaskBars](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateDrawText");
        const int t = ViewType();
        SetSwitch(pCmdUI, t == 2 || t == 3 || withTaskBars(t), g_settings.bDrawText[ViewIndex(t)]);
    });
    OnUpdateCommand(nIdDrawHolidayType, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateDrawHolidayType");
        const int t = ViewType();
        SetSwitch(pCmdUI, t == 2 || t == 3 || IsResourceView(t), g_settings.bDrawHolidayType[ViewIndex(t)]);
    });
    for (unsigned nId : {nIdDrawConnect, nIdDrawConnect2})
        OnUpdateCommand(nId, [this, withTaskBars](CCmdUI* pCmdUI) {
            TraceUpdate(u"CKalmoroDoc::OnUpdateDrawConnect");
            const int t = ViewType();
            SetSwitch(pCmdUI, (t >= 0 && t <= 3) || withTaskBars(t), g_settings.bDrawConnect[ViewIndex(t)]);
        });

    // Start and finish dates of the tasks in the variance views: one excludes the other.
    const auto progressView = [](int t) { return t == 3 || t == 16 || t == 17; };
    OnCommand(nIdDrawProgressStart, [this] {
        TraceEntry(u"CKalmoroDoc::OnDrawProgressStart");
        g_settings.bDrawProgressFinish = false;
        g_settings.bDrawProgressStart = !g_settings.bDrawProgressStart;
        Reload();
        TraceExit(u"CKalmoroDoc::OnDrawProgressStart");
    });
    OnCommand(nIdDrawProgressFinish, [this] {
        TraceEntry(u"CKalmoroDoc::OnDrawProgressFinish");
        g_settings.bDrawProgressStart = false;
        g_settings.bDrawProgressFinish = !g_settings.bDrawProgressFinish;
        Reload();
        TraceExit(u"CKalmoroDoc::OnDrawProgressFinish");
    });
    OnUpdateCommand(nIdDrawProgressStart, [this, progressView](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateDrawProgressStart");
        SetSwitch(pCmdUI, progressView(ViewType()), g_settings.bDrawProgressStart);
    });
    OnUpdateCommand(nIdDrawProgressFinish, [this, progressView](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateDrawProgressFinish");
        SetSwitch(pCmdUI, progressView(ViewType()), g_settings.bDrawProgressFinish);
    });

    // Global switches of the settings.
    static const SGlobalSwitch globalSwitches[] = {
        {nIdDrawStartTime, &CSettings::bDrawStartTime, NotPert, u"CKalmoroDoc::OnDrawStartTime",
         u"CKalmoroDoc::OnUpdateDrawStartTime"},
        {nIdDrawFinishTime, &CSettings::bDrawFinishTime, NotPert, u"CKalmoroDoc::OnDrawFinishTime",
         u"CKalmoroDoc::OnUpdateDrawFinishTime"},
        {nIdDrawControlTime, &CSettings::bDrawControlTime, NotPert, u"CKalmoroDoc::OnDrawContorlTime",
         u"CKalmoroDoc::OnUpdateDrawContorlTime"},
        {nIdDrawNowTime, &CSettings::bDrawNowTime, NotPert, u"CKalmoroDoc::OnDrawNowTime",
         u"CKalmoroDoc::OnUpdateDrawNowTime"},
        {nIdDrawMilestoneInCalendar, &CSettings::bDrawMilestoneInCalendar, NotPert,
         u"CKalmoroDoc::OnDrawMilestoneInCalendar", u"CKalmoroDoc::OnUpdateDrawMilestoneInCalendar"},
        {nIdDrawMilestoneInPack, &CSettings::bDrawMilestoneInPack, NotPert, u"CKalmoroDoc::OnDrawMilestoneInPack",
         u"CKalmoroDoc::OnUpdateDrawMilestoneInPack"},
        {nIdDrawMilestoneInResouece, &CSettings::bDrawMilestoneInResouece, IsResourceView,
         u"CKalmoroDoc::OnDrawMilestoneInResouece", u"CKalmoroDoc::OnUpdateDrawMilestoneInResouece"},
        {nIdDrawOnlyDifference, &CSettings::bDrawOnlyDifference, TimeVarianceOnly,
         u"CKalmoroDoc::OnDrawOnlyDifference", u"CKalmoroDoc::OnUpdateDrawOnlyDifference"},
    };
    for (const SGlobalSwitch& entry : globalSwitches) {
        OnCommand(entry.nId, [this, &entry] {
            TraceEntry(entry.pszName);
            g_settings.*entry.pSwitch = !(g_settings.*entry.pSwitch);
            // Showing only the differences changes what the panes list: they reload.
            if (entry.nId == nIdDrawOnlyDifference)
                PostReload();
            else
                Redraw();
            TraceExit(entry.pszName);
        });
        OnUpdateCommand(entry.nId, [this, &entry](CCmdUI* pCmdUI) {
            TraceUpdate(entry.pszUpdateName);
            SetSwitch(pCmdUI, entry.pEnabled(ViewType()), g_settings.*entry.pSwitch);
        });
    }

    // Switches of the raw view type's layout, saved with the project.
    OnCommand(nIdDrawOnlyCompleted, [this] {
        TraceEntry(u"CKalmoroDoc::OnDrawOnlyCompleted");
        CControlConfig* pLayout = Base()->GetControlConfig(false);
        pLayout->m_bAnalysisCompleted = pLayout->m_bAnalysisCompleted ? 0 : 1;
        PostReload();
        TraceExit(u"CKalmoroDoc::OnDrawOnlyCompleted");
    });
    OnCommand(nIdDrawCalendarCycle, [this] {
        TraceEntry(u"CKalmoroDoc::OnDrawCalendarCycle");
        CControlConfig* pLayout = Base()->GetControlConfig(false);
        pLayout->m_bShowCalendarCycle = pLayout->m_bShowCalendarCycle ? 0 : 1;
        PostReload();
        TraceExit(u"CKalmoroDoc::OnDrawCalendarCycle");
    });
    OnUpdateCommand(nIdDrawOnlyCompleted, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateAnalysisCompleted");
        const int t = ViewType();
        SetSwitch(pCmdUI, t == 16 || t == 17, Base()->GetControlConfig(false)->m_bAnalysisCompleted != 0);
    });
    OnUpdateCommand(nIdDrawCalendarCycle, [this](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateDrawCalendarCycle");
        const int t = ViewType();
        SetSwitch(pCmdUI, t == 5 || t == 6, Base()->GetControlConfig(false)->m_bShowCalendarCycle != 0);
    });

    // Payment costs in the cost chart: one excludes the other.
    OnCommand(nIdDrawPaymentCost, [this] {
        TraceEntry(u"CKalmoroDoc::OnDrawPaymentCost");
        if (CResourceFilter* pFilter = CurrentFilter()) {
            pFilter->m_bPaymentCost = pFilter->m_bPaymentCost ? 0 : 1;
            pFilter->m_bLatePaymentCost = 0;
        }
        PostReload();
        TraceExit(u"CKalmoroDoc::OnDrawPaymentCost");
    });
    OnCommand(nIdDrawLatePaymentCost, [this] {
        TraceEntry(u"CKalmoroDoc::OnDrawLatePaymentCost");
        if (CResourceFilter* pFilter = CurrentFilter()) {
            pFilter->m_bPaymentCost = 0;
            pFilter->m_bLatePaymentCost = pFilter->m_bLatePaymentCost ? 0 : 1;
        }
        PostReload();
        TraceExit(u"CKalmoroDoc::OnDrawLatePaymentCost");
    });
    const auto costChart = [this] {
        const CControlConfig* pLayout = Base()->GetControlConfig(false);
        return pLayout && pLayout->m_typeControlAdd == 11;
    };
    OnUpdateCommand(nIdDrawPaymentCost, [this, costChart](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateDrawPaymentCost");
        const CResourceFilter* pFilter = CurrentFilter();
        SetSwitch(pCmdUI, costChart(), pFilter && pFilter->m_bPaymentCost);
    });
    OnUpdateCommand(nIdDrawLatePaymentCost, [this, costChart](CCmdUI* pCmdUI) {
        TraceUpdate(u"CKalmoroDoc::OnUpdateDrawLatePaymentCost");
        const CResourceFilter* pFilter = CurrentFilter();
        SetSwitch(pCmdUI, costChart(), pFilter && pFilter->m_bLatePaymentCost);
    });
}

void CKalmoroViewCommands::Redraw()
{
    if (m_pView)
        PostWindowMessage(m_pView, CKalmoroView::nMsgUpdateCtrl);
}

void CKalmoroViewCommands::PostReload()
{
    if (m_pView)
        PostWindowMessage(m_pView, CKalmoroView::nMsgReloadCtrl);
}

void CKalmoroViewCommands::Reload()
{
    if (m_pView)
        SendWindowMessage(m_pView, CKalmoroView::nMsgReloadCtrl);
}

CResourceFilter* CKalmoroViewCommands::CurrentFilter() const
{
    // The saved view's filter for a saved view, the resource filter for the resource and
    // capacity views, the task filter otherwise: CBase answers by the raw view type.
    return Base()->GetFilter();
}
