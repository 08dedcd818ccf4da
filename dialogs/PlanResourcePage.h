#pragma once

// Base of the read-only pages that compare the resources of a task or subproject in the
// selected baseline with its current ones, one resource a row: every value cell holds the
// baseline value on its first line and the current value on its second, and the list marks
// a cell whose two lines differ with the difference colour. The column widths the user sets
// are kept per page family and resource kind for the program's life (and in the settings).
#include "dialogs/BasePage.h"

class CMultiEditListCtrlExt;

class CPlanResourcePage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20320;
    enum { IDC_LIST = 17230 };

    CPlanResourcePage(unsigned nCaptionId, int nHelpId);
    ~CPlanResourcePage() override;

    int GetTypeResource() const override { return m_typeResource; }
    void SetTypeResource(int nType) { m_typeResource = nType; }
    // Clearing the created flag stands for the window going away: the widths are kept.
    void SetCreated(bool bCreated) override;

    virtual QString GetColumnWidths() const = 0;
    virtual void SetColumnWidths(const QString& strText) = 0;
    virtual void AddColumns() = 0;

    CMultiEditListCtrlExt* GetList() const { return m_pList; }

    // A fraction as a percent with one decimal and " %"; below 1 it never reads 100 (99).
    static QString PercentText(double dFraction);
    // Seconds as hours with two decimals.
    static QString HoursText(qint64 nSeconds);
    // Two decimals, digits grouped by blanks.
    static QString MoneyText(double dValue);
    // The two lines of a value cell.
    static QString TwoLines(const QString& strPlan, const QString& strCurrent);

protected:
    bool OnInitDialog() override;
    // The page leaving the sheet (or the front) keeps its widths in the family's table.
    void hideEvent(QHideEvent* pEvent) override;
    // Adds a column: the id column (kind 11) right-aligned, the others text columns.
    void AddColumn(unsigned nTitleId, int nWidth, bool bRight, bool bId = false);
    // Empties the list (an open editor closed first).
    void ClearRows();
    // Appends an empty row; returns its index.
    int AppendRow();

    int m_typeResource = 6;
    CMultiEditListCtrlExt* m_pList = nullptr;
};
