#include "BaseMcp/McpSchemaValidator.h"

#include "BaseMcp/McpCallWatch.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpPatternCache.h"
#include "foundation/McpText.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace
{
const std::string g_strRef = "$ref";
const std::string g_strDefs = "$defs";
const std::string g_strType = "type";
const std::string g_strRefPrefix = "#/$defs/";

bool Fail(QString& strMessage, QString* pstrCode, const QString& strText, const CMcpErrorCode& code)
{
    strMessage = strText;
    McpSetCodeOut(pstrCode, code.Text());
    return false;
}

QString Text(const CMcpJson& value)
{
    return value.is_string() ? McpQString(value.as_string()) : McpJsonSerialize(value);
}

// The number of a count or limit keyword as it stands (a fractional limit is not rounded);
// false for a keyword that holds no number.
bool ReadLimit(const CMcpJson* pKeyword, double& dLimit)
{
    if (!pKeyword || !pKeyword->is_number())
        return false;
    dLimit = pKeyword->as_double();
    return !std::isnan(dLimit);
}


// The limit for a message: its JSON text, so that 2.5 shows as 2.5.
QString LimitText(const CMcpJson& limit)
{
    return McpJsonSerialize(limit);
}

bool TypeMatches(const std::string& strType, const CMcpJson& value)
{
    const CMcpJson::value_type type = value.type();
    if (strType == "object")
        return type == CMcpJson::Object;
    if (strType == "array")
        return type == CMcpJson::Array;
    if (strType == "string")
        return type == CMcpJson::String;
    if (strType == "boolean")
        return type == CMcpJson::Boolean;
    if (strType == "null")
        return type == CMcpJson::Null;
    if (strType == "number")
        return type == CMcpJson::Number;
    if (strType == "integer") {
        if (type != CMcpJson::Number)
            return false;
        const web::json::number& number = value.as_number();
        if (number.is_integral())
            return number.is_int64();
        const double dValue = value.as_double();
        // [-2^63, 2^63): the values whose truncation a signed 64-bit integer holds.
        return std::isfinite(dValue) && dValue >= -9223372036854775808.0 && dValue < 9223372036854775808.0
            && dValue == std::trunc(dValue);
    }
    return true;
}

bool ValuesEqualForEnum(const CMcpJson& element, const CMcpJson& value)
{
    if (element.is_string() && value.is_string())
        return element.as_string() == value.as_string();
    return element.serialize() == value.serialize();
}

// The path of the value being checked, rendered only when a message needs it: the root
// text, then ".name" for a member and "[index]" for an element.
struct SPath {
    const SPath* pParent = nullptr;
    const QString* pRoot = nullptr;
    const std::string* pName = nullptr;
    size_t nIndex = 0;

    QString Text() const
    {
        if (pRoot)
            return *pRoot;
        const QString strParent = pParent->Text();
        if (pName)
            return strParent + u'.' + McpQString(*pName);
        return strParent + u'[' + QString::number(nIndex) + u']';
    }
};

// The keywords of one schema node that the validator reads, found in one pass over its
// members instead of one search per keyword.
struct SKeywords {
    const CMcpJson* pRef = nullptr;
    const CMcpJson* pType = nullptr;
    const CMcpJson* pEnum = nullptr;
    const CMcpJson* pOneOf = nullptr;
    const CMcpJson* pAnyOf = nullptr;
    const CMcpJson* pRequired = nullptr;
    const CMcpJson* pDependentRequired = nullptr;
    const CMcpJson* pAdditionalProperties = nullptr;
    const CMcpJson* pProperties = nullptr;
    const CMcpJson* pMinItems = nullptr;
    const CMcpJson* pMaxItems = nullptr;
    const CMcpJson* pUniqueItems = nullptr;
    const CMcpJson* pItems = nullptr;
    const CMcpJson* pMinimum = nullptr;
    const CMcpJson* pMaximum = nullptr;
    const CMcpJson* pExclusiveMinimum = nullptr;
    const CMcpJson* pMinLength = nullptr;
    const CMcpJson* pMaxLength = nullptr;
    const CMcpJson* pPattern = nullptr;

    explicit SKeywords(const CMcpJson& schemaNode)
    {
        static const std::pair<std::string_view, const CMcpJson* SKeywords::*> table[] = {
            {"$ref", &SKeywords::pRef},
            {"type", &SKeywords::pType},
            {"enum", &SKeywords::pEnum},
            {"oneOf", &SKeywords::pOneOf},
            {"anyOf", &SKeywords::pAnyOf},
            {"required", &SKeywords::pRequired},
            {"dependentRequired", &SKeywords::pDependentRequired},
            {"additionalProperties", &SKeywords::pAdditionalProperties},
            {"properties", &SKeywords::pProperties},
            {"minItems", &SKeywords::pMinItems},
            {"maxItems", &SKeywords::pMaxItems},
            {"uniqueItems", &SKeywords::pUniqueItems},
            {"items", &SKeywords::pItems},
            {"minimum", &SKeywords::pMinimum},
            {"maximum", &SKeywords::pMaximum},
            {"exclusiveMinimum", &SKeywords::pExclusiveMinimum},
            {"minLength", &SKeywords::pMinLength},
            {"maxLength", &SKeywords::pMaxLength},
            {"pattern", &SKeywords::pPattern},
        };
        for (const auto& [strKey, value] : schemaNode.as_object()) {
            if (strKey == "description")
                continue;
            for (const auto& [strKeyword, pMember] : table) {
                if (strKey.size() == strKeyword.size() && strKey[0] == strKeyword[0] && strKey == strKeyword) {
                    this->*pMember = &value;
                    break;
                }
            }
        }
    }
};

// The path of the first text of the value (a string or a member name) that holds an
// unpaired surrogate; a member name is reported with the member's path.
std::optional<QString> SurrogateAt(const CMcpJson& value, const SPath& path)
{
    if (!McpJsonHasSurrogate(value))
        return std::nullopt;
    if (value.is_array()) {
        size_t nIndex = 0;
        for (const CMcpJson& element : value.as_array()) {
            const SPath elementPath{&path, nullptr, nullptr, nIndex++};
            if (std::optional<QString> strAt = SurrogateAt(element, elementPath))
                return strAt;
        }
    } else if (value.is_object()) {
        for (const auto& [strName, member] : value.as_object()) {
            const SPath memberPath{&path, nullptr, &strName, 0};
            if (McpTextHasSurrogate(strName))
                return memberPath.Text();
            if (std::optional<QString> strAt = SurrogateAt(member, memberPath))
                return strAt;
        }
    }
    return path.Text();
}

class CValidation
{
public:
    using CPatterns = std::unordered_map<const CMcpJson*, std::shared_ptr<const CMcpPatternCache::SPattern>>;

    CValidation(const CMcpJson& rootSchema, QString& strMessage, QString* pstrCode, CPatterns& patterns)
        : m_rootSchema(rootSchema), m_strMessage(strMessage), m_pstrCode(pstrCode), m_patterns(patterns)
    {
    }

    bool Node(const CMcpJson& schemaNode, const CMcpJson& value, const SPath& path, int nDepth);

private:
    bool CheckType(const SKeywords& keywords, const CMcpJson& value, const SPath& path);
    bool Alternatives(const SKeywords& keywords, const CMcpJson& value, const SPath& path, int nDepth);
    bool Object(const SKeywords& keywords, const CMcpJson& value, const SPath& path, int nDepth);
    bool Array(const SKeywords& keywords, const CMcpJson& value, const SPath& path, int nDepth);
    bool UniqueItems(const web::json::array& elements, const SPath& path);
    bool Number(const SKeywords& keywords, const CMcpJson& value, const SPath& path);
    bool String(const SKeywords& keywords, const CMcpJson& value, const SPath& path);

    const CMcpJson& m_rootSchema;
    QString& m_strMessage;
    QString* m_pstrCode;
    // The compiled pattern of each "pattern" keyword met in this validation, so that a
    // schema node checked for many values looks its pattern up once.
    CPatterns& m_patterns;
};

bool CValidation::Node(const CMcpJson& schemaNode, const CMcpJson& value, const SPath& path, int nDepth)
{
    if (!schemaNode.is_object())
        return true;
    const SKeywords keywords(schemaNode);
    if (const CMcpJson* pRef = keywords.pRef) {
        if (nDepth >= nMcpSchemaMaxDepth)
            return Fail(m_strMessage, m_pstrCode, CMcpText::Format(34222, Text(*pRef)), MCP_ERR_CONTRACT_DEFECT);
        const CMcpJson* pResolved = nullptr;
        if (!McpSchemaResolveRef(m_rootSchema, schemaNode, pResolved, m_strMessage, m_pstrCode))
            return false;
        return Node(*pResolved, value, path, nDepth + 1);
    }
    if (!CheckType(keywords, value, path))
        return false;
    if (const CMcpJson* pEnum = keywords.pEnum) {
        bool bFound = false;
        if (pEnum->is_array()) {
            for (const CMcpJson& element : pEnum->as_array()) {
                if (ValuesEqualForEnum(element, value)) {
                    bFound = true;
                    break;
                }
            }
        }
        if (!bFound)
            return Fail(m_strMessage, m_pstrCode,
                        CMcpText::Format(34227, path.Text(), McpJsonPreview(value), McpJsonJoinValues(*pEnum)),
                        MCP_ERR_ENUM_VIOLATION);
    }
    if (!Alternatives(keywords, value, path, nDepth))
        return false;
    switch (value.type()) {
    case CMcpJson::Object:
        return Object(keywords, value, path, nDepth);
    case CMcpJson::Array:
        return Array(keywords, value, path, nDepth);
    case CMcpJson::Number:
        return Number(keywords, value, path);
    case CMcpJson::String:
        return String(keywords, value, path);
    default:
        return true;
    }
}

bool CValidation::CheckType(const SKeywords& keywords, const CMcpJson& value, const SPath& path)
{
    const CMcpJson* pType = keywords.pType;
    if (!pType)
        return true;
    if (pType->is_string() && TypeMatches(pType->as_string(), value))
        return true;
    CMcpJson typeOnly = CMcpJson::object();
    typeOnly[g_strType] = *pType;
    return McpSchemaCheckType(typeOnly, value, path.Text(), m_strMessage, m_pstrCode);
}

bool CValidation::Alternatives(const SKeywords& keywords, const CMcpJson& value, const SPath& path, int nDepth)
{
    for (const bool bOneOf : {true, false}) {
        const CMcpJson* pList = bOneOf ? keywords.pOneOf : keywords.pAnyOf;
        if (!pList)
            continue;
        int nPassed = 0;
        int nAlternatives = 0;
        // An array longer than an alternative admits is named as such: the client learns
        // the limit and the path rather than that no alternative matched.
        QString strTooMany;
        if (pList->is_array()) {
            for (const CMcpJson& alternative : pList->as_array()) {
                ++nAlternatives;
                QString strScratch;
                QString strScratchCode;
                CValidation scratch(m_rootSchema, strScratch, &strScratchCode, m_patterns);
                if (scratch.Node(alternative, value, path, nDepth + 1))
                    ++nPassed;
                else if (strScratchCode == MCP_ERR_MAX_ITEMS.View() && strTooMany.isEmpty())
                    strTooMany = strScratch;
            }
        }
        const bool bPassed = bOneOf ? nPassed == 1 : nPassed >= 1;
        if (!bPassed && nPassed == 0 && !strTooMany.isEmpty())
            return Fail(m_strMessage, m_pstrCode, strTooMany, MCP_ERR_MAX_ITEMS);
        if (!bPassed) {
            const QString strWhy = CMcpText::Load(nPassed > 1 ? 34230 : 34229);
            return Fail(m_strMessage, m_pstrCode,
                        CMcpText::Format(34228, path.Text(), McpJsonPreview(value), strWhy, nAlternatives),
                        MCP_ERR_ONE_OF_VIOLATION);
        }
    }
    return true;
}

bool CValidation::Object(const SKeywords& keywords, const CMcpJson& value, const SPath& path, int nDepth)
{
    const web::json::object& members = value.as_object();
    const auto isPresent = [&members](const std::string& strName) {
        const auto it = members.find(strName);
        return it != members.end() && !it->second.is_null();
    };
    // A required member whose own schema admits null (a view without a name) is present
    // with null; every other null counts as missing.
    const auto isGiven = [&](const std::string& strName) {
        if (isPresent(strName))
            return true;
        const CMcpJson* pProperties = keywords.pProperties;
        const CMcpJson* pMemberSchema =
            pProperties && pProperties->is_object() ? McpJsonFind(*pProperties, strName) : nullptr;
        return pMemberSchema && members.find(strName) != members.end() && McpSchemaAdmitsNull(*pMemberSchema);
    };
    if (const CMcpJson* pRequired = keywords.pRequired; pRequired && pRequired->is_array()) {
        for (const CMcpJson& name : pRequired->as_array()) {
            const std::string strName = name.is_string() ? name.as_string() : name.serialize();
            if (!isGiven(strName))
                return Fail(m_strMessage, m_pstrCode, CMcpText::Format(34231, path.Text(), McpQString(strName)),
                            MCP_ERR_MISSING_REQUIRED);
        }
    }
    if (const CMcpJson* pDependent = keywords.pDependentRequired;
        pDependent && pDependent->is_object()) {
        for (const auto& [strTrigger, names] : pDependent->as_object()) {
            if (!isPresent(strTrigger) || !names.is_array())
                continue;
            for (const CMcpJson& name : names.as_array()) {
                const std::string strName = name.is_string() ? name.as_string() : name.serialize();
                if (!isPresent(strName))
                    return Fail(m_strMessage, m_pstrCode,
                                CMcpText::Format(34232, path.Text(), McpQString(strTrigger), McpQString(strName)),
                                MCP_ERR_DEPENDENT_REQUIRED);
            }
        }
    }
    const CMcpJson* pAdditional = keywords.pAdditionalProperties;
    const bool bNoExtra = pAdditional && pAdditional->is_boolean() && !pAdditional->as_bool();
    const CMcpJson* pProperties = keywords.pProperties;
    if (pProperties && !pProperties->is_object())
        pProperties = nullptr;
    for (const auto& [strName, member] : members) {
        const CMcpJson* pMemberSchema = pProperties ? McpJsonFind(*pProperties, strName) : nullptr;
        if (pMemberSchema) {
            const SPath memberPath{&path, nullptr, &strName, 0};
            if (!Node(*pMemberSchema, member, memberPath, nDepth + 1))
                return false;
            continue;
        }
        if (!bNoExtra)
            continue;
        if (pProperties && pProperties->size() > 0) {
            QString strKnown;
            for (const auto& property : pProperties->as_object()) {
                if (!strKnown.isEmpty())
                    strKnown += QStringLiteral(", ");
                strKnown += McpQString(property.first);
            }
            return Fail(m_strMessage, m_pstrCode, CMcpText::Format(34234, path.Text(), McpQString(strName), strKnown),
                        MCP_ERR_UNKNOWN_FIELD);
        }
        return Fail(m_strMessage, m_pstrCode, CMcpText::Format(34233, path.Text(), McpQString(strName)),
                    MCP_ERR_UNKNOWN_FIELD);
    }
    return true;
}

bool CValidation::Array(const SKeywords& keywords, const CMcpJson& value, const SPath& path, int nDepth)
{
    const web::json::array& elements = value.as_array();
    const auto nCount = qint64(elements.size());
    double dLimit = 0;
    if (ReadLimit(keywords.pMinItems, dLimit) && McpSchemaCompareCount(nCount, *keywords.pMinItems) < 0)
        return Fail(m_strMessage, m_pstrCode, CMcpText::Format(34235, path.Text(), LimitText(*keywords.pMinItems), nCount),
                    MCP_ERR_MIN_ITEMS);
    if (ReadLimit(keywords.pMaxItems, dLimit) && McpSchemaCompareCount(nCount, *keywords.pMaxItems) > 0)
        return Fail(m_strMessage, m_pstrCode, CMcpText::Format(34236, path.Text(), LimitText(*keywords.pMaxItems), nCount),
                    MCP_ERR_MAX_ITEMS);
    if (const CMcpJson* pUnique = keywords.pUniqueItems;
        pUnique && pUnique->is_boolean() && pUnique->as_bool()) {
        if (!UniqueItems(elements, path))
            return false;
    }
    if (const CMcpJson* pItems = keywords.pItems) {
        size_t nIndex = 0;
        for (const CMcpJson& element : elements) {
            const SPath elementPath{&path, nullptr, nullptr, nIndex};
            CMcpCallWatch::Tick();
            if (pItems->is_object() && !Node(*pItems, element, elementPath, nDepth + 1))
                return false;
            ++nIndex;
        }
    }
    return true;
}

// Equal elements are found through a hash table, in linear expected time; the reported
// element is the one of the first equal pair in pairwise order, that is the lowest index
// that has an equal element after it. Elements are equal when their serialised texts are.
bool CValidation::UniqueItems(const web::json::array& elements, const SPath& path)
{
    const auto hash = [&elements](size_t nIndex) { return McpJsonTextHash(elements.at(nIndex)); };
    const auto equal = [&elements](size_t nFirst, size_t nSecond) {
        return McpJsonTextEqual(elements.at(nFirst), elements.at(nSecond));
    };
    std::unordered_set<size_t, decltype(hash), decltype(equal)> seen(elements.size(), hash, equal);
    size_t nDuplicate = elements.size();
    for (size_t nIndex = 0; nIndex < elements.size(); ++nIndex) {
        const auto [it, bInserted] = seen.insert(nIndex);
        if (!bInserted && *it < nDuplicate)
            nDuplicate = *it;
    }
    if (nDuplicate == elements.size())
        return true;
    return Fail(m_strMessage, m_pstrCode,
                CMcpText::Format(34237, path.Text(), McpJsonPreview(elements.at(nDuplicate))), MCP_ERR_UNIQUE_ITEMS);
}

bool CValidation::Number(const SKeywords& keywords, const CMcpJson& value, const SPath& path)
{
    const double dValue = value.as_double();
    const auto limit = [](const CMcpJson* pLimit) { return pLimit && pLimit->is_number() ? pLimit : nullptr; };
    if (const CMcpJson* pMinimum = limit(keywords.pMinimum); pMinimum && dValue < pMinimum->as_double())
        return Fail(m_strMessage, m_pstrCode,
                    CMcpText::Format(34238, path.Text(), McpJsonPreview(value), McpJsonPreview(*pMinimum)), MCP_ERR_MINIMUM);
    if (const CMcpJson* pMaximum = limit(keywords.pMaximum); pMaximum && dValue > pMaximum->as_double())
        return Fail(m_strMessage, m_pstrCode,
                    CMcpText::Format(34239, path.Text(), McpJsonPreview(value), McpJsonPreview(*pMaximum)), MCP_ERR_MAXIMUM);
    if (const CMcpJson* pExclusive = limit(keywords.pExclusiveMinimum); pExclusive && dValue <= pExclusive->as_double())
        return Fail(m_strMessage, m_pstrCode,
                    CMcpText::Format(34240, path.Text(), McpJsonPreview(value), McpJsonPreview(*pExclusive)),
                    MCP_ERR_MINIMUM);
    return true;
}

bool CValidation::String(const SKeywords& keywords, const CMcpJson& value, const SPath& path)
{
    const std::string& strText = value.as_string();
    if (McpTextHasSurrogate(strText))
        return Fail(m_strMessage, m_pstrCode, CMcpText::Format(34720, path.Text()), MCP_ERR_INVALID_TYPE);
    double dLimit = 0;
    const CMcpJson* pMin = keywords.pMinLength;
    const CMcpJson* pMax = keywords.pMaxLength;
    if (pMin || pMax) {
        const auto nLength = qint64(McpUtf16Length(strText));
        if (ReadLimit(pMin, dLimit) && McpSchemaCompareCount(nLength, *pMin) < 0)
            return Fail(m_strMessage, m_pstrCode, CMcpText::Format(34241, path.Text(), LimitText(*pMin), nLength),
                        MCP_ERR_MIN_LENGTH);
        if (ReadLimit(pMax, dLimit) && McpSchemaCompareCount(nLength, *pMax) > 0)
            return Fail(m_strMessage, m_pstrCode, CMcpText::Format(34242, path.Text(), LimitText(*pMax), nLength),
                        MCP_ERR_MAX_LENGTH);
    }
    const CMcpJson* pPattern = keywords.pPattern;
    if (!pPattern || !pPattern->is_string())
        return true;
    // A pattern with an unpaired surrogate is a defect of the schema, not a text to search.
    if (McpTextHasSurrogate(pPattern->as_string()))
        return Fail(m_strMessage, m_pstrCode, CMcpText::Format(34224, McpQString(pPattern->as_string())),
                    MCP_ERR_CONTRACT_DEFECT);
    auto itPattern = m_patterns.find(pPattern);
    if (itPattern == m_patterns.end())
        itPattern = m_patterns.emplace(pPattern, CMcpPatternCache::Get(pPattern->as_string())).first;
    const auto& pRegex = itPattern->second;
    if (!pRegex)
        return Fail(m_strMessage, m_pstrCode, CMcpText::Format(34224, McpQString(pPattern->as_string())),
                    MCP_ERR_CONTRACT_DEFECT);
    if (CMcpPatternCache::Search(*pRegex, strText))
        return true;
    return Fail(m_strMessage, m_pstrCode,
                CMcpText::Format(34243, path.Text(), McpJsonPreview(value), McpQString(pPattern->as_string())),
                MCP_ERR_PATTERN_MISMATCH);
}
} // namespace

