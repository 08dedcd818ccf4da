#pragma once

#include <QString>

// The per-user folder that holds the shared blocks, named mutexes, instance files and
// other cross-instance state: $XDG_RUNTIME_DIR/velmorax, else /tmp/velmorax-<uid>.
// The folder must be a real directory (not a link) owned by the current user with mode
// 0700; a folder that belongs to someone else is refused, so another user can neither
// plant nor read our blocks. A folder of ours with a wider mode is narrowed to 0700.
class CRuntimeFolder
{
public:
    // The folder's path, created on demand; empty on failure, with the reason in
    // *pstrError (path and cause) when it is given.
    static QString Get(QString* pstrError = nullptr);

    // The path of the object `strName` inside the folder; empty when the folder is not
    // usable or the name is not a plain file name (empty, ".", "..", or holding "/" or a
    // zero character).
    static QString PathOf(const QString& strName, QString* pstrError = nullptr);
};
