#include "platform/ui/MetaFile.h"

#include <QBuffer>
#include <QPainter>

CMetaFile::~CMetaFile()
{
    Close();
}

QPainter* CMetaFile::Create(const QRect& rectFrame)
{
    Close();
    m_picture = QPicture();
    m_rectFrame = rectFrame;
    m_pPainter = new QPainter(&m_picture);
    return m_pPainter;
}

bool CMetaFile::Close()
{
    if (!m_pPainter)
        return false;
    m_pPainter->end();
    delete m_pPainter;
    m_pPainter = nullptr;
    m_picture.setBoundingRect(m_rectFrame);
    return true;
}

void CMetaFile::Play(QPainter* pPainter, const QRect& rectTarget) const
{
    if (!pPainter || m_picture.isNull() || m_rectFrame.isEmpty() || rectTarget.isEmpty())
        return;
    pPainter->save();
    pPainter->translate(rectTarget.topLeft());
    pPainter->scale(double(rectTarget.width()) / m_rectFrame.width(),
                    double(rectTarget.height()) / m_rectFrame.height());
    pPainter->translate(-m_rectFrame.topLeft());
    pPainter->drawPicture(0, 0, m_picture);
    pPainter->restore();
}

QByteArray CMetaFile::Save() const
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPicture copy = m_picture; // saving is not const
    copy.save(&buffer);
    return data;
}

bool CMetaFile::Load(const QByteArray& data, const QRect& rectFrame)
{
    Close();
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPicture picture;
    if (!picture.load(&buffer))
        return false;
    m_picture = picture;
    m_rectFrame = rectFrame;
    return true;
}
