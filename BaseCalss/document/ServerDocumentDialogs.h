#pragma once

// The dialogs of the document's server commands: the server folder dialog of a save, the
// version notes, the cross-project links and stored documents of the open project, the
// explode list, the target folder of an implode and the time-sheet dialog. The main frame
// implements them and registers itself at start-up (SetServerDocumentDialogs); tests use a
// recording implementation. Without a registered implementation every dialog counts as
// cancelled.
#include <QHash>
#include <QList>
#include <QString>

class CArrayDBDocument;
class CArrayLink;
class CPack;
class CSerial;

// The state of each cross-project link the links dialog touched (a link it did not touch
// is unchanged); OK sends exactly these links to the server.
using CLinkStates = QHash<const CSerial*, int>;

// Where a server save goes, as the folder dialog answers it: a folder for a new project, or
// an existing project (with the version the edit is based on); the lock type chosen.
struct SServerSaveTarget {
    int nFolderId = -1;
    int nProjectId = -1;
    int nVersionId = -1;
    int nTypeLock = 0;
};

// One direct sub-pack of a project to explode and where its server project goes.
struct SExplodeEntry {
    CPack* pPack = nullptr;
    int nFolderId = -1;         // the chosen folder
    QString strSubfolder;       // a folder below it to use or create; empty: none
    int nResolvedFolderId = -1; // the folder the project is stored in
    int nProjectId = -1;        // the new server project
};

struct SExplodeList {
    QList<SExplodeEntry> listEntries;
    QString strPortfolioName; // the new combined portfolio
};

class CServerDocumentDialogs
{
public:
    // Modes of the folder dialog of a save.
    static constexpr int nFolderSave = 0;
    static constexpr int nFolderNewProject = 1;
    static constexpr int nFolderTemplate = 2;

    // States of a cross-project link in the links dialog.
    static constexpr int nLinkUnchanged = 0;
    static constexpr int nLinkChanged = 1;
    static constexpr int nLinkDeleted = 2;

    virtual ~CServerDocumentDialogs() = default;

    // The server folder dialog in save mode for the project of the UUID; true on OK.
    virtual bool ShowSaveFolderDialog(int nMode, const QString& strUuid, SServerSaveTarget& target) = 0;
    // The version notes; false when cancelled (the notes then stay empty).
    virtual bool ShowVersionNotesDialog(QString& strNotes) = 0;
    // The links dialog edits the main pack's cross-project links in place and records the
    // state of each link it changed or deleted; true on OK.
    virtual bool ShowLinksDialog(CPack* pMainPack, CArrayLink& arrLinks, CLinkStates& states) = 0;
    // The documents dialog edits the copy of the document list; true on OK.
    virtual bool ShowDocumentsDialog(CPack* pMainPack, CArrayDBDocument& arrDocuments) = 0;
    // The explode dialog fills the folders and the portfolio name; true on OK.
    virtual bool ShowExplodeDialog(CPack* pProject, SExplodeList& list) = 0;
    // The folder dialog for the project an implode creates; true on OK with the folder.
    virtual bool ShowImplodeFolderDialog(int& nFolderId) = 0;
    // The time-sheet dialog on the pack.
    virtual void ShowTimeSheetDialog(CPack* pPack) = 0;
    // The result of a split or merge: the server document reference opened in a new
    // instance of the program; then the main window closes.
    virtual void StartNewInstance(const QString& strReference) = 0;
    virtual void CloseMainWindow() = 0;
};

// The registered dialogs, not owned; nullptr while none are registered.
CServerDocumentDialogs* GetServerDocumentDialogs();
CServerDocumentDialogs* SetServerDocumentDialogs(CServerDocumentDialogs* pDialogs);
