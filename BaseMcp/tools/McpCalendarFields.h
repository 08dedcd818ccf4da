#pragma once

#include "BaseMcp/McpJson.h"

class CXmlNode;

// The outcome object of the calendar tools: "outcome", "id", "name" and a non-empty "code".
CMcpJson McpCalendarOutcomeJson(const CXmlNode& calendar, const char* pszOutcome);
