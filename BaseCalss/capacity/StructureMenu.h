#pragma once

#include <QList>
#include <QString>

// A menu as data: the structure menu of a resource view is filled here and turned into a
// window menu by the view. An item is a command (id and text) or a submenu (text and items).
class CStructureMenuItem
{
public:
    int m_nCommand = 0; // 0 for a submenu
    QString m_strText;
    QList<CStructureMenuItem> m_items;

    bool IsSubmenu() const { return m_nCommand == 0; }
};

class CStructureMenu
{
public:
    QList<CStructureMenuItem> m_items;

    // The list that holds the command (in this menu or a submenu) and its index there;
    // false when no item carries the id.
    bool FindCommand(int nCommand, QList<CStructureMenuItem>*& pList, qsizetype& nIndex);
};
