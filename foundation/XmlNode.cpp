#include "foundation/XmlNode.h"

#include "foundation/Format.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlNodeList.h"
#include "foundation/XmlPrivate.h"

#include <libxml/xmlsave.h>

#include <cstring>

namespace
{
struct SFreeBuffer {
    void operator()(xmlBuffer* p) const { xmlBufferFree(p); }
};

bool IsDocument(const xmlNode* pNode)
{
    return pNode->type == XML_DOCUMENT_NODE || pNode->type == XML_HTML_DOCUMENT_NODE;
}

bool HoldsContent(const xmlNode* pNode)
{
    switch (pNode->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return true;
    default:
        return false;
    }
}

CXmlDocumentData& DataOf(const xmlNode* pNode)
{
    CXmlDocumentData* pData = CXmlDocumentData::Of(pNode);
    if (!pData)
        ThrowXmlPointerError(QStringLiteral("The node belongs to no document"));
    return *pData;
}

// Replaces an attribute's value by one text node; the text is stored as it is (no entity
// references are parsed from it).
void SetAttributeValue(xmlAttr* pAttr, const char* pValue, size_t nSize)
{
    xmlNode* pText = xmlNewDocTextLen(pAttr->doc, reinterpret_cast<const xmlChar*>(pValue), static_cast<int>(nSize));
    if (!pText)
        ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while setting an attribute"));
    if (pAttr->children)
        xmlFreeNodeList(pAttr->children);
    pText->parent = reinterpret_cast<xmlNode*>(pAttr);
    pAttr->children = pAttr->last = pText;
}

// The namespace declaration that an "xmlns" or "xmlns:p" name stands for, if declared here.
xmlNs* FindNamespaceDeclaration(const xmlNode* pElement, QStringView strName)
{
    if (strName == u"xmlns") {
        for (xmlNs* pNs = pElement->nsDef; pNs; pNs = pNs->next)
            if (!pNs->prefix)
                return pNs;
    } else if (strName.startsWith(u"xmlns:")) {
        const QByteArray prefix = strName.mid(6).toUtf8();
        for (xmlNs* pNs = pElement->nsDef; pNs; pNs = pNs->next)
            if (pNs->prefix && xmlStrEqual(pNs->prefix, XmlBytes(prefix)))
                return pNs;
    }
    return nullptr;
}

xmlAttr* FindAttribute(xmlNode* pElement, const CXmlAttributeName& name)
{
    if (CXmlDocumentData* pData = CXmlDocumentData::Of(pElement)) {
        pData->MaterializeAttributes(pElement);
        return pData->m_attributes.Find(pElement, name);
    }
    for (xmlAttr* pAttr = pElement->properties; pAttr; pAttr = pAttr->next)
        if (name.Matches(pAttr))
            return pAttr;
    return nullptr;
}

// FindAttribute for reads, which mostly follow the writing order: the attribute after the one
// found last is tried first without converting the name.
xmlAttr* FindAttributeToRead(xmlNode* pElement, QStringView strName)
{
    CXmlDocumentData* pData = CXmlDocumentData::Of(pElement);
    if (!pData)
        return FindAttribute(pElement, CXmlAttributeName(strName));
    if (xmlAttr* pAttr = pData->m_attributes.FindNext(pElement, strName))
        return pAttr;
    pData->MaterializeAttributes(pElement);
    return pData->m_attributes.Find(pElement, CXmlAttributeName(strName), true);
}

// An attribute read: held back (pHeld) or in libxml2's list (pAttr), or neither.
struct SAttributeRead {
    const CXmlDeferredAttributes::SAttribute* pHeld = nullptr;
    xmlAttr* pAttr = nullptr;
    bool Found() const { return pHeld || pAttr; }
};

// Reads answer from the held-back attributes where they can, without materializing them.
SAttributeRead ReadAttribute(xmlNode* pElement, QStringView strName)
{
    CXmlDocumentData* pData = CXmlDocumentData::Of(pElement);
    if (pData && CXmlDeferredAttributes::Holds(pElement))
        return SAttributeRead{pData->m_deferred.FindToRead(pElement, strName), nullptr};
    return SAttributeRead{nullptr, FindAttributeToRead(pElement, strName)};
}

// A name of ASCII letters, digits, "_", "-" and "." that starts with a letter or "_": a
// valid name without a prefix, as most attribute names are, known without asking libxml2.
bool IsPlainAsciiName(const char* pName, size_t nSize)
{
    auto isStart = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_'; };
    if (nSize == 0 || !isStart(pName[0]))
        return false;
    for (size_t i = 1; i < nSize; ++i) {
        const char ch = pName[i];
        if (!isStart(ch) && !(ch >= '0' && ch <= '9') && ch != '-' && ch != '.')
            return false;
    }
    return true;
}

// Sets or adds the attribute; the value is UTF-8 that XML can carry.
void StoreAttribute(xmlNode* pElement, QStringView strName, const char* pValue, size_t nSize)
{
    // Written elements keep their attributes in the document's compact store until read.
    if (CXmlDocumentData* pData = CXmlDocumentData::Of(pElement))
        if (pData->m_bHoldBackAttributes && pData->m_deferred.Store(pElement, strName, pValue, nSize))
            return;
    const CXmlAttributeName name(strName);
    if (xmlAttr* pAttr = FindAttribute(pElement, name)) {
        SetAttributeValue(pAttr, pValue, nSize);
        return;
    }
    if (const xmlNs* pNs = FindNamespaceDeclaration(pElement, strName)) {
        // A declaration cannot change under the names that use it.
        if (!xmlStrEqual(pNs->href, XmlBytes(QByteArray(pValue, qsizetype(nSize)))))
            ThrowXmlDomError(Com::E_FAIL,
                             FormatText(u"The namespace declaration \"%s\" cannot be changed", strName.toString()));
        return;
    }
    if (!name.IsValid() || name.Size() == 0 ||
        (!IsPlainAsciiName(name.Get(), name.Size()) && xmlValidateQName(BAD_CAST name.Get(), 0) != 0))
        ThrowXmlDomError(Com::E_FAIL, FormatText(u"\"%s\" is not a valid attribute name", strName.toString()));
    xmlDoc* pDoc = pElement->doc;
    CXmlDocumentData* pData = CXmlDocumentData::Of(pElement);
    if (!pData || pDoc->intSubset || pDoc->extSubset) {
        // Under a DTD libxml2 registers attributes declared as IDs while it adds them.
        if (!xmlNewProp(pElement, BAD_CAST name.Get(), XmlBytes(QByteArray(pValue, qsizetype(nSize)))))
            ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while setting an attribute"));
        if (pData)
            pData->m_attributes.Removed(pElement);
        return;
    }
    // Appended after the last attribute that the index remembers, without walking the list.
    xmlAttr* pAttr = xmlNewDocProp(pDoc, BAD_CAST name.Get(), nullptr);
    xmlNode* pText =
        pAttr ? xmlNewDocTextLen(pDoc, reinterpret_cast<const xmlChar*>(pValue), static_cast<int>(nSize)) : nullptr;
    if (!pText) {
        if (pAttr)
            xmlFreeProp(pAttr);
        ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while setting an attribute"));
    }
    pText->parent = reinterpret_cast<xmlNode*>(pAttr);
    pAttr->children = pAttr->last = pText;
    pData->m_attributes.Append(pElement, pAttr, name);
}

void ReplaceNamespace(xmlNode* pNode, const xmlNs* pOld, xmlNs* pNew)
{
    if (pNode->ns == pOld)
        pNode->ns = pNew;
    if (pNode->type != XML_ELEMENT_NODE)
        return;
    for (xmlAttr* pAttr = pNode->properties; pAttr; pAttr = pAttr->next)
        if (pAttr->ns == pOld)
            pAttr->ns = pNew;
    for (xmlNode* pChild = pNode->children; pChild; pChild = pChild->next)
        ReplaceNamespace(pChild, pOld, pNew);
}

// After an element went into a tree: declare every namespace its subtree uses but does not
// see, and drop its own declarations that the new ancestors already make alike, so that
// created and copied elements do not repeat xmlns on every level.
void FitNamespaces(xmlNode* pElement)
{
    if (pElement->type != XML_ELEMENT_NODE)
        return;
    xmlReconciliateNs(pElement->doc, pElement);
    xmlNs** ppLink = &pElement->nsDef;
    while (xmlNs* pNs = *ppLink) {
        xmlNs* pOuter = pElement->parent && pElement->parent->type == XML_ELEMENT_NODE
                            ? xmlSearchNs(pElement->doc, pElement->parent, pNs->prefix)
                            : nullptr;
        if (pOuter && xmlStrEqual(pOuter->href, pNs->href)) {
            ReplaceNamespace(pElement, pNs, pOuter);
            *ppLink = pNs->next;
            pNs->next = nullptr;
            xmlFreeNs(pNs);
        } else {
            ppLink = &pNs->next;
        }
    }
}
} // namespace

