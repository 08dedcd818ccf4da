#pragma once

#include <QString>
#include <QtGlobal>

// A document of the server's document management attached to one project element (the
// project, a subproject or a task) by that element's UUID; the same record stands for a
// local file that waits to be uploaded (m_strLocalFile set). A plain record; the element's
// CArrayDBDocument owns it.
class CDmsDocument
{
public:
    CDmsDocument() = default;
    CDmsDocument(const CDmsDocument& other) = default;
    CDmsDocument& operator=(const CDmsDocument& other) = default;
    ~CDmsDocument() = default;

    // True when any of the eleven fields differs; texts compare case-sensitively.
    bool operator!=(const CDmsDocument& other) const;
    bool operator==(const CDmsDocument& other) const { return !(*this != other); }

    qint32 m_nId = -1;        // server id; -1 while not stored
    qint32 m_nProjectId = -1; // server id of the owning project; -1 when not set
    qint32 m_nFolderId = -1;  // document-management folder; -1 when none
    QString m_strParentUuid;  // UUID of the element the document is attached to
    QString m_strName;        // file name
    QString m_strDescription;
    qint64 m_nFileSize = 0;   // bytes
    qint64 m_timeCreated = 0; // seconds since 1970; 0 when unknown
    QString m_strCreatedUserId;
    QString m_strCreatedUserName;
    QString m_strLocalFile; // full path of a local file still to be uploaded; empty when stored
};
