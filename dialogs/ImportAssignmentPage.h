#pragma once

// Last page of the delimited-text import wizard: one row per column of the file with its
// title and its cell of the first imported line, and the field the column is read into,
// chosen among the fields the structure type offers ("(not imported)" first); a title line
// whose titles name fields fills the columns that carry none yet. Finish stores the
// wizard's settings, and is refused with a message while no column gives the task names.
#include "controls/VelmoraxPropertyPage.h"

#include <QList>

class CImportTextSheet;
class CVelmoraxListCtrlExt;

class CImportAssignmentPage : public CVelmoraxPropertyPage
{
public:
    static constexpr int nTemplateId = 20477;
    enum { IDC_LIST = 17651 };
    enum { nColumnNumber = 0, nColumnTitle = 1, nColumnSample = 2, nColumnField = 3 };

    explicit CImportAssignmentPage(CImportTextSheet* pSheet);

    bool OnSetActive() override;
    bool OnWizardFinish() override;

    CVelmoraxListCtrlExt* GetList() const { return m_pList; }
    // Rebuilds the rows from the sheet's lines and settings.
    void LoadItems();

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;

private:
    void BuildColumns();
    void OnListChange();

    CImportTextSheet* m_pImportSheet;
    CVelmoraxListCtrlExt* m_pList = nullptr;
    QList<quint32> m_arrOffered;
};
