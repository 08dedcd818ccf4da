#pragma once

// The capacity table: the right-hand pane of the resource tables and capacity views (view
// types 4-9, 12, 13), beside the resource list and under the timescale. Each row is a row of
// the resource list (row r covers pixel rows r x h to r x h + h - 1, h the view's row
// height); each column a cell of the timescale's finest row. A structure row shows the
// capacity engine's figure of its resource per cell, with warning fills, triangles and bold
// or underlined type for shortages and overloads; below an open row come its tasks as bars
// (chart rows) and per-cell figures (value rows) and, in the capacity views, one row per
// provider.
//
// A click selects a cell (the edit context's row, start and finish); a press on a task bar
// drags it (move, start, finish) on a working copy with the pane base's live drag, which
// places the copy as the release will, and the release posts the change to the main view.
// Nothing in the model changes here.
//
// Gesture modes: 0 none, 2 pressed on a bar, 3 moving, 4 changing the start, 5 the finish,
// 10 a task selected by its text.
#include "views/BaseCtrl.h"
#include "views/CellTextCache.h"
#include "views/EditCopy.h"

#include <QList>

#include <memory>

class CControlConfig;
class CPack;
class CResourceQuantitys;
class CResourceReference;
class CResourceInfo;
class CResourceNode;
class CTask;

class CTableCtrl : public CBaseCtrl
{
public:
    // Messages.
    static constexpr unsigned nMsgCheckSelect = 1076;
    static constexpr unsigned nMsgEditTask = 1050;
    static constexpr unsigned nMsgMoveShapeGNT = 1059;
    static constexpr unsigned nMsgMoveShapeStartGNT = 1061;
    static constexpr unsigned nMsgMoveShapeFinishGNT = 1058;
    static constexpr unsigned nMsgShowRow = 1137;
    // Cursor resources.
    static constexpr unsigned nCursorStart = 15950;
    static constexpr unsigned nCursorFinish = 15960;
    static constexpr unsigned nCursorBar = 15890;
    static constexpr unsigned nCursorText = 15850;

    enum EMode { modeNone = 0, modeArmed = 2, modeMove = 3, modeStart = 4, modeFinish = 5, modeText = 10 };

    explicit CTableCtrl(int nViewType, QWidget* pParent = nullptr);
    ~CTableCtrl() override;

    void Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip) override;
    QSize GetScrollExtent(bool bWithMargin) const override;
    // The Excel export's time columns (views/CapacityTableExport.cpp).
    void CollectExportData(ExcelWorksheet& sheet, std::span<ExcelCellFormat* const> formats, int nFirstColumn) override;
    qint64 OnToolHitTest(const QPoint& point) const override;
    // Invalidates the full width of the selected row.
    void InvalidateSelectedRow();

    // The structure rows the pane shows: the top level and the visible rows of open rows,
    // those the list has placed (row index 0 or more).
    QList<CResourceNode*> GetStructureRows() const;
    int GetTotalRows() const;
    // The providers of an entry in row order (members with a capacity curve).
    static QList<int> GetProviderIds(const CResourceInfo& info);
    // The chart row, the value row of a task line k of a row, and capacity row i; -1 when not
    // shown.
    int GetChartRow(const CResourceNode& node, int k) const;
    int GetValueRow(const CResourceNode& node, int k) const;
    int GetCapacityRow(const CResourceNode& node, int i) const;
    // The task under a client point (bars of chart rows, texts); null for none. nZone: 1
    // start handle, 2 finish handle, 3 bar, 4 text.
    CTask* HitTask(const QPoint& pointModel, int* pZone, bool bTextOnly) const;
    // The text the pane shows in the cell of a structure row that holds the time; empty for
    // a row that is no structure row.
    QString GetCellTextAt(int nRow, qint64 t) const;
    // Other projects' load: the tasks of the loaded portfolio projects whose resources match
    // the pool (resource flag 1), other than the main project, when the main project uses the
    // application's pool and is no portfolio; else none.
    static QList<const CTask*> CollectForeignTasks(const CPack* pMain);
    // Adds to the curve the demand of the tasks on every pool item of the group of (kind, id).
    static void BuildForeignDemand(CResourceQuantitys& curve, const QList<const CTask*>& tasks,
                                   CResourceReference* pPool, int nKind, int nId);
    // The cursor resource for a client point (0 for the pane's own).
    unsigned GetCursorIdAt(const QPoint& point) const;

    // The task hit by the last press and the working copy of a drag.
    CTask* GetHitTask() const { return m_pHitTask; }
    const CTask* GetEditShape() const { return m_pEditShape.get(); }

    // The edit context's selected cell.
    int GetRowNew() const;
    qint64 GetTimeNewStart() const;
    qint64 GetTimeNewFinish() const;

protected:
    CShape* GetDragCopy() const override;
    CTask* GetDragHitTask() const override;
    // The task whose text the right press hit.
    CPaneContextMenu::SHits GetContextMenuHits() const override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

private:
    const CControlConfig* GetLayout() const;
    int RowHeight() const;
    bool IsSelectedRow(int nRow, bool bPrinting) const;
    void PressCommon(const QPoint& point);
    void ReleaseLeft();
    void ReleaseRight();
    void EndGesture();
    void SetCursorId(unsigned nId);
    // Sets each chart-row task's row for a hit test and restores them after.
    template <class F> void ForEachChartTask(F&& fn) const;

    CTask* m_pHitTask = nullptr;
    CEditCopyPtr<CTask> m_pEditShape;
    qint64 m_tPressTime = 0;
    unsigned m_nCursorId = 0;
    CCellTextCache m_cellTexts; // the cells' texts as laid out, for repaints
};
