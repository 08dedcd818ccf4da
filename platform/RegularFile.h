#pragma once

#include <QByteArray>
#include <QString>

// The open of a file the program reads for a user or a client. The open itself never waits
// (a FIFO without a writer, a terminal or a device would hold the thread for good) and only
// a regular file is taken: a directory, FIFO, socket or device is refused before a byte is
// read. The descriptor handed out reads in blocking mode again.
class CRegularFile
{
public:
    // The error of OpenForReading for a path that names no regular file (and no directory,
    // which gives EISDIR); not an errno value.
    static constexpr int nErrorNotRegular = -1;

    // A read-only, close-on-exec descriptor the caller closes; -1 with *pnError set to the
    // errno of the failed open, EISDIR or nErrorNotRegular.
    static int OpenForReading(const QString& strPath, int* pnError = nullptr);
    // True when OpenForReading would open the file now; false with the reason in *pstrError.
    static bool CanRead(const QString& strPath, QString* pstrError = nullptr);
    // The whole file; false with the reason in *pstrError (see ErrorText).
    static bool ReadAll(const QString& strPath, QByteArray& bytes, QString* pstrError = nullptr);
    // The reason of an error of OpenForReading as a short text.
    static QString ErrorText(int nError);
};
