#pragma once

// The record picker: one employee role, team or machine role of the sheet's working pool
// chosen from a filtered list by its tick. GetValue is the cell editor of the pool lists'
// reference and period columns: it opens the picker or the fitting period editor.
#include "dialogs/CustomDialog.h"

class CIconEditListCtrlExt;
class CImageList;
class CProgressCtrlEx;
class CResourcePage;
class CResourceReference;

class CSelectResourceDialog : public CCustomDialog
{
public:
    static constexpr int nTemplateId = 20090;
    enum { IDC_LIST = 17230, IDC_FILTER = 16370, IDC_COUNT = 16991, IDC_PROGRESS = 17340 };
    static constexpr unsigned nFilterTimer = 1;
    static constexpr unsigned nFilterDelayMs = 500;

    explicit CSelectResourceDialog(int nType);
    ~CSelectResourceDialog() override;

    QString m_strLabel;
    int m_nId = 0;
    int m_nType = 0;
    CResourceReference* m_pReference = nullptr;
    int m_nCount = 0;

    // Per kind, for the run of the program.
    static QString s_strColumnWidths[6];
    static QString s_strWindowPlacement[6];
    static QString s_strFilter[6];

    static int HelpIdOfKind(int nType);
    void SetValue(const QString& strValue);
    static void GetValue(QString& strValue, int nRow, int nColumn, CResourcePage* pPage);
    void ReloadItems();
    void SetStatus(int nRow, bool bCheck);
    // The id of the first ticked row, 0 when none is ticked.
    int GetCheckedId() const;

    CIconEditListCtrlExt* GetList() const { return m_pList; }
    void OnEditFilterChange();
    void OnTimer(unsigned nId) override;

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QString& Filter() const;
    void WriteCount();

    CIconEditListCtrlExt* m_pList = nullptr;
    CProgressCtrlEx* m_pProgress = nullptr;
    CImageList* m_pImages = nullptr;
};
