#include "BaseCalss/document/PortfolioFile.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/LockFiles.h"
#include "foundation/ProgramFolders.h"
#include "foundation/StdioFileEx.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <deque>

namespace
{

void AppendOnce(QStringList* pList, const QString& strPath)
{
    if (pList && !pList->contains(strPath))
        pList->append(strPath);
}

// The mount point of the file system that holds an absolute path, found from its nearest
// existing folder: a listed file need not exist.
QString GetMountPoint(const QString& strPath)
{
    QString strExisting = QDir::cleanPath(strPath);
    while (!strExisting.isEmpty() && !QFileInfo::exists(strExisting))
        strExisting = GetFolderOfPath(strExisting);
    return QStorageInfo(strExisting.isEmpty() ? QStringLiteral("/") : strExisting).rootPath();
}

} // namespace

void CPortfolioFile::AppendProjectFiles(const QString& strFolder, QStringList* pProjects)
{
    std::deque<QString> folders{strFolder};
    while (!folders.empty()) {
        const QDir dir(folders.front());
        folders.pop_front();
        const QFileInfoList entries =
            dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir()) {
                folders.push_back(entry.absoluteFilePath());
            } else if (!entry.isHidden() && !IsLockFileName(entry.fileName()) &&
                       entry.fileName().endsWith(QStringLiteral("kpj"), Qt::CaseInsensitive)) {
                AppendOnce(pProjects, entry.absoluteFilePath());
            }
        }
    }
}

QString CPortfolioFile::GetBaseFolder()
{
    if (g_reference.IsDB())
        return QString();
    const QString& strPool = g_reference.m_strFileName;
    if (strPool.isEmpty())
        return QString();
    return GetFolderOfPath(strPool);
}

QString CPortfolioFile::ResolveEntry(const QString& strLine, const QString& strBaseFolder)
{
    if (strBaseFolder.isEmpty() || !QDir::isRelativePath(strLine))
        return strLine;
    return QDir::cleanPath(strBaseFolder + u'/' + strLine);
}

bool CPortfolioFile::LoadFileName(const QString& strPath, QStringList* pProjects, QStringList* pFolders,
                                  QStringList* pSkipped)
{
    // Read whole before converting, so that no character is split between blocks.
    QByteArray bytes;
    if (!CRegularFile::ReadAll(strPath, bytes))
        return false;
    const QString strText = QString::fromUtf8(bytes);
    const QString strBase = GetBaseFolder();
    for (QString strLine : strText.split(u'\n')) {
        if (strLine.endsWith(u'\r'))
            strLine.chop(1);
        if (strLine.isEmpty())
            continue;
        // A line of a file that is no text (a project file chosen as a portfolio) names no
        // file: the file system is not asked about it.
        if (strLine.contains(QChar(0))) {
            AppendOnce(pSkipped, strLine);
            continue;
        }
        const QString strEntry = ResolveEntry(strLine, strBase);
        const QFileInfo info(strEntry);
        if (info.isDir()) {
            AppendOnce(pFolders, strEntry);
            AppendProjectFiles(strEntry, pProjects);
        } else if (info.exists()) {
            AppendOnce(pProjects, strEntry);
        } else {
            AppendOnce(pSkipped, strLine);
        }
    }
    return true;
}

bool CPortfolioFile::IsListText(const QByteArray& bytes)
{
    return !bytes.contains('\0');
}

bool CPortfolioFile::SaveFileName(const QString& strPath, const QStringList* pProjects, const QStringList* pFolders)
{
    const QString strBase = GetBaseFolder();
    const QDir dirBase(strBase);
    const QString strBaseMount = strBase.isEmpty() ? QString() : GetMountPoint(strBase);
    const auto line = [&](const QString& strEntry) {
        if (strBase.isEmpty() || QDir::isRelativePath(strEntry) || GetMountPoint(strEntry) != strBaseMount)
            return strEntry + u'\n';
        return dirBase.relativeFilePath(strEntry) + u'\n';
    };
    QString strText;
    for (const QStringList* pList : {pFolders, pProjects}) {
        if (pList) {
            for (const QString& strEntry : *pList)
                strText += line(strEntry);
        }
    }
    return CStdioFileEx::WriteWholeFile(strPath, strText, 65001).IsOk();
}
