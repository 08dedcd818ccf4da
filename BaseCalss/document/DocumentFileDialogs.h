#pragma once

// The dialogs that opening and saving documents ask: the program's file dialog for saving,
// the project-template dialog and the portfolio dialog. The main frame implements them and
// registers itself at start-up (SetDocumentFileDialogs); tests use a recording
// implementation. Without a registered implementation every dialog counts as cancelled.
#include <QString>
#include <QStringList>

class CPack;

class CDocumentFileDialogs
{
public:
    virtual ~CDocumentFileDialogs() = default;

    // The save dialog for the document kind (the file dialog's kind numbers), starting with
    // strPath (a proposed name without extension, or a full path); it requires an existing
    // folder and hides the read-only box. True on OK with the chosen path in strPath.
    virtual bool PromptSaveFileName(int nKind, QString& strPath) = 0;
    // The template dialog for a project just read from a template file: true on OK.
    virtual bool ShowTemplateDialog(CPack* pMainPack) = 0;
    // The portfolio dialog for the portfolio file strPath: true on OK with its project
    // files in listProjects.
    virtual bool ShowPortfolioDialog(const QString& strPath, QStringList& listProjects) = 0;
};

// The registered dialogs, not owned; nullptr while none are registered.
CDocumentFileDialogs* GetDocumentFileDialogs();
CDocumentFileDialogs* SetDocumentFileDialogs(CDocumentFileDialogs* pDialogs);
