#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class CRibbonBar;
class QHBoxLayout;
class QMenu;
class QToolButton;

// The Quick Access Toolbar of the ribbon: small buttons for ribbon commands, in the user's
// order. The program gives the default state (commands in order, each shown or not); the
// user adds and removes commands (from an element's context menu or the toolbar's own menu)
// and reorders them; until the first change the default state is in force. The state reads
// and writes as one text ("id:1,id:0,..." in order, 1 = shown). The buttons are made from
// the ribbon's elements of the same ids (hidden elements included), so they follow update-UI
// like the elements. Owned by the ribbon bar.
class CRibbonQuickAccessToolBar : public QWidget
{
public:
    struct SItem {
        unsigned nId;
        bool bShown;
        bool operator==(const SItem&) const = default;
    };

    CRibbonQuickAccessToolBar(CRibbonBar* pBar, QWidget* pParent);
    ~CRibbonQuickAccessToolBar() override;

    void SetDefaultState(const std::vector<SItem>& listItems);
    const std::vector<SItem>& GetDefaultState() const { return m_listDefault; }
    const std::vector<SItem>& GetItems() const { return m_listItems; }
    // The commands shown, in order.
    std::vector<unsigned> GetCommands() const;
    bool IsCustomized() const { return m_bCustomized; }

    // Shows the command (appended when it is not in the list); false when the ribbon has no
    // element with the id or it is shown already.
    bool Add(unsigned nId);
    // Hides the command; false when it is not shown.
    bool Remove(unsigned nId);
    // Moves a shown command to a position among the shown commands; false when not shown.
    bool Move(unsigned nId, int nNewIndex);
    void ResetToDefault();
    // Shows exactly these commands in this order (what the customisation page sets): ids of
    // no element, 0 and repeats are left out; the default commands not among them stay in
    // the list unshown. The same commands as the default state give the default state back.
    void SetCommands(const std::vector<unsigned>& listIds);
    // The commands the default state shows, in order.
    std::vector<unsigned> GetDefaultCommands() const;

    QString SaveText() const;
    // Reads a saved text; false (and no change) when it holds no valid entry.
    bool LoadText(const QString& strText);

    // Makes the buttons again (after elements were added to the ribbon).
    void Rebuild();
    QToolButton* GetButton(unsigned nId) const;
    QToolButton* GetCustomizeButton() const { return m_pCustomizeButton; }
    // The toolbar's own menu: the default commands with ticks, customise, minimise.
    void FillCustomizeMenu(QMenu* pMenu);

private:
    void Changed();

    CRibbonBar* m_pBar;
    QHBoxLayout* m_pLayout;
    QToolButton* m_pCustomizeButton;
    std::vector<SItem> m_listDefault;
    std::vector<SItem> m_listItems;
    std::vector<std::pair<unsigned, QToolButton*>> m_buttons;
    bool m_bCustomized = false;
};
