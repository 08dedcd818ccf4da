#pragma once

// A list page of the pool editor sheet: the records of one kind of the sheet's working pool
// in a virtual list, filtered by words, sorted by any column and grouped into blocks (one
// block per run of items of one group, a blank row after each block, the new-record row
// "*" last). Cells edited in place go straight into the working pool; the blank rows and
// the "*" row take new items and groups with the pool's id allocation.
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxPropertyPage.h"
#include "foundation/XmlNode.h"
#include "platform/ui/MessageWnd.h"

#include <QString>

#include <memory>

class CProgressCtrlEx;
class CResourceDialog;
class CResourceReference;
class CResourceSheet;

class CResourcePage : public CVelmoraxPropertyPage, public CMessageWnd
{
public:
    static constexpr int nTemplateId = 20330;
    enum {
        IDC_PROGRESS = 17340,
        IDC_FILTER = 16370,
        IDC_FILTER_LABEL = 18830,
        IDC_COUNT = 16971,
        IDC_LIST = 17230,
        IDC_PANE = 17330,
        IDC_IMPORT = 15278,
        IDC_EXPORT = 15279,
        IDC_NEW = 15290,
        IDC_NEW_GROUP = 15296,
        IDC_DELETE_ALL = 15273,
        IDC_DELETE_GROUP = 15277,
        IDC_DELETE = 15270,
    };
    // Posted by the page to itself after an activation: rebuild the rows.
    static constexpr unsigned WM_RELOAD = 1099;
    // The list's notification: a cell edit ended.
    static constexpr int nCodeCellChanged = 1124;
    static constexpr unsigned nFilterTimer = 1;
    static constexpr unsigned nFilterDelayMs = 500;

    CResourcePage(unsigned nCaptionId, int nHelpId);
    ~CResourcePage() override;

    // The kind (TYPERESOURCE 0-8), set by the sheet right after construction.
    int m_nType = 0;
    int m_nStep = 1000;
    int m_nItemCount = 0;
    int m_nGroupCount = 0;
    QString m_strFilter;
    QString m_strCount;

    CVelmoraxListCtrlExt* GetList() const { return m_pList; }
    CProgressCtrlEx* GetProgress() const { return m_pProgress; }

    // --- columns: the page's layout (index of the list's column array, -1 when absent) ---
    virtual void AddColumns();
    virtual int GetGroupNameColumn() const;
    virtual int GetFirstNameColumn() const;
    virtual int GetLastNameColumn() const;
    virtual int GetCodeColumn() const { return -1; }
    virtual int GetEmailColumn() const { return -1; }
    virtual int GetCalendarColumn() const { return -1; }
    virtual int GetWorkStartDateColumn() const { return -1; }
    virtual int GetWorkFinishDateColumn() const { return -1; }
    virtual int GetCalendarExeptionColumn() const { return -1; }
    virtual int GetCalendarCycleColumn() const { return -1; }
    virtual int GetTeamColumn() const { return -1; }
    virtual int GetEmployeeRoleColumn() const { return -1; }
    virtual int GetEfficiencyColumn() const { return -1; }
    virtual int GetCostColumn() const { return -1; }
    virtual int GetCostExeptionColumn() const { return -1; }
    virtual int GetNotesColumn() const { return -1; }
    virtual int GetRangColumn() const { return -1; }
    virtual int GetTypeProductivityColumn() const { return -1; }
    virtual int GetProductivityColumn() const { return -1; }
    virtual int GetTeamNameColumn() const { return -1; }
    virtual int GetMachineRoleNameColumn() const { return -1; }
    virtual int GetMaterialNameColumn() const { return -1; }
    virtual int GetPropertyNameColumn() const { return -1; }
    virtual int GetMachineRoleColumn() const { return -1; }
    virtual int GetMetricColumn() const { return -1; }
    virtual int GetUrlColumn() const { return -1; }
    virtual int GetStreetAddressColumn() const { return -1; }
    virtual int GetPostalCodeColumn() const { return -1; }
    virtual int GetCityColumn() const { return -1; }
    virtual int GetStateProvinceColumn() const { return -1; }
    virtual int GetCountryColumn() const { return -1; }
    virtual int GetContactPersonColumn() const { return -1; }
    virtual int GetPhoneNumberColumn() const { return -1; }
    virtual bool IsEmailOnGroup() const { return false; }
    virtual bool IsCalendarOnGroup() const { return false; }
    virtual bool HasFilter() const { return true; }
    virtual bool HasImport() const { return true; }
    virtual bool HasExport() const { return true; }

