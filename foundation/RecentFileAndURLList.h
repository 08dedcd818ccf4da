#pragma once

// The recent-file list of the program: file paths and texts containing "://" (server
// document references and web addresses, kept verbatim). Newest first; at most the given
// number of entries, stored per user in the settings store under the section's key as
// "File1", "File2", ... Entries are compared exactly (paths compare case-sensitively, as
// the file system does). Used on the user-interface thread only.
#include <QString>
#include <QStringList>

class CRecentFileAndURLList
{
public:
    static constexpr qsizetype nMaxReferenceLength = 1023;

    // The program's list: section "Recent File List", entries "File%d", 20 entries, names
    // shown with at most 30 characters.
    CRecentFileAndURLList(const QString& strSection = QStringLiteral("Recent File List"),
                          const QString& strEntryFormat = QStringLiteral("File%d"), int nSize = 20,
                          int nDisplayLength = 30);

    // A lower-case "@device:" text is refused; a "://" text is kept verbatim (cut to 1023
    // characters), any other text becomes a full path. The entry equal to it among the first
    // size - 1 moves to the top, or every entry moves down one and the last drops.
    void Add(const QString& strPath);
    // The entry's name for a menu: the last "/" part of a "://" text; for a path the path
    // relative to the current folder when inside it, else shortened to the display length
    // ("/first/.../name"), or only the name when even that is too long and bAtLeastName.
    // False for an empty or missing entry.
    bool GetDisplayName(QString& strName, int nIndex, const QString& strCurrentFolder, bool bAtLeastName = true) const;

    // Drops the entry at the index (a file that no longer opens); the later ones move up.
    void Remove(int nIndex);

    void ReadList();
    void WriteList() const;

    int GetSize() const { return m_nSize; }
    // The entry at the index (0 the newest); empty past the end.
    QString GetAt(int nIndex) const { return m_listEntries.value(nIndex); }
    const QStringList& Entries() const { return m_listEntries; }

private:
    QString EntryName(int nIndex) const;

    QString m_strSection;
    QString m_strEntryFormat;
    int m_nSize;
    int m_nDisplayLength;
    QStringList m_listEntries;
};
