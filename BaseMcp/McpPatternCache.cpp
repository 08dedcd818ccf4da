#include "BaseMcp/McpPatternCache.h"

#include <QString>

namespace
{
std::wstring Widen(const std::string& str)
{
    return QString::fromUtf8(str.data(), qsizetype(str.size())).toStdWString();
}
} // namespace

std::shared_ptr<const std::wregex> CMcpPatternCache::Get(const std::string& strPattern)
{
    static CMcpPatternCache cache;
    {
        std::lock_guard<std::mutex> lock(cache.m_mutex);
        const auto it = cache.m_compiled.find(strPattern);
        if (it != cache.m_compiled.end())
            return it->second;
    }
    std::shared_ptr<const std::wregex> pCompiled;
    try {
        pCompiled = std::make_shared<const std::wregex>(
            Widen(strPattern), std::regex_constants::ECMAScript | std::regex_constants::__polynomial);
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

bool CMcpPatternCache::Search(const std::wregex& regex, const std::string& strText)
{
    const std::wstring strWide = Widen(strText);
    return std::regex_search(strWide, regex);
}
