#pragma once

#include <QString>

#include <vector>

// The user's layout of the ribbon: the categories in order, each shown or hidden and maybe
// renamed, with its panels in order, each shown or hidden and maybe renamed, and the user's
// own panels with their commands. Categories and panels are named by stable keys that the
// ribbon gives them when they are built (CRibbonCategory::GetCustomizeKey,
// CRibbonPanel::GetCustomizeKey); the user's panels have keys "*1", "*2", ... A name left
// empty is the default name. The customisation pages edit a copy of this record; the ribbon
// applies it (CRibbonBar::SetCustomization) and saves it with its state as one text.
//
// Every edit checks its indexes and returns false (changing nothing) when it does not apply:
// only the user's panels take commands or can be removed, and a panel holds a command once.
class CRibbonCustomization
{
public:
    struct SPanel {
        QString strKey;
        QString strDefaultName;
        QString strName; // empty: the default name
        bool bShown = true;
        bool bCustom = false;
        std::vector<unsigned> listCommands; // the user's panels only
        QString GetDisplayName() const { return strName.isEmpty() ? strDefaultName : strName; }
        bool operator==(const SPanel& other) const;
    };
    struct SCategory {
        QString strKey;
        QString strDefaultName;
        QString strName;
        bool bShown = true;
        bool bContext = false;
        std::vector<SPanel> panels;
        QString GetDisplayName() const { return strName.isEmpty() ? strDefaultName : strName; }
        bool operator==(const SCategory& other) const;
    };

    CRibbonCustomization();
    ~CRibbonCustomization();

    const std::vector<SCategory>& GetCategories() const { return m_categories; }
    std::vector<SCategory>& GetCategories() { return m_categories; }
    int GetCategoryCount() const { return int(m_categories.size()); }
    int GetPanelCount(int nCategory) const;
    const SCategory* GetCategory(int nCategory) const;
    const SPanel* GetPanel(int nCategory, int nPanel) const;
    int FindCategory(const QString& strKey) const;
    int FindPanel(int nCategory, const QString& strKey) const;

    bool MoveCategory(int nCategory, int nNewIndex);
    bool ShowCategory(int nCategory, bool bShow);
    // An empty name, or the default name, gives the default name back.
    bool RenameCategory(int nCategory, const QString& strName);
    bool MovePanel(int nCategory, int nPanel, int nNewIndex);
    bool ShowPanel(int nCategory, int nPanel, bool bShow);
    bool RenamePanel(int nCategory, int nPanel, const QString& strName);
    // A new user's panel at nIndex (-1: the end); its index, or -1.
    int AddCustomPanel(int nCategory, const QString& strName, int nIndex = -1);
    bool RemovePanel(int nCategory, int nPanel);
    bool AddCommand(int nCategory, int nPanel, unsigned nId, int nIndex = -1);
    bool RemoveCommand(int nCategory, int nPanel, int nCommand);
    bool MoveCommand(int nCategory, int nPanel, int nCommand, int nNewIndex);

    // The text kept with the ribbon's state (JSON): keys, changed names, shown flags, the
    // user's panels with their commands; default names are not written.
    QString SaveText() const;
    // Reads a saved text; false (and no change) when it is not one.
    bool LoadText(const QString& strText);

    // The layout of a saved customisation over the ribbon's defaults: the saved categories
    // and panels that the defaults still have, in the saved order and with the saved names
    // and flags, the user's panels, then what the defaults have and the saved text does not
    // know, in the default order. Default names always come from the defaults.
    static CRibbonCustomization Merge(const CRibbonCustomization& defaults, const CRibbonCustomization& saved);

    bool operator==(const CRibbonCustomization& other) const { return m_categories == other.m_categories; }

private:
    SPanel* EditablePanel(int nCategory, int nPanel);
    QString NextCustomKey() const;

    std::vector<SCategory> m_categories;
};
