#pragma once

#include <QPicture>
#include <QRect>

class QPainter;

// A recorded drawing (the metafile of the print headers and footers): drawn once into a
// QPicture at a frame size, played back scaled into any rectangle of any device.
class CMetaFile
{
public:
    // Starts a recording with the frame size in logical units; the painter draws into it
    // until Close. Any earlier recording is dropped.
    QPainter* Create(const QRect& rectFrame);
    // Ends the recording; false when none was open.
    bool Close();
    bool IsEmpty() const { return m_picture.isNull(); }
    const QRect& GetFrame() const { return m_rectFrame; }
    const QPicture& GetPicture() const { return m_picture; }

    // Plays the recording so that its frame fills rectTarget (scaled separately in x and y).
    // Nothing happens for an empty recording or an empty frame or target.
    void Play(QPainter* pPainter, const QRect& rectTarget) const;

    // The recording as bytes, and back; false for data that is not a recording.
    QByteArray Save() const;
    bool Load(const QByteArray& data, const QRect& rectFrame);

    ~CMetaFile();

private:
    QPicture m_picture;
    QRect m_rectFrame;
    QPainter* m_pPainter = nullptr;
};
