#pragma once

#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

class CXmlDocumentData;
class CXmlParseError;
struct SXmlArrival;

// An XML DOM document over libxml2 with XPath 1.0 selection. A counted handle: copies share
// one document, which lives until the last handle goes; an empty handle (the default)
// raises CXmlError with E_POINTER on use. Create documents with Create() and prepare them
// with InitDocumentXML.
//
// The XML declaration is the processing instruction "xml" among the document's children, as
// in the DOM: a loaded file with a declaration gets one, and Save writes the file in the
// encoding that the declaration names (UTF-8 without one). Any encoding that iconv knows
// can be read and written.
//
// Like a node handle, a document handle allows changes through const.
//
// Load and LoadXml replace the whole content and report a failure by returning false with
// GetParseError() filled in; the settings stay. Other failures raise CXmlError.
class CXmlDocument
{
public:
    CXmlDocument() = default;
    static CXmlDocument Create();

    bool IsNull() const { return !m_pData; }
    explicit operator bool() const { return static_cast<bool>(m_pData); }
    bool operator==(const CXmlDocument& other) const { return m_pData == other.m_pData; }

    // Settings (the DOM's defaults until set: asynchronous, validating, white space not
    // preserved). Loads here always complete before they return; there is no validation
    // and externals are never fetched from the network.
    void SetAsync(bool bAsync) const;
    void SetResolveExternals(bool bResolve) const;
    void SetValidateOnParse(bool bValidate) const;
    void SetPreserveWhiteSpace(bool bPreserve) const;
    bool GetPreserveWhiteSpace() const;
    void SetNewParser(bool bNewParser) const;
    // Only "XPath" is accepted; anything else raises E_INVALIDARG.
    void SetSelectionLanguage(QStringView strLanguage) const;
    QString GetSelectionLanguage() const;
    // Binds prefixes for XPath, in the DOM's form "xmlns:msp='uri' xmlns:g='uri'";
    // replaces earlier bindings. A malformed text raises E_FAIL.
    void SetSelectionNamespaces(QStringView strNamespaces) const;
    QString GetSelectionNamespaces() const;

    bool Load(const QString& strPath) const;
    bool LoadXml(QStringView strXml) const;
    bool LoadBytes(const QByteArray& bytes, const QString& strUrl = QString()) const;
    // LoadBytes of a UTF-8 document of nSize bytes while they still arrive at pData, read in
    // parts as they come (see SXmlArrival). True with the document loaded as LoadBytes would
    // load the complete bytes; false, with the document as it was, when that is not sure:
    // the caller then loads the complete bytes as usual.
    bool LoadArrivingBytes(const char* pData, size_t nSize, const SXmlArrival& arrival) const;
    const CXmlParseError& GetParseError() const;
    // Writes the document to the file as it stands (no indentation added).
    void Save(const QString& strPath) const;
    QByteArray SaveToBytes() const;
    // The document as text, declaration included.
    QString GetXml() const;

    CXmlNode AsNode() const;
    CXmlNode GetDocumentElement() const;
    CXmlNode GetFirstChild() const { return AsNode().GetFirstChild(); }
    CXmlNodeList GetChildNodes() const { return AsNode().GetChildNodes(); }
    CXmlNode AppendChild(const CXmlNode& newChild) const { return AsNode().AppendChild(newChild); }
    CXmlNode SelectSingleNode(QStringView strXPath) const { return AsNode().SelectSingleNode(strXPath); }
    CXmlNodeList SelectNodes(QStringView strXPath) const { return AsNode().SelectNodes(strXPath); }

    // New nodes belong to the document but to no tree until inserted. A prefixed name
    // given to CreateElement stays a plain name; CreateElementNS binds it to a namespace.
    CXmlNode CreateElement(QStringView strName) const;
    CXmlNode CreateElementNS(QStringView strNamespaceUri, QStringView strQualifiedName) const;
    CXmlNode CreateTextNode(QStringView strText) const;
    CXmlNode CreateCDataSection(QStringView strData) const;
    CXmlNode CreateComment(QStringView strText) const;
    CXmlNode CreateProcessingInstruction(QStringView strTarget, QStringView strData) const;
    // A copy of a node of any document, owned by this one.
    CXmlNode ImportNode(const CXmlNode& node, bool bDeep) const;

    // The libxml2 document, for code of the XML layer.
    CXmlDocumentData* GetData() const { return m_pData.get(); }
    static CXmlDocument FromData(CXmlDocumentData* pData);

private:
    explicit CXmlDocument(std::shared_ptr<CXmlDocumentData> pData) : m_pData(std::move(pData)) {}
    CXmlDocumentData& Required() const;

    std::shared_ptr<CXmlDocumentData> m_pData;
};
