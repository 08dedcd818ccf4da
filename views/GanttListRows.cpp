// The rows of the Gantt list: building them from the tree, the tail rows, selecting,
// opening, closing and the new-item row.
#include "views/GanttListCtrl.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ProgressLine.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceDemandScope.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/Settings.h"
#include "foundation/StartPhases.h"
#include "foundation/TraceScope.h"
#include "platform/InvalidArgException.h"
#include "views/ViewMessages.h"

#include <algorithm>

namespace
{
// The one selected shape, or null when not exactly one is selected.
CShape* SingleSelection(const CBase* pBase)
{
    if (!pBase || !pBase->m_pSelectShapes || pBase->m_pSelectShapes->GetCount() != 1)
        return nullptr;
    return pBase->m_pSelectShapes->GetHead();
}

// A pack counts as a project: it has no parent, its parent is a portfolio or a combined
// portfolio's project, or it is its parent's project.
bool IsProjectPack(const CPack* pPack)
{
    const CPack* pParent = pPack->m_pParent;
    if (!pParent || pParent->m_bPortfolio)
        return true;
    if (pParent->m_pParent && pParent->m_pParent->m_bPortfolio && pParent->m_pParent->m_bCombine)
        return true;
    return pParent->GetProject() == pPack;
}
} // namespace

qintptr CGanttListCtrl::SendToMainView(unsigned nMessage, quintptr wParam, qintptr lParam) const
{
    QObject* pMainView = MainView();
    return pMainView ? SendWindowMessage(pMainView, nMessage, wParam, lParam) : 0;
}

// --- elements of rows ---

CPack* CGanttListCtrl::GetPackOfRow(int nRow) const
{
    const CBase* pBase = GetBase();
    const qint64 nId = qint64(m_pList->GetItemData(nRow));
    if (!pBase || nId == 0)
        return nullptr;
    CPack* pRoot = pBase->m_pMainPack;
    return nId == pRoot->m_nId ? pRoot : pRoot->GetPackById(nId);
}

CTask* CGanttListCtrl::GetTaskOfRow(int nRow) const
{
    const CBase* pBase = GetBase();
    const qint64 nId = qint64(m_pList->GetItemData(nRow));
    if (!pBase || nId == 0)
        return nullptr;
    return pBase->m_pMainPack->GetTaskById(nId);
}

CShape* CGanttListCtrl::GetPlanShapeOfRow(int nRow) const
{
    const CBase* pBase = GetBase();
    if (!pBase)
        return nullptr;
    CShapes listPlan;
    pBase->m_pMainPack->GetPlanShapes(listPlan);
    for (CShape* pShape : listPlan) {
        if (pShape->m_nRow == nRow)
            return pShape;
    }
    return nullptr;
}

CShape* CGanttListCtrl::GetCurrentShapeOfRow(int nRow) const
{
    const CBase* pBase = GetBase();
    if (!pBase)
        return nullptr;
    const CPack* pRoot = pBase->m_pMainPack;
    for (CTask* pTask : pRoot->m_tasks) {
        if (pTask->m_nRow == nRow)
            return pTask;
    }
    for (CPack* pSub : pRoot->m_packs) {
        if (pSub->m_nRow == nRow)
            return pSub;
        CShapes listAll;
        pSub->GetAllShapes(listAll);
        for (CShape* pShape : listAll) {
            if (pShape->m_nRow == nRow)
                return pShape;
        }
    }
    return nullptr;
}

// --- building ---

