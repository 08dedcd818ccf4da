#pragma once

#include <QString>
#include <QStringView>
#include <QUtf8StringView>

#include <cstddef>

struct _xmlNode;
class CXmlDocument;
class CXmlNodeList;

// Node types, numbered as in the DOM.
enum class EXmlNodeType {
    Invalid = 0,
    Element = 1,
    Attribute = 2,
    Text = 3,
    CData = 4,
    EntityReference = 5,
    Entity = 6,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
    DocumentType = 10,
    DocumentFragment = 11,
    Notation = 12,
};

// Handle of one node of a CXmlDocument (element, attribute, text, ... or the document
// itself). A handle does not own its node and does not keep the document alive: it is
// valid while its document lives and has not loaded new content. Removed nodes stay valid
// until then, so a node can be taken out and inserted elsewhere. Copying a handle costs
// one pointer.
//
// A handle behaves like a pointer: changing the node through a const handle is allowed.
// Every operation on an empty handle, and every attribute operation on a node that is not
// an element, raises CXmlError with E_POINTER; a failing DOM operation raises CXmlError
// with its code. Texts are UTF-16 here and UTF-8 inside the tree.
class CXmlNode
{
public:
    CXmlNode() = default;
    explicit CXmlNode(_xmlNode* pNode) : m_pNode(pNode) {}

    bool IsNull() const { return m_pNode == nullptr; }
    explicit operator bool() const { return m_pNode != nullptr; }
    bool operator==(const CXmlNode& other) const = default;
    _xmlNode* GetRaw() const { return m_pNode; }

    EXmlNodeType GetNodeType() const;
    bool IsElement() const;
    // Qualified name ("msp:Task"); "#text", "#cdata-section", "#comment", "#document".
    QString GetNodeName() const;
    QString GetBaseName() const;
    QString GetPrefix() const;
    QString GetNamespaceUri() const;
    // Without building texts: whether the node is an element or attribute in the namespace
    // of that URI (UTF-8), and whether its local name (the part after any prefix) is the name.
    bool IsInNamespace(QUtf8StringView strUri) const;
    bool HasLocalName(QStringView strName) const;
    // Whether the node is an element in no namespace named strName: the elements that
    // GetFirstChildElement and GetNextSiblingElement find.
    bool IsElementNamed(QStringView strName) const;

    // The DOM text: an attribute's value, a text's content, an element's or document's
    // text of all descendant text and CDATA nodes.
    QString GetText() const;
    // Replaces an element's children by one text node; sets the value of any other node.
    void SetText(QStringView strText) const;
    // Value of attributes, texts, CDATA sections, comments and processing instructions;
    // empty for other nodes.
    QString GetNodeValue() const;
    void SetNodeValue(QStringView strValue) const;
    // The node written as XML text.
    QString GetXml() const;

    CXmlDocument GetOwnerDocument() const;
    CXmlNode GetParentNode() const;
    CXmlNode GetFirstChild() const;
    CXmlNode GetLastChild() const;
    CXmlNode GetNextSibling() const;
    CXmlNode GetPreviousSibling() const;
    bool HasChildNodes() const;
    CXmlNodeList GetChildNodes() const;
    // The first child element, or the next sibling element, in no namespace and with that
    // local name: in document order what the XPath step "name" selects, without evaluating
    // an expression. An empty handle when there is none.
    CXmlNode GetFirstChildElement(QStringView strLocalName) const;
    CXmlNode GetNextSiblingElement(QStringView strLocalName) const;

    // Tree changes. A node of another document is copied in; a node that sits in a tree is
    // moved. Return the inserted (or removed) node.
    CXmlNode AppendChild(const CXmlNode& newChild) const;
    CXmlNode InsertBefore(const CXmlNode& newChild, const CXmlNode& refChild) const;
    CXmlNode RemoveChild(const CXmlNode& child) const;
    CXmlNode ReplaceChild(const CXmlNode& newChild, const CXmlNode& oldChild) const;
    CXmlNode CloneNode(bool bDeep) const;

    // XPath 1.0 relative to this node, prefixes bound by the document's selection
    // namespaces. SelectSingleNode gives the first match in document order or an empty
    // handle; an invalid expression raises CXmlError.
    CXmlNode SelectSingleNode(QStringView strXPath) const;
    CXmlNodeList SelectNodes(QStringView strXPath) const;

    // Attributes of an element, by qualified name ("xmlns" and "xmlns:p" included).
    bool HasAttribute(QStringView strName) const;
    QString GetAttribute(QStringView strName) const;
    CXmlNode GetAttributeNode(QStringView strName) const;
    void SetAttribute(QStringView strName, QStringView strValue) const;
    // SetAttribute with the value as UTF-8 bytes that XML can carry as they are (valid UTF-8,
    // none of the characters that SetAttribute drops), e.g. a number's text.
    void SetAttributeUtf8(QStringView strName, const char* pValue, size_t nSize) const;
    void RemoveAttribute(QStringView strName) const;
    CXmlNodeList GetAttributes() const;

private:
    _xmlNode* Required() const;
    _xmlNode* RequiredElement() const;
    CXmlNode Insert(const CXmlNode& newChild, _xmlNode* pBefore) const;

    _xmlNode* m_pNode = nullptr;
};
