#pragma once

// The typed list control of every dialog, page and list pane: a report list in owner-data
// mode that keeps its rows as CVirtualItem objects, knows its columns as typed CColumn
// objects, draws every cell itself and tells its parent about user actions by WM_COMMAND
// notifications (control id in the low word, code LVEN_* in the high word, the list in
// lParam), sent unless marked posted.
//
// Two numbers name a column: the column index (its place in m_arrColumns, never changing;
// cells, layout texts and callbacks use it) and the display position (its place among the
// shown columns in display order; the header and the edit cell use it). The substrate's
// columns are the column objects one to one: a hidden column is a hidden section and the
// display order is the header's order.
//
// The list owns its rows and columns. Columns are defined once before rows are added; every
// row has as many texts and values as there were columns when it was made. An index outside
// the rows, columns or a row's arrays throws CInvalidArgException.
//
// Layout texts ("%d," per entry, trailing comma cut) store widths and visibility per column
// index and the display order; the column menu (commands 32200 + column index) shows and
// hides optional columns. Every existing list is in one program-wide registry, which the
// column-width diagnostics walk.
#include "controls/VelmoraxHeaderCtrl.h"
#include "foundation/DC.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessageWnd.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CImageList;
class CListCellImages;
class CListTextAdvance;
class QHelpEvent;
class QKeyEvent;

class CVelmoraxListCtrlExt : public CListCtrl, public CMessageWnd
{
public:
    // Notification codes to the parent.
    static constexpr int LVEN_CHANGED = 0x464;
    static constexpr int LVEN_LBUTTONDOWN = 0x465;
    static constexpr int LVEN_LBUTTONDBLCLK = 0x467;
    static constexpr int LVEN_RBUTTONDOWN = 0x468;
    static constexpr int LVEN_RBUTTONDBLCLK = 0x469;
    static constexpr int LVEN_RETURN = 0x46B;
    static constexpr int LVEN_VSCROLL = 0x46C;
    static constexpr int LVEN_HSCROLL = 0x46D;
    static constexpr int LVEN_EXPAND = 0x46E;
    static constexpr int LVEN_COLLAPSE = 0x46F;
    static constexpr int LVEN_COLUMNSCHANGED = 0x470;
    static constexpr int LVEN_SPACE = 0x471;
    static constexpr int LVEN_COLUMNTOGGLED = 0x472;

    // Column menu commands: 32200 + column index.
    static constexpr int nColumnCommandFirst = 32200;
    static constexpr int nColumnCommandLast = 32300;
    // The deferred repaint after vertical scrolling.
    static constexpr unsigned nRepaintTimer = 1;
    static constexpr unsigned nRepaintDelayMs = 100;
    // Widths from a width text are capped here (times the width factor).
    static constexpr int nMaxStoredWidth = 1024;

    // Column kinds.
    enum EKind {
        kindText = 0,
        kindInteger = 1,
        kindDecimal = 2,
        kindDecimal2 = 3,
        kindDateTime = 4,
        kindDate = 5,
        kindWeek = 6,
        kindTime = 7,
        kindPeriodList = 8,
        kindIntegerSigned = 9,
        kindDecimalSigned = 10,
        kindId = 11,
        kindCheckBox = 12,
        kindCustom = 13,
        kindOneLine = 14,
    };

    // One column: header texts, alignment (0 left, 1 right, 2 centred), widths in pixels,
    // kind, edit mode (0 none, 1 read-only editor, 2 editable with blanks, 3 editable),
    // visibility and sort state (2 unsorted, 0 or 1 sorted). The kind decides the text form
    // of numbers.
    class CColumn
    {
    public:
        CColumn(const QString& strTitle, int nFormat, int nWidth, int nKind, int nEditMode, bool bVisible,
                bool bOptional);
        virtual ~CColumn();
        // The C run-time's conversions in the "C" locale (leading blanks and a sign allowed; 0
        // without digits), whatever the process's locale.
        virtual int TextToInt(const QString& strText) const;
        virtual double TextToDouble(const QString& strText) const;
        // "%.2f" for kind 3; the program's double text otherwise, "+" first for a positive
        // value of kind 10.
        virtual QString DoubleToText(double dValue) const;
        // "+%ld" for a positive value of kind 9, else "%ld".
        virtual QString IntToText(qint32 nValue) const;