xmlNode* CXmlNode::Required() const
{
    if (!m_pNode)
        ThrowXmlPointerError(QStringLiteral("No XML node"));
    return m_pNode;
}

xmlNode* CXmlNode::RequiredElement() const
{
    xmlNode* pNode = Required();
    if (pNode->type != XML_ELEMENT_NODE)
        ThrowXmlPointerError(FormatText(u"The node \"%s\" has no attributes", GetNodeName()));
    return pNode;
}

EXmlNodeType CXmlNode::GetNodeType() const
{
    switch (Required()->type) {
    case XML_ELEMENT_NODE:
        return EXmlNodeType::Element;
    case XML_ATTRIBUTE_NODE:
        return EXmlNodeType::Attribute;
    case XML_TEXT_NODE:
        return EXmlNodeType::Text;
    case XML_CDATA_SECTION_NODE:
        return EXmlNodeType::CData;
    case XML_ENTITY_REF_NODE:
        return EXmlNodeType::EntityReference;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL:
        return EXmlNodeType::Entity;
    case XML_PI_NODE:
        return EXmlNodeType::ProcessingInstruction;
    case XML_COMMENT_NODE:
        return EXmlNodeType::Comment;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return EXmlNodeType::Document;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE:
        return EXmlNodeType::DocumentType;
    case XML_DOCUMENT_FRAG_NODE:
        return EXmlNodeType::DocumentFragment;
    case XML_NOTATION_NODE:
        return EXmlNodeType::Notation;
    default:
        return EXmlNodeType::Invalid;
    }
}

