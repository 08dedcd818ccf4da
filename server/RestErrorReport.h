#pragma once

#include <QString>

#include <exception>
#include <string>

// Every failed request to the integration server ends here: the guarded server operations
// hand the error over, it becomes one readable text, is kept where callers, the MCP server
// tools and the suites look for it, and is shown when that is wanted and allowed. A text is
// shown as it stands, never used as a format. User-interface thread only; not locked.

// The last server error text reported outside MCP tool calls.
extern QString g_strLastRestError;
// The last server error text reported while an MCP tool call runs (the raw exception text).
extern QString g_strMcpRestError;
// The HTTP status of that failure, kept as the number the server answered; 0 when the
// failure had none (transport, address, answer shape).
extern int g_nMcpRestStatus;
// Name of the project whose upload runs; empty otherwise.
extern QString g_strRestErrorProject;
// String id of the line that names that project (26690; 26697 during a bulk upload; 0 means 26690).
extern int g_nRestErrorProjectTextId;
// Outside MCP calls: keep the text but show no box.
extern bool g_bSuppressRestErrorBox;

void DBReportError(const QString& strText, bool bShow);
// Never throws: a text that cannot be built from the error falls back to its own text.
void DBReportException(const std::exception& error, bool bShow);
// An exception outside the standard family (string 26782).
void DBReportUnknownException(bool bShow);
// What a user is shown for an error of the REST client other than an HTTP error, in the
// interface's language: a client error's text, a redirect's or a too large answer's from the
// resource module; any other error's own text.
QString RestErrorUserText(const std::exception& error);
// The readable text of an error: for a CRestHttpError the message of its body (else string
// 26696 with the status), after the project line when a project text is given; for any
// other error RestErrorUserText.
QString DBHttpErrorText(const std::exception& error, const QString& strProject, int nFormatId);
// The message of an error body: "details" as a text, or the "message" texts of a "details"
// array each followed by a line feed; trimmed; empty for anything else and for a text
// holding "__set_state". Decoded leniently (ParseMessageJson, Utf8ToMessageText): broken
// text shows as U+FFFD; never throws.
QString DBErrorBodyMessage(const std::string& strBody);
