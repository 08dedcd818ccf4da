#include "foundation/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString GetProgramDataFolder()
{
    // Windows' common application data folder: the user's data folder ($XDG_DATA_HOME,
    // else ~/.local/share), since a Linux program has no folder all users may write.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Velmorax Project");
}

QString GetFolderOfPath(const QString& strPath)
{
    const qsizetype nSlash = strPath.lastIndexOf(u'/');
    return nSlash < 0 ? QString() : strPath.left(nSlash);
}

QString GetModuleFolder()
{
    if (QCoreApplication::instance())
        return GetFolderOfPath(QCoreApplication::applicationFilePath());
    return GetFolderOfPath(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
}

QString GetCommonDocumentsFolder()
{
    // Windows' common documents folder: the user's documents folder (XDG_DOCUMENTS_DIR,
    // else ~/Documents).
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString GetProgramTempFolder()
{
    const QString strFolder = QDir::tempPath() + QStringLiteral("/Velmorax/");
    QDir().mkpath(strFolder);
    return strFolder;
}
