#pragma once

#include "platform/File.h"

class CFileException;

// A file on disk over a POSIX descriptor: the framework's plain file. Open with the
// framework's flags: modeRead, modeWrite or modeReadWrite; modeCreate creates the file and
// empties an existing one unless modeNoTruncate is given; without modeCreate the file must
// exist. Writes go straight to the descriptor (no buffering of its own: CArchive buffers).
class CDiskFile : public CFile
{
public:
    CDiskFile() = default;
    // Opens the file or throws CFileException.
    CDiskFile(const QString& strPath, unsigned nOpenFlags);
    ~CDiskFile() override;

    // False when the file cannot be opened; pError (when given) then holds the cause.
    bool Open(const QString& strPath, unsigned nOpenFlags, CFileException* pError = nullptr);
    bool IsOpen() const { return m_nDescriptor >= 0; }

    qint64 Read(void* pBuffer, qint64 nCount) override;
    void Write(const void* pBuffer, qint64 nCount) override;
    qint64 Seek(qint64 nOffset, int nFrom) override;
    qint64 GetPosition() const override;
    qint64 GetLength() const override;
    void SetLength(qint64 nNewLength) override;
    // Writes the file's data through to the disk (fsync).
    void Flush() override;
    void Close() override;
    void Abort() override;
    QString GetFilePath() const override { return m_strPath; }

private:
    [[noreturn]] void ThrowErrno(int nErrno) const;
    void CheckOpen() const;

    int m_nDescriptor = -1;
    QString m_strPath;
};
