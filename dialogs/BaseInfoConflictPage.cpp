#include "dialogs/BaseInfoConflictPage.h"

#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/SuperDialog.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "foundation/WeekNumber.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace
{
// The room a cell's text leaves to its borders.
constexpr int nCellPadding = 10;
// The header's sort mark beside a title.
constexpr int nTitleExtra = 24;

// Each shown column as wide as its title and its widest text; the name column takes what is
// left of the page, so that no text is cut while the page has room and no room stays empty.
// Runs while the list is shown (a hidden page has no width to share).
void FitColumnsToContents(CVelmoraxListCtrlExt& list, int nFillColumn)
{
    if (!list.isVisible() || list.viewport()->width() <= 0)
        return;
    // Only what the panel shows of the list counts: a page laid out wider than the panel would
    // otherwise push the columns after the name out of sight.
    QRect rectShown = list.rect();
    for (const QWidget* pChild = &list; pChild->parentWidget() && !pChild->isWindow();
         pChild = pChild->parentWidget()) {
        rectShown.translate(pChild->pos());
        rectShown &= pChild->parentWidget()->rect();
    }
    const int nHidden = std::max(0, list.width() - rectShown.width());
    int nAvailable = list.viewport()->width() - nHidden;
    if (!list.verticalScrollBar()->isVisible())
        nAvailable -= list.GetScrollBarReserve();
    const QFontMetrics metricsCell(CVelmoraxListCtrlExt::GetCellFont());
    const QFontMetrics metricsTitle(list.horizontalHeader()->font());
    QList<int> arrWidths(list.GetColumnCountExt(), 0);
    int nOthers = 0;
    for (int c = 0; c < list.GetColumnCountExt(); ++c) {
        CVelmoraxListCtrlExt::CColumn* pColumn = list.GetColumn(c);
        if (!pColumn || !pColumn->m_bVisible)
            continue;
        int nNeed = metricsTitle.horizontalAdvance(pColumn->m_strTitle) + nTitleExtra;
        for (int nRow = 0; nRow < list.GetRowCount(); ++nRow)
            nNeed = std::max(nNeed, metricsCell.horizontalAdvance(list.GetItemString(nRow, c)) + nCellPadding);
        arrWidths[c] = nNeed;
        if (c != nFillColumn)
            nOthers += nNeed;
    }
    if (nFillColumn >= 0 && nFillColumn < arrWidths.size() && list.IsColumnVisible(nFillColumn))
        arrWidths[nFillColumn] = std::max(arrWidths[nFillColumn], nAvailable - nOthers);
    for (int c = 0; c < arrWidths.size(); ++c) {
        if (arrWidths[c] <= 0)
            continue;
        list.GetColumn(c)->m_nWidth = arrWidths[c];
        list.SetColumnWidth(c, arrWidths[c]);
    }
    list.UpdateColumnTooltips();
}

using L = CVelmoraxListCtrlExt;

struct SLayout {
    QString* pWidths;
    QString* pVisibles;
    int* pSort;
    int* pAscending;
};

SLayout LayoutOf(int nKind)
{
    CSettings& s = g_settings;
    switch (nKind) {
    case 1:
        return {&s.ColumnWidths.InfoConflictPercentPage, &s.ColumnVisibles.InfoConflictPercentPage,
                &s.ColumnSort.InfoConflictPercentPage, &s.ColumnAsc.InfoConflictPercentPage};
    case 2:
        return {&s.ColumnWidths.InfoConflictResourceOverloadPage, &s.ColumnVisibles.InfoConflictResourceOverloadPage,
                &s.ColumnSort.InfoConflictResourceOverloadPage, &s.ColumnAsc.InfoConflictResourceOverloadPage};
    case 3:
        return {&s.ColumnWidths.InfoConflictResourceLossPage, &s.ColumnVisibles.InfoConflictResourceLossPage,
                &s.ColumnSort.InfoConflictResourceLossPage, &s.ColumnAsc.InfoConflictResourceLossPage};
    case 4:
        return {&s.ColumnWidths.InfoConflictBalancePage, &s.ColumnVisibles.InfoConflictBalancePage,
                &s.ColumnSort.InfoConflictBalancePage, &s.ColumnAsc.InfoConflictBalancePage};
    case 5:
        return {&s.ColumnWidths.InfoConflictConsictecyPage, &s.ColumnVisibles.InfoConflictConsictecyPage,
                &s.ColumnSort.InfoConflictConsictecyPage, &s.ColumnAsc.InfoConflictConsictecyPage};
    default:
        return {nullptr, nullptr, nullptr, nullptr};
    }
}

const CShape& RootOf(const CTask& task)
{
    const CPack* pRoot = task.m_pParent ? task.m_pParent->GetRootPack() : nullptr;
    return pRoot ? static_cast<const CShape&>(*pRoot) : static_cast<const CShape&>(task);
}

double PerUnit(qint64 nSeconds, qint64 nUnitSeconds)
{
    return RoundDouble(double(nSeconds) / double(nUnitSeconds > 0 ? nUnitSeconds : 1), 2);
}

bool HasDirect(const CTask& task, int nKind)
{
    return !task.GetResource().GetResourceVirtuals(nKind).IsEmpty();
}
} // namespace

