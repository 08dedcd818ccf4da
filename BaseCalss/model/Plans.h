#pragma once

#include "platform/TypedPtrListPlus.h"

#include <QtGlobal>

class CArchive;
class CPlan;

// The baselines of a project (held by the root pack, which owns them).
class CPlans : public CTypedPtrListPlus<CPlan*>
{
public:
    CPlans() = default;

    // The baseline list record: count, then each baseline's record. Reading clears the
    // print signatures of every baseline, deletes baselines nested inside one, and
    // appends the baselines.
    void Serialize(CArchive& ar);
    // The baseline with that id, or null.
    CPlan* FindPlan(qint64 nId) const;
    // The largest id of the list (0 when empty).
    qint64 GetMaxId() const;
    // Deletes every baseline and empties the list.
    void RemoveAllDelete();
};
