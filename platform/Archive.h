#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <bit>
#include <concepts>
#include <cstring>
#include <type_traits>
#include <vector>

class CFile;

// The framework's binary archive: a buffered reader or writer (the direction is fixed at
// construction) over a CFile, with the framework's byte forms. Everything is
// little-endian and unaligned:
// - integers of 1, 2, 4 and 8 bytes by their C++ type (operator<< / operator>>), two's
//   complement; float and double as IEEE 754 bit patterns (NaN payloads are kept);
// - BOOL as a 4-byte integer (WriteBOOL / ReadBOOL; a C++ bool has no operator, so that a
//   bool member is never written as one byte by mistake);
// - the framework's count (WriteCount / ReadCount): 16-bit, or 0xFFFF then 32-bit, or
//   0xFFFF, 0xFFFFFFFF then 64-bit; and the 32-bit record count (WriteInt32Count /
//   ReadInt32Count);
// - text: the wide mark 0xFF 0xFFFE, then the length in UTF-16 code units (one byte below
//   255; else 0xFF and 16-bit below 0xFFFE; else 0xFF 0xFFFF and 32-bit below 0xFFFFFFFF;
//   else 0xFF 0xFFFF 0xFFFFFFFF and 64-bit), then the code units. A length without the mark
//   announces a narrow text in the ANSI code page (Windows-1252), read into UTF-16.
//
// Reading is defensive: every count and length is checked against the bytes left in the
// file and a sane maximum before anything is allocated; a bad archive throws
// CArchiveException (endOfFile when the data ends early or a length exceeds what is left,
// genericException when a value is beyond reason), never crashes.
//
// The schema number of the data being read belongs to the archive: the reader of a header
// sets it (SetSchema) and every record reader consults it (GetSchema). Until a header sets
// it, it is nSchemaNewest, so readers take the newest form.
class CArchive
{
public:
    enum EMode : unsigned { store = 0, load = 1, bNoFlushOnDelete = 2 };

    static constexpr unsigned nSchemaNewest = 0xFFFFFFFFu;
    // Texts longer than this many code units are refused as bad data (512 MiB).
    static constexpr qint64 nMaxStringLength = qint64(1) << 28;
    // Counts above this are refused as bad data.
    static constexpr qint64 nMaxCount = qint64(1) << 26;

    // The archive does not own the file. nBufferSize is the size of the buffer in bytes.
    CArchive(CFile* pFile, unsigned nMode, int nBufferSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // A storing archive that was not closed is flushed (errors are lost: call Close()),
    // unless bNoFlushOnDelete was given.
    ~CArchive();

    bool IsLoading() const { return (m_nMode & load) != 0; }
    bool IsStoring() const { return (m_nMode & load) == 0; }
    bool IsBufferEmpty() const { return m_nCurrent == m_nEnd; }
    CFile* GetFile() const { return m_pFile; }

    unsigned GetSchema() const { return m_nSchema; }
    void SetSchema(unsigned nSchema) { m_nSchema = nSchema; }

    // Writes out the buffer (storing) and detaches from the file; the file stays open.
    // A loading archive gives back the bytes it read ahead, so the file's position is where
    // the reading stopped.
    void Close();
    // Detaches without writing the buffer and without throwing.
    void Abort();
    // Writes the buffer to the file (storing).
    void Flush();

    // Raw bytes. Read returns how many bytes it got (fewer only at the end of the data).
    qint64 Read(void* pBuffer, qint64 nCount);
    void Write(const void* pBuffer, qint64 nCount);
    // Reads exactly nCount bytes or throws endOfFile.
    void ReadExact(void* pBuffer, qint64 nCount);

    // Loading: when the next bytes of the data are these, reads past them and returns true;
    // otherwise reads nothing. Only bytes that fit the buffer are compared.
    bool SkipIfNext(const QByteArray& bytes);

    // Loading: the bytes not yet read (buffer and file).
    qint64 GetBytesLeft() const;
    // Loading: throws endOfFile when fewer than nBytes are left; pszWhat names the value
    // in the exception's detail.
    void CheckBytesLeft(qint64 nBytes, const char* pszWhat) const;

    // Integers by their size.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, wchar_t>) CArchive& operator<<(T value)
    {
        CheckStoring();
        const auto bits = qToLittleEndian(static_cast<std::make_unsigned_t<T>>(value));
        if (m_nEnd - m_nCurrent >= qint64(sizeof(T))) {
            std::memcpy(m_buffer.data() + m_nCurrent, &bits, sizeof(T));
            m_nCurrent += sizeof(T);
        } else {
            Write(&bits, sizeof(T));
        }
        return *this;
    }
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, wchar_t>) CArchive& operator>>(T& value)
    {
        CheckLoading();
        std::make_unsigned_t<T> bits;
        if (m_nEnd - m_nCurrent >= qint64(sizeof(T))) {
            std::memcpy(&bits, m_buffer.data() + m_nCurrent, sizeof(T));
            m_nCurrent += sizeof(T);
        } else {
            ReadExact(&bits, sizeof(T));
        }
        value = static_cast<T>(qFromLittleEndian(bits));
        return *this;
    }
    CArchive& operator<<(bool) = delete;
    CArchive& operator>>(bool&) = delete;