bool ValidateJson(const CMcpJson& schema, const CMcpJson& value, const QString& strPath, QString& strMessage,
                  QString* pstrCode)
{
    // A text with an unpaired surrogate is refused wherever it stands, also where no schema
    // node looks at it (a member name, a member that any schema allows).
    const SPath root{nullptr, &strPath, nullptr, 0};
    if (const std::optional<QString> strAt = SurrogateAt(value, root))
        return Fail(strMessage, pstrCode, CMcpText::Format(34720, *strAt), MCP_ERR_INVALID_TYPE);
    return ValidateJsonNode(schema, schema, value, strPath, strMessage, pstrCode);
}

bool ValidateJsonNode(const CMcpJson& rootSchema, const CMcpJson& schemaNode, const CMcpJson& value,
                      const QString& strPath, QString& strMessage, QString* pstrCode)
{
    CValidation::CPatterns patterns;
    CValidation validation(rootSchema, strMessage, pstrCode, patterns);
    const SPath path{nullptr, &strPath, nullptr, 0};
    return validation.Node(schemaNode, value, path, 0);
}

bool McpSchemaResolveRef(const CMcpJson& rootSchema, const CMcpJson& schemaNode, const CMcpJson*& pResolved,
                         QString& strMessage, QString* pstrCode)
{
    pResolved = nullptr;
    const CMcpJson* pRef = McpJsonFind(schemaNode, g_strRef);
    const std::string strRef = pRef && pRef->is_string() ? pRef->as_string() : std::string();
    const CMcpJson* pDefs = McpJsonFind(rootSchema, g_strDefs);
    if (!pRef || strRef.compare(0, g_strRefPrefix.size(), g_strRefPrefix) != 0 || !pDefs)
        return Fail(strMessage, pstrCode, CMcpText::Format(34222, pRef ? Text(*pRef) : QString()),
                    MCP_ERR_CONTRACT_DEFECT);
    const std::string strName = strRef.substr(g_strRefPrefix.size());
    pResolved = pDefs->is_object() ? McpJsonFind(*pDefs, strName) : nullptr;
    if (!pResolved)
        return Fail(strMessage, pstrCode, CMcpText::Format(34223, McpQString(strName)), MCP_ERR_CONTRACT_DEFECT);
    return true;
}

