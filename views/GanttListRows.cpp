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
#include "BaseCalss/model/RowLayoutEdits.h"
#include "BaseCalss/model/ShapeInTree.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceDemandScope.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/Settings.h"
#include "foundation/StartPhases.h"
#include "foundation/TraceScope.h"
#include "platform/InvalidArgException.h"
#include "views/ViewMessages.h"

#include <QApplication>

#include <algorithm>
#include <memory>

namespace
{
// The elements of a row whose cells are written when needed, with their ids: the pack of a
// pack row, or the tasks of a task row (the first, then its sub-items); cell 0's image.
class CGanttRowSource : public CVelmoraxListCtrlExt::CRowSource
{
public:
    CShape* m_pFirst = nullptr;
    qint64 m_nFirstId = 0;
    bool m_bPack = false;
    QList<CTask*> m_listSubItems;
    QList<qint64> m_listSubItemIds;
    int m_nImage = -1;
};

// The shape the row was built with while it lives in the tree with the same id, else the
// tree's shape of that id (as the row's data names it).
CShape* FindRowShape(const CPack* pRoot, CShape* pShape, qint64 nId, bool bPack)
{
    if (IsShapeInTree(pRoot, pShape) && pShape->m_nId == nId)
        return pShape;
    if (bPack)
        return nId == pRoot->m_nId ? const_cast<CPack*>(pRoot) : pRoot->GetPackById(nId);
    return pRoot->GetTaskById(nId);
}

// Rows written together in one demand scope when a row is first needed.
constexpr int nFillBatchRows = 128;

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
        // The panel's pair may name comparison shapes that were just rebuilt.
        if (CPropertiesPanel* pPanel = GetPropertiesPanel())
            pPanel->SetPlanPair(nullptr, nullptr);
    }
    if (CShape* pSelected = SingleSelection(pBase))
        pSelected->ExpandParents();
    if (HasLazyRows()) {
        if (!m_bFillerSet) {
            list.SetRowFiller(
                [this](int nRow, const CVelmoraxListCtrlExt::CRowSource& source) { FillRowFromSource(nRow, source); });
            m_bFillerSet = true;
        }
        // The rows of the page at the stored origin and a margin either side (none in a window
        // that is never shown).
        const int nPage = qMax(list.viewport()->height() / qMax(1, list.GetRowHeight()) + 1, 60);
        m_nEagerFirst = m_bRowsWhenNeededOnly ? 0 : m - nEagerMarginRows;
        m_nEagerLast = m_bRowsWhenNeededOnly ? -1 : m + nPage + nEagerMarginRows;
    }
    {
        // The rows only read the tree: each resource's demand and each task's conflict state
        // is worked out once for all of them (the tail rows read the last row's cells).
        CResourceDemandScope demand;
        OpenPack(-1);
        if (IsEditableKind())
            AddDummy();
    }
    if (m_bCountDirty || list.GetItemCount() != list.GetRowCount()) {
        list.SetItemCountEx(list.GetRowCount());
        m_bCountDirty = false;
    }

    const int nRowHeight = pConfig ? pConfig->GetRowHeight(GetTypeCtrl()) : list.GetRowHeight();
    if (nRowHeight != list.GetRowHeight())
        list.SetRowHeight(nRowHeight);
    LOGFONTW font = g_settings.Calendar.logfont;
    font.lfHeight = int(double(font.lfHeight) * GetDisplayScale());
    list.SetFontRecord(font);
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

    // A panel showing a baseline row takes that row's shapes as they are now.
    if (IsVarianceKind()) {
        CPropertiesPanel* pPanel = GetPropertiesPanel();
        const int nSelected = list.GetSelectedItem();
        if (pPanel && nSelected >= 0 && (pPanel->GetType() == 6 || pPanel->GetType() == 7))
            pPanel->SetPlanPair(GetPlanShapeOfRow(nSelected), GetCurrentShapeOfRow(nSelected));
    }

    RebuildProgressShifts();
    CRowLayoutEdits::Add();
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
    // A row still to be written takes its image from its source, set when it was placed.
    if (m_pList->IsRowPending(nRow))
        return;
    if (m_pList->GetItemValue(nRow, 0) == nImage)
        return;
    m_pList->SetItemValue(nRow, 0, nImage);
    m_pList->RedrawItems(nRow, nRow);
}

