#include "foundation/XmlError.h"

#include "foundation/Format.h"
#include "foundation/XmlFileError.h"

CXmlError::CXmlError(uint32_t nCode, QString strDescription, QString strSource)
    : m_nCode(nCode), m_strDescription(std::move(strDescription)), m_strSource(std::move(strSource))
{
    m_strWhat = FormatText(u"%08X %s", m_nCode, m_strDescription).toStdString();
}

QString CXmlError::GetCodeMeaning() const
{
    switch (m_nCode) {
    case Com::S_OK:
        return QStringLiteral("The operation completed successfully.");
    case Com::E_FAIL:
        return QStringLiteral("Unspecified error");
    case Com::E_POINTER:
        return QStringLiteral("Invalid pointer");
    case Com::E_OUTOFMEMORY:
        return QStringLiteral("Not enough memory resources are available to complete this operation.");
    case Com::E_INVALIDARG:
        return QStringLiteral("The parameter is incorrect.");
    case Com::E_ACCESSDENIED:
        return QStringLiteral("Access is denied.");
    case Com::E_PATHNOTFOUND:
        return QStringLiteral("The system cannot find the path specified.");
    case Com::E_WRITEPROTECT:
        return QStringLiteral("The media is write protected.");
    case Com::E_DISKFULL:
        return QStringLiteral("There is not enough space on the disk.");
    }
    return FormatText(u"Unknown error 0x%08X", m_nCode);
}

QString CXmlError::FormatLoadErrorText(const QString& strFile) const
{
    return FormatText(u"Load Error:\nFile = %s\nCode = %08lx\nCode meaning = %s\nSource = %s\nError Description = %s",
                      strFile, m_nCode, GetCodeMeaning(), m_strSource, m_strDescription);
}

QString CXmlError::FormatUnknownLoadErrorText(const QString& strFile)
{
    return FormatText(u"Load Error:\nFile = %s\nUnknown error!", strFile);
}

QString CXmlParseError::FormatLoadErrorText(const QString& strFile) const
{
    return FormatText(u"Load Error:\nFile = %s\nAt line = %d\n%s", strFile, nLine, strReason);
}

void ThrowXmlPointerError(const QString& strWhat)
{
    throw CXmlError(Com::E_POINTER, strWhat);
}
