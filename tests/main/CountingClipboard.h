#pragma once

// The element clipboard of a suite, registered for its lifetime in place of the desktop's
// (the offscreen platform keeps nothing): it holds what a copy or cut hands it and counts
// every question put to it; the offer follows a hand-over, or the test sets it as a change
// notice would.
#include "BaseCalss/document/ElementClipboard.h"

#include <QByteArray>

class CCountingClipboard : public CElementClipboard
{
public:
    CCountingClipboard() : m_pPrevious(SetElementClipboard(this)) {}
    ~CCountingClipboard() override { SetElementClipboard(m_pPrevious); }
    bool Open() override
    {
        ++m_nAsked;
        return true;
    }
    void Close() override {}
    void SetPayload(const QByteArray& bytes) override
    {
        m_bytes = bytes;
        SetFormatOffered(true);
    }
    bool GetPayload(QByteArray& bytes) override
    {
        ++m_nAsked;
        bytes = m_bytes;
        return !m_bytes.isEmpty();
    }
    void Notice(bool bOffered) { SetFormatOffered(bOffered); }

    QByteArray m_bytes;
    int m_nAsked = 0;

private:
    CElementClipboard* m_pPrevious;
};