void CGanttListCtrl::PlaceRow(int nLevel, int nRow, CPack* pPack, const CTasks* pTasks, int nImage)
{
    CMultiEditListCtrlExt& list = *m_pList;
    if (!HasLazyRows() || (nRow >= m_nEagerFirst && nRow <= m_nEagerLast)) {
        // What the row held from an earlier build is compared with its new cells as it is.
        list.SetRowSource(nRow, nullptr);
        if (pPack)
            SetShape(nLevel, nRow, nullptr, pPack);
        else
            SetShape(nLevel, nRow, nullptr, nullptr, nullptr, nullptr, nullptr, pTasks);
        SetRowImage(nRow, nImage);
        return;
    }
    auto pSource = std::make_unique<CGanttRowSource>();
    pSource->m_nIndent = qMax(0, nLevel);
    pSource->m_nImage = nImage;
    if (pPack) {
        pSource->m_pFirst = pPack;
        pSource->m_bPack = true;
    } else if (pTasks) {
        for (CTask* pTask : *pTasks) {
            if (!pSource->m_pFirst) {
                pSource->m_pFirst = pTask;
                continue;
            }
            pSource->m_listSubItems.append(pTask);
            pSource->m_listSubItemIds.append(pTask->m_nId);
        }
    }
    pSource->m_nFirstId = pSource->m_pFirst ? pSource->m_pFirst->m_nId : 0;
    list.SetItemData(nRow, quint64(pSource->m_nFirstId));
    list.SetRowSource(nRow, std::move(pSource));
}

void CGanttListCtrl::FillRowFromSource(int nRow, const CVelmoraxListCtrlExt::CRowSource& source)
{
    CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack)
        return;
    CMultiEditListCtrlExt& list = *m_pList;
    const bool bFilling = m_bFillingRow;
    m_bFillingRow = true;
    // The rows that follow are likely wanted next (the rest of the page, an export): they are
    // written in the same demand scope.
    CResourceDemandScope demand;
    const CPack* pRoot = pBase->m_pMainPack;
    const auto write = [&](int r, const CGanttRowSource& row) {
        CShape* pFirst = row.m_pFirst ? FindRowShape(pRoot, row.m_pFirst, row.m_nFirstId, row.m_bPack) : nullptr;
        if (row.m_bPack) {
            if (pFirst)
                SetShape(row.m_nIndent, r, nullptr, static_cast<CPack*>(pFirst));
        } else {
            CTasks listTasks;
            if (pFirst)
                listTasks.AddTail(static_cast<CTask*>(pFirst));
            for (qsizetype k = 0; k < row.m_listSubItems.size(); ++k) {
                if (CShape* pTask = FindRowShape(pRoot, row.m_listSubItems[k], row.m_listSubItemIds[k], false))
                    listTasks.AddTail(static_cast<CTask*>(pTask));
            }
            if (!listTasks.IsEmpty())
                SetShape(row.m_nIndent, r, nullptr, nullptr, nullptr, nullptr, nullptr, &listTasks);
        }
        list.SetItemValue(r, 0, row.m_nImage);
    };
    write(nRow, static_cast<const CGanttRowSource&>(source));
    if (!bFilling) {
        const int nEnd = qMin(list.GetRowCount(), nRow + nFillBatchRows);
        for (int r = nRow + 1; r < nEnd; ++r) {
            if (list.IsRowPending(r))
                list.FillRow(r);
        }
    }
    m_bFillingRow = bFilling;
}

int CGanttListCtrl::OpenPack(int nRow)
{
    const int L = nRow < 0 || nRow >= m_pList->GetRowCount() ? -1 : m_pList->GetItemIndent(nRow);
    return OpenPackAtLevel(nRow, L);
}

