#include "controls/MemDCExt.h"

#include <QPainter>

CMemDCExt::CMemDCExt(CDC& target) : m_target(target)
{
    CopyStateFrom(target);
    if (target.IsPrinting() || !target.GetPainter()) {
        AttachPainter(target.GetPainter());
        return;
    }
    m_rectPaint = target.LPtoDP(target.GetClipBox());
    if (m_rectPaint.isEmpty()) {
        AttachPainter(target.GetPainter());
        return;
    }
    m_bMemory = true;
    m_image = QImage(m_rectPaint.size(), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    m_pImagePainter = std::make_unique<QPainter>(&m_image);
    // Device pixel (x, y) of the target lands at (x - left, y - top) of the image.
    m_pImagePainter->translate(-m_rectPaint.topLeft());
    AttachPainter(m_pImagePainter.get());
}

CMemDCExt::~CMemDCExt()
{
    if (!m_bMemory)
        return;
    AttachPainter(nullptr);
    m_pImagePainter->end();
    QPainter* pTarget = m_target.GetPainter();
    pTarget->save();
    pTarget->setClipRect(m_rectPaint, pTarget->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    pTarget->drawImage(m_rectPaint.topLeft(), m_image);
    pTarget->restore();
}
