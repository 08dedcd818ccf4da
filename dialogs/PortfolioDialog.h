#pragma once

// The portfolio dialog of a pool from a file: the project files and folders of a portfolio
// file (kpp), which the user adds to and removes from. It opens with the entries of its file
// (m_strFileName; a missing or unreadable file gives an empty list): the folders first, each
// with the projects found below it, then the project files, then the entries that name
// nothing (kept as they stand in the file until removed). OK writes the file, the folders
// and then the project files, asking for a file name when none is set, but only while the
// pool does not come from the integration server; afterwards the file name and the projects
// (the files of the folders, then the listed files that exist) are readable.
#include "controls/VelmoraxDialog.h"

#include <QString>
#include <QStringList>

class QTreeWidget;

class CPortfolioDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20017;
    enum {
        IDC_ENTRIES = 17560,
        IDC_FILE_NAME = 17561,
        IDC_ADD_PROJECT = 17562,
        IDC_ADD_FOLDER = 17563,
        IDC_REMOVE = 17564,
    };
    // The kinds of the list's top-level items (item data).
    enum { nKindFolder, nKindProject, nKindMissing, nKindFolderProject };
    // The program's file dialog kind of project files and of portfolio files.
    static constexpr int nFileKindProject = 0;
    static constexpr int nFileKindPortfolio = 11;
    // "The file "%s" could not be written."
    static constexpr int nIdsNotWritten = 34669;

    explicit CPortfolioDialog(QWidget* pParent = nullptr);
    ~CPortfolioDialog() override;

    // The portfolio file: set before the dialog opens; after OK the file written.
    QString m_strFileName;

    // After OK: the projects of the portfolio (empty when none).
    const QStringList& GetProjects() const { return m_listProjects; }
    // The entries as the file holds them: folders, and project files with the missing ones.
    const QStringList& GetFolders() const { return m_listFolders; }
    const QStringList& GetFiles() const { return m_listFiles; }
    QTreeWidget* GetEntries() const { return m_pEntries; }

    // Adds a project file or a folder unless the list holds it; false when it did.
    bool AddProject(const QString& strPath);
    bool AddFolder(const QString& strPath);
    // Removes the selected top-level entries.
    void RemoveSelected();

    // The projects the entries bring: every project below each folder, then each listed
    // file that exists, each once.
    static QStringList CollectProjects(const QStringList& listFolders, const QStringList& listFiles);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCmdMsg(int nId, int nCode) override;
    // The unattended mode's OK goes the way of the OK button, so that the file is written
    // and the projects are readable; when that does not end the dialog, it is cancelled.
    void OnTimer(unsigned nId) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void LoadEntries();
    void FillEntries();
    void UpdateButtons();
    void OnAddProject();
    void OnAddFolder();
    // The folder the add dialogs start in: the portfolio file's, else the projects' folder.
    QString GetStartFolder() const;

    QTreeWidget* m_pEntries = nullptr;
    QStringList m_listFolders;
    QStringList m_listFiles;
    QStringList m_listProjects;
};
