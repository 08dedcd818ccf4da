#pragma once

#include "BaseMcp/McpJson.h"

#include <QString>

#include <string>
#include <string_view>

struct SMcpRequest;

// The compact failure result that replaces an oversized answer of a reading tool: code
// "response_too_large", the measured size, the limit, a hint, and for the project tree an
// overview of its top elements with their sizes. pResultText: the result as the tool wrote it
// as text (null: the request's value).
CMcpJson McpResponseTooLarge(const SMcpRequest& request, qint64 nResponseBytes, qint64 nLimitBytes,
                             const std::string* pResultText = nullptr);
// Appends the overview lines of the project tree result to the message and fills the
// entries (uuid, name, descendantCount, bytes); throws for an element without a textual
// uuid or name.
void McpProjectTreeOverview(const SMcpRequest& request, QString& strMessage, CMcpJson& entries);
// The same over the result written as text, read by spans without building the value.
void McpProjectTreeOverviewText(const SMcpRequest& request, std::string_view strResult, QString& strMessage,
                                CMcpJson& entries);
// The number of elements below a tree element.
qint64 McpDescendantCount(const CMcpJson& element);
