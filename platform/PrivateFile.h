#pragma once

#include <QString>

// Opening of the runtime folder's files: never through a link, and only a regular file
// of the current user; a file we open is narrowed to mode 0600.
//   nFlags: O_CREAT to create a missing file (mode 0600); O_RDWR is always added.
// Returns the descriptor (close-on-exec) or -1 with errno set.
int OpenPrivateFile(const QString& strPath, int nFlags);
