#include "BaseMcp/tools/McpSisGate.h"

#include "BaseCalss/config/StringListExt.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"
#include "foundation/SisConnectionSettings.h"
#include "server/RestErrorReport.h"
#include "server/SisSession.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <limits>

namespace
{
constexpr unsigned nIdsNotConfigured = 34640;
constexpr unsigned nIdsLoginRequired = 34641;
constexpr unsigned nIdsPermission = 34642;
constexpr unsigned nIdsNotFound = 34643;
constexpr unsigned nIdsConflict = 34644;
constexpr unsigned nIdsRequestFailed = 34645;
constexpr unsigned nIdsNoClient = 34657;

void SetError(SMcpRequest& request, const QString& strMessage, const CMcpErrorCode& code)
{
    request.strError = strMessage;
    request.strErrorCode = code;
}

// Up to nMaxDigits decimal digits from the position; false when there is none.
bool ReadNumber(QStringView str, qsizetype& nPos, int nMaxDigits, int& nValue)
{
    int nDigits = 0;
    nValue = 0;
    while (nPos < str.size() && nDigits < nMaxDigits && str[nPos].isDigit() && str[nPos].unicode() < 128) {
        nValue = nValue * 10 + (str[nPos].unicode() - u'0');
        ++nPos;
        ++nDigits;
    }
    return nDigits > 0;
}

bool ReadChar(QStringView str, qsizetype& nPos, QStringView strAllowed)
{
    if (nPos >= str.size() || !strAllowed.contains(str[nPos]))
        return false;
    ++nPos;
    return true;
}

// The zone after the minutes, seconds and fractions skipped: "Z", or a sign with hours
// and optional minutes ("+02:00", "+0200", "+02"). False when the text names no zone.
bool ReadZone(QStringView str, qsizetype nPos, int& nOffsetSeconds)
{
    int nIgnored = 0;
    if (nPos < str.size() && str[nPos] == u':') {
        qsizetype nAfter = nPos + 1;
        if (ReadNumber(str, nAfter, 2, nIgnored)) {
            nPos = nAfter;
            if (nPos < str.size() && str[nPos] == u'.') {
                ++nPos;
                while (nPos < str.size() && str[nPos].isDigit())
                    ++nPos;
            }
        }
    }
    if (nPos >= str.size())
        return false;
    if (str[nPos] == u'Z' || str[nPos] == u'z') {
        nOffsetSeconds = 0;
        return nPos + 1 == str.size();
    }
    if (str[nPos] != u'+' && str[nPos] != u'-')
        return false;
    const int nSign = str[nPos] == u'-' ? -1 : 1;
    ++nPos;
    int nHours = 0;
    int nMinutes = 0;
    const qsizetype nStart = nPos;
    if (!ReadNumber(str, nPos, 2, nHours) || nPos - nStart != 2)
        return false;
    if (nPos < str.size() && str[nPos] == u':')
        ++nPos;
    const qsizetype nMinuteStart = nPos;
    if (nPos < str.size() && (!ReadNumber(str, nPos, 2, nMinutes) || nPos - nMinuteStart != 2))
        return false;
    if (nPos != str.size() || nHours > 18 || nMinutes > 59)
        return false;
    nOffsetSeconds = nSign * (nHours * 3600 + nMinutes * 60);
    return true;
}

QString FormatMcpDate(const QDate& date, const QTime& time)
{
    return QString::asprintf("%02d.%02d.%04d %02d:%02d", date.day(), date.month(), date.year(), time.hour(),
                             time.minute());
}
} // namespace

void McpClearSisError()
{
    g_strMcpRestError.clear();
    g_nMcpRestStatus = 0;
}

bool RequireSisLogin(SMcpRequest& request, bool bNeedClient)
{
    McpClearSisError();
    if (g_strWebUrl.isEmpty()) {
        SetError(request, CMcpText::Format(nIdsNotConfigured), MCP_ERR_SIS_NOT_CONFIGURED);
        return false;
    }
    if (g_strJwtToken.isEmpty() && (g_strUserName.isEmpty() || g_strPassword.isEmpty())) {
        SetError(request, CMcpText::Format(nIdsLoginRequired, g_strWebUrl), MCP_ERR_SIS_LOGIN_REQUIRED);
        return false;
    }
    if (bNeedClient && g_nClientId == -1) {
        SetError(request, CMcpText::Format(nIdsNoClient), MCP_ERR_SIS_NOT_CONFIGURED);
        return false;
    }
    if (DBConnect())
        return true;
    MapSisError(request);
    return false;
}

