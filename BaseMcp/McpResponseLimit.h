#pragma once

#include "BaseMcp/McpJson.h"

#include <QString>

struct SMcpRequest;

// The compact failure result that replaces an oversized answer of a reading tool: code
// "response_too_large", the measured size, the limit, a hint, and for the project tree an
// overview of its top elements with their sizes.
CMcpJson McpResponseTooLarge(const SMcpRequest& request, qint64 nResponseBytes, qint64 nLimitBytes);
// Appends the overview lines of the project tree result to the message and fills the
// entries (uuid, name, descendantCount, bytes); throws for an element without a textual
// uuid or name.
void McpProjectTreeOverview(const SMcpRequest& request, QString& strMessage, CMcpJson& entries);
// The number of elements below a tree element.
qint64 McpDescendantCount(const CMcpJson& element);
