#pragma once

// The base of every pane of a view window (timescale, caption cell, charts, corridor, rulers,
// capacity table, list panes). It holds the pane kind, the shared document state (m_pBase,
// not owned, set by the view window), the one mapping between model points and pixels that
// all panes share, the mouse-button bookkeeping with timer-driven auto-scrolling while a
// button is held, the tooltip texts of shapes and time markers, and the drawing of the
// time-marker lines.
//
// Units: model x counts seconds after the time origin O in the time-scaled kinds and network
// units in the PERT (kind 0); pixels are client pixels; the scroll position is in pixels
// and kept per kind in CBase. A time t is drawn at x = (int)((t - O) / h - sx).
//
// Kinds: the view types 0-9, 12, 13, 16, 17 and the lower-pane kinds 10, 11 and 14.
//
// Mouse tracking: a press (one button at a time) grabs the mouse; while the pointer is
// outside the client rectangle, a 30 ms timer sends one horizontal and one vertical scroll
// step per tick to the view window (a line when the distance is below the auto-scroll zone,
// else a page), then a mouse move at the pointer. Nothing runs between ticks. The matching
// button-up or Escape (after CancelTracking and InvalidateSelection, when those cleared the
// button flags) ends it.
#include "views/PaneContextMenu.h"
#include "views/WndEx.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

#include <memory>
#include <span>

class CBase;
class CCmdTarget;
class CCommandRouter;
class CConfig;
class CDC;
class CInformWnd;
class CPack;
class CShape;
class CTask;
class CTimeLine;
class ExcelCellFormat;
class ExcelWorksheet;

class CBaseCtrl : public CWndEx
{
public:
    static constexpr int nZoomLevels = 22;
    static constexpr unsigned nAutoScrollTimer = 0x7FF0;
    static constexpr int nAutoScrollIntervalMs = 30;
    static constexpr int nToolIdPane = 1;
    // The minimum size of the rectangle tracker around a selection mark: twice its handle
    // size, the in-place border width (4 pixels).
    static constexpr int nTrackerMinimum = 8;

    explicit CBaseCtrl(int nTypeCtrl, QWidget* pParent = nullptr);
    ~CBaseCtrl() override;

    void SetBase(CBase* pBase) { m_pBase = pBase; }
    CBase* GetBase() const { return m_pBase; }
    int GetTypeCtrl() const { return m_nTypeCtrl; }
    int GetContextMenuIndex() const { return m_nContextMenuIndex; }
    // A pane that offers another pane's menu (the ruler offers its chart's).
    void SetContextMenuIndex(int nIndex) { m_nContextMenuIndex = nIndex; }

    // Kind sets.
    static bool IsTimeScaledKind(int nKind);
    static bool IsListKind(int nKind);
    static bool IsScaledVerticalKind(int nKind);
    // Seconds per pixel of a zoom level (0-21); the level is clamped.
    static double GetZoomSecondsPerPixel(int nLevel);
    // Editor.dScaleStep times the DPI factor.
    static double GetDisplayScale();

    // The mapping. The horizontal factor h, the vertical factor v, the time origin O.
    double GetScaleFactor() const;
    double GetVerticalFactor() const;
    qint64 GetScrollOrigin() const;
    // The scroll position of this pane's kind, in pixels.
    QPoint GetScrollPosition() const;
    QPoint ModelToPixel(const QPoint& pointModel) const;
    QPoint PixelToModel(const QPoint& pointPixel) const;
    int TimeToPixelX(qint64 t) const;
    // The zoom level of the project's configuration (10 without a project).
    int GetZoomLevel() const;
    CConfig* GetConfig() const;

    // Tooltips: the texts for a tool id (a shape id 1..M, a marker M+1..M+5); false for no
    // text. M is the largest id of the project.
    bool GetToolTipTexts(qint64 nToolId, QString& strTitle, QString& strDescription) const;
    qint64 GetLastToolId() const { return m_nLastToolId; }
    bool m_bMilestoneDate = false;

    // Mouse tracking.
    void TrackMouse(bool bHorizontal, bool bVertical);
    bool IsTracking() const { return m_bTracking; }
    // One step of the auto-scroll timer at the last pointer position; false when the
    // pointer is inside and nothing scrolled.
    bool AutoScrollTick();
    bool m_bRightButton = false;
    bool m_bLeftButton = false;

    // Draws the vertical lines of the time markers (visible time range relative to O).
    void DrawTimeMarkers(CDC& dc, const QPoint& pointScroll, qint64 tFrom, qint64 tTo, qint64 tOrigin);

