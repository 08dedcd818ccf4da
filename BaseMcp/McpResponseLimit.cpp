#include "BaseMcp/McpResponseLimit.h"

#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpText.h"

#include <emmintrin.h>

#include <bit>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace
{
const CMcpJson* Elements(const CMcpJson& value)
{
    const CMcpJson* pElements = McpJsonFind(value, std::string("elements"));
    return pElements && pElements->is_array() ? pElements : nullptr;
}
} // namespace

qint64 McpDescendantCount(const CMcpJson& element)
{
    if (const CMcpJson* pCount = McpJsonFind(element, std::string("descendantCount")); pCount && pCount->is_number())
        return pCount->as_number().is_integral() ? pCount->as_number().to_int64() : qint64(pCount->as_double());
    qint64 nCount = 0;
    if (const CMcpJson* pElements = Elements(element)) {
        for (const CMcpJson& child : pElements->as_array())
            nCount += McpDescendantCount(child) + 1;
    }
    return nCount;
}

namespace
{
// One listed element of the overview: its uuid, name, descendant count and compact text.
struct SOverviewItem {
    std::string strUuid;
    std::string strName;
    qint64 nDescendants = 0;
    std::string_view strCompact;
};

void AppendOverview(const std::vector<SOverviewItem>& listed, QString& strMessage, CMcpJson& entries)
{
    if (listed.empty())
        return;
    strMessage += u'\n' + CMcpText::Load(34706);
    entries = CMcpJson::array();
    for (size_t n = 0; n < listed.size(); ++n) {
        const SOverviewItem& item = listed[n];
        // The answer carries the result twice: as structured content and, escaped, as text.
        const qint64 nBytes = qint64(item.strCompact.size()) + qint64(McpJsonStringLength(item.strCompact)) - 2;
        CMcpJson entry = CMcpJson::object();
        entry["uuid"] = CMcpJson::string(item.strUuid);
        entry["name"] = CMcpJson::string(item.strName);
        entry["descendantCount"] = CMcpJson::number(int64_t(item.nDescendants));
        entry["bytes"] = CMcpJson::number(int64_t(nBytes));
        entries[n] = entry;
        if (n < 50)
            strMessage += u'\n' + CMcpText::Format(34707, McpQString(item.strUuid), McpQString(item.strName),
                                                   item.nDescendants, nBytes);
    }
    if (listed.size() > 50)
        strMessage += u'\n' + CMcpText::Format(34708, qint64(listed.size()) - 50);
}

// A reader of JSON text as the library writes it (compact), by spans: values are skipped,
// never built. Anything it does not expect throws, as reading the parsed value would.
class CTextSpans
{
public:
    explicit CTextSpans(std::string_view strText) : m_strText(strText) {}

    // The end of the value starting at the position.
    size_t SkipValue(size_t nPos) const
    {
        nPos = SkipBlanks(nPos);
        Expect(nPos < m_strText.size());
        const char ch = m_strText[nPos];
        if (ch == '"')
            return SkipString(nPos);
        if (ch != '{' && ch != '[') {
            while (nPos < m_strText.size() && !IsEnd(m_strText[nPos]))
                ++nPos;
            return nPos;
        }
        const char* const pBegin = m_strText.data();
        const char* const pEnd = pBegin + m_strText.size();
        int nDepth = 0;
        for (const char* p = pBegin + nPos; (p = FindStructural(p, pEnd)) != pEnd;) {
            if (*p == '"') {
                p = pBegin + SkipString(size_t(p - pBegin));
                continue;
            }
            if (*p == '{' || *p == '[')
                ++nDepth;
            else if (--nDepth == 0)
                return size_t(p - pBegin) + 1;
            ++p;
        }
        Expect(false);
        return m_strText.size();
    }

    // Throws unless the text is one whole value (its brackets and strings closed).
    void ExpectWhole() const { Expect(SkipBlanks(SkipValue(0)) == m_strText.size()); }

    // Calls f(name, value) for each member of an object, in order, until f returns false.
    template <class F> void ForMembers(std::string_view strObject, F f) const
    {
        if (strObject.empty())
            return;
        size_t nPos = SkipBlanks(size_t(strObject.data() - m_strText.data()));
        if (nPos >= m_strText.size() || m_strText[nPos] != '{')
            return;
        nPos = SkipBlanks(nPos + 1);
        while (nPos < m_strText.size() && m_strText[nPos] != '}') {
            Expect(m_strText[nPos] == '"');
            const size_t nKeyEnd = SkipString(nPos);
            const std::string_view strName = m_strText.substr(nPos + 1, nKeyEnd - nPos - 2);
            nPos = SkipBlanks(nKeyEnd);
            Expect(nPos < m_strText.size() && m_strText[nPos] == ':');
            const size_t nValue = SkipBlanks(nPos + 1);
            const size_t nValueEnd = SkipValue(nValue);
            if (!f(strName, m_strText.substr(nValue, nValueEnd - nValue)))
                return;
            nPos = SkipBlanks(nValueEnd);
            if (nPos < m_strText.size() && m_strText[nPos] == ',')
                nPos = SkipBlanks(nPos + 1);
        }
        Expect(nPos < m_strText.size());
    }

