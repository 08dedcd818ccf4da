#pragma once

// The application's step of the command routing: the commands that concern the process
// rather than the open document (new, open by file kind, about, exit, reset of the
// settings), and the program's
// file dialog, which the document's saves use as well (it registers itself as the
// document's file dialogs for its lifetime).
//
// The program keeps one document per process: an open goes into this window only while
// the document is empty (IsCurrentDocumentEmpty), else the file is handed to a new
// process. The new-document command always starts a new process.
#include "BaseCalss/document/DocumentFileDialogs.h"
#include "platform/ui/CmdTarget.h"

#include <QString>

#include <functional>

class CKalmoroDoc;
class CKalmoroDocManager;
class CRecentFileAndURLList;
class QWidget;

class CKalmoroAppCommands : public CCmdTarget, public CDocumentFileDialogs
{
public:
    static constexpr unsigned nIdFileNew = 57600;
    static constexpr unsigned nIdFileOpen = 57601;
    static constexpr unsigned nIdAppAbout = 57664;
    static constexpr unsigned nIdAppExit = 57665;
    static constexpr unsigned nIdResetSettings = 11304;
    // The recent files 1-16 (the frame's recent-file list, newest first).
    static constexpr unsigned nIdFirstRecentFile = 57616;
    static constexpr unsigned nRecentFileCommands = 16;
    // The portfolio dialog of a file pool: its projects opened as a portfolio.
    static constexpr unsigned nIdPortfolioDialog = 11285;
    // The help and web addresses: commands 11298-11301 open the texts 24795-24798.
    static constexpr unsigned nIdFirstHelpAddress = 11298;
    static constexpr unsigned nIdsFirstHelpAddress = 24795;
    static constexpr unsigned nHelpAddressCount = 4;
    static constexpr unsigned nIdsAbout = 29090;
    static constexpr unsigned nIdsAppTitle = 24900;
    // File dialog flags beyond CFileDialog's own.
    static constexpr unsigned OFN_HIDEREADONLY = 0x4;
    static constexpr unsigned OFN_PATHMUSTEXIST = 0x800;

    // Starts a new process of the program with the path (none: an empty project).
    using InstanceStarter = std::function<bool(const QString& strPath)>;

    CKalmoroAppCommands(CKalmoroDocManager* pDocManager, InstanceStarter startNewInstance);
    ~CKalmoroAppCommands() override;
    CKalmoroAppCommands(const CKalmoroAppCommands&) = delete;
    CKalmoroAppCommands& operator=(const CKalmoroAppCommands&) = delete;

    // True when the document may be replaced in this window: unchanged, and either a file
    // project without a path or a server document without project and portfolio.
    bool IsCurrentDocumentEmpty() const;
    // A new document nobody changed (false for none).
    static bool IsDocumentEmpty(const CKalmoroDoc* pDoc);
    // The program's file dialog for a file kind (0 project, 1 template, 2 project XML, 3 MS
    // Project XML, 4 GAEB, 8 ARPS, 9 text, 11 portfolio, 12 test case): IDOK with the
    // chosen path in strPath, else IDCANCEL.
    int OpenFileDialog(QString& strPath, unsigned nFlags, bool bOpen, int nKind);
    // Asks for a file of the kind and opens it here or in a new process, with the
    // hand-over kind (13: the dialog's kind).
    void OpenWithDialog(int nKind, int nHandOver);
    // The open commands of server documents: the server's folder dialog chooses the
    // reference, opened here when the document is empty, else in a new instance.
    void OpenServerDocument(unsigned nCommand);
    // Opens a recent file, here or in a new process; an entry that does not open here
    // leaves the list. False for an index past the list's entries.
    bool OpenRecentFile(int nIndex);
    // Opens a path here when the document is empty, else in a new process.
    void OpenHereOrNew(const QString& strPath);

    // The dialog's filter in the program's form, its default extension and its folder.
    static QString GetFilter(int nKind, bool bOpen);
    static QString GetDefaultExtension(int nKind);
    // A project's dialogs start in the open project's folder when it has a file, else
    // in the folder chosen last in this run, else in the projects setting.
    static QString GetInitialFolder(int nKind, bool bOpen, const CKalmoroDoc* pDoc = nullptr);
    // The folder of the document's file; empty for a project without a local file.
    static QString GetDocumentFolder(const CKalmoroDoc* pDoc);
    // The name an export of the document proposes: its file's name without the extension,
    // else the project's name; characters no file name holds become "_".
    static QString GetExportName(const CKalmoroDoc* pDoc);
    // The project and portfolio folders chosen in this run are forgotten.
    static void ForgetFolders();

    // CDocumentFileDialogs: the save dialog of the document's saves, the template dialog
    // (CQPTDialog) of a project read from a template file and the portfolio dialog.
    bool PromptSaveFileName(int nKind, QString& strPath) override;
    bool ShowTemplateDialog(CPack* pMainPack) override;
    bool ShowPortfolioDialog(const QString& strPath, QStringList& listProjects) override;

private:
    CKalmoroDoc* GetDocument() const;
    CRecentFileAndURLList* GetRecentFiles() const;
    QWidget* GetFrameWidget() const;
    // 11285: the portfolio dialog for a new portfolio file; after OK with at least one
    // project the file opens as a portfolio, here or in a new process.
    void OnPortfolioDialog();
    void OnAppAbout();
    void OnAppExit();
    // Hands the help or web address nIndex (0-3) to the desktop through the frame.
    static void OpenHelpAddress(unsigned nIndex);
    // Deletes the user's settings keys, keeps the frame from writing them back, starts a
    // fresh process and closes this one.
    void OnResetSettings();

    CKalmoroDocManager* m_pDocManager;
    InstanceStarter m_startNewInstance;
    CDocumentFileDialogs* m_pPrevious;
};
