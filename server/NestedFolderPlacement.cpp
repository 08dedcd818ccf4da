#include "server/NestedFolderPlacement.h"

#include "foundation/XmlHelpers.h"

CNestedFolderPlacement::CNestedFolderPlacement(const CXmlNode& root) : m_root(root) {}

void CNestedFolderPlacement::AddPlaced(const CXmlNode& folder)
{
    m_placed.push_back({GetAttributIntXML(folder, u"left", 0), GetAttributIntXML(folder, u"right", 0), folder});
}

CXmlNode CNestedFolderPlacement::ParentOf(int nLeft, int nRight) const
{
    CXmlNode parent = m_root;
    int nBest = 0;
    for (const SPlaced& candidate : m_placed) {
        if (candidate.nLeft < nLeft && candidate.nRight > nRight && candidate.nLeft > nBest) {
            parent = candidate.node;
            nBest = candidate.nLeft;
        }
    }
    return parent;
}

void CNestedFolderPlacement::Place(const CXmlNode& folder, int nLeft, int nRight)
{
    ParentOf(nLeft, nRight).AppendChild(folder);
    AddPlaced(folder);
}
