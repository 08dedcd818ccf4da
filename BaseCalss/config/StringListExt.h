#pragma once

#include <QString>
#include <QStringList>

// The framework's string list with a case-insensitive search: the list of keys of the
// expanded rows of a view layout. A position is the 0-based index of an entry; -1 means
// no entry. Entries keep their order; duplicates are allowed unless the caller checks
// with Find first.
class CStringListExt
{
public:
    qsizetype GetCount() const { return m_list.size(); }
    bool IsEmpty() const { return m_list.isEmpty(); }
    const QString& GetAt(qsizetype nPosition) const { return m_list.at(nPosition); }
    qsizetype AddTail(const QString& strEntry);
    void RemoveAt(qsizetype nPosition);
    void RemoveAll() { m_list.clear(); }

    // Position of the first entry after nStartAfter that equals the text without regard
    // to case, or -1. Given no text (nullptr) it fails with a COM error (CXmlError with
    // E_FAIL), as the framework's search does.
    qsizetype Find(const QString* pstrText, qsizetype nStartAfter = -1) const;
    qsizetype Find(const QString& strText, qsizetype nStartAfter = -1) const { return Find(&strText, nStartAfter); }

    const QStringList& GetList() const { return m_list; }
    QStringList::const_iterator begin() const { return m_list.cbegin(); }
    QStringList::const_iterator end() const { return m_list.cend(); }

    // Same entries in the same order, compared exactly.
    bool operator==(const CStringListExt& other) const = default;

private:
    QStringList m_list;
};