        // The in-place editor of a cell (VelmoraxListEditors.cpp). CreateEditor builds it
        // over the cell rectangle (list coordinates) with the cell's text and edit mode;
        // GetEditText checks the input: false after a message to the user, else the text
        // to store. A column without an editor builds nothing.
        virtual void CreateEditor(CVelmoraxListCtrlExt* pList, const QString& strText, int nCellEditMode, int nFormat,
                                  const LOGFONTW& font, COLORREF& colourBack, COLORREF& colourText,
                                  const QRect& rectCell);
        virtual bool IsEditing() const;
        virtual bool GetEditText(QString& strText);
        virtual void DestroyEditor();
        virtual QWidget* GetEditorWnd() const;
        // The host window the editor reports its focus loss with.
        QWidget* GetEditorHost() const { return m_pHost; }

        bool m_bVisible;
        bool m_bOptional;
        QString m_strTitle;
        QString m_strMetric;
        QString m_strDescription;
        int m_nFormat;
        int m_nWidth;
        int m_nDefaultWidth;
        int m_nSortState = 2;
        int m_nKind;
        int m_nEditMode;
        int m_nCellEditMode = 0;

    protected:
        // The column's host window over the cell and its control window, both owned
        // while the editor is open; the editor font.
        QWidget* m_pHost = nullptr;
        QWidget* m_pControl = nullptr;
        QFont m_font;
        CVelmoraxListCtrlExt* m_pList = nullptr;
        // Makes the host window (id 32137) and returns the control rectangle inside it.
        QRect CreateHost(CVelmoraxListCtrlExt* pList, const QRect& rectCell);
    };

    class CColumnString : public CColumn
    {
    public:
        CColumnString(const QString& strTitle, int nFormat, int nWidth, int nKind, int nEditMode, bool bVisible,
                      bool bOptional, int nMaxLength);
        void CreateEditor(CVelmoraxListCtrlExt* pList, const QString& strText, int nCellEditMode, int nFormat,
                          const LOGFONTW& font, COLORREF& colourBack, COLORREF& colourText,
                          const QRect& rectCell) override;
        bool GetEditText(QString& strText) override;
        int m_nMaxLength;
    };

    class CColumnLong : public CColumnString
    {
    public:
        CColumnLong(const QString& strTitle, int nFormat, int nWidth, int nEditMode, bool bVisible, bool bOptional,
                    int nMin, int nMax);
        bool GetEditText(QString& strText) override;
        int m_nMin;
        int m_nMax;
    };

    class CColumnDouble : public CColumnString
    {
    public:
        CColumnDouble(const QString& strTitle, int nFormat, int nWidth, int nKind, int nEditMode, bool bVisible,
                      bool bOptional, double dMin, double dMax);
        bool GetEditText(QString& strText) override;
        double m_dMin;
        double m_dMax;
    };

    class CColumnDateTime : public CColumn
    {
    public:
        CColumnDateTime(const QString& strTitle, int nFormat, int nWidth, int nKind, int nEditMode, bool bVisible,
                        bool bOptional, qint64 nStep);
        // Picker mode of a kind: 4 -> 2 (date and time), 5 -> 0 (date), 6 -> 3 (week),
        // 7 -> 1 (time).
        static int PickerModeOf(int nKind);
        void CreateEditor(CVelmoraxListCtrlExt* pList, const QString& strText, int nCellEditMode, int nFormat,
                          const LOGFONTW& font, COLORREF& colourBack, COLORREF& colourText,
                          const QRect& rectCell) override;
        bool GetEditText(QString& strText) override;
        qint64 m_nStep;
        int m_nPickerMode;
    };

