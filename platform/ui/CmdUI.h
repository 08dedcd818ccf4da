#pragma once

// One update-UI request for one command id. The update pass routes CN_UPDATE_COMMAND_UI
// with the CCmdUI to the command targets; the first target that maps the id says what the
// element should show (enabled, ticked, radio, text). Only what the handler set is applied,
// and CCmdUIElement writes a value to its widget only when it differs from what is shown.
// A command without an update handler is enabled when some target handles the command and
// disabled otherwise (for elements that ask for that, as menus and buttons do).

#include <QString>

#include <optional>

class CCmdTarget;

class CCmdUI
{
public:
    explicit CCmdUI(unsigned nId);
    virtual ~CCmdUI();

    unsigned GetId() const { return m_nId; }

    void Enable(bool bOn = true);
    // 0 unticked, 1 ticked, 2 indeterminate.
    void SetCheck(int nCheck = 1);
    // A radio tick: ticked with the round mark of one of a group.
    void SetRadio(bool bOn = true);
    void SetText(const QString& strText);

    // What the handler asked for; empty when it did not touch that aspect.
    const std::optional<bool>& GetEnabled() const { return m_enabled; }
    const std::optional<int>& GetCheck() const { return m_check; }
    bool IsRadio() const { return m_bRadio; }
    const std::optional<QString>& GetText() const { return m_text; }

    // Routes the request through the target. With bDisableIfNoHandler an id that no update
    // handler served is enabled exactly when the target has a command handler for it.
    // True when an update handler served the request.
    bool DoUpdate(CCmdTarget* pTarget, bool bDisableIfNoHandler);

    // True when the target's update handler for the id greys it: such a command is not run,
    // whichever way it comes (menu, key, ribbon, posted WM_COMMAND). An id without an update
    // handler is never refused here.
    static bool IsDisabled(CCmdTarget* pTarget, unsigned nId);

private:
    unsigned m_nId;
    std::optional<bool> m_enabled;
    std::optional<int> m_check;
    bool m_bRadio = false;
    std::optional<QString> m_text;
};
