#pragma once

#include "BaseCalss/CostExeprion.h"
#include "foundation/Result.h"
#include "platform/TypedPtrListSort.h"

#include <QStringView>

// Orders cost exceptions by date; equal dates keep their order of insertion.
struct CCostExeprionBefore {
    bool operator()(const CCostExeprion* pFirst, const CCostExeprion* pSecond) const
    {
        return pFirst->m_tDate < pSecond->m_tDate;
    }
};

// The dated cost coefficients of a pool resource, ascending by date. Owns its entries.
class CCostExeprions : public CTypedPtrListSort<CCostExeprion*, CCostExeprionBefore>
{
public:
    CCostExeprions() = default;
    ~CCostExeprions();

    // Deletes every entry and empties the list.
    void RemoveAllDelete();
    // Adds the items of "01.03.26/1.5;01.01.26/2" in date order (the list is not emptied).
    // An empty item ends the text; an item whose date does not read is skipped; a
    // coefficient that is not a number reads as 0.
    void ParseText(QStringView strText);
    // The same, and names the first item that was skipped or whose coefficient is no number.
    CStatus TryParseText(QStringView strText);
};
