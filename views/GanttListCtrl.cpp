#include "views/GanttListCtrl.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/PropertiesPanel.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/ColorHls.h"
#include "foundation/DC.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/WindowMessage.h"
#include "views/TableListCtrl.h"
#include "views/ViewMessages.h"

#include <QCursor>
#include <QMouseEvent>

#include <climits>
#include <cmath>

namespace
{
enum EBound { boundLength, boundRange, boundStep };

// One column definition. Shown: 0 no, 1 yes, 2 in the editable panes only. Choose: 0 no,
// 1 yes, 2 in the read-only panes only, 3 in the editable panes only. Edit 1 means the
// pane's edit mode (3 editable, 0 in the variance views).
struct SColumnDef {
    int nId;
    unsigned nHeaderId;
    unsigned nLongNameId;
    int nKind;
    int nFormat;
    int nWidth;
    int nEdit;
    int nShown;
    int nChoose;
    EBound bound;
    double dLow;
    double dHigh;
};

constexpr SColumnDef g_arrColumns[] = {
    {0, 24160, 24161, 11, 0, 100, 0, 1, 0, boundLength, 2147483647, 0},
    {1, 24162, 24163, 0, 0, 30, 0, 0, 1, boundLength, 2147483647, 0},
    {2, 24502, 24503, 0, 0, 30, 0, 0, 1, boundLength, 2147483647, 0},
    {3, 24217, 24219, 0, 0, 240, 1, 1, 1, boundLength, 255, 0},
    {4, 24034, 24035, 0, 0, 90, 1, 0, 1, boundLength, 255, 0},
    {5, 24477, 24478, 0, 0, 90, 0, 0, 1, boundLength, 2147483647, 0},
    {6, 24031, 24032, 0, 0, 90, 0, 0, 1, boundLength, 255, 0},
    {7, 24335, 24336, 2, 0, 90, 1, 0, 1, boundRange, 1.0, 1000.0},
    {8, 24416, 24417, 0, 0, 90, 0, 0, 1, boundLength, 255, 0},
    {9, 24062, 24063, 0, 0, 90, 0, 0, 1, boundLength, 255, 0},
    {10, 24299, 24300, 2, 1, 40, 1, 0, 1, boundRange, 0, INT_MAX},
    {11, 24301, 24302, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {12, 24303, 24304, 2, 1, 40, 1, 0, 1, boundRange, 0, INT_MAX},
    {13, 24305, 24306, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {14, 24307, 24308, 2, 1, 40, 1, 0, 1, boundRange, 0, INT_MAX},
    {15, 24309, 24310, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {16, 24293, 24294, 0, 0, 40, 1, 0, 1, boundLength, 255, 0},
    {17, 24295, 24296, 2, 1, 40, 1, 0, 1, boundRange, 0, INT_MAX},
    {18, 24297, 24298, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {19, 24164, 24169, 2, 1, 40, 1, 0, 1, boundRange, 0, INT_MAX},
    {20, 24170, 24171, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {21, 24172, 24173, 2, 1, 30, 1, 0, 1, boundRange, INT_MIN, INT_MAX},
    {22, 24174, 24175, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {23, 24176, 24177, 2, 1, 30, 1, 0, 1, boundRange, INT_MIN, INT_MAX},
    {24, 24178, 24179, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {25, 24165, 24166, 2, 1, 30, 0, 0, 1, boundRange, INT_MIN, INT_MAX},
    {26, 24167, 24168, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {27, 24090, 24091, 2, 1, 50, 1, 1, 1, boundRange, 0, INT_MAX},
    {28, 24092, 24093, 10, 1, 40, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {29, 24094, 24095, 2, 1, 40, 1, 0, 1, boundRange, 0, INT_MAX},
    {30, 24096, 24097, 10, 1, 40, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {31, 24098, 24099, 2, 1, 40, 1, 0, 1, boundRange, 0, INT_MAX},
    {32, 24100, 24101, 10, 1, 40, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {33, 24407, 24410, 4, 0, 95, 1, 1, 1, boundStep, 0, 0},
    {34, 24407, 24409, 5, 0, 60, 1, 0, 1, boundStep, 0, 0},
    {35, 24407, 24414, 6, 0, 80, 1, 0, 1, boundStep, 0, 0},
    {36, 24411, 24412, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {37, 24118, 24131, 4, 0, 95, 1, 1, 1, boundStep, 0, 0},
    {38, 24118, 24130, 5, 0, 60, 1, 0, 1, boundStep, 0, 0},
    {39, 24118, 24135, 6, 0, 80, 1, 0, 1, boundStep, 0, 0},
    {40, 24132, 24133, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {41, 24365, 24366, 4, 0, 95, 0, 0, 3, boundStep, 0, 0},
    {42, 24367, 24368, 10, 1, 30, 0, 0, 3, boundRange, INT_MIN, INT_MAX},
    {43, 24361, 24362, 4, 0, 95, 0, 0, 3, boundStep, 0, 0},
    {44, 24363, 24364, 10, 1, 30, 0, 0, 3, boundRange, INT_MIN, INT_MAX},
    {45, 24113, 24114, 3, 1, 65, 1, 0, 1, boundRange, INT_MIN, INT_MAX},
    {46, 24115, 24116, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {47, 24277, 24278, 3, 1, 65, 0, 0, 1, boundRange, 0, INT_MAX},
    {48, 24279, 24290, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {49, 24209, 24210, 3, 1, 65, 0, 0, 1, boundRange, 0, INT_MAX},
    {50, 24211, 24212, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {51, 24204, 24205, 3, 1, 65, 0, 0, 1, boundRange, 0, INT_MAX},
    {52, 24206, 24207, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {53, 24046, 24047, 3, 1, 65, 0, 1, 1, boundRange, 0, INT_MAX},
    {54, 24048, 24049, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {55, 24272, 24273, 2, 1, 60, 1, 2, 1, boundRange, 0, 100.0},
    {56, 24274, 24275, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {57, 24262, 24263, 3, 1, 65, 1, 0, 1, boundRange, 0, INT_MAX},
    {58, 24264, 24265, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {59, 24266, 24267, 2, 1, 30, 1, 0, 1, boundRange, INT_MIN, INT_MAX},
    {60, 24268, 24269, 10, 1, 30, 0, 0, 2, boundRange, INT_MIN, INT_MAX},
    {61, 24270, 24271, 5, 0, 65, 1, 0, 1, boundStep, 0, 0},
    {62, 24399, 24400, 0, 0, 65, 1, 0, 1, boundLength, 255, 0},
    {63, 24397, 24398, 0, 0, 65, 1, 0, 1, boundLength, 255, 0},
    {64, 24371, 24372, 0, 0, 65, 0, 0, 1, boundLength, 255, 0},
    {65, 24379, 24390, 0, 0, 65, 0, 0, 1, boundLength, 255, 0},
    {66, 24369, 24370, 0, 0, 65, 0, 0, 1, boundLength, 255, 0},
    {67, 24377, 24378, 0, 0, 65, 0, 0, 1, boundLength, 255, 0},
    {68, 24375, 24376, 0, 0, 65, 0, 0, 1, boundLength, 255, 0},
    {69, 24373, 24374, 0, 0, 65, 0, 0, 1, boundLength, 255, 0},
    {70, 24009, 24010, 10, 1, 30, 0, 0, 3, boundRange, INT_MIN, INT_MAX},
    {71, 24011, 24012, 10, 1, 30, 0, 0, 3, boundRange, INT_MIN, INT_MAX},
    {72, 24242, 24243, 14, 0, 65, 0, 0, 1, boundLength, 65535, 0},
};

constexpr unsigned g_nUserFieldLongNameId = 24471;
// The command context's pack and task: the slots of the shared state's "more" words where
// the chart panes keep the ids of the pressed pack and task.
constexpr int g_nContextSlotPack = 0;
constexpr int g_nContextSlotTask = 2;
constexpr unsigned g_nUserFieldTitleId = 25975;
constexpr int g_nUserFieldWidth = 60;
constexpr COLORREF g_colourReadOnlyText = RGB(128, 128, 128);
// The background of a selected row, as the hosted list draws its own.
constexpr COLORREF g_colourSelectedRow = RGB(230, 230, 250);

// The colour with its HLS lightness (0-240) lowered by nDown, kept in [0, nMax].
COLORREF Darker(COLORREF colour, int nDown, int nMax)
{
    quint8 nHue = 0;
    quint8 nLightness = 0;
    quint8 nSaturation = 0;
    RgbToHls(colour, nHue, nLightness, nSaturation);
    return HlsToRgb(nHue, qBound(0, int(nLightness) - nDown, nMax), nSaturation);
}
} // namespace

CGanttListCtrl::CGanttListCtrl(int nTypeCtrl, QWidget* pParent) : CBaseListCtrl(nTypeCtrl, pParent)
{
    CTraceScope trace(u"CGanttListCtrl::CGanttListCtrl");
    m_pList->m_dWidthFactor = GetDisplayScale();
    m_pList->m_bTrackWidths = true;
    m_pList->m_pfnTextFormatCallback = [](unsigned& nFormat, bool bPrinting, int nRow, int nColumn, void* pContext) {
        static_cast<CGanttListCtrl*>(pContext)->GetCellAlignment(nFormat, bPrinting, nRow, nColumn);
    };
    m_pList->m_pTextFormatContext = this;
    m_pList->m_pfnEditModeCallback = [](int& nEditMode, int nRow, int nColumn, void* pContext) {
        static_cast<CGanttListCtrl*>(pContext)->IsCellEditable(nEditMode, nRow, nColumn);
    };
    m_pList->m_pEditModeContext = this;
    m_pList->m_pfnColorCallback = [](COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                                     void* pContext) {
        static_cast<CGanttListCtrl*>(pContext)->GetCellColors(colourBack, colourText, bPrinting, nRow, nColumn);
    };
    m_pList->m_pColorContext = this;
    m_pList->m_pfnFontCallback = [](LOGFONTW& font, bool bPrinting, int nRow, int nColumn, void* pContext) {
        static_cast<CGanttListCtrl*>(pContext)->GetCellFont(font, bPrinting, nRow, nColumn);
    };
    m_pList->m_pFontContext = this;
    OnControl(CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK, nIdList, [this] { OnEditLButtonDblClk(); });
    OnControl(CVelmoraxListCtrlExt::LVEN_LBUTTONDOWN, nIdList, [this] { OnEditLButtonClk(); });
    OnControl(CVelmoraxListCtrlExt::LVEN_RBUTTONDOWN, nIdList, [this] { OnEditRButtonClk(); });
    // Clicks with Shift or Ctrl select rows before the list would open an editor.
    m_pList->viewport()->installEventFilter(this);
}

CGanttListCtrl::~CGanttListCtrl() = default;

int CGanttListCtrl::OnCreate()
{
    CTraceScope trace(u"CGanttListCtrl::OnCreate");
    return CBaseListCtrl::OnCreate() == -1 ? -1 : 0;
}

bool CGanttListCtrl::IsEditableKind() const
{
    return GetTypeCtrl() == 2 || GetTypeCtrl() == 14;
}

bool CGanttListCtrl::IsVarianceKind() const
{
    return GetTypeCtrl() == 3 || GetTypeCtrl() == 16 || GetTypeCtrl() == 17;
}

// --- clicks ---

void CGanttListCtrl::OnEditLButtonDblClk()
{
    CTraceScope trace(u"CGanttListCtrl::OnEditLButtonDblClk", 4000, 5000);
    CMultiEditListCtrlExt& list = *m_pList;
    const int nCount = list.GetRowCount();
    if (IsEditableKind() && nCount > 0) {
        // The row under the cursor among the rows of one page from the top row.
        const QPoint point = list.mapFromGlobal(QCursor::pos());
        const int nTop = list.GetTopIndex();
        const int nEnd = qMin(nTop + list.GetCountPerPage(), nCount);
        int nHit = -1;
        QRect rectRow;
        for (int nRow = nTop; nRow < nEnd && nHit < 0; ++nRow) {
            if (list.GetItemRect(nRow, rectRow, CListCtrl::LVIR_BOUNDS) && rectRow.contains(point))
                nHit = nRow;
        }
        // Below the element rows (or on a trailing row): a new element from the new-item row.
        if ((nHit < 0 || list.GetItemData(nHit) == 0) && nCount >= 3) {
            const bool bReload = m_bReload;
            m_bReload = true;
            ChangeItem(nCount - 3);
            m_bReload = bReload;
        }
    }
    if (g_settings.Editor.bDialogShowOnLBDblClk) {
        if (QObject* pMainView = MainView())
            PostWindowMessage(pMainView, WM_VIEW_SUPERDIALOGSHOW, 0, 0);
    }
}

void CGanttListCtrl::OnEditLButtonClk()
{
    CTraceScope trace(u"CGanttListCtrl::OnEditLButtonClk", 4000, 5000);
    const int nRow = m_pList->GetSelectedItem();
    if (nRow >= 0 && IsEditableKind()) {
        // A plain click on the row the list had selected already, while the selection is
        // another (several elements, or others chosen with Ctrl): the row alone becomes the
        // selection, as in any list.
        const CBase* pBase = GetBase();
        const CShapes* pSelect = pBase ? pBase->m_pSelectShapes : nullptr;
        CShape* pShape = GetShapeOfRow(nRow);
        if (pSelect && pShape && pSelect->GetCount() > 0 &&
            !(pSelect->GetCount() == 1 && pSelect->GetHead() == pShape)) {
            const bool bReload = m_bReload;
            m_bReload = true;
            m_nCurrentItem = nRow;
            SelectItem(nRow);
            m_bReload = bReload;
        }
        return;
    }
    if (nRow < 0 || !IsVarianceKind())
        return;
    // A baseline shown in the panel stays there.
    const CPropertiesPanel* pPanel = GetPropertiesPanel();
    if (pPanel && (pPanel->GetType() == 6 || pPanel->GetType() == 7))
        return;
    const bool bReload = m_bReload;
    m_bReload = true;
    SelectItem(nRow);
    m_bReload = bReload;
    m_pList->setFocus();
}

void CGanttListCtrl::OnEditRButtonClk()
{
    CTraceScope trace(u"CGanttListCtrl::OnEditRButtonClk", 4000, 5000);
    if (CBase* pBase = GetBase()) {
        const bool bVariance = IsVarianceKind();
        pBase->m_nInteractionMore[g_nContextSlotTask] =
            !bVariance && pBase->m_pEditTask ? pBase->m_pEditTask->m_nId : 0;
        pBase->m_nInteractionMore[g_nContextSlotPack] =
            !bVariance && pBase->m_pEditPack ? pBase->m_pEditPack->m_nId : 0;
    }
    CTableListCtrl::ShowPaneMenu(this, mapFromGlobal(QCursor::pos()), GetContextMenuIndexForView(GetTypeCtrl()));
}

bool CGanttListCtrl::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pList->viewport() && pEvent->type() == QEvent::MouseButtonPress && IsEditableKind()) {
        const auto* pMouse = static_cast<const QMouseEvent*>(pEvent);
        const Qt::KeyboardModifiers modifiers = pMouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        const QPoint point = pMouse->position().toPoint() + m_pList->viewport()->geometry().topLeft();
        if (pMouse->button() == Qt::LeftButton && modifiers) {
            const int nRow = m_pList->HitTest(point);
            if (nRow >= 0) {
                // No editor opens and the edit cell stays: an open edit ends with saving.
                m_pList->EndEdit(true);
                m_pList->setFocus();
                OnSelectClick(nRow, modifiers);
                return true;
            }
        }
        // The number cell of an element row, away from a pack's image (which opens or
        // closes the pack).
        const auto isNumberCell = [this, &point] {
            const int nRow = m_pList->HitTest(point);
            const int nPosition = m_pList->GetDisplayIndex(CGanttListColumn::COLUMN_NUMBER);
            if (nRow < 0 || nPosition < 0 || !GetShapeOfRow(nRow))
                return false;
            if (nPosition == 0 && m_pList->GetItemValue(nRow, CGanttListColumn::COLUMN_NUMBER) != -1 &&
                m_pList->GetCellImageRect(nRow, 0).contains(point))
                return false;
            return m_pList->GetEditCellRect(nRow, nPosition).contains(point);
        };
        if (pMouse->button() == Qt::LeftButton && isNumberCell()) {
            // The number cell heads its row: a click selects the row and opens no editor, so
            // that Delete deletes the row and Enter opens the row's editor.
            const int nRow = m_pList->HitTest(point);
            m_pList->EndEdit(true);
            m_pList->setFocus();
            m_pList->m_nEditItem = nRow;
            m_pList->SetSelectedItem(nRow);
            m_pList->EnsureVisible(nRow, true);
            return true;
        }
    }
    return CBaseListCtrl::eventFilter(pWatched, pEvent);
}

void CGanttListCtrl::OnSelectClick(int nRow, Qt::KeyboardModifiers modifiers)
{
    CTraceScope trace(u"CGanttListCtrl::OnSelectClick", 4000, 5000);
    CBase* pBase = GetBase();
    CShape* pShape = GetShapeOfRow(nRow);
    if (!IsEditableKind() || !pBase || !pBase->m_pSelectShapes || !pShape)
        return;
    CShapes& select = *pBase->m_pSelectShapes;
    QWidget* pWindow = parentWidget();
    bool bRemoved = false;
    if (modifiers & Qt::ShiftModifier) {
        const int nAnchor = GetShapeOfRow(m_nAnchorRow) ? m_nAnchorRow : nRow;
        const int nFirst = qMin(nAnchor, nRow);
        const int nLast = qMax(nAnchor, nRow);
        if (!(modifiers & Qt::ControlModifier) && pWindow)
            SendWindowMessage(pWindow, WM_VIEW_INVALIDATESELECTION, 0, 0);
        // The elements of the rows in one walk over the tree: each row shows the shape whose
        // id it carries (a task row its first task).
        std::vector<CShape*> arrRows(size_t(nLast - nFirst + 1), nullptr);
        auto take = [&](CShape* p) {
            if (p->m_nRow >= nFirst && p->m_nRow <= nLast &&
                qint64(m_pList->GetItemData(p->m_nRow)) == p->m_nId && !arrRows[size_t(p->m_nRow - nFirst)])
                arrRows[size_t(p->m_nRow - nFirst)] = p;
        };
        CPack* pRoot = pBase->m_pMainPack;
        take(pRoot);
        CPacks packs;
        pRoot->GetAllPacks(packs);
        for (CPack* pPack : packs)
            take(pPack);
        CTasks tasks;
        pRoot->GetAllTasks(tasks);
        for (CTask* pTask : tasks)
            take(pTask);
        for (CShape* p : arrRows)
            if (p && !select.Find(p))
                select.AddTail(p);
    } else if (POSITION pos = select.Find(pShape)) {
        select.RemoveAt(pos);
        bRemoved = true;
        m_nAnchorRow = nRow;
    } else {
        select.AddTail(pShape);
        m_nAnchorRow = nRow;
    }
    if (pWindow)
        SendWindowMessage(pWindow, WM_VIEW_DRAWSELECTION, 0, 0);
    MarkSelection();
    // The panel leaves an element taken out of the selection, as after a click in the chart.
    if (bRemoved) {
        if (QObject* pMainView = MainView())
            PostWindowMessage(pMainView, WM_VIEW_DIALOGINFO, 2, 0);
    }
}

void CGanttListCtrl::MarkSelection()
{
    const CBase* pBase = GetBase();
    const CShapes* pSelect = pBase ? pBase->m_pSelectShapes : nullptr;
    const int nCount = pSelect ? int(pSelect->GetCount()) : 0;
    const int nListRow = m_pList->GetSelectedItem();
    QSet<int> rows;
    if (nCount > 0) {
        for (const CShape* pShape : *pSelect)
            if (pShape->m_nRow >= 0)
                rows.insert(pShape->m_nRow);
    }
    // The list shows by itself the one element of its own selected row, and a selected row
    // without element; otherwise the marks show the selection (also none).
    const CShape* pListShape = GetShapeOfRow(nListRow);
    const bool bMarks = IsEditableKind() && !(nCount == 1 && pSelect->GetHead() == pListShape) &&
                        !(nCount == 0 && !pListShape);
    if (!bMarks)
        rows.clear();
    if (bMarks == m_bMarks && rows == m_setMarkedRows)
        return;
    m_bMarks = bMarks;
    m_setMarkedRows = std::move(rows);
    m_pList->viewport()->update();
}

// --- columns ---

void CGanttListCtrl::AddColumn()
{
    CTraceScope trace(u"CGanttListCtrl::AddColumn");
    const bool bEditable = IsEditableKind();
    const int nEditMode = bEditable ? 3 : 0;
    const CConfig* pConfig = GetConfig();
    const qint64 nStep = pConfig ? pConfig->m_nStepTime : 3600;
    CMultiEditListCtrlExt& list = *m_pList;
    for (const SColumnDef& def : g_arrColumns) {
        const int nEdit = def.nEdit ? nEditMode : 0;
        const bool bShown = def.nShown == 1 || (def.nShown == 2 && bEditable);
        const bool bChoose = def.nChoose == 1 || (def.nChoose == 2 && !bEditable) || (def.nChoose == 3 && bEditable);
        switch (def.nKind) {
        case CVelmoraxListCtrlExt::kindDateTime:
        case CVelmoraxListCtrlExt::kindDate:
        case CVelmoraxListCtrlExt::kindWeek:
            list.AddColumnDateTimeId(def.nHeaderId, def.nId, def.nFormat, def.nWidth, def.nKind, nEdit, bShown, bChoose,
                                     nStep);
            break;
        case CVelmoraxListCtrlExt::kindDecimal:
        case CVelmoraxListCtrlExt::kindDecimal2:
        case CVelmoraxListCtrlExt::kindDecimalSigned:
            list.AddColumnDoubleId(def.nHeaderId, def.nId, def.nFormat, def.nWidth, def.nKind, nEdit, bShown, bChoose,
                                   def.dLow, def.dHigh);
            break;
        default:
            list.AddColumnStringId(def.nHeaderId, def.nId, def.nFormat, def.nWidth, def.nKind, nEdit, bShown, bChoose,
                                   int(def.dLow));
            break;
        }
    }
    // The user-field columns: column objects without a header text; their titles come with
    // every reload.
    for (int n = 0; n < nUserFields; ++n)
        list.AddColumnString(QString(), COLUMN_USER_FIELD + n, 0, g_nUserFieldWidth, CVelmoraxListCtrlExt::kindText,
                             nEditMode, false, true, 255);
    for (const SColumnDef& def : g_arrColumns)
        list.SetColumnDescription(def.nId, def.nLongNameId);
    for (int n = 0; n < nUserFields; ++n)
        list.SetColumnDescription(COLUMN_USER_FIELD + n, g_nUserFieldLongNameId);
}

void CGanttListCtrl::RenewColumnTitles()
{
    CBase* pBase = GetBase();
    const CConfig* pConfig = GetConfig();
    if (!pBase || !pConfig)
        return;
    CMultiEditListCtrlExt& list = *m_pList;
    const int v = qBound(0, pConfig->m_nScalePosVolume, CSettings::nUnitTexts - 1);
    const int d = qBound(0, pConfig->m_nScalePosDuration, CSettings::nUnitTexts - 1);
    auto setMetric = [&list](int nColumn, const QString& strUnit) { list.GetColumn(nColumn)->m_strMetric = strUnit; };
    setMetric(COLUMN_PHYSICAL_NORM, g_settings.strUnitTexts[1][0]);
    setMetric(COLUMN_PHYSICAL_NORM_DIFF, g_settings.strUnitTexts[1][0]);
    for (int nColumn = COLUMN_LABOUR_INTENSITY; nColumn <= COLUMN_LABOUR_INTENSITY_COMPENSATOR_DIFF; ++nColumn)
        setMetric(nColumn, g_settings.strUnitTexts[1][v]);
    setMetric(COLUMN_EMPLOYEE_BALANCE, g_settings.strUnitTexts[1][v]);
    setMetric(COLUMN_MACHINE_BALANCE, g_settings.strUnitTexts[2][v]);
    for (int nColumn = COLUMN_DURATION; nColumn <= COLUMN_DURATION_REMAINING_DIFF; ++nColumn)
        setMetric(nColumn, g_settings.strUnitTexts[0][d]);
    // Differences and reserves are counted in calendar time: at the day positions they say so,
    // beside a duration counted in working days.
    constexpr unsigned nIdsCalendarDays = 27105;
    const unsigned nDifferenceUnit = d == 0 ? 24960 : d == 1 ? 24950 : d <= 3 ? nIdsCalendarDays : 24921;
    for (int nColumn : {COLUMN_START_DIFF, COLUMN_FINISH_DIFF, COLUMN_START_RESERVE, COLUMN_FINISH_RESERVE})
        setMetric(nColumn, LoadResourceString(nDifferenceUnit));
    for (int nColumn = COLUMN_EXTRA_COST; nColumn <= COLUMN_COST_DIFF; ++nColumn)
        setMetric(nColumn, g_settings.Editor.strCostMetric);
    setMetric(COLUMN_PAYMENT_COST, g_settings.Editor.strCostMetric);
    setMetric(COLUMN_PAYMENT_COST_DIFF, g_settings.Editor.strCostMetric);
    setMetric(COLUMN_PERCENT, QStringLiteral("%"));
    setMetric(COLUMN_PERCENT_DIFF, QStringLiteral("%"));
    list.UpdateColumnTooltips();
    for (int nColumn : {COLUMN_START_DATE_TIME, COLUMN_START_DATE, COLUMN_START_WEEK, COLUMN_FINISH_DATE_TIME,
                        COLUMN_FINISH_DATE, COLUMN_FINISH_WEEK, COLUMN_EARLIEST_START, COLUMN_LATEST_FINISH}) {
        if (auto* pDate = dynamic_cast<CVelmoraxListCtrlExt::CColumnDateTime*>(list.GetColumn(nColumn)))
            pDate->m_nStep = pConfig->m_nStepTime;
    }
    const CPack* pRoot = pBase->m_pMainPack;
    for (int n = 0; n < nUserFields; ++n) {
        QString strTitle = pRoot->m_strUserFieldName[n];
        if (strTitle.isEmpty())
            strTitle = FormatResourceString(g_nUserFieldTitleId, n + 1);
        if (list.GetColumn(COLUMN_USER_FIELD + n)->m_strTitle != strTitle)
            list.SetColumnTitle(COLUMN_USER_FIELD + n, strTitle);
    }
}

// --- callbacks ---

void CGanttListCtrl::GetCellAlignment(unsigned& nFormat, bool, int nRow, int nColumn) const
{
    if (nColumn < COLUMN_USER_FIELD || nColumn >= COLUMN_USER_FIELD + nUserFields)
        return;
    const QString strText = m_pList->GetItemString(nRow, nColumn);
    if (strText.isEmpty())
        return;
    const QChar c = strText.at(0);
    if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'))
        nFormat = (nFormat & ~(DT_CENTER | DT_RIGHT)) | DT_RIGHT;
}

bool CGanttListCtrl::IsPackRow(int nRow) const
{
    return m_pList->GetItemValue(nRow, 0) != -1;
}

CShape* CGanttListCtrl::GetShapeOfRow(int nRow) const
{
    if (nRow < 0 || nRow >= m_pList->GetRowCount() || m_pList->GetItemData(nRow) == 0)
        return nullptr;
    if (IsPackRow(nRow))
        return GetPackOfRow(nRow);
    return GetTaskOfRow(nRow);
}

void CGanttListCtrl::IsCellEditable(int& nEditMode, int nRow, int nColumn) const
{
    const QString strFirst = m_pList->GetItemString(nRow, 0);
    if (strFirst.isEmpty()) {
        nEditMode = 0;
        return;
    }
    const CBase* pBase = GetBase();
    const bool bUserField = nColumn >= COLUMN_USER_FIELD && nColumn < COLUMN_USER_FIELD + nUserFields;
    if (strFirst == QLatin1String("*")) {
        if (nColumn != COLUMN_NAME)
            nEditMode = 0;
    } else if (bUserField) {
        const CShape* pShape = pBase ? pBase->m_pMainPack->GetShapeById(qint64(m_pList->GetItemData(nRow))) : nullptr;
        if (pShape && pShape->GetUserFieldType(nColumn - COLUMN_USER_FIELD))
            nEditMode = 0;
        else if (!IsPackRow(nRow))
            TaskCellEditable(nEditMode, nRow, nColumn);
    } else if (IsPackRow(nRow)) {
        const CPack* pPack = GetPackOfRow(nRow);
        const CPack* pRoot = pBase ? pBase->m_pMainPack : nullptr;
        if (pPack && pRoot && pRoot->m_bCombine && pPack->m_pParent == pRoot && pRoot->m_bPortfolio)
            nEditMode = 0;
        switch (nColumn) {
        case COLUMN_NAME:
        case COLUMN_CODE:
        case COLUMN_CATEGORY:
        case COLUMN_STATUS:
        case COLUMN_CUSTOMER:
            break;
        case COLUMN_START_DATE_TIME:
        case COLUMN_START_DATE:
        case COLUMN_START_WEEK:
        case COLUMN_FINISH_DATE_TIME:
        case COLUMN_FINISH_DATE:
        case COLUMN_FINISH_WEEK:
            if (!pPack || !pPack->m_bFixTime)
                nEditMode = 0;
            break;
        case COLUMN_PRIORITY:
            if (!pPack || !pRoot || !pRoot->m_bPortfolio || pPack->m_pParent != pRoot)
                nEditMode = 0;
            break;
        default:
            nEditMode = 0;
            break;
        }
    } else {
        TaskCellEditable(nEditMode, nRow, nColumn);
    }
    if (IsFolded())
        nEditMode = 0;
}

// The task rows' own rules: columns the configuration or the task's payment keeps closed,
// and every cell but the name on a row that holds more than one task.
void CGanttListCtrl::TaskCellEditable(int& nEditMode, int nRow, int nColumn) const
{
    const CBase* pBase = GetBase();
    const CConfig* pConfig = GetConfig();
    const CTask* pTask = GetTaskOfRow(nRow);
    switch (nColumn) {
    case COLUMN_CATEGORY:
    case COLUMN_PRIORITY:
    case COLUMN_STATUS:
    case COLUMN_CUSTOMER:
        nEditMode = 0;
        break;
    case COLUMN_PHYSICAL_VOLUME:
    case COLUMN_PHYSICAL_VOLUME_DONE:
    case COLUMN_PHYSICAL_VOLUME_REMAINING:
    case COLUMN_PHYSICAL_METRIC:
    case COLUMN_PHYSICAL_NORM:
        if (!pConfig || !pConfig->m_bEditPhysicalVolume)
            nEditMode = 0;
        break;
    case COLUMN_LABOUR_INTENSITY:
        if (!pConfig || !pConfig->m_bEditLabourIntensity)
            nEditMode = 0;
        break;
    case COLUMN_PAYMENT_DATE:
        if (pTask && !(pTask->GetPercent() == 1.0 && pTask->GetPaymentCost() != 0.0))
            nEditMode = 0;
        break;
    case COLUMN_PAYMENT_DELAY:
        if (pTask && pTask->GetPaymentCost() == 0.0)
            nEditMode = 0;
        break;
    default:
        break;
    }
    if (nColumn != COLUMN_NAME && pBase) {
        const CPack* pRoot = pBase->m_pMainPack;
        int nOnRow = 0;
        for (const CTask* pOwn : pRoot->m_tasks)
            nOnRow += pOwn->m_nRow == nRow ? 1 : 0;
        for (const CPack* pSub : pRoot->m_packs)
            nOnRow += pSub->CountShapesInRow(nRow);
        if (nOnRow > 1)
            nEditMode = 0;
    }
}

bool CGanttListCtrl::IsReadOnlyShape(const CShape* pShape) const
{
    const CPack* pParent = pShape->m_pParent;
    const CPack* pProject = nullptr;
    if (!pParent || pParent->m_bPortfolio ||
        (pParent->m_pParent && pParent->m_pParent->m_bCombine && pParent->m_pParent->m_bPortfolio &&
         !pParent->m_pParent->m_pParent))
        pProject = pShape->IsPack() ? static_cast<const CPack*>(pShape) : pShape->GetProject();
    else
        pProject = pParent->GetProject();
    return pProject && pProject->m_bReadOnly;
}

void CGanttListCtrl::GetCellColors(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow,
                                   int nColumn) const
{
    const CBase* pBase = GetBase();
    if (!pBase)
        return;
    const qint64 nId = qint64(m_pList->GetItemData(nRow));
    bool bSelected = m_pList->GetSelectedItem() == nRow;
    if (m_bMarks && !bPrinting) {
        // The selection is more than the list's own row: the marked rows are drawn selected
        // (on the screen; a printout shows no selection).
        const bool bMarked = m_setMarkedRows.contains(nRow);
        if (bMarked != bSelected)
            colourBack = bMarked ? g_colourSelectedRow : CDC::FromQColor(m_pList->palette().color(QPalette::Base));
        bSelected = bMarked;
    }
    if (const CShape* pShape = nId ? pBase->m_pMainPack->GetShapeById(nId) : nullptr) {
        if (IsReadOnlyShape(pShape))
            colourText = g_colourReadOnlyText;
    }
    const QString strText = m_pList->GetItemString(nRow, nColumn);
    const bool bPack = IsPackRow(nRow);
    const CTask* pTask = bPack ? nullptr : GetTaskOfRow(nRow);
    if ((nColumn == COLUMN_EMPLOYEE_BALANCE || nColumn == COLUMN_MACHINE_BALANCE) &&
        strText.contains(QLatin1Char('-'))) {
        // Each balance asks for its own kind: employees beside the employee balance,
        // machines beside the machine balance.
        const int nKind = nColumn == COLUMN_EMPLOYEE_BALANCE ? typeResourceEmployee : typeResourceMachine;
        const bool bVirtual = pTask && !pTask->IsResourceTypeEmpty(nKind);
        colourBack = bVirtual ? g_settings.colorrefBGConflict : g_settings.colorrefBGWarning;
        return;
    }
    // A cost cell without the warning is coloured as any other cell (a pack row, two lines).
    if (nColumn == COLUMN_EMPLOYEE_COST && pTask && pTask->GetEmployeeBalance(nullptr, 0) < 0 &&
        !pTask->IsResourceTypeEmpty(typeResourceEmployee)) {
        colourBack = g_settings.colorrefBGWarning;
        return;
    }
    if (nColumn == COLUMN_MACHINE_COST && pTask && pTask->GetMachineBalance(nullptr) < 0 &&
        !pTask->IsResourceTypeEmpty(typeResourceMachine)) {
        colourBack = g_settings.colorrefBGWarning;
        return;
    }
    if (nColumn == COLUMN_LABOUR_INTENSITY_COMPENSATOR && strText.contains(QLatin1Char('-'))) {
        colourBack = g_settings.colorrefBGWarning;
        return;
    }
    const qsizetype nFirstBreak = strText.indexOf(QLatin1Char('\n'));
    if (nFirstBreak >= 0 && nColumn != COLUMN_NOTES) {
        const qsizetype nSecondBreak = strText.indexOf(QLatin1Char('\n'), nFirstBreak + 1);
        const QStringView strFirst = QStringView(strText).left(nFirstBreak);
        const QStringView strSecond = nSecondBreak < 0
                                          ? QStringView(strText).mid(nFirstBreak + 1)
                                          : QStringView(strText).mid(nFirstBreak + 1, nSecondBreak - nFirstBreak - 1);
        if (strFirst != strSecond)
            colourBack = bSelected ? Darker(g_settings.colorrefDifferenz, 26, 180) : g_settings.colorrefDifferenz;
        return;
    }
    if (bPack)
        colourBack = bSelected ? Darker(g_settings.colorrefBGProject, 46, 160) : g_settings.colorrefBGProject;
}

void CGanttListCtrl::GetCellFont(LOGFONTW& font, bool, int nRow, int) const
{
    font = g_settings.Table.logfontList;
    font.lfHeight = int(double(font.lfHeight) * GetDisplayScale());
    if (IsPackRow(nRow))
        font.lfWeight = 800;
    const int nRowHeight = m_pList->GetRowHeight();
    if (-font.lfHeight >= nRowHeight - 3)
        font.lfHeight = 3 - nRowHeight;
}