bool CXmlNode::IsElement() const
{
    return m_pNode && m_pNode->type == XML_ELEMENT_NODE;
}

QString CXmlNode::GetNodeName() const
{
    const xmlNode* pNode = Required();
    switch (pNode->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        if (pNode->ns && pNode->ns->prefix)
            return XmlToQString(pNode->ns->prefix) + QLatin1Char(':') + XmlToQString(pNode->name);
        return XmlToQString(pNode->name);
    case XML_TEXT_NODE:
        return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE:
        return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return QStringLiteral("#document");
    case XML_DOCUMENT_FRAG_NODE:
        return QStringLiteral("#document-fragment");
    default:
        return XmlToQString(pNode->name);
    }
}

QString CXmlNode::GetBaseName() const
{
    const QString strName = GetNodeName();
    const qsizetype nColon = strName.indexOf(QLatin1Char(':'));
    return nColon < 0 ? strName : strName.mid(nColon + 1);
}

QString CXmlNode::GetPrefix() const
{
    const QString strName = GetNodeName();
    const qsizetype nColon = strName.indexOf(QLatin1Char(':'));
    return nColon < 0 ? QString() : strName.left(nColon);
}

QString CXmlNode::GetNamespaceUri() const
{
    const xmlNode* pNode = Required();
    if ((pNode->type == XML_ELEMENT_NODE || pNode->type == XML_ATTRIBUTE_NODE) && pNode->ns)
        return XmlToQString(pNode->ns->href);
    return QString();
}

