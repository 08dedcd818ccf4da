// The view's part of the ribbon: which view, lower pane, resource kind, saved view and
// structure commands are enabled and ticked; the menus the view fills when they open
// (structures, split points, saved views); selecting a saved view; the structure
// commands; the time scale; the sort criterion of a table list; and the report commands,
// which print the current view's report whatever template was chosen.
#include "Main/KalmoroView.h"

#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/capacity/StructureMenu.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Plans.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "Main/MainFrm.h"
#include "controls/Menu.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonElement.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/Logger.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"
#include "views/BaseWnd.h"

#include <QMenu>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace
{
constexpr unsigned nIdStructures = 10531;
constexpr unsigned nIdSplitMenu = 10745;
constexpr unsigned nIdSavedViews = 11162;
constexpr unsigned nMenuSavedViews = 10553;
constexpr unsigned nMenuStructures = 10554;
constexpr unsigned nMenuSplit = 10563;
constexpr int nIdSplitFirst = 13000;
constexpr int nMaxSplitPoints = 99;
constexpr unsigned nIdFavoritFirst = 15100;
constexpr unsigned nIdFavoritLast = 15199;
constexpr unsigned nIdStructureFirst = 27200;
constexpr unsigned nIdStructureLevel2 = 27300;
constexpr unsigned nIdStructureLevel3 = 27400;
constexpr unsigned nIdStructureLevel4 = 27600;
constexpr unsigned nIdStructureLast = 27999;
constexpr unsigned nIdsSplitEntry = 25920;
constexpr int nCommandKindStructure = 23276;
constexpr int nCommandKindScale = 23269;
constexpr int nCommandKindFilter = 23291;
constexpr unsigned nMsgCheckStructure = 1143;   // +119
constexpr unsigned nMsgUpdateValueRange = 1113; // +89 to the view window
constexpr int nScaleMin = 0;
constexpr int nScaleMax = 21;
constexpr int nFavoritContext = 28015;

// The report blocks: fifty ids each, one document handler per resource kind.
constexpr struct {
    unsigned nFirst;
    const char16_t* pszHandler;
} s_reportBlocks[] = {
    {13200, u"CKalmoroDoc::OnReportProjectPrintScheduler"},
    {13250, u"CKalmoroDoc::OnReportProjectPrintResourceEmployeeRole"},
    {13300, u"CKalmoroDoc::OnReportProjectPrintResourceTeam"},
    {13350, u"CKalmoroDoc::OnReportProjectPrintResourceEmployee"},
    {13400, u"CKalmoroDoc::OnReportProjectPrintResourceMaterial"},
    {13450, u"CKalmoroDoc::OnReportProjectPrintResourceMachineRole"},
    {13500, u"CKalmoroDoc::OnReportProjectPrintResourceMachine"},
};

bool In(int n, std::initializer_list<int> set)
{
    for (int m : set)
        if (m == n)
            return true;
    return false;
}

void TraceUpdateHandler(const char16_t* pszName)
{
    theLogger.Log(8000, u"< %s", pszName);
}

// The menu of the resource module as data, and back (commands keep their ids).
void ReadMenu(const QMenu* pMenu, QList<CStructureMenuItem>& items)
{
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->isSeparator())
            continue;
        CStructureMenuItem item;
        item.m_strText = pAction->text();
        if (QMenu* pSub = pAction->menu())
            ReadMenu(pSub, item.m_items);
        else
            item.m_nCommand = CMenu::GetCommandId(pAction);
        items.append(item);
    }
}

void WriteMenu(const QList<CStructureMenuItem>& items, QMenu* pMenu)
{
    for (const CStructureMenuItem& item : items) {
        if (item.IsSubmenu())
            WriteMenu(item.m_items, pMenu->addMenu(item.m_strText));
        else
            CMenu::AppendMenu(pMenu, item.m_nCommand, item.m_strText);
    }
}

// Every baseline of the project (of each project of a portfolio) takes the scale positions.
void CopyScaleToPlans(CPack* pPack, const CConfig& config)
{
    if (!pPack)
        return;
    for (CPlan* pPlan : pPack->m_plans) {
        if (CConfig* pTarget = pPlan ? pPlan->m_pack.GetConfig() : nullptr; pTarget && pTarget != &config) {
            pTarget->m_nScalePosDuration = config.m_nScalePosDuration;
            pTarget->m_nScalePosVolume = config.m_nScalePosVolume;
            pTarget->m_nScalePosTime = qBound(nScaleMin, config.m_nScalePosTime, nScaleMax);
        }
    }
    if (pPack->m_bPortfolio)
        for (CPack* pChild : pPack->m_packs)
            CopyScaleToPlans(pChild, config);
}
} // namespace

