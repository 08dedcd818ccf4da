#pragma once

#include "platform/Exception.h"

// A file operation failed: the framework's file exception with its cause codes (the
// numbers are the framework's) and the operating system's error number (errno).
class CFileException : public CException
{
public:
    enum ECause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int nCause = none, int nOsError = 0, QString strFileName = {});

    // The cause that fits an errno value.
    static int CauseFromErrno(int nErrno);

    QString GetErrorMessage() const override;

    int m_cause;
    int m_lOsError;
    QString m_strFileName;
};
