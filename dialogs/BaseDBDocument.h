#pragma once

// The mix-in of the document lists of the server's document management (the documents
// dialog and page): the edited copy of the current element's documents, the element, the
// list with its description field and Delete button, and the drop target through which
// files dragged from other programs become pending uploads. The list owner derives from it,
// sets the element (SetElement), binds its controls (AttachList) when its window is built
// and refills the list with Load. Every change is made in the document array only. Not
// owned: the document array and the controls.
#include "dialogs/DmsDropTarget.h"

#include <QString>
#include <QStringList>

#include <functional>

class CArrayDBDocument;
class CDmsDocument;
class QLineEdit;
class QTreeWidget;
class QWidget;

class CBaseDBDocument
{
public:
    static constexpr unsigned nIdsNotOnServer = 25876;
    enum { nColumnName, nColumnDescription, nColumnSize, nColumnCreated, nColumnUser, nColumnCount };

    CBaseDBDocument();
    virtual ~CBaseDBDocument();
    CBaseDBDocument(const CBaseDBDocument&) = delete;
    CBaseDBDocument& operator=(const CBaseDBDocument&) = delete;

    // The files Add offers; the file dialog unless a test sets it.
    static std::function<QStringList(QWidget*)> s_chooseFiles;

    // The element whose documents the lists edit: its document array (the edited copy), its
    // UUID, the server project (-1 while the project is not stored on the server) and the
    // folder that takes new documents (-1 for none).
    void SetElement(CArrayDBDocument* pDocuments, const QString& strUuid, int nProjectId, int nFolderId);
    // Binds the owner's list (its columns and the drop target are set up here), the
    // description edit and the Delete button; pOwner parents the file dialog of Add.
    void AttachList(QWidget* pOwner, QTreeWidget* pList, QLineEdit* pDescription, QWidget* pDelete);
    QTreeWidget* GetList() const { return m_pList; }

    // Adds the local file as a pending upload of the current element: a record with id -1,
    // the file's path and name, the element's UUID, project and folder. Message 25876 and
    // false when the project is not stored on the server (or no element is set). With
    // bLoad the lists are refilled at once.
    bool AddDocument(const QString& strPath, bool bLoad = false);
    // Refills the list from the document array; the selected record stays selected, else
    // the last row is.
    virtual void Load();
    // Adds the chosen files; removes the selected record; changes its description (also as
    // the description field is typed).
    void OnAdd();
    void OnDelete();
    void SetDescription(const QString& strText);
    CDmsDocument* GetSelected() const;

    CDmsDropTarget m_dropTarget;

protected:
    CArrayDBDocument* m_pDocuments = nullptr;
    QString m_strUuid;
    int m_nProjectId = -1;
    int m_nFolderId = -1;

private:
    void OnSelect();

    QWidget* m_pOwner = nullptr;
    QTreeWidget* m_pList = nullptr;
    QLineEdit* m_pDescription = nullptr;
    QWidget* m_pDelete = nullptr;
    bool m_bFilling = false;
};
