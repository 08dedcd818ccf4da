#pragma once

// Lists the saved views of a project (a copy the caller made) and lets the user rename,
// delete and reorder them (template 20086). The saved view being shown can be renamed and
// moved but not deleted; deleted copies are deleted at once. OK puts the array into the
// order of the rows; the caller applies it to the document. The dialog never touches the
// document.
#include "controls/VelmoraxDialog.h"

#include <QString>

class CArrFavorit;
class CFavorit;
class CVelmoraxListCtrlExt;

class CCustomControlManageDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20086;
    static constexpr int nHelpId = 21954;
    static constexpr unsigned nIdsCurrent = 31609;
    enum {
        IDC_LIST = 17311,
        IDC_RENAME = 15267,
        IDC_DELETE = 15270,
        IDC_UP = 15297,
        IDC_DOWN = 15298,
        IDC_HELP = 15239
    };

    CCustomControlManageDialog(CArrFavorit& arrFavorit, const CFavorit* pCurrent, QWidget* pParent = nullptr);
    ~CCustomControlManageDialog() override;

    CArrFavorit& m_arrFavorit;
    const CFavorit* m_pCurrent;

    CVelmoraxListCtrlExt* GetList() const { return m_pList; }
    void LoadList();
    void OnRename();
    void OnDelete();
    void OnMove(int nStep);
    bool OnCmdMsg(int nId, int nCode) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool event(QEvent* pEvent) override;
    // Asks for a new name (the name dialog); true on OK.
    virtual bool AskName(QString& strName);

private:
    void OnSelectionChanged();
    void EnableButtons(bool bRename, bool bDelete, bool bUp, bool bDown);
    CFavorit* RowFavorit(int nRow) const;

    CVelmoraxListCtrlExt* m_pList = nullptr;
};
