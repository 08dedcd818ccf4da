#pragma once

// The list on the left of the resource tables and capacity views (view types 4-9, 12, 13):
// one row per node of the capacity data's resource structure, and below an open node with
// a capacity entry one or two rows per task line (chart row, value row) and, in the
// capacity views, one row per provider. The capacity table pane draws its cells row for
// row beside these rows, so the rows below a node are a contract with that pane.
//
// Row data: a node row holds its CResourceNode (column-0 image 0 closed, 1 open); a task
// line holds its task's id (-1 for a grouped placeholder), a provider row the provider's
// pool id (image -1 both). Column 0 begins with one blank per level.
//
// Open rows are remembered as open-row keys (the column-0 texts of the row and its
// ancestors, outermost first, blanks written as "_") in the view layout's open_items.
#include "foundation/ColorHls.h"
#include "foundation/WinRecords.h"
#include "views/BaseListCtrl.h"
#include "views/TableListColumn.h"

class CEmptyViewHint;
class CMapResourceNode2D;
class CResourceInfo;
class CResourceNode;
class CShape;
class CTask;

class CTableListCtrl : public CBaseListCtrl, public CTableListColumn
{
public:
    static constexpr unsigned nMsgDuplicateKey = 26591;

    explicit CTableListCtrl(int nViewType, QWidget* pParent = nullptr);
    ~CTableListCtrl() override;

    // Row operations.
    void ShowShape(CShape* pShape = nullptr) override;
    void Reload() override;
    void AddColumn() override;
    void OpenItem(int nRow) override;
    void CloseItem(int nRow) override;
    void SelectItem(int nRow) override;
    void ChangeItem(int nRow) override;

    // Open nodes.
    bool Collapse();
    bool CollapseAll();
    void SaveOpenItems();
    // Writes the keys of every node of the first nDepth levels below m into open_items.
    void Expand(CMapResourceNode2D& m, int nDepth, int d, const QString& strPrefix);
    // Writes the keys of the nodes on the way to every entry that lists the shape; whether
    // one was found.
    bool Expand(CMapResourceNode2D& m, const CShape* pShape, int d, const QString& strPrefix);
    // Selects and shows row r; r at or beyond the rows clears the selection.
    void ShowItem(int nRow);

    // The view's main kind K and capacity kind C.
    int GetMainKind() const;
    int GetCapacityKind() const;
    // The open-row key of a row.
    QString GetRowKey(int nRow) const;
    // The node of a node row, null for other rows.
    CResourceNode* GetNodeOfRow(int nRow) const;
    bool IsNodeRow(int nRow) const;
    // The list row of a node; -1 when it is not in the list.
    int GetRowOfNode(const CResourceNode* pNode) const;
    // The text of a ratio as the utilisation column writes it.
    static QString PercentText(double x);
    // Open/closed state of a row: -1 no node row, 0 closed, 1 open.
    int GetOpenState(int nRow) const;

    // The hosted list's callbacks.
    void GetCellAlignment(unsigned& nFormat, bool bPrinting, int nRow, int nColumn) const;
    void IsCellEditable(int& nEditMode, int nRow, int nColumn) const;
    void GetCellColors(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn) const;
    void GetCellFont(LOGFONTW& font, bool bPrinting, int nRow, int nColumn) const;

    // The list's left and right clicks on a cell.
    void OnEditLButtonClk();
    void OnEditRButtonClk();

    // The panes' common context menu (CBaseCtrl::ShowContextMenu: its submenu by the hits or
    // the view type, its entries updated before it shows) at a point of the pane; tests put
    // a recorder in s_pfnShowMenu.
    static void ShowPaneMenu(CBaseCtrl* pPane, const QPoint& point, int nMenuIndex);
    static void (*s_pfnShowMenu)(CBaseCtrl* pPane, const QPoint& point, int nMenuIndex);

    // Message boxes of the list go through this hook (tests record them).
    static void (*s_pfnMessage)(unsigned nStringId, int nArgument);

    // The note a capacity view shows over its list while it has no rows (null until the
    // first reload of such a view).
    const CEmptyViewHint* GetEmptyHint() const { return m_pEmptyHint; }

protected:
    int OnCreate() override;

private:
    void ReloadLevel(CMapResourceNode2D& m, int nLevel, qint64 nFilter);
    void FillNodeRow(int nRow, CResourceNode& node, int nLevel, qint64 nFilter);
    void AppendTaskLines(const CResourceInfo& info, int nLevel);
    void AppendProviderRows(const CResourceInfo& info, int nLevel);
    void SetUnitTexts();
    QString NodeIdText(const CMapResourceNode2D& m, const CResourceNode& node) const;
    CTask* FindTask(qint64 nId) const;
    qintptr SendToWindow(unsigned nMessage, quintptr wParam = 0, qintptr lParam = 0) const;
    qintptr SendToMainView(unsigned nMessage, quintptr wParam = 0, qintptr lParam = 0) const;
    qint64 EffortUnitSeconds() const;
    qint64 DurationUnitSeconds() const;
    // A capacity view without rows says what it lists.
    void UpdateEmptyHint();

    CEmptyViewHint* m_pEmptyHint = nullptr;
};
