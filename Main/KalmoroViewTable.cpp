// The ribbon's table-view options: the resource structure of the rows, the figure a resource
// cell shows, grouping, the rows and sums shown, absolute or difference values in the
// variance views and the sort criterion of each list. Every option is a field of the layout
// record of the raw view type (a saved view writes its own copy) and is written in the
// document's command bracket 23276, whose end reloads the view. Enabling and ticking follow
// the effective view type. The Excel export of the view window changes nothing lasting.
#include "Main/KalmoroView.h"

#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "Main/KalmoroAppCommands.h"
#include "Main/MainFrm.h"
#include "controls/FileDialog.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonElement.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/CmdUI.h"
#include "views/BaseWnd.h"

#include <functional>
#include <initializer_list>

namespace
{
constexpr int nCommandKindTable = 23276;
// The status text after a written workbook.
constexpr unsigned nIdsExcelExported = 28804;

bool In(int n, std::initializer_list<int> set)
{
    for (int m : set)
        if (m == n)
            return true;
    return false;
}

bool IsGroupingView(int t)
{
    return In(t, {4, 5, 6, 8, 9, 12, 13});
}

bool IsResourceTable(int t)
{
    return In(t, {4, 5, 6, 8, 9});
}

// The figure commands: command, handler, value of resource_view.
struct SResourceView {
    unsigned nId;
    const char16_t* pszHandler;
    const char16_t* pszUpdate;
    int nValue;
};
constexpr SResourceView s_resourceViews[] = {
    {11372, u"CKalmoroView::OnTableResourceVolumeAbsolute", u"CKalmoroView::OnUpdateTableResourceVolumeAbsolute", 0},
    {11373, u"CKalmoroView::OnTableResourceVolumeRelative", u"CKalmoroView::OnUpdateTableResourceVolumeRelative", 1},
    {11374, u"CKalmoroView::OnTableResourceVolumePercentRolle",
     u"CKalmoroView::OnUpdateTableResourceVolumePercentRolle", 2},
    {11375, u"CKalmoroView::OnTableResourceVolumePercentAll", u"CKalmoroView::OnUpdateTableResourceVolumePercentAll",
     3},
    {11370, u"CKalmoroView::OnTableResourceMax", u"CKalmoroView::OnUpdateTableResourceMax", 4},
    {11371, u"CKalmoroView::OnTableResourceAvg", u"CKalmoroView::OnUpdateTableResourceAvg", 5},
    {11376, u"CKalmoroView::OnTableResourceFTE", u"CKalmoroView::OnUpdateTableResourceFTE", 6},
};

// Where each figure command is enabled (effective view type t).
bool IsResourceViewEnabled(unsigned nId, int t)
{
    switch (nId) {
    case 11370:
    case 11372:
    case 11373:
        return IsGroupingView(t);
    case 11371:
        return IsResourceTable(t);
    case 11374:
    case 11375:
        return t == 12 || t == 13;
    case 11376:
        return t == 4;
    default:
        return false;
    }
}

// The sort commands: command, list index, criterion, handler names.
struct SSortCommand {
    unsigned nId;
    int nList;
    int nCriterion;
    const char16_t* pszHandler;
    const char16_t* pszUpdate;
};
#define VELM_SORT(id, list, crit, name)                                                                                \
    {                                                                                                                  \
        id, list, crit, u"CKalmoroView::OnTableSortItem" name, u"CKalmoroView::OnUpdateTableSortItem" name             \
    }
constexpr SSortCommand s_sortCommands[] = {
    VELM_SORT(11320, 0, 0, u"EmployeeRoleId"),   VELM_SORT(11321, 0, 1, u"EmployeeRoleName"),
    VELM_SORT(11322, 0, 2, u"EmployeeRoleCode"), VELM_SORT(11323, 0, 6, u"EmployeeRoleCost"),
    VELM_SORT(11325, 1, 0, u"TeamId"),           VELM_SORT(11326, 1, 1, u"TeamName"),
    VELM_SORT(11327, 1, 2, u"TeamCode"),         VELM_SORT(11328, 1, 6, u"TeamCost"),
    VELM_SORT(11330, 2, 0, u"EmployeeId"),       VELM_SORT(11331, 2, 1, u"EmployeeName"),
    VELM_SORT(11332, 2, 2, u"EmployeeCode"),     VELM_SORT(11333, 2, 6, u"EmployeeCost"),
    VELM_SORT(11335, 3, 0, u"MaterialId"),       VELM_SORT(11336, 3, 1, u"MaterialName"),
    VELM_SORT(11337, 3, 2, u"MaterialCode"),     VELM_SORT(11338, 3, 6, u"MaterialCost"),
    VELM_SORT(11340, 4, 0, u"MachineRoleId"),    VELM_SORT(11341, 4, 1, u"MachineRoleName"),
    VELM_SORT(11342, 4, 2, u"MachineRoleCode"),  VELM_SORT(11343, 4, 6, u"MachineRoleCost"),
    VELM_SORT(11345, 5, 0, u"MachineId"),        VELM_SORT(11346, 5, 1, u"MachineName"),
    VELM_SORT(11347, 5, 2, u"MachineCode"),      VELM_SORT(11348, 5, 6, u"MachineCost"),
    VELM_SORT(11350, 9, 0, u"PackId"),           VELM_SORT(11351, 9, 1, u"PackName"),
    VELM_SORT(11352, 9, 2, u"PackCode"),         VELM_SORT(11353, 9, 6, u"PackCost"),
    VELM_SORT(11354, 9, 3, u"PackStart"),        VELM_SORT(11355, 9, 4, u"PackFinish"),
    VELM_SORT(11356, 9, 5, u"PackPriority"),     VELM_SORT(11360, 10, 0, u"TaskId"),
    VELM_SORT(11361, 10, 1, u"TaskName"),        VELM_SORT(11362, 10, 2, u"TaskCode"),
    VELM_SORT(11363, 10, 6, u"TaskCost"),        VELM_SORT(11364, 10, 3, u"TaskStart"),
    VELM_SORT(11366, 10, 4, u"TaskFinish"),
};
#undef VELM_SORT

QList<int> StructureTypesOf(int nViewType, int nStructure, int nCombination)
{
    return CStructureHelper::Instance().GetStructureTypes(nViewType, nStructure, nCombination);
}
} // namespace

