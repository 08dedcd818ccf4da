#include "BaseMcp/McpJsonTextCheck.h"

#include "BaseMcp/McpJson.h"
#include "BaseMcp/McpJsonEscape.h"
#include "BaseMcp/McpPatternCache.h"
#include "BaseMcp/McpSchemaValidator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
const std::string g_strRefPrefix = "#/$defs/";

enum : unsigned {
    typeNull = 1,
    typeBoolean = 2,
    typeString = 4,
    typeArray = 8,
    typeObject = 16,
    typeNumber = 32,
    typeInteger = 64,
};

// The type bit of a "type" name; 0 for a name that admits every value.
unsigned TypeBit(const std::string& strName)
{
    static const std::pair<std::string_view, unsigned> names[] = {
        {"null", typeNull},     {"boolean", typeBoolean}, {"string", typeString},   {"array", typeArray},
        {"object", typeObject}, {"number", typeNumber},   {"integer", typeInteger},
    };
    for (const auto& [strKnown, nBit] : names) {
        if (strName == strKnown)
            return nBit;
    }
    return 0;
}

// A limit keyword as the value validator reads it: a number that is not NaN.
const CMcpJson* Limit(const CMcpJson* pKeyword)
{
    return pKeyword && pKeyword->is_number() && !std::isnan(pKeyword->as_double()) ? pKeyword : nullptr;
}

std::string NameText(const CMcpJson& name)
{
    return name.is_string() ? name.as_string() : name.serialize();
}

struct SNode;

// A schema reference resolved to its compiled node on first use.
struct SLink {
    const CMcpJson* pSchema = nullptr;
    mutable const SNode* pNode = nullptr;
};

struct SProperty {
    std::string_view strKey;
    SLink link;
    bool bAdmitsNull = false;
};

struct SName {
    std::string strName;
    int nProperty = -1; // index in the member table, -1 when it has none
};

struct SDependent {
    SName trigger;
    std::vector<SName> names;
};

// One schema node with the keywords the value validator reads.
struct SNode {
    bool bSchema = false; // an object; anything else admits every value
    bool bRef = false;
    const CMcpJson* pRefTarget = nullptr; // null: the reference does not resolve
    SLink ref;

    unsigned nTypes = 0; // 0: no type restriction
    bool bEnum = false;
    bool bEnumList = false;
    bool bEnumOthers = false; // the list holds elements that are not strings
    std::vector<std::string> enumStrings;
    bool bOneOf = false, bAnyOf = false;
    std::vector<SLink> oneOf, anyOf;

    std::vector<SName> required;
    std::vector<SDependent> dependents;
    bool bNoExtra = false;
    bool bProperties = false;
    std::vector<SProperty> properties; // sorted by key
    bool bTrackMembers = false;        // "required" or "dependentRequired" to check
    bool bNamesOutside = false;        // some of their names are not in the member table

    const CMcpJson* pMinItems = nullptr;
    const CMcpJson* pMaxItems = nullptr;
    bool bUniqueItems = false;
    bool bItems = false;
    SLink items;

    const CMcpJson* pMinimum = nullptr;
    const CMcpJson* pMaximum = nullptr;
    const CMcpJson* pExclusiveMinimum = nullptr;

    const CMcpJson* pMinLength = nullptr;
    const CMcpJson* pMaxLength = nullptr;
    bool bPattern = false;
    bool bPatternDefect = false;
    std::shared_ptr<const CMcpPatternCache::SPattern> pPattern;

    int Find(std::string_view strKey) const
    {
        const auto it =
            std::lower_bound(properties.begin(), properties.end(), strKey,
                             [](const SProperty& property, std::string_view key) { return property.strKey < key; });
        return it != properties.end() && it->strKey == strKey ? int(it - properties.begin()) : -1;
    }
};

// The kind of a value in the text, from its first character.
enum class EKind { Null, Boolean, String, Array, Object, Number, Invalid };

class CTextCheck
{
public:
    CTextCheck(const CMcpJson& rootSchema, std::string_view strText) : m_rootSchema(rootSchema), m_strText(strText) {}

    bool Run(const CMcpJson& schemaNode)
    {
        size_t nPos = SkipSpace(0);
        SLink root{&schemaNode, nullptr};
        if (!Node(Resolve(root), nPos, 0) || m_bUnsure)
            return false;
        return SkipSpace(nPos) == m_strText.size();
    }

private:
    const SNode& Resolve(const SLink& link)
    {
        if (!link.pNode)
            link.pNode = &Compiled(*link.pSchema);
        return *link.pNode;
    }