CBaseInfoConflictPage::CBaseInfoConflictPage(unsigned nCaptionId, int nHelpId)
    : CBasePage(nTemplateId, nCaptionId, nHelpId)
{
}

CBaseInfoConflictPage::~CBaseInfoConflictPage()
{
    StoreLayout();
}

QString CBaseInfoConflictPage::GetColumnWidths() const
{
    const SLayout layout = LayoutOf(m_typeConflict);
    return layout.pWidths ? *layout.pWidths : QString();
}

void CBaseInfoConflictPage::SetColumnWidths(const QString& strText)
{
    if (QString* p = LayoutOf(m_typeConflict).pWidths)
        *p = strText;
}

QString CBaseInfoConflictPage::GetColumnVisibles() const
{
    const SLayout layout = LayoutOf(m_typeConflict);
    return layout.pVisibles ? *layout.pVisibles : QString();
}

void CBaseInfoConflictPage::SetColumnVisibles(const QString& strText)
{
    if (QString* p = LayoutOf(m_typeConflict).pVisibles)
        *p = strText;
}

int CBaseInfoConflictPage::GetSortColumn() const
{
    const SLayout layout = LayoutOf(m_typeConflict);
    return layout.pSort ? *layout.pSort : 0;
}

void CBaseInfoConflictPage::SetSortColumn(int nColumn)
{
    if (int* p = LayoutOf(m_typeConflict).pSort)
        *p = nColumn;
}

bool CBaseInfoConflictPage::GetSortAscending() const
{
    const SLayout layout = LayoutOf(m_typeConflict);
    return layout.pAscending && *layout.pAscending != 0;
}

void CBaseInfoConflictPage::SetSortAscending(bool bAscending)
{
    if (int* p = LayoutOf(m_typeConflict).pAscending)
        *p = bAscending ? 1 : 0;
}

void CBaseInfoConflictPage::StoreLayout()
{
    auto* pList = m_bCreated ? Item<CVelmoraxListCtrlExt>(IDC_LIST) : nullptr;
    if (!pList || pList->GetColumnCountExt() != COL_COUNT)
        return;
    SetColumnWidths(pList->GetColumnWidthsText());
    SetColumnVisibles(pList->GetColumnVisibilityText());
    SetSortColumn(pList->GetSortColumn());
    SetSortAscending(!pList->IsSortDescending());
}

bool CBaseInfoConflictPage::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Hide)
        StoreLayout();
    const bool bDone = CBasePage::event(pEvent);
    // Shown or resized, the page shares its width again among the columns.
    if ((pEvent->type() == QEvent::Show || pEvent->type() == QEvent::Resize) && m_bCreated) {
        if (auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST))
            FitColumnsToContents(*pList, COL_NAME);
    }
    return bDone;
}

