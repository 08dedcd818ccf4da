#pragma once

#include <string>

// One HTTP/1.1 request of the MCP endpoint; byte strings as received.
struct SMcpHttpRequest {
    std::string strMethod;
    std::string strPath; // the target up to its first "?"
    std::string strBody; // exactly Content-Length bytes
    std::string strOrigin;
    std::string strAuthorization;
    std::string strContentType;
    std::string strAccept;
    std::string strSessionId;
    std::string strProtocolVersion;
    bool bKeepAlive = true;
};

// Limits of the endpoint's HTTP subset.
constexpr size_t MCP_HTTP_READ_SIZE = 4096;
constexpr size_t MCP_HTTP_MAX_HEADER = 65536;
constexpr long long MCP_HTTP_MAX_BODY = 8388608;

// What reading one request gave.
enum EMcpReadResult {
    mcpReadOk,         // a whole request
    mcpReadFailed,     // closed, failed or malformed: close without an answer
    mcpReadBadRequest, // a form the endpoint does not serve (Transfer-Encoding): 400, then close
};

// Parses the header block (request line and header lines, without the empty line) into the
// request and reads the body length; mcpReadOk, or the reason to stop.
EMcpReadResult McpParseHttpHeader(const std::string& strHeader, SMcpHttpRequest& request, long long& nContentLength);
// The value of a header whose key (such as "\r\norigin:") starts a line of the lower-cased
// block; values keep their case; leading blanks and tabs and trailing blanks and CRs go.
std::string McpHttpHeaderValue(const std::string& strHeader, const std::string& strLower, const std::string& strKey);
// True when the Content-Type names application/json (parameters ignored).
bool McpCheckContentType(const std::string& strValue);
// True when the Accept value admits JSON; an empty value admits everything.
bool McpCheckAccept(const std::string& strValue);
std::string McpTrimBlanks(const std::string& strText);
// The status line text of a code; "200 OK" for codes outside the endpoint's set.
const char* McpHttpStatusText(int nStatus);
// The status line and the headers of an answer whose body has the length.
std::string McpBuildHttpHeader(int nStatus, size_t nBodyBytes, bool bKeepAlive, const std::string& strExtraHeaders);
// The whole answer: status line, headers and body.
std::string McpBuildHttpResponse(int nStatus, const std::string& strBody, bool bKeepAlive,
                                 const std::string& strExtraHeaders);
