#include "platform/Archive.h"

#include "platform/ArchiveException.h"
#include "platform/File.h"

#include <QByteArray>

#include <algorithm>

namespace
{
// Windows-1252 bytes 0x80-0x9F; the five bytes without a character map to the C1 control
// of the same value, as the system's conversion does. The other bytes are Latin-1.
constexpr char16_t s_cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString AnsiToUnicode(const QByteArray& bytes)
{
    QString strText(bytes.size(), Qt::Uninitialized);
    char16_t* pOut = reinterpret_cast<char16_t*>(strText.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto nByte = static_cast<unsigned char>(bytes[i]);
        pOut[i] = (nByte >= 0x80 && nByte < 0xA0) ? s_cp1252High[nByte - 0x80] : char16_t(nByte);
    }
    return strText;
}

char UnicodeToAnsi(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return char(ch);
    for (int i = 0; i < 32; ++i) {
        if (s_cp1252High[i] == ch)
            return char(0x80 + i);
    }
    return '?';
}
} // namespace

CArchive::CArchive(CFile* pFile, unsigned nMode, int nBufferSize)
    : m_pFile(pFile), m_nMode(nMode), m_buffer(size_t(std::max(nBufferSize, 16)))
{
    if (IsStoring())
        m_nEnd = qint64(m_buffer.size());
}

CArchive::~CArchive()
{
    if (!m_pFile)
        return;
    if (IsStoring() && (m_nMode & bNoFlushOnDelete) == 0) {
        try {
            Close();
            return;
        } catch (...) {
            // A destructor cannot report; callers that care call Close().
        }
    }
    Abort();
}

void CArchive::Close()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        Flush();
    } else if (m_nCurrent < m_nEnd) {
        try {
            m_pFile->Seek(m_nCurrent - m_nEnd, CFile::current);
        } catch (...) {
            Abort();
            throw;
        }
    }
    Abort();
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_nCurrent = 0;
    m_nEnd = IsStoring() ? qint64(m_buffer.size()) : 0;
}

void CArchive::Flush()
{
    if (!m_pFile || !IsStoring() || m_nCurrent == 0)
        return;
    const qint64 nCount = m_nCurrent;
    m_nCurrent = 0;
    m_pFile->Write(m_buffer.data(), nCount);
}

void CArchive::RefuseStoring() const
{
    if (!m_pFile)
        ThrowException(CArchiveException::genericException, QStringLiteral("the archive is closed"));
    ThrowException(CArchiveException::readOnly);
}

void CArchive::RefuseLoading() const
{
    if (!m_pFile)
        ThrowException(CArchiveException::genericException, QStringLiteral("the archive is closed"));
    ThrowException(CArchiveException::writeOnly);
}

void CArchive::ThrowException(int nCause, const QString& strDetail) const
{
    throw CArchiveException(nCause, m_pFile ? m_pFile->GetFilePath() : QString(), strDetail);
}

void CArchive::Write(const void* pBuffer, qint64 nCount)
{
    CheckStoring();
    if (nCount <= 0)
        return;
    const char* pIn = static_cast<const char*>(pBuffer);
    const qint64 nSize = qint64(m_buffer.size());
    if (m_nCurrent + nCount <= nSize) {
        std::memcpy(m_buffer.data() + m_nCurrent, pIn, size_t(nCount));
        m_nCurrent += nCount;
        return;
    }
    Flush();
    if (nCount >= nSize) {
        m_pFile->Write(pIn, nCount);
        return;
    }
    std::memcpy(m_buffer.data(), pIn, size_t(nCount));
    m_nCurrent = nCount;
}

void CArchive::FillBuffer()
{
    m_nCurrent = 0;
    m_nEnd = m_pFile->Read(m_buffer.data(), qint64(m_buffer.size()));
}

qint64 CArchive::Read(void* pBuffer, qint64 nCount)
{
    CheckLoading();
    char* pOut = static_cast<char*>(pBuffer);
    qint64 nDone = 0;
    while (nDone < nCount) {
        if (m_nCurrent == m_nEnd) {
            const qint64 nRest = nCount - nDone;
            if (nRest >= qint64(m_buffer.size())) {
                const qint64 nRead = m_pFile->Read(pOut + nDone, nRest);
                nDone += nRead;
                break;
            }
            FillBuffer();
            if (m_nEnd == 0)
                break;
        }
        const qint64 nTake = std::min(nCount - nDone, m_nEnd - m_nCurrent);
        std::memcpy(pOut + nDone, m_buffer.data() + m_nCurrent, size_t(nTake));
        m_nCurrent += nTake;
        nDone += nTake;
    }
    return nDone;
}

void CArchive::ReadExact(void* pBuffer, qint64 nCount)
{
    const qint64 nRead = Read(pBuffer, nCount);
    if (nRead < nCount)
        ThrowException(CArchiveException::endOfFile, QStringLiteral("%1 bytes wanted, %2 left").arg(nCount).arg(nRead));
}

