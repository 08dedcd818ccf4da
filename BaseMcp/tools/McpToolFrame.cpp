#include "BaseMcp/tools/McpToolFrame.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shape.h"
#include "BaseCalss/model/Task.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpText.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <cmath>
#include <limits>

namespace
{
bool RefuseOutside(SMcpRequest& request, const QString& strKey, double dValue, qint64 nMinimum, qint64 nMaximum)
{
    const QString strPath = QStringLiteral("arguments.") + strKey;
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

QByteArray McpElementRecord(CShape& shape)
{
    CMemFile file(1024);
    CArchive ar(&file, CArchive::store);
    if (shape.IsPack())
        shape.CShape::Serialize(ar, nullptr);
    else
        static_cast<CTask&>(shape).Serialize(ar, nullptr);
    ar.Close();
    return file.GetData();
}

void McpEndCommandUnchanged(CKalmoroDoc& doc, SMcpRequest& request, int nKind, const CMcpJson& answer)
{
    doc.EndCommandUnchanged(nKind);
    request.result = answer;
}

bool McpAcceptsPackDepth(SMcpRequest& request, int nDepth)
{
    if (nDepth <= CPack::nMaxDepth)
        return true;
    request.strError = CMcpText::Format(CKalmoroDoc::nIdsPackTooDeep, nDepth, CPack::nMaxDepth);
    return false;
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
        return RefuseOutside(request, strKey.toString(), pMember->as_double(), nMinimum, nMaximum);
    nValue = nRead;
    return true;
}

bool McpArgIntegerArray(SMcpRequest& request, QStringView strKey, qint64 nMinimum, qint64 nMaximum)
{
    const CMcpJson* pMember = McpJsonFind(request.arguments, strKey);
    if (!pMember || !pMember->is_array())
        return true;
    size_t i = 0;
    for (const CMcpJson& element : pMember->as_array()) {
        qint64 nRead = 0;
        if (element.is_number() && (!McpJsonTruncate(element, nRead) || nRead < nMinimum || nRead > nMaximum))
            return RefuseOutside(request, strKey.toString() + u'[' + QString::number(i) + u']', element.as_double(),
                                 nMinimum, nMaximum);
        ++i;
    }
    return true;
}

bool McpArgNumberAtMost(SMcpRequest& request, QStringView strKey, qint64 nMaximum)
{
    const CMcpJson* pMember = McpJsonFind(request.arguments, strKey);
    if (!pMember || !pMember->is_number() || pMember->as_double() <= double(nMaximum))
        return true;
    return RefuseOutside(request, strKey.toString(), pMember->as_double(), std::numeric_limits<qint64>::min(), nMaximum);
}

bool McpArgHoursAsSeconds(SMcpRequest& request, QStringView strKey, qint64 nDefault, qint64& nSeconds)
{
    const CMcpJson* pMember = McpJsonFind(request.arguments, strKey);
    if (!pMember || !pMember->is_number()) {
        nSeconds = nDefault;
        return true;
    }
    // No span longer than the model's dates can hold: from the earliest date the tools take
    // (1 January 1980) to the model's "no date" (1 January 3000).
    constexpr qint64 nLongestHours = (CShape::timeNoDate - 315532800) / 3600;
    const double dHours = pMember->as_double();
    if (!(dHours >= -double(nLongestHours) && dHours <= double(nLongestHours)))
        return RefuseOutside(request, strKey.toString(), dHours, -nLongestHours, nLongestHours);
    nSeconds = qint64(dHours * 3600.0);
    return true;
}
