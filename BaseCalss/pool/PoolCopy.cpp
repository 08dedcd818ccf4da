#include "BaseCalss/pool/PoolCopy.h"

#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"

qint64 CPoolCopy::s_nLimit = 0;

CXmlDocument CPoolCopy::Read(const QString& strXml, const QString& strSource)
{
    if (s_nLimit > 0 && strXml.size() > s_nLimit)
        throw CXmlError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while loading"), strSource);
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!document.LoadXml(strXml))
        throw CXmlError(Com::E_FAIL, document.GetParseError().strReason, strSource);
    return document;
}

QString CPoolCopy::FailureReason(const CXmlError& error)
{
    return error.GetDescription().isEmpty() ? error.GetCodeMeaning() : error.GetDescription();
}
