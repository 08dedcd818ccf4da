#pragma once

// An ASCII element name for walks over many elements: the same answers as CXmlNode's
// IsElementNamed, GetFirstChildElement and GetNextSiblingElement (an element without a
// namespace of that name), and as comparing GetNodeName() with the name, without making a
// text of any name. Handles passed in are not empty.
#include "foundation/XmlNode.h"

#include <QLatin1StringView>

class CXmlElementName
{
public:
    constexpr explicit CXmlElementName(QLatin1StringView strName) : m_strName(strName) {}

    // CXmlNode::IsElementNamed.
    bool Is(const CXmlNode& node) const;
    // CXmlNode::GetFirstChildElement.
    CXmlNode FirstIn(const CXmlNode& parent) const;
    // CXmlNode::GetNextSiblingElement.
    CXmlNode NextAfter(const CXmlNode& node) const;
    // An element whose qualified name (GetNodeName) is the name: also one in a namespace
    // without a prefix.
    bool IsQualified(const CXmlNode& node) const;

private:
    QLatin1StringView m_strName;
};
