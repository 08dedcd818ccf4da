#include "platform/ArchiveException.h"

#include <utility>

CArchiveException::CArchiveException(int nCause, QString strFileName, QString strDetail)
    : m_cause(nCause), m_strFileName(std::move(strFileName)), m_strDetail(std::move(strDetail))
{
}

QString CArchiveException::GetErrorMessage() const
{
    static const char* const s_causes[] = {
        "no error",
        "archive error",
        "the archive is open for reading only",
        "unexpected end of the archive",
        "the archive is open for writing only",
        "bad format (index)",
        "bad format (class)",
        "bad format (schema)",
        "the archive buffer is full",
    };
    const bool bKnown = m_cause >= 0 && m_cause < int(std::size(s_causes));
    QString strText = bKnown ? QString::fromLatin1(s_causes[m_cause]) : QStringLiteral("archive error %1").arg(m_cause);
    if (!m_strFileName.isEmpty())
        strText += QStringLiteral(" in \"%1\"").arg(m_strFileName);
    if (!m_strDetail.isEmpty())
        strText += QStringLiteral(": ") + m_strDetail;
    return strText;
}
