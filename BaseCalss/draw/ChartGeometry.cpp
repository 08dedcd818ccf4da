#include "BaseCalss/draw/ChartGeometry.h"

#include "BaseCalss/config/Config.h"
#include "foundation/Geometry.h"

#include <cmath>

CChartGeometry::CChartGeometry(const CConfig* pConfig, int nViewType, qint64 tOrigin, QPoint pointScroll)
    : m_dSecondsPerPixel(pConfig ? pConfig->GetSecondsPerPixel() : CConfig::GetSecondsPerPixel(10)),
      m_dScale(CConfig::GetDisplayScale()), m_nViewType(nViewType),
      m_nRowHeight(pConfig ? pConfig->GetRowHeight(nViewType) : 1),
      m_nFirstRowOffset(CConfig::GetFirstRowOffset(nViewType)), m_tOrigin(tOrigin), m_pointScroll(pointScroll)
{
}

CChartGeometry::CChartGeometry(double dSecondsPerPixel, double dScale, int nViewType, int nRowHeight,
                               int nFirstRowOffset, qint64 tOrigin, QPoint pointScroll)
    : m_dSecondsPerPixel(dSecondsPerPixel > 0 ? dSecondsPerPixel : 1.0), m_dScale(dScale), m_nViewType(nViewType),
      m_nRowHeight(nRowHeight > 0 ? nRowHeight : 1), m_nFirstRowOffset(nFirstRowOffset), m_tOrigin(tOrigin),
      m_pointScroll(pointScroll)
{
}

int CChartGeometry::ClampPixel(double x)
{
    if (std::isnan(x))
        return 0;
    if (x > double(nPixelLimit))
        return nPixelLimit;
    if (x < -double(nPixelLimit))
        return -nPixelLimit;
    return int(x);
}

int CChartGeometry::ModelXToPixel(qint64 x) const
{
    return ClampPixel(double(x) / m_dSecondsPerPixel - double(m_pointScroll.x()));
}

int CChartGeometry::TimeToPixel(qint64 t) const
{
    return ModelXToPixel(SaturatedDifference(t, m_tOrigin));
}

qint64 CChartGeometry::PixelToTime(int x) const
{
    return m_tOrigin + qint64(std::floor((double(x) + double(m_pointScroll.x())) * m_dSecondsPerPixel));
}

int CChartGeometry::GetRowTop(int nRow) const
{
    return m_nFirstRowOffset + nRow * m_nRowHeight;
}

int CChartGeometry::GetRowMiddle(int nRow) const
{
    return GetRowTop(nRow) + m_nRowHeight / 2 - m_pointScroll.y();
}

bool CChartGeometry::IsRowInClip(int nRow, const RECT& rectClip) const
{
    const int nTop = GetRowTop(nRow);
    return nTop < rectClip.bottom && nTop + m_nRowHeight > rectClip.top;
}

QRect CChartGeometry::MakeRect(int nLeft, int nTop, int nRight, int nBottom)
{
    return QRect(QPoint(nLeft, nTop), QPoint(nRight - 1, nBottom - 1));
}

QRect CChartGeometry::ModelToPixel(const RECT& rectModel) const
{
    return MakeRect(ModelXToPixel(rectModel.left), rectModel.top - m_pointScroll.y(), ModelXToPixel(rectModel.right),
                    rectModel.bottom - m_pointScroll.y());
}
