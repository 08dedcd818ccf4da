#include "foundation/XmlHelpers.h"

#include "foundation/Format.h"
#include "foundation/XmlPrivate.h"

#include <cstring>
#include <vector>

void InitDocumentXML(const CXmlDocument& document, QStringView strRootName)
{
    if (document.IsNull())
        ThrowXmlPointerError(QStringLiteral("No XML document to prepare"));
    const CXmlDocument& doc = document;
    doc.SetAsync(false);
    doc.SetResolveExternals(false);
    doc.SetValidateOnParse(false);
    doc.SetPreserveWhiteSpace(true);
    doc.SetNewParser(true);
    doc.SetSelectionLanguage(u"XPath");
    doc.AppendChild(doc.CreateProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\""));
    if (!strRootName.isEmpty())
        doc.AppendChild(doc.CreateElement(strRootName));
}

bool IsReferenceFile(const QString& strPath)
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!document.Load(strPath))
        return false;
    const CXmlNode root = document.GetDocumentElement();
    if (root.IsNull())
        ThrowXmlPointerError(FormatText(u"The file \"%s\" has no document element", strPath));
    return root.GetNodeName().compare(u"kalmoro_reference", Qt::CaseInsensitive) == 0;
}

bool ClearChildNodesXML(const CXmlNode& node, QStringView strXPath)
{
    CXmlNode match = node.SelectSingleNode(strXPath);
    if (match.IsElement()) {
        while (const CXmlNode child = match.GetFirstChild())
            match.RemoveChild(child);
    }
    return true;
}

bool RemoveNodesXML(const CXmlNode& node, QStringView strXPath)
{
    const CXmlNodeList matches = node.SelectNodes(strXPath);
    for (int i = 0; i < matches.GetLength(); ++i) {
        const CXmlNode match = matches.GetItem(i);
        if (!match.IsElement())
            ThrowXmlPointerError(FormatText(u"\"%s\" selects a node that is not an element", strXPath.toString()));
        CXmlNode parent = match.GetParentNode();
        if (parent.IsNull())
            ThrowXmlPointerError(FormatText(u"\"%s\" selects an element without parent", strXPath.toString()));
        parent.RemoveChild(match);
    }
    return true;
}

namespace
{
bool IsPlainElementNamed(const xmlNode* pNode, const QByteArray& name)
{
    return pNode->type == XML_ELEMENT_NODE && !pNode->ns && pNode->name &&
           std::strcmp(reinterpret_cast<const char*>(pNode->name), name.constData()) == 0;
}
} // namespace

void RemoveMarkedDescendantsXML(const CXmlNode& node, QStringView strGroup, QStringView strName,
                                QStringView strAttribute, double dNumber)
{
    const QByteArray group = strGroup.toUtf8();
    const QByteArray name = strName.toUtf8();
    std::vector<CXmlNode> matches;
    for (xmlNode* pGroup = node.GetFirstChild().GetRaw(); pGroup; pGroup = pGroup->next) {
        if (!IsPlainElementNamed(pGroup, group))
            continue;
        // The descendants in document order, without recursion.
        for (xmlNode* pNode = pGroup->children; pNode && pNode != pGroup;) {
            if (IsPlainElementNamed(pNode, name)) {
                const CXmlNode attribute = CXmlNode(pNode).GetAttributeNode(strAttribute);
                if (attribute && xmlXPathStringEvalNumber(BAD_CAST CXmlNodeText(attribute.GetRaw()).Get()) == dNumber)
                    matches.emplace_back(pNode);
            }
            if (pNode->type == XML_ELEMENT_NODE && pNode->children) {
                pNode = pNode->children;
                continue;
            }
            while (pNode != pGroup && !pNode->next)
                pNode = pNode->parent;
            if (pNode != pGroup)
                pNode = pNode->next;
        }
    }
    for (const CXmlNode& match : matches)
        match.GetParentNode().RemoveChild(match);
}

QString GetCDataTextXML(const CXmlNode& node)
{
    if (node.IsNull())
        ThrowXmlPointerError(QStringLiteral("No CDATA section"));
    QString strText;
    for (CXmlNode section = node; section && section.GetNodeType() == EXmlNodeType::CData;
         section = section.GetNextSibling())
        strText += section.GetNodeValue();
    return strText;
}