    const SNode& Compiled(const CMcpJson& schema);
    void CompileObjectKeywords(SNode& node, const CMcpJson* pRequired, const CMcpJson* pDependent,
                               const CMcpJson* pAdditional, const CMcpJson* pProperties);

    bool Node(const SNode& node, size_t& nPos, int nDepth);
    bool Alternatives(const SNode& node, size_t nPos, int nDepth);
    bool Object(const SNode& node, size_t& nPos, int nDepth);
    bool Array(const SNode& node, size_t& nPos, int nDepth);
    bool String(const SNode& node, size_t& nPos);
    bool Number(const SNode& node, size_t& nPos);

    // Not decidable from the text: the check ends as not passed.
    bool Unsure()
    {
        m_bUnsure = true;
        return false;
    }

    size_t SkipSpace(size_t nPos) const
    {
        while (nPos < m_strText.size() && (m_strText[nPos] == ' ' || m_strText[nPos] == '\t' ||
                                           m_strText[nPos] == '\n' || m_strText[nPos] == '\r'))
            ++nPos;
        return nPos;
    }
    EKind KindAt(size_t nPos) const;
    bool Literal(size_t& nPos, std::string_view strLiteral);
    // A string starting at the quote: its raw text between the quotes and whether it holds
    // escapes; nPos moves past the closing quote.
    bool RawString(size_t& nPos, std::string_view& strRaw, bool& bEscaped);
    // The text of a string with its escapes resolved, as the library's parser resolves them.
    bool Decode(std::string_view strRaw, std::string& strOut);
    // A number token: integral (in 64 bits) or a double; nPos moves past it.
    bool NumberToken(size_t& nPos, bool& bIntegral, qint64& nValue, double& dValue);
    // Skips a whole value, checking only that it is JSON.
    bool Skip(size_t& nPos, int nDepth);

    const CMcpJson& m_rootSchema;
    std::string_view m_strText;
    bool m_bUnsure = false;
    std::unordered_map<const CMcpJson*, std::unique_ptr<SNode>> m_nodes;
    // Per object depth: the state of each member of the table (0 absent, 1 null, 2 given)
    // and the members outside it.
    std::vector<std::vector<unsigned char>> m_states;
    std::vector<std::vector<std::pair<std::string, bool>>> m_outside;
};

