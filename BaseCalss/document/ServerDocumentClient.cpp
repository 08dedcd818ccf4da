#include "BaseCalss/document/ServerDocumentClient.h"

#include "BaseCalss/document/ServerDocumentDialogs.h"
#include "foundation/NumberText.h"

namespace
{
CServerDocumentClient* g_pServerDocumentClient = nullptr;
CServerDocumentDialogs* g_pServerDocumentDialogs = nullptr;
} // namespace

qint64 TimeSheetDepthSeconds(QStringView strDays)
{
    return qint64(ReadLeadingInt(strDays)) * 86400;
}

CServerDocumentClient* GetServerDocumentClient()
{
    return g_pServerDocumentClient;
}

CServerDocumentClient* SetServerDocumentClient(CServerDocumentClient* pClient)
{
    CServerDocumentClient* pPrevious = g_pServerDocumentClient;
    g_pServerDocumentClient = pClient;
    return pPrevious;
}

CServerDocumentDialogs* GetServerDocumentDialogs()
{
    return g_pServerDocumentDialogs;
}

CServerDocumentDialogs* SetServerDocumentDialogs(CServerDocumentDialogs* pDialogs)
{
    CServerDocumentDialogs* pPrevious = g_pServerDocumentDialogs;
    g_pServerDocumentDialogs = pDialogs;
    return pPrevious;
}