    class CColumnComboBox : public CColumn
    {
    public:
        CColumnComboBox(const QString& strTitle, int nWidth, int nEditMode, const QStringList& arrChoices);
        // The choice at an index (empty outside) and the index of a text (-1 when none).
        virtual QString GetChoice(int nIndex) const;
        virtual int FindChoice(const QString& strText) const;
        void CreateEditor(CVelmoraxListCtrlExt* pList, const QString& strText, int nCellEditMode, int nFormat,
                          const LOGFONTW& font, COLORREF& colourBack, COLORREF& colourText,
                          const QRect& rectCell) override;
        bool GetEditText(QString& strText) override;
        QStringList m_arrChoices;
    };

    class CColumnCustom : public CColumn
    {
    public:
        CColumnCustom(const QString& strTitle, int nFormat, int nWidth, int nEditMode, bool bVisible, bool bOptional);
        void CreateEditor(CVelmoraxListCtrlExt* pList, const QString& strText, int nCellEditMode, int nFormat,
                          const LOGFONTW& font, COLORREF& colourBack, COLORREF& colourText,
                          const QRect& rectCell) override;
        bool GetEditText(QString& strText) override;
        // The button: the owner's custom-edit callback on the editor's text.
        void OnButton();
        bool m_bInButton = false;
    };

    class CColumnBool : public CColumn
    {
    public:
        CColumnBool(const QString& strTitle, int nFormat, int nWidth, int nEditMode, bool bVisible, bool bOptional);
    };

    // One row: item data, one value per column (-1 none; an image index, or a check state 0
    // or 1 in a check-box column) and one text per column.
    // Where the cells of a row written later come from: the owner's record of the row (its
    // elements, say), handed to the row filler when the cells are first needed. The indent
    // is the row's level, known before the cells are written.
    class CRowSource
    {
    public:
        virtual ~CRowSource();
        int m_nIndent = 0;
    };

    // A row's cells are made the first time any of them is read or written (FillRow): a long
    // list whose rows are written when needed holds, for a row not yet reached, its data and
    // source only. Made, the cells are as many as the columns when the row was inserted.
    class CVirtualItem
    {
    public:
        explicit CVirtualItem(int nColumns);
        virtual ~CVirtualItem();
        bool HasCells() const { return !m_arrValues.isEmpty(); }
        void MakeCells();
        quint64 m_dwData = 0;
        int m_nColumns = 0;
        QList<int> m_arrValues;
        QStringList m_arrTexts;
        // Set while the row's cells are still to be written.
        std::unique_ptr<CRowSource> m_pSource;
    };

    // The eight callbacks; each gets its own context as the last argument. Column is the
    // column index; bPrinting is false for the screen.
    using PFNSORT = void (*)(int nPosition, bool bSort, void* pContext, int nKind);
    using PFNCOLOR = void (*)(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                              void* pContext);
    using PFNFONT = void (*)(LOGFONTW& font, bool bPrinting, int nRow, int nColumn, void* pContext);
    using PFNEDITMODE = void (*)(int& nEditMode, int nRow, int nColumn, void* pContext);
    using PFNTEXTFORMAT = void (*)(unsigned& nFormat, bool bPrinting, int nRow, int nColumn, void* pContext);
    using PFNCUSTOMEDIT = void (*)(QString& strText, int nRow, int nColumn, void* pContext);
    using PFNMENU = void (*)(int& nMenuId, void* pContext);
    using PFNCELLTIP = void (*)(QString& strText, int nRow, int nColumn, void* pContext);

    explicit CVelmoraxListCtrlExt(QWidget* pParent = nullptr);
    ~CVelmoraxListCtrlExt() override;