bool CXmlNode::IsInNamespace(QUtf8StringView strUri) const
{
    const xmlNode* pNode = Required();
    if ((pNode->type != XML_ELEMENT_NODE && pNode->type != XML_ATTRIBUTE_NODE) || !pNode->ns || !pNode->ns->href)
        return false;
    const char* pszHref = reinterpret_cast<const char*>(pNode->ns->href);
    const size_t nSize = std::strlen(pszHref);
    return nSize == size_t(strUri.size()) && std::memcmp(pszHref, strUri.data(), nSize) == 0;
}

bool CXmlNode::HasLocalName(QStringView strName) const
{
    const xmlNode* pNode = Required();
    if (pNode->type != XML_ELEMENT_NODE && pNode->type != XML_ATTRIBUTE_NODE)
        return false;
    // The qualified name's part after the first colon, as GetBaseName gives it.
    const char* pszName = reinterpret_cast<const char*>(pNode->name ? pNode->name : BAD_CAST "");
    if (!(pNode->ns && pNode->ns->prefix))
        if (const char* pszColon = std::strchr(pszName, ':'))
            pszName = pszColon + 1;
    return XmlNameEquals(nullptr, reinterpret_cast<const xmlChar*>(pszName), strName);
}

QString CXmlNode::GetText() const
{
    return XmlUtf8Text(CXmlNodeText(Required()).Get());
}

void CXmlNode::SetText(QStringView strText) const
{
    xmlNode* pNode = Required();
    const CXmlContentBytes text(strText);
    const auto* pBytes = reinterpret_cast<const xmlChar*>(text.Data());
    switch (pNode->type) {
    case XML_ELEMENT_NODE: {
        // The former children stay alive as removed nodes until the document goes.
        CXmlDocumentData& data = DataOf(pNode);
        while (xmlNode* pChild = pNode->children) {
            xmlUnlinkNode(pChild);
            data.AddFloating(pChild);
        }
        if (text.Size() != 0) {
            xmlNode* pText = xmlNewDocTextLen(pNode->doc, pBytes, static_cast<int>(text.Size()));
            if (!pText)
                ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while setting a text"));
            pText->parent = pNode;
            pNode->children = pNode->last = pText;
        }
        return;
    }
    case XML_ATTRIBUTE_NODE:
        SetAttributeValue(reinterpret_cast<xmlAttr*>(pNode), text.Data(), text.Size());
        return;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        xmlNodeSetContentLen(pNode, pBytes, static_cast<int>(text.Size()));
        return;
    default:
        ThrowXmlDomError(Com::E_FAIL, FormatText(u"The text of the node \"%s\" cannot be set", GetNodeName()));
    }
}

QString CXmlNode::GetNodeValue() const
{
    const xmlNode* pNode = Required();
    if (pNode->type == XML_ATTRIBUTE_NODE || HoldsContent(pNode))
        return XmlUtf8Text(CXmlNodeText(pNode).Get());
    return QString();
}

void CXmlNode::SetNodeValue(QStringView strValue) const
{
    const xmlNode* pNode = Required();
    if (pNode->type != XML_ATTRIBUTE_NODE && !HoldsContent(pNode))
        ThrowXmlDomError(Com::E_FAIL, FormatText(u"The node \"%s\" has no value", GetNodeName()));
    SetText(strValue);
}