void CKalmoroView::RegisterTableCommands()
{
    // An option command: the record of the raw view type changed in one bracket. A change
    // that leaves the record as it was (the figure or values shown already) takes no step.
    const auto option = [this](unsigned nId, const char16_t* pszName, std::function<bool(CControlConfig&)> change) {
        OnCommand(nId, [this, pszName, change] {
            theLogger.Log(4000, u"< %s", pszName);
            CBase* pBase = GetBase();
            if (!pBase || !m_pDocument || !m_pDocument->BeginCommand(nCommandKindTable))
                return;
            CControlConfig* pLayout = pBase->GetControlConfig(false);
            if (pLayout && change(*pLayout))
                m_pDocument->EndCommand(nCommandKindTable, false);
            else
                m_pDocument->EndCommandUnchanged(nCommandKindTable);
            theLogger.Log(5000, u" >%s", pszName);
        });
    };
    // Sets a field of the record; true when it changed.
    const auto set = [](int& nField, int nValue) {
        if (nField == nValue)
            return false;
        nField = nValue;
        return true;
    };
    const auto toggle = [](int& nField) {
        nField = nField ? 0 : 1;
        return true;
    };
    // An update handler: enabled by the effective view type, ticked by the record.
    const auto update = [this](unsigned nId, const char16_t* pszName, int nLevel,
                               std::function<bool(int, const CControlConfig&)> enabled,
                               std::function<bool(int, const CControlConfig&)> ticked) {
        OnUpdateCommand(nId, [this, pszName, nLevel, enabled, ticked](CCmdUI* pCmdUI) {
            theLogger.Log(nLevel, u"< %s", pszName);
            const CBase* pBase = GetBase();
            const CControlConfig* pLayout = pBase && pBase->m_pMainPack ? pBase->GetControlConfig(false) : nullptr;
            if (!pLayout) {
                pCmdUI->Enable(false);
                pCmdUI->SetCheck(false);
                return;
            }
            const int t = pBase->GetControl();
            pCmdUI->Enable(enabled(t, *pLayout));
            pCmdUI->SetCheck(ticked(t, *pLayout));
        });
    };

    OnCommand(nIdTableStructure, [this] { OnTableStructure(); });
    OnCommand(nIdTableExportExcel, [this] { OnTableExportExcel(); });

    for (const SResourceView& entry : s_resourceViews) {
        const int nValue = entry.nValue;
        const unsigned nId = entry.nId;
        option(nId, entry.pszHandler,
               [nValue, set](CControlConfig& layout) { return set(layout.m_nResourceView, nValue); });
        update(
            nId, entry.pszUpdate, 8000, [nId](int t, const CControlConfig&) { return IsResourceViewEnabled(nId, t); },
            [nValue](int, const CControlConfig& layout) { return layout.m_nResourceView == nValue; });
    }

    option(11380, u"CKalmoroView::OnTableGroupItem",
           [this, set](CControlConfig& layout) {
               return set(layout.m_bGroupItem, GetBase()->IsGroupingActive() ? 0 : 1);
           });
    update(
        11380, u"CKalmoroView::OnUpdateTableGroupItem", 8000,
        [](int t, const CControlConfig& layout) {
            return IsGroupingView(t) && layout.IsGroupingAllowed(t, StructureTypesOf);
        },
        [](int t, const CControlConfig& layout) {
            return layout.m_bGroupItem && IsGroupingView(t) && layout.IsGroupingAllowed(t, StructureTypesOf);
        });
    option(11381, u"CKalmoroView::OnTableGroupTask",
           [toggle](CControlConfig& layout) { return toggle(layout.m_bGroupTask); });
    update(
        11381, u"CKalmoroView::OnUpdateTableGroupTask", 8000,
        [](int t, const CControlConfig& layout) { return IsGroupingView(t) && !layout.m_bShowItemTaskValue; },
        [](int, const CControlConfig& layout) { return layout.m_bGroupTask != 0; });
    option(11385, u"CKalmoroView::OnTableShowItemTaskChart",
           [toggle](CControlConfig& layout) { return toggle(layout.m_bShowItemTaskChart); });
    update(
        11385, u"CKalmoroView::OnUpdateTableShowItemTaskChart", 8000, [](int, const CControlConfig&) { return true; },
        [](int, const CControlConfig& layout) { return layout.m_bShowItemTaskChart != 0; });
    option(11386, u"CKalmoroView::OnTableShowItemTaskValue", [toggle](CControlConfig& layout) {
        toggle(layout.m_bShowItemTaskValue);
        if (layout.m_bShowItemTaskValue)
            layout.m_bGroupTask = 0;
        return true;
    });
    update(
        11386, u"CKalmoroView::OnUpdateTableShowItemTaskValue", 8000, [](int, const CControlConfig&) { return true; },
        [](int, const CControlConfig& layout) { return layout.m_bShowItemTaskValue != 0; });
    option(11387, u"CKalmoroView::OnTableShowItemCapacity",
           [toggle](CControlConfig& layout) { return toggle(layout.m_bShowItemCapacity); });
    update(
        11387, u"CKalmoroView::OnUpdateTableShowItemCapacity", 8000,
        [](int t, const CControlConfig&) { return t == 12 || t == 13; },
        [](int, const CControlConfig& layout) { return layout.m_bShowItemCapacity != 0; });
    option(11388, u"CKalmoroView::OnTableShowSumm", [this, toggle](CControlConfig& layout) {
        toggle(layout.m_bShowSumm);
        if (m_pBaseWnd)
            m_pBaseWnd->CreateLowerPane();
        return true;
    });
    update(
        11388, u"CKalmoroView::OnUpdateTableShowSumm", 8000,
        [](int t, const CControlConfig&) { return IsGroupingView(t); },
        [](int, const CControlConfig& layout) { return layout.m_bShowSumm != 0; });
    option(11377, u"CKalmoroView::OnAnalysisViewAbsolute",
           [set](CControlConfig& layout) { return set(layout.m_nAnalysisView, 0); });
    update(
        11377, u"CKalmoroView::OnUpdateAnalysisViewAbsolute", 8000,
        [](int t, const CControlConfig&) { return t == 16 || t == 17; },
        [](int, const CControlConfig& layout) { return layout.m_nAnalysisView == 0; });
    option(11378, u"CKalmoroView::OnAnalysisViewDiff",
           [set](CControlConfig& layout) { return set(layout.m_nAnalysisView, 1); });
    update(
        11378, u"CKalmoroView::OnUpdateAnalysisViewDiff", 8000,
        [](int t, const CControlConfig&) { return t == 16 || t == 17; },
        [](int, const CControlConfig& layout) { return layout.m_nAnalysisView == 1; });
    update(
        nIdTableExportExcel, u"CKalmoroView::OnUpdateTableExportExcel", 8000,
        [](int t, const CControlConfig&) {
            return In(t, {2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 16, 17});
        },
        [](int, const CControlConfig&) { return false; });

    for (const SSortCommand& entry : s_sortCommands) {
        const int nList = entry.nList;
        const int nCriterion = entry.nCriterion;
        const char16_t* pszHandler = entry.pszHandler;
        OnCommand(entry.nId, [this, pszHandler, nList, nCriterion] {
            CTraceScope trace(pszHandler);
            TableSortItem(nList, nCriterion);
        });
        update(
            entry.nId, entry.pszUpdate, 4000, [](int, const CControlConfig&) { return true; },
            [nList, nCriterion](int, const CControlConfig& layout) {
                return layout.m_arrSortItem[nList] == nCriterion;
            });
    }
}

