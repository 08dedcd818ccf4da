#pragma once

#include "platform/Archive.h"

#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <bit>
#include <concepts>
#include <cstring>
#include <memory>
#include <type_traits>

// A record of known size put together in memory and handed to a storing archive in one
// write: the values go in one after another in the archive's own forms (see CArchive),
// without the archive's checks per value. The constructor takes at least the bytes put:
// integers by their size, float and double by theirs, texts by WideTextBytes.
class CArchiveSpan
{
public:
    explicit CArchiveSpan(qint64 nBytes)
    {
        if (nBytes > qint64(sizeof(m_local))) {
            m_pHeap = std::make_unique<char[]>(size_t(nBytes));
            m_pBegin = m_pHeap.get();
        }
        m_pOut = m_pBegin;
        m_nReserved = nBytes;
    }
    CArchiveSpan(const CArchiveSpan&) = delete;
    CArchiveSpan& operator=(const CArchiveSpan&) = delete;

    // The bytes of a text of nLength code units in the wide form.
    static constexpr qint64 WideTextBytes(quint64 nLength)
    {
        const qint64 nPrefix = nLength < 0xFF ? 4 : nLength < 0xFFFE ? 6 : nLength < 0xFFFFFFFF ? 10 : 18;
        return nPrefix + 2 * qint64(nLength);
    }
    // The bytes of the texts, as PutTexts writes them.
    static qint64 TextsBytes(const QString* pBegin, const QString* pEnd)
    {
        qint64 nBytes = 0;
        for (const QString* p = pBegin; p != pEnd; ++p)
            nBytes += WideTextBytes(quint64(p->size()));
        return nBytes;
    }

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, wchar_t>) CArchiveSpan& operator<<(T value)
    {
        const auto bits = qToLittleEndian(static_cast<std::make_unsigned_t<T>>(value));
        std::memcpy(m_pOut, &bits, sizeof(T));
        m_pOut += sizeof(T);
        return *this;
    }
    CArchiveSpan& operator<<(bool) = delete;
    CArchiveSpan& operator<<(float value) { return *this << std::bit_cast<quint32>(value); }
    CArchiveSpan& operator<<(double value) { return *this << std::bit_cast<quint64>(value); }
    CArchiveSpan& operator<<(const QString& strText)
    {
        PutText(strText);
        return *this;
    }

    // A text in the wide form.
    void PutText(const QString& strText)
    {
        const qsizetype nLength = strText.size();
        const auto nUnits = quint64(nLength);
        *this << quint8(0xFF) << quint16(0xFFFE);
        if (nUnits < 0xFF) {
            *this << quint8(nUnits);
        } else if (nUnits < 0xFFFE) {
            *this << quint8(0xFF) << quint16(nUnits);
        } else if (nUnits < 0xFFFFFFFF) {
            *this << quint8(0xFF) << quint16(0xFFFF) << quint32(nUnits);
        } else {
            *this << quint8(0xFF) << quint16(0xFFFF) << quint32(0xFFFFFFFF) << nUnits;
        }
        if (nLength == 0)
            return;
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            std::memcpy(m_pOut, strText.constData(), size_t(nLength) * 2);
        else
            qToLittleEndian<quint16>(strText.constData(), nLength, m_pOut);
        m_pOut += 2 * nLength;
    }
    // Texts one after another; an empty one (most user fields and text positions) is a
    // store of its four bytes.
    void PutTexts(const QString* pBegin, const QString* pEnd)
    {
        static constexpr char s_empty[4] = {char(0xFF), char(0xFE), char(0xFF), 0};
        for (const QString* p = pBegin; p != pEnd; ++p) {
            if (p->isEmpty()) {
                std::memcpy(m_pOut, s_empty, 4);
                m_pOut += 4;
            } else {
                PutText(*p);
            }
        }
    }

    // The bytes put so far.
    qint64 GetCount() const { return m_pOut - m_pBegin; }
    // Writes the bytes put so far to the archive and starts over (the reserved size stays).
    void WriteTo(CArchive& ar)
    {
        Q_ASSERT(GetCount() <= m_nReserved);
        ar.Write(m_pBegin, GetCount());
        m_pOut = m_pBegin;
    }

private:
    // Most records fit here; larger ones (long notes) take the heap.
    char m_local[1024];
    std::unique_ptr<char[]> m_pHeap;
    char* m_pBegin = m_local;
    char* m_pOut = m_local;
    qint64 m_nReserved = 0;
};
