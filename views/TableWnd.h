#pragma once

// The view window of the resource tables and capacity views (view types 4-9, 12, 13): the
// fold button, the caption cell, the timescale, the resource list (CTableListCtrl) and the
// capacity table (CTableCtrl). It keeps list and table in step (rows, selection, vertical
// scrolling: the list's top row times the row height is the view type's vertical origin)
// and carries the row operations the main view and the MCP view tools call: open and close
// structure rows, select, find and show rows.
//
// A burst of list scrolls repaints the table once: every resynchronisation (1111) drops the
// repaint request still queued (1090) and queues a new one.
#include "views/BaseWnd.h"

#include <QList>

class CResourceNode;
class CTableCtrl;
class CTableListCtrl;

class CTableWnd : public CBaseWnd
{
public:
    static constexpr int nIdVisor = 22110;
    static constexpr int nIdCalendar = 22070;
    static constexpr int nIdList = 22250;
    static constexpr int nIdTable = 22240;
    static constexpr int nMaxOpenPasses = 32;
    static constexpr int nAllLevels = 99;

    explicit CTableWnd(int nViewType, QWidget* pParent = nullptr);
    ~CTableWnd() override;

    int GetViewType() const { return m_nViewType; }

    // Pane slots.
    CBaseCtrl* GetVisorCtrl() const override;
    CBaseCtrl* GetLeftCtrl() const override;
    CBaseCtrl* GetCalendarCtrl() const override;
    CBaseCtrl* GetChartCtrl() const override;
    CBaseCtrl* GetListCtrl() const override;
    QString GetColumnWidths() const override;
    QString GetColumnVisibles() const override;
    QString GetColumnOrders() const override;
    int GetListWidth() const override;
    int GetColumnsWidth(int nColumns) const override;
    void FitListColumnWidth() override;
    void ShowShapeInList(CShape* pShape) override;
    void Reload() override;
    void InvalidateAll() override;
    bool HasCollapsedRow() const override;
    bool HasExpandedRow() const override;
    void ExpandRows() override;
    void ExpandAll() override;
    void Collapse() override;
    void CollapseAll() override;
    void SetBase(CBase* pBase) override;

    // The row operations with their arguments.
    void ExpandRow(int nLevels);
    bool CollapseRows();
    bool CollapseAllRows();
    bool SelectRow(int nRow);
    int FindChildRow(int nRow, const CResourceNode* pNode) const;
    bool OpenNodes(const QList<const CResourceNode*>& nodes);
    bool SetRowOpen(int nRow, bool bOpen);

    CTableListCtrl* GetTableList() const { return m_pList; }
    CTableCtrl* GetTable() const { return m_pTable; }

    // Message handlers (also reached through the window's messages).
    void OnFold();
    void OnSyncRows();
    void OnDebugMouse(int nIndex, int nCount);
    void OnLowerValuesChanged();

protected:
    int OnCreateMessage() override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int ListRowCount() const;

    int m_nViewType;
    CBaseCtrl* m_pVisor = nullptr;
    CBaseCtrl* m_pCalendar = nullptr;
    CTableListCtrl* m_pList = nullptr;
    CTableCtrl* m_pTable = nullptr;
};
