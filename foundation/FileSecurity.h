#pragma once

#include <QString>

// Program-wide switch: check a file's write permission before taking its lock, and widen
// lock files' access for shared use. On unless the configuration value "AccessCheck"
// reads "no".
extern int g_bAccessCheck;

// True when the current user may not write the file or folder; false when writing is
// allowed, and also when the test cannot be made (a missing file).
bool IsFileWriteDenied(const QString& strPath);

// Widens a file's or folder's access for shared use. Files here carry no access lists to
// widen (permission bits decide, and lock files are created readable by all), so this
// leaves the file as it is.
void GrantFileAccess(const QString& strPath);