QString CKalmoroView::SplitPointText(qint64 t, double dShare)
{
    double dPercent = RoundDouble(dShare * 100.0, 2);
    if (dPercent == 100.0 && dShare < 1.0 && RoundDouble(dShare, 10) < 1.0)
        dPercent = double(qint64(dShare * 2000.0) / 20);
    const QString strPercent = DoubleToText(dPercent) + QStringLiteral(" %");
    const QString strTime = FormatSecondsHMS(((t % 86400) + 86400) % 86400, u"%H:%M");
    const QString strFormat =
        g_settings.strShortDateFormat.isEmpty() ? QStringLiteral("%d.%m.%y") : g_settings.strShortDateFormat;
    const QString strDate = FormatDate(t, strFormat).left(25);
    return FormatText(LoadResourceString(nIdsSplitEntry), strDate, strTime, strPercent);
}

void CKalmoroView::RegisterSelectorCommands()
{
    OnUpdateCommandRange(nIdControlFirst, nIdControlLast, [this](CCmdUI* pCmdUI) { OnUpdateStartControl(pCmdUI); });
    OnUpdateCommandRange(nIdChartFirst, nIdChartLast, [this](CCmdUI* pCmdUI) { OnUpdateStartChart(pCmdUI); });
    OnUpdateCommand(nIdSavedViews, [this](CCmdUI* pCmdUI) { OnUpdateStartCustomControl(pCmdUI); });
    OnUpdateCommandRange(nIdFavoritFirst, nIdFavoritLast,
                         [this](CCmdUI* pCmdUI) { OnUpdateStartCustomControl(pCmdUI); });
    OnUpdateCommandRange(nIdStructureFirst, nIdStructureLevel2 - 1, [this](CCmdUI* pCmdUI) {
        TraceUpdateHandler(u"CKalmoroView::OnUpdateStartStructure");
        pCmdUI->Enable(true);
        const CControlConfig* pLayout = GetBase() ? GetBase()->GetControlConfig(false) : nullptr;
        pCmdUI->SetCheck(pLayout && int(pCmdUI->GetId()) == int(nIdStructureFirst) + pLayout->m_typeStructure);
    });
    OnUpdateCommandRange(nIdStructureLevel2, nIdStructureLevel3 - 1, [this](CCmdUI* pCmdUI) {
        TraceUpdateHandler(u"CKalmoroView::OnUpdateStartStructureLevel2");
        pCmdUI->Enable(true);
        const CControlConfig* pLayout = GetBase() ? GetBase()->GetControlConfig(false) : nullptr;
        pCmdUI->SetCheck(pLayout && pLayout->m_typeStructure == 100 &&
                         int(pCmdUI->GetId()) == int(nIdStructureLevel2) + pLayout->m_nStructureCombination);
    });
    OnUpdateCommandRange(nIdStructureLevel3, nIdStructureLevel4 - 1, [this](CCmdUI* pCmdUI) {
        TraceUpdateHandler(u"CKalmoroView::OnUpdateStartStructureLevel3");
        pCmdUI->Enable(true);
        const CControlConfig* pLayout = GetBase() ? GetBase()->GetControlConfig(false) : nullptr;
        pCmdUI->SetCheck(pLayout && pLayout->m_typeStructure == 101 &&
                         int(pCmdUI->GetId()) == int(nIdStructureLevel3) + pLayout->m_nStructureCombination);
    });
    OnUpdateCommand(nIdAddLoad, [this](CCmdUI* pCmdUI) {
        TraceUpdateHandler(u"CKalmoroView::OnUpdateStartAddControlChart");
        OnUpdateAddControl(pCmdUI, {1, 2, 4, 5, 6, 8, 9, 12, 13}, 10);
    });
    OnUpdateCommand(nIdAddCost, [this](CCmdUI* pCmdUI) {
        TraceUpdateHandler(u"CKalmoroView::OnUpdateStartAddControlCost");
        OnUpdateAddControl(pCmdUI, {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17}, 11);
    });
    OnUpdateCommand(nIdAddGantt, [this](CCmdUI* pCmdUI) {
        TraceUpdateHandler(u"CKalmoroView::OnUpdateStartAddControlGanttBase");
        OnUpdateAddControl(pCmdUI, {1, 4, 5, 6, 7, 8, 9, 12, 13}, 14);
    });

    OnCommandRange(nIdFavoritFirst, nIdFavoritLast, [this](unsigned nId) {
        try {
            FavoritSelect(int(nId - nIdFavoritFirst));
        } catch (const std::invalid_argument&) {
            theLogger.Log(2000, u"CKalmoroView::FavoritSelect: no saved view %d", int(nId - nIdFavoritFirst));
        }
    });
    OnCommandRange(nIdStructureFirst, nIdStructureLast, [this](unsigned nId) { OnStartStructure(nId); });
    for (const auto& block : s_reportBlocks) {
        const char16_t* pszHandler = block.pszHandler;
        // Report printing is not part of the program: every id of a block reaches the
        // document's empty report operation, and nothing is printed.
        OnCommandRange(block.nFirst, block.nFirst + 49, [this, pszHandler](unsigned) {
            CTraceScope trace(pszHandler);
            if (m_pDocument)
                m_pDocument->ReportPrint();
        });
    }
    OnMessage(CRibbonBar::BeforeShowItemMenuMessage(), [this](quintptr, qintptr lParam) -> qintptr {
        return OnBeforeShowRibbonItemMenu(reinterpret_cast<CRibbonElement*>(lParam));
    });
}

