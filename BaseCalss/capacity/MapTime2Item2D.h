#pragma once

#include "platform/MapPlus.h"

#include <QString>
#include <QtGlobal>

// A two-level cache (from -> to -> value) of the capacity data: storing creates the inner
// map on first use; the destructor deletes every inner map.
template <class VALUE> class CMapTime2Value2D : public CMapPlus<qint64, CMapPlus<qint64, VALUE>*>
{
    using Base = CMapPlus<qint64, CMapPlus<qint64, VALUE>*>;

public:
    CMapTime2Value2D() : Base(17, 10) {}
    ~CMapTime2Value2D() { RemoveAllDelete(); }
    CMapTime2Value2D(const CMapTime2Value2D&) = delete;
    CMapTime2Value2D& operator=(const CMapTime2Value2D&) = delete;

    void Set(qint64 tFrom, qint64 tTo, const VALUE& value)
    {
        CMapPlus<qint64, VALUE>*& pInner = (*this)[tFrom];
        if (!pInner)
            pInner = new CMapPlus<qint64, VALUE>(17, 10);
        (*pInner)[tTo] = value;
    }
    bool Get(qint64 tFrom, qint64 tTo, VALUE& value) const
    {
        CMapPlus<qint64, VALUE>* pInner = nullptr;
        return this->Lookup(tFrom, pInner) && pInner && pInner->Lookup(tTo, value);
    }
    void RemoveAllDelete()
    {
        for (auto& entry : *this)
            delete entry.value;
        this->RemoveAll();
    }
};

// Working seconds per time-scale step; cell texts and cell states of the structure rows.
class CMapTime2Duration2D : public CMapTime2Value2D<qint64>
{
};
class CMapTime2Item2D : public CMapTime2Value2D<QString>
{
};
class CMapTime2TypeItem2D : public CMapTime2Value2D<int>
{
};
class CMapTime2TypeItemCapacity2D : public CMapTime2Value2D<int>
{
};
