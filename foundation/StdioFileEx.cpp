#include "foundation/StdioFileEx.h"

#include "foundation/Assert.h"
#include "platform/CodePage.h"
#include "platform/FileException.h"

#include <QByteArray>

namespace
{
constexpr qint64 READ_BLOCK = 8192;

QString UpToFirstNul(const QString& strText)
{
    const qsizetype nNul = strText.indexOf(QChar(u'\0'));
    return nNul < 0 ? strText : strText.left(nNul);
}
} // namespace

CStdioFileEx::CStdioFileEx(const QString& strPath, unsigned nOpenFlags) : CStdioFile(strPath, nOpenFlags) {}

CStdioFileEx::~CStdioFileEx() = default;

void CStdioFileEx::ReadAllText(QString& strText, unsigned nCodePage)
{
    const bool bAtStart = GetPosition() == 0;
    QByteArray bytes;
    for (;;) {
        const qsizetype nOld = bytes.size();
        bytes.resize(nOld + READ_BLOCK);
        const qint64 nRead = Read(bytes.data() + nOld, READ_BLOCK);
        bytes.resize(nOld + qsizetype(nRead));
        if (nRead == 0)
            break;
    }
    if (bAtStart && nCodePage == CodePage::Utf8 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.isEmpty())
        return;
    bool bOk = false;
    const QString strRead = CodePage::Decode(bytes, nCodePage, &bOk);
    if (VELM_ASSERT(bOk))
        strText += UpToFirstNul(strRead);
}

void CStdioFileEx::WriteText(const QString& strText, unsigned nCodePage)
{
    if (nCodePage == CodePage::Ansi) {
        WriteString(strText);
        return;
    }
    bool bOk = false;
    const QByteArray bytes = CodePage::Encode(UpToFirstNul(strText), nCodePage, &bOk);
    if (VELM_ASSERT(bOk) && !bytes.isEmpty())
        Write(bytes.constData(), bytes.size());
}

CResult<QString> CStdioFileEx::ReadWholeFile(const QString& strPath, unsigned nCodePage)
{
    CStdioFileEx file;
    CFileException error;
    if (!file.Open(strPath, modeRead | shareDenyWrite | typeText, &error))
        return CResult<QString>::Failure(error.GetErrorMessage());
    QString strText;
    try {
        file.ReadAllText(strText, nCodePage);
        file.Close();
    } catch (const CFileException& readError) {
        return CResult<QString>::Failure(readError.GetErrorMessage());
    }
    return strText;
}

CStatus CStdioFileEx::WriteWholeFile(const QString& strPath, const QString& strText, unsigned nCodePage)
{
    CStdioFileEx file;
    CFileException error;
    if (!file.Open(strPath, modeCreate | modeWrite | typeText, &error))
        return CStatus::Failure(error.GetErrorMessage());
    try {
        file.WriteText(strText, nCodePage);
        file.Close();
    } catch (const CFileException& writeError) {
        return CStatus::Failure(writeError.GetErrorMessage());
    }
    return {};
}