void CKalmoroView::OnUpdateStartControl(CCmdUI* pCmdUI)
{
    TraceUpdateHandler(u"CKalmoroView::OnUpdateStartControl");
    const CBase* pBase = GetBase();
    const int nType = int(pCmdUI->GetId() - nIdControlFirst);
    if (pBase && pBase->m_bCompare)
        pCmdUI->Enable(pCmdUI->GetId() == nIdControlFirst + 3);
    else
        pCmdUI->Enable(nType >= 0 && nType < CBase::nViewTypes && g_settings.bShowControl[nType]);
    pCmdUI->SetCheck(pBase && nType == pBase->GetControl());
}

void CKalmoroView::OnUpdateStartChart(CCmdUI* pCmdUI)
{
    TraceUpdateHandler(u"CKalmoroView::OnUpdateStartChart");
    const CBase* pBase = GetBase();
    if (!pBase) {
        pCmdUI->Enable(false);
        return;
    }
    const int nType = pBase->GetControl();
    const int nKind = int(pCmdUI->GetId()) - int(nIdAddGantt);
    const CControlConfig* pLayout = pBase->GetControlConfig(false);
    const CControlConfig* pLower = pBase->GetControlConfig(true);
    if ((nType == 1 || nType == 2) && pLayout && pLayout->m_typeControlAdd == 10) {
        pCmdUI->Enable(true);
        pCmdUI->SetCheck(pLower && nKind == pLower->m_typeChartCtrl);
    } else if (nType >= 4 && nType <= 9) {
        pCmdUI->Enable(false);
        pCmdUI->SetCheck(nKind == nType);
    } else if (nType == 12) {
        pCmdUI->Enable(false);
        pCmdUI->SetCheck(pCmdUI->GetId() == nIdChartFirst);
    } else if (nType == 13) {
        pCmdUI->Enable(false);
        pCmdUI->SetCheck(pCmdUI->GetId() == nIdChartFirst + 4);
    } else {
        pCmdUI->Enable(false);
    }
}

void CKalmoroView::OnUpdateStartCustomControl(CCmdUI* pCmdUI)
{
    TraceUpdateHandler(u"CKalmoroView::OnUpdateStartCustomControl");
    const CBase* pBase = GetBase();
    pCmdUI->Enable(pBase && pBase->m_pMainPack && pBase->m_pMainPack->m_arrFavorit.GetSize() > 0);
    pCmdUI->SetCheck(0);
}

void CKalmoroView::OnUpdateAddControl(CCmdUI* pCmdUI, std::initializer_list<int> views, int nKind)
{
    const CBase* pBase = GetBase();
    const CControlConfig* pLayout = pBase ? pBase->GetControlConfig(false) : nullptr;
    pCmdUI->Enable(pBase && In(pBase->GetControl(), views));
    pCmdUI->SetCheck(pLayout && pLayout->m_typeControlAdd == nKind);
}

