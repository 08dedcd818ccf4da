#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class CRibbonBar;
class QComboBox;
class QListWidget;

// The command chooser of the customisation pages: a box of command lists and the commands
// of the chosen list, each under its text and with its small image. The lists are the extra
// ones the owner gives (caption and command ids, in the order given), then one per category
// of the ribbon with the commands of its panels (a group's buttons one by one, not the items
// of menus). Ids that no element of the ribbon carries are not listed. Owned by its page.
class CRibbonCommandListChooser : public QWidget
{
public:
    struct SList {
        QString strCaption;
        std::vector<unsigned> listIds;
    };

    CRibbonCommandListChooser(CRibbonBar* pBar, QWidget* pParent);
    ~CRibbonCommandListChooser() override;

    // Makes the lists again: the extra lists, then the categories'; the first is chosen.
    void SetLists(const std::vector<SList>& listExtra);
    int GetListCount() const { return int(m_lists.size()); }
    QString GetListCaption(int nIndex) const;
    void SelectList(int nIndex);
    int GetSelectedList() const { return m_nSelected; }
    // The commands shown for the chosen list, in order.
    std::vector<unsigned> GetShownCommands() const;
    bool SelectCommand(unsigned nId);
    // The chosen command, 0 for none.
    unsigned GetSelectedCommand() const;

    QComboBox* GetListBox() const { return m_pListBox; }
    QListWidget* GetCommandList() const { return m_pCommands; }

    // Called when a command is double-clicked (the page adds it).
    std::function<void(unsigned)> m_onActivated;

private:
    void FillCommands();

    CRibbonBar* m_pBar;
    QComboBox* m_pListBox;
    QListWidget* m_pCommands;
    std::vector<SList> m_lists;
    int m_nSelected = -1;
};