void CGanttListCtrl::Reload()
{
    CTraceScope trace(u"CGanttListCtrl::Reload");
    CStartPhase phase(u"list rows");
    CBaseListCtrl::Reload();
    CBase* pBase = GetBase();
    if (m_bReload || !pBase || !pBase->m_pMainPack)
        return;
    m_bReload = true;
    CMultiEditListCtrlExt& list = *m_pList;
    CPack* pRoot = pBase->m_pMainPack;
    const CConfig* pConfig = GetConfig();

    // A Russian resource module puts the conflict column after the name.
    if (g_wLanguage == 1049) {
        const QString strOrder = list.GetColumnOrderText();
        QString strSwapped = strOrder;
        strSwapped.replace(QLatin1String(",2,3,"), QLatin1String(",3,2,"));
        if (strSwapped != strOrder)
            list.SetColumnOrderText(strSwapped);
    }

    const int h = GetKindRowHeight();
    const int m = VerticalOrigin() / h;
    RenewColumnTitles();
    list.EndEdit(false);
    pRoot->SortChildren();
    pRoot->ClearRows();
    if (IsVarianceKind()) {
        pRoot->SyncPlanUnits();
        pRoot->UpdatePlanShapes();
        pRoot->ComparePlan();
    }
    if (CShape* pSelected = SingleSelection(pBase))
        pSelected->ExpandParents();
    {
        // The rows only read the tree: each resource's demand and each task's conflict state
        // is worked out once for all of them.
        CResourceDemandScope demand;
        OpenPack(-1);
    }
    if (IsEditableKind())
        AddDummy();
    if (m_bCountDirty || list.GetItemCount() != list.GetRowCount()) {
        list.SetItemCountEx(list.GetRowCount());
        m_bCountDirty = false;
    }

    const int nRowHeight = pConfig ? pConfig->GetRowHeight(GetTypeCtrl()) : list.GetRowHeight();
    if (nRowHeight != list.GetRowHeight())
        list.SetRowHeight(nRowHeight);
    LOGFONTW font = g_settings.Calendar.logfont;
    font.lfHeight = int(double(font.lfHeight) * GetDisplayScale());
    list.m_logfont = font;
    g_settings.nGanttListRowHeight = list.GetRowHeight();

    // The top row follows the stored origin; when the rows no longer reach it, the chart
    // follows the list.
    if (list.GetTopIndex() != m) {
        list.Scroll((m - list.GetTopIndex()) * list.GetRowHeight());
        if (list.GetTopIndex() != m)
            SyncChartScroll();
    }

    if (SingleSelection(pBase)) {
        if (pBase->m_pEditTask)
            SendToMainView(WM_VIEW_EDITTASK, quintptr(pBase->m_pEditTask));
        else if (pBase->m_pEditPack && pBase->m_pEditPack != pRoot)
            SendToMainView(WM_VIEW_EDITPACK, quintptr(pBase->m_pEditPack));
        else
            ShowShape();
    } else
        ShowShape();

    RebuildProgressShifts();
    m_bReload = false;
}

bool CGanttListCtrl::PassesFilter(const CShape* pShape) const
{
    const CBase* pBase = GetBase();
    const CResourceFilter* pFilter = nullptr;
    if (GetTypeCtrl() == 14)
        pFilter = pBase->m_pFilterAdd;
    else if (pBase->m_typeControl == CBase::nTypeControlFavorit)
        pFilter = pBase->m_pFilterFavorit;
    else if ((pBase->m_typeControl >= 4 && pBase->m_typeControl <= 9) || pBase->m_typeControl == 12 ||
             pBase->m_typeControl == 13)
        pFilter = pBase->m_pFilterResource;
    else
        pFilter = pBase->m_pFilterTask;
    if (!pFilter)
        return true;
    STimeWindow window;
    if (pBase->m_pSnippet) {
        window.tFrom = pBase->m_pSnippet[0];
        window.tTo = pBase->m_pSnippet[1];
    }
    return pShape->IsFilterIntersect(pBase->m_pMainPack->GetReference(), *pFilter, &window, pBase->m_strFilterText);
}

void CGanttListCtrl::SortChildren(CPack* pPack, QList<CShape*>& listChildren) const
{
    for (CTask* pTask : pPack->m_tasks)
        listChildren.append(pTask);
    for (CPack* pSub : pPack->m_packs)
        listChildren.append(pSub);
    // The outline order (WBS code, then id), which a new or pasted element has at once; the
    // view order is a work field of the passes and numbered only when the project is written.
    if (listChildren.size() >= 2)
        std::stable_sort(listChildren.begin(), listChildren.end(), [](const CShape* pFirst, const CShape* pSecond) {
            if (pFirst->m_nWbsCode != pSecond->m_nWbsCode)
                return pFirst->m_nWbsCode < pSecond->m_nWbsCode;
            return pFirst->m_nId < pSecond->m_nId;
        });
}

int CGanttListCtrl::NextRow(int i)
{
    CMultiEditListCtrlExt& list = *m_pList;
    const int o = i + 1;
    if (o >= list.GetRowCount()) {
        list.InsertItem(o);
        m_bCountDirty = true;
    }
    return o;
}