void CKalmoroView::OnTableStructure()
{
    const char16_t* const pszName = u"CKalmoroView::OnTableStructure";
    theLogger.Log(4000, u"< %s", pszName);
    auto* pFrame = dynamic_cast<CMainFrame*>(window());
    CRibbonBar* pRibbon = pFrame ? pFrame->GetRibbonBar() : nullptr;
    CRibbonElement* pCombo = pRibbon ? pRibbon->FindByID(nIdTableStructure, true) : nullptr;
    if (!pCombo || pCombo->GetKind() != CRibbonElement::kindCombo)
        return;
    CBase* pBase = GetBase();
    if (!pBase || !m_pDocument || !m_pDocument->BeginCommand(nCommandKindTable))
        return;
    if (CControlConfig* pLayout = pBase->GetControlConfig(false)) {
        pLayout->m_lstOpenItems.RemoveAll();
        pLayout->m_typeStructure = int(pCombo->GetItemData(pCombo->GetCurSel()));
    }
    m_pDocument->EndCommand(nCommandKindTable, false);
    theLogger.Log(5000, u" >%s", pszName);
}

void CKalmoroView::OnTableExportExcel()
{
    CTraceScope trace(u"CKalmoroView::OnTableExportExcel");
    // The workbook goes beside the project, named after it.
    CFileDialog dialog(false, QStringLiteral(".xls"), CKalmoroAppCommands::GetExportName(m_pDocument),
                       CFileDialog::OFN_OVERWRITEPROMPT,
                       QStringLiteral("Microsoft Excel Format (*.xls)|*.xls|All Files (*.*)|*.*||"), this);
    dialog.SetInitialFolder(CKalmoroAppCommands::GetInitialFolder(0, false, m_pDocument));
    if (dialog.DoModal() != IDOK || dialog.GetPathName().isEmpty())
        return;
    // A written workbook is named in the status bar; a failure was reported by the export.
    if (ExportViewToExcel(dialog.GetPathName()))
        if (auto* pFrame = dynamic_cast<CMainFrame*>(window()))
            pFrame->SetInformationText(FormatResourceString(nIdsExcelExported, dialog.GetPathName()));
}

