// The XML layer: parsing, the typed attribute and node readers, XPath over what was read,
// and saving in the declared encoding (what is saved must load again).
#include "fuzz/FuzzTargets.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"

#include <cstdio>
#include <cstdlib>

void FuzzXmlHelpers(const QByteArray& data)
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    try {
        if (!document.LoadBytes(data))
            return;
        const CXmlNodeList elements = document.AsNode().SelectNodes(u"//*");
        for (int i = 0; i < elements.GetLength() && i < 200; ++i) {
            const CXmlNode element = elements.GetItem(i);
            GetNodeStringXML(element);
            GetNodeIntXML(element, 0);
            GetNodeInt64XML(element, 0);
            GetNodeBoolXML(element, false);
            GetNodeDoubleXML(element, 0.0);
            GetNodeDateXML(element, 0);
            GetNodeDateTimeXML(element, 0);
            GetNodeTimeXML(element);
            GetCDataTextXML(element);
            GetAttributFileSizeXML(element);
            GetAttributColorXML(element);
            const CXmlNodeList attributes = element.GetAttributes();
            for (int j = 0; j < attributes.GetLength() && j < 20; ++j) {
                const QString strName = attributes.GetItem(j).GetNodeName();
                GetAttributStringXML(element, strName);
                GetAttributIntXML(element, strName, 0);
                GetAttributInt64XML(element, strName, 0);
                GetAttributBoolXML(element, strName, false);
                GetAttributDoubleXML(element, strName, 0.0);
                GetAttributDateXML(element, strName, 0);
                GetAttributDateTimeXML(element, strName, 0);
                // An attribute value as a search: never an invalid expression.
                element.SelectNodes(QStringLiteral("*[ @name = %1 ]").arg(QuoteXPathLiteral(GetAttributStringXML(element, strName))));
            }
        }
        QByteArray saved;
        try {
            saved = document.SaveToBytes();
        } catch (const CXmlError&) {
            return; // refused: the declared encoding cannot carry the document
        }
        CXmlDocument reloaded = CXmlDocument::Create();
        InitDocumentXML(reloaded);
        if (!reloaded.LoadBytes(saved)) {
            std::fprintf(stderr, "saved document does not load again: %s\n",
                         reloaded.GetParseError().strReason.toUtf8().constData());
            std::abort();
        }
    } catch (const CXmlError&) {
    }
}