void CGanttListCtrl::SetRowImage(int nRow, int nImage)
{
    if (m_pList->GetItemValue(nRow, 0) == nImage)
        return;
    m_pList->SetItemValue(nRow, 0, nImage);
    m_pList->RedrawItems(nRow, nRow);
}

int CGanttListCtrl::OpenPack(int nRow)
{
    CTraceScope trace(u"CGanttListCtrl::OpenPack", 6000, 7000);
    CBase* pBase = GetBase();
    CMultiEditListCtrlExt& list = *m_pList;
    if (nRow >= list.GetRowCount())
        throw CInvalidArgException(QStringLiteral("row %1").arg(nRow));
    CPack* pPack = nRow == -1 ? pBase->m_pPack : GetPackOfRow(nRow);
    if (!pPack)
        return nRow;
    const int L = nRow == -1 ? -1 : list.GetItemIndent(nRow);
    pPack->m_bExpanded = 1;
    const bool bVariance = IsVarianceKind();
    int i = nRow;

    QList<CShape*> listChildren;
    SortChildren(pPack, listChildren);
    for (qsizetype k = 0; k < listChildren.size(); ++k) {
        CShape* pChild = listChildren[k];
        if (!PassesFilter(pChild))
            continue;
        if (GetTypeCtrl() == 3 && g_settings.bDrawOnlyDifference && !pChild->IsPlanDifferent())
            continue;
        const int o = NextRow(i);
        pChild->m_nRow = o;
        if (pChild->IsPack()) {
            CPack* pSub = static_cast<CPack*>(pChild);
            CPack* pPlanPack = bVariance ? pSub->GetPlanPack() : nullptr;
            if (pPlanPack)
                pPlanPack->m_nRow = o;
            SetShape(L + 1, o, pPlanPack, pSub);
            if (pSub->IsExpanded())
                i = OpenPack(o);
            else {
                SetRowImage(o, 0);
                i = o;
            }
            continue;
        }
        CTask* pTask = static_cast<CTask*>(pChild);
        CTasks listTasks;
        CTasks listPlanTasks;
        listTasks.AddTail(pTask);
        if (bVariance) {
            if (CTask* pPlanTask = pTask->GetPlanTask())
                listPlanTasks.AddTail(pPlanTask);
        }
        while (k + 1 < listChildren.size() && !listChildren[k + 1]->IsPack() && listChildren[k + 1]->m_bSubItem &&
               PassesFilter(listChildren[k + 1])) {
            CTask* pSubItem = static_cast<CTask*>(listChildren[++k]);
            pSubItem->m_nRow = o;
            listTasks.AddTail(pSubItem);
            if (GetTypeCtrl() == 3) {
                if (CTask* pPlanTask = pSubItem->GetPlanTask())
                    listPlanTasks.AddTail(pPlanTask);
            }
        }
        for (CTask* pPlanTask : listPlanTasks)
            pPlanTask->m_nRow = o;
        SetShape(L + 1, o, nullptr, nullptr, nullptr, nullptr, &listPlanTasks, &listTasks);
        SetRowImage(o, -1);
        i = o;
    }

    // Tasks deleted since the baseline follow the current children of their project.
    if (bVariance && !pPack->m_bPortfolio && IsProjectPack(pPack)) {
        CTasks listPlan;
        pPack->GetPlanTasks(listPlan);
        for (CTask* pPlanTask : listPlan) {
            const CTask* pCurrent = pPack->GetTaskByUUID(pPlanTask->m_strUUID);
            if (pCurrent && pPack->IsAncestorOf(pCurrent))
                continue;
            const int o = NextRow(i);
            pPlanTask->m_nRow = o;
            SetShape(L + 1, o, nullptr, nullptr, pPlanTask, nullptr);
            SetRowImage(o, -1);
            i = o;
        }
    }

    // Rows left over below the pack from an earlier build.
    while (i + 1 < list.GetRowCount() && list.GetItemData(i + 1) != 0 && list.GetItemIndent(i + 1) >= L + 1) {
        list.EndEdit(true);
        list.DeleteItem(i + 1);
        m_bCountDirty = true;
    }
    if (nRow != -1)
        SetRowImage(nRow, 1);
    return i;
}

