#pragma once

// The list on the left of the Gantt chart: one row per shown pack and per task with its
// sub items, depth first below the current pack in view order, filtered by the view's
// filter; closed packs hide their children. Kinds: 2 the Gantt view and 14 the second Gantt
// list of the lower pane (editable; the tree is followed by the new-item row "*" and two
// blank rows), 3, 16 and 17 the time, effort and cost variance views (read-only; each cell
// holds the baseline value, a line feed and the current value, and tasks deleted since the
// baseline get rows of their own).
//
// Row data: the 64-bit id of the row's (first) element, 0 for the new-item and blank rows;
// cell 0's image -1 for a task row, 0 for a closed and 1 for an open pack; cell 0's text
// begins with one blank per level. Every shown shape keeps its row in m_nRow.
//
// In the Gantt view's lists (kinds 2 and 14) a build writes the cells of the rows around the
// top row (a page and a margin either side) at once; every other row gets its elements' ids
// and level, and its cells are written from them when the list first needs them (drawn,
// read, exported, printed, sorted, edited), so that a build's work follows what is shown
// while every answer stays the one of cells written at once.
//
// The project tree, the selection and the scroll origins live in CBase; the pane owns only
// its rows. Messages to the main view go to the pane's parent's parent.
#include "foundation/ColorHls.h"
#include "foundation/WinRecords.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "views/BaseListCtrl.h"
#include "views/GanttListColumn.h"

#include <QSet>

class CPack;
class CShape;
class CTask;
class CTasks;

class CGanttListCtrl : public CBaseListCtrl, public CGanttListColumn
{
public:
    static constexpr int nUserFields = 20;

    explicit CGanttListCtrl(int nTypeCtrl, QWidget* pParent = nullptr);
    ~CGanttListCtrl() override;

    // Row operations.
    void ShowShape(CShape* pShape = nullptr) override;
    void Reload() override;
    void AddColumn() override;
    void OpenItem(int nRow) override;
    void CloseItem(int nRow) override;
    void SelectItem(int nRow) override;
    void ChangeItem(int nRow) override;

    // Writes the rows of the children of the pack on the row (-1: the current pack) after
    // it, recursively; returns the last row written.
    int OpenPack(int nRow);
    // Makes the list end with the new-item row and the two blank rows.
    void AddDummy();
    // Fills one row (texts of the visible columns, item data, image values) and redraws it
    // only when something changed.
    void SetShape(int nLevel, int nRow, CPack* pPlanPack, CPack* pPack, CTask* pPlanTask = nullptr,
                  CTask* pTask = nullptr, const CTasks* pPlanTasks = nullptr, const CTasks* pTasks = nullptr);
    // Renews the unit texts, the date columns' time step and the user-field titles.
    void RenewColumnTitles();

    // The element of a row (none for rows without one).
    CPack* GetPackOfRow(int nRow) const;
    CTask* GetTaskOfRow(int nRow) const;
    // The baseline and current shapes shown on a row in a variance list.
    CShape* GetPlanShapeOfRow(int nRow) const;
    CShape* GetCurrentShapeOfRow(int nRow) const;

    // A cell edit of an element row (views/GanttListEdit.cpp): the edited column's value
    // goes into the properties panel's working task or pack, which the main view then
    // applies (1086, 1084); the panel takes the applied element again. Only in view types 2
    // and 14; a row whose element is gone changes nothing.
    void ChangeTask(int nRow);
    void ChangePack(int nRow);

    bool IsEditableKind() const;
    bool IsVarianceKind() const;

    // The hosted list's clicks (control 22120), at the cursor. A double click below the
    // element rows of an editable list starts a new element in the new-item row, and shows
    // the properties panel when the settings ask for it; a left click selects the row in a
    // variance list; a right click sets the command context from the edited task and pack
    // and opens the pane menu of the view type.
    void OnEditLButtonDblClk();
    void OnEditLButtonClk();
    void OnEditRButtonClk();
    // A click with Shift or Ctrl on a row of an editable list (taken before the list would
    // open an editor): Ctrl adds the row's element to the selection or takes it out,
    // Shift selects the element rows from the anchor row (the row last clicked) to this one,
    // with Ctrl added to the selection, else in place of it.
    void OnSelectClick(int nRow, Qt::KeyboardModifiers modifiers);
    // Marks the rows of the selected elements when the selection is more than the list's
    // own selected row (several elements, or one on another row); repaints when the marks
    // change.
    void MarkSelection();
    bool IsRowMarked(int nRow) const { return m_bMarks && m_setMarkedRows.contains(nRow); }