void MapSisError(SMcpRequest& request)
{
    // The status travels as the number of the failed exchange; the text is only shown.
    const int nStatus =
        !g_strMcpRestError.isEmpty() && g_nMcpRestStatus >= 100 && g_nMcpRestStatus <= 599 ? g_nMcpRestStatus : 0;
    switch (nStatus) {
    case 401:
        SetError(request, CMcpText::Format(nIdsLoginRequired, g_strWebUrl), MCP_ERR_SIS_LOGIN_REQUIRED);
        return;
    case 403:
        SetError(request, CMcpText::Format(nIdsPermission, SisErrorDetail()), MCP_ERR_SIS_PERMISSION);
        return;
    case 404:
        SetError(request, CMcpText::Format(nIdsNotFound, SisErrorDetail()), MCP_ERR_SIS_NOT_FOUND);
        return;
    case 409:
        SetError(request, CMcpText::Format(nIdsConflict, SisErrorDetail()), MCP_ERR_SIS_CONFLICT);
        return;
    default:
        break;
    }
    if (g_strWebUrl.isEmpty())
        SetError(request, CMcpText::Format(nIdsNotConfigured), MCP_ERR_SIS_NOT_CONFIGURED);
    else if (!g_strUserName.isEmpty() && !g_strPassword.isEmpty())
        SetError(request, CMcpText::Format(nIdsRequestFailed, SisErrorDetail()), MCP_ERR_SIS_REQUEST_FAILED);
    else
        SetError(request, CMcpText::Format(nIdsLoginRequired, g_strWebUrl), MCP_ERR_SIS_LOGIN_REQUIRED);
}

QString SisErrorDetail()
{
    static const QString strMarker = QStringLiteral(" Body: ");
    const qsizetype nAt = g_strMcpRestError.indexOf(strMarker);
    if (nAt < 0)
        return g_strMcpRestError;
    CMcpJson body;
    if (!McpJsonParse(McpUtf8(QStringView(g_strMcpRestError).mid(nAt + strMarker.size())), body) || !body.is_object())
        return g_strMcpRestError;
    const CMcpJson* pMessage = McpJsonFind(body, std::string("message"));
    if (!pMessage || !pMessage->is_string())
        return g_strMcpRestError;
    QString strDetail = McpQString(pMessage->as_string());
    const CMcpJson* pDetails = McpJsonFind(body, std::string("details"));
    if (pDetails && pDetails->is_string() && !pDetails->as_string().empty())
        strDetail += QStringLiteral(" (") + McpQString(pDetails->as_string()) + QLatin1Char(')');
    return strDetail;
}

void McpAddSisSession(CMcpJson& result)
{
    result["server"] = McpJsonString(g_strWebUrl);
    result["userName"] = McpJsonString(g_strUserName);
    result["clientId"] = CMcpJson::number(g_nClientId);
}

QString SisDateToMcp(const QString& strText)
{
    const QStringView str(strText);
    qsizetype nPos = 0;
    int nYear = 0;
    int nMonth = 0;
    int nDay = 0;
    if (!ReadNumber(str, nPos, 4, nYear) || !ReadChar(str, nPos, u"-") || !ReadNumber(str, nPos, 2, nMonth) ||
        !ReadChar(str, nPos, u"-") || !ReadNumber(str, nPos, 2, nDay))
        return strText;
    const QDate date(nYear, nMonth, nDay);
    if (!date.isValid())
        return strText;
    int nHour = 0;
    int nMinute = 0;
    if (!ReadChar(str, nPos, u"T ") || !ReadNumber(str, nPos, 2, nHour) || !ReadChar(str, nPos, u":") ||
        !ReadNumber(str, nPos, 2, nMinute))
        return FormatMcpDate(date, QTime(0, 0));
    const QTime time(nHour, nMinute);
    if (!time.isValid())
        return strText;
    int nOffset = 0;
    if (!ReadZone(str, nPos, nOffset))
        return FormatMcpDate(date, time);
    const QDateTime local = QDateTime(date, time, QTimeZone(nOffset)).toLocalTime();
    return FormatMcpDate(local.date(), local.time());
}

QString JoinStringList(const CStringListExt& list, const QString& strSeparator)
{
    QString strJoined;
    for (const QString& strText : list) {
        if (!strJoined.isEmpty())
            strJoined += strSeparator;
        strJoined += strText;
    }
    return strJoined;
}

bool McpSisArgInt(SMcpRequest& request, QStringView strKey, int nDefault, int& nValue)
{
    qint64 nRead = nDefault;
    if (!McpArgInteger(request, strKey, nDefault, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                       nRead))
        return false;
    nValue = int(nRead);
    return true;
}

bool McpSisArgIds(SMcpRequest& request, QStringView strKey)
{
    return McpArgIntegerArray(request, strKey, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

QString McpSisPermission(const QString& strKeyword)
{
    if (strKeyword == u"project_modify")
        return QStringLiteral("ProjectModify");
    if (strKeyword == u"project_create")
        return QStringLiteral("ProjectCreate");
    return QStringLiteral("ProjectRead");
}
