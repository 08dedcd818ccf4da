#pragma once

// The progress display of long operations in the main frame's status bar. An owner makes
// one for the duration of the operation and hands it to the model code as its progress
// interface. After the show delay (500 ms; 0 shows at once) a percentage pane (32899) and a
// progress bar (32890) are added to the status bar's main area, the bar min(free width,
// 300) pixels wide; with less than 20 pixels free nothing is shown. The end of the object
// (or Close / RemovePanes) takes them away again.
//
// The operation holds the user-interface thread: until the panes are shown, every report
// runs the program timers that are due (CProgramTimers::DispatchDue), its own show timer
// among them; there is no nested event loop. While any display is open the frame's
// auto-save tick does nothing (IsLongOperationOpen).
//
// An owner whose work can stop (AllowCancel) gets a Cancel button (32898) beside the bar,
// which narrows to leave the button its room. While the button shows, the reports and cancel
// checks of every shown display (work nested in the run too) let the event loop run every
// 50 ms, so the window repaints and the button (or Esc) is seen; every other input is
// dropped meanwhile (CProgressInputGuard), and network sockets wait.
//
// A display for work that only reads the project (KeepWindowPainted: a save, an export)
// lets the event loop run at each report that moves its shown bar (CBusyWindowPump): the
// window repaints, and the user's input given meanwhile is dropped.
//
// A display opened while another's panes show (work nested in work) shares the panes: they
// show its percentage until it ends, then the outer one's again, with the outer one's Cancel
// button; the panes go when the last shown display ends.
//
// The caption and the message are texts an owner may set; the status bar shows neither.
#include "BaseCalss/document/MainFrameLink.h"
#include "BaseCalss/document/ProgressAtOnce.h"
#include "BaseCalss/document/ProgressKeepsPainted.h"
#include "BaseCalss/pool/ProgressCancel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

class CBusyWindowPump;
class CMainFrame;
class QWidget;
class CWindowTimers;

class CMainProgressBar : public CDocumentProgress,
                         public CProgressAtOnce,
                         public CProgressCancel,
                         public CProgressKeepsPainted
{
public:
    static constexpr unsigned nIdPanePercent = 32899;
    static constexpr unsigned nIdProgressBar = 32890;
    static constexpr unsigned nIdCancelButton = 32898;
    static constexpr int nIdsCancel = 25297;
    static constexpr int nIdsCancelTip = 25298;
    static constexpr int nPumpIntervalMs = 50;
    static constexpr int nDefaultShowDelayMs = 500;
    static constexpr int nMinFreeWidth = 20;
    static constexpr int nMaxBarWidth = 300;
    static constexpr int nBarHeight = 22;
    static constexpr unsigned nTimerShow = 1;
    static constexpr unsigned nTimerStep = 2;

    // Called at the start of every SetProgress with the display and the percentage.
    using ProgressHook = void (*)(CMainProgressBar* pProgress, int nPercent);
    static ProgressHook SetProgressHook(ProgressHook pHook);
    static ProgressHook GetProgressHook();

    // With bCreate the display finds the frame and starts its show delay at once; without
    // it the owner sets the delay and the texts first and calls Create itself.
    explicit CMainProgressBar(const QString& strCaption = QString(), const QString& strMessage = QString(),
                              int nShowDelayMs = nDefaultShowDelayMs, bool bCreate = true);
    ~CMainProgressBar() override;
    CMainProgressBar(const CMainProgressBar&) = delete;
    CMainProgressBar& operator=(const CMainProgressBar&) = delete;

    // Finds the main frame and makes the timers; false without a frame.
    bool Create();
    void SetProgress(int nPercent);
    int GetProgress() const { return m_nPercent; }
    void ShowPanes();
    void RemovePanes();
    void OnTimer(unsigned nId);

    // The stepping timer: every tick advances the percentage by 1 up to the target.
    void SetTargetPercentage(int nTarget) { m_nTarget = nTarget; }
    int GetTargetPercentage() const { return m_nTarget; }
    void StartStepping(unsigned nElapseMs);

    void SetShowDelay(int nMs) { m_nShowDelayMs = nMs; }
    int GetShowDelay() const { return m_nShowDelayMs; }
    void SetCaption(const QString& strText) { m_strCaption = strText; }
    void SetMessage(const QString& strText) { m_strMessage = strText; }
    const QString& GetCaption() const { return m_strCaption; }
    const QString& GetMessage() const { return m_strMessage; }
    bool IsCreated() const { return m_bCreated; }
    bool ArePanesShown() const { return m_bPanesShown; }
    bool IsTimerActive(unsigned nId) const;

    // Whether a display is open anywhere (from creation until Close or the end).
    static bool IsLongOperationOpen() { return s_nOpen > 0; }

    // CDocumentProgress.
    int GetPos() const override { return GetProgress(); }
    void SetPos(int nPos) override { SetProgress(nPos); }
    void Close() override;
    // CProgressCancel.
    void AllowCancel() override;
    bool IsCancelled() const override;
    bool IsCancellable() const { return m_bCancellable; }
    // The Cancel button, while shown.
    QWidget* GetCancelButton() const;
    // CProgressKeepsPainted. Not for a display opened inside another (an MCP call's busy
    // state): the outer work holds the thread.
    void KeepWindowPainted() override { m_bKeepPainted = s_nOpen == 1; }
    // CProgressAtOnce.
    void ShowNow() override { ShowPanes(); }

private:
    void UpdatePanes(int nPercent);
    // Shows the Cancel button while a shown display's work can stop, and only then.
    void UpdateCancelButton();
    static void CancelShown();
    // Lets the event loop run when the last run is 50 ms ago (the first time at once).
    void PumpEvents();
    void LeaveOpenCount();

    static inline int s_nOpen = 0;

    QString m_strCaption;
    QString m_strMessage;
    int m_nPercent = 0;
    int m_nTarget = 0;
    int m_nShowDelayMs;
    bool m_bPanesShown = false;
    bool m_bCreated = false;
    bool m_bCounted = true;
    bool m_bCancellable = false;
    bool m_bCancelled = false;
    bool m_bPumping = false;
    QElapsedTimer m_pumped;
    QPointer<CMainFrame> m_pFrame;
    std::unique_ptr<CWindowTimers> m_pTimers;
    bool m_bKeepPainted = false;
    std::unique_ptr<CBusyWindowPump> m_pPump;
};
