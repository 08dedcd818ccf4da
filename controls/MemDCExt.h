#pragma once

#include "foundation/DC.h"

#include <QImage>
#include <QRect>

#include <memory>

// Off-screen painting for the clip box of a target context: the caller draws in the
// target's logical coordinates (same mapping, pen, font and colours) into an image, and the
// destructor copies what was drawn onto the target in one step. While the target prints,
// drawing goes straight to the target.
class CMemDCExt : public CDC
{
public:
    explicit CMemDCExt(CDC& target);
    ~CMemDCExt() override;

    // The painted rectangle in the target's device pixels.
    const QRect& GetPaintRect() const { return m_rectPaint; }
    bool DrawsToMemory() const { return m_bMemory; }

private:
    CDC& m_target;
    QRect m_rectPaint;
    bool m_bMemory = false;
    QImage m_image;
    std::unique_ptr<QPainter> m_pImagePainter;
};
