#pragma once

#include "BaseMcp/McpJson.h"

#include <string_view>

// The schema check of a result that a tool wrote as JSON text (CMcpJsonTextWriter), run over
// the text itself: each schema node is compiled once per check (its keywords, its member
// table, its pattern) and the text is read in one pass, without building the value.
//
// True only where ValidateJsonNode would pass the parsed value. False at a violation, and
// also wherever the text alone cannot decide it the same way (a number beyond 64 bits, an
// "enum" of non-strings, "uniqueItems", an escape of a lone surrogate, text that is not
// written as the library writes): the caller then checks the value, which gives the
// violation's message. Stateless; any thread.
bool McpJsonTextPasses(const CMcpJson& rootSchema, const CMcpJson& schemaNode, std::string_view strText);