bool CArchive::SkipIfNext(const QByteArray& bytes)
{
    CheckLoading();
    const qint64 nBytes = bytes.size();
    if (nBytes > qint64(m_buffer.size()))
        return false;
    if (m_nEnd - m_nCurrent < nBytes) {
        // The bytes read ahead move to the front and the buffer is topped up behind them.
        const qint64 nAhead = m_nEnd - m_nCurrent;
        std::memmove(m_buffer.data(), m_buffer.data() + m_nCurrent, size_t(nAhead));
        m_nCurrent = 0;
        m_nEnd = nAhead;
        while (m_nEnd < nBytes) {
            const qint64 nRead = m_pFile->Read(m_buffer.data() + m_nEnd, qint64(m_buffer.size()) - m_nEnd);
            if (nRead <= 0)
                return false;
            m_nEnd += nRead;
        }
    }
    if (std::memcmp(m_buffer.data() + m_nCurrent, bytes.constData(), size_t(nBytes)) != 0)
        return false;
    m_nCurrent += nBytes;
    return true;
}

qint64 CArchive::GetBytesLeft() const
{
    CheckLoading();
    const qint64 nInFile = std::max<qint64>(m_pFile->GetLength() - m_pFile->GetPosition(), 0);
    return (m_nEnd - m_nCurrent) + nInFile;
}

void CArchive::CheckBytesLeft(qint64 nBytes, const char* pszWhat) const
{
    if (IsLoading() && nBytes <= m_nEnd - m_nCurrent)
        return; // already in the buffer: no need to ask the file
    const qint64 nLeft = GetBytesLeft();
    if (nBytes > nLeft)
        ThrowException(
            CArchiveException::endOfFile,
            QStringLiteral("%1 needs %2 bytes, %3 left").arg(QLatin1StringView(pszWhat)).arg(nBytes).arg(nLeft));
}

void CArchive::WriteStringLength(quint64 nLength, bool bWide)
{
    if (bWide) {
        *this << quint8(0xFF);
        *this << quint16(0xFFFE);
    }
    if (nLength < 0xFF) {
        *this << quint8(nLength);
    } else if (nLength < 0xFFFE) {
        *this << quint8(0xFF);
        *this << quint16(nLength);
    } else if (nLength < 0xFFFFFFFF) {
        *this << quint8(0xFF);
        *this << quint16(0xFFFF);
        *this << quint32(nLength);
    } else {
        *this << quint8(0xFF);
        *this << quint16(0xFFFF);
        *this << quint32(0xFFFFFFFF);
        *this << nLength;
    }
}

// The framework's reading of a length: a first 16-bit value of 0xFFFE is the wide mark,
// after which the length starts over; a second 0xFFFE (never written) goes on to 32 bits
// as the framework does.
quint64 CArchive::ReadStringLength(bool& bWide)
{
    bWide = false;
    quint8 nByte;
    *this >> nByte;
    if (nByte < 0xFF)
        return nByte;
    quint16 nWord;
    *this >> nWord;
    if (nWord == 0xFFFE) {
        bWide = true;
        *this >> nByte;
        if (nByte < 0xFF)
            return nByte;
        *this >> nWord;
    }
    if (nWord < 0xFFFE)
        return nWord;
    quint32 nDword;
    *this >> nDword;
    if (nDword < 0xFFFFFFFF)
        return nDword;
    quint64 nQword;
    *this >> nQword;
    return nQword;
}

CArchive& CArchive::operator<<(const QString& strText)
{
    // Most texts of a record are short: the wide mark, the one-byte length and the code
    // units go into the buffer at once when it has room for them.
    const qsizetype nLength = strText.size();
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        CheckStoring();
        if (nLength < 0xFF && m_nEnd - m_nCurrent >= 4 + 2 * qint64(nLength)) {
            char* pOut = m_buffer.data() + m_nCurrent;
            pOut[0] = char(0xFF);
            pOut[1] = char(0xFE);
            pOut[2] = char(0xFF);
            pOut[3] = char(quint8(nLength));
            if (nLength > 0)
                std::memcpy(pOut + 4, strText.utf16(), size_t(nLength) * 2);
            m_nCurrent += 4 + 2 * qint64(nLength);
            return *this;
        }
    }
    WriteStringLength(quint64(nLength), true);
    if (strText.isEmpty())
        return *this;
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        Write(strText.utf16(), strText.size() * 2);
    } else {
        QByteArray bytes(strText.size() * 2, Qt::Uninitialized);
        qToLittleEndian<quint16>(strText.utf16(), strText.size(), bytes.data());
        Write(bytes.constData(), bytes.size());
    }
    return *this;
}