void CGanttListCtrl::AddDummy()
{
    CTraceScope trace(u"CGanttListCtrl::AddDummy");
    CMultiEditListCtrlExt& list = *m_pList;
    for (int k = 0; k < 3; ++k) {
        const QString strText = k == 2 ? QStringLiteral("*") : QString();
        const int c = list.GetRowCount() - k;
        if (c > 0 && list.GetItemString(c - 1, 0) == strText)
            continue;
        list.InsertItem(c);
        list.SetItemData(c, 0);
        list.SetItemString(c, 0, strText);
        m_bCountDirty = true;
    }
    if (m_bCountDirty) {
        list.SetItemCountEx(list.GetRowCount());
        m_bCountDirty = false;
    }
}

void CGanttListCtrl::RebuildProgressShifts()
{
    CBase* pBase = GetBase();
    CProgressLine* pLine = pBase->m_pProgressLine;
    if (!pLine)
        return;
    pLine->FreeAll();
    if (!IsVarianceKind() || (!g_settings.bDrawProgressStart && !g_settings.bDrawProgressFinish))
        return;
    const CPack* pRoot = pBase->m_pMainPack;
    CTasks listTasks;
    for (CTask* pTask : pRoot->m_tasks)
        listTasks.AddTail(pTask);
    for (const CPack* pSub : pRoot->m_packs)
        pSub->GetAllTasks(listTasks);
    for (const CTask* pTask : listTasks) {
        if (pTask->m_nRow == -1)
            continue;
        const CPack* pParent = pTask->m_pParent;
        const CPack* pProject = !pParent || pParent->m_bPortfolio ||
                                        (pParent->m_pParent && pParent->m_pParent->m_bPortfolio &&
                                         pParent->m_pParent->m_bCombine && pParent->GetProject() == pParent)
                                    ? pTask->GetProject()
                                    : pParent->GetProject();
        if (!pProject)
            continue;
        const CPlan* pPlan = nullptr;
        for (const CPlan* pCandidate : pProject->m_plans) {
            if (pCandidate->m_nId == pProject->m_nPlanSelect)
                pPlan = pCandidate;
        }
        if (!pPlan)
            continue;
        const CTask* pPlanTask = nullptr;
        for (const CTask* pOwn : pPlan->m_pack.m_tasks) {
            if (pOwn->m_nId == pTask->m_nId)
                pPlanTask = pOwn;
        }
        if (!pPlanTask) {
            for (const CPack* pPlanSub : pPlan->m_pack.m_packs) {
                if ((pPlanTask = pPlanSub->GetTaskById(pTask->m_nId)))
                    break;
            }
        }
        if (!pPlanTask)
            continue;
        auto* pDiff = new CDiff;
        pDiff->m_nRow = pTask->m_nRow;
        pDiff->m_nDifference = g_settings.bDrawProgressStart ? pPlanTask->m_timeStart - pTask->m_timeStart
                                                             : pPlanTask->m_timeFinish - pTask->m_timeFinish;
        pLine->InsertSorted(pDiff);
    }
}

// --- selection ---

void CGanttListCtrl::ShowShape(CShape*)
{
    CTraceScope trace(u"CGanttListCtrl::ShowShape");
    const CShape* pShape = SingleSelection(GetBase());
    CMultiEditListCtrlExt& list = *m_pList;
    if (pShape && pShape->m_nRow != -1 && pShape->m_nRow < list.GetRowCount()) {
        const bool bReload = m_bReload;
        m_bReload = true;
        list.SetSelectedItem(pShape->m_nRow);
        list.EnsureVisible(pShape->m_nRow, true);
        m_bReload = bReload;
        m_nCurrentItem = pShape->m_nRow;
        SyncChartScroll();
        return;
    }
    const CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (list.GetSelectedItem() >= 0 && !(pPanel && pPanel->GetType() == 6))
        m_nCurrentItem = -1;
}

