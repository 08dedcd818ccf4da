#include "BaseMcp/McpArgs.h"

#include "BaseMcp/McpKeywords.h"
#include "foundation/CivilTime.h"
#include "foundation/McpText.h"

#include <limits>
#include <stdexcept>
#include <string>

QString g_strMcpLastErrorCode;

namespace
{
// sscanf over a format of "%d" conversions, literal characters and blanks (a blank matches
// any run of white space, also none); the number of conversions filled. A number too large
// for an int is clamped, which puts it outside every accepted range.
int ScanIntegers(QStringView strText, QStringView strFormat, int* pnFields, int nMaxFields)
{
    qsizetype nPos = 0;
    int nFilled = 0;
    const auto skipSpace = [&] {
        while (nPos < strText.size() && strText.at(nPos).isSpace())
            ++nPos;
    };
    for (qsizetype nFormat = 0; nFormat < strFormat.size(); ++nFormat) {
        const QChar chFormat = strFormat.at(nFormat);
        if (chFormat == u'%' && nFormat + 1 < strFormat.size() && strFormat.at(nFormat + 1) == u'd') {
            ++nFormat;
            skipSpace();
            bool bNegative = false;
            if (nPos < strText.size() && (strText.at(nPos) == u'-' || strText.at(nPos) == u'+')) {
                bNegative = strText.at(nPos) == u'-';
                ++nPos;
            }
            qint64 nValue = 0;
            qsizetype nDigits = 0;
            while (nPos < strText.size() && strText.at(nPos) >= u'0' && strText.at(nPos) <= u'9') {
                nValue = std::min<qint64>(nValue * 10 + (strText.at(nPos).unicode() - u'0'),
                                          qint64(std::numeric_limits<int>::max()) + 1);
                ++nPos;
                ++nDigits;
            }
            if (nDigits == 0 || nFilled >= nMaxFields)
                return nFilled;
            nValue = bNegative ? -nValue : nValue;
            pnFields[nFilled++] = int(std::clamp<qint64>(nValue, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
        } else if (chFormat.isSpace()) {
            skipSpace();
        } else {
            if (nPos >= strText.size() || strText.at(nPos) != chFormat)
                return nFilled;
            ++nPos;
        }
    }
    return nFilled;
}

bool FailDate(const CMcpErrorCode& code, unsigned nTextId, const QString& strArgName, const QString& strText,
              QString& strMessage)
{
    McpSetLastErrorCode(code);
    strMessage = CMcpText::Format(nTextId, strArgName, strText);
    return false;
}

bool IsFormattable(qint64 tTime)
{
    static const qint64 tFirst = MakeModelTime(1, 1, 1);
    static const qint64 tLast = MakeModelTime(3000, 12, 31, 23, 59, 59);
    return tTime >= tFirst && tTime <= tLast;
}

void CheckFormattable(qint64 tTime)
{
    if (!IsFormattable(tTime))
        throw std::invalid_argument("time outside the formattable range");
}

QString TwoDigits(int nValue)
{
    return QString::number(nValue).rightJustified(2, u'0');
}
} // namespace

QString McpArgString(const CMcpJson& arguments, QStringView strKey)
{
    const CMcpJson* pMember = McpJsonFind(arguments, strKey);
    return pMember && pMember->is_string() ? McpQString(pMember->as_string()) : QString();
}

bool McpArgPresent(const CMcpJson& arguments, QStringView strKey)
{
    const CMcpJson* pMember = McpJsonFind(arguments, strKey);
    return pMember && !pMember->is_null();
}

double McpArgNumber(const CMcpJson& arguments, QStringView strKey, double dDefault)
{
    const CMcpJson* pMember = McpJsonFind(arguments, strKey);
    return pMember && pMember->is_number() ? pMember->as_double() : dDefault;
}

bool McpArgBool(const CMcpJson& arguments, QStringView strKey, bool bDefault)
{
    const CMcpJson* pMember = McpJsonFind(arguments, strKey);
    return pMember && pMember->is_boolean() ? pMember->as_bool() : bDefault;
}

void McpSetLastErrorCode(const char16_t* pszCode)
{
    g_strMcpLastErrorCode = pszCode ? QString::fromUtf16(pszCode) : QString();
}

void McpSetLastErrorCode(const CMcpErrorCode& code)
{
    McpSetLastErrorCode(code.Text());
}

bool McpParseDateTime(const QString& strText, const QString& strArgName, qint64& tTime, QString& strMessage)
{
    int fields[6] = {};
    int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0;
    bool bRead = false;
    if (strText.size() >= 10 && strText.at(4) == u'-' && strText.at(7) == u'-') {
        int nFilled = ScanIntegers(strText, u"%d-%d-%dT%d:%d:%d", fields, 6);
        // The blank form is read too when it gets further: "2025-03-05 14:30" keeps its time.
        int blankFields[6] = {};
        const int nBlankFilled = ScanIntegers(strText, u"%d-%d-%d %d:%d:%d", blankFields, 6);
        if (nBlankFilled > nFilled) {
            std::copy(std::begin(blankFields), std::end(blankFields), std::begin(fields));
            nFilled = nBlankFilled;
        }
        if (nFilled == 3 || nFilled == 5 || nFilled == 6) {
            const QStringView strRest = QStringView(strText).mid(10);
            for (const QChar ch : strRest) {
                if (ch == u'Z' || ch == u'z' || ch == u'+' || ch == u'-')
                    return FailDate(MCP_ERR_TIME_ZONE_UNSUPPORTED, 34254, strArgName, strText, strMessage);
            }
            nYear = fields[0];
            nMonth = fields[1];
            nDay = fields[2];
            if (nFilled >= 5) {
                nHour = fields[3];
                nMinute = fields[4];
            }
            bRead = true;
        }
    }
    if (!bRead) {
        const int nFilled = ScanIntegers(strText, u"%d.%d.%d %d:%d", fields, 5);
        if (nFilled != 3 && nFilled != 5)
            return FailDate(MCP_ERR_INVALID_DATE_FORMAT, 34255, strArgName, strText, strMessage);
        nDay = fields[0];
        nMonth = fields[1];
        nYear = fields[2];
        if (nFilled == 5) {
            nHour = fields[3];
            nMinute = fields[4];
        }
    }
    if (nDay < 1 || nDay > 31 || nMonth < 1 || nMonth > 12 || nYear < 1980 || nYear > 2200 || nHour < 0
        || nHour > 23 || nMinute < 0 || nMinute > 59)
        return FailDate(MCP_ERR_INVALID_DATE_FORMAT, 34255, strArgName, strText, strMessage);
    if (nDay > DaysInMonth(nYear, nMonth))
        return FailDate(MCP_ERR_INVALID_DATE, 34577, strArgName, strText, strMessage);
    tTime = MakeModelTime(nYear, nMonth, nDay, nHour, nMinute, 0);
    return true;
}

QString McpFormatDateTime(qint64 tTime)
{
    CheckFormattable(tTime);
    const SCivilTime civil = SplitModelTime(tTime);
    return TwoDigits(civil.nDay) + u'.' + TwoDigits(civil.nMonth) + u'.' + QString::number(civil.nYear) + u' '
         + TwoDigits(civil.nHour) + u':' + TwoDigits(civil.nMinute);
}

bool McpIsFormattableTime(qint64 tTime)
{
    return IsFormattable(tTime);
}

void McpAppendDateTime(std::string& strOut, qint64 tTime)
{
    CheckFormattable(tTime);
    const SCivilTime civil = SplitModelTime(tTime);
    const auto two = [&strOut](int nValue) {
        strOut += char('0' + nValue / 10);
        strOut += char('0' + nValue % 10);
    };
    two(civil.nDay);
    strOut += '.';
    two(civil.nMonth);
    strOut += '.';
    strOut += std::to_string(civil.nYear);
    strOut += ' ';
    two(civil.nHour);
    strOut += ':';
    two(civil.nMinute);
}

QString McpFormatDate(qint64 tTime)
{
    CheckFormattable(tTime);
    const SCivilTime civil = SplitModelTime(tTime);
    return TwoDigits(civil.nDay) + u'.' + TwoDigits(civil.nMonth) + u'.' + QString::number(civil.nYear);
}

bool McpParseColor(const QString& strText, quint32& nColor, QString& strMessage)
{
    const QString strTrimmed = strText.trimmed();
    if (strTrimmed.compare(u"automatic", Qt::CaseInsensitive) == 0) {
        nColor = 0xFFFFFFFFu;
        return true;
    }
    bool bHex = strTrimmed.size() == 7 && strTrimmed.at(0) == u'#';
    for (qsizetype n = 1; bHex && n < 7; ++n) {
        const QChar ch = strTrimmed.at(n);
        bHex = (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
    }
    if (!bHex) {
        strMessage = CMcpText::Format(34257, u"color", strText, u"automatic");
        return false;
    }
    const quint32 nRed = strTrimmed.mid(1, 2).toUInt(nullptr, 16);
    const quint32 nGreen = strTrimmed.mid(3, 2).toUInt(nullptr, 16);
    const quint32 nBlue = strTrimmed.mid(5, 2).toUInt(nullptr, 16);
    nColor = nRed | nGreen << 8 | nBlue << 16;
    return true;
}

QString McpFormatColor(quint32 nColor)
{
    if (nColor == 0xFFFFFFu)
        return QStringLiteral("automatic");
    const auto hex = [](quint32 n) { return QString::number(n & 0xFF, 16).toUpper().rightJustified(2, u'0'); };
    return u'#' + hex(nColor) + hex(nColor >> 8) + hex(nColor >> 16);
}

QString McpDurationUnitList()
{
    return McpJoinKeywords(g_mcpDurationUnits, std::size(g_mcpDurationUnits));
}

QString McpDurationUnitName(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(std::size(g_mcpDurationUnits)))
        return QString();
    return QString::fromUtf16(g_mcpDurationUnits[nIndex]);
}

bool McpDependencyTypeFromName(const QString& strName, int& nType, QString& strMessage)
{
    if (strName.isEmpty()) {
        nType = 0;
        return true;
    }
    for (const SMcpKeyword& row : g_mcpDependencyTypes) {
        if (strName == QStringView(row.pszKeyword)) {
            nType = row.nValue;
            return true;
        }
    }
    strMessage = CMcpText::Format(34266, strName, McpDependencyTypeList());
    return false;
}

QString McpDependencyTypeName(int nType)
{
    for (const SMcpKeyword& row : g_mcpDependencyTypes) {
        if (row.nValue == nType)
            return QString::fromUtf16(row.pszKeyword);
    }
    return QString();
}

const char16_t* const* McpReservedToolNames(int& nCount)
{
    static const char16_t* const names[] = {nullptr};
    nCount = 0;
    return names;
}