    // Virtual operations of the panes, in slot order.
    virtual void ShowShape(CShape* pShape);
    virtual void Reload();
    virtual void Update();
    virtual int SyncVerticalScroll(int dy);
    virtual void FitColumnWidth();
    virtual void SetValueRange(double dMaximum, int nHeight);
    virtual void CancelTracking();
    virtual void InvalidateSelection();
    virtual void DrawSelection();
    virtual double GetValueRange() const;
    virtual QSize GetScrollExtent(bool bWithMargin) const;
    // The Excel export of the view: the chart pane writes its time columns into the sheet
    // from nFirstColumn on (header rows 0 and 1, data rows from 2 in list order), with the
    // export's eight fixed cell formats in their order (header date, normal, bold, red, red
    // bold, blue, fill).
    virtual void CollectExportData(ExcelWorksheet& sheet, std::span<ExcelCellFormat* const> formats, int nFirstColumn);
    virtual void DrawHeader(CDC& dc, const QPoint& pointScroll, const QRect& rectClip);
    virtual void Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip);
    virtual QString GetShapeText(const CShape* pShape) const;
    virtual QString GetTimeText(qint64 t, int nRow) const;
    virtual bool IsFolded() const;
    // The tool under a client point: a shape id, a marker id, 1 for the pane itself, or -1
    // for none. The base has no tools of its own.
    virtual qint64 OnToolHitTest(const QPoint& point) const;

    // The main view (the view window's parent), target of the posted results.
    QObject* GetMainView() const;

    // The right-click menu at a client point: the submenu of menu 22210 for what the press
    // hit (GetContextMenuHits), else the one of the menu index. Shown without a loop of its
    // own; a choice reaches the main view as its command. The menu shown last stays
    // available until the next.
    virtual void ShowContextMenu(const QPoint& pointClient, int nMenuIndex);
    QMenu* GetShownContextMenu() const;
    // The update pass of a popup's entries through a command target: each entry takes the
    // enabled and ticked state that the target's update handler gives it; with
    // bDisableIfNoHandler an entry that no target handles is greyed.
    static void UpdateMenuCommands(QMenu* pMenu, CCmdTarget* pTarget, bool bDisableIfNoHandler = false);
    // The command routing of the pane's frame window; nullptr outside one.
    CCommandRouter* FindCommandRouter() const;

    // The live drag of a bar, shared by the chart and the capacity table: one step to the
    // pointer (client pixels) in gesture mode 3 (move), 4 (start) or 5 (finish). The pane's
    // working copy is placed as the scheduling rules would accept it (links, no-delay
    // chains, calendars, the parents' limits, the incompatibility group), so that what the
    // drag shows is what the release gives; only its old and new picture are repainted.
    // Before the first step the pane resets the grab offset and sets the last drag point to
    // the press point.
    void LiveDrag(const QPoint& point);
    // The information window next to the pointer while a bar is dragged.
    void ShowInformWnd();
    void HideInformWnd();
    CInformWnd* GetInformWnd() const;
    // A task's working copy for a drag: its times, fraction done, calendar switches,
    // resources, row and parent.
    static std::unique_ptr<CTask> MakeDragCopy(const CTask& task);

    // Pane state kept for the derived panes.
    QPoint m_pointPress;
    int m_nGestureMode = 0;
    QPoint m_pointGrabOffset;
    QPoint m_pointLastDrag;
    int m_nWidth = 0;
    int m_nHeight = 0;

    // The auto-scroll timer's tick.
    void OnTimer(unsigned nId) override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    // Ends the mouse grab and the auto-scroll timer.
    void EndTracking();

    // The live drag's working copy and the pressed task or pack; the pane that made the copy
    // answers (none by default).
    virtual CShape* GetDragCopy() const;
    virtual CTask* GetDragHitTask() const;
    virtual CPack* GetDragHitPack() const;
    // The pixel rectangle of the copy's picture: by default the copy's whole rectangle,
    // inflated by 3 pixels.
    virtual QRect DragPixelRect() const;
    // The picture of the copy (or the pane's other overlays) painted last.
    QRect m_rectOverlayDrawn;
    // What the last press hit, for the context menu; nothing by default.
    virtual CPaneContextMenu::SHits GetContextMenuHits() const;

private:
    const CTimeLine* GetMarker(int nIndex) const;

    CBase* m_pBase = nullptr;
    int m_nContextMenuIndex;
    qint64 m_nLastToolId = 0;
    int m_nTypeCtrl;
    bool m_bTracking = false;
    bool m_bTrackHorizontal = false;
    bool m_bTrackVertical = false;
    QPoint m_pointTrack;
    QPointer<CInformWnd> m_pInformWnd;
    std::unique_ptr<CPaneContextMenu> m_pContextMenu;
    QPointer<QMenu> m_pShownMenu;
};

// The right border line of a pane: a black line one pixel inside the rectangle's right edge.
void DrawRightBorder(CDC& dc, const QRect& rect);