bool CKalmoroView::ExportViewToExcel(const QString& strPath)
{
    CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack || !m_pBaseWnd)
        return false;
    CControlConfig* pLayout = pBase->GetControlConfig(false);
    // Every task a row of its own: the sub-item flags are cleared for the export.
    CTasks tasks;
    pBase->m_pMainPack->GetAllTasks(tasks);
    QList<CTask*> subItems;
    for (CTask* pTask : tasks) {
        if (pTask->m_bSubItem) {
            subItems.append(pTask);
            pTask->m_bSubItem = 0;
        }
    }
    const bool bGroupTask = pLayout && pLayout->m_bGroupTask;
    // Tasks grouped by task share lines, which the capacity data packs: it is built again.
    if (bGroupTask) {
        pLayout->m_bGroupTask = 0;
        if (m_pDocument)
            m_pDocument->UpdateResourceInfos(true);
    }
    if (bGroupTask || !subItems.isEmpty())
        m_pBaseWnd->Reload();
    const bool bWritten = m_pBaseWnd->ExportExcel(strPath);
    for (CTask* pTask : subItems)
        pTask->m_bSubItem = 1;
    if (bGroupTask) {
        pLayout->m_bGroupTask = 1;
        if (m_pDocument)
            m_pDocument->UpdateResourceInfos(true);
    }
    if (bGroupTask || !subItems.isEmpty())
        m_pBaseWnd->Reload();
    return bWritten;
}
