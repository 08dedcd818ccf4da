#pragma once

// The pane that shows a list beside a chart in a view window: one in-place editable list
// (control id 22120) filling the pane. Base of the Gantt list and the resource-table list;
// never made on its own. It keeps the hosted list's column layout equal to the layout
// record of its view type, keeps the list's top row in step with the chart's vertical
// origin, folds and unfolds, fits the columns to the configured list width, prints, and
// turns the list's notifications into the derived pane's row operations.
//
// Units: pixels. The vertical origin of the pane's kind (second of the pair in CBase) is
// always a whole number of rows: top row times CConfig::GetRowHeight of the kind.
// Lower-pane kinds 10, 11 and 14 use the lower-pane layout set and the window's lower
// scrolling. The flags guard against re-entry through messages the pane causes itself and
// are clear between messages.
#include "views/BaseCtrl.h"

class CBaseWnd;
class CControlConfig;
class CImageList;
class CMultiEditListCtrlExt;
class CVelmoraxListCtrlExt;

class CBaseListCtrl : public CBaseCtrl
{
public:
    static constexpr int nIdList = 22120;
    static constexpr int nIdColumnOptions = 11400;
    static constexpr int nHeaderMenuId = 22215;
    static constexpr unsigned nImageListId = 15208;

    // The column dialog the column command opens (the window registers it; true on OK).
    // Without one the command shows the column menu.
    static bool (*s_pfnColumnDialog)(CVelmoraxListCtrlExt* pList);

    explicit CBaseListCtrl(int nTypeCtrl, QWidget* pParent = nullptr);
    ~CBaseListCtrl() override;

    // Pane operations.
    void Reload() override;
    void Update() override;
    int SyncVerticalScroll(int dy) override;
    void FitColumnWidth() override;
    void DrawHeader(CDC& dc, const QPoint& pointScroll, const QRect& rectClip) override;
    void Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip) override;
    bool IsFolded() const override;

    // The derived pane's row operations.
    virtual void AddColumn() = 0;
    virtual void OpenItem(int nRow) = 0;
    virtual void CloseItem(int nRow) = 0;
    virtual void SelectItem(int nRow) = 0;
    virtual void ChangeItem(int nRow) = 0;

    void SetFolded(bool bFolded);
    // The width of the first n shown columns, fewer when fewer are shown.
    int GetColumnsWidth(int nColumns) const;
    // Lets the chart follow the list after the list moved by itself.
    void SyncChartScroll();
    // The name texts of all rows, each with line feeds, carriage returns and ";" as blanks,
    // followed by "#".
    QString GetRowsText() const;

    CMultiEditListCtrlExt& GetList() const { return *m_pList; }
    bool IsReloading() const { return m_bReload; }
    int GetCurrentRow() const { return m_nCurrentItem; }
    // The kinds that use the lower-pane layout set and scrolling.
    bool IsLowerKind() const;
    // Row height of the pane's kind (1 without a project).
    int GetKindRowHeight() const;

protected:
    // WM_CREATE: -1 when it fails, else 0.
    int OnCreateMessage() override { return OnCreate(); }
    virtual int OnCreate();
    void resizeEvent(QResizeEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

    // The layout record of the pane's view type.
    CControlConfig* GetLayoutRecord() const;
    CBaseWnd* GetViewWnd() const;
    QObject* GetMainViewObject() const;
    // WM_USER+7 with lParam 3 to the view window: re-lay out the list width.
    void PostRelayout() const;
    // The vertical origin of the pane's kind in CBase (a scratch value without one).
    int& VerticalOrigin();

    void OnItemChanged(int nRow);
    void OnColumnOptions();

    CMultiEditListCtrlExt* m_pList;
    CImageList* m_pImageList = nullptr;
    bool m_bFolded = false;
    bool m_bReload = false;
    bool m_bSyncScroll = false;
    int m_nCurrentItem = -1;

private:
    static void HeaderMenuCallback(int& nMenuId, void* pContext);
    int m_nOriginBuffer = 0;
};

// Draws the horizontal row grid of a chart pane so that its lines lie on the list's row
// borders (rectangle in the chart's time coordinates, origin in pixels, n rows).
void DrawChartGrid(CDC& dc, const QPoint& pointScroll, const QRect& rectTime, const class CConfig& config,
                   const CControlConfig* pLayout, int nTypeCtrl, int nRows);
