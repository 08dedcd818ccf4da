#include "BaseMcp/McpHttp.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace
{
std::string Lower(std::string strText)
{
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    return strText;
}

// strtol-like: blanks, an optional sign, digits; clamped to the long long range.
long long LeadingInteger(const std::string& strText, size_t nPos)
{
    while (nPos < strText.size() && (strText[nPos] == ' ' || strText[nPos] == '\t'))
        ++nPos;
    bool bNegative = false;
    if (nPos < strText.size() && (strText[nPos] == '+' || strText[nPos] == '-'))
        bNegative = strText[nPos++] == '-';
    long long nValue = 0;
    while (nPos < strText.size() && std::isdigit(static_cast<unsigned char>(strText[nPos]))) {
        nValue = nValue > (LLONG_MAX - 9) / 10 ? LLONG_MAX : nValue * 10 + (strText[nPos] - '0');
        ++nPos;
    }
    return bNegative ? -nValue : nValue;
}
} // namespace

std::string McpTrimBlanks(const std::string& strText)
{
    size_t nFirst = 0;
    size_t nLast = strText.size();
    while (nFirst < nLast && (strText[nFirst] == ' ' || strText[nFirst] == '\t'))
        ++nFirst;
    while (nLast > nFirst && (strText[nLast - 1] == ' ' || strText[nLast - 1] == '\t'))
        --nLast;
    return strText.substr(nFirst, nLast - nFirst);
}

std::string McpHttpHeaderValue(const std::string& strHeader, const std::string& strLower, const std::string& strKey)
{
    const size_t nKey = strLower.find(strKey);
    if (nKey == std::string::npos)
        return std::string();
    const size_t nStart = nKey + strKey.size();
    size_t nEnd = strHeader.find("\r\n", nStart);
    if (nEnd == std::string::npos)
        nEnd = strHeader.size();
    size_t nFirst = nStart;
    while (nFirst < nEnd && (strHeader[nFirst] == ' ' || strHeader[nFirst] == '\t'))
        ++nFirst;
    size_t nLast = nEnd;
    while (nLast > nFirst && (strHeader[nLast - 1] == ' ' || strHeader[nLast - 1] == '\r'))
        --nLast;
    return strHeader.substr(nFirst, nLast - nFirst);
}

EMcpReadResult McpParseHttpHeader(const std::string& strHeader, SMcpHttpRequest& request, long long& nContentLength)
{
    const size_t nLineEnd = strHeader.find("\r\n");
    const std::string strLine = strHeader.substr(0, nLineEnd);
    const size_t nFirstBlank = strLine.find(' ');
    const size_t nSecondBlank = nFirstBlank == std::string::npos ? std::string::npos : strLine.find(' ', nFirstBlank + 1);
    if (nSecondBlank == std::string::npos)
        return mcpReadFailed;
    request.strMethod = strLine.substr(0, nFirstBlank);
    const std::string strTarget = strLine.substr(nFirstBlank + 1, nSecondBlank - nFirstBlank - 1);
    request.strPath = strTarget.substr(0, strTarget.find('?'));

    const std::string strLower = Lower(strHeader);
    // Header names count only at the start of a line, so a value that mentions another
    // header's name cannot stand in for it.
    if (strLower.find("\r\ntransfer-encoding:") != std::string::npos)
        return mcpReadBadRequest;
    nContentLength = 0;
    if (const size_t nLength = strLower.find("\r\ncontent-length:"); nLength != std::string::npos) {
        nContentLength = LeadingInteger(strLower, nLength + 17);
        if (nContentLength < 0 || nContentLength > MCP_HTTP_MAX_BODY)
            return mcpReadFailed;
    }
    if (const size_t nConnection = strLower.find("\r\nconnection:"); nConnection != std::string::npos) {
        if (strLower.substr(nConnection + 13, 16).find("close") != std::string::npos)
            request.bKeepAlive = false;
    }
    request.strOrigin = McpHttpHeaderValue(strHeader, strLower, "\r\norigin:");
    request.strAuthorization = McpHttpHeaderValue(strHeader, strLower, "\r\nauthorization:");
    request.strContentType = McpHttpHeaderValue(strHeader, strLower, "\r\ncontent-type:");
    request.strAccept = McpHttpHeaderValue(strHeader, strLower, "\r\naccept:");
    request.strSessionId = McpHttpHeaderValue(strHeader, strLower, "\r\nmcp-session-id:");
    request.strProtocolVersion = McpHttpHeaderValue(strHeader, strLower, "\r\nmcp-protocol-version:");
    return mcpReadOk;
}

bool McpCheckContentType(const std::string& strValue)
{
    const std::string strLower = Lower(strValue);
    return McpTrimBlanks(strLower.substr(0, strLower.find(';'))) == "application/json";
}

bool McpCheckAccept(const std::string& strValue)
{
    if (McpTrimBlanks(strValue).empty())
        return true;
    const std::string strLower = Lower(strValue);
    size_t nStart = 0;
    for (;;) {
        const size_t nComma = strLower.find(',', nStart);
        const std::string strItem = strLower.substr(nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart);
        const std::string strType = McpTrimBlanks(strItem.substr(0, strItem.find(';')));
        if (strType == "application/json" || strType == "application/*" || strType == "*/*")
            return true;
        if (nComma == std::string::npos)
            return false;
        nStart = nComma + 1;
    }
}

const char* McpHttpStatusText(int nStatus)
{
    switch (nStatus) {
    case 202:
        return "202 Accepted";
    case 204:
        return "204 No Content";
    case 400:
        return "400 Bad Request";
    case 401:
        return "401 Unauthorized";
    case 403:
        return "403 Forbidden";
    case 404:
        return "404 Not Found";
    case 405:
        return "405 Method Not Allowed";
    case 406:
        return "406 Not Acceptable";
    case 415:
        return "415 Unsupported Media Type";
    case 500:
        return "500 Internal Server Error";
    default:
        return "200 OK";
    }
}

std::string McpBuildHttpHeader(int nStatus, size_t nBodyBytes, bool bKeepAlive, const std::string& strExtraHeaders)
{
    std::string strHeader = std::string("HTTP/1.1 ") + McpHttpStatusText(nStatus) + "\r\n";
    if (nBodyBytes > 0)
        strHeader += "Content-Type: application/json; charset=utf-8\r\n";
    if (nStatus == 405)
        strHeader += "Allow: POST, DELETE\r\n";
    strHeader += strExtraHeaders;
    strHeader += "Content-Length: " + std::to_string(nBodyBytes) + "\r\n";
    strHeader += bKeepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return strHeader;
}

std::string McpBuildHttpResponse(int nStatus, const std::string& strBody, bool bKeepAlive,
                                 const std::string& strExtraHeaders)
{
    return McpBuildHttpHeader(nStatus, strBody.size(), bKeepAlive, strExtraHeaders) + strBody;
}
