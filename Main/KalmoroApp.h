#pragma once

// The application: brings the program up in a fixed order (InitInstance), runs the event
// loop and takes everything down again (ExitInstance). One object per process, made by
// main(). Between the two it pre-translates a few global keys (an event filter on the
// application): Ctrl+F11 and Ctrl+F12 set the main window to 1920 x 1080 and 1024 x 768,
// Ctrl with the keypad's plus and minus and Ctrl+0 post the view's zoom commands, F2 posts
// the grid edit 1154, and Enter inside the properties panel posts its apply (1072) and,
// when the settings say so, its hide (1079).
//
// Instances: the program keeps one document per process. StartNewInstance hands a document
// to a new process of the program: the hand-over kind (g_nSourceHandOver) is written into
// the shared block "Kalmoro.source", which this process keeps open, and the program is
// started with the quoted path; the new process reads the kind when its shell command
// opens the file.
#include "BaseCalss/document/StartupService.h"
#include "BaseCalss/files/MemMapFile.h"
#include "Main/KalmoroDocManager.h"
#include "Main/KalmoroDocTemplate.h"
#include "Main/MainFrmServerDialogs.h"
#include "Main/MainServerLoginUi.h"
#include "controls/VelmoraxImageList.h"
#include "foundation/RecentFileAndURLList.h"
#include "platform/NamedMutex.h"
#include "platform/ui/CmdTarget.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class CKalmoroAppCommands;
class CMainFrame;
class CStartProgressWindow;
class CVelmCommandLineInfo;

// The program's shared 16 x 16 image list (image resource 15208).
extern CVelmoraxImageList g_imageList;

class CKalmoroApp : public QObject, public CCmdTarget
{
public:
    static constexpr unsigned nIdImageList = 15208;
    static constexpr unsigned nMsgEditCell = 1154;
    static constexpr unsigned nMsgSaveChange = 1072;
    static constexpr unsigned nMsgHideSuperDialog = 1079;

    CKalmoroApp();
    ~CKalmoroApp() override;

    // The start, arguments without the program name; false ends the program before the
    // event loop (ExitInstance still runs).
    bool InitInstance(const QStringList& listArguments);
    // The end: the exit code (the replayed test case's result in self-test mode).
    int ExitInstance(int nFrameworkCode);

    // Runs the command line's shell command: opens its file (reading the hand-over kind a
    // starting instance left) or makes a new document. False when no main window results.
    // A large project's open shows the start window (CStartProgressWindow) until the first
    // picture.
    bool ProcessShellCommand(CVelmCommandLineInfo& commandLine);
    // The main frame's first picture: the view's posted rows built, the start window gone,
    // then the frame painted as the window system exposes it.
    void PaintFirstPicture();
    // The start window while it is open, else null.
    CStartProgressWindow* GetStartWindow() const { return m_pStartWindow.get(); }
    // Hands a document to a new process of the program (see above); false when the
    // process could not be started.
    bool StartNewInstance(const QString& strPath);
    // The offer to recover auto-saved backups at start (KalmoroAppRecovery.cpp): only the
    // instance that holds the recovery mutex asks, and only about backups no running
    // instance holds; Yes opens them in turn (the last stays open), No deletes them.
    void RecoverAutoSaveFiles();
    static constexpr unsigned nIdsRecoverBackups = 25973;
    // Writes g_nSourceHandOver into the hand-over block, which stays open.
    bool WriteHandOver();
    // Reads the hand-over kind left by the instance that started this one into
    // g_nSourceHandOver; false when there is none.
    static bool ReadHandOver();
    void CloseHandOver() { m_handOver.Close(); }

    CMainFrame* GetMainFrame() const { return m_template.GetFrame(); }
    CKalmoroDocTemplate& GetTemplate() { return m_template; }
    CKalmoroDocManager& GetDocManager() { return m_docManager; }
    CStartupService& GetStartupService() { return m_startup; }
    CRecentFileAndURLList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    void AddToRecentFileList(const QString& strPath);

    // Lets the application see every key first (the pre-translation above).
    void InstallKeyFilter();

    // The display scale from the screen's dots per inch (both factors), traced.
    static void LoadWindowPlacementDpi();
    // The short date format of the user's locale ("dd.MM.yyyy" style).
    static QString LocaleShortDateFormat();
    // The server connection, default folders and pool-file setting read, and the server
    // client prepared from them: pool, document and lock requests reach the server after it.
    static void LoadConnection(CStartupService& startup);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool PreTranslateKey(QObject* pWatched, int nKey, Qt::KeyboardModifiers modifiers);

    CStartupService m_startup;
    CKalmoroDocTemplate m_template;
    CKalmoroDocManager m_docManager;
    std::unique_ptr<CRecentFileAndURLList> m_pRecentFileList;
    CMemMapFile m_handOver;
    // Held from the recovery offer to the end of the process.
    CNamedMutex m_recoveryMutex;
    // The application's step of the frame's command routing.
    std::unique_ptr<CKalmoroAppCommands> m_pCommands;
    std::unique_ptr<CMainServerDocumentDialogs> m_pServerDialogs;
    // The login and client dialogs of the server session, from the pool load at start on.
    std::unique_ptr<CMainServerLoginUi> m_pLoginUi;
    const QEvent* m_pLastKey = nullptr;
    QPointer<QWidget> m_pLastKeyReceiver;
    std::unique_ptr<CStartProgressWindow> m_pStartWindow;
};