    // --- rows and cells (row = index into m_arrItems, column = column index) ---
    // Appends a row made for the current columns and sets the item count; returns its index.
    int AppendItem();
    // Inserts a row made for the current columns before nRow (nRow = row count appends) and
    // deletes one row; neither sets the item count (the caller does, once for a batch).
    void InsertItem(int nRow);
    void DeleteItem(int nRow);
    bool SetItemString(int nRow, int nColumn, const QString& strText);
    QString GetItemString(int nRow, int nColumn) const;
    void GetItemString(int nRow, int nColumn, QString& strText) const;
    bool SetItemLong(int nRow, int nColumn, qint32 nValue);
    bool SetItemDouble(int nRow, int nColumn, double dValue);
    void GetItemInt(int nRow, int nColumn, int* pValue) const;
    void GetItemLong(int nRow, int nColumn, qint32* pValue) const;
    bool SetItemData(int nRow, quint64 dwData);
    quint64 GetItemData(int nRow) const;
    bool SetItemValue(int nRow, int nColumn, int nValue);
    int GetItemValue(int nRow, int nColumn) const;
    // Deletes every row object; neither the item count nor an open edit changes.
    void DeleteAllItems();
    void SwapItems(int nRow1, int nRow2);
    // Deletes every column object with its header section (display order, header tools and
    // sort mark included); an open editor is closed without storing. The rows stay, and so
    // does the selected row once columns are added again.
    void DeleteAllColumns();
    int GetRowCount() const { return int(m_arrItems.size()); }

    // --- rows written when first needed ---
    // A long list need not write every row's cells before it is shown: the owner gives a row
    // a source instead, and the filler writes the row's cells from it the first time any of
    // its cells (texts or values) is read or written, the row drawn, edited or sorted. So
    // every answer of the list is the one the cells written at once would give. The item
    // data is set at once. A row handed a new source gives up the old one unwritten.
    using FNFILLROW = std::function<void(int nRow, const CRowSource& source)>;
    void SetRowFiller(FNFILLROW fnFill) { m_fnFillRow = std::move(fnFill); }
    void SetRowSource(int nRow, std::unique_ptr<CRowSource> pSource);
    bool IsRowPending(int nRow) const;
    // The pending row's source, null when the row is written.
    const CRowSource* GetRowSource(int nRow) const;
    // Makes the row's cells and writes them now when the row is pending (nothing else).
    void FillRow(int nRow) const;
    // Writes every pending row.
    void FillPendingRows() const;
    // Whether the row's cells are made (reached once); for tests and diagnostics.
    bool HasRowCells(int nRow) const;
    // Rows written by the filler so far; for tests and diagnostics.
    qint64 GetFilledRowCount() const { return m_nFilledRows; }

    // --- geometry (list coordinates) ---
    virtual QRect GetCellTextRect(int nRow, int nPosition) const;
    virtual QRect GetCellImageRect(int nRow, int nPosition) const;
    void SetSmallImageList(CImageList* pImageList) { m_pSmallImages = pImageList; }

    // --- columns ---
    bool AddColumnString(const QString& strTitle, int nPosition, int nFormat, int nWidth, int nKind, int nEditMode,
                         bool bVisible, bool bOptional, int nMaxLength);
    bool AddColumnStringId(unsigned nTitleId, int nPosition, int nFormat, int nWidth, int nKind, int nEditMode,
                           bool bVisible, bool bOptional, int nMaxLength);
    bool AddColumnLong(unsigned nTitleId, int nPosition, int nFormat, int nWidth, int nKind, int nEditMode,
                       bool bVisible, bool bOptional, int nMin, int nMax);
    bool AddColumnDouble(const QString& strTitle, int nPosition, int nFormat, int nWidth, int nKind, int nEditMode,
                         bool bVisible, bool bOptional, double dMin, double dMax);
    bool AddColumnDoubleId(unsigned nTitleId, int nPosition, int nFormat, int nWidth, int nKind, int nEditMode,
                           bool bVisible, bool bOptional, double dMin, double dMax);
    // Kinds 4 to 7 only; another kind is refused (false, nothing added).
    bool AddColumnDateTime(const QString& strTitle, int nPosition, int nFormat, int nWidth, int nKind, int nEditMode,
                           bool bVisible, bool bOptional, qint64 nStep);
    bool AddColumnDateTimeId(unsigned nTitleId, int nPosition, int nFormat, int nWidth, int nKind, int nEditMode,
                             bool bVisible, bool bOptional, qint64 nStep);
    bool AddColumnComboBox(unsigned nTitleId, int nPosition, int nFormat, int nWidth, int nKind, int nEditMode,
                           bool bVisible, bool bOptional, const QStringList& arrChoices);
    // Kinds 12 (check box) and 13 (custom) only; another kind is refused.
    bool AddColumnBoolOrCustom(const QString& strTitle, int nPosition, int nFormat, int nWidth, int nKind,
                               int nEditMode, bool bVisible, bool bOptional);
    bool AddColumnBoolOrCustomId(unsigned nTitleId, int nPosition, int nFormat, int nWidth, int nKind, int nEditMode,
                                 bool bVisible, bool bOptional);
    // Appends a column object made by the owner (the list takes it).
    bool AppendColumn(CColumn* pColumn);

