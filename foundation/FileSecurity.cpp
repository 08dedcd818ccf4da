#include "foundation/FileSecurity.h"

#include "platform/FileAccess.h"

int g_bAccessCheck = 1;

bool IsFileWriteDenied(const QString& strPath)
{
    return CFileAccess::IsWriteDenied(strPath);
}

void GrantFileAccess(const QString& strPath)
{
    Q_UNUSED(strPath);
}
