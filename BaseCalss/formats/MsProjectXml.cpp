#include "BaseCalss/formats/MsProjectXml.h"

#include "foundation/ResourceStrings.h"
#include "foundation/XmlHelpers.h"
#include "platform/CodePage.h"

#include <QFile>

void InitMsProjectDocument(const CXmlDocument& document)
{
    InitDocumentXML(document);
    // InitDocumentXML appends the declaration; a document that loads text gets the text's.
    document.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
}

QString LoadMsProjectTemplateText()
{
    (void)HasResourceString(0); // loads the module from the program's folder on first use
    QFile file(QStringLiteral(":/kalmoro/xml/%1.xml").arg(g_nIdMsProjectTemplate));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return CodePage::Decode(file.readAll(), CodePage::Ansi);
}
