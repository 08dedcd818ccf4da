#pragma once

#include "BaseCalss/calendar/MapResourceQuantitys.h"
#include "platform/MapPlus.h"

#include <QtGlobal>

// A 64-bit key -> a map of quantity curves: the capacity engine's two-level curve cache.
// Does not own its inner maps; the holder deletes them (CCalendar::ClearCache).
class CMapResourceQuantitys2D : public CMapPlus<qint64, CMapResourceQuantitys*>
{
public:
    CMapResourceQuantitys2D() : CMapPlus(17, 10) {}
};
