#pragma once

// The element clipboard's payload: copied tasks and packs with the links and groups among
// them and the part of the pool they use, as one archive (schema number, packs, tasks,
// links, groups, pool text). The bytes come from any program on the desktop, so reading
// trusts nothing: every count and text is checked by the archive, links and groups must
// join read tasks only, and the data must end where the pool text ends. A payload that
// fails any check throws CArchiveException and leaves nothing behind.
#include "BaseCalss/model/Incompatibls.h"
#include "BaseCalss/model/Serials.h"

#include <QByteArray>
#include <QList>

#include <memory>

class CPack;
class CResourceReference;
class CTask;

class CClipboardPayload
{
public:
    // The format's registered name and the MIME type it travels under on this desktop.
    static constexpr const char* pszFormatName = "Kalmoro Object 10.0";
    static constexpr const char* pszMimeType = "application/x-kalmoro-object-10.0";
    // Larger data is refused before it is read (a real payload is far smaller).
    static constexpr qsizetype nMaxBytes = qsizetype(256) << 20;
    // The most bytes a written payload may take; 0 (the default) sets no limit. Tests set
    // it to make a write fail as a memory file that cannot grow.
    static qint64 s_nLimit;

    CClipboardPayload();
    // Deletes the read elements, links and groups that were not taken over.
    ~CClipboardPayload();
    CClipboardPayload(const CClipboardPayload&) = delete;
    CClipboardPayload& operator=(const CClipboardPayload&) = delete;

    // The payload of top-level packs and tasks (in this order), the links and groups that
    // travel beside them, and the pool part.
    static QByteArray Write(const QList<CPack*>& listPacks, const QList<CTask*>& listTasks, const CSerials& serials,
                            const CIncompatibls& groups, const CResourceReference& pool);
    // Reads the bytes into this (empty) payload; throws CArchiveException on anything but a
    // whole, consistent payload, and is then empty again.
    void Read(const QByteArray& bytes);

    // The caller takes over the elements, links, groups and pool: the payload forgets them.
    void Release();

    QList<CPack*> m_listPacks;
    QList<CTask*> m_listTasks;
    CSerials m_serials;
    CIncompatibls m_groups;
    std::unique_ptr<CResourceReference> m_pPool;

private:
    void Clear();
    void CheckConsistent() const;
};
