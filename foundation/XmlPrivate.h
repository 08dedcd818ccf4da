#pragma once

// Internal to the XML layer: libxml2 ownership types, the document's shared state and the
// UTF-8 <-> QString conversions. Not included by any public header.
#include "foundation/XmlAttributeIndex.h"
#include "foundation/XmlDeferredAttributes.h"
#include "foundation/XmlError.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

struct SXmlFreeChars {
    void operator()(xmlChar* p) const { xmlFree(p); }
};
struct SXmlFreeDoc {
    void operator()(xmlDoc* p) const { xmlFreeDoc(p); }
};
struct SXmlFreeXPathContext {
    void operator()(xmlXPathContext* p) const { xmlXPathFreeContext(p); }
};
struct SXmlFreeXPathComp {
    void operator()(xmlXPathCompExpr* p) const { xmlXPathFreeCompExpr(p); }
};
struct SXmlFreeXPathObject {
    void operator()(xmlXPathObject* p) const { xmlXPathFreeObject(p); }
};
using XmlCharsPtr = std::unique_ptr<xmlChar, SXmlFreeChars>;
using XmlDocPtr = std::unique_ptr<xmlDoc, SXmlFreeDoc>;
using XmlXPathContextPtr = std::unique_ptr<xmlXPathContext, SXmlFreeXPathContext>;
using XmlXPathCompPtr = std::unique_ptr<xmlXPathCompExpr, SXmlFreeXPathComp>;
using XmlXPathObjectPtr = std::unique_ptr<xmlXPathObject, SXmlFreeXPathObject>;

inline QString XmlToQString(const xmlChar* psz)
{
    return psz ? QString::fromUtf8(reinterpret_cast<const char*>(psz)) : QString();
}

inline const xmlChar* XmlBytes(const QByteArray& bytes)
{
    return reinterpret_cast<const xmlChar*>(bytes.constData());
}

// Hash and equality that let a QString-keyed cache be searched with a view.
struct SXmlViewHash {
    using is_transparent = void;
    size_t operator()(QStringView str) const { return qHash(str); }
};
struct SXmlViewEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a == b; }
};

// UTF-8 of a text that goes into the document. Drops the characters that XML 1.0 cannot
// carry (C0 controls other than tab, LF and CR; U+FFFE, U+FFFF), so that every saved
// document parses again; a text longer than a reader accepts in one value (10,000,000
// bytes) raises CXmlError with E_FAIL.
QByteArray XmlContentUtf8(QStringView str);

// XmlContentUtf8 without a heap copy for short ASCII texts, the usual attribute value.
class CXmlContentBytes
{
public:
    explicit CXmlContentBytes(QStringView str)
    {
        const qsizetype nSize = str.size();
        if (nSize <= qsizetype(sizeof m_buffer)) {
            bool bPlain = true;
            for (qsizetype i = 0; bPlain && i < nSize; ++i) {
                const char16_t ch = str[i].unicode();
                bPlain = (ch >= 0x20 && ch < 0x80) || ch == 0x09 || ch == 0x0A || ch == 0x0D;
                m_buffer[i] = char(ch);
            }
            if (bPlain) {
                m_pData = m_buffer;
                m_nSize = size_t(nSize);
                return;
            }
        }
        m_heap = XmlContentUtf8(str);
        m_pData = m_heap.constData();
        m_nSize = size_t(m_heap.size());
    }
    CXmlContentBytes(const CXmlContentBytes&) = delete;
    CXmlContentBytes& operator=(const CXmlContentBytes&) = delete;

    const char* Data() const { return m_pData; }
    size_t Size() const { return m_nSize; }

private:
    const char* m_pData = nullptr;
    size_t m_nSize = 0;
    char m_buffer[256];
    QByteArray m_heap;
};

// True when the qualified name of a node ("prefix:local" or "local") equals strName.
bool XmlNameEquals(const xmlNs* pNs, const xmlChar* pszLocal, QStringView strName);

// A node's DOM text as UTF-8 without copying where the node holds it in one piece.
class CXmlNodeText
{
public:
    explicit CXmlNodeText(const xmlNode* pNode);
    const char* Get() const { return m_psz ? m_psz : ""; }

private:
    const char* m_psz = nullptr;
    XmlCharsPtr m_owned;
};

// Shared state of one document: the libxml2 tree, the settings, the selection namespaces,
// a cache of compiled XPath expressions, the attribute lookups, the held-back attributes of
// written elements (code that reads an element's libxml2 attribute list directly calls
// MaterializeAttributes first) and the nodes that hang in
// no tree (created and not yet inserted, or removed); those are freed with the document,
// so a handle to a removed node stays usable while the document lives.
class CXmlDocumentData
{
public:
    CXmlDocumentData();
    ~CXmlDocumentData();
    CXmlDocumentData(const CXmlDocumentData&) = delete;
    CXmlDocumentData& operator=(const CXmlDocumentData&) = delete;