qintptr CKalmoroView::OnBeforeShowRibbonItemMenu(CRibbonElement* pElement)
{
    CTraceScope trace(u"CKalmoroView::OnBeforeShowRibbonItemMenu");
    const CBase* pBase = GetBase();
    if (!pElement || !pBase)
        return 1;
    switch (pElement->GetId()) {
    case nIdStructures: {
        pElement->RemoveAllSubItems();
        CMenu menu;
        if (!menu.LoadMenu(nMenuStructures) || !menu.GetSubMenu(0))
            return 1;
        CStructureMenu structures;
        ReadMenu(menu.GetSubMenu(0), structures.m_items);
        CStructureHelper::Instance().FillStructureMenu(structures, pBase->GetControl());
        QMenu filled;
        WriteMenu(structures.m_items, &filled);
        pElement->SetMenu(&filled);
        break;
    }
    case nIdSplitMenu: {
        pElement->RemoveAllSubItems();
        CMenu menu;
        if (!menu.LoadMenu(nMenuSplit) || !menu.GetSubMenu(0))
            return 1;
        QMenu* pMenu = menu.GetSubMenu(0);
        CMenu::RemoveMenu(pMenu, nIdSplitFirst);
        QList<CTask::SSplitPoint> points;
        if (const CTask* pTask = GetSplitTask())
            pTask->GetSplitPoints(points, nMaxSplitPoints);
        for (int i = 0; i < points.size() && i < nMaxSplitPoints; ++i)
            CMenu::AppendMenu(pMenu, nIdSplitFirst + i, SplitPointText(points[i].time, points[i].dRatio));
        if (points.isEmpty())
            pMenu->addSeparator();
        pElement->SetMenu(pMenu);
        break;
    }
    case nIdSavedViews: {
        pElement->RemoveAllSubItems();
        CMenu menu;
        if (!menu.LoadMenu(nMenuSavedViews) || !menu.GetSubMenu(0))
            return 1;
        QMenu* pMenu = menu.GetSubMenu(0);
        CMenu::RemoveMenu(pMenu, int(nIdFavoritFirst));
        if (const CPack* pMain = pBase->m_pMainPack) {
            for (qsizetype i = 0; i < pMain->m_arrFavorit.GetSize() && i <= qsizetype(nIdFavoritLast - nIdFavoritFirst);
                 ++i)
                CMenu::AppendMenu(pMenu, int(nIdFavoritFirst + i), pMain->m_arrFavorit.GetAt(i)->m_strName);
        }
        pElement->SetMenu(pMenu);
        break;
    }
    default:
        break;
    }
    return 1;
}

const CTask* CKalmoroView::GetSplitTask() const
{
    const CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pSelectShapes || pBase->m_pSelectShapes->GetSize() != 1)
        return nullptr;
    const CTask* pTask = dynamic_cast<const CTask*>(*pBase->m_pSelectShapes->begin());
    if (!pTask || pTask->GetPercent() == 1.0 || pTask->HasEmployeeTimeSheet())
        return nullptr;
    return pTask;
}

void CKalmoroView::FavoritSelect(int nIndex)
{
    CTraceScope trace(u"CKalmoroView::FavoritSelect");
    CBase* pBase = GetBase();
    CPack* pMain = pBase ? pBase->m_pMainPack : nullptr;
    if (!pMain || nIndex < 0 || nIndex >= pMain->m_arrFavorit.GetSize())
        throw std::invalid_argument("favourite index out of range");
    CFavorit* pFavorit = pMain->m_arrFavorit.GetAt(nIndex);
    pBase->m_pFavorit = pFavorit;
    CConfig* pConfig = pMain->GetConfig();
    if (pConfig) {
        pConfig->m_arrControlConfig[CBase::nTypeControlFavorit].Copy(pFavorit->m_configControl);
        pConfig->m_arrControlConfigAdd[CBase::nTypeControlFavorit].Copy(pFavorit->m_configControlAdd);
    }
    *pBase->m_pFilterFavorit = pFavorit->m_filter;
    pBase->m_pFilterFavorit->SetDirty();
    if (CResourceReference* pReference = pMain->GetReference())
        pBase->m_pFilterFavorit->RemoveMissing(pReference);
    if (pConfig && pFavorit->m_nScalePosTime != -1)
        pConfig->m_nScalePosTime = qBound(nScaleMin, pFavorit->m_nScalePosTime, nScaleMax);
    pBase->m_pSnippet[0] = pFavorit->m_timeStart;
    pBase->m_pSnippet[1] = pFavorit->m_timeFinish;
    if (pBase->m_pLineSnippetStart)
        pBase->m_pLineSnippetStart->m_time = pFavorit->m_timeStart;
    if (pBase->m_pLineSnippetFinish)
        pBase->m_pLineSnippetFinish->m_time = pFavorit->m_timeFinish;
    pBase->m_typeControlBase = pFavorit->m_typeControl;
    if (pFavorit->m_timeStart && pFavorit->m_timeFinish && pConfig)
        for (int v = 1; v < CBase::nViewTypes; ++v)
            if (v != 15 && v != 18)
                pBase->m_ptScroll[v].setX(PeriodOrigin(pFavorit->m_timeStart));
    if (CMainFrame* pFrame = dynamic_cast<CMainFrame*>(window())) {
        pFrame->ShowViewContextCategory(nFavoritContext);
        pFrame->FavoritContextRename(pFavorit->m_typeControl, pFavorit->m_strName);
    }
    ChangeControl(CBase::nTypeControlFavorit);
}

