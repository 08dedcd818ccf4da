#include "foundation/RecentFileAndURLList.h"

#include "foundation/RegistryKey.h"

#include <QDir>
#include <QFileInfo>

namespace
{

const char16_t* const pszProgramKey = u"SOFTWARE\\Velmorax\\Velmorax Project 10.0\\";

bool IsReference(const QString& strText)
{
    return strText.contains(QStringLiteral("://"));
}

} // namespace

CRecentFileAndURLList::CRecentFileAndURLList(const QString& strSection, const QString& strEntryFormat, int nSize,
                                             int nDisplayLength)
    : m_strSection(strSection), m_strEntryFormat(strEntryFormat), m_nSize(qMax(1, nSize)),
      m_nDisplayLength(nDisplayLength)
{
}

QString CRecentFileAndURLList::EntryName(int nIndex) const
{
    QString strName = m_strEntryFormat;
    return strName.replace(QStringLiteral("%d"), QString::number(nIndex + 1));
}

void CRecentFileAndURLList::Add(const QString& strPath)
{
    if (strPath.isEmpty() || strPath.toLower().contains(QStringLiteral("@device:")))
        return;
    const QString strEntry = IsReference(strPath) ? strPath.left(nMaxReferenceLength)
                                                  : QDir::cleanPath(QFileInfo(strPath).absoluteFilePath());
    const qsizetype nSearched = qMin<qsizetype>(m_listEntries.size(), m_nSize - 1);
    qsizetype nFound = -1;
    for (qsizetype i = 0; i < nSearched && nFound < 0; ++i) {
        if (m_listEntries[i] == strEntry)
            nFound = i;
    }
    if (nFound >= 0)
        m_listEntries.removeAt(nFound);
    m_listEntries.prepend(strEntry);
    while (m_listEntries.size() > m_nSize)
        m_listEntries.removeLast();
}

void CRecentFileAndURLList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_listEntries.size())
        m_listEntries.removeAt(nIndex);
}

bool CRecentFileAndURLList::GetDisplayName(QString& strName, int nIndex, const QString& strCurrentFolder,
                                           bool bAtLeastName) const
{
    const QString strEntry = GetAt(nIndex);
    if (strEntry.isEmpty())
        return false;
    if (IsReference(strEntry)) {
        strName = strEntry.section(u'/', -1);
        return true;
    }
    QString strPath = strEntry;
    const QString strFolder = QDir::cleanPath(strCurrentFolder);
    if (!strFolder.isEmpty() && strPath.startsWith(strFolder + u'/'))
        strPath = strPath.mid(strFolder.size() + 1);
    if (strPath.size() <= m_nDisplayLength) {
        strName = strPath;
        return true;
    }
    const QString strFile = QFileInfo(strPath).fileName();
    const qsizetype nSecond = strPath.indexOf(u'/', 1);
    const QString strShort = nSecond > 0 ? strPath.left(nSecond) + QStringLiteral("/.../") + strFile : strFile;
    if (strShort.size() <= m_nDisplayLength)
        strName = strShort;
    else
        strName = bAtLeastName ? strFile : QString();
    return !strName.isEmpty();
}

void CRecentFileAndURLList::ReadList()
{
    m_listEntries.clear();
    CRegistryKey key;
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.SetKey(QString::fromUtf16(pszProgramKey) + m_strSection))
        return;
    for (int i = 0; i < m_nSize; ++i) {
        const QString strEntry = key.ReadString(EntryName(i), QString());
        if (strEntry.isEmpty())
            break;
        m_listEntries.append(strEntry);
    }
}

void CRecentFileAndURLList::WriteList() const
{
    CRegistryKey key;
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.SetKey(QString::fromUtf16(pszProgramKey) + m_strSection, true))
        return;
    for (int i = 0; i < m_nSize; ++i) {
        if (i < m_listEntries.size())
            key.WriteString(EntryName(i), m_listEntries[i]);
        else
            key.DeleteValue(EntryName(i));
    }
}