void CArchive::WriteAnsiString(const QString& strText)
{
    QByteArray bytes;
    bytes.reserve(strText.size());
    for (qsizetype i = 0; i < strText.size(); ++i) {
        const QChar ch = strText[i];
        // A surrogate pair is one character the code page lacks: one "?".
        if (ch.isHighSurrogate() && i + 1 < strText.size() && strText[i + 1].isLowSurrogate())
            ++i;
        bytes.append(UnicodeToAnsi(ch.unicode()));
    }
    WriteStringLength(quint64(bytes.size()), false);
    Write(bytes.constData(), bytes.size());
}

CArchive& CArchive::ReadText(QString& strText)
{
    // Most texts of a record are short and wide: the wide mark, the one-byte length and the
    // code units are taken from the buffer at once when they are all in it.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        CheckLoading();
        const qint64 nAhead = m_nEnd - m_nCurrent;
        const auto* pIn = reinterpret_cast<const uchar*>(m_buffer.data() + m_nCurrent);
        if (nAhead >= 4 && pIn[0] == 0xFF && pIn[1] == 0xFE && pIn[2] == 0xFF && pIn[3] < 0xFF
            && nAhead >= 4 + 2 * qint64(pIn[3])) {
            const qsizetype nLength = pIn[3];
            if (nLength == 0) {
                // A target that is already such an empty text stays as it is.
                if (strText.isNull() || !strText.isEmpty() || strText.data_ptr().d_ptr())
                    strText = QString(0, Qt::Uninitialized);
            } else {
                QString strRead(nLength, Qt::Uninitialized);
                std::memcpy(strRead.data(), pIn + 4, size_t(nLength) * 2);
                strText = std::move(strRead);
            }
            m_nCurrent += 4 + 2 * qint64(nLength);
            return *this;
        }
    }
    bool bWide = false;
    const quint64 nLength = ReadStringLength(bWide);
    if (nLength > quint64(nMaxStringLength))
        ThrowException(CArchiveException::genericException,
                       QStringLiteral("text length %1 is beyond reason").arg(nLength));
    const qint64 nBytes = qint64(nLength) * (bWide ? 2 : 1);
    CheckBytesLeft(nBytes, "text");
    if (nLength == 0) {
        // Most texts of a record are empty: the same empty (not null) text, unallocated.
        strText = QString(0, Qt::Uninitialized);
        return *this;
    }
    if (bWide) {
        QString strRead(qsizetype(nLength), Qt::Uninitialized);
        ReadExact(strRead.data(), nBytes);
        qFromLittleEndian<quint16>(strRead.constData(), strRead.size(), strRead.data());
        strText = std::move(strRead);
    } else {
        QByteArray bytes(qsizetype(nLength), Qt::Uninitialized);
        ReadExact(bytes.data(), nBytes);
        strText = AnsiToUnicode(bytes);
    }
    return *this;
}

void CArchive::WriteCount(quint64 nCount)
{
    if (nCount < 0xFFFF) {
        *this << quint16(nCount);
        return;
    }
    *this << quint16(0xFFFF);
    if (nCount < 0xFFFFFFFF) {
        *this << quint32(nCount);
        return;
    }
    *this << quint32(0xFFFFFFFF);
    *this << nCount;
}

void CArchive::CheckCount(quint64 nCount, qint64 nMinElementBytes, const char* pszWhat) const
{
    if (nCount > quint64(nMaxCount))
        ThrowException(CArchiveException::genericException,
                       QStringLiteral("%1 %2 is beyond reason").arg(QLatin1StringView(pszWhat)).arg(nCount));
    if (nMinElementBytes > 0)
        CheckBytesLeft(qint64(nCount) * nMinElementBytes, pszWhat);
}

quint64 CArchive::ReadCount(qint64 nMinElementBytes)
{
    quint16 nWord;
    *this >> nWord;
    quint64 nCount = nWord;
    if (nWord == 0xFFFF) {
        quint32 nDword;
        *this >> nDword;
        nCount = nDword;
        if (nDword == 0xFFFFFFFF)
            *this >> nCount;
    }
    CheckCount(nCount, nMinElementBytes, "count");
    return nCount;
}

void CArchive::WriteInt32Count(qint64 nCount)
{
    if (nCount < 0 || nCount > 0x7FFFFFFF)
        ThrowException(CArchiveException::genericException,
                       QStringLiteral("count %1 does not fit 32 bits").arg(nCount));
    *this << qint32(nCount);
}

int CArchive::ReadInt32CountChecked(qint64 nMinRecordBytes)
{
    qint32 nCount;
    *this >> nCount;
    if (nCount < 0)
        ThrowException(CArchiveException::genericException, QStringLiteral("negative count %1").arg(nCount));
    CheckCount(quint64(nCount), nMinRecordBytes, "count");
    return nCount;
}
