#pragma once

// The window side of the document's server dialogs: a chooser over the client's server
// folders (and their projects) for a save, an implode and the folders of an explode, the
// version notes, the project's documents (CDBDocumentDialog) and the hand-over of a result
// to a new instance. The links and time-sheet dialogs are not part of this window yet: they
// answer as cancelled.
#include "BaseCalss/document/ServerDocumentDialogs.h"

#include <functional>

class QWidget;

class CMainServerDocumentDialogs : public CServerDocumentDialogs
{
public:
    // pParent: the main window; startInstance opens a path in a new instance of the program.
    CMainServerDocumentDialogs(QWidget* pParent, std::function<bool(const QString&)> startInstance);
    ~CMainServerDocumentDialogs() override;

    bool ShowSaveFolderDialog(int nMode, const QString& strUuid, SServerSaveTarget& target) override;
    bool ShowVersionNotesDialog(QString& strNotes) override;
    bool ShowLinksDialog(CPack* pMainPack, CArrayLink& arrLinks) override;
    bool ShowDocumentsDialog(CPack* pMainPack, CArrayDBDocument& arrDocuments) override;
    bool ShowExplodeDialog(CPack* pProject, SExplodeList& list) override;
    bool ShowImplodeFolderDialog(int& nFolderId) override;
    void ShowTimeSheetDialog(CPack* pPack) override;
    void StartNewInstance(const QString& strReference) override;
    void CloseMainWindow() override;

    // The folder (or, with bProjects, a project with its version) the user picks from the
    // client's server folders; false when cancelled.
    bool ChooseFolder(const QString& strTitle, bool bProjects, int& nFolderId, int& nProjectId, int& nVersionId);

private:
    QWidget* m_pParent;
    std::function<bool(const QString&)> m_startInstance;
    CServerDocumentDialogs* m_pPrevious;
};
