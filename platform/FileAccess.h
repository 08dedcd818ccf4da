#pragma once

#include <QString>

// The file-permission questions of the program. There are no access lists to widen on
// this platform: the permission bits and the mount decide.
class CFileAccess
{
public:
    // True when the current user may not write the file or folder (permission bits, a
    // read-only mount); false when writing is allowed or the test cannot be made (for
    // example a missing file).
    static bool IsWriteDenied(const QString& strPath);

    // Makes every missing folder of the path, from the root down (mode 0777 less the
    // umask). 0 when the folder exists afterwards, else the errno of the failed call.
    static int CreateFolders(const QString& strPath);

    // 0 when the file's status can be read, else the errno (ENOENT for a file that does
    // not exist, EACCES for a folder on the way without search right).
    static int StatusError(const QString& strPath);

    // 0 when the file can be opened for reading (or is no regular file, which is never
    // opened here), else the errno (EISDIR for a folder). For readers that cannot say why
    // an open failed.
    static int ReadError(const QString& strPath);
};
