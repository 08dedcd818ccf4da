#pragma once

#include "platform/File.h"

#include <QByteArray>

// The framework's memory file: a byte buffer with a file position. The buffer grows in steps
// of the growth size (rounded up to whole steps past the needed length); a growth size of 0
// makes a fixed buffer, and writing past its end throws CFileException::diskFull. The file's
// length is the highest byte written (or the attached bytes); the buffer may be larger.
class CMemFile : public CFile
{
public:
    explicit CMemFile(qint64 nGrowBytes = 1024);
    // A memory file over existing bytes (shared until written), positioned at the start.
    explicit CMemFile(const QByteArray& bytes, qint64 nGrowBytes = 0);
    CMemFile(const void* pBytes, qint64 nSize, qint64 nGrowBytes = 0);
    ~CMemFile() override;

    // Replaces the contents by the bytes (all of them readable), position 0.
    void Attach(const QByteArray& bytes, qint64 nGrowBytes = 0);
    // Hands out the contents (GetLength() bytes) and leaves the file empty.
    QByteArray Detach();
    // A copy of the contents (GetLength() bytes); cheap, the bytes are shared.
    QByteArray GetData() const;

    qint64 GetGrowBytes() const { return m_nGrowBytes; }
    // The size of the buffer as grown so far (at least GetLength()).
    qint64 GetBufferSize() const { return m_buffer.size(); }

    qint64 Read(void* pBuffer, qint64 nCount) override;
    void Write(const void* pBuffer, qint64 nCount) override;
    qint64 Seek(qint64 nOffset, int nFrom) override;
    qint64 GetPosition() const override { return m_nPosition; }
    qint64 GetLength() const override { return m_nFileSize; }
    void SetLength(qint64 nNewLength) override;
    void Close() override;
    void Abort() override;

private:
    void GrowBuffer(qint64 nNeeded);

    QByteArray m_buffer;
    qint64 m_nGrowBytes;
    qint64 m_nFileSize = 0;
    qint64 m_nPosition = 0;
};