QString CXmlNode::GetXml() const
{
    xmlNode* pNode = Required();
    if (IsDocument(pNode))
        return GetOwnerDocument().GetXml();
    DataOf(pNode).MaterializeAttributes(pNode, true);
    std::unique_ptr<xmlBuffer, SFreeBuffer> pBuffer(xmlBufferCreate());
    if (!pBuffer)
        ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while writing a node"));
    xmlSaveCtxt* pSave = xmlSaveToBuffer(pBuffer.get(), "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (!pSave)
        ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while writing a node"));
    xmlSaveTree(pSave, pNode);
    xmlSaveClose(pSave);
    return QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(pBuffer.get())),
                             xmlBufferLength(pBuffer.get()));
}

CXmlDocument CXmlNode::GetOwnerDocument() const
{
    return CXmlDocument::FromData(&DataOf(Required()));
}

CXmlNode CXmlNode::GetParentNode() const
{
    const xmlNode* pNode = Required();
    return pNode->type == XML_ATTRIBUTE_NODE ? CXmlNode() : CXmlNode(pNode->parent);
}

CXmlNode CXmlNode::GetFirstChild() const
{
    return CXmlNode(Required()->children);
}

CXmlNode CXmlNode::GetLastChild() const
{
    return CXmlNode(Required()->last);
}

CXmlNode CXmlNode::GetNextSibling() const
{
    const xmlNode* pNode = Required();
    return pNode->type == XML_ATTRIBUTE_NODE ? CXmlNode() : CXmlNode(pNode->next);
}

CXmlNode CXmlNode::GetPreviousSibling() const
{
    const xmlNode* pNode = Required();
    return pNode->type == XML_ATTRIBUTE_NODE ? CXmlNode() : CXmlNode(pNode->prev);
}

bool CXmlNode::HasChildNodes() const
{
    return Required()->children != nullptr;
}

CXmlNodeList CXmlNode::GetChildNodes() const
{
    std::vector<xmlNode*> children;
    for (xmlNode* pChild = Required()->children; pChild; pChild = pChild->next)
        children.push_back(pChild);
    return CXmlNodeList(std::move(children));
}

namespace
{
// An element in no namespace with that name. The name's characters are compared with the
// element's bytes while they are ASCII: a difference there decides (the name's UTF-8 has the
// same bytes up to it); a name with another character (or NUL) is compared as UTF-8.
bool IsNamedElement(const xmlNode* pNode, QStringView strName)
{
    if (pNode->type != XML_ELEMENT_NODE || pNode->ns || !pNode->name)
        return false;
    const auto* pszName = reinterpret_cast<const unsigned char*>(pNode->name);
    const qsizetype nSize = strName.size();
    for (qsizetype i = 0; i < nSize; ++i) {
        const char16_t ch = strName[i].unicode();
        if (ch == 0 || ch >= 0x80) {
            const CXmlAttributeName name(strName);
            return name.IsValid() && std::strcmp(reinterpret_cast<const char*>(pszName), name.Get()) == 0;
        }
        if (pszName[i] != ch)
            return false;
    }
    return pszName[nSize] == 0;
}

xmlNode* ElementFrom(xmlNode* pNode, QStringView strName)
{
    for (; pNode; pNode = pNode->next) {
        if (IsNamedElement(pNode, strName))
            return pNode;
    }
    return nullptr;
}
} // namespace

bool CXmlNode::IsElementNamed(QStringView strName) const
{
    return IsNamedElement(Required(), strName);
}

CXmlNode CXmlNode::GetFirstChildElement(QStringView strLocalName) const
{
    return CXmlNode(ElementFrom(Required()->children, strLocalName));
}

CXmlNode CXmlNode::GetNextSiblingElement(QStringView strLocalName) const
{
    const xmlNode* pNode = Required();
    if (pNode->type == XML_ATTRIBUTE_NODE)
        return CXmlNode();
    return CXmlNode(ElementFrom(pNode->next, strLocalName));
}