void CGanttListCtrl::SelectItem(int nRow)
{
    CTraceScope trace(u"CGanttListCtrl::SelectItem");
    CMultiEditListCtrlExt& list = *m_pList;
    if (nRow < 0 || nRow >= list.GetRowCount())
        throw CInvalidArgException(QStringLiteral("row %1").arg(nRow));
    CBase* pBase = GetBase();
    if (pBase)
        pBase->ResetInteraction();
    if (IsEditableKind()) {
        if (list.GetItemData(nRow) != 0) {
            if (IsPackRow(nRow))
                SendToMainView(WM_VIEW_EDITPACK, quintptr(GetPackOfRow(nRow)));
            else
                SendToMainView(WM_VIEW_EDITTASK, quintptr(GetTaskOfRow(nRow)));
        } else if (nRow == list.GetRowCount() - 3) {
            list.EditCell(nRow, 0);
        } else
            SendToMainView(WM_VIEW_DIALOGINFO, 0);
        return;
    }
    SendToMainView(WM_VIEW_DIALOGPLAN, quintptr(GetPlanShapeOfRow(nRow)), qintptr(GetCurrentShapeOfRow(nRow)));
    list.setFocus();
}

void CGanttListCtrl::OpenItem(int nRow)
{
    CTraceScope trace(u"CGanttListCtrl::OpenItem");
    if (nRow < 0 || nRow >= m_pList->GetRowCount())
        throw CInvalidArgException(QStringLiteral("row %1").arg(nRow));
    if (QObject* pMainView = MainView())
        PostWindowMessage(pMainView, WM_VIEW_OPENPACK, quintptr(GetPackOfRow(nRow)));
}

void CGanttListCtrl::CloseItem(int nRow)
{
    CTraceScope trace(u"CGanttListCtrl::CloseItem");
    if (nRow < 0 || nRow >= m_pList->GetRowCount())
        throw CInvalidArgException(QStringLiteral("row %1").arg(nRow));
    if (QObject* pMainView = MainView())
        PostWindowMessage(pMainView, WM_VIEW_CLOSEPACK, quintptr(GetPackOfRow(nRow)));
}

void CGanttListCtrl::ChangeItem(int nRow)
{
    CTraceScope trace(u"CGanttListCtrl::ChangeItem");
    CMultiEditListCtrlExt& list = *m_pList;
    if (nRow < 0 || nRow >= list.GetRowCount())
        throw CInvalidArgException(QStringLiteral("row %1").arg(nRow));
    CBase* pBase = GetBase();
    if (!pBase)
        return;
    if (list.GetItemData(nRow) != 0) {
        // The edit reaches the project through the properties panel's working copy, which
        // the main view applies; the rows then show the project's values again (a refused
        // edit included).
        if (IsPackRow(nRow))
            ChangePack(nRow);
        else
            ChangeTask(nRow);
        Reload();
        return;
    }
    pBase->ResetInteraction();
    pBase->m_nInteractionInt[3] = nRow;
    m_bReload = true;
    const qintptr nResult = SendToMainView(WM_VIEW_NEWSHAPE);
    m_bReload = false;
    if (nResult == 0)
        return;
    const CShape* pSelected = SingleSelection(pBase);
    int nLevel = 0;
    for (const CPack* pPack = pSelected ? pSelected->m_pParent : nullptr; pPack && pPack->m_pParent;
         pPack = pPack->m_pParent)
        ++nLevel;
    const QString strName = list.GetItemString(nRow, COLUMN_NAME);
    list.SetItemString(nRow, COLUMN_NAME, QString());
    CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (pBase->m_typeNewShape == 0) {
        if (CTask* pCopy = pPanel ? pPanel->GetTaskCopyForEdit() : nullptr) {
            pCopy->m_strName = strName;
            pCopy->m_nRow = nRow;
        }
        SendToMainView(WM_VIEW_SUPERDIALOGTASKOK);
        if (pBase->m_pEditTask) {
            CTasks listTasks;
            listTasks.AddTail(pBase->m_pEditTask);
            SetShape(nLevel, nRow, nullptr, nullptr, nullptr, nullptr, nullptr, &listTasks);
        }
    } else if (pBase->m_typeNewShape == 1 || pBase->m_typeNewShape == 6) {
        if (pBase->m_pEditPack) {
            pBase->m_pEditPack->m_strName = strName;
            pBase->m_pEditPack->m_nRow = nRow;
        }
        SendToMainView(WM_VIEW_SUPERDIALOGPACKOK);
        if (pBase->m_pEditPack)
            SetShape(nLevel, nRow, nullptr, pBase->m_pEditPack);
    }
}
