#pragma once

// The container of one view: the single child of the main view that shows the current view
// type. It owns the view's panes, the horizontal and vertical scroll bars with the corner
// cell between them, the splitter between the list and the chart and, when the view's
// layout asks for one, the lower part under the chart (lower splitter, lower list splitter,
// lower vertical scroll bar, lower-left pane and lower chart pane). It lays them out
// (RecalcLayout), scrolls them in step, turns keys and the wheel into scroll steps, reports
// splitter drags to the main view (1127 list width, 1126 lower-pane height) inside the
// command bracket 23270, and forwards reload and redraw requests to its panes.
//
// Units: pixels. Scroll positions are kept in CBase per pane kind; the horizontal bar counts
// units of 5 pixels, the vertical bars rows of the chart's kind (list kinds) or 5 pixels.
// Both vertical bars carry control id 22320, so nothing looks a bar up by its id.
//
// The concrete windows (Gantt, network, PERT, resource table) derive from it and create
// their panes; the lower panes come from MakeLowerPanes.
#include "views/WndEx.h"

#include <QPointer>

class CBase;
class CBaseCtrl;
class CDC;
class CPrintInfo;
struct SPrintGridInput;
class CEmptyWnd;
class CKalmoroDoc;
class CMinCtrl;
class CSplitterCtrl;
class QScrollBar;
class QWheelEvent;
class CControlConfig;

class CBaseWnd : public CWndEx
{
public:
    // Control ids of the children.
    static constexpr int nIdHScroll = 22310;
    static constexpr int nIdVScroll = 22320;
    static constexpr int nIdSplitter = 22340;
    static constexpr int nIdLowerSplitter = 22350;
    static constexpr int nIdLowerListSplitter = 22355;
    static constexpr int nIdLowerLeft = 22290;
    static constexpr int nIdLowerGanttChart = 22160;
    static constexpr int nIdLoadChart = 22190;
    static constexpr int nIdCostChart = 22100;
    static constexpr int nLowerNone = 20;
    static constexpr int nPertScrollMax = 8000;
    static constexpr qint64 nRoomAfterProject = 15120000; // 175 days

    explicit CBaseWnd(QWidget* pParent = nullptr);
    ~CBaseWnd() override;

    // Creation: the corner cell, the scroll bars, the splitter, the fold button (when
    // HasFoldButton), then the lower pane.
    bool Create(QWidget* pParent, const QRect& rect);
    // The document whose command bracket wraps a splitter drag.
    void SetDocument(CKalmoroDoc* pDocument) { m_pDocument = pDocument; }

    // Virtual operations in slot order.
    virtual CBaseCtrl* GetVisorCtrl() const;
    virtual CBaseCtrl* GetLeftCtrl() const;
    virtual CBaseCtrl* GetLowerLeftCtrl() const;
    virtual CBaseCtrl* GetCalendarCtrl() const;
    virtual CBaseCtrl* GetChartCtrl() const;
    virtual CBaseCtrl* GetLowerChartCtrl() const;
    virtual CBaseCtrl* GetListCtrl() const;
    virtual QString GetColumnWidths() const;
    virtual QString GetColumnVisibles() const;
    virtual QString GetColumnOrders() const;
    virtual QString GetLowerColumnWidths() const;
    virtual QString GetLowerColumnVisibles() const;
    virtual QString GetLowerColumnOrders() const;
    virtual int GetListWidth() const;
    virtual int GetColumnsWidth(int nColumns) const;
    virtual void FitListColumnWidth();
    virtual void RecalcLayout(int nWidth, int nHeight);
    virtual void ShowShapeInList(class CShape* pShape);
    virtual void Reload();
    virtual void ReloadLowerPane();
    virtual void InvalidateAll();
    virtual void CreateLowerPane();
    virtual bool HasCollapsedRow() const;
    virtual bool HasExpandedRow() const;
    virtual void ExpandRow();
    virtual void ExpandRows();
    virtual void ExpandAll();
    virtual void Collapse();
    virtual void CollapseAll();
    virtual bool SelectRow();
    virtual int FindChildRow() const;
    virtual bool OpenNodes();
    virtual bool SetRowOpen();
    virtual void SetBase(CBase* pBase);

    // Writes what the view shows into an Excel workbook (views/BaseWndExport.cpp): the list
    // columns, in the capacity views a column of line labels, then the chart pane's time
    // columns. False, after a message to the user, when the file could not be written; no
    // partial file is left.
    bool ExportExcel(const QString& strFileName);

    CBase* GetBase() const { return m_pBase; }

    // Scrolling. nCode packs a horizontal request in its low byte and a vertical one in its
    // high byte (SB_NONE for none).
    void OnScroll(unsigned nCode, int nPosition, bool bLower);
    void ScrollHorizontally(int dx);
    void ScrollVertically(int dy);
    void ScrollLowerVertically(int dy);
    void UpdateHScrollPos();
    void UpdateVScrollPos();
    void UpdateLowerVScrollPos();
    // Message 1108.
    void OnUpdateScrollRange();

