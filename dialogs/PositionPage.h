#pragma once

// Base of the position sheet's two pages: the page's list and its cell-changed notice.
#include "controls/VelmoraxPropertyPage.h"

class CPositionSheet;
class CVelmoraxListCtrlExt;

class CPositionPage : public CVelmoraxPropertyPage
{
public:
    enum { IDC_LIST = 17270 };

    CPositionPage(CPositionSheet* pSheet, int nTemplateId, int nHelpId);

    CVelmoraxListCtrlExt* GetList() const { return m_list; }

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    // An edited cell of the list changed; the list's edit row and column name it.
    virtual void OnListChange() = 0;

    CPositionSheet* m_pPositionSheet;
    CVelmoraxListCtrlExt* m_list = nullptr;
};
