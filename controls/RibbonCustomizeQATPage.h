#pragma once

#include "controls/RibbonCommandListChooser.h"
#include "controls/VelmoraxPropertyPage.h"

#include <vector>

class CRibbonBar;
class QListWidget;
class QPushButton;

// The property page that customises the ribbon's Quick Access Toolbar: the command chooser
// on the left, the toolbar's commands on the right; Add puts the chosen command on the
// toolbar (after the selected one, else at the end), Remove takes the selected one off, Up
// and Down move it, Reset gives the default commands back. The page edits a copy of the
// toolbar's commands, taken when it is built, and sets them on the toolbar when the sheet is
// closed with OK or applied (only when they changed). The owner may add extra command lists
// before the page is shown (AddCustomCategory). Hosted by any property sheet.
class CRibbonCustomizeQATPage : public CVelmoraxPropertyPage
{
public:
    explicit CRibbonCustomizeQATPage(CRibbonBar* pBar);
    ~CRibbonCustomizeQATPage() override;

    // An extra command list, listed before the categories, in the order added.
    void AddCustomCategory(const QString& strCaption, const std::vector<unsigned>& listIds);

    CRibbonCommandListChooser* GetChooser() const { return m_pChooser; }
    QListWidget* GetToolBarList() const { return m_pToolBarList; }
    // The toolbar's commands as the page has them now.
    const std::vector<unsigned>& GetCommands() const { return m_listCommands; }
    int GetSelectedIndex() const;
    void SelectIndex(int nIndex);

    // The edits (the buttons run them); false when nothing changed.
    bool AddCommand(unsigned nId, int nIndex = -1);
    bool RemoveCommand(int nIndex);
    bool MoveCommand(int nIndex, int nNewIndex);
    void ResetToDefault();

    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    void FillToolBarList(int nSelect);
    void UpdateButtons();

    CRibbonBar* m_pBar;
    std::vector<CRibbonCommandListChooser::SList> m_listExtra;
    std::vector<unsigned> m_listCommands;
    CRibbonCommandListChooser* m_pChooser = nullptr;
    QListWidget* m_pToolBarList = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pUp = nullptr;
    QPushButton* m_pDown = nullptr;
    QPushButton* m_pReset = nullptr;
    bool m_bChanged = false;
};