    // Layout values.
    int GetLowerPaneHeight() const;
    int GetLowerKind() const;
    int GetHeaderHeight(int nKind) const;
    int GetListTop(bool bPrinting = false) const;
    int GetFoldButtonWidth() const;
    CControlConfig* GetLayout() const;

    // The children (null when absent).
    QScrollBar* GetHScrollBar() const { return m_pHScroll; }
    QScrollBar* GetVScrollBar() const { return m_pVScroll; }
    QScrollBar* GetLowerVScrollBar() const { return m_pLowerVScroll; }
    CEmptyWnd* GetCornerCell() const { return m_pCorner; }
    CSplitterCtrl* GetSplitter() const { return m_pSplitter; }
    CSplitterCtrl* GetLowerSplitter() const { return m_pLowerSplitter; }
    CSplitterCtrl* GetLowerListSplitter() const { return m_pLowerListSplitter; }
    CMinCtrl* GetFoldButton() const { return m_pMinCtrl; }
    // The range as set (Windows form: maximum including the page) and the page of a bar.
    static int GetScrollMax(const QScrollBar* pBar);
    static int GetScrollPage(const QScrollBar* pBar);

    // Print page counts across and down.
    int m_nPrintPagesX = 1;
    int m_nPrintPagesY = 1;
    // The margins (left, top, right, bottom) as fractions of the page, then the header and
    // footer heights as fractions of the drawing height, set by the print preparation.
    double m_dPrintFraction[6] = {};

    // Printing (BaseWndPrint.cpp). The context is mapped to printed units and
    // pInfo->m_rectDraw is the drawing rectangle of the page in them.
    virtual void PrintPage(CDC& dc, CPrintInfo* pInfo, int nRowHeight);
    virtual void OnBeginPrinting(CDC& dc, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC& dc, CPrintInfo* pInfo);
    // Renders the header and footer parts; with bMeasure only measures them and stores
    // their height fractions.
    void DrawPrintHeader(CDC& dc, CPrintInfo* pInfo, bool bMeasure);
    void DrawPrintFrame(CDC& dc, CPrintInfo* pInfo);
    void DrawPageNumbers(CDC& dc, CPrintInfo* pInfo);
    void DrawPageMarkers(CDC& dc, CPrintInfo* pInfo);
    // The printed timescale height of a pane kind (20: the chart's).
    int GetPrintHeaderHeight(int nKind) const;
    // The page grid of the current print job for a drawing rectangle W x H.
    SPrintGridInput GetPrintGridInput(int nWidth, int nHeight, int nRowHeight) const;

protected:
    // Whether the window has a fold button (the Gantt window).
    virtual bool HasFoldButton() const;
    // The lower panes of a lower-pane kind (10 load chart, 11 cost chart, 14 second Gantt),
    // made but not created.
    virtual void MakeLowerPanes(int nKind, CBaseCtrl*& pLowerLeft, CBaseCtrl*& pLowerChart);

    // The creation: the base's children; the concrete windows add their panes after it.
    int OnCreateMessage() override;
    bool PreTranslateMessage(QObject* pReceiver, QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

    CBase* m_pBase = nullptr;

private:
    void OnCreate();
    void DeleteLowerPart();
    QScrollBar* MakeScrollBar(Qt::Orientation orientation, int nId);
    void ConnectScrollBar(QScrollBar* pBar, bool bHorizontal, bool bLower);
    static void SetScrollRange(QScrollBar* pBar, int nMax, int nPage);
    qintptr OnScrollMessage(bool bHorizontal, quintptr wParam, qintptr lParam);
    qintptr OnMoveSplitter(int nDistance, int nIndex);
    void OnMouseWheelDelta(int nDelta, bool bControl);
    bool OnKeyDown(int nKey, bool bControl);
    int ScrollUnitOfKind(int nKind) const;
    int ChartKind() const;
    int LowerChartKind() const;
    static bool Exists(const QWidget* pWidget);
    void PostResync();

    CKalmoroDoc* m_pDocument = nullptr;
    CEmptyWnd* m_pCorner = nullptr;
    QScrollBar* m_pHScroll = nullptr;
    QScrollBar* m_pVScroll = nullptr;
    QScrollBar* m_pLowerVScroll = nullptr;
    CSplitterCtrl* m_pSplitter = nullptr;
    CSplitterCtrl* m_pLowerSplitter = nullptr;
    CSplitterCtrl* m_pLowerListSplitter = nullptr;
    CMinCtrl* m_pMinCtrl = nullptr;
    CBaseCtrl* m_pLowerLeft = nullptr;
    CBaseCtrl* m_pLowerChart = nullptr;
    bool m_bCreated = false;
    // The splitter drag's bracket was opened (a refused one is not closed at the release).
    bool m_bSplitterCommand = false;
};
