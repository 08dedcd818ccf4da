#pragma once

#include "BaseMcp/McpPattern.h"

#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <string_view>
#include <unordered_map>

// Compiled "pattern" expressions of the schemas, one per pattern text, shared by every
// thread that validates. The library's ECMAScript grammar decides whether a pattern is
// valid. Searches run our own automaton (CMcpPattern) where the pattern lies in its subset,
// otherwise the library's breadth-first executor; neither recurses over the text, so a long
// text can never exhaust the stack. Expressions that need backtracking (back-references)
// are not accepted.
class CMcpPatternCache
{
public:
    struct SPattern {
        std::wregex regex;
        // Begins with "^" outside any alternative: only a match at the start can exist.
        bool bAnchored = false;
        bool bOwnEngine = false;
        CMcpPattern automaton;
    };

    // The compiled expression of the pattern (UTF-8), or null when it is no valid
    // expression. Thread-safe.
    static std::shared_ptr<const CMcpPatternCache::SPattern> Get(const std::string& strPattern);
    // Whether the expression occurs anywhere in the text (UTF-8).
    static bool Search(const SPattern& pattern, std::string_view strText);

private:
    static constexpr size_t MAX_ENTRIES = 4096;

    std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<const SPattern>> m_compiled;
};
