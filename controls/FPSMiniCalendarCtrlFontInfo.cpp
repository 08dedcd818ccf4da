#include "controls/FPSMiniCalendarCtrlFontInfo.h"

#include <QPaintDevice>

#include <cmath>

void CFPSMiniCalendarCtrlFontInfo::CreateFont(const QPaintDevice* pDevice)
{
    const int nDpi = pDevice ? pDevice->logicalDpiY() : 96;
    m_font = QFont(m_strFontName);
    m_font.setPixelSize(qMax(1, int(std::lround(double(m_nFontSize) * nDpi / 72.0))));
    m_font.setWeight(m_bBold ? QFont::Bold : QFont::Thin);
    m_font.setItalic(m_bItalic);
    m_font.setUnderline(m_bUnderline);
    m_font.setStyleStrategy(QFont::PreferQuality);
}