int CKalmoroView::PeriodOrigin(qint64 tStart) const
{
    const CBase* pBase = GetBase();
    const CPack* pPack = pBase ? (pBase->m_pPack ? pBase->m_pPack : pBase->m_pMainPack) : nullptr;
    const CConfig* pConfig = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetConfig() : nullptr;
    if (!pPack || !pConfig)
        return 0;
    return int(double(tStart - pPack->m_timeStart) / pConfig->GetSecondsPerPixel());
}

void CKalmoroView::OnStartStructure(unsigned nId)
{
    CBase* pBase = GetBase();
    if (!pBase || !m_pDocument || !m_pDocument->BeginCommand(nCommandKindStructure))
        return;
    bool bChanged = false;
    if (CControlConfig* pLayout = pBase->GetControlConfig(false)) {
        const auto traceName = [nId] {
            if (nId < nIdStructureLevel2)
                return u"CKalmoroView::OnStartStructure";
            if (nId < nIdStructureLevel3)
                return u"CKalmoroView::OnStartStructureLevel2";
            return nId < nIdStructureLevel4 ? u"CKalmoroView::OnStartStructureLevel3"
                                            : u"CKalmoroView::OnStartStructureLevel4";
        };
        CTraceScope trace(traceName());
        // A single structure keeps the combination; the combined ones set it.
        int nType = int(nId - nIdStructureFirst);
        int nCombination = pLayout->m_nStructureCombination;
        if (nId >= nIdStructureLevel4) {
            nType = 102;
            nCombination = int(nId - nIdStructureLevel4);
        } else if (nId >= nIdStructureLevel3) {
            nType = 101;
            nCombination = int(nId - nIdStructureLevel3);
        } else if (nId >= nIdStructureLevel2) {
            nType = 100;
            nCombination = int(nId - nIdStructureLevel2);
        }
        // The structure the view shows already, with no row opened by hand, changes nothing.
        bChanged = !pLayout->m_lstOpenItems.IsEmpty() || pLayout->m_typeStructure != nType ||
                   pLayout->m_nStructureCombination != nCombination;
        pLayout->m_lstOpenItems.RemoveAll();
        pLayout->m_typeStructure = nType;
        pLayout->m_nStructureCombination = nCombination;
    }
    if (bChanged)
        m_pDocument->EndCommand(nCommandKindStructure, false);
    else
        m_pDocument->EndCommandUnchanged(nCommandKindStructure);
    PostWindowMessage(this, nMsgCheckStructure);
}

void CKalmoroView::TableSortItem(int nList, int nCriterion)
{
    CTraceScope trace(u"CKalmoroView::TableSortItem");
    CBase* pBase = GetBase();
    if (nList < 0 || nList >= CControlConfig::nSortItems || !pBase || !m_pDocument ||
        !m_pDocument->BeginCommand(nCommandKindStructure))
        return;
    CControlConfig* pLayout = pBase->GetControlConfig(false);
    // The criterion the list is sorted by already.
    if (!pLayout || pLayout->m_arrSortItem[nList] == nCriterion) {
        m_pDocument->EndCommandUnchanged(nCommandKindStructure);
        return;
    }
    pLayout->m_arrSortItem[nList] = nCriterion;
    m_pDocument->EndCommand(nCommandKindStructure, false);
}

