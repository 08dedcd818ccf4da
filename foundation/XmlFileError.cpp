#include "foundation/XmlFileError.h"

#include "foundation/FileUtil.h"

#include <cerrno>

CXmlError XmlFileWriteError(const QString& strPath, int nErrno, const QString& strSource)
{
    uint32_t nCode = Com::E_FAIL;
    switch (nErrno) {
    case ENOSPC:
    case EDQUOT:
        nCode = Com::E_DISKFULL;
        break;
    case ENOENT:
    case ENOTDIR:
        nCode = Com::E_PATHNOTFOUND;
        break;
    case EROFS:
        nCode = Com::E_WRITEPROTECT;
        break;
    case EACCES:
    case EPERM:
        nCode = Com::E_ACCESSDENIED;
        break;
    default:
        break;
    }
    return CXmlError(nCode, FileWriteErrorText(strPath, nErrno), strSource);
}
