#pragma once

// The desktop clipboard as the document's copy, cut and paste see it: the payload bytes
// under the element format, and whether the clipboard offers that format now. The offer is
// a flag the implementation keeps current from the clipboard's change notices, so that the
// update pass asks nothing of the clipboard. The window side registers the desktop's
// clipboard (SetElementClipboard); tests register one of their own. Without one copy does
// nothing and paste is never offered.
#include <QByteArray>

class CElementClipboard
{
public:
    virtual ~CElementClipboard() = default;

    // Holds the clipboard for a copy or a paste; false when another program holds it.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Empties the clipboard and hands it the payload under the element format.
    virtual void SetPayload(const QByteArray& bytes) = 0;
    // The bytes under the element format; false when it offers none.
    virtual bool GetPayload(QByteArray& bytes) = 0;

    // Whether the clipboard offered the element format at its last change.
    bool IsFormatOffered() const { return m_bFormatOffered; }

protected:
    void SetFormatOffered(bool bOffered) { m_bFormatOffered = bOffered; }

private:
    bool m_bFormatOffered = false;
};

CElementClipboard* GetElementClipboard();
// Registers the clipboard; returns the one registered before.
CElementClipboard* SetElementClipboard(CElementClipboard* pClipboard);
