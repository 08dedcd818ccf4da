#pragma once

#include "platform/DiskFile.h"

// The framework's text file: a disk file that, opened with typeText (the default unless
// typeBinary is given), reads every CR LF pair as a single LF and writes every LF as CR LF,
// so files keep the line ends the program has always written. In binary mode bytes pass
// unchanged. Narrow strings are in the ANSI code page (Windows-1252).
class CStdioFile : public CDiskFile
{
public:
    CStdioFile() = default;
    // Opens the file or throws CFileException.
    CStdioFile(const QString& strPath, unsigned nOpenFlags);
    ~CStdioFile() override;

    // False when the file cannot be opened; pError (when given) then holds the cause.
    bool Open(const QString& strPath, unsigned nOpenFlags, CFileException* pError = nullptr);
    bool IsTextMode() const { return m_bText; }

    qint64 Read(void* pBuffer, qint64 nCount) override;
    void Write(const void* pBuffer, qint64 nCount) override;

    // Writes the text in the ANSI code page (characters it lacks become "?"); no line end
    // is added.
    void WriteString(const QString& strText);

private:
    bool m_bText = true;
};