    // The value of an object's member; empty when it has none.
    std::string_view Member(std::string_view strObject, std::string_view strKey) const
    {
        std::string_view strFound;
        ForMembers(strObject, [&](std::string_view strName, std::string_view strValue) {
            if (strName != strKey)
                return true;
            strFound = strValue;
            return false;
        });
        return strFound;
    }

    // The items of an array value; empty for anything else.
    std::vector<std::string_view> Items(std::string_view strArray) const
    {
        std::vector<std::string_view> items;
        if (strArray.empty() || strArray.front() != '[')
            return items;
        size_t nPos = SkipBlanks(size_t(strArray.data() - m_strText.data()) + 1);
        while (nPos < m_strText.size() && m_strText[nPos] != ']') {
            const size_t nEnd = SkipValue(nPos);
            items.push_back(m_strText.substr(nPos, nEnd - nPos));
            nPos = SkipBlanks(nEnd);
            if (nPos < m_strText.size() && m_strText[nPos] == ',')
                nPos = SkipBlanks(nPos + 1);
        }
        Expect(nPos < m_strText.size());
        return items;
    }

private:
    static bool IsEnd(char ch) { return ch == ',' || ch == '}' || ch == ']' || ch == ' ' || ch == '\n'; }

    // The first quote or bracket at or after p; pEnd when there is none. Sixteen bytes at a
    // time: '[' and ']' differ from '{' and '}' only in the bit 0x20.
    static const char* FindStructural(const char* p, const char* pEnd)
    {
        for (; pEnd - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
            const __m128i found = _mm_or_si128(
                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')), _mm_cmpeq_epi8(folded, _mm_set1_epi8('}'))));
            if (const auto nMask = unsigned(_mm_movemask_epi8(found)))
                return p + std::countr_zero(nMask);
        }
        while (p < pEnd && *p != '"' && *p != '{' && *p != '}' && *p != '[' && *p != ']')
            ++p;
        return p;
    }

    // The first quote or backslash at or after p; pEnd when there is none.
    static const char* FindQuoteOrEscape(const char* p, const char* pEnd)
    {
        for (; pEnd - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i found =
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
            if (const auto nMask = unsigned(_mm_movemask_epi8(found)))
                return p + std::countr_zero(nMask);
        }
        while (p < pEnd && *p != '"' && *p != '\\')
            ++p;
        return p;
    }

    size_t SkipBlanks(size_t nPos) const
    {
        while (nPos < m_strText.size() && (m_strText[nPos] == ' ' || m_strText[nPos] == '\n' ||
                                           m_strText[nPos] == '\t' || m_strText[nPos] == '\r'))
            ++nPos;
        return nPos;
    }

    // The end of the string whose opening quote is at the position.
    size_t SkipString(size_t nPos) const
    {
        const char* const pBegin = m_strText.data();
        const char* const pEnd = pBegin + m_strText.size();
        for (const char* p = pBegin + nPos + 1; (p = FindQuoteOrEscape(p, pEnd)) != pEnd;) {
            if (*p == '"')
                return size_t(p - pBegin) + 1;
            p += 2;
            if (p > pEnd)
                break;
        }
        Expect(false);
        return m_strText.size();
    }

    static void Expect(bool bHolds)
    {
        if (!bHolds)
            throw std::runtime_error("the result written as text is no JSON");
    }

    std::string_view m_strText;
};

std::string TextString(std::string_view strValue)
{
    CMcpJson value;
    if (strValue.empty() || !McpJsonParse(std::string(strValue), value) || !value.is_string())
        throw std::runtime_error("a tree element without a textual uuid or name");
    return value.as_string();
}

// McpDescendantCount over the element's text: its "descendantCount" where it has one, else
// the elements below it, counted through its "elements".
qint64 TextDescendantCount(const CTextSpans& spans, std::string_view strCount, std::string_view strElements)
{
    CMcpJson count;
    if (!strCount.empty() && McpJsonParse(std::string(strCount), count) && count.is_number())
        return count.as_number().is_integral() ? count.as_number().to_int64() : qint64(count.as_double());
    qint64 nCount = 0;
    for (const std::string_view strChild : spans.Items(strElements)) {
        std::string_view strChildCount, strChildElements;
        spans.ForMembers(strChild, [&](std::string_view strMember, std::string_view strValue) {
            if (strMember == "descendantCount")
                strChildCount = strValue;
            else if (strMember == "elements")
                strChildElements = strValue;
            return true;
        });
        nCount += TextDescendantCount(spans, strChildCount, strChildElements) + 1;
    }
    return nCount;
}
} // namespace