int CGanttListCtrl::OpenPackAtLevel(int nRow, int L)
{
    CTraceScope trace(u"CGanttListCtrl::OpenPack", 6000, 7000);
    CBase* pBase = GetBase();
    CMultiEditListCtrlExt& list = *m_pList;
    if (nRow >= list.GetRowCount())
        throw CInvalidArgException(QStringLiteral("row %1").arg(nRow));
    CPack* pPack = nRow == -1 ? pBase->m_pPack : GetPackOfRow(nRow);
    if (!pPack)
        return nRow;
    if (nRow == -1)
        L = -1;
    CRowLayoutEdits::Add();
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
            const bool bExpanded = pSub->IsExpanded();
            if (bVariance)
                SetShape(L + 1, o, pPlanPack, pSub);
            else
                PlaceRow(L + 1, o, pSub, nullptr, bExpanded ? 1 : 0);
            if (bExpanded)
                i = OpenPackAtLevel(o, L + 1);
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
        if (bVariance) {
            SetShape(L + 1, o, nullptr, nullptr, nullptr, nullptr, &listPlanTasks, &listTasks);
            SetRowImage(o, -1);
        } else
            PlaceRow(L + 1, o, nullptr, &listTasks, -1);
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
        MarkSelection();
        return;
    }
    const CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (list.GetSelectedItem() >= 0 && !(pPanel && pPanel->GetType() == 6))
        m_nCurrentItem = -1;
    MarkSelection();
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
            // A plain selection of a row ends a selection of several elements.
            m_nAnchorRow = nRow;
            if (pBase && pBase->m_pSelectShapes && pBase->m_pSelectShapes->GetCount() > 1 && parentWidget())
                SendWindowMessage(parentWidget(), WM_VIEW_INVALIDATESELECTION, 0, 0);
            if (IsPackRow(nRow))
                SendToMainView(WM_VIEW_EDITPACK, quintptr(GetPackOfRow(nRow)));
            else
                SendToMainView(WM_VIEW_EDITTASK, quintptr(GetTaskOfRow(nRow)));
        } else if (nRow == list.GetRowCount() - 3) {
            list.EditCell(nRow, 0);
        } else {
            // A blank row below the tree shows the project's information; the panel takes the
            // focus with it, and no cell editor takes it back as on the other rows, so the
            // list keeps the keys it had (Ctrl+Home, the page keys), itself or in its cell
            // editor.
            const QWidget* pFocus = QApplication::focusWidget();
            const bool bKeys = pFocus && (pFocus == &list || list.isAncestorOf(pFocus));
            SendToMainView(WM_VIEW_DIALOGINFO, 0);
            if (bKeys)
                list.setFocus();
        }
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
    // Named by its id: a command or an undo may take the pack away before the message arrives.
    const CPack* pPack = GetPackOfRow(nRow);
    if (QObject* pMainView = MainView())
        PostWindowMessage(pMainView, WM_VIEW_OPENPACK, pPack ? quintptr(pPack->m_nId) : 0);
}

void CGanttListCtrl::CloseItem(int nRow)
{
    CTraceScope trace(u"CGanttListCtrl::CloseItem");
    if (nRow < 0 || nRow >= m_pList->GetRowCount())
        throw CInvalidArgException(QStringLiteral("row %1").arg(nRow));
    // Named by its id: a command or an undo may take the pack away before the message arrives.
    const CPack* pPack = GetPackOfRow(nRow);
    if (QObject* pMainView = MainView())
        PostWindowMessage(pMainView, WM_VIEW_CLOSEPACK, pPack ? quintptr(pPack->m_nId) : 0);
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
            CRowLayoutEdits::Add();
        }
        SendToMainView(WM_VIEW_SUPERDIALOGTASKOK);
        if (pBase->m_pEditTask) {
            CTasks listTasks;
            listTasks.AddTail(pBase->m_pEditTask);
            SetShape(nLevel, nRow, nullptr, nullptr, nullptr, nullptr, nullptr, &listTasks);
        }
    } else if (pBase->m_typeNewShape == 1 || pBase->m_typeNewShape == 6) {
        // The name goes into the panel's working copy of the new pack, which the main view
        // applies as one step.
        if (CPack* pCopy = pPanel ? pPanel->GetPackCopyForEdit() : nullptr) {
            pCopy->m_strName = strName;
            pCopy->m_nRow = nRow;
            CRowLayoutEdits::Add();
        }
        SendToMainView(WM_VIEW_SUPERDIALOGPACKOK);
        if (pBase->m_pEditPack)
            SetShape(nLevel, nRow, nullptr, pBase->m_pEditPack);
    }
}