const SNode& CTextCheck::Compiled(const CMcpJson& schema)
{
    auto& pSlot = m_nodes[&schema];
    if (pSlot)
        return *pSlot;
    pSlot = std::make_unique<SNode>();
    SNode& node = *pSlot;
    if (!schema.is_object())
        return node;
    node.bSchema = true;
    const CMcpJson *pRef = nullptr, *pType = nullptr, *pEnum = nullptr, *pOneOf = nullptr, *pAnyOf = nullptr;
    const CMcpJson *pRequired = nullptr, *pDependent = nullptr, *pAdditional = nullptr, *pProperties = nullptr;
    const CMcpJson *pUnique = nullptr, *pItems = nullptr, *pPattern = nullptr;
    for (const auto& [strKey, value] : schema.as_object()) {
        const CMcpJson* pValue = &value;
        if (strKey == "$ref")
            pRef = pValue;
        else if (strKey == "type")
            pType = pValue;
        else if (strKey == "enum")
            pEnum = pValue;
        else if (strKey == "oneOf")
            pOneOf = pValue;
        else if (strKey == "anyOf")
            pAnyOf = pValue;
        else if (strKey == "required")
            pRequired = pValue;
        else if (strKey == "dependentRequired")
            pDependent = pValue;
        else if (strKey == "additionalProperties")
            pAdditional = pValue;
        else if (strKey == "properties")
            pProperties = pValue;
        else if (strKey == "minItems")
            node.pMinItems = pValue;
        else if (strKey == "maxItems")
            node.pMaxItems = pValue;
        else if (strKey == "uniqueItems")
            pUnique = pValue;
        else if (strKey == "items")
            pItems = pValue;
        else if (strKey == "minimum")
            node.pMinimum = pValue;
        else if (strKey == "maximum")
            node.pMaximum = pValue;
        else if (strKey == "exclusiveMinimum")
            node.pExclusiveMinimum = pValue;
        else if (strKey == "minLength")
            node.pMinLength = pValue;
        else if (strKey == "maxLength")
            node.pMaxLength = pValue;
        else if (strKey == "pattern")
            pPattern = pValue;
    }
    if (pRef) {
        node.bRef = true;
        const std::string strRef = pRef->is_string() ? pRef->as_string() : std::string();
        const CMcpJson* pDefs = McpJsonFind(m_rootSchema, std::string("$defs"));
        if (strRef.compare(0, g_strRefPrefix.size(), g_strRefPrefix) == 0 && pDefs && pDefs->is_object())
            node.pRefTarget = McpJsonFind(*pDefs, strRef.substr(g_strRefPrefix.size()));
        node.ref.pSchema = node.pRefTarget;
        return node;
    }
    if (pType && pType->is_string()) {
        node.nTypes = TypeBit(pType->as_string());
    } else if (pType && pType->is_array()) {
        for (const CMcpJson& name : pType->as_array()) {
            const unsigned nBit = TypeBit(NameText(name));
            if (nBit == 0) {
                node.nTypes = 0;
                break;
            }
            node.nTypes |= nBit;
        }
    }
    if (pEnum) {
        node.bEnum = true;
        node.bEnumList = pEnum->is_array();
        if (node.bEnumList) {
            for (const CMcpJson& element : pEnum->as_array()) {
                if (element.is_string())
                    node.enumStrings.push_back(element.as_string());
                else
                    node.bEnumOthers = true;
            }
        }
    }
    for (const auto& [pList, pbPresent, pLinks] :
         {std::tuple(pOneOf, &node.bOneOf, &node.oneOf), std::tuple(pAnyOf, &node.bAnyOf, &node.anyOf)}) {
        if (!pList)
            continue;
        *pbPresent = true;
        if (pList->is_array()) {
            for (const CMcpJson& alternative : pList->as_array())
                pLinks->push_back({&alternative, nullptr});
        }
    }
    CompileObjectKeywords(node, pRequired, pDependent, pAdditional, pProperties);
    node.pMinItems = Limit(node.pMinItems);
    node.pMaxItems = Limit(node.pMaxItems);
    node.bUniqueItems = pUnique && pUnique->is_boolean() && pUnique->as_bool();
    if (pItems && pItems->is_object()) {
        node.bItems = true;
        node.items.pSchema = pItems;
    }
    for (const CMcpJson** ppLimit : {&node.pMinimum, &node.pMaximum, &node.pExclusiveMinimum})
        *ppLimit = *ppLimit && (*ppLimit)->is_number() ? *ppLimit : nullptr;
    node.pMinLength = Limit(node.pMinLength);
    node.pMaxLength = Limit(node.pMaxLength);
    if (pPattern && pPattern->is_string()) {
        node.bPattern = true;
        node.bPatternDefect = McpTextHasSurrogate(pPattern->as_string());
        if (!node.bPatternDefect) {
            node.pPattern = CMcpPatternCache::Get(pPattern->as_string());
            node.bPatternDefect = !node.pPattern;
        }
    }
    return node;
}

void CTextCheck::CompileObjectKeywords(SNode& node, const CMcpJson* pRequired, const CMcpJson* pDependent,
                                       const CMcpJson* pAdditional, const CMcpJson* pProperties)
{
    node.bNoExtra = pAdditional && pAdditional->is_boolean() && !pAdditional->as_bool();
    if (pProperties && pProperties->is_object()) {
        node.bProperties = true;
        for (const auto& [strKey, schema] : pProperties->as_object())
            node.properties.push_back({strKey, {&schema, nullptr}, McpSchemaAdmitsNull(schema)});
        // The first of equal names is the one a search finds.
        std::stable_sort(node.properties.begin(), node.properties.end(),
                         [](const SProperty& a, const SProperty& b) { return a.strKey < b.strKey; });
        node.properties.erase(std::unique(node.properties.begin(), node.properties.end(),
                                          [](const SProperty& a, const SProperty& b) { return a.strKey == b.strKey; }),
                              node.properties.end());
    }
    const auto name = [&node](std::string strName) {
        const int nProperty = node.Find(strName);
        node.bNamesOutside = node.bNamesOutside || nProperty < 0;
        return SName{std::move(strName), nProperty};
    };
    if (pRequired && pRequired->is_array()) {
        for (const CMcpJson& required : pRequired->as_array())
            node.required.push_back(name(NameText(required)));
    }
    if (pDependent && pDependent->is_object()) {
        for (const auto& [strTrigger, names] : pDependent->as_object()) {
            if (!names.is_array())
                continue;
            SDependent dependent{name(strTrigger), {}};
            for (const CMcpJson& each : names.as_array())
                dependent.names.push_back(name(NameText(each)));
            node.dependents.push_back(std::move(dependent));
        }
    }
    node.bTrackMembers = !node.required.empty() || !node.dependents.empty();
}

