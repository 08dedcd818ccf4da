#pragma once

// Base of the six pages on which the resources of a task are assigned, one per TYPERESOURCE
// 0-5. They edit the panel's working copy of the task: a double click on an enabled row adds
// an assignment with the pool's defaults (in ascending id order), one on a selected row
// removes it together with an assignment that stands in for it, and an edited cell changes
// one property of its assignment. After a change on the employee-role, team or employee page
// the task's effort or duration follows and the panel's other pages are refreshed. The live
// task is never touched; the panel applies the copy.
//
// A selected row carries its assignment, or, for a resource an enclosing pack shares with
// the task, the pack's id; the first cell of such a shared row ends with "*".
#include "dialogs/BaseResourcePage.h"

#include <QList>

class CResourceShared;
class CResourceVirtual;
class CTask;
class CXmlNode;

using COLORREF = quint32;

class CTaskResourcePage : public CBaseResourcePage
{
public:
    static constexpr unsigned nIdsAlreadyAssigned = 25841;
    static constexpr unsigned nIdsLeavesBeforeFinish = 25875;
    static constexpr unsigned nIdsNoAmount = 26680;
    static constexpr unsigned nInformationStyle = 16777280;

    CTaskResourcePage(int nTemplateId, unsigned nCaptionId, unsigned nSelectedCaptionId, int nHelpId);
    CTaskResourcePage(unsigned nCaptionId, unsigned nSelectedCaptionId, int nHelpId);
    ~CTaskResourcePage() override;

    void Load() override;
    bool Save() override;
    void ReloadItemsPrivate() override;
    void UpdateItemsEnable() override;
    bool CanAddItem(int nId) override;
    void ReloadItemsSelected() override;

    CEnabledListCache* GetEnableCache() const override;
    QString& LayoutSetting(bool bWidths, int nList) const override;
    QStringList& GetFilterHistory() override;

    // Column of each property on the page's lists; -1 where the page has none.
    virtual int GetQuantityColumn() const { return -1; }
    virtual int GetEfficiencyColumn() const { return -1; }
    virtual int GetProductivityColumn() const { return -1; }
    virtual int GetFreeColumn() const { return -1; }
    virtual int GetUtilizationColumn() const { return -1; }
    virtual int GetUtilizationPeriodsColumn() const { return -1; }
    virtual int GetVolumeColumn() const { return -1; }
    virtual int GetAmountColumn() const { return -1; }
    virtual int GetCalculationTypeColumn() const { return -1; }
    virtual int GetAvailabilityColumn() const { return -1; }
    virtual int GetNotesColumn() const { return -1; }
    virtual int GetCostColumn() const { return -1; }
    virtual int GetOwnerColumn() const { return -1; }
    virtual int GetCompensatorColumn() const { return -1; }
    virtual int GetUtilizationAddColumn() const { return -1; }
    virtual int GetSubstitutionColumn() const { return -1; }
    // Fills a row of a resource an enclosing pack shares with the task.
    virtual void UpdateItemSelected3(int, CResourceReference*, const CResourceShared&) {}
    // Fills the row of one of the task's own assignments.
    virtual void UpdateItemSelected(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment) = 0;

    // Recomputes effort or duration after a change (kinds 0-2) and refreshes the panel.
    void UpdateResourceProperty();
    void OnEnableDblClick();
    void OnSelectedDblClick();
    void OnSelectedChange();

    // The assignment of a selected row; null for a shared row or no row.
    CResourceVirtual* GetRowAssignment(int nRow) const;
    const QList<int>& GetChangedIds() const { return m_listChanged; }
    int GetRemovedId() const { return m_nRemovedId; }

    // A ratio as a percent text: rounded to nDecimals (0 or 1), never 100 for a ratio
    // below 1.
    static QString PercentText(double dRatio, int nDecimals);
    // The amount that decides whether an assignment of the kind does anything.
    static double GetAssignmentAmount(int nKind, const CResourceVirtual& assignment);

    // The list rules, with the page as context.
    static void GetEnableCellColor(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                                   void* pContext);
    static void GetEnableTooltip(QString& strText, int nRow, int nColumn, void* pContext);
    static void GetSelectedCellColor(COLORREF& colourBack, COLORREF& colourText, bool bPrinting, int nRow, int nColumn,
                                     void* pContext);
    static void GetSelectedEditMode(int& nEditMode, int nRow, int nColumn, void* pContext);
    static void GetSelectedTooltip(QString& strText, int nRow, int nColumn, void* pContext);
    // The "..." editor of the utilisation periods: the utilisation editor over the task's span.
    static void OnSelectedCustomEdit(QString& strText, int nRow, int nColumn, void* pContext);

protected:
    bool OnInitDialog() override;
    bool OnListNotify(int nCtrlId, int nCode) override;
    CTask* GetTaskCopy() const;
    CTask* GetLiveTask() const;
    // The working copy's calendar, its own or inherited.
    int GetTaskCalendarId() const;
    // Effort seconds in the project's effort unit, rounded to 2 decimals.
    double VolumeInUnits(qint64 nSeconds) const;
    bool IsSharedRow(int nRow) const;
    // The formatted id of a pool record of the kind, with the pool's id step.
    QString IdText(int nKind, int nId) const;
    // The "name" of the record's group element.
    static QString ParentName(const CXmlNode& item);
    // A text column: alignment 0 left, 1 right.
    static void AddText(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nAlign, int nWidth, bool bVisible,
                        bool bOptional, int nKind = 0, int nEditMode = 0);
    static void AddInteger(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nWidth, bool bVisible, bool bOptional,
                           int nEditMode, int nMin);
    static void AddDecimal(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nWidth, bool bVisible, bool bOptional,
                           int nKind, int nEditMode, double dMin, double dMax);
    // Free capacity of a resource on the selected list: 1 - its load in the task's span.
    double GetSelectedFreeRatio(int nKind, int nId, double dCapacity) const;

    QList<int> m_listChanged;
    int m_nRemovedId = -1;

private:
    QString AvailabilityTooltip(int nColumn, int nId, const QString& strCell) const;
};
