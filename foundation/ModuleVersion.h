#pragma once

#include <QByteArray>
#include <QString>

// Version information of one module file: the program's executable or the resource
// module. A module's version resource is a text block of "<sub-block path>=<value>" lines
// in the layout of the Windows version resource:
//   \FileVersion=10.0.627.0           (the fixed part; its presence makes "\" answer)
//   \ProductVersion=10.0.627.0
//   \FileFlags=0x0  \FileOS=0x0  \FileType=0x1  \FileSubtype=0x0
//   \VarFileInfo\Translation=0x0409 0x04b0   (language id and code page pairs)
//   \StringFileInfo\040904b0\CompanyName=... (one line per string and translation)
// The running executable carries the block of its own build; a Qt binary resource file
// carries it as the resource "/kalmoro/VS_VERSION_INFO". Other files have none.
struct SModuleVersion {
    QByteArray block;             // the whole version resource; empty when the module has none
    quint16 nFileVersion[4] = {}; // major, minor, build, revision
    quint16 nProductVersion[4] = {};
    quint32 nFileFlags = 0;
    quint32 nFileOS = 0;
    quint32 nFileType = 0;
    quint32 nFileSubtype = 0;
    quint16 nLanguage = 0; // language id of the first translation
    QString strModulePath; // full path of the module file
    QString strCompanyName;
    QString strProductName;
    QString strFileDescription;
};

// Resets the record, stores the module's full path (an empty module path names the running
// executable) and fills the rest with GetVersionInfoString; returns the record.
SModuleVersion& GetModulePath(SModuleVersion& version, const QString& strModuleFile = QString());
// Fills a record whose module path is set from that file's version resource. False when
// the file has none, it cannot be read or its fixed part is missing.
bool GetVersionInfoString(SModuleVersion& version);
// Looks up one value of a version block by its sub-block path ("\" is the fixed part;
// "\VarFileInfo\Translation"; "\StringFileInfo\040704b0\CompanyName"). Null when absent.
QString QueryVersionValue(const QByteArray& block, const QString& strSubBlock);
