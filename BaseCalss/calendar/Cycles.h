#pragma once

#include "BaseCalss/calendar/Cycle.h"
#include "foundation/Result.h"
#include "platform/TypedPtrListPlus.h"

#include <QString>
#include <QStringView>

// The shift-cycle entries of a team or employee as the pool's dialogs edit them, in text
// order. Owns its entries.
class CCycles : public CTypedPtrListPlus<CCycle*>
{
public:
    CCycles() = default;
    ~CCycles();

    // Deletes every entry and empties the list.
    void RemoveAllDelete();
    // Replaces the list by the items of "01.07.26-14.07.26/3;15.07.26/4": a date range (a
    // single date is that day, two dates include the end day), "/" and a calendar id. An
    // empty item ends the text; an item whose range does not read is skipped.
    void ParseText(QStringView strText);
    // The same, and names the first item that was skipped.
    CStatus TryParseText(QStringView strText);
    // The list as such a text.
    QString GetText() const;
};