    // The hosted list's callbacks.
    void GetCellAlignment(unsigned& nFormat, bool bPrinting, int nRow, int nColumn) const;
    void IsCellEditable(int& nEditMode, int nRow, int nColumn) const;
    void GetCellColors(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn) const;
    void GetCellFont(LOGFONTW& font, bool bPrinting, int nRow, int nColumn) const;

    // Rows whose texts SetShape wrote (changed rows only); for tests and diagnostics.
    qint64 GetWrittenRowCount() const { return m_nWrittenRows; }
    // Rows written at once around the top row (either side of the page), beyond which a
    // build leaves the rows' cells to be written when needed; 0 writes every row at once.
    static constexpr int nEagerMarginRows = 100;
    void SetLazyRows(bool bLazy) { m_bLazyRows = bLazy; }
    // Whether lists made from now on leave rows to be written when needed (on unless a test
    // or benchmark compares with rows written at once).
    static void SetLazyRowsDefault(bool bLazy) { s_bLazyRowsDefault = bLazy; }
    bool HasLazyRows() const { return m_bLazyRows && IsEditableKind(); }
    // A list in a window that is replaced before it is shown (the view's first window, which
    // the view's set-up replaces) writes no row when it builds: each row is written when it
    // is drawn or read, as the rows beyond the page are.
    void SetRowsWhenNeededOnly(bool bOnly) { m_bRowsWhenNeededOnly = bOnly; }
    // Whether the view marks its first window's list so (on unless a test compares with a
    // first window that writes its page at once).
    static void SetFirstWindowRowsWhenNeeded(bool bOnly) { s_bFirstWindowRowsWhenNeeded = bOnly; }
    static bool IsFirstWindowRowsWhenNeeded() { return s_bFirstWindowRowsWhenNeeded; }

protected:
    int OnCreate() override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool IsPackRow(int nRow) const;
    // The element of a row: its pack or its (first) task; none for the rows without one.
    CShape* GetShapeOfRow(int nRow) const;
    // The row's task: among the main pack's own tasks, then in each sub-pack.
    CTask* FindRowTask(int nRow) const;
    // The column id of the cell in edit, -1 when none; a cell's number by its column.
    int GetEditedColumn() const;
    // A task among the main pack's own tasks by its number text, then in each sub-pack.
    CTask* FindTaskByNumber(const QString& strNumber) const;
    // The predecessor (successor) cell: the links of that side of the task are deleted and
    // made again from the text, each through the main view (1037, 1063).
    void ChangeLinks(int nRow, qint64 nTaskId, bool bPredecessors);
    double EditedNumber(int nRow, int nColumn) const;
    // Sets cell 0's image of the row, redrawing the row when it changes.
    void SetRowImage(int nRow, int nImage);
    // The row's cells now (inside the build's range) or from its source when needed.
    void PlaceRow(int nLevel, int nRow, CPack* pPack, const CTasks* pTasks, int nImage);
    // Writes a row left to be written from its source.
    void FillRowFromSource(int nRow, const CVelmoraxListCtrlExt::CRowSource& source);
    int OpenPackAtLevel(int nRow, int nLevel);
    // The row o after i: a new row when o is not below the row count.
    int NextRow(int i);
    bool PassesFilter(const CShape* pShape) const;
    void RebuildProgressShifts();
    void SortChildren(CPack* pPack, QList<CShape*>& listChildren) const;
    QObject* MainView() const { return GetMainViewObject(); }
    qintptr SendToMainView(unsigned nMessage, quintptr wParam = 0, qintptr lParam = 0) const;
    bool IsReadOnlyShape(const CShape* pShape) const;
    // The editability rules of task rows (IsCellEditable).
    void TaskCellEditable(int& nEditMode, int nRow, int nColumn) const;

    bool m_bCountDirty = false;
    // The row Shift+click selects from, and the rows marked as selected (MarkSelection).
    int m_nAnchorRow = -1;
    bool m_bMarks = false;
    QSet<int> m_setMarkedRows;
    qint64 m_nWrittenRows = 0;
    static inline bool s_bLazyRowsDefault = true;
    bool m_bLazyRows = s_bLazyRowsDefault;
    static inline bool s_bFirstWindowRowsWhenNeeded = true;
    bool m_bRowsWhenNeededOnly = false;
    // The rows a build writes at once (first, last), when rows are left to be written.
    int m_nEagerFirst = 0;
    int m_nEagerLast = -1;
    bool m_bFillingRow = false;
    bool m_bFillerSet = false;
};