CXmlNode CXmlNode::AppendChild(const CXmlNode& newChild) const
{
    return Insert(newChild, nullptr);
}

CXmlNode CXmlNode::InsertBefore(const CXmlNode& newChild, const CXmlNode& refChild) const
{
    return Insert(newChild, refChild.GetRaw());
}

CXmlNode CXmlNode::Insert(const CXmlNode& newChild, xmlNode* pBefore) const
{
    xmlNode* pParent = Required();
    xmlNode* pChild = newChild.Required();
    const bool bToDocument = IsDocument(pParent);
    if (pParent->type != XML_ELEMENT_NODE && pParent->type != XML_DOCUMENT_FRAG_NODE && !bToDocument)
        ThrowXmlDomError(Com::E_FAIL, FormatText(u"The node \"%s\" cannot have children", GetNodeName()));
    switch (pChild->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
        break;
    default:
        ThrowXmlDomError(Com::E_FAIL, FormatText(u"A node \"%s\" cannot be inserted here", newChild.GetNodeName()));
    }
    if (pBefore && pBefore->parent != pParent)
        ThrowXmlDomError(Com::E_INVALIDARG, QStringLiteral("The reference node is not a child of this node"));
    if (pChild->doc != pParent->doc)
        pChild = GetOwnerDocument().ImportNode(newChild, true).GetRaw();
    for (const xmlNode* pAncestor = pParent; pAncestor; pAncestor = pAncestor->parent)
        if (pAncestor == pChild)
            ThrowXmlDomError(Com::E_FAIL, QStringLiteral("A node cannot be inserted below itself"));
    if (bToDocument) {
        if (pChild->type == XML_TEXT_NODE || pChild->type == XML_CDATA_SECTION_NODE ||
            pChild->type == XML_ENTITY_REF_NODE)
            ThrowXmlDomError(Com::E_FAIL, QStringLiteral("Text cannot be inserted at the top level of a document"));
        const xmlNode* pRoot = xmlDocGetRootElement(pParent->doc);
        if (pChild->type == XML_ELEMENT_NODE && pRoot && pRoot != pChild)
            ThrowXmlDomError(Com::E_FAIL, QStringLiteral("Only one top level element is allowed in an XML document"));
    }
    if (pChild == pBefore)
        return CXmlNode(pChild);
    // Linked by hand: libxml2's own insertion merges adjacent text nodes and frees the new one.
    xmlUnlinkNode(pChild);
    pChild->parent = pParent;
    if (pBefore) {
        pChild->prev = pBefore->prev;
        pChild->next = pBefore;
        if (pBefore->prev)
            pBefore->prev->next = pChild;
        else
            pParent->children = pChild;
        pBefore->prev = pChild;
    } else {
        pChild->prev = pParent->last;
        pChild->next = nullptr;
        if (pParent->last)
            pParent->last->next = pChild;
        else
            pParent->children = pChild;
        pParent->last = pChild;
    }
    FitNamespaces(pChild);
    return CXmlNode(pChild);
}

CXmlNode CXmlNode::RemoveChild(const CXmlNode& child) const
{
    xmlNode* pParent = Required();
    xmlNode* pChild = child.Required();
    if (pChild->parent != pParent || pChild->type == XML_ATTRIBUTE_NODE)
        ThrowXmlDomError(Com::E_INVALIDARG, QStringLiteral("The node to remove is not a child of this node"));
    xmlUnlinkNode(pChild);
    DataOf(pParent).AddFloating(pChild);
    return CXmlNode(pChild);
}

CXmlNode CXmlNode::ReplaceChild(const CXmlNode& newChild, const CXmlNode& oldChild) const
{
    if (newChild.Required() == oldChild.Required())
        return oldChild;
    InsertBefore(newChild, oldChild);
    return RemoveChild(oldChild);
}