    // Copies between a row and the XML: bToXml writes the cell of nColumn (all cells for
    // -1) into the item or its group; otherwise the row's cells are filled from them.
    virtual void UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml);
    // Whether the item of that id text may go; a refusal is told to the user here.
    virtual bool CanDelete(const QString& strId);

    // The per-kind texts kept in the program settings.
    virtual QString GetColumnWidths() const;
    virtual void SetColumnWidths(const QString& strText);
    virtual int GetSortColumn() const;
    virtual void SetSortColumn(int nColumn);
    virtual bool GetSortAscending() const;
    virtual void SetSortAscending(bool bAscending);

    // --- the row model ---
    void ReloadItems(int nSortColumn, bool bAscending);
    // The sort key of an item for a column (without the id text).
    QString GetSortKey(int nColumn, const CXmlNode& item) const;
    // Row 0, or a row whose upper neighbour is a blank row; false for a row outside the list.
    bool IsMainItem(int nRow) const;
    // Whether the column shows an attribute of the group element.
    bool IsGroupColumn(int nColumn) const;
    void UpdateButton();

    // --- editing ---
    void ResourceChange(bool bFromPane, int nColumn);
    void OnNew();
    void OnNewGroup();
    void OnDelete();
    void OnDeleteGroup();
    void OnDeleteAll();
    bool CanDeleteAll();

    // --- text import and export (ResourcePageText.cpp) ---
    void OnExport();
    void OnImport();
    // Writes the listed records to the file; false when nothing was written (told here).
    bool ExportRecords(const QString& strPath);
    // Imports the file's lines into the working pool; false when it cannot be read.
    bool ImportRecords(const QString& strPath);

    // Keeps the width text, the sort column and its direction for the next sheet (the
    // sheet's end).
    void StoreListState();
    void OnReload();
    void OnListResourceSelect(int nRow);
    void OnListResourceChange();
    void OnEditFilterChange();
    void OnTimer(unsigned nId) override;
    bool PreTranslateMessage(QObject* pReceiver, QEvent* pEvent) override;

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    // The three answers of the list (the page is their context).
    static void ResourceListSortCallback(int nPosition, bool bSort, void* pContext, int nKind);
    static void ResourceListColorCallback(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow,
                                          int nColumn, void* pContext);
    static void ResourceListEditModeCallback(int& nEditMode, int nRow, int nColumn, void* pContext);

    // The list's cell editor of the reference and period columns: a picker or a period editor.
    static void ResourceListCustomEditCallback(QString& strText, int nRow, int nColumn, void* pContext);

    // The record pane beside the list (none on pages without one).
    CResourceDialog* GetDialog() const { return m_pDialog.get(); }
    // The item node of a row: none for blank rows, the "*" row or an id no longer in the pool.
    CXmlNode GetRowNode(int nRow) const;

    // The working pool of the sheet the page belongs to.
    CResourceReference* GetReference() const;
    void SetResourceSheet(CResourceSheet* pSheet) { m_pResourceSheet = pSheet; }
    // Column width at 96 dpi scaled by the program's factor.
    static int Scaled(int nWidth);

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;

    QWidget* FindItem(int nId) const;
    // The id text of a row: column 0 without points.
    QString GetRowIdText(int nRow) const;
    // The team productivity type of a row from its productivity-type cell (unknown: 3).
    int GetRowTypeProductivity(int nRow) const;
    void WriteCounter();
    void PostTabTitles() const;
    CXmlNode FindItemNode(const QString& strId) const;
    CXmlNode GetRoot() const;

    // Fills the pane from the node of a row; a blank row or the new-record row shows the record
    // it becomes once something is typed (its group's values, a new item's defaults), so that a
    // field typed into there starts from them. Any other row empties the pane.
    void ShowRowInPane(int nRow);
    // The new item a blank row (in a copy of the group above) or the new-record row (in a new
    // group) becomes, outside the pool; none for other rows.
    CXmlNode NewRecordPreview(int nRow) const;
    // The reference text of a record for a list cell, empty for none or an unknown id.
    QString ReferenceText(int nKind, int nId) const;
    // Resolves a typed reference of a cell: the first word (points removed) names exactly
    // one record of the kind, whose reference text the cell then shows; otherwise the
    // cell is emptied. Answers the record's node (none when emptied).
    CXmlNode ResolveReferenceCell(int nRow, int nColumn, int nKind);
    // The calendar choices of a column: the empty entry and every pool calendar's text.
    QStringList CalendarChoices() const;
    // A cell read as a number by its column (0 for a column that does not exist).
    double CellDouble(int nRow, int nColumn) const;

    std::unique_ptr<CResourceDialog> m_pDialog;
    CVelmoraxListCtrlExt* m_pList = nullptr;
    CProgressCtrlEx* m_pProgress = nullptr;
    CResourceSheet* m_pResourceSheet = nullptr;
    bool m_bConnected = false;
    bool m_bStateStored = false;
    // Records changed since the pool's search texts of the kind were built.
    bool m_bSearchStale = false;
    bool m_bChanging = false; // inside ResourceChange
};
