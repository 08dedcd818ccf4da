#include "BaseCalss/resources/ResourcePrioritys.h"

#include <algorithm>

void CResourcePrioritys::Insert(const CResourcePriority& entry)
{
    const auto before = [](const CResourcePriority& first, const CResourcePriority& second) {
        if (first.dPriority != second.dPriority)
            return first.dPriority < second.dPriority;
        return first.nId < second.nId;
    };
    insert(std::upper_bound(cbegin(), cend(), entry, before), entry);
}
