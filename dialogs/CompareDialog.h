#pragma once

// Compares the project's own pool with a copy of the program's pool before the project is
// connected to it: one page per kind (resource and project kinds, calendars) whose records
// differ, each listing the differing records of the project with the pool's counterpart,
// and the choice of the action by three radio buttons: 0 connect without changes, 1 map
// the differing kinds by code, 2 normalise.
#include "controls/VelmoraxDialog.h"

#include "BaseCalss/pool/ListDiffId.h"

#include <QList>

class CPack;
class CResourceReference;
class QTabWidget;
class QTreeWidget;

class CCompareDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20020;
    enum {
        IDC_CONNECT = 17400,
        IDC_BY_CODE = 17401,
        IDC_NORMALIZE = 17402,
        IDC_TEXT = 17403,
        IDC_PAGES = 17404,
        IDC_CONNECT_TEXT = 17405,
    };
    // Columns of a page.
    enum { nColumnId, nColumnCode, nColumnProject, nColumnPool, nColumnState, nColumnCount };

    CCompareDialog(CResourceReference& pool, CPack* pMainPack, CListDiffId (&arrLists)[10], QWidget* pParent = nullptr);
    ~CCompareDialog() override;

    // The chosen action (0, 1 or 2); kept when the dialog is cancelled.
    int m_nResult = 0;

    // The page title of a list (kinds 0-8, 9 the calendars).
    static QString GetListTitle(int nList);
    // The lists shown as pages, in page order.
    const QList<int>& GetPageLists() const { return m_listPages; }
    QTabWidget* GetPages() const;
    QTreeWidget* GetPageList(int nPage) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillPage(int nList, QTreeWidget* pList);

    CResourceReference& m_pool;
    CPack* m_pMainPack;
    CListDiffId (&m_arrLists)[10];
    QList<int> m_listPages;
};
