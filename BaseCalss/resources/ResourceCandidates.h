#pragma once

#include <QList>
#include <QtGlobal>

// One resource the levelling command may level: a pool resource (kind, id) with its weight
// (priority, 1.0 when collected) and a 64-bit value for the levelling run's own use.
struct SResourceCandidate {
    int nType = 0;
    int nId = 0;
    double dWeight = 1.0;
    qint64 nValue = 0;
};

// The levelling command's resource list: distinct (kind, id) entries in the order collected.
class CResourceCandidates : public QList<SResourceCandidate>
{
public:
    // Whether the list holds an entry of that kind and id (linear search).
    bool Contains(int nType, int nId) const
    {
        for (const SResourceCandidate& candidate : *this) {
            if (candidate.nType == nType && candidate.nId == nId)
                return true;
        }
        return false;
    }
};
