#pragma once

#include "foundation/XmlNode.h"

#include <vector>

// The nodes an XPath selection or a child list gave, in document order. A snapshot: later
// changes of the tree do not change the list.
class CXmlNodeList
{
public:
    CXmlNodeList() = default;
    explicit CXmlNodeList(std::vector<_xmlNode*> nodes) : m_nodes(std::move(nodes)) {}

    int GetLength() const { return static_cast<int>(m_nodes.size()); }
    bool IsEmpty() const { return m_nodes.empty(); }
    // An empty handle when nIndex is out of range.
    CXmlNode GetItem(int nIndex) const
    {
        return nIndex >= 0 && nIndex < GetLength() ? CXmlNode(m_nodes[static_cast<size_t>(nIndex)]) : CXmlNode();
    }

    class CIterator
    {
    public:
        explicit CIterator(std::vector<_xmlNode*>::const_iterator it) : m_it(it) {}
        CXmlNode operator*() const { return CXmlNode(*m_it); }
        CIterator& operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const CIterator& other) const { return m_it != other.m_it; }

    private:
        std::vector<_xmlNode*>::const_iterator m_it;
    };
    CIterator begin() const { return CIterator(m_nodes.begin()); }
    CIterator end() const { return CIterator(m_nodes.end()); }

private:
    std::vector<_xmlNode*> m_nodes;
};
