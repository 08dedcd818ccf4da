#pragma once

// The explode dialog: where each subproject of a server project goes when the project is
// split into one server project per subproject. The subprojects are listed with their
// target folder and an optional subfolder below it; choosing a folder in the client's folder
// tree, or typing a subfolder name, sets it for every selected subproject. The name of the
// new combined portfolio comes preset with the project's name. OK is offered once every
// subproject has a folder and the name is not empty; the list then holds the choice.
#include "BaseCalss/document/ServerDocumentDialogs.h"
#include "controls/VelmoraxDialog.h"

class CXmlNode;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CDBExplodeDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20015;
    enum {
        IDC_ENTRIES = 17540,
        IDC_FOLDERS = 17541,
        IDC_SUBFOLDER = 17542,
        IDC_NAME = 17543,
    };
    enum { nColumnProject, nColumnFolder, nColumnSubfolder, nColumnCount };

    CDBExplodeDialog(SExplodeList& list, QWidget* pParent = nullptr);
    ~CDBExplodeDialog() override;

    QTreeWidget* GetEntries() const { return m_pEntries; }
    QTreeWidget* GetFolders() const { return m_pFolders; }
    QLineEdit* GetSubfolderEdit() const { return m_pSubfolder; }
    QLineEdit* GetNameEdit() const { return m_pName; }
    // Selects the folder with the id in the tree (and so sets it for the selected
    // subprojects); false when the tree has none.
    bool SelectFolder(int nFolderId);
    // The folder path shown for a folder id ("Projekte / Bau"); empty when unknown.
    QString GetFolderPath(int nFolderId) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    struct SChoice {
        int nFolderId = -1;
        QString strSubfolder;
    };

    void LoadFolders();
    void OnSelectEntries();
    void OnSelectFolder();
    void OnEditSubfolder();
    void ShowEntry(int nIndex);
    void UpdateOk();

    SExplodeList& m_list;
    QList<SChoice> m_choices;
    QTreeWidget* m_pEntries = nullptr;
    QTreeWidget* m_pFolders = nullptr;
    QLineEdit* m_pSubfolder = nullptr;
    QLineEdit* m_pName = nullptr;
    // Set while the controls follow the selected subproject, so that nothing is assigned.
    bool m_bFollowing = false;
};