bool CKalmoroView::ChangeScaleTime(int nPosition)
{
    CTraceScope trace(u"CKalmoroView::ChangeScaleTime");
    CBase* pBase = GetBase();
    CConfig* pConfig = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetConfig() : nullptr;
    if (!pConfig || !m_pDocument->BeginCommand(nCommandKindScale))
        return false;
    // The zoom the views have already.
    if (qBound(nScaleMin, nPosition, nScaleMax) == pConfig->m_nScalePosTime) {
        m_pDocument->EndCommandUnchanged(nCommandKindScale);
        if (CMainFrameLink* pFrame = GetMainFrameLink())
            pFrame->UpdateZoomTimeSlider(pConfig->m_nScalePosTime);
        return true;
    }
    const double dOld = pConfig->GetSecondsPerPixel();
    pConfig->m_nScalePosTime = qBound(nScaleMin, nPosition, nScaleMax);
    const double dNew = pConfig->GetSecondsPerPixel();
    if (pBase->m_pResourceInfos) {
        pBase->m_pResourceInfos->BuildScaleVolumes(*pConfig);
        pBase->m_pResourceInfos->BuildDurationMap(pBase->m_pMainPack);
    }
    if (dOld != dNew && dNew > 0.0) {
        const double dRatio = dOld / dNew;
        const bool bPeriod = pBase->m_pSnippet[0] != 0 && pBase->m_pSnippet[1] != 0;
        const int nPeriodOrigin = bPeriod ? PeriodOrigin(pBase->m_pSnippet[0]) : 0;
        for (int v = 1; v < CBase::nViewTypes; ++v) {
            if (v == 15 || v == 18)
                continue;
            int x = int(pBase->m_ptScroll[v].x() * dRatio);
            if (bPeriod && dRatio > 1.0 && x < nPeriodOrigin)
                x = nPeriodOrigin;
            pBase->m_ptScroll[v].setX(x);
        }
        if (m_pBaseWnd)
            SendWindowMessage(m_pBaseWnd, nMsgUpdateScrollRange);
    }
    CopyScaleToPlans(pBase->m_pMainPack, *pConfig);
    if (!m_pDocument->EndCommand(nCommandKindScale, false))
        return false;
    if (m_pBaseWnd)
        SendWindowMessage(m_pBaseWnd, nMsgUpdateValueRange);
    if (CMainFrameLink* pFrame = GetMainFrameLink())
        pFrame->UpdateZoomTimeSlider(pConfig->m_nScalePosTime);
    return true;
}

bool CKalmoroView::McpApplyTimeScale(int nPosition)
{
    CTraceScope trace(u"CKalmoroView::McpApplyTimeScale");
    const CBase* pBase = GetBase();
    const CConfig* pConfig = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetConfig() : nullptr;
    if (pConfig && nPosition == pConfig->m_nScalePosTime)
        return true;
    return ChangeScaleTime(nPosition);
}