EKind CTextCheck::KindAt(size_t nPos) const
{
    if (nPos >= m_strText.size())
        return EKind::Invalid;
    switch (m_strText[nPos]) {
    case 'n':
        return EKind::Null;
    case 't':
    case 'f':
        return EKind::Boolean;
    case '"':
        return EKind::String;
    case '[':
        return EKind::Array;
    case '{':
        return EKind::Object;
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        return EKind::Number;
    default:
        return EKind::Invalid;
    }
}

bool CTextCheck::Node(const SNode& node, size_t& nPos, int nDepth)
{
    if (!node.bSchema)
        return Skip(nPos, nDepth);
    if (node.bRef) {
        if (nDepth >= nMcpSchemaMaxDepth || !node.pRefTarget)
            return false;
        return Node(Resolve(node.ref), nPos, nDepth + 1);
    }
    const EKind kind = KindAt(nPos);
    if (kind == EKind::Invalid)
        return Unsure();
    if (node.nTypes != 0) {
        unsigned nBit = 0;
        switch (kind) {
        case EKind::Null:
            nBit = typeNull;
            break;
        case EKind::Boolean:
            nBit = typeBoolean;
            break;
        case EKind::String:
            nBit = typeString;
            break;
        case EKind::Array:
            nBit = typeArray;
            break;
        case EKind::Object:
            nBit = typeObject;
            break;
        default: {
            size_t nEnd = nPos;
            bool bIntegral = false;
            qint64 nValue = 0;
            double dValue = 0;
            if (!NumberToken(nEnd, bIntegral, nValue, dValue))
                return false;
            // [-2^63, 2^63): the values whose truncation a signed 64-bit integer holds.
            const bool bInteger = bIntegral || (std::isfinite(dValue) && dValue >= -9223372036854775808.0 &&
                                                dValue < 9223372036854775808.0 && dValue == std::trunc(dValue));
            nBit = typeNumber | (bInteger ? typeInteger : 0u);
            break;
        }
        }
        if ((node.nTypes & nBit) == 0)
            return false;
    }
    if (node.bEnum) {
        if (!node.bEnumList)
            return false;
        if (kind != EKind::String)
            return node.bEnumOthers ? Unsure() : false;
        size_t nEnd = nPos;
        std::string_view strRaw;
        bool bEscaped = false;
        std::string strDecoded;
        if (!RawString(nEnd, strRaw, bEscaped))
            return false;
        if (bEscaped) {
            if (!Decode(strRaw, strDecoded))
                return false;
            strRaw = strDecoded;
        }
        if (std::find(node.enumStrings.begin(), node.enumStrings.end(), strRaw) == node.enumStrings.end())
            return false;
    }
    if ((node.bOneOf || node.bAnyOf) && !Alternatives(node, nPos, nDepth))
        return false;
    switch (kind) {
    case EKind::Object:
        return Object(node, nPos, nDepth);
    case EKind::Array:
        return Array(node, nPos, nDepth);
    case EKind::Number:
        return Number(node, nPos);
    case EKind::String:
        return String(node, nPos);
    default:
        return Skip(nPos, nDepth);
    }
}

bool CTextCheck::Alternatives(const SNode& node, size_t nPos, int nDepth)
{
    for (const bool bOneOf : {true, false}) {
        if (!(bOneOf ? node.bOneOf : node.bAnyOf))
            continue;
        int nPassed = 0;
        for (const SLink& alternative : bOneOf ? node.oneOf : node.anyOf) {
            size_t nEnd = nPos;
            if (Node(Resolve(alternative), nEnd, nDepth + 1))
                ++nPassed;
            if (m_bUnsure)
                return false;
        }
        if (bOneOf ? nPassed != 1 : nPassed < 1)
            return false;
    }
    return true;
}

