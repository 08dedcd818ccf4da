#include "BaseCalss/config/ZoomTableOverride.h"

#include <QtGlobal>

namespace
{
constexpr int nLevels = 22;
thread_local double g_arrOverride[nLevels] = {};
} // namespace

CZoomTableOverride::CZoomTableOverride(int nLevel)
    : m_nLevel(qBound(0, nLevel, nLevels - 1)), m_dBefore(g_arrOverride[m_nLevel])
{
}

CZoomTableOverride::~CZoomTableOverride()
{
    g_arrOverride[m_nLevel] = m_dBefore;
}

void CZoomTableOverride::Set(double dSecondsPerPixel)
{
    g_arrOverride[m_nLevel] = dSecondsPerPixel > 0 ? dSecondsPerPixel : m_dBefore;
}

double CZoomTableOverride::Get(int nLevel)
{
    return nLevel >= 0 && nLevel < nLevels ? g_arrOverride[nLevel] : 0.0;
}
