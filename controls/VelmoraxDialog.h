#pragma once

#include "controls/Resize.h"
#include "platform/ui/WindowTimers.h"

#include <QDialog>
#include <QIcon>

class QAbstractButton;

// Base of every dialog: built from its template in the resource module, resizable by
// anchors (CResize, minimum size = size at initialisation), with the program's dialog
// icon, a help target per dialog and the unattended mode of the self-tests, in which
// timer 888 ends the dialog after g_nTestModeDialogDelayMs (2 s) with OK while g_nTestModeDialogOk counts down, then
// with Cancel.
//
// Commands keep their numeric ids: a click on a button with a control id, Escape and the
// window's Close (as IDCANCEL) and the window message WM_COMMAND all reach OnCmdMsg.
// DoModal runs the dialog and returns the id it ended with, or -1 when it could not be built.
class CVelmoraxDialog : public QDialog, public CResize
{
public:
    static constexpr unsigned kTestModeTimerId = 888;
    static constexpr unsigned kTestModeTimerMs = 2000;
    static constexpr int kIconId = 22200;
    static constexpr int kHelpCommandId = 15239;
    static constexpr unsigned kRefreshItemRectsMessage = 1134; // WM_USER + 110

    CVelmoraxDialog(int nTemplateId, QWidget* pParent, int nHelpId = -1);
    ~CVelmoraxDialog() override;

    virtual qint64 DoModal();
    // Builds the dialog from its template and initialises it without entering the modal
    // loop; once only. False when the template cannot be loaded.
    bool Create();
    // Ends the dialog with the answer the modal loop returns.
    void EndDialog(int nResult);
    bool IsEnded() const { return m_bEnded; }
    int GetEndResult() const { return m_nEndResult; }

    // Opens the help target named by the help string id; -1 means no help. A missing or
    // empty target is reported with message 26631.
    virtual void ShowHelp();
    // The same for any help string id (pages and sheets use it).
    static void OpenHelpTarget(int nHelpId);
    int GetHelpId() const { return m_nHelpId; }
    void SetHelpId(int nHelpId) { m_nHelpId = nHelpId; }
    int GetTemplateId() const { return m_nTemplateId; }

    // Handles a command with its notification code; true when handled.
    virtual bool OnCmdMsg(int nId, int nCode);
    // Window timer handler, called with the timer's id.
    virtual void OnTimer(unsigned nId);

    void SetTimer(unsigned nId, unsigned nElapseMs) { m_timers.SetTimer(nId, nElapseMs); }
    bool KillTimer(unsigned nId) { return m_timers.KillTimer(nId); }
    bool IsTimerActive(unsigned nId) const { return m_timers.IsActive(nId); }
    int GetTimerInterval(unsigned nId) const { return m_timers.GetInterval(nId); }

    QWidget* GetDlgItem(int nId) const;
    const QIcon& GetDialogIcon() const { return m_iconDialog; }

    // Enter and Escape of the dialog: the commands IDOK and IDCANCEL.
    void accept() override;
    void reject() override;

protected:
    // Runs once the controls exist: anchors, icon, unattended timer. Returns true when the
    // framework should give the focus to the first control.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Routes the button's clicks to OnCmdMsg with its control id.
    void ConnectButton(QAbstractButton* pButton);

    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    int m_nTemplateId;
    int m_nHelpId;
    QIcon m_iconDialog;
    CWindowTimers m_timers;
    bool m_bCreated = false;
    bool m_bEnded = false;
    int m_nEndResult = 0;
};