CPack* CBaseInfoConflictPage::CurrentPack(const CSuperDialog* pSuperDialog)
{
    if (!pSuperDialog)
        return nullptr;
    if (pSuperDialog->GetType() == 5 || !pSuperDialog->m_pPack)
        return pSuperDialog->m_pMainPack ? pSuperDialog->GetLiveMainPack() : nullptr;
    return pSuperDialog->m_pPack;
}

QList<CTask*> CBaseInfoConflictPage::CollectTasks(const CPack* pPack)
{
    QList<CTask*> tasks;
    if (!pPack)
        return tasks;
    for (CTask* pTask : pPack->m_tasks)
        tasks.append(pTask);
    for (const CPack* pChild : pPack->m_packs) {
        CTasks below;
        pChild->GetAllTasks(below);
        for (CTask* pTask : below)
            tasks.append(pTask);
    }
    return tasks;
}

bool CBaseInfoConflictPage::OnInitDialog()
{
    CTraceScope trace(u"CBaseInfoConflictPage::OnInitDialog");
    CBasePage::OnInitDialog();
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return true;
    pList->m_pfnColorCallback = CellColour;
    pList->m_pColorContext = this;
    if (pList->GetColumnCountExt() == 0) {
        struct SColumn {
            unsigned nTitle;
            unsigned nTip;
            int nKind;
            int nWidth;
            int nFormat;
            bool bShown;
        };
        static constexpr SColumn arrColumns[COL_COUNT] = {
            {24041, 24042, L::kindText, 230, 0, true},          {24160, 24161, L::kindId, 60, 0, true},
            {24217, 24219, L::kindText, 140, 0, true},          {24034, 24035, L::kindText, 90, 0, false},
            {24416, 24417, L::kindText, 90, 0, false},          {24164, 24164, L::kindDecimal, 60, 1, true},
            {24165, 24165, L::kindDecimal, 115, 1, true},       {24090, 24091, L::kindDecimal, 45, 1, true},
            {24407, 24410, L::kindDateTime, 95, 0, true},       {24407, 24409, L::kindDate, 60, 0, false},
            {24407, 24414, L::kindWeek, 80, 0, false},          {24118, 24131, L::kindDateTime, 95, 0, true},
            {24118, 24130, L::kindDate, 60, 0, false},          {24118, 24135, L::kindWeek, 80, 0, false},
            {24009, 24010, L::kindDecimalSigned, 100, 1, true}, {24011, 24012, L::kindDecimalSigned, 105, 1, true}};
        for (int nColumn = 0; nColumn < COL_COUNT; ++nColumn) {
            const SColumn& c = arrColumns[nColumn];
            if (c.nKind == L::kindDateTime || c.nKind == L::kindDate || c.nKind == L::kindWeek)
                pList->AddColumnDateTimeId(c.nTitle, nColumn, c.nFormat, c.nWidth, c.nKind, 0, c.bShown, true, 0);
            else if (c.nKind == L::kindDecimal || c.nKind == L::kindDecimalSigned)
                pList->AddColumnDoubleId(c.nTitle, nColumn, c.nFormat, c.nWidth, c.nKind, 0, c.bShown, true, -1e18,
                                         1e18);
            else
                pList->AddColumnStringId(c.nTitle, nColumn, c.nFormat, c.nWidth, c.nKind, 0, c.bShown, true, 255);
            pList->SetColumnDescription(nColumn, c.nTip);
        }
    }
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    pList->EndEdit(false);
    pList->DeleteAllItems();
    if (!GetColumnWidths().isEmpty())
        pList->SetColumnWidthsText(GetColumnWidths());
    if (!GetColumnVisibles().isEmpty())
        pList->SetColumnVisibilityText(GetColumnVisibles());
    pList->SortByColumn(GetSortColumn(), !GetSortAscending());
    return true;
}

