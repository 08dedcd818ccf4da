#pragma once

// A baseline: a frozen copy of the whole project tree.
#include "BaseCalss/model/Pack.h"

#include <QString>
#include <QtGlobal>

class CArchive;
class CMapShapes;
class CXmlNode;

// The writers and readers of a whole pack tree belong to the project files (the project
// XML writer and reader, the project archive driver). They register here, so that a
// baseline can write and read its tree without this layer depending on them. An entry
// that is not registered makes the operation that needs it fail as described there.
struct SPlanTreeIo {
    // Writes the tree into the element; bPlan writes it as the child "subproject".
    void (*pfnSaveProjectXml)(CPack* pPack, const CXmlNode& element, bool bPlan, bool bFlag2) = nullptr;
    // Reads a "subproject" element into the pack.
    void (*pfnLoadProjectXml)(CPack* pPack, const CXmlNode& element, CMapShapes* pMapShapes) = nullptr;
    // The pack record of the project archive, both directions; false on a bad signature.
    bool (*pfnSerializePack)(CPack* pPack, CArchive& ar, CMapShapes* pMapShapes, bool bWithPool,
                             bool bWithBaselines) = nullptr;
};
extern SPlanTreeIo g_planTreeIo;

class CPlan
{
public:
    CPlan();
    CPlan(const CPlan&) = delete;
    CPlan& operator=(const CPlan&) = delete;
    ~CPlan();

    // Appends the "plan" element ("id", "name", "uuid") with the tree as "subproject";
    // without a registered project XML writer the tree is left out (traced).
    void SaveXML(const CXmlNode& parent);
    // Reads "id", "name", "uuid" and the "subproject" child into m_pack; an element
    // without "subproject" (or without a registered reader, traced) leaves the tree empty.
    void LoadXML(const CXmlNode& element);
    // Reads a baseline record: name, id, uuid (by schema), then the pack record with its
    // own id map. Throws CArchiveException when the archive driver is not registered or
    // the pack record is refused.
    void ReadArchive(CArchive& ar);
    // Writes a baseline record: name, id, uuid, then the pack record with header and pool
    // (sort keys of the tree set to 0 first). Throws as ReadArchive.
    void WriteArchive(CArchive& ar);
    // Empties the six print signature texts of every pack below the baseline's root pack.
    void ClearSignatures();

    qint64 m_nId = 0;
    QString m_strName;
    QString m_strUuid;
    CPack m_pack;
};
