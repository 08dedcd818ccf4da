#pragma once

// The mix-in of the document lists of the server's document management (the documents
// dialog and page): the edited copy of the current element's documents, the element, and
// the drop target through which files dragged from other programs become pending uploads.
// The list owner derives from it, sets the element (SetElement) and registers the drop
// target on its list window when it opens. Not owned: the document array.
#include "dialogs/DmsDropTarget.h"

#include <QString>

class CArrayDBDocument;

class CBaseDBDocument
{
public:
    static constexpr unsigned nIdsNotOnServer = 25876;

    CBaseDBDocument();
    virtual ~CBaseDBDocument();
    CBaseDBDocument(const CBaseDBDocument&) = delete;
    CBaseDBDocument& operator=(const CBaseDBDocument&) = delete;

    // The element whose documents the lists edit: its document array (the edited copy), its
    // UUID, the server project (-1 while the project is not stored on the server) and the
    // folder that takes new documents (-1 for none).
    void SetElement(CArrayDBDocument* pDocuments, const QString& strUuid, int nProjectId, int nFolderId);

    // Adds the local file as a pending upload of the current element: a record with id -1,
    // the file's path and name, the element's UUID, project and folder. Message 25876 and
    // false when the project is not stored on the server (or no element is set). With
    // bLoad the lists are refilled at once.
    bool AddDocument(const QString& strPath, bool bLoad = false);
    // Refills the folder tree and the document list; the list window's own.
    virtual void Load() {}

    CDmsDropTarget m_dropTarget;

protected:
    CArrayDBDocument* m_pDocuments = nullptr;
    QString m_strUuid;
    int m_nProjectId = -1;
    int m_nFolderId = -1;
};
