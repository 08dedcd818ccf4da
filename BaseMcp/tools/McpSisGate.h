#pragma once

#include "BaseMcp/McpJson.h"

#include <QString>

class CStringListExt;
struct SMcpRequest;

// What every tool that talks to the integration server shares: the login gate before the
// first request, the mapping of a failed request to one error code and message, the
// session block of the listings and the server's date texts in the MCP form. The tools run
// with the desktop session's login and never ask for credentials or show a dialog.
// User-interface thread, inside a tool call.

// Empties the error of the last failed request (text and status), so that the mapping
// afterwards sees only what the next requests report.
void McpClearSisError();

// True when the server client is ready for requests. False with the request's message and
// code set: no address, no credentials, no chosen client (when bNeedClient), or a failed
// connect.
bool RequireSisLogin(SMcpRequest& request, bool bNeedClient);

// Sets message and code of the request after a server operation reported failure, from the
// HTTP status kept with the error (never from the error text) and the session state.
void MapSisError(SMcpRequest& request);

// The server's own message of the last failed request: "message" of a JSON object body,
// with " (details)" when the body carries a non-empty "details" text; else the whole text.
QString SisErrorDetail();

// Adds "server", "userName" and "clientId" of the session to the result object.
void McpAddSisSession(CMcpJson& result);

// "YYYY-MM-DD[T| ]hh:mm[...]" or "YYYY-MM-DD" as "DD.MM.YYYY hh:mm"; a time with a zone
// ("Z", "+02:00") is converted to local time. Any other text, and an impossible date or
// time, comes back unchanged.
QString SisDateToMcp(const QString& strText);

// The texts in order; the separator goes in front of a text only when the text joined so far
// is not empty.
QString JoinStringList(const CStringListExt& list, const QString& strSeparator);

// An id argument as the server tools read it: a JSON number truncated towards zero, the
// default when the argument is absent or no number. A number outside 32 bits is refused, not
// cut to another id: message 34238 or 34239 naming "arguments.<key>", code "minimum" or
// "maximum", and false; the tool then sends nothing.
bool McpSisArgInt(SMcpRequest& request, QStringView strKey, int nDefault, int& nValue);
// The same for every number of an array of ids.
bool McpSisArgIds(SMcpRequest& request, QStringView strKey);

// The server permission of a permission keyword: "project_modify" ProjectModify,
// "project_create" ProjectCreate, anything else ProjectRead.
QString McpSisPermission(const QString& strKeyword);
