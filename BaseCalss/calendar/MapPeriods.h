#pragma once

#include "foundation/Result.h"
#include "platform/MapPlus.h"

#include <QStringView>
#include <QtGlobal>

class CPeriods;

// Period lists by day: the key is the start of a day (a multiple of 86400), the value the
// day's list: a calendar's exception day (periods in seconds after midnight, empty for a
// day off), a resource's absence day (empty, named by the absence kind) or shift-cycle day
// (empty, named by the decimal id of the pool calendar that applies). The map owns its
// lists and deletes them when emptied or destroyed.
class CMapPeriods : public CMapPlus<qint64, CPeriods*>
{
public:
    CMapPeriods() = default;
    ~CMapPeriods();

    // The list of a day, or null.
    CPeriods* GetDay(qint64 tDay) const;
    // Deletes every list and empties the map.
    void RemoveAll();
    // For each day of the other map: copies its list onto this map's list of that day,
    // adding one when this map has none.
    void Append(const CMapPeriods& other);
    // Adds the dated items of "01.07.26-14.07.26/U;03.08.26/7": every day of an item's
    // range (the end day included) that has no list yet gets an empty list named by the
    // text after the "/"; days already present keep theirs (the first item wins). An empty
    // item ends the text; items whose dates do not read, or whose range runs backwards,
    // add nothing.
    void ParseText(QStringView strText);
    // The same, and names the first item that added nothing (unreadable or backwards).
    CStatus TryParseText(QStringView strText);
    // The smallest time step over all lists; 3600 for an empty map.
    qint64 GetTimeStep() const;
};