bool CTextCheck::Object(const SNode& node, size_t& nPos, int nDepth)
{
    const auto nLevel = size_t(nDepth);
    if (node.bTrackMembers) {
        if (m_states.size() <= nLevel) {
            m_states.resize(nLevel + 1);
            m_outside.resize(nLevel + 1);
        }
        m_states[nLevel].assign(node.properties.size(), 0);
        m_outside[nLevel].clear();
    }
    nPos = SkipSpace(nPos + 1);
    std::string strKeyScratch;
    std::string_view strLastKey;
    bool bFirst = true;
    size_t nCursor = 0;
    while (nPos < m_strText.size() && m_strText[nPos] != '}') {
        if (!bFirst) {
            if (m_strText[nPos] != ',')
                return Unsure();
            nPos = SkipSpace(nPos + 1);
        }
        std::string_view strKey;
        bool bEscaped = false;
        if (KindAt(nPos) != EKind::String || !RawString(nPos, strKey, bEscaped))
            return Unsure();
        if (bEscaped) {
            // Escaped names are not written by the writer; decoded they could repeat a name.
            return Unsure();
        }
        // Members in the library's order, each once: otherwise the value holds them differently.
        if (!bFirst && !(strLastKey < strKey))
            return Unsure();
        bFirst = false;
        strLastKey = strKey;
        nPos = SkipSpace(nPos);
        if (nPos >= m_strText.size() || m_strText[nPos] != ':')
            return Unsure();
        nPos = SkipSpace(nPos + 1);
        const bool bNull = KindAt(nPos) == EKind::Null;
        // The table and the members both run in key order: the cursor only moves forward.
        while (nCursor < node.properties.size() && node.properties[nCursor].strKey < strKey)
            ++nCursor;
        const int nProperty =
            nCursor < node.properties.size() && node.properties[nCursor].strKey == strKey ? int(nCursor) : -1;
        if (nProperty >= 0) {
            if (!Node(Resolve(node.properties[size_t(nProperty)].link), nPos, nDepth + 1))
                return false;
        } else {
            if (node.bNoExtra)
                return false;
            if (!Skip(nPos, nDepth + 1))
                return false;
        }
        if (node.bTrackMembers) {
            if (nProperty >= 0)
                m_states[nLevel][size_t(nProperty)] = bNull ? 1 : 2;
            else if (node.bNamesOutside)
                m_outside[nLevel].emplace_back(std::string(strKey), bNull);
        }
        nPos = SkipSpace(nPos);
    }
    if (nPos >= m_strText.size())
        return Unsure();
    ++nPos;
    if (!node.bTrackMembers)
        return true;
    // 0 absent, 1 null, 2 given.
    const auto state = [&](const SName& name) -> int {
        if (name.nProperty >= 0)
            return m_states[nLevel][size_t(name.nProperty)];
        for (const auto& [strName, bIsNull] : m_outside[nLevel]) {
            if (strName == name.strName)
                return bIsNull ? 1 : 2;
        }
        return 0;
    };
    for (const SName& name : node.required) {
        const int nState = state(name);
        const bool bGiven =
            nState == 2 || (nState == 1 && name.nProperty >= 0 && node.properties[size_t(name.nProperty)].bAdmitsNull);
        if (!bGiven)
            return false;
    }
    for (const SDependent& dependent : node.dependents) {
        if (state(dependent.trigger) != 2)
            continue;
        for (const SName& name : dependent.names) {
            if (state(name) != 2)
                return false;
        }
    }
    return true;
}

bool CTextCheck::Array(const SNode& node, size_t& nPos, int nDepth)
{
    if (node.bUniqueItems)
        return Unsure();
    nPos = SkipSpace(nPos + 1);
    qint64 nCount = 0;
    while (nPos < m_strText.size() && m_strText[nPos] != ']') {
        if (nCount > 0) {
            if (m_strText[nPos] != ',')
                return Unsure();
            nPos = SkipSpace(nPos + 1);
        }
        if (node.bItems ? !Node(Resolve(node.items), nPos, nDepth + 1) : !Skip(nPos, nDepth + 1))
            return false;
        ++nCount;
        nPos = SkipSpace(nPos);
    }
    if (nPos >= m_strText.size())
        return Unsure();
    ++nPos;
    if (node.pMinItems && McpSchemaCompareCount(nCount, *node.pMinItems) < 0)
        return false;
    if (node.pMaxItems && McpSchemaCompareCount(nCount, *node.pMaxItems) > 0)
        return false;
    return true;
}

