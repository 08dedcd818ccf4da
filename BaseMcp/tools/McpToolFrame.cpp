#include "BaseMcp/tools/McpToolFrame.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpText.h"

#include <cmath>
#include <limits>

namespace
{
bool RefuseOutside(SMcpRequest& request, QStringView strKey, double dValue, qint64 nMinimum, qint64 nMaximum)
{
    const QString strPath = QStringLiteral("arguments.") + strKey.toString();
    const QString strValue = QString::number(dValue, 'g', 17);
    if (dValue < double(nMinimum)) {
        McpSetLastErrorCode(MCP_ERR_MINIMUM);
        request.strError = CMcpText::Format(34238, strPath, strValue, QString::number(nMinimum));
    } else {
        McpSetLastErrorCode(MCP_ERR_MAXIMUM);
        request.strError = CMcpText::Format(34239, strPath, strValue, QString::number(nMaximum));
    }
    return false;
}
} // namespace

CPack* McpMainPack(CKalmoroDoc& doc)
{
    return doc.m_pBase->m_pMainPack;
}

bool McpBeginCommand(CKalmoroDoc& doc, SMcpRequest& request, int nKind, const QString& strTool)
{
    if (doc.BeginCommand(nKind))
        return true;
    McpSetConflictRolledBack(request, strTool);
    return false;
}

bool McpEndCommand(CKalmoroDoc& doc, SMcpRequest& request, int nKind, const QString& strTool, const CMcpJson& answer)
{
    if (!doc.EndCommand(nKind, false)) {
        McpSetConflictRolledBack(request, strTool);
        return false;
    }
    request.result = answer;
    return true;
}

bool McpArgInteger(SMcpRequest& request, QStringView strKey, qint64 nDefault, qint64 nMinimum, qint64 nMaximum,
                   qint64& nValue)
{
    const CMcpJson* pMember = McpJsonFind(request.arguments, strKey);
    if (!pMember || !pMember->is_number()) {
        nValue = nDefault;
        return true;
    }
    qint64 nRead = 0;
    if (!McpJsonTruncate(*pMember, nRead) || nRead < nMinimum || nRead > nMaximum)
        return RefuseOutside(request, strKey, pMember->as_double(), nMinimum, nMaximum);
    nValue = nRead;
    return true;
}

bool McpArgHoursAsSeconds(SMcpRequest& request, QStringView strKey, qint64 nDefault, qint64& nSeconds)
{
    const CMcpJson* pMember = McpJsonFind(request.arguments, strKey);
    if (!pMember || !pMember->is_number()) {
        nSeconds = nDefault;
        return true;
    }
    const double dSeconds = pMember->as_double() * 3600.0;
    qint64 nRead = 0;
    if (!McpJsonTruncate(CMcpJson::number(dSeconds), nRead))
        return RefuseOutside(request, strKey, pMember->as_double(), std::numeric_limits<qint64>::min() / 3600,
                             std::numeric_limits<qint64>::max() / 3600);
    nSeconds = nRead;
    return true;
}
