#pragma once

// The tasks that use a pool resource, with the resource's assignment on each. The user
// assigns the resource to a task, removes it and edits the assignment's values; all of it
// happens on working copies of the tasks that the panel keeps (its use items), so the
// project changes only when the panel saves, in one command. The derived pages, one per
// resource kind, add the kind's assignment columns; this page itself (kind 6) lists the
// tasks of a time window without a resource.
#include "controls/VelmoraxImageList.h"
#include "dialogs/BasePage.h"

#include <QList>

using COLORREF = quint32;

class CIconEditListCtrlExt;
class CPack;
class CResourceVirtual;
class CTask;
class CUseTaskItem;

// Names one row's assignment by kind and id rather than by pointer: assignments of the
// working copies are made and freed while the page is open.
class CSafeResourceVirtual
{
public:
    CSafeResourceVirtual(CUseTaskItem* pItem, int nKind, int nId) : m_pItem(pItem), m_nKind(nKind), m_nId(nId) {}
    // The working copy, else the live task.
    CTask* GetTask() const;
    // The assignment of (kind, id) on the working copy; null without copy or assignment.
    CResourceVirtual* GetVirtual() const;

    CUseTaskItem* m_pItem;
    int m_nKind;
    int m_nId;
};

class CUseTasksPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20449;
    static constexpr int nHelpId = 21570;
    enum {
        IDC_LIST = 17290,
        IDC_USE_TASK = 15437,
        IDC_USE_ROLLE = 15438,
    };
    // Row states; the state is also the check image of the row.
    enum {
        statusFree = 0,
        statusAssigned = 1,
        statusFixed = 2,
        statusBarred = 3,
        statusNone = 255,
    };
    // Notifications of the list: a row's check image set or cleared.
    static constexpr int nNotifySetIconTrue = 1134;
    static constexpr int nNotifySetIconFalse = 1135;

    explicit CUseTasksPage(int nHelpId = CUseTasksPage::nHelpId);
    ~CUseTasksPage() override;

    int GetTypeResource() const override { return 6; }
    void Load() override;
    bool Save() override;

    // The page kind's stored layout and flags.
    virtual QString GetColumnWidths() const;
    virtual void SetColumnWidths(const QString& strText);
    virtual QString GetColumnVisibles() const;
    virtual void SetColumnVisibles(const QString& strText);
    virtual int GetColumnSort() const;
    virtual void SetColumnSort(int nColumn);
    virtual int GetColumnAsc() const;
    virtual void SetColumnAsc(int nAscending);
    virtual int GetUseTask() const;
    virtual void SetUseTask(int nFlag);
    virtual int GetUseRolle() const;
    virtual void SetUseRolle(int nFlag);

    // The list column of each assignment property; -1 when the page has none.
    virtual int GetColumnRoleBalance() const { return -1; }
    virtual int GetColumnQuantity() const { return -1; }
    virtual int GetColumnEfficiency() const { return -1; }
    virtual int GetColumnProductivity() const { return -1; }
    virtual int GetColumnFree() const { return -1; }
    virtual int GetColumnUtilization() const { return -1; }
    virtual int GetColumnCalendarDisables() const { return -1; }
    virtual int GetColumnVolume() const { return -1; }
    virtual int GetColumnAmount() const { return -1; }
    virtual int GetColumnTypeCalculate() const { return -1; }
    virtual int GetColumnAvailability() const { return -1; }
    virtual int GetColumnNotes() const { return -1; }
    virtual int GetColumnOwner() const { return -1; }
    virtual int GetColumnVolumeCompensator() const { return -1; }
    virtual int GetColumnUtilizationAdd() const { return -1; }
    virtual int GetColumnSubstitution() const { return -1; }

    // The kind's columns from column 7 on, and their cells of one row.
    virtual void AddColumns() {}
    virtual void UpdateVirtual(int nRow, CResourceVirtual* pVirtual);

    void ReloadItems();
    // Drops every row and its record (before the panel frees its use items).
    void ClearRows();
    void AddTask(CTask* pTask, int nKind, int nId);
    void UpdateColumnFree();
    void OnTaskSetIconTrue();
    void OnTaskSetIconFalse();
    void SetStatus(bool bAssign);
    void OnTaskChange();
    void OnChangeUse();
    // Opens the utilisation editor for the period cell of the row (the list's custom editor).
    void OnCustomEdit(QString& strText, int nRow);

    CIconEditListCtrlExt* GetList() const;
    // The row's record (null for a task without use item) and state.
    CSafeResourceVirtual* GetRecord(int nRow) const;
    int GetStatus(int nRow) const;
    // The tooltip of a cell: on the availability and free columns, for a value other than
    // 100 on a row with a working copy, what keeps the resource from its task; else empty.
    QString GetCellTip(int nRow, int nColumn) const;
    // The share as percent: one decimal or whole; a share below 1 never shows 100.
    static QString PercentText(double dShare, int nDecimals);
    // Seconds of work in the project's effort units, two decimals.
    QString VolumeText(qint64 nSeconds) const;

protected:
    bool OnInitDialog() override;
    bool OnListNotify(int nCtrlId, int nCode) override;
    bool event(QEvent* pEvent) override;
    // Stores the list's layout into the kind's settings.
    void OnDestroy();
    // The check boxes to the flags (bSave) or back.
    bool UpdateData(bool bSave);
    CPack* GetMainPack() const;
    int GetResourceId() const;
    void SetCell(int nRow, int nColumn, const QString& strText) const;
    // The display name of the row's resource; empty for a row without record.
    QString GetRecordName(int nRow) const;
    // The availability of the panel's resource on the row's task (working copy, else the
    // task); -1 for a row without record.
    double GetRecordAvailability(int nRow) const;

    static void CellColour(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                           void* pContext);
    static void CellEditMode(int& nEditMode, int nRow, int nColumn, void* pContext);
    static void CellCustomEdit(QString& strText, int nRow, int nColumn, void* pContext);
    static void CellTip(QString& strText, int nRow, int nColumn, void* pContext);

    CVelmoraxImageList m_imageList;
    QList<CSafeResourceVirtual*> m_records;

private:
    void FreeRecords();
    CUseTaskItem* FindUseItem(const CTask* pTask) const;
    QList<CTask*> PackTasks() const;
};
