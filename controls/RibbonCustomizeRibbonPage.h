#pragma once

#include "controls/RibbonCommandListChooser.h"
#include "controls/RibbonCustomization.h"
#include "controls/VelmoraxPropertyPage.h"

#include <vector>

class CRibbonBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The property page that customises the ribbon: the command chooser on the left and, on the
// right, a tree of the categories with their panels (and the commands of the user's panels),
// each with a check box that shows or hides it. Up and Down move the selected category,
// panel or command; New Group adds a user's panel after the selected panel (or at the end of
// the selected category); Rename edits the selected name in place; Add puts the chosen
// command on the selected user's panel, Remove takes a command or a user's panel away; Reset
// gives the ribbon's own layout back. The page edits a copy (CRibbonCustomization) taken when
// it is built and gives it to the ribbon when the sheet is closed with OK or applied (only
// when it changed). The owner may add extra command lists before the page is shown
// (AddCustomCategory). Hosted by any property sheet.
class CRibbonCustomizeRibbonPage : public CVelmoraxPropertyPage
{
public:
    explicit CRibbonCustomizeRibbonPage(CRibbonBar* pBar);
    ~CRibbonCustomizeRibbonPage() override;

    void AddCustomCategory(const QString& strCaption, const std::vector<unsigned>& listIds);

    CRibbonCommandListChooser* GetChooser() const { return m_pChooser; }
    QTreeWidget* GetTree() const { return m_pTree; }
    const CRibbonCustomization& GetLayout() const { return m_layout; }

    // The selection in the tree: category, panel (-1 none) and command (-1 none).
    bool Select(int nCategory, int nPanel = -1, int nCommand = -1);
    void GetSelection(int& nCategory, int& nPanel, int& nCommand) const;
    // The tree's item of a category, panel or command; nullptr when there is none.
    QTreeWidgetItem* FindItem(int nCategory, int nPanel = -1, int nCommand = -1) const;

    // The edits on the selection (the buttons and check boxes run them); false when nothing
    // changed.
    bool MoveSelected(int nStep);
    bool ShowSelected(bool bShow);
    bool RenameSelected(const QString& strName);
    bool AddPanel();
    bool AddChosenCommand();
    bool RemoveSelected();
    void ResetToDefault();

    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    void FillTree();
    void Changed();
    void UpdateButtons();
    void OnItemChanged(QTreeWidgetItem* pItem);
    QString ContextNameOf(const QString& strCategoryKey) const;

    CRibbonBar* m_pBar;
    std::vector<CRibbonCommandListChooser::SList> m_listExtra;
    CRibbonCustomization m_layout;
    CRibbonCommandListChooser* m_pChooser = nullptr;
    QTreeWidget* m_pTree = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pUp = nullptr;
    QPushButton* m_pDown = nullptr;
    QPushButton* m_pNewPanel = nullptr;
    QPushButton* m_pRename = nullptr;
    QPushButton* m_pReset = nullptr;
    bool m_bFilling = false;
    bool m_bChanged = false;
};
