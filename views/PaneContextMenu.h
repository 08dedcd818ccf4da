#pragma once

// The right-click menu of the panes: menu 22210 of the resource module, of which one submenu
// is shown, chosen by what the press hit (task, pack, link, group, a selection in the
// machine tables) or else by the pane's own menu index. The task submenu is completed from
// the model: the progress captions, the split points, the tasks whose start lies inside the
// task (split at their start), the incoming and outgoing links (delete one); the group
// submenu lists the group's tasks (detach one). The menu itself changes nothing: its
// commands reach the main view's command routing, whose handlers rebuild the same lists
// (CollectSplitConflicts, the task's link lists) to find what an id names.
//
// The object owns the loaded menu; the shown submenu lives as long as the object.
#include "controls/Menu.h"

#include <QList>
#include <QString>

class CBase;
class CIncompatibl;
class CPack;
class CSerial;
class CTask;
class QMenu;

class CPaneContextMenu
{
public:
    static constexpr unsigned nMenuId = 22210;
    // Submenus chosen by the hit.
    static constexpr int nSubMenuTask = 0;
    static constexpr int nSubMenuPack = 1;
    static constexpr int nSubMenuSerial = 2;
    static constexpr int nSubMenuIncompatibl = 3;
    static constexpr int nSubMenuSelection = 17;
    // Entries filled here.
    static constexpr int nIdProgressSplit = 10740;
    static constexpr int nIdProgressControl = 10750;
    static constexpr int nIdIncompatiblTaskFirst = 12000;
    static constexpr int nMaxIncompatiblTasks = 999;
    static constexpr int nIdSplitTimeFirst = 13000;
    static constexpr int nIdSplitConflictFirst = 13100;
    static constexpr int nMaxSplitEntries = 99;
    static constexpr int nIdEntranceSerialFirst = 15000;
    static constexpr int nIdExitSerialFirst = 15050;
    // Fifty each: the handlers own 15000-15049 and 15050-15099; 15100 is a saved view's id.
    static constexpr int nMaxSerialEntries = 50;
    // Texts.
    static constexpr unsigned nIdsSplitEntry = 25920;
    static constexpr unsigned nIdsProgressSplit = 25921;
    static constexpr unsigned nIdsProgressControl = 25922;
    static constexpr unsigned nIdsEntranceSerial = 26620;
    static constexpr unsigned nIdsExitSerial = 26621;

    struct SHits {
        CTask* pTask = nullptr;
        CPack* pPack = nullptr;
        CSerial* pSerial = nullptr;
        CIncompatibl* pIncompatibl = nullptr;
    };

    CPaneContextMenu();
    ~CPaneContextMenu();

    // Loads the menu and returns the submenu for the hits, filled; nullptr when the resource
    // or the submenu is missing.
    QMenu* Build(const CBase& base, int nPaneKind, int nMenuIndex, const SHits& hits);
    const CMenu& GetMenu() const { return m_menu; }

    // The submenu index for the hits (first match wins).
    static int ChooseSubMenu(const CBase& base, int nPaneKind, int nMenuIndex, const SHits& hits);
    // A share as "v %": v rounded to two decimals, but the whole percent below 100 while the
    // share is still below 1 (0.99996 shows as "99 %").
    static QString FormatPercent(double dShare);
    // The status date the progress entries use: the main pack's, or that of the parent's
    // project when the main pack is inserted below one that is neither a portfolio nor a
    // combined project.
    static qint64 GetStatusDate(const CBase& base);
    // Tasks other than the task whose start lies strictly inside it and that use a resource
    // of the task (in a resource table pane: any resource of the table's kind), at most 99,
    // in the project's order.
    static QList<CTask*> CollectSplitConflicts(const CBase& base, const CTask& task, int nPaneKind);
    // The resource kind a resource table pane shows; -1 for the other panes.
    static int GetResourceKindOfPane(int nPaneKind);

private:
    void FillTask(QMenu* pSubMenu, const CBase& base, int nPaneKind, CTask& task);
    void FillIncompatibl(QMenu* pSubMenu, const CIncompatibl& group);

    CMenu m_menu;
};
