#pragma once

// The folder and project browser of the integration server, for opening and for saving:
// the client's folders as a tree, the projects (or templates) of the chosen folder as a
// list with their version and lock holder, and, when asked for, the versions of the chosen
// project for opening two of them side by side. Six flags shape it:
//   1 open mode (with the project label and the read-only choice),
//   2 a new project is saved (save mode),
//   3 only a folder is chosen,
//   4 the versions of the chosen project are shown,
//   5 templates instead of projects,
//   6 the read-only choice is offered.
// After OK the choice is readable and the settings FolderId, TypeLock and Plan of the
// dialog hold the folder, the lock type and the baselines choice.
#include "controls/VelmoraxDialog.h"

#include <QString>

#include <optional>

class CXmlNode;
class QTreeWidget;
class QTreeWidgetItem;

class CDBFolderDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20013;
    static constexpr int nHelpId = 21903;
    enum {
        IDC_FOLDERS = 17277,
        IDC_PROJECTS = 17278,
        IDC_PROJECTS_TEXT = 15272,
        IDC_READ_ONLY = 15269,
        IDC_VERSIONS = 18065,
        IDC_VERSIONS_TEXT = 17490,
        IDC_COMPARE = 17491,
        IDC_NO_LOCK = 17492,
        IDC_PLANS = 17493,
        IDC_NAME = 17494,
        IDC_NAME_TEXT = 17495,
    };
    enum { nColumnName, nColumnVersion, nColumnChanged, nColumnLocked, nColumnCount };
    enum { nColumnVersionId, nColumnVersionDate, nColumnVersionUser, nColumnVersionNotes, nColumnVersionCount };

    CDBFolderDialog(bool bOpen, bool bNewProject, bool bFolderOnly, bool bVersions, bool bTemplates, bool bOption,
                    const std::optional<QString>& name = std::nullopt, QWidget* pParent = nullptr);
    ~CDBFolderDialog() override;

    // The project to select when the list shows it (save mode: the project being saved).
    QString m_strUuid;

    // The window title the flags choose.
    static QString GetTitle(bool bOpen, bool bNewProject, bool bFolderOnly, bool bTemplates);

    // The choice after OK.
    int GetFolderId() const { return m_nFolderId; }
    int GetProjectId() const { return m_nProjectId; }
    int GetVersionId() const { return m_nVersionId; }
    const QString& GetName() const { return m_strName; }
    // Two versions chosen for a comparison (the newer shown as the project), else -1.
    int GetVersionA() const { return m_nVersionA; }
    int GetVersionB() const { return m_nVersionB; }
    bool GetReadOnly() const { return m_bReadOnlyChosen; }

    QTreeWidget* GetFolders() const { return m_pFolders; }
    QTreeWidget* GetProjects() const { return m_pProjects; }
    QTreeWidget* GetVersions() const { return m_pVersions; }
    // Selects the folder or project with the id; false when the tree has none.
    bool SelectFolder(int nFolderId);
    bool SelectProject(int nProjectId);

    bool OnCmdMsg(int nId, int nCode) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void LoadFolders();
    void AddFolders(const CXmlNode& element, QTreeWidgetItem* pParent);
    void OnSelectFolder();
    void OnSelectProject();
    void UpdateOk();

    bool m_bOpen;
    bool m_bNewProject;
    bool m_bFolderOnly;
    bool m_bShowVersions;
    bool m_bTemplates;
    bool m_bOption;
    std::optional<QString> m_name;

    QTreeWidget* m_pFolders = nullptr;
    QTreeWidget* m_pProjects = nullptr;
    QTreeWidget* m_pVersions = nullptr;
    int m_nFolderId = -1;
    int m_nProjectId = -1;
    int m_nVersionId = -1;
    int m_nVersionA = -1;
    int m_nVersionB = -1;
    bool m_bReadOnlyChosen = false;
    QString m_strName;
};
