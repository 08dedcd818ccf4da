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
};