bool McpSchemaCheckType(const CMcpJson& schemaNode, const CMcpJson& value, const QString& strPath,
                        QString& strMessage, QString* pstrCode)
{
    const CMcpJson* pType = McpJsonFind(schemaNode, std::string("type"));
    if (!pType)
        return true;
    if (pType->is_string()) {
        const QString strType = McpQString(pType->as_string());
        if (McpSchemaTypeMatches(strType, value))
            return true;
        // A whole number past the 64-bit range is an integer all the same: the refusal says
        // which end of the range it passed.
        if (strType == u"integer" && value.is_number()) {
            const web::json::number& number = value.as_number();
            const double dValue = value.as_double();
            if (number.is_integral() || (std::isfinite(dValue) && dValue == std::trunc(dValue))) {
                if (dValue > 0)
                    return Fail(strMessage, pstrCode,
                                CMcpText::Format(34239, strPath, McpJsonPreview(value),
                                                 QStringLiteral("9223372036854775807")),
                                MCP_ERR_MAXIMUM);
                return Fail(strMessage, pstrCode,
                            CMcpText::Format(34238, strPath, McpJsonPreview(value),
                                             QStringLiteral("-9223372036854775808")),
                            MCP_ERR_MINIMUM);
            }
        }
        return Fail(strMessage, pstrCode, CMcpText::Format(34225, strPath, strType, McpJsonTypeName(value)),
                    MCP_ERR_INVALID_TYPE);
    }
    if (!pType->is_array())
        return true;
    QString strNames;
    for (const CMcpJson& name : pType->as_array()) {
        const QString strName = Text(name);
        if (McpSchemaTypeMatches(strName, value))
            return true;
        if (!strNames.isEmpty())
            strNames += QStringLiteral(", ");
        strNames += strName;
    }
    return Fail(strMessage, pstrCode, CMcpText::Format(34226, strPath, strNames, McpJsonTypeName(value)),
                MCP_ERR_INVALID_TYPE);
}

