#pragma once

#include "platform/Archive.h"

#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <array>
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

    // Values one after another. The place of the next byte stays in a register while they
    // go in: put the values of a record with one call.
    template <class... TValues> void Put(const TValues&... values)
    {
        char* p = m_pOut;
        (PutValue(p, values), ...);
        m_pOut = p;
    }
    template <class T> CArchiveSpan& operator<<(const T& value)
    {
        Put(value);
        return *this;
    }

    // Texts one after another; an empty one (most user fields and text positions) is a
    // store of its four bytes.
    void PutTexts(const QString* pBegin, const QString* pEnd)
    {
        char* p = m_pOut;
        for (const QString* pText = pBegin; pText != pEnd; ++pText) {
            if (pText->isEmpty()) {
                std::memcpy(p, s_empties.data(), 4);
                p += 4;
            } else {
                PutValue(p, *pText);
            }
        }
        m_pOut = p;
    }
    // nCount empty texts.
    void PutEmptyTexts(int nCount)
    {
        for (; nCount > 0; nCount -= nEmptiesRun) {
            const int nRun = nCount < nEmptiesRun ? nCount : nEmptiesRun;
            std::memcpy(m_pOut, s_empties.data(), size_t(4 * nRun));
            m_pOut += 4 * nRun;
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
    static constexpr int nEmptiesRun = 32;
    // The wide mark FF FE FF and the length 0, nEmptiesRun times.
    static constexpr auto s_empties = [] {
        std::array<char, 4 * nEmptiesRun> bytes{};
        for (int i = 0; i < nEmptiesRun; ++i) {
            bytes[size_t(4 * i)] = char(0xFF);
            bytes[size_t(4 * i + 1)] = char(0xFE);
            bytes[size_t(4 * i + 2)] = char(0xFF);
        }
        return bytes;
    }();

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, wchar_t>) static void PutValue(char*& p, T value)
    {
        const auto bits = qToLittleEndian(static_cast<std::make_unsigned_t<T>>(value));
        std::memcpy(p, &bits, sizeof(T));
        p += sizeof(T);
    }
    static void PutValue(char*& p, bool) = delete;
    static void PutValue(char*& p, float value) { PutValue(p, std::bit_cast<quint32>(value)); }
    static void PutValue(char*& p, double value) { PutValue(p, std::bit_cast<quint64>(value)); }
    // A text in the wide form.
    static void PutValue(char*& p, const QString& strText) { PutValue(p, QStringView(strText)); }
    static void PutValue(char*& p, QStringView strText)
    {
        const qsizetype nLength = strText.size();
        const auto nUnits = quint64(nLength);
        if (nUnits < 0xFF) {
            const char prefix[4] = {char(0xFF), char(0xFE), char(0xFF), char(quint8(nUnits))};
            std::memcpy(p, prefix, 4);
            p += 4;
        } else if (nUnits < 0xFFFE) {
            PutValue(p, quint8(0xFF));
            PutValue(p, quint16(0xFFFE));
            PutValue(p, quint8(0xFF));
            PutValue(p, quint16(nUnits));
        } else if (nUnits < 0xFFFFFFFF) {
            PutValue(p, quint8(0xFF));
            PutValue(p, quint16(0xFFFE));
            PutValue(p, quint8(0xFF));
            PutValue(p, quint16(0xFFFF));
            PutValue(p, quint32(nUnits));
        } else {
            PutValue(p, quint8(0xFF));
            PutValue(p, quint16(0xFFFE));
            PutValue(p, quint8(0xFF));
            PutValue(p, quint16(0xFFFF));
            PutValue(p, quint32(0xFFFFFFFF));
            PutValue(p, nUnits);
        }
        if (nLength == 0)
            return;
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            std::memcpy(p, strText.constData(), size_t(nLength) * 2);
        else
            qToLittleEndian<quint16>(strText.constData(), nLength, p);
        p += 2 * nLength;
    }

    // Most records fit here; larger ones (long notes) take the heap.
    char m_local[1024];
    std::unique_ptr<char[]> m_pHeap;
    char* m_pBegin = m_local;
    char* m_pOut = m_local;
    qint64 m_nReserved = 0;
};
