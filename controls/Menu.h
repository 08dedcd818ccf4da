#pragma once

#include <QPoint>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QObject;

// A menu of the resource module as a QMenu tree. A menu resource is the file
// "menus/<id>.xml" of the module:
//   <menu>
//     <popup text="&amp;View">                     (a submenu; GetSubMenu counts these and items)
//       <item id="32772" text="&amp;Gantt&#9;F5" checked="1" disabled="1"/>
//       <item id="32773" textId="25922"/>          (text from the string table)
//       <separator/>
//     </popup>
//   </menu>
// Every item's action carries its command id; a chosen item reaches its target as the
// message WM_COMMAND with the id, as a menu's choice reaches its owner window.
class CMenu
{
public:
    // TrackPopupMenu: return the chosen id instead of sending it.
    static constexpr unsigned TPM_RETURNCMD = 0x0100;

    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // From the resource module; false when it does not hold the menu or it does not read.
    bool LoadMenu(unsigned nId);
    bool LoadMenuFile(const QString& strPath);
    // From the XML text; a failure leaves the menu empty and names the line in *pError.
    bool LoadMenuXml(const QByteArray& xml, QString* pError = nullptr);
    void DestroyMenu();

    // The top level of the menu (its popups and items), nullptr before a load.
    QMenu* GetMenu() const { return m_pRoot.get(); }
    int GetMenuItemCount() const;
    // The submenu at a position of the top level, nullptr for an item or a separator.
    QMenu* GetSubMenu(int nPos) const;
    // The command id at a position: -1 for a submenu, 0 for a separator or a bad position.
    int GetMenuItemID(int nPos) const;

    // The innermost menu of the tree that holds the command, nullptr when none does.
    static QMenu* FindMenuWithCommand(QMenu* pMenu, int nCommandId);
    // The command's action anywhere in the tree, nullptr when none.
    static QAction* FindCommand(QMenu* pMenu, int nCommandId);
    // The command id of an action; 0 when it has none.
    static int GetCommandId(const QAction* pAction);
    // An item made at run time (favourites, report lists) at the end of a menu.
    static QAction* AppendMenu(QMenu* pMenu, int nCommandId, const QString& strText);
    // Removes every item of the command from the menu's own level; false when none was there.
    static bool RemoveMenu(QMenu* pMenu, int nCommandId);

    bool EnableMenuItem(int nCommandId, bool bEnable);
    bool CheckMenuItem(int nCommandId, bool bCheck);
    bool SetMenuItemText(int nCommandId, const QString& strText);

    // Shows the menu at a global point and waits for a choice. The chosen id is sent to
    // the target as WM_COMMAND (when there is a target) and returned with TPM_RETURNCMD;
    // 0 when the menu closed without a choice.
    static int TrackPopupMenu(QMenu* pMenu, unsigned nFlags, const QPoint& pointGlobal, QObject* pTarget);
    // Delivers a chosen command to the target (TrackPopupMenu's last step).
    static void DispatchCommand(int nCommandId, QObject* pTarget);
    // Lets every item of the tree, when triggered, send its id to the target (menus kept
    // open in a menu bar or a button).
    static void ConnectCommands(QMenu* pMenu, QObject* pTarget);

private:
    std::unique_ptr<QMenu> m_pRoot;
};
