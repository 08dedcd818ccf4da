#pragma once

// Command routing and update-UI of one frame window.
//
// Routing: Execute(id) hands the command to the view, the document, the frame and the
// application in this order (each through its OnCmdMsg hook); the first target that maps
// the id handles it. Notify() does the same for control notifications. The router's own
// map (it is a CCmdTarget too) comes last.
//
// Elements: BindAction / BindButton connect a widget to its command id (the id is also kept
// in the widget's "cmdId" property) and register it for update-UI; BindMenu routes the
// menu's actions that carry a command id and updates them right before the menu opens;
// AddElement takes any other element (status panes, ribbon elements).
//
// Update-UI: RequestUpdateUI() marks the elements stale; every command, user input and
// window message does so too. One update pass runs right before the event loop blocks,
// however many requests came in; UpdateUI() runs one at once (tests use it). A pass asks
// the targets for every element and writes only what changed.
//
// Targets are not owned; whoever sets one clears it (SetTarget(kind, nullptr)) before the
// target goes away.

#include "platform/ui/CmdTarget.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class CCmdUIElement;
class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;
class QPoint;

constexpr const char* kCmdIdProperty = "cmdId";

// The command id a widget or action carries; 0 when none.
unsigned GetCommandId(const QObject* pObject);
void SetCommandId(QObject* pObject, unsigned nId);

class CCommandRouter : public QObject, public CCmdTarget
{
public:
    enum ETarget { targetView, targetDocument, targetFrame, targetApplication, targetCount };

    explicit CCommandRouter(QObject* pParent = nullptr);
    ~CCommandRouter() override;

    void SetTarget(ETarget target, CCmdTarget* pTarget);
    CCmdTarget* GetTarget(ETarget target) const { return m_targets[target]; }

    bool OnCmdMsg(unsigned nId, int nCode, void* pExtra, bool bProbe) override;

    // Runs a command; true when some target handled it. A command its update handler greys
    // is not run (false).
    bool Execute(unsigned nId);
    // A control notification: WM_COMMAND with the control id and the code.
    bool Notify(unsigned nId, int nCode);
    // A WM_NOTIFY notification; its handler may set the result.
    bool Notify(const NMHDR& header, qintptr* pResult);

    void AddElement(std::unique_ptr<CCmdUIElement> pElement);
    void BindAction(QAction* pAction, unsigned nId);
    void BindButton(QAbstractButton* pButton, unsigned nId);
    void BindMenu(QMenu* pMenu);
    // The frame's menu bar: every menu on it, and every menu added to it later, is bound.
    void BindMenuBar(QMenuBar* pMenuBar);
    // A context menu of the frame: bound, then shown at the global point without waiting
    // (the chosen command is routed when the user picks it).
    void PopupMenu(QMenu* pMenu, const QPoint& pointGlobal);
    // Updates the actions of one menu now (the router does it before the menu shows).
    void UpdateMenu(QMenu* pMenu);

    void RequestUpdateUI() { m_bUpdatePending = true; }
    bool IsUpdatePending() const { return m_bUpdatePending; }
    // One update pass over every element now; returns the number of values written.
    int UpdateUI();
    // Passes run so far (for tests of the coalescing).
    int GetUpdatePassCount() const { return m_nUpdatePasses; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnAboutToBlock();
    void PruneElements();

    CCmdTarget* m_targets[targetCount] = {};
    std::vector<std::unique_ptr<CCmdUIElement>> m_elements;
    std::vector<QPointer<QMenuBar>> m_menuBars;
    bool m_bUpdatePending = true;
    bool m_bInUpdate = false;
    int m_nUpdatePasses = 0;
};