bool McpSchemaTypeMatches(QStringView strTypeName, const CMcpJson& value)
{
    return TypeMatches(McpUtf8(strTypeName), value);
}

void McpSetCodeOut(QString* pstrCode, const char16_t* pszCode)
{
    if (pstrCode)
        *pstrCode = pszCode ? QString::fromUtf16(pszCode) : QString();
}

// The count compared with the limit exactly: integral limits as integers, others as doubles.
int McpSchemaCompareCount(qint64 nCount, const CMcpJson& limit)
{
    const web::json::number& number = limit.as_number();
    if (number.is_int64()) {
        const qint64 nLimit = number.to_int64();
        return nCount < nLimit ? -1 : nCount > nLimit ? 1 : 0;
    }
    const double dLimit = limit.as_double();
    const auto dCount = double(nCount);
    return dCount < dLimit ? -1 : dCount > dLimit ? 1 : 0;
}

// Whether the schema's "type" names "null", alone or in a list.
bool McpSchemaAdmitsNull(const CMcpJson& schema)
{
    const CMcpJson* pType = McpJsonFind(schema, std::string("type"));
    if (!pType)
        return false;
    if (pType->is_string())
        return pType->as_string() == "null";
    if (pType->is_array()) {
        for (const CMcpJson& name : pType->as_array()) {
            if (name.is_string() && name.as_string() == "null")
                return true;
        }
    }
    return false;
}