void CBaseInfoConflictPage::Load()
{
    CTraceScope trace(u"CBaseInfoConflictPage::Load");
    m_bLoadPending = false;
    auto* pList = Item<CVelmoraxListCtrlExt>(IDC_LIST);
    if (!pList)
        return;
    pList->EndEdit(false);
    pList->DeleteAllItems();
    const CPack* pPack = CurrentPack(m_pSuperDialog);
    if (pPack && m_pSuperDialog->m_pStatusDateLine) {
        for (const CTask* pTask : CollectTasks(pPack)) {
            if (pTask->GetConflictState(m_typeConflict) == 0)
                continue;
            const CShape& root = RootOf(*pTask);
            const int nRow = pList->AppendItem();
            pList->SetItemData(nRow, quint64(pTask->m_nId));
            pList->SetItemString(nRow, COL_TEXT, pTask->GetConflictText(m_typeConflict));
            pList->SetItemString(nRow, COL_NUMBER, pTask->GetNumberText());
            pList->SetItemString(nRow, COL_NAME, pTask->m_strName);
            pList->SetItemString(nRow, COL_CODE, pTask->m_strCode);
            pList->SetItemString(nRow, COL_EFFORT, DoubleToText(pTask->GetLabourIntensityInUnits()));
            pList->SetItemString(
                nRow, COL_COMPENSATOR,
                DoubleToText(PerUnit(pTask->GetLabourIntensityCompensator(), root.GetVolumeUnitSeconds())));
            pList->SetItemString(nRow, COL_DURATION,
                                 DoubleToText(PerUnit(pTask->GetDuration(), root.GetDurationUnitSeconds())));
            for (const auto& [nColumn, t] :
                 {std::pair{int(COL_START), pTask->m_timeStart}, std::pair{int(COL_FINISH), pTask->m_timeFinish}}) {
                pList->SetItemString(nRow, nColumn, FormatDateTime(t));
                pList->SetItemString(nRow, nColumn + 1, FormatDate(t, u"%d.%m.%y"));
                pList->SetItemString(nRow, nColumn + 2, FormatWeek(t));
            }
            pList->SetItemString(nRow, COL_EMPLOYEE_BALANCE,
                                 FormatSignedValue(RoundDouble(pTask->GetEmployeeBalance(nullptr, 0), 2)));
            pList->SetItemString(nRow, COL_MACHINE_BALANCE,
                                 FormatSignedValue(RoundDouble(pTask->GetMachineBalance(nullptr), 2)));
        }
    }
    FitColumnsToContents(*pList, COL_NAME);
    pList->Resort();
    if (g_bConflictCheckSlow && m_pSuperDialog)
        m_pSuperDialog->SetPageTabImage(this, pList->GetRowCount() > 0 ? 2 : 999);
}

bool CBaseInfoConflictPage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId == IDC_LIST && nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK) {
        OnFrontTaskDblClick();
        return true;
    }
    return CBasePage::OnListNotify(nCtrlId, nCode);
}

void CBaseInfoConflictPage::OnFrontTaskDblClick()
{
    GoToSelected(IDC_LIST);
}

void CBaseInfoConflictPage::CellColour(COLORREF& colourBack, COLORREF&, bool, int nRow, int nColumn, void* pContext)
{
    auto* pPage = static_cast<CBaseInfoConflictPage*>(pContext);
    auto* pList = pPage ? pPage->Item<CVelmoraxListCtrlExt>(IDC_LIST) : nullptr;
    if (!pList || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    const int nKind = pPage->m_typeConflict;
    const bool bBalance =
        (nKind == 4 || nKind == 5) && (nColumn == COL_EMPLOYEE_BALANCE || nColumn == COL_MACHINE_BALANCE);
    const bool bLoss = nKind == 3 && nColumn == COL_COMPENSATOR;
    if ((!bBalance && !bLoss) || !pList->GetItemString(nRow, nColumn).contains(QLatin1Char('-')))
        return;
    colourBack = g_settings.colorrefBGWarning;
    if (!bBalance)
        return;
    const CPack* pPack = CurrentPack(pPage->m_pSuperDialog);
    const CTask* pTask = pPack ? pPack->GetTaskById(qint64(pList->GetItemData(nRow))) : nullptr;
    if (pTask && HasDirect(*pTask, nColumn == COL_EMPLOYEE_BALANCE ? 2 : 5))
        colourBack = g_settings.colorrefBGConflict;
}