bool CTextCheck::Number(const SNode& node, size_t& nPos)
{
    bool bIntegral = false;
    qint64 nValue = 0;
    double dValue = 0;
    if (!NumberToken(nPos, bIntegral, nValue, dValue))
        return false;
    if (bIntegral)
        dValue = double(nValue);
    if (node.pMinimum && dValue < node.pMinimum->as_double())
        return false;
    if (node.pMaximum && dValue > node.pMaximum->as_double())
        return false;
    if (node.pExclusiveMinimum && dValue <= node.pExclusiveMinimum->as_double())
        return false;
    return true;
}

bool CTextCheck::String(const SNode& node, size_t& nPos)
{
    std::string_view strRaw;
    bool bEscaped = false;
    if (!RawString(nPos, strRaw, bEscaped))
        return false;
    std::string strDecoded;
    if (bEscaped) {
        if (!Decode(strRaw, strDecoded))
            return false;
        strRaw = strDecoded;
    }
    const std::string_view strText = strRaw;
    if (McpTextHasSurrogate(strText))
        return false;
    if (node.pMinLength || node.pMaxLength) {
        const auto nLength = qint64(McpUtf16Length(strText));
        if (node.pMinLength && McpSchemaCompareCount(nLength, *node.pMinLength) < 0)
            return false;
        if (node.pMaxLength && McpSchemaCompareCount(nLength, *node.pMaxLength) > 0)
            return false;
    }
    if (!node.bPattern)
        return true;
    if (node.bPatternDefect)
        return false;
    return CMcpPatternCache::Search(*node.pPattern, strText);
}

bool CTextCheck::Literal(size_t& nPos, std::string_view strLiteral)
{
    if (m_strText.substr(nPos, strLiteral.size()) != strLiteral)
        return Unsure();
    nPos += strLiteral.size();
    return true;
}

bool CTextCheck::RawString(size_t& nPos, std::string_view& strRaw, bool& bEscaped)
{
    const size_t nStart = nPos + 1;
    bEscaped = false;
    for (size_t n = McpJsonNextEscape(m_strText, nStart); n < m_strText.size();
         n = McpJsonNextEscape(m_strText, n + 2)) {
        const char ch = m_strText[n];
        if (ch == '"') {
            strRaw = m_strText.substr(nStart, n - nStart);
            nPos = n + 1;
            return true;
        }
        // A control character stands in the text unescaped: not as the writer writes.
        if (ch != '\\')
            return Unsure();
        bEscaped = true;
    }
    return Unsure();
}

