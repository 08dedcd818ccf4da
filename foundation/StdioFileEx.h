#pragma once

#include "foundation/Result.h"
#include "platform/StdioFile.h"

#include <QString>

// The program's text file: a CStdioFile that reads a whole file and writes texts in a chosen
// Windows code page (65001 UTF-8 for the program's own files, 0 the ANSI code page
// Windows-1252, 1252, 1251, 850, 866, ...). Open it in text mode to get LF in memory and
// CR LF on disk, or in binary mode to keep the bytes as they are.
class CStdioFileEx : public CStdioFile
{
public:
    CStdioFileEx() = default;
    // Opens the file or throws CFileException.
    CStdioFileEx(const QString& strPath, unsigned nOpenFlags);
    ~CStdioFileEx() override;

    // Reads the rest of the file in blocks of 8192 bytes, converts all bytes at once from
    // the code page (so characters cut by a block limit decode whole; invalid sequences
    // become U+FFFD) and appends the text up to its first NUL. A UTF-8 byte-order mark at the
    // start of the file is dropped. Nothing is appended for an empty rest or an unknown code
    // page. Read errors throw CFileException.
    void ReadAllText(QString& strText, unsigned nCodePage);

    // Writes the text (up to its first NUL) converted to the code page, without a byte-order
    // mark; code page 0 writes it as WriteString does. Write errors throw CFileException.
    void WriteText(const QString& strText, unsigned nCodePage);

    // The whole text of a file opened in text mode, or a message naming the file and cause.
    static CResult<QString> ReadWholeFile(const QString& strPath, unsigned nCodePage);
    // Creates or empties the file and writes the text in text mode.
    static CStatus WriteWholeFile(const QString& strPath, const QString& strText, unsigned nCodePage);
};