CXmlNode CXmlNode::CloneNode(bool bDeep) const
{
    xmlNode* pNode = Required();
    if (IsDocument(pNode))
        ThrowXmlDomError(Com::E_FAIL, QStringLiteral("A document cannot be cloned as a node"));
    return GetOwnerDocument().ImportNode(*this, bDeep);
}

CXmlNode CXmlNode::SelectSingleNode(QStringView strXPath) const
{
    xmlNode* pNode = Required();
    const std::vector<xmlNode*> nodes = DataOf(pNode).Select(pNode, strXPath);
    return nodes.empty() ? CXmlNode() : CXmlNode(nodes.front());
}

CXmlNodeList CXmlNode::SelectNodes(QStringView strXPath) const
{
    xmlNode* pNode = Required();
    return CXmlNodeList(DataOf(pNode).Select(pNode, strXPath));
}

bool CXmlNode::HasAttribute(QStringView strName) const
{
    xmlNode* pElement = RequiredElement();
    return ReadAttribute(pElement, strName).Found() || FindNamespaceDeclaration(pElement, strName);
}

QString CXmlNode::GetAttribute(QStringView strName) const
{
    xmlNode* pElement = RequiredElement();
    const SAttributeRead read = ReadAttribute(pElement, strName);
    if (read.pHeld)
        return XmlUtf8Text(read.pHeld->Value(), qsizetype(read.pHeld->nSize));
    if (read.pAttr)
        return XmlUtf8Text(CXmlNodeText(reinterpret_cast<const xmlNode*>(read.pAttr)).Get());
    if (const xmlNs* pNs = FindNamespaceDeclaration(pElement, strName))
        return XmlToQString(pNs->href);
    return QString();
}

const CXmlDeferredAttributes::SAttribute* XmlReadAttribute(const CXmlNode& element, QStringView strName, CXmlNode& node)
{
    xmlNode* pElement = element.GetRaw();
    if (!pElement || pElement->type != XML_ELEMENT_NODE) {
        // The errors GetAttributeNode reports.
        node = element.GetAttributeNode(strName);
        return nullptr;
    }
    const SAttributeRead read = ReadAttribute(pElement, strName);
    node = CXmlNode(reinterpret_cast<xmlNode*>(read.pAttr));
    return read.pHeld;
}

CXmlNode CXmlNode::GetAttributeNode(QStringView strName) const
{
    return CXmlNode(reinterpret_cast<xmlNode*>(FindAttributeToRead(RequiredElement(), strName)));
}

void CXmlNode::SetAttribute(QStringView strName, QStringView strValue) const
{
    xmlNode* pElement = RequiredElement();
    const CXmlContentBytes value(strValue);
    StoreAttribute(pElement, strName, value.Data(), value.Size());
}

void CXmlNode::SetAttributeUtf8(QStringView strName, const char* pValue, size_t nSize) const
{
    StoreAttribute(RequiredElement(), strName, pValue, nSize);
}

void CXmlNode::RemoveAttribute(QStringView strName) const
{
    xmlNode* pElement = RequiredElement();
    if (xmlAttr* pAttr = FindAttribute(pElement, CXmlAttributeName(strName))) {
        xmlUnlinkNode(reinterpret_cast<xmlNode*>(pAttr));
        CXmlDocumentData& data = DataOf(pElement);
        data.m_attributes.Removed(pElement);
        data.AddFloating(reinterpret_cast<xmlNode*>(pAttr));
    }
}

CXmlNodeList CXmlNode::GetAttributes() const
{
    std::vector<xmlNode*> attributes;
    xmlNode* pElement = RequiredElement();
    DataOf(pElement).MaterializeAttributes(pElement);
    for (xmlAttr* pAttr = pElement->properties; pAttr; pAttr = pAttr->next)
        attributes.push_back(reinterpret_cast<xmlNode*>(pAttr));
    return CXmlNodeList(std::move(attributes));
}
