#pragma once

// The window side of the document's server dialogs: the server folder dialog
// (CDBFolderDialog) for a save and an implode, the explode list (CDBExplodeDialog), the
// version notes, the cross-project links (CDBLinksDialog), the project's documents
// (CDBDocumentDialog), the time sheets (CTimeSheetDialog) and the hand-over of a result to a
// new instance. The open commands of server projects, templates and portfolios choose their
// document here too, and the properties panel its global server portfolio.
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
    static constexpr unsigned nIdOpenPortfolio = 11504;
    static constexpr unsigned nIdOpenCombine = 11505;
    static constexpr unsigned nIdOpenCombineOption = 11501;
    static constexpr unsigned nIdOpenPortfolioWithTestCase = 11318;
    // The new portfolio command with the server's pool (not an open command of its own).
    static constexpr unsigned nIdNewPortfolio = 11086;
    static constexpr unsigned arrOpenCommands[] = {
        nIdOpenProject,   nIdOpenNewFromTemplate, nIdOpenTemplate,      nIdOpenWithTestCase,
        nIdOpenPortfolio, nIdOpenCombine,         nIdOpenCombineOption, nIdOpenPortfolioWithTestCase};
    // The server document reference the folder dialog (projects, templates) or the portfolio
    // dialog (portfolios, combinations) of the open command chooses, logging in first when
    // needed; empty when cancelled.
    static QString ChooseServerDocument(QWidget* pParent, unsigned nCommand);
    // The global portfolio's server portfolio: the portfolio dialog with every flag clear;
    // false when cancelled.
    static bool ChooseServerPortfolio(QWidget* pParent, int& nPortfolioId, QString& strName);

private:
    static QString ChooseServerPortfolioDocument(QWidget* pParent, unsigned nCommand);

    QWidget* m_pParent;
    std::function<bool(const QString&)> m_startInstance;
    CServerDocumentDialogs* m_pPrevious;
};
