#pragma once

#include "platform/MapPlus.h"

#include <QtGlobal>

class CShape;

// Id -> shape, the identity map of the project readers (binary archive, project XML,
// clipboard). Hash size 17 and block size 10 as the readers create it; the map never owns
// the shapes. A reader may hold a placeholder entry with a null shape.
class CMapShapes : public CMapPlus<qint64, CShape*>
{
public:
    explicit CMapShapes(int nHashTableSize = 17, int nBlockSize = 10) : CMapPlus(nHashTableSize, nBlockSize) {}

    // The shape registered under the id; null when there is none (or a placeholder).
    CShape* FindShape(qint64 nId) const;
};
