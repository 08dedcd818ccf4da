#include "platform/MemFile.h"

#include "platform/FileException.h"

#include <cstring>
#include <utility>

CMemFile::CMemFile(qint64 nGrowBytes) : m_nGrowBytes(qMax<qint64>(nGrowBytes, 0)) {}

CMemFile::CMemFile(const QByteArray& bytes, qint64 nGrowBytes)
    : m_buffer(bytes), m_nGrowBytes(qMax<qint64>(nGrowBytes, 0)), m_nFileSize(bytes.size())
{
}

CMemFile::CMemFile(const void* pBytes, qint64 nSize, qint64 nGrowBytes)
    : CMemFile(QByteArray(static_cast<const char*>(pBytes), nSize), nGrowBytes)
{
}

CMemFile::~CMemFile() = default;

void CMemFile::Attach(const QByteArray& bytes, qint64 nGrowBytes)
{
    m_buffer = bytes;
    m_nGrowBytes = qMax<qint64>(nGrowBytes, 0);
    m_nFileSize = bytes.size();
    m_nPosition = 0;
}

QByteArray CMemFile::Detach()
{
    // The buffer itself goes out, cut to the contents (no copy unless it is shared).
    m_buffer.truncate(m_nFileSize);
    QByteArray bytes = std::move(m_buffer);
    m_buffer.clear();
    m_nFileSize = 0;
    m_nPosition = 0;
    return bytes;
}

QByteArray CMemFile::GetData() const
{
    return m_nFileSize == m_buffer.size() ? m_buffer : m_buffer.first(m_nFileSize);
}

qint64 CMemFile::Read(void* pBuffer, qint64 nCount)
{
    if (nCount <= 0 || m_nPosition >= m_nFileSize)
        return 0;
    const qint64 nRead = qMin(nCount, m_nFileSize - m_nPosition);
    std::memcpy(pBuffer, m_buffer.constData() + m_nPosition, size_t(nRead));
    m_nPosition += nRead;
    return nRead;
}

void CMemFile::Write(const void* pBuffer, qint64 nCount)
{
    if (nCount <= 0)
        return;
    const qint64 nEnd = m_nPosition + nCount;
    if (nEnd > m_buffer.size())
        GrowBuffer(nEnd);
    if (m_nPosition > m_nFileSize) // a gap left by a seek past the end reads as zeros
        std::memset(m_buffer.data() + m_nFileSize, 0, size_t(m_nPosition - m_nFileSize));
    std::memcpy(m_buffer.data() + m_nPosition, pBuffer, size_t(nCount));
    m_nPosition = nEnd;
    m_nFileSize = qMax(m_nFileSize, nEnd);
}

qint64 CMemFile::Seek(qint64 nOffset, int nFrom)
{
    qint64 nBase = 0;
    if (nFrom == current)
        nBase = m_nPosition;
    else if (nFrom == end)
        nBase = m_nFileSize;
    else if (nFrom != begin)
        throw CFileException(CFileException::badSeek);
    if (nOffset < -nBase)
        throw CFileException(CFileException::badSeek);
    m_nPosition = nBase + nOffset;
    return m_nPosition;
}

void CMemFile::SetLength(qint64 nNewLength)
{
    if (nNewLength < 0)
        throw CFileException(CFileException::badSeek);
    if (nNewLength > m_nFileSize) {
        // The bytes past the old end read as zeros, whatever a shorter length left there.
        if (nNewLength > m_buffer.size())
            GrowBuffer(nNewLength);
        std::memset(m_buffer.data() + m_nFileSize, 0, size_t(nNewLength - m_nFileSize));
    }
    m_nFileSize = nNewLength;
    m_nPosition = qMin(m_nPosition, nNewLength);
}

void CMemFile::Close()
{
    m_buffer.clear();
    m_nFileSize = 0;
    m_nPosition = 0;
}

void CMemFile::Abort()
{
    Close();
}

// Grows to the smallest whole number of steps past the current size that holds nNeeded
// bytes. The new bytes are not cleared: nothing past the file's length is read, and the
// writers that leave a gap clear it (Write, SetLength).
void CMemFile::GrowBuffer(qint64 nNeeded)
{
    if (m_nGrowBytes == 0)
        throw CFileException(CFileException::diskFull);
    const qint64 nOld = m_buffer.size();
    const qint64 nSteps = (nNeeded - nOld + m_nGrowBytes - 1) / m_nGrowBytes;
    m_buffer.resize(nOld + nSteps * m_nGrowBytes);
}
