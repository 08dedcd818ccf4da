#include "BaseMcp/McpPatternCache.h"

#include <QString>

static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide characters hold code points");

namespace
{
std::wstring Widen(const std::string& str)
{
    return QString::fromUtf8(str.data(), qsizetype(str.size())).toStdWString();
}

// Whether the pattern starts with "^" and has no "|" outside groups and classes.
bool IsAnchored(const std::string& strPattern)
{
    if (strPattern.empty() || strPattern[0] != '^')
        return false;
    int nDepth = 0;
    bool bInClass = false;
    for (size_t n = 1; n < strPattern.size(); ++n) {
        const char ch = strPattern[n];
        if (ch == '\\') {
            ++n;
        } else if (bInClass) {
            bInClass = ch != ']';
        } else if (ch == '[') {
            bInClass = true;
        } else if (ch == '(') {
            ++nDepth;
        } else if (ch == ')') {
            --nDepth;
        } else if (ch == '|' && nDepth == 0) {
            return false;
        }
    }
    return true;
}
} // namespace

std::shared_ptr<const CMcpPatternCache::SPattern> CMcpPatternCache::Get(const std::string& strPattern)
{
    static CMcpPatternCache cache;
    {
        std::lock_guard<std::mutex> lock(cache.m_mutex);
        const auto it = cache.m_compiled.find(strPattern);
        if (it != cache.m_compiled.end())
            return it->second;
    }
    std::shared_ptr<const SPattern> pCompiled;
    try {
        auto pPattern = std::make_shared<SPattern>();
        pPattern->regex.assign(Widen(strPattern),
                               std::regex_constants::ECMAScript | std::regex_constants::__polynomial);
        pPattern->bAnchored = IsAnchored(strPattern);
        const std::wstring strWide = Widen(strPattern);
        pPattern->bOwnEngine = pPattern->automaton.Compile(std::u32string_view(
            reinterpret_cast<const char32_t*>(strWide.data()), strWide.size()));
        pCompiled = std::move(pPattern);
    } catch (const std::regex_error&) {
        pCompiled = nullptr;
    }
    std::lock_guard<std::mutex> lock(cache.m_mutex);
    // Schemas come from a fixed catalogue; the bound only keeps arbitrary callers in check.
    if (cache.m_compiled.size() >= MAX_ENTRIES)
        cache.m_compiled.clear();
    cache.m_compiled.emplace(strPattern, pCompiled);
    return pCompiled;
}

bool CMcpPatternCache::Search(const SPattern& pattern, std::string_view strText)
{
    // UTF-8 to code points, in a buffer kept per thread; malformed bytes stand for themselves.
    thread_local std::wstring strWide;
    strWide.clear();
    for (size_t n = 0; n < strText.size();) {
        const auto byte = static_cast<unsigned char>(strText[n]);
        const int nLength = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (nLength == 1 || n + size_t(nLength) > strText.size()) {
            strWide.push_back(wchar_t(byte));
            ++n;
            continue;
        }
        char32_t nCode = byte & (0x7F >> nLength);
        for (int k = 1; k < nLength; ++k)
            nCode = nCode << 6 | (static_cast<unsigned char>(strText[n + size_t(k)]) & 0x3F);
        strWide.push_back(wchar_t(nCode));
        n += size_t(nLength);
    }
    if (pattern.bOwnEngine)
        return pattern.automaton.Search(
            std::u32string_view(reinterpret_cast<const char32_t*>(strWide.data()), strWide.size()));
    // An anchored expression is tried at the start only; the result is the same.
    const auto flags = pattern.bAnchored ? std::regex_constants::match_continuous : std::regex_constants::match_default;
    return std::regex_search(strWide, pattern.regex, flags);
}