    int GetColumnCountExt() const { return int(m_arrColumns.size()); }
    CColumn* GetColumn(int nColumn) const;
    QString GetColumnMetric(int nColumn) const;
    void SetColumnTitle(int nColumn, const QString& strTitle);
    void SetColumnDescription(int nColumn, unsigned nStringId);
    void SetColumnDescriptionText(int nColumn, const QString& strDescription);
    bool IsColumnVisible(int nColumn) const;
    // The column index at a display position; 0 when fewer columns are shown.
    int GetColumnIndex(int nPosition) const;
    // Shown columns before the column in display order.
    int GetDisplayIndex(int nColumn) const;
    int GetShownColumnCount() const;
    int GetTotalColumnWidth() const;
    // The width of the column shown at a display position, as the header has it.
    int GetPositionWidth(int nPosition) const;
    void SetPositionWidth(int nPosition, int nWidth);
    void RebuildColumns();
    void ToggleColumnVisible(int nColumn);
    void StoreColumnWidths();
    void StretchColumnToClient(int nColumn);
    // The room a list keeps for a vertical scroll bar while none is shown: the scroll bar its
    // style draws, at least the program's scroll bar width (so the style's bar grown with a
    // larger font still finds its room).
    int GetScrollBarReserve() const;
    // The font the rows draw their cells in where no font callback changes it (the program's
    // font at its pixel size, 12 pixels for a font in points, fully hinted as the drawing
    // context makes it): what a column's texts are measured with.
    static LOGFONTW GetCellLogFont();
    static QFont GetCellFont();
    // The column last stretched to the client width, -1 when none (or the columns were
    // defined anew since).
    int GetStretchedColumn() const { return m_nStretchedColumn; }
    void UpdateColumnTooltips();
    // The text of header tool id (1, 2, ... by display position); empty when none.
    QString GetHeaderToolText(int nToolId) const;
    int GetHeaderToolCount() const { return int(m_arrHeaderTools.size()); }
    QRect GetHeaderToolRect(int nToolId) const;

    // --- layout texts ---
    QString GetColumnWidthsText();
    void SetColumnWidthsText(const QString& strText);
    QString GetColumnVisibilityText() const;
    void SetColumnVisibilityText(const QString& strText);
    QString GetColumnOrderText() const;
    // Refuses (false, nothing changes) a text with an entry outside the column range.
    bool SetColumnOrderText(const QString& strText);
    bool AreWidthsStored() const { return m_bWidthsStored; }
    QList<int> GetDisplayOrder() const;

    // --- column menu ---
    // Builds the column menu's entries (command id, text, checked, enabled); empty when the
    // list has no optional column, so that no menu is shown.
    struct SColumnMenuEntry {
        int nCommand;
        QString strText;
        bool bChecked;
        bool bEnabled;
    };
    QList<SColumnMenuEntry> BuildColumnMenu() const;
    // The right click on the header: ends an edit, asks the menu callback, then the column
    // menu. The choice runs OnColumnCommand.
    void OnHeaderRClick(const QPoint& pointGlobal);
    void OnColumnCommand(int nCommand);

    // --- cell tooltips ---
    // The tool id of a point in list coordinates (row x shown columns + display position),
    // -1 when no cell is hit.
    int OnToolHitTest(const QPoint& point) const;
    // The text for a tool id; false when there is none.
    bool OnToolTipNeedText(int nToolId, QString& strText) const;

