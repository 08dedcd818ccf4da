#pragma once

#include "foundation/XmlNode.h"

#include <QList>

// One pool record offered to the assignment assistant: its kind, id, priority (lower comes
// first) and its pool node.
struct CResourcePriority {
    int nType = 0;
    int nId = 0;
    double dPriority = 0.0;
    CXmlNode node;
};

// The assistant's candidates in ascending priority, equal priorities by ascending id. The
// list keeps that order itself: Insert places each entry by binary search (O(log n) to find,
// O(n) to move).
class CResourcePrioritys : public QList<CResourcePriority>
{
public:
    void Insert(const CResourcePriority& entry);
};