    static CXmlDocumentData* Of(const xmlNode* pNode)
    {
        return pNode && pNode->doc ? static_cast<CXmlDocumentData*>(pNode->doc->_private) : nullptr;
    }

    // Replaces the tree; handles to nodes of the old tree become invalid.
    void ReplaceTree(xmlDoc* pDoc);
    void AddFloating(xmlNode* pNode) { m_floating.push_back(pNode); }
    // Parses bytes (bDecodedText: UTF-8 of a text, whatever the declaration names) into a
    // new tree; false with m_parseError filled in when the bytes are not well-formed.
    bool Parse(const QByteArray& bytes, const QString& strUrl, bool bDecodedText);
    // All nodes that the expression selects relative to pContext, in document order.
    std::vector<xmlNode*> Select(xmlNode* pContext, QStringView strXPath);
    // Binds XPath prefixes (prefix, URI), replacing earlier bindings.
    void SetNamespaces(std::vector<std::pair<QByteArray, QByteArray>> namespaces);
    // Before an element's attributes are looked up or changed in libxml2's list.
    void MaterializeAttributes(xmlNode* pElement)
    {
        if (CXmlDeferredAttributes::Holds(pElement)) {
            m_deferred.Materialize(pElement);
            m_attributes.Removed(pElement);
        }
    }
    // Before libxml2 copies or writes a node: its element (bDeep: and those below it).
    void MaterializeAttributes(xmlNode* pNode, bool bDeep);
    // Before libxml2 sees the tree (XPath, copies, its serializer) or layer code walks it.
    void MaterializeAttributes()
    {
        if (!m_deferred.IsEmpty()) {
            m_deferred.MaterializeAll();
            m_attributes.Clear();
        }
    }

    xmlDoc* m_pDoc = nullptr;
    std::weak_ptr<CXmlDocumentData> m_self;
    bool m_bAsync = true;
    bool m_bResolveExternals = false;
    bool m_bValidateOnParse = true;
    bool m_bPreserveWhiteSpace = false;
    bool m_bNewParser = false;
    // Documents in the plain form are read by CXmlPlainParser (off: libxml2 reads all, for
    // comparing the two).
    bool m_bPlainParser = true;
    // The last successful load went through CXmlPlainParser.
    bool m_bReadPlain = false;
    QString m_strSelectionLanguage = QStringLiteral("XPath");
    QString m_strSelectionNamespaces;
    CXmlParseError m_parseError;
    CXmlAttributeIndex m_attributes;
    CXmlDeferredAttributes m_deferred;
    // False: every attribute goes straight into libxml2's list (the plain path that the
    // held-back one must match).
    bool m_bHoldBackAttributes = true;

private:
    void FreeFloating();
    xmlXPathCompExpr* Compile(QStringView strXPath);

    std::vector<std::pair<QByteArray, QByteArray>> m_namespaces;
    std::vector<xmlNode*> m_floating;
    XmlXPathContextPtr m_pXPathContext;
    std::unordered_map<QString, XmlXPathCompPtr, SXmlViewHash, SXmlViewEqual> m_compiled;
    QString m_strXPathError;
};

class CXmlNode;

// For the typed readers: the element's attribute when it is held back (its value is read
// from the store), else null with node set as GetAttributeNode sets it.
const CXmlDeferredAttributes::SAttribute* XmlReadAttribute(const CXmlNode& element, QStringView strName,
                                                           CXmlNode& node);

// The typed readers' conversions of a value (UTF-8 with a NUL after it): integers as the C
// run-time reads them, saturating; doubles in the C locale; texts without trailing blanks and
// then line breaks.
int64_t XmlReadInteger(const char* psz, int64_t nMin, int64_t nMax);
int XmlReadInt32(const char* psz);
double XmlReadDouble(const char* psz);
QString XmlTrimmedText(const char* psz, size_t n);
// A value's UTF-8 bytes as text, every character kept: U+FEFF at its start is a character of
// the value, not a byte-order mark to drop (as QString::fromUtf8 drops it).
QString XmlUtf8Text(const char* psz, qsizetype n);
inline QString XmlUtf8Text(const char* psz)
{
    return XmlUtf8Text(psz, psz ? qsizetype(std::strlen(psz)) : 0);
}
// The size of the value that XmlTrimmedText keeps.
inline size_t XmlTrimmedSize(const char* psz, size_t n)
{
    while (n > 0 && psz[n - 1] == ' ')
        --n;
    while (n > 0 && (psz[n - 1] == '\r' || psz[n - 1] == '\n'))
        --n;
    return n;
}

[[noreturn]] void ThrowXmlDomError(uint32_t nCode, const QString& strDescription);
