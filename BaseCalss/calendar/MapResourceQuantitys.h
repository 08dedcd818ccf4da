#pragma once

#include "platform/MapPlus.h"

#include <QtGlobal>

class CResourceQuantitys;

// A 64-bit key (a time or a packed id) -> a quantity curve of the capacity engine. Does not
// own its curves.
class CMapResourceQuantitys : public CMapPlus<qint64, CResourceQuantitys*>
{
public:
    CMapResourceQuantitys() : CMapPlus(17, 10) {}
};