    // --- sorting ---
    // The keys of one sort by a column kind and their comparison (VelmoraxListSort.cpp).
    class CSortClass;
    // Sorts the rows by the column (index), descending when bSort is true, and marks the
    // column in the header. The list is not redrawn.
    void SortByColumn(int nColumn, bool bSort);
    // Sorts again by the first shown sorted column and redraws; false when there is none.
    bool Resort();
    // The first column whose sort state is 0 or 1, shown or not; 0 when none.
    int GetSortColumn() const;
    // True when that column is sorted descending (state 0).
    bool IsSortDescending() const;
    // The left click on the header item at a display position.
    void OnHeaderItemClick(int nPosition);

    // --- in-place editing (VelmoraxListEdit.cpp) ---
    // The message an editor posts when it loses the focus; wParam names its window.
    static constexpr unsigned WM_LISTENDEDIT = 1224;
    int m_nEditItem = -1;
    int m_nEditColumn = 0;
    int m_nLastEditColumn = -1;
    // Moves the edit cell to (row, display position) and opens its editor.
    void EditCell(int nRow, int nPosition);
    // Closes an open editor; with bSave its checked text is stored and LVEN_CHANGED sent
    // when it differs from the cell's.
    bool EndEdit(bool bSave);
    int GetCellEditMode(int nRow, int nPosition) const;
    bool HasEditableColumn() const;
    // The column whose editor is open, none when no editor is open.
    CColumn* GetEditingColumn() const;
    // The list's keys (also those typed into an open editor): true when handled.
    bool PreTranslateKey(QKeyEvent* pEvent);
    // The cell rectangle of a display position in a row (list coordinates).
    QRect GetEditCellRect(int nRow, int nPosition) const;
    // The left button at a point in list coordinates.
    void OnLButtonDown(const QPoint& point);
    // The WM_NEXTDLGCTL the list posts to its parent when Tab leaves it.
    static constexpr unsigned WM_NEXTDLGCTL = 0x0028;

    // --- messages ---
    // A vertical scroll step by its code (0 line up, 1 line down, 2 page up, 3 page down,
    // 5 thumb track, 6 top, 7 bottom), as the scroll bar reports it.
    void OnVScrollCode(int nCode);
    void OnTimer(unsigned nId) override;
    // Notifications to the parent by code (sent) and posted.
    qintptr Notify(int nCode);
    void PostNotify(int nCode);
    int GetDlgCtrlID() const;
    void SetDlgCtrlID(int nId);

    // --- program-wide registry ---
    void RegisterList();
    void UnregisterList();
    static const QList<CVelmoraxListCtrlExt*>& GetRegisteredLists();

    // --- drawing ---
    // Draws one row into the context (owner draw); rectangles are in list coordinates
    // shifted by pointOffset.
    void DrawRow(CDC& dc, int nRow, bool bSelected, const QPoint& pointOffset);
    void DrawCell(QPainter* pPainter, int nItem, int nSubItem, const QRect& rectCell, bool bSelected) override;
    QString GetItemText(int nItem, int nSubItem) const override;
    // Every cell drawn straight into the context as DrawText with the end ellipsis draws it:
    // no kept text measures, no cell pictures (the reference the kept ones are checked by).
    void SetDirectCellDrawing(bool bDirect) { m_bDirectCells = bDirect; }
    bool IsDirectCellDrawing() const { return m_bDirectCells; }
    // Cell pictures kept for repainting; for tests and diagnostics.
    qsizetype GetKeptCellImageCount() const;
    // The image of a row for the list-view: the value of column 0.
    int GetItemImage(int nRow) const;

    CVelmoraxHeaderCtrl& GetHeader() { return *m_pHeader; }

