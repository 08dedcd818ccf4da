#pragma once

#include <memory>
#include <vector>

// One node of a composition tree of resource structures: a level kind (12 for the root)
// and its children in creation order. Owns its subtree.
class CNodeResource
{
public:
    explicit CNodeResource(int nKind) : m_nKind(nKind) {}

    int m_nKind;
    std::vector<std::unique_ptr<CNodeResource>> m_children;
};
