#pragma once

#include "foundation/XmlError.h"

#include <QString>

// Codes of failed file writes carried by CXmlError, and the error of such a write: the
// stored error reports show the code ("Code = %08lx") and its wording, the description
// names the file and the system's reason.
namespace Com
{
inline constexpr uint32_t E_PATHNOTFOUND = 0x80070003u; // the folder of a file is missing
inline constexpr uint32_t E_WRITEPROTECT = 0x80070013u; // a read-only file system
inline constexpr uint32_t E_DISKFULL = 0x80070070u;
} // namespace Com

// The code that fits the errno (a full disk, a missing folder, a read-only file system, no
// permission; E_FAIL otherwise) with the description "The file "<path>" could not be written:
// <reason>.".
CXmlError XmlFileWriteError(const QString& strPath, int nErrno, const QString& strSource);
