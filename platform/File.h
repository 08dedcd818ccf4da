#pragma once

#include <QString>
#include <QtGlobal>

// Abstract byte stream of the framework: read, write, seek and length. Failures throw
// CFileException (platform/FileException.h); reading at the end is not a failure, it just
// returns fewer bytes. Implementations: CMemFile (memory) and CDiskFile (a file on disk).
class CFile
{
public:
    // Open flags of the framework; CDiskFile uses the access and creation flags, the
    // sharing flags are accepted and have no effect on Linux.
    enum EOpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };

    enum ESeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Reads up to nCount bytes; returns how many were read (0 at the end).
    virtual qint64 Read(void* pBuffer, qint64 nCount) = 0;
    // Writes all nCount bytes or throws.
    virtual void Write(const void* pBuffer, qint64 nCount) = 0;
    // Moves the position; a position before the start throws (badSeek). Returns the new position.
    virtual qint64 Seek(qint64 nOffset, int nFrom) = 0;
    virtual qint64 GetPosition() const = 0;
    virtual qint64 GetLength() const = 0;
    virtual void SetLength(qint64 nNewLength) = 0;
    virtual void Flush() {}
    virtual void Close() = 0;
    // Closes without throwing; errors are ignored.
    virtual void Abort() = 0;

    virtual QString GetFilePath() const { return {}; }
    // The last part of the path.
    QString GetFileName() const;

    void SeekToBegin() { Seek(0, begin); }
    qint64 SeekToEnd() { return Seek(0, end); }
};
