#pragma once

#include <QtGlobal>

// The colour a pack gives one pool resource in its charts.
class CResourceColor
{
public:
    CResourceColor() = default;
    CResourceColor(int nKind, int nId, int nColor) : m_nKind(nKind), m_nId(nId), m_nColor(nColor) {}

    int m_nKind = 6;         // TYPERESOURCE; 6 stands for none
    int m_nId = 0;           // resource id
    int m_nColor = 0xFFFFFF; // 0x00BBGGRR
};
