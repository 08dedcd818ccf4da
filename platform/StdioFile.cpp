#include "platform/StdioFile.h"

#include "platform/CodePage.h"
#include "platform/FileException.h"

#include <QByteArray>

CStdioFile::CStdioFile(const QString& strPath, unsigned nOpenFlags)
{
    CFileException error;
    if (!Open(strPath, nOpenFlags, &error))
        throw error;
}

CStdioFile::~CStdioFile() = default;

bool CStdioFile::Open(const QString& strPath, unsigned nOpenFlags, CFileException* pError)
{
    m_bText = (nOpenFlags & typeBinary) == 0;
    return CDiskFile::Open(strPath, nOpenFlags & ~unsigned(typeText | typeBinary), pError);
}

qint64 CStdioFile::Read(void* pBuffer, qint64 nCount)
{
    if (!m_bText || nCount <= 0)
        return CDiskFile::Read(pBuffer, nCount);

    // Read raw bytes and drop every CR that stands before an LF. The output never grows.
    char* pOut = static_cast<char*>(pBuffer);
    const qint64 nRead = CDiskFile::Read(pOut, nCount);
    const bool bEndsInCr = nRead > 0 && pOut[nRead - 1] == '\r';
    qint64 nKept = 0;
    for (qint64 i = 0; i < nRead; ++i) {
        if (pOut[i] == '\r' && i + 1 < nRead && pOut[i + 1] == '\n')
            continue;
        pOut[nKept++] = pOut[i];
    }
    // A CR at the very end of the block: look at the next byte to decide.
    if (bEndsInCr) {
        char chNext = 0;
        if (CDiskFile::Read(&chNext, 1) == 1) {
            if (chNext == '\n')
                pOut[nKept - 1] = '\n';
            else
                Seek(-1, current);
        }
    }
    return nKept;
}

void CStdioFile::Write(const void* pBuffer, qint64 nCount)
{
    if (!m_bText || nCount <= 0) {
        CDiskFile::Write(pBuffer, nCount);
        return;
    }
    const char* pIn = static_cast<const char*>(pBuffer);
    QByteArray translated;
    translated.reserve(nCount + nCount / 16 + 2);
    for (qint64 i = 0; i < nCount; ++i) {
        if (pIn[i] == '\n')
            translated.append('\r');
        translated.append(pIn[i]);
    }
    CDiskFile::Write(translated.constData(), translated.size());
}

void CStdioFile::WriteString(const QString& strText)
{
    const QByteArray bytes = CodePage::Encode(strText, CodePage::Ansi);
    Write(bytes.constData(), bytes.size());
}
