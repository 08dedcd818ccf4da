#pragma once

// Chooses which columns of a list control are shown and in which order: one row per column
// with a show tick, moved up and down, or put back into the natural order. The first column
// stays first and shown. OK writes visibility and order into the list control.
#include "controls/VelmoraxDialog.h"

class CIconEditListCtrlExt;
class CImageList;
class CVelmoraxListCtrlExt;

class COptionListDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20091;
    static constexpr int nHelpId = 21627;
    enum { IDC_LIST = 17301, IDC_UP = 15297, IDC_DOWN = 15298, IDC_NATURAL = 15254, IDC_HELP = 15239 };

    COptionListDialog();
    ~COptionListDialog() override;

    CVelmoraxListCtrlExt* m_pList = nullptr;

    // Runs the dialog over the list control; true on OK. The list panes call it through
    // their column command.
    static bool Run(CVelmoraxListCtrlExt* pList);

    CIconEditListCtrlExt* GetRows() const { return m_pRows; }
    void LoadItems(bool bNatural);
    void SetShown(int nValue);
    void MoveRow(int nStep);
    bool OnCmdMsg(int nId, int nCode) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void UpdateButtons();

    CIconEditListCtrlExt* m_pRows = nullptr;
    CImageList* m_pImages = nullptr;
};
