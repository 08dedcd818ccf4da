#include "foundation/XmlElementName.h"

#include "foundation/XmlPrivate.h"

namespace
{
// The bytes of a node's name against the ASCII name: a shorter name stops at its NUL.
bool IsNamed(const xmlNode* pNode, QLatin1StringView strName)
{
    const auto* pszName = reinterpret_cast<const char*>(pNode->name);
    if (!pszName)
        return false;
    const qsizetype nSize = strName.size();
    const char* pszWanted = strName.data();
    for (qsizetype i = 0; i < nSize; ++i) {
        if (pszName[i] != pszWanted[i])
            return false;
    }
    return pszName[nSize] == 0;
}

bool IsPlainElement(const xmlNode* pNode, QLatin1StringView strName)
{
    return pNode->type == XML_ELEMENT_NODE && !pNode->ns && IsNamed(pNode, strName);
}

xmlNode* PlainElementFrom(xmlNode* pNode, QLatin1StringView strName)
{
    for (; pNode; pNode = pNode->next) {
        if (IsPlainElement(pNode, strName))
            return pNode;
    }
    return nullptr;
}
} // namespace

bool CXmlElementName::Is(const CXmlNode& node) const
{
    return IsPlainElement(node.GetRaw(), m_strName);
}

CXmlNode CXmlElementName::FirstIn(const CXmlNode& parent) const
{
    return CXmlNode(PlainElementFrom(parent.GetRaw()->children, m_strName));
}

CXmlNode CXmlElementName::NextAfter(const CXmlNode& node) const
{
    xmlNode* pNode = node.GetRaw();
    if (pNode->type == XML_ATTRIBUTE_NODE)
        return CXmlNode();
    return CXmlNode(PlainElementFrom(pNode->next, m_strName));
}

bool CXmlElementName::IsQualified(const CXmlNode& node) const
{
    const xmlNode* pNode = node.GetRaw();
    if (pNode->type != XML_ELEMENT_NODE)
        return false;
    // A prefix makes the qualified name "prefix:name".
    if (pNode->ns && pNode->ns->prefix)
        return node.GetNodeName() == m_strName;
    return IsNamed(pNode, m_strName);
}