bool CTextCheck::Decode(std::string_view strRaw, std::string& strOut)
{
    strOut.clear();
    strOut.reserve(strRaw.size());
    for (size_t n = 0; n < strRaw.size(); ++n) {
        const char ch = strRaw[n];
        if (ch != '\\') {
            strOut += ch;
            continue;
        }
        if (++n >= strRaw.size())
            return Unsure();
        switch (strRaw[n]) {
        case '"':
        case '\\':
        case '/':
            strOut += strRaw[n];
            break;
        case 'b':
            strOut += '\b';
            break;
        case 'f':
            strOut += '\f';
            break;
        case 'n':
            strOut += '\n';
            break;
        case 'r':
            strOut += '\r';
            break;
        case 't':
            strOut += '\t';
            break;
        case 'u': {
            int nUnit = McpJsonHexUnit(strRaw, n + 1);
            if (nUnit < 0)
                return Unsure();
            n += 4;
            char32_t code = char32_t(nUnit);
            if (nUnit >= 0xD800 && nUnit <= 0xDFFF) {
                // Only a complete pair is decided here; a lone half the caller checks as a value.
                const int nLow = n + 2 < strRaw.size() && strRaw[n + 1] == '\\' && strRaw[n + 2] == 'u'
                                     ? McpJsonHexUnit(strRaw, n + 3)
                                     : -1;
                if (nUnit > 0xDBFF || nLow < 0xDC00 || nLow > 0xDFFF)
                    return Unsure();
                code = 0x10000 + (char32_t(nUnit - 0xD800) << 10) + char32_t(nLow - 0xDC00);
                n += 6;
            }
            if (code < 0x80) {
                strOut += char(code);
            } else if (code < 0x800) {
                strOut += char(0xC0 | code >> 6);
                strOut += char(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                strOut += char(0xE0 | code >> 12);
                strOut += char(0x80 | (code >> 6 & 0x3F));
                strOut += char(0x80 | (code & 0x3F));
            } else {
                strOut += char(0xF0 | code >> 18);
                strOut += char(0x80 | (code >> 12 & 0x3F));
                strOut += char(0x80 | (code >> 6 & 0x3F));
                strOut += char(0x80 | (code & 0x3F));
            }
            break;
        }
        default:
            return Unsure();
        }
    }
    return true;
}

bool CTextCheck::NumberToken(size_t& nPos, bool& bIntegral, qint64& nValue, double& dValue)
{
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    const size_t nStart = nPos;
    size_t n = nPos;
    const auto digits = [&] {
        const size_t nFirst = n;
        while (n < m_strText.size() && m_strText[n] >= '0' && m_strText[n] <= '9')
            ++n;
        return n > nFirst;
    };
    if (n < m_strText.size() && m_strText[n] == '-')
        ++n;
    const size_t nIntegerStart = n;
    if (!digits() || (m_strText[nIntegerStart] == '0' && n - nIntegerStart > 1))
        return Unsure();
    bIntegral = true;
    if (n < m_strText.size() && m_strText[n] == '.') {
        ++n;
        if (!digits())
            return Unsure();
        bIntegral = false;
    }
    if (n < m_strText.size() && (m_strText[n] == 'e' || m_strText[n] == 'E')) {
        ++n;
        if (n < m_strText.size() && (m_strText[n] == '+' || m_strText[n] == '-'))
            ++n;
        if (!digits())
            return Unsure();
        bIntegral = false;
    }
    const char* pBegin = m_strText.data() + nStart;
    const char* pEnd = m_strText.data() + n;
    if (bIntegral) {
        const std::from_chars_result read = std::from_chars(pBegin, pEnd, nValue);
        // Beyond 64 bits the library's parser keeps another form.
        if (read.ec != std::errc() || read.ptr != pEnd)
            return Unsure();
    } else {
        const std::from_chars_result read = std::from_chars(pBegin, pEnd, dValue);
        if (read.ec != std::errc() || read.ptr != pEnd)
            return Unsure();
    }
    nPos = n;
    return true;
}

bool CTextCheck::Skip(size_t& nPos, int nDepth)
{
    if (nDepth >= nMcpSchemaMaxDepth)
        return Unsure();
    switch (KindAt(nPos)) {
    case EKind::Null:
        return Literal(nPos, "null");
    case EKind::Boolean:
        return Literal(nPos, m_strText[nPos] == 't' ? "true" : "false");
    case EKind::String: {
        std::string_view strRaw;
        bool bEscaped = false;
        return RawString(nPos, strRaw, bEscaped);
    }
    case EKind::Number: {
        bool bIntegral = false;
        qint64 nValue = 0;
        double dValue = 0;
        return NumberToken(nPos, bIntegral, nValue, dValue);
    }
    case EKind::Array:
    case EKind::Object: {
        const bool bObject = m_strText[nPos] == '{';
        const char chClose = bObject ? '}' : ']';
        nPos = SkipSpace(nPos + 1);
        bool bFirst = true;
        while (nPos < m_strText.size() && m_strText[nPos] != chClose) {
            if (!bFirst) {
                if (m_strText[nPos] != ',')
                    return Unsure();
                nPos = SkipSpace(nPos + 1);
            }
            bFirst = false;
            if (bObject) {
                std::string_view strKey;
                bool bEscaped = false;
                if (KindAt(nPos) != EKind::String || !RawString(nPos, strKey, bEscaped))
                    return Unsure();
                nPos = SkipSpace(nPos);
                if (nPos >= m_strText.size() || m_strText[nPos] != ':')
                    return Unsure();
                nPos = SkipSpace(nPos + 1);
            }
            if (!Skip(nPos, nDepth + 1))
                return false;
            nPos = SkipSpace(nPos);
        }
        if (nPos >= m_strText.size())
            return Unsure();
        ++nPos;
        return true;
    }
    default:
        return Unsure();
    }
}
} // namespace

bool McpJsonTextPasses(const CMcpJson& rootSchema, const CMcpJson& schemaNode, std::string_view strText)
{
    CTextCheck check(rootSchema, strText);
    return check.Run(schemaNode);
}