void McpProjectTreeOverview(const SMcpRequest& request, QString& strMessage, CMcpJson& entries)
{
    std::vector<const CMcpJson*> listed;
    const bool bRoots = McpArgPresent(request.arguments, u"rootUuids");
    if (const CMcpJson* pTop = Elements(request.result)) {
        for (const CMcpJson& element : pTop->as_array()) {
            const CMcpJson* pChildren = bRoots ? Elements(element) : nullptr;
            if (pChildren && pChildren->size() > 0) {
                for (const CMcpJson& child : pChildren->as_array())
                    listed.push_back(&child);
            } else {
                listed.push_back(&element);
            }
        }
    }
    std::vector<std::string> texts(listed.size());
    std::vector<SOverviewItem> items(listed.size());
    for (size_t n = 0; n < listed.size(); ++n) {
        const CMcpJson& element = *listed[n];
        items[n].strUuid = element.at("uuid").as_string();
        items[n].strName = element.at("name").as_string();
        items[n].nDescendants = McpDescendantCount(element);
        texts[n] = McpJsonWrite(element);
        items[n].strCompact = texts[n];
    }
    AppendOverview(items, strMessage, entries);
}

void McpProjectTreeOverviewText(const SMcpRequest& request, std::string_view strResult, QString& strMessage,
                                CMcpJson& entries)
{
    const CTextSpans spans(strResult);
    spans.ExpectWhole();
    const bool bRoots = McpArgPresent(request.arguments, u"rootUuids");
    std::vector<std::string_view> listed;
    for (const std::string_view strElement : spans.Items(spans.Member(strResult, "elements"))) {
        const std::vector<std::string_view> children =
            bRoots ? spans.Items(spans.Member(strElement, "elements")) : std::vector<std::string_view>();
        if (children.empty())
            listed.push_back(strElement);
        else
            listed.insert(listed.end(), children.begin(), children.end());
    }
    std::vector<SOverviewItem> items(listed.size());
    for (size_t n = 0; n < listed.size(); ++n) {
        std::string_view strUuid, strName, strCount, strElements;
        spans.ForMembers(listed[n], [&](std::string_view strMember, std::string_view strValue) {
            if (strMember == "uuid")
                strUuid = strValue;
            else if (strMember == "name")
                strName = strValue;
            else if (strMember == "descendantCount")
                strCount = strValue;
            else if (strMember == "elements")
                strElements = strValue;
            return true;
        });
        items[n].strUuid = TextString(strUuid);
        items[n].strName = TextString(strName);
        items[n].nDescendants = TextDescendantCount(spans, strCount, strElements);
        items[n].strCompact = listed[n];
    }
    AppendOverview(items, strMessage, entries);
}

CMcpJson McpResponseTooLarge(const SMcpRequest& request, qint64 nResponseBytes, qint64 nLimitBytes,
                             const std::string* pResultText)
{
    unsigned nHint = 34704;
    if (request.strName == u"velmorax_project_conflict_list")
        nHint = 34701;
    else if (request.strName == u"velmorax_project_tree_get")
        nHint = 34702;
    else if (request.strName == u"velmorax_analysis_option_list")
        nHint = 34703;
    QString strMessage = CMcpText::Format(34700, request.strName, nResponseBytes, nLimitBytes, CMcpText::Load(nHint));
    CMcpJson children = CMcpJson::null();
    if (request.strName == u"velmorax_project_tree_get") {
        if (pResultText)
            McpProjectTreeOverviewText(request, *pResultText, strMessage, children);
        else
            McpProjectTreeOverview(request, strMessage, children);
    }

    CMcpJson item = CMcpJson::object();
    item["type"] = CMcpJson::string("text");
    item["text"] =
        McpJsonString(QStringLiteral("errorCode: ") + QString(MCP_ERR_RESPONSE_TOO_LARGE) + u'\n' + strMessage);
    CMcpJson content = CMcpJson::array(1);
    content[0] = item;
    CMcpJson meta = CMcpJson::object();
    meta["errorCode"] = McpJsonString(MCP_ERR_RESPONSE_TOO_LARGE.View());
    meta["responseBytes"] = CMcpJson::number(int64_t(nResponseBytes));
    meta["limitBytes"] = CMcpJson::number(int64_t(nLimitBytes));
    if (children.is_array() && children.size() > 0)
        meta["children"] = children;
    CMcpJson result = CMcpJson::object();
    result["content"] = content;
    result["isError"] = CMcpJson::boolean(true);
    result["_meta"] = meta;
    return result;
}
