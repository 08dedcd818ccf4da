#pragma once

#include <cstddef>
#include <string_view>

// The position of the first byte from nFrom on that a JSON string must escape (a quote, a
// backslash, a control character); the text's length when there is none. Blocks without
// one are passed over 16 bytes at a time where the processor allows.
size_t McpJsonNextEscape(std::string_view str, size_t nFrom);
