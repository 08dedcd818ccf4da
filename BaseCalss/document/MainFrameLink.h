#pragma once

// The main frame and the application shell as the document reaches them: the caption, the
// time-zoom slider, the progress bar of long updates, the review and feedback dialogs, the
// shell's "open" and the stored review time. The main frame implements it and registers
// itself at start-up (SetMainFrameLink); tests use a recording implementation. Without a
// frame these steps do nothing (no window exists).
#include "BaseCalss/pool/ProgressPosition.h"

#include <QString>
#include <QtGlobal>

#include <memory>

// The frame's progress bar (CMainProgressBar): shown only once the work has lasted 500 ms;
// Close restores the status bar when it was shown.
class CDocumentProgress : public CProgressPosition
{
public:
    virtual void Close() = 0;
};

class CMainFrameLink
{
public:
    // Results of the review dialog (dialog resource 20100).
    static constexpr int nReviewRate = 15355;
    static constexpr int nReviewFeedback = 15356;
    static constexpr int nReviewLater = 15357;
    static constexpr int nReviewClosed = 2;

    virtual ~CMainFrameLink() = default;

    // The ribbon bar recomputes its layout, so that the caption shows the new title.
    virtual void RecalcCaption(const QString& strTitle) = 0;
    // The framework's recent-file list takes the path (or server document reference).
    virtual void AddToRecentFileList(const QString& strPath) = 0;
    // The time-zoom slider and zoom button show the level 0-21.
    virtual void UpdateZoomTimeSlider(int nLevel) = 0;
    // The bar shows its title and text (either may be empty) beside the percentage.
    virtual std::unique_ptr<CDocumentProgress> CreateProgressBar(const QString& strTitle = QString(),
                                                                 const QString& strText = QString()) = 0;
    // Modal dialogs of the review prompt; the feedback dialog answers true on OK.
    virtual int ShowReviewDialog() = 0;
    virtual bool ShowFeedbackDialog(QString& strName, QString& strEmail, QString& strNotes) = 0;
    // The shell's "open" verb; the result as the system gives it (32 or less: failure).
    virtual qint64 ShellOpen(const QString& strTarget) = 0;
    // The per-user value "NextReview".
    virtual void WriteNextReviewTime(qint64 timeNext) = 0;
    // The ribbon's context of the saved-view type (category 28015) built again for the
    // underlying view type under the new name, shown, and the frame redrawn.
    // Message 1120 posted to the frame: the status bar names the pool source in use.
    virtual void PostStartupPoolStatus() {}
    // The pool in use is read again from its source (always when bForce, else when it changed).
    virtual bool ReloadResourcePoolFile(bool bForce)
    {
        (void)bForce;
        return true;
    }
    // The program-wide portfolio is loaded again (without its check when bNoCheck).
    virtual void ReloadGlobalPortfolio(bool bNoCheck) { (void)bNoCheck; }
    // A short note in the status bar's information pane (what a command has done).
    virtual void SetInformationText(const QString& strText) { (void)strText; }
    virtual void FavoritContextRename(int nTypeControlBase, const QString& strName)
    {
        (void)nTypeControlBase;
        (void)strName;
    }
};

// The registered frame, not owned; nullptr while none is registered.
CMainFrameLink* GetMainFrameLink();
CMainFrameLink* SetMainFrameLink(CMainFrameLink* pFrame);