    bool m_bTabStaysInList = true;
    double m_dWidthFactor = 1.0;
    // Width tracking: the widths text always reports the live widths, and no column is
    // stretched to the client width.
    bool m_bTrackWidths = false;
    int m_bHeaderSort = 1;
    PFNSORT m_pfnSortCallback = nullptr;
    PFNCOLOR m_pfnColorCallback = nullptr;
    PFNFONT m_pfnFontCallback = nullptr;
    PFNEDITMODE m_pfnEditModeCallback = nullptr;
    PFNTEXTFORMAT m_pfnTextFormatCallback = nullptr;
    PFNCUSTOMEDIT m_pfnCustomEditCallback = nullptr;
    PFNMENU m_pfnMenuCallback = nullptr;
    PFNCELLTIP m_pfnCellTipCallback = nullptr;
    void* m_pColorContext = nullptr;
    void* m_pFontContext = nullptr;
    void* m_pEditModeContext = nullptr;
    void* m_pTextFormatContext = nullptr;
    void* m_pCustomEditContext = nullptr;
    void* m_pMenuContext = nullptr;
    void* m_pSortContext = nullptr;
    void* m_pCellTipContext = nullptr;

    // Hook for tests and for the column menu's display: runs the menu and returns the chosen
    // command (0 for none). The default shows a popup menu at the point.
    std::function<int(const QList<SColumnMenuEntry>&, const QPoint&)> m_fnTrackColumnMenu;

protected:
    bool event(QEvent* pEvent) override;
    bool viewportEvent(QEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void CheckRow(int nRow) const;
    void CheckColumn(int nColumn) const;
    void CheckCell(int nRow, int nColumn) const;
    bool InsertListColumn(CColumn* pColumn, int nPosition);
    int ScaledWidth(int nWidth) const;
    int LowerWidthBound(const CColumn* pColumn) const;
    void ReadWidthsFromHeader();
    void OnRButtonDown(const QPoint& point);
    bool ShowCellTip(QHelpEvent* pEvent);
    bool ShowHeaderTip(QHelpEvent* pEvent);
    void DrawRowCell(CDC& dc, int nRow, int nPosition, bool bSelected, const QPoint& pointOffset);
    // Draws a cell's text as DrawText with the end ellipsis does; a text known to show whole
    // skips the ellipsis' measuring.
    void DrawCellText(CDC& dc, const QString& strDraw, const QString& strShown, QRect& rectText, unsigned nFormat,
                      const LOGFONTW& font);
    // Reorders m_arrItems by the column's keys (kinds above 13 are left alone).
    void SortRows(int nColumn, bool bSort);
    // The edit row after a sort: the second selected row, none in a single-selection list.
    void ResetEditItemAfterSort();
    // The header's sort mark from the columns' sort states.
    void ShowSortMark();
    bool IsCellEditable(int nRow, int nPosition) const { return GetCellEditMode(nRow, nPosition) != 0; }
    int FindEditablePosition(int nRow, int nFrom, int nStep) const;
    void ScrollCellIntoView(int nRow, int nPosition);

    CVelmoraxHeaderCtrl* m_pHeader;
    QList<CColumn*> m_arrColumns;
    QList<int> m_arrOrder;
    QList<CVirtualItem*> m_arrItems;
    FNFILLROW m_fnFillRow;
    mutable qint64 m_nFilledRows = 0;
    bool m_bWidthsStored = false;
    bool m_bInEndEdit = false;
    bool m_bRegistered = false;
    bool m_bHeaderTracking = false;
    int m_nStretchedColumn = -1;
    CImageList* m_pSmallImages = nullptr;
    QList<QRect> m_arrHeaderTools;
    mutable QString m_strTipBuffer;
    std::unique_ptr<CListTextAdvance> m_pTextAdvance;
    std::unique_ptr<CListCellImages> m_pCellImages;
    bool m_bDirectCells = false;
};

// The column-width diagnostics of the self-test mode: for every registered list below the
// window that shows a column and was not logged yet, one line with its widths; lines of
// lists wider than their client area are marked and collected apart.
void LogListColumnWidths(const QWidget* pWindow);
struct SListColumnWidthLog {
    QStringList arrKeys;
    QStringList arrLines;
    QStringList arrTooWideLines;
    QList<int> arrTooWideIds;
};
SListColumnWidthLog& GetListColumnWidthLog();
