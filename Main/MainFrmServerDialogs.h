#pragma once

// The window side of the document's server dialogs: the server folder dialog
// (CDBFolderDialog) for a save, an implode and the folder of an explode, the version notes,
// the cross-project links (CDBLinksDialog), the project's documents (CDBDocumentDialog),
// the time sheets (CTimeSheetDialog) and the hand-over of a result to a new instance. The
// open commands of server projects and templates choose their document here too.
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
    bool ShowLinksDialog(CPack* pMainPack, CArrayLink& arrLinks, CLinkStates& states) override;
    bool ShowDocumentsDialog(CPack* pMainPack, CArrayDBDocument& arrDocuments) override;
    bool ShowExplodeDialog(CPack* pProject, SExplodeList& list) override;
    bool ShowImplodeFolderDialog(int& nFolderId) override;
    void ShowTimeSheetDialog(CPack* pPack) override;
    void StartNewInstance(const QString& strReference) override;
    void CloseMainWindow() override;

    // The open commands of server documents.
    static constexpr unsigned nIdOpenProject = 11500;
    static constexpr unsigned nIdOpenNewFromTemplate = 11440;
    static constexpr unsigned nIdOpenTemplate = 11442;
    static constexpr unsigned nIdOpenWithTestCase = 11317;
    static constexpr unsigned arrOpenCommands[] = {nIdOpenProject, nIdOpenNewFromTemplate, nIdOpenTemplate,
                                                   nIdOpenWithTestCase};
    // The server document reference the folder dialog of the open command chooses (logging
    // in first when needed); empty when cancelled.
    static QString ChooseServerDocument(QWidget* pParent, unsigned nCommand);

private:
    QWidget* m_pParent;
    std::function<bool(const QString&)> m_startInstance;
    CServerDocumentDialogs* m_pPrevious;
};
