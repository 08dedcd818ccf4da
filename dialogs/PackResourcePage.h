#pragma once

// Base of the pages on which a project or subproject names the pool resources its tasks
// share: preferred teams (kind 1), shared machine roles (4) and shared machines (5). The
// pages edit the panel's working copy of the pack directly: a double click or Space on a
// pool row adds an entry (the list stays in ascending id order, an equal id after the
// others), one on a selected row removes the entry, and an edited cell goes into its entry
// at once. The task cell of a machine or machine-role entry is chosen in the task picker;
// such an entry without tasks is refused when the panel saves (message 25830).
//
// A selected row carries its entry as item data.
#include "dialogs/BaseResourcePage.h"

class CResourceShared;
class CResourceShareds;
class CTasks;

class CPackResourcePage : public CBaseResourcePage
{
public:
    static constexpr unsigned nIdsNoTasks = 25830;

    CPackResourcePage(int nTemplateId, unsigned nCaptionId, unsigned nSelectedCaptionId, int nHelpId);
    ~CPackResourcePage() override;

    bool Save() override;
    void ReloadItemsPrivate() override;
    bool CanAddItem(int) override { return true; }
    void ReloadItemsSelected() override;

    CEnabledListCache* GetEnableCache() const override;
    QString& LayoutSetting(bool bWidths, int nList) const override;
    QStringList& GetFilterHistory() override;

    // Fills a selected row from its entry (nColumn -1, bEdit false), or writes the edited
    // cell of column nColumn into the entry (bEdit true).
    virtual void UpdateItemSelected(int nRow, int nColumn, CResourceReference* pPool, CResourceShared& shared,
                                    bool bEdit) = 0;
    // A new entry for the pool record.
    virtual CResourceShared* CreateResource(int nId) = 0;

    void OnEnableDblClick();
    void OnSelectedDblClick();
    void OnSelectedChange();

    // The working copy's list of a kind; null without a working pack.
    CResourceShareds* GetShareds(int nKind) const;
    // The entry a selected row shows; null for no row.
    CResourceShared* GetRowEntry(int nRow) const;
    // The working pack and the pack the panel shows.
    CPack* GetPackCopy() const;
    CPack* GetShownPack() const;

    // Inserts the entry into the list: after the tail when the list is empty or the tail's id
    // is smaller, else before the first entry with a larger id, else at the end.
    static void InsertById(CResourceShareds& list, CResourceShared* pEntry);
    // The candidates of a task cell: the pack's own tasks, then those of each subpack.
    static void GetCandidateTasks(const CPack* pPack, CTasks& candidates);
    // Empties the task list and appends, for each ";" part up to the first empty one,
    // every candidate whose number text equals the part.
    static void ReadTaskCell(const QString& strCell, const CTasks& candidates, CTasks& tasks);
    // The number texts of the tasks joined by ";".
    static QString TasksText(const CTasks& tasks);
    // A share as a percent text with nDecimals (0 or 1); a share below 1 never reads 100.
    static QString ShareText(double dShare, int nDecimals);
    // The task picker of the task column (the list's custom-edit callback).
    static void OnTaskCellEdit(QString& strText, int nRow, int nColumn, void* pContext);

protected:
    bool OnInitDialog() override;
    bool OnListNotify(int nCtrlId, int nCode) override;
    // The formatted id of a pool record of the kind, with the pool's id step.
    QString IdText(int nKind, int nId) const;
    static QString ParentName(const CXmlNode& item);
    static void AddText(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nAlign, int nWidth, bool bVisible,
                        bool bOptional, int nKind = 0, int nEditMode = 0);
    static void AddInteger(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nWidth, bool bVisible, bool bOptional,
                           int nEditMode, int nMin);
    static void AddDecimal(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nWidth, bool bVisible, bool bOptional,
                           int nKind, int nEditMode, double dMin, double dMax);
    static void AddTasks(CVelmoraxListCtrlExt* pList, int nWidth);
};
