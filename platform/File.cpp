#include "platform/File.h"

CFile::~CFile() = default;

QString CFile::GetFileName() const
{
    const QString strPath = GetFilePath();
    return strPath.mid(strPath.lastIndexOf(u'/') + 1);
}