bool CKalmoroView::McpApplyAnalysisView(const SAnalysisView& request)
{
    CTraceScope trace(u"CKalmoroView::McpApplyAnalysisView");
    CBase* pBase = GetBase();
    CConfig* pConfig = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetConfig() : nullptr;
    if (!pConfig)
        return false;
    const bool bOther = request.view.bGiven || request.bStructure || request.bPeriod || request.resourceView.bGiven ||
                        request.controlAdd.bGiven || request.bChart || request.AsksDisplay();
    const int nKind = request.AsksFilter() && !bOther ? nCommandKindFilter : nCommandKindStructure;
    if (!m_pDocument->BeginCommand(nKind))
        return false;
    const int nView = request.view.bGiven ? qBound(0, request.view.value, CBase::nViewTypes - 1) : pBase->GetControl();
    const int nRecord = request.view.bGiven ? nView : qBound(0, pBase->m_typeControl, CBase::nViewTypes - 1);
    CControlConfig& layout = pConfig->m_arrControlConfig[nRecord];
    if (request.bStructure) {
        layout.m_lstOpenItems.RemoveAll();
        layout.m_typeStructure = request.nStructure;
        layout.m_nStructureCombination = request.nCombination;
    }
    if (request.resourceView.bGiven)
        layout.m_nResourceView = request.resourceView.value;
    if (request.controlAdd.bGiven) {
        layout.m_typeControlAdd = request.controlAdd.value;
        pBase->SetAddControlConfig(nView, request.controlAdd.value);
    }
    if (request.bChart) {
        CControlConfig& lower = pConfig->m_arrControlConfigAdd[nView];
        lower.m_typeChartCtrl = request.nChartCtrl;
        lower.m_typeStructure = request.nChartStructure;
    }
    const auto apply = [](const SAnalysisView::SGiven<int>& given, int& nField) {
        if (given.bGiven)
            nField = given.value;
    };
    apply(request.showSumm, layout.m_bShowSumm);
    apply(request.showItemTaskChart, layout.m_bShowItemTaskChart);
    apply(request.showItemTaskValue, layout.m_bShowItemTaskValue);
    if (request.showItemTaskValue.bGiven && request.showItemTaskValue.value)
        layout.m_bGroupTask = 0;
    apply(request.showItemCapacity, layout.m_bShowItemCapacity);
    apply(request.showCalendarCycle, layout.m_bShowCalendarCycle);
    apply(request.groupTask, layout.m_bGroupTask);
    apply(request.groupItem, layout.m_bGroupItem);

    if (request.AsksFilter()) {
        CResourceFilter* pFilter = nView == CBase::nTypeControlFavorit     ? pBase->m_pFilterFavorit
                                   : In(nView, {4, 5, 6, 7, 8, 9, 12, 13}) ? pBase->m_pFilterResource
                                                                           : pBase->m_pFilterTask;
        if (request.bFilterReset)
            pFilter->Reset();
        if (request.problemResource.bGiven)
            pFilter->m_bProblemResource = request.problemResource.value;
        if (request.useResource.bGiven)
            pFilter->m_bUseResource = request.useResource.value;
        if (request.hideCompleted.bGiven)
            pFilter->m_bHideTaskCompleted = request.hideCompleted.value;
        // The rows of the resource views are the resources the filter lists: a cleared filter
        // that follows the used resources lists them again, none selected, and keeps no
        // calendar; the request's own selections below come on top.
        if (request.bFilterReset && pFilter->m_bUseResource && pBase->m_pMainPack) {
            pFilter->UpdateUsedResources(pBase->m_pMainPack, false);
            pFilter->GetMapCalendars().RemoveAll();
            pFilter->SetDirty();
        }
        if (request.bResources) {
            for (int nType = 0; nType < 6; ++nType) {
                pFilter->SelectAll(nType, 0);
                for (int nId : request.resources[nType])
                    pFilter->GetMapResources(nType).SetAt(nId, 1);
            }
            pFilter->m_listShapes.RemoveAll();
            pFilter->SetDirty();
        }
        if (request.bCalendars) {
            pFilter->GetMapCalendars().RemoveAll();
            for (int nId : request.calendars)
                pFilter->AddCalendar(nId);
        }
    }
    if (request.bPeriod) {
        pBase->m_pSnippet[0] = qMin(request.tStart, request.tFinish);
        pBase->m_pSnippet[1] = qMax(request.tStart, request.tFinish);
        if (pBase->m_pLineSnippetStart)
            pBase->m_pLineSnippetStart->m_time = pBase->m_pSnippet[0];
        if (pBase->m_pLineSnippetFinish)
            pBase->m_pLineSnippetFinish->m_time = pBase->m_pSnippet[1];
        if (pBase->m_pSnippet[0] && pBase->m_pSnippet[1]) {
            const int nOrigin = PeriodOrigin(pBase->m_pSnippet[0]);
            for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 15, 16, 17, 19})
                if (v != pBase->GetControl())
                    pBase->m_ptScroll[v].setX(nOrigin);
        }
    }
    if (!m_pDocument->EndCommand(nKind, false))
        return false;

    if (request.view.bGiven && nView != pBase->m_typeControl) {
        ChangeControl(nView);
    } else if (request.controlAdd.bGiven || request.bChart) {
        pBase->SetAddControlConfig(pBase->m_typeControl, pBase->GetControlConfig(false)->m_typeControlAdd);
        if (m_pBaseWnd)
            m_pBaseWnd->CreateLowerPane();
    } else if (request.AsksDisplay()) {
        PostWindowMessage(this, nMsgReloadCtrl);
    }
    if (request.AsksFilter())
        SendWindowMessage(this, nMsgCheckStructure);
    return true;
}
