#include "platform/FileException.h"

#include <cerrno>
#include <cstring>
#include <utility>

CFileException::CFileException(int nCause, int nOsError, QString strFileName)
    : m_cause(nCause), m_lOsError(nOsError), m_strFileName(std::move(strFileName))
{
}

int CFileException::CauseFromErrno(int nErrno)
{
    switch (nErrno) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    case ETXTBSY:
    case EBUSY:
        return sharingViolation;
    case EWOULDBLOCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

QString CFileException::GetErrorMessage() const
{
    static const char* const s_causes[] = {
        "no error",
        "file error",
        "file not found",
        "bad path",
        "too many open files",
        "access denied",
        "invalid file",
        "cannot remove the current folder",
        "folder full",
        "bad seek",
        "hardware I/O error",
        "sharing violation",
        "lock violation",
        "disk full",
        "unexpected end of file",
    };
    const bool bKnown = m_cause >= 0 && m_cause < int(std::size(s_causes));
    QString strText = bKnown ? QString::fromLatin1(s_causes[m_cause]) : QStringLiteral("file error %1").arg(m_cause);
    if (!m_strFileName.isEmpty())
        strText += QStringLiteral(" (\"%1\")").arg(m_strFileName);
    if (m_lOsError != 0)
        strText += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(m_lOsError));
    return strText;
}