    CArchive& operator<<(float value) { return *this << std::bit_cast<quint32>(value); }
    CArchive& operator<<(double value) { return *this << std::bit_cast<quint64>(value); }
    CArchive& operator>>(float& value)
    {
        quint32 nBits;
        *this >> nBits;
        value = std::bit_cast<float>(nBits);
        return *this;
    }
    CArchive& operator>>(double& value)
    {
        quint64 nBits;
        *this >> nBits;
        value = std::bit_cast<double>(nBits);
        return *this;
    }

    // Text in the wide form; reading accepts the wide and the narrow form.
    CArchive& operator<<(const QString& strText);
    CArchive& operator>>(QString& strText)
    {
        // Most texts of a record are empty: an empty wide text read into a target that is
        // already the unallocated empty text leaves it as it is.
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            static constexpr unsigned char s_emptyWide[4] = {0xFF, 0xFE, 0xFF, 0x00};
            if (m_pFile && IsLoading() && m_nEnd - m_nCurrent >= 4 &&
                std::memcmp(m_buffer.data() + m_nCurrent, s_emptyWide, 4) == 0 && !strText.isNull() &&
                strText.isEmpty() && !strText.data_ptr().d_ptr()) {
                m_nCurrent += 4;
                return *this;
            }
        }
        return ReadText(strText);
    }
    // Text in the narrow form (Windows-1252; characters it lacks become "?").
    void WriteAnsiString(const QString& strText);

    // BOOL: a 4-byte integer, 1 for true; reading takes any nonzero value as true.
    void WriteBOOL(bool bValue) { *this << qint32(bValue ? 1 : 0); }
    bool ReadBOOL()
    {
        qint32 nValue;
        *this >> nValue;
        return nValue != 0;
    }

    // The framework's count form.
    void WriteCount(quint64 nCount);
    // Reads a count of elements of at least nMinElementBytes bytes each; checked against
    // the bytes left and nMaxCount.
    quint64 ReadCount(qint64 nMinElementBytes = 1);

    // A 32-bit record count, as the project archive stores its lists.
    void WriteInt32Count(qint64 nCount);
    // Reads it, checked as ReadCount; a negative count is refused.
    int ReadInt32Count(qint64 nMinRecordBytes = 1)
    {
        // The checks are answered here when the records counted are already in the buffer.
        CheckLoading();
        if (m_nEnd - m_nCurrent >= qint64(sizeof(qint32))) {
            quint32 nBits;
            std::memcpy(&nBits, m_buffer.data() + m_nCurrent, sizeof(nBits));
            const auto nCount = static_cast<qint32>(qFromLittleEndian(nBits));
            const qint64 nAhead = m_nEnd - m_nCurrent - qint64(sizeof(qint32));
            if (nCount >= 0 && nCount <= nMaxCount && nMinRecordBytes > 0 && nMinRecordBytes <= nAhead &&
                qint64(nCount) <= nAhead / nMinRecordBytes) {
                m_nCurrent += sizeof(qint32);
                return nCount;
            }
        }
        return ReadInt32CountChecked(nMinRecordBytes);
    }

    // Throws CArchiveException with the file's name.
    [[noreturn]] void ThrowException(int nCause, const QString& strDetail = {}) const;

private:
    // Every value passes these checks: the test stays inline, the throw does not.
    void CheckStoring() const
    {
        if (!m_pFile || !IsStoring()) [[unlikely]]
            RefuseStoring();
    }
    void CheckLoading() const
    {
        if (!m_pFile || !IsLoading()) [[unlikely]]
            RefuseLoading();
    }
    [[noreturn]] void RefuseStoring() const;
    [[noreturn]] void RefuseLoading() const;
    void FillBuffer();
    CArchive& ReadText(QString& strText);
    int ReadInt32CountChecked(qint64 nMinRecordBytes);
    void WriteStringLength(quint64 nLength, bool bWide);
    quint64 ReadStringLength(bool& bWide);
    void CheckCount(quint64 nCount, qint64 nMinElementBytes, const char* pszWhat) const;

    CFile* m_pFile;
    unsigned m_nMode;
    unsigned m_nSchema = nSchemaNewest;
    std::vector<char> m_buffer;
    // Storing: bytes [0, m_nCurrent) wait to be written, m_nEnd is the buffer's size.
    // Loading: bytes [m_nCurrent, m_nEnd) are read ahead and not yet consumed.
    qint64 m_nCurrent = 0;
    qint64 m_nEnd = 0;
};
