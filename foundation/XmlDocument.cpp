#include "foundation/XmlDocument.h"

#include "foundation/FileUtil.h"
#include "foundation/Format.h"
#include "foundation/XmlArrival.h"
#include "foundation/XmlFileError.h"
#include "foundation/XmlPlainParser.h"
#include "foundation/XmlPrivate.h"
#include "foundation/XmlStoredText.h"
#include "foundation/XmlWriter.h"
#include "platform/FileAccess.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QHash>

#include <libxml/encoding.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <utility>
#include <cstring>
#include <mutex>

namespace
{
const QString kSource = QStringLiteral("libxml2");
constexpr size_t kMaxCompiledExpressions = 512;

void IgnoreLibraryError(void*, xmlError*) {}

// libxml2 reports errors that belong to no parser or XPath context through a per-thread
// handler, which prints by default; the layer reports them as CXmlError instead.
void PrepareLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    xmlSetStructuredErrorFunc(nullptr, &IgnoreLibraryError);
}

QString TrimmedMessage(const char* psz)
{
    return QString::fromUtf8(psz ? psz : "").trimmed();
}

// libxml2 links each parsed attribute at the end of its element's list by walking the list,
// which takes quadratic time on elements with hundreds of attributes. Such an element gets
// its attributes in runs: the first run with the element itself, each further run on a
// short-lived child element of the same name, whose attributes (resolved against the same
// namespace scope) are then moved to the element's end. Not with a DTD in play, where
// defaulted attributes and validation see whole elements.
void StartElementInRuns(void* pContext, const xmlChar* pszLocal, const xmlChar* pszPrefix, const xmlChar* pszUri,
                        int nNamespaces, const xmlChar** ppNamespaces, int nAttributes, int nDefaulted,
                        const xmlChar** ppAttributes)
{
    constexpr int kRun = 32;
    auto* pCtxt = static_cast<xmlParserCtxt*>(pContext);
    if (nAttributes <= kRun || nDefaulted != 0 || pCtxt->validate || pCtxt->html || pCtxt->record_info ||
        !pCtxt->myDoc || pCtxt->myDoc->intSubset || pCtxt->myDoc->extSubset || pCtxt->nodeNr > 200) {
        xmlSAX2StartElementNs(pContext, pszLocal, pszPrefix, pszUri, nNamespaces, ppNamespaces, nAttributes,
                              nDefaulted, ppAttributes);
        return;
    }
    const int nDepth = pCtxt->nodeNr;
    xmlSAX2StartElementNs(pContext, pszLocal, pszPrefix, pszUri, nNamespaces, ppNamespaces, kRun, 0, ppAttributes);
    xmlNode* pElement = pCtxt->node;
    if (pCtxt->nodeNr != nDepth + 1 || !pElement || pElement->type != XML_ELEMENT_NODE)
        return;
    xmlAttr* pLast = pElement->properties;
    while (pLast && pLast->next)
        pLast = pLast->next;
    for (int nFrom = kRun; nFrom < nAttributes; nFrom += kRun) {
        const int nCount = std::min(kRun, nAttributes - nFrom);
        xmlSAX2StartElementNs(pContext, pszLocal, pszPrefix, pszUri, 0, nullptr, nCount, 0,
                              ppAttributes + 5 * ptrdiff_t(nFrom));
        xmlNode* pRun = pCtxt->node;
        if (pCtxt->nodeNr != nDepth + 2 || !pRun || pRun->parent != pElement)
            return;
        if (xmlAttr* pFirst = pRun->properties) {
            xmlAttr* pRunLast = pFirst;
            for (xmlAttr* pAttr = pFirst; pAttr; pAttr = pAttr->next) {
                pAttr->parent = pElement;
                pRunLast = pAttr;
            }
            if (pLast) {
                pLast->next = pFirst;
                pFirst->prev = pLast;
            } else {
                pElement->properties = pFirst;
            }
            pLast = pRunLast;
        }
        pRun->properties = nullptr;
        xmlSAX2EndElementNs(pContext, pszLocal, pszPrefix, pszUri);
        xmlUnlinkNode(pRun);
        if (pRun->nsDef) {
            // Not expected (the element's scope resolves every prefix); kept rather than freed
            // under attributes that might use them.
            xmlNs** ppTail = &pElement->nsDef;
            while (*ppTail)
                ppTail = &(*ppTail)->next;
            *ppTail = pRun->nsDef;
            pRun->nsDef = nullptr;
        }
        xmlFreeNode(pRun);
    }
}

// An empty document with a name dictionary, as a parsed one has: the names of the elements
// and attributes created in it are then shared, not copied into one allocation each (which
// also has to be freed one by one with the document).
xmlDoc* NewEmptyDoc()
{
    xmlDoc* pDoc = xmlNewDoc(BAD_CAST "1.0");
    if (pDoc) {
        pDoc->dict = xmlDictCreate();
        if (!pDoc->dict) {
            xmlFreeDoc(pDoc);
            return nullptr;
        }
    }
    return pDoc;
}

struct SParseErrors {
    const xmlError* pFirst = nullptr;
    xmlError first{};
    bool bFatal = false;
    // The document was refused (an entity declaration), whatever the parser made of it.
    bool bRefused = false;
};

void OnParseError(void*, xmlError* pError)
{
    if (!pError || pError->level < XML_ERR_ERROR)
        return;
    auto* pCtxt = static_cast<xmlParserCtxt*>(pError->ctxt);
    auto* pErrors = pCtxt ? static_cast<SParseErrors*>(pCtxt->_private) : nullptr;
    if (!pErrors)
        return;
    // The first fatal error explains a failed load; namespace errors and other recoverable
    // ones only count when nothing fatal follows.
    const bool bFatal = pError->level == XML_ERR_FATAL;
    if (pErrors->pFirst && (pErrors->bFatal || !bFatal))
        return;
    xmlResetError(&pErrors->first);
    xmlCopyError(pError, &pErrors->first);
    pErrors->pFirst = &pErrors->first;
    pErrors->bFatal = bFatal;
}

// No file of this program, nor of the formats it reads, declares entities; a document that
// does is refused as soon as the parser meets the first declaration, before any reference
// to it could be expanded (entities defined through others grow without bound when a
// node's text is read). The predefined entities and character references stay.
void RefuseEntityDeclaration(void* pContext, const xmlChar* pszName)
{
    auto* pCtxt = static_cast<xmlParserCtxt*>(pContext);
    auto* pErrors = pCtxt ? static_cast<SParseErrors*>(pCtxt->_private) : nullptr;
    if (!pErrors)
        return;
    const QByteArray message = "The document declares the entity \"" +
                               QByteArray(reinterpret_cast<const char*>(pszName ? pszName : BAD_CAST "")) +
                               "\"; documents that declare entities are not read";
    xmlResetError(&pErrors->first);
    pErrors->first.domain = XML_FROM_PARSER;
    pErrors->first.code = XML_ERR_USER_STOP;
    pErrors->first.level = XML_ERR_FATAL;
    pErrors->first.line = pCtxt->input ? pCtxt->input->line : 0;
    pErrors->first.int2 = pCtxt->input ? pCtxt->input->col : 0;
    pErrors->first.message = reinterpret_cast<char*>(xmlStrdup(BAD_CAST message.constData()));
    pErrors->pFirst = &pErrors->first;
    pErrors->bFatal = true;
    pErrors->bRefused = true;
    xmlStopParser(pCtxt);
}

void OnEntityDecl(void* pContext, const xmlChar* pszName, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    RefuseEntityDeclaration(pContext, pszName);
}

void OnUnparsedEntityDecl(void* pContext, const xmlChar* pszName, const xmlChar*, const xmlChar*, const xmlChar*)
{
    RefuseEntityDeclaration(pContext, pszName);
}

void OnXPathError(void* pUser, xmlError* pError)
{
    auto* pMessage = static_cast<QString*>(pUser);
    if (pMessage && pMessage->isEmpty() && pError)
        *pMessage = TrimmedMessage(pError->message);
}

struct SFreeParserCtxt {
    void operator()(xmlParserCtxt* p) const { xmlFreeParserCtxt(p); }
};
struct SFreeBuffer {
    void operator()(xmlBuffer* p) const { xmlBufferFree(p); }
};

// The declaration's text between "<?xml" and "?>" when the bytes begin with one (after a
// UTF-8 byte order mark); the parser keeps no node for it.
bool FindDeclaration(const char* pData, size_t nSize, QByteArray& data)
{
    size_t i = 0;
    if (nSize >= 3 && std::memcmp(pData, "\xEF\xBB\xBF", 3) == 0)
        i = 3;
    if (nSize - i < 6 || std::memcmp(pData + i, "<?xml", 5) != 0)
        return false;
    const char chBlank = pData[i + 5];
    if (chBlank != ' ' && chBlank != '\t' && chBlank != '\r' && chBlank != '\n')
        return false;
    const char* pStart = pData + i + 5;
    const char* pEnd = static_cast<const char*>(memmem(pStart, nSize - i - 5, "?>", 2));
    if (!pEnd)
        return false;
    data = QByteArray(pStart, pEnd - pStart).trimmed();
    return true;
}

// For inputs that are not ASCII-compatible (UTF-16): the declaration as the parser saw it.
bool IsUtf16Declaration(const char* pData, size_t nSize)
{
    static const char kLe[] = {'<', 0, '?', 0, 'x', 0, 'm', 0, 'l', 0};
    static const char kBe[] = {0, '<', 0, '?', 0, 'x', 0, 'm', 0, 'l'};
    size_t i = 0;
    if (nSize >= 2 && ((uint8_t(pData[0]) == 0xFF && uint8_t(pData[1]) == 0xFE) ||
                       (uint8_t(pData[0]) == 0xFE && uint8_t(pData[1]) == 0xFF)))
        i = 2;
    return nSize - i >= sizeof(kLe) &&
           (std::memcmp(pData + i, kLe, sizeof(kLe)) == 0 || std::memcmp(pData + i, kBe, sizeof(kBe)) == 0);
}

QByteArray DeclarationFromDoc(const xmlDoc* pDoc)
{
    QByteArray data =
        "version=\"" + QByteArray(pDoc->version ? reinterpret_cast<const char*>(pDoc->version) : "1.0") + '"';
    if (pDoc->encoding)
        data += " encoding=\"" + QByteArray(reinterpret_cast<const char*>(pDoc->encoding)) + '"';
    if (pDoc->standalone == 1)
        data += " standalone=\"yes\"";
    else if (pDoc->standalone == 0)
        data += " standalone=\"no\"";
    return data;
}

// Value of a pseudo-attribute of a declaration ("encoding" of version="1.0" encoding="x").
QByteArray PseudoAttribute(const QByteArray& data, const char* pszName)
{
    const QByteArray name(pszName);
    qsizetype nPos = 0;
    while ((nPos = data.indexOf(name, nPos)) >= 0) {
        qsizetype i = nPos + name.size();
        while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
            ++i;
        if (i < data.size() && data[i] == '=') {
            ++i;
            while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
                ++i;
            if (i < data.size() && (data[i] == '"' || data[i] == '\'')) {
                const qsizetype nEnd = data.indexOf(data[i], i + 1);
                if (nEnd > i)
                    return data.mid(i + 1, nEnd - i - 1);
            }
        }
        nPos += name.size();
    }
    return QByteArray();
}

const xmlNode* DeclarationNode(const xmlDoc* pDoc)
{
    for (const xmlNode* pChild = pDoc->children; pChild; pChild = pChild->next) {
        if (pChild->type == XML_PI_NODE && xmlStrEqual(pChild->name, BAD_CAST "xml"))
            return pChild;
        if (pChild->type == XML_ELEMENT_NODE)
            break;
    }
    return nullptr;
}

// --- Saving in an encoding that cannot carry every character ---------------------------

bool IsUnicodeEncoding(const QByteArray& encoding)
{
    const QByteArray name = encoding.toUpper();
    return name.startsWith("UTF-8") || name == "UTF8" || name.startsWith("UTF-16") || name.startsWith("UTF16") ||
           name.startsWith("UTF-32") || name.startsWith("UCS-2") || name.startsWith("UCS-4") || name == "UCS2" ||
           name == "UCS4" || name == "UNICODE";
}

// Encodings whose text a reader cannot recognise again: their declaration itself is not
// written in bytes that a parser can find (UTF-7 writes "<" as "+ADw-").
bool IsUnreadableEncoding(const QByteArray& encoding)
{
    const QByteArray name = encoding.toUpper();
    return name == "UTF-7" || name == "UTF7" || name == "UNICODE-1-1-UTF-7" || name == "CSUNICODE11UTF7" ||
           name == "UTF-7-IMAP";
}

// Tells which characters an encoding can carry, one code point at a time (a document is
// checked only where character references cannot stand in: CDATA, comments, processing
// instructions and names).
class CEncodingProbe
{
public:
    explicit CEncodingProbe(const QByteArray& encoding) : m_pHandler(xmlFindCharEncodingHandler(encoding.constData()))
    {
    }
    ~CEncodingProbe()
    {
        if (m_pHandler)
            xmlCharEncCloseFunc(m_pHandler);
    }
    CEncodingProbe(const CEncodingProbe&) = delete;
    CEncodingProbe& operator=(const CEncodingProbe&) = delete;

    // True when the code point (UTF-8, nLength bytes) is written as itself.
    bool Carries(const xmlChar* pChar, int nLength)
    {
        if (pChar[0] < 0x80)
            return true;
        if (!m_pHandler)
            return false;
        const QByteArray key(reinterpret_cast<const char*>(pChar), nLength);
        const auto it = m_known.constFind(key);
        if (it != m_known.constEnd())
            return it.value();
        // The library writes what it cannot encode as a character reference.
        std::unique_ptr<xmlBuffer, SFreeBuffer> pIn(xmlBufferCreate());
        std::unique_ptr<xmlBuffer, SFreeBuffer> pOut(xmlBufferCreate());
        bool bCarried = false;
        if (pIn && pOut && xmlBufferAdd(pIn.get(), pChar, nLength) == 0) {
            const int nResult = xmlCharEncOutFunc(m_pHandler, pOut.get(), pIn.get());
            const QByteArray out(reinterpret_cast<const char*>(xmlBufferContent(pOut.get())),
                                 xmlBufferLength(pOut.get()));
            bCarried = nResult >= 0 && !out.isEmpty() && !out.startsWith("&#");
        }
        m_known.insert(key, bCarried);
        return bCarried;
    }

    bool CarriesAll(const xmlChar* pText)
    {
        if (!pText)
            return true;
        for (const xmlChar* p = pText; *p;) {
            int nLength = 4;
            if (xmlGetUTF8Char(p, &nLength) < 0 || nLength <= 0)
                return false;
            if (!Carries(p, nLength))
                return false;
            p += nLength;
        }
        return true;
    }

private:
    xmlCharEncodingHandler* m_pHandler;
    QHash<QByteArray, bool> m_known;
};

[[noreturn]] void ThrowUncarried(const QByteArray& encoding, const char* pszWhere, const xmlChar* pText)
{
    ThrowXmlDomError(Com::E_FAIL, FormatText(u"The document cannot be written in the encoding \"%s\": %s \"%s\" holds "
                                             u"a character that the encoding cannot carry",
                                             QString::fromLatin1(encoding), QString::fromLatin1(pszWhere),
                                             QString::fromUtf8(reinterpret_cast<const char*>(pText))));
}

// Splits a CDATA section around the characters the encoding cannot carry: they go into
// text nodes between the sections, which the writer turns into character references.
void SplitCData(xmlNode* pCData, CEncodingProbe& probe)
{
    const xmlChar* pText = pCData->content;
    if (!pText || probe.CarriesAll(pText))
        return;
    xmlDoc* pDoc = pCData->doc;
    QByteArray run;
    bool bRunCarried = true;
    const auto flush = [&](xmlNode* pBefore) {
        if (run.isEmpty())
            return;
        xmlNode* pNode = bRunCarried
                             ? xmlNewCDataBlock(pDoc, reinterpret_cast<const xmlChar*>(run.constData()), int(run.size()))
                             : xmlNewDocTextLen(pDoc, reinterpret_cast<const xmlChar*>(run.constData()), int(run.size()));
        if (!pNode || !xmlAddPrevSibling(pBefore, pNode))
            ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while writing the document"));
        run.clear();
    };
    for (const xmlChar* p = pText; *p;) {
        int nLength = 4;
        if (xmlGetUTF8Char(p, &nLength) < 0 || nLength <= 0)
            break;
        const bool bCarried = probe.Carries(p, nLength);
        if (bCarried != bRunCarried) {
            flush(pCData);
            bRunCarried = bCarried;
        }
        run.append(reinterpret_cast<const char*>(p), nLength);
        p += nLength;
    }
    flush(pCData);
    xmlUnlinkNode(pCData);
    xmlFreeNode(pCData);
}

// Brings a copy of the document into a form the encoding can carry whole; throws when a
// name, a comment or a processing instruction holds a character it cannot carry.
void FitToEncoding(xmlNode* pNode, CEncodingProbe& probe, const QByteArray& encoding)
{
    for (xmlNode* pChild = pNode->children; pChild;) {
        xmlNode* pNext = pChild->next;
        switch (pChild->type) {
        case XML_CDATA_SECTION_NODE:
            SplitCData(pChild, probe);
            break;
        case XML_COMMENT_NODE:
            if (!probe.CarriesAll(pChild->content))
                ThrowUncarried(encoding, "the comment", pChild->content);
            break;
        case XML_PI_NODE:
            if (!probe.CarriesAll(pChild->name) || !probe.CarriesAll(pChild->content))
                ThrowUncarried(encoding, "the processing instruction", pChild->name);
            break;
        case XML_ELEMENT_NODE:
            if (!probe.CarriesAll(pChild->name))
                ThrowUncarried(encoding, "the element name", pChild->name);
            for (xmlAttr* pAttr = pChild->properties; pAttr; pAttr = pAttr->next) {
                if (!probe.CarriesAll(pAttr->name))
                    ThrowUncarried(encoding, "the attribute name", pAttr->name);
            }
            FitToEncoding(pChild, probe, encoding);
            break;
        default:
            break;
        }
        pChild = pNext;
    }
}

QByteArray SerializeAsIs(const xmlDoc* pDoc, const QByteArray& encoding)
{
    std::unique_ptr<xmlBuffer, SFreeBuffer> pBuffer(xmlBufferCreate());
    if (!pBuffer)
        ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while writing the document"));
    // The declaration is a node of its own here, written where it stands.
    xmlSaveCtxt* pSave = xmlSaveToBuffer(pBuffer.get(), encoding.constData(), XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (!pSave)
        ThrowXmlDomError(Com::E_FAIL,
                         FormatText(u"The encoding \"%s\" is not supported", QString::fromLatin1(encoding)));
    const long nResult = xmlSaveDoc(pSave, const_cast<xmlDoc*>(pDoc));
    if (xmlSaveClose(pSave) < 0 || nResult < 0)
        ThrowXmlDomError(Com::E_FAIL, FormatText(u"The document cannot be written in the encoding \"%s\"",
                                                 QString::fromLatin1(encoding)));
    return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(pBuffer.get())), xmlBufferLength(pBuffer.get()));
}

QByteArray Serialize(CXmlDocumentData& data, const QByteArray& encoding)
{
    const xmlDoc* pDoc = data.m_pDoc;
    if (IsUnreadableEncoding(encoding))
        ThrowXmlDomError(Com::E_FAIL, FormatText(u"The document cannot be written in the encoding \"%s\": a reader "
                                                 u"could not read it back",
                                                 QString::fromLatin1(encoding)));
    if (!IsUnicodeEncoding(encoding)) {
        data.MaterializeAttributes();
        CEncodingProbe probe(encoding);
        // Work on a copy: saving leaves the document as it is.
        XmlDocPtr pCopy(xmlCopyDoc(const_cast<xmlDoc*>(pDoc), 1));
        if (!pCopy)
            ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while writing the document"));
        FitToEncoding(reinterpret_cast<xmlNode*>(pCopy.get()), probe, encoding);
        return SerializeAsIs(pCopy.get(), encoding);
    }
    if (encoding.compare("UTF-8", Qt::CaseInsensitive) == 0) {
        QByteArray bytes;
        if (WriteXmlDocumentUtf8(pDoc, bytes))
            return bytes;
    }
    data.MaterializeAttributes();
    return SerializeAsIs(pDoc, encoding);
}

} // namespace

void ThrowXmlDomError(uint32_t nCode, const QString& strDescription)
{
    throw CXmlError(nCode, strDescription, kSource);
}

namespace
{
// A reader (ours is libxml2 without its "huge" option) refuses a text or attribute value
// longer than this many bytes as written, so a document holding one is never written. The
// written length counts each character that may be written as a reference at its longest
// ("&quot;"; "&#10;" for line ends and tabs in attributes).
QByteArray CheckedContentLength(QByteArray bytes)
{
    qint64 nWritten = bytes.size();
    if (nWritten * 6 > XML_MAX_TEXT_LENGTH) {
        for (const char ch : std::as_const(bytes)) {
            if (ch == '&' || ch == '\r' || ch == '\n' || ch == '\t')
                nWritten += 4;
            else if (ch == '<' || ch == '>')
                nWritten += 3;
            else if (ch == '"' || ch == '\'')
                nWritten += 5;
        }
    }
    if (nWritten > XML_MAX_TEXT_LENGTH)
        ThrowXmlDomError(Com::E_FAIL, FormatText(u"A text of %d bytes as written is longer than the %d bytes an XML file "
                                                 u"may hold in one value; the file would not be read again",
                                                 nWritten, qint64(XML_MAX_TEXT_LENGTH)));
    return bytes;
}
} // namespace

namespace
{
bool IsUnstorable(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF;
}
} // namespace

QString XmlStoredText(QStringView str)
{
    QString strClean;
    strClean.reserve(str.size());
    for (QChar ch : str)
        if (!IsUnstorable(ch))
            strClean.append(ch);
    return strClean;
}

QByteArray XmlContentUtf8(QStringView str)
{
    if (std::none_of(str.begin(), str.end(), IsUnstorable))
        return CheckedContentLength(str.toUtf8());
    return CheckedContentLength(XmlStoredText(str).toUtf8());
}

bool XmlNameEquals(const xmlNs* pNs, const xmlChar* pszLocal, QStringView strName)
{
    const char* pszPrefix = pNs && pNs->prefix ? reinterpret_cast<const char*>(pNs->prefix) : nullptr;
    const char* pszName = reinterpret_cast<const char*>(pszLocal ? pszLocal : BAD_CAST "");
    const bool bAscii = std::all_of(strName.begin(), strName.end(), [](QChar ch) { return ch.unicode() < 0x80; });
    if (!bAscii) {
        const QString strQualified = pszPrefix
                                         ? QString::fromUtf8(pszPrefix) + QLatin1Char(':') + QString::fromUtf8(pszName)
                                         : QString::fromUtf8(pszName);
        return strQualified == strName;
    }
    // ASCII name: bytes compare directly, a multi-byte UTF-8 sequence never matches.
    qsizetype i = 0;
    if (pszPrefix) {
        for (; *pszPrefix; ++pszPrefix, ++i)
            if (i >= strName.size() || strName[i].unicode() != static_cast<unsigned char>(*pszPrefix))
                return false;
        if (i >= strName.size() || strName[i] != QLatin1Char(':'))
            return false;
        ++i;
    }
    for (; *pszName; ++pszName, ++i)
        if (i >= strName.size() || strName[i].unicode() != static_cast<unsigned char>(*pszName))
            return false;
    return i == strName.size();
}

CXmlNodeText::CXmlNodeText(const xmlNode* pNode)
{
    switch (pNode->type) {
    case XML_ATTRIBUTE_NODE:
        if (!pNode->children) {
            m_psz = "";
            return;
        }
        if (!pNode->children->next && pNode->children->type == XML_TEXT_NODE) {
            m_psz = reinterpret_cast<const char*>(pNode->children->content);
            return;
        }
        break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        m_psz = reinterpret_cast<const char*>(pNode->content);
        return;
    default:
        break;
    }
    m_owned.reset(xmlNodeGetContent(pNode));
    m_psz = reinterpret_cast<const char*>(m_owned.get());
}

CXmlDocumentData::CXmlDocumentData()
{
    PrepareLibrary();
    m_pDoc = NewEmptyDoc();
    if (!m_pDoc)
        throw CXmlError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while creating a document"), kSource);
    m_pDoc->_private = this;
}

CXmlDocumentData::~CXmlDocumentData()
{
    m_compiled.clear();
    m_pXPathContext.reset();
    FreeFloating();
    xmlFreeDoc(m_pDoc);
}

void CXmlDocumentData::FreeFloating()
{
    // Roots first, then free: freeing a root also frees the floating nodes that were
    // inserted below it since.
    std::sort(m_floating.begin(), m_floating.end());
    m_floating.erase(std::unique(m_floating.begin(), m_floating.end()), m_floating.end());
    std::vector<xmlNode*> roots;
    for (xmlNode* pNode : m_floating)
        if (!pNode->parent)
            roots.push_back(pNode);
    m_floating.clear();
    for (xmlNode* pNode : roots)
        xmlFreeNode(pNode);
}

void CXmlDocumentData::MaterializeAttributes(xmlNode* pNode, bool bDeep)
{
    if (m_deferred.IsEmpty())
        return;
    switch (pNode->type) {
    case XML_ELEMENT_NODE:
        break;
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return;
    default:
        // A document or any other node that may hold elements: all of them.
        MaterializeAttributes();
        return;
    }
    // In document order through the elements below pNode; other nodes are not entered (an
    // entity reference's children belong to its declaration).
    xmlNode* p = pNode;
    for (;;) {
        if (p->type == XML_ELEMENT_NODE) {
            MaterializeAttributes(p);
            if (bDeep && p->children) {
                p = p->children;
                continue;
            }
        }
        while (p != pNode && !p->next)
            p = p->parent;
        if (p == pNode)
            return;
        p = p->next;
    }
}

void CXmlDocumentData::ReplaceTree(xmlDoc* pDoc)
{
    m_attributes.Clear();
    m_deferred.Clear();
    FreeFloating();
    xmlFreeDoc(m_pDoc);
    m_pDoc = pDoc;
    m_pDoc->_private = this;
    if (m_pXPathContext)
        m_pXPathContext->doc = m_pDoc;
}

xmlXPathCompExpr* CXmlDocumentData::Compile(QStringView strXPath)
{
    const auto it = m_compiled.find(strXPath);
    if (it != m_compiled.end())
        return it->second.get();
    m_strXPathError.clear();
    XmlXPathCompPtr pComp(xmlXPathCtxtCompile(m_pXPathContext.get(), XmlBytes(strXPath.toUtf8())));
    if (!pComp)
        ThrowXmlDomError(Com::E_FAIL,
                         FormatText(u"Invalid XPath expression \"%s\": %s", strXPath.toString(), m_strXPathError));
    if (m_compiled.size() >= kMaxCompiledExpressions)
        m_compiled.clear();
    return m_compiled.emplace(strXPath.toString(), std::move(pComp)).first->second.get();
}

std::vector<xmlNode*> CXmlDocumentData::Select(xmlNode* pContext, QStringView strXPath)
{
    PrepareLibrary();
    if (!m_pXPathContext) {
        m_pXPathContext.reset(xmlXPathNewContext(m_pDoc));
        if (!m_pXPathContext)
            ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while selecting nodes"));
        m_pXPathContext->error = &OnXPathError;
        m_pXPathContext->userData = &m_strXPathError;
        for (const auto& [prefix, uri] : m_namespaces)
            xmlXPathRegisterNs(m_pXPathContext.get(), XmlBytes(prefix), XmlBytes(uri));
    }
    xmlXPathCompExpr* pComp = Compile(strXPath);
    // Only the attribute axis reaches attributes ("@" or "attribute::"; xml:lang, which lang()
    // reads, is never held back).
    if (strXPath.contains(u'@') || strXPath.contains(u"attribute"))
        MaterializeAttributes();
    m_pXPathContext->node = pContext;
    m_strXPathError.clear();
    XmlXPathObjectPtr pResult(xmlXPathCompiledEval(pComp, m_pXPathContext.get()));
    if (!pResult)
        ThrowXmlDomError(Com::E_FAIL,
                         FormatText(u"XPath expression \"%s\" failed: %s", strXPath.toString(), m_strXPathError));
    if (pResult->type != XPATH_NODESET)
        ThrowXmlDomError(Com::E_FAIL,
                         FormatText(u"XPath expression \"%s\" does not give a node set", strXPath.toString()));
    std::vector<xmlNode*> nodes;
    if (const xmlNodeSet* pSet = pResult->nodesetval) {
        nodes.reserve(static_cast<size_t>(pSet->nodeNr));
        for (int i = 0; i < pSet->nodeNr; ++i)
            if (pSet->nodeTab[i]->type != XML_NAMESPACE_DECL)
                nodes.push_back(pSet->nodeTab[i]);
    }
    return nodes;
}

CXmlDocument CXmlDocument::Create()
{
    auto pData = std::make_shared<CXmlDocumentData>();
    pData->m_self = pData;
    return CXmlDocument(std::move(pData));
}

CXmlDocument CXmlDocument::FromData(CXmlDocumentData* pData)
{
    return pData ? CXmlDocument(pData->m_self.lock()) : CXmlDocument();
}

CXmlDocumentData& CXmlDocument::Required() const
{
    if (!m_pData)
        ThrowXmlPointerError(QStringLiteral("No XML document"));
    return *m_pData;
}

void CXmlDocument::SetAsync(bool bAsync) const
{
    Required().m_bAsync = bAsync;
}
void CXmlDocument::SetResolveExternals(bool bResolve) const
{
    Required().m_bResolveExternals = bResolve;
}
void CXmlDocument::SetValidateOnParse(bool bValidate) const
{
    Required().m_bValidateOnParse = bValidate;
}
void CXmlDocument::SetPreserveWhiteSpace(bool bPreserve) const
{
    Required().m_bPreserveWhiteSpace = bPreserve;
}
bool CXmlDocument::GetPreserveWhiteSpace() const
{
    return Required().m_bPreserveWhiteSpace;
}
void CXmlDocument::SetNewParser(bool bNewParser) const
{
    Required().m_bNewParser = bNewParser;
}
QString CXmlDocument::GetSelectionLanguage() const
{
    return Required().m_strSelectionLanguage;
}
QString CXmlDocument::GetSelectionNamespaces() const
{
    return Required().m_strSelectionNamespaces;
}

void CXmlDocument::SetSelectionLanguage(QStringView strLanguage) const
{
    CXmlDocumentData& data = Required();
    if (strLanguage != u"XPath")
        throw CXmlError(Com::E_INVALIDARG, FormatText(u"Unsupported selection language \"%s\"", strLanguage.toString()),
                        kSource);
    data.m_strSelectionLanguage = strLanguage.toString();
}

void CXmlDocument::SetSelectionNamespaces(QStringView strNamespaces) const
{
    CXmlDocumentData& data = Required();
    // Declarations separated by white space: xmlns:prefix='uri' or xmlns:prefix="uri".
    std::vector<std::pair<QByteArray, QByteArray>> namespaces;
    const QByteArray text = strNamespaces.toUtf8();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
    };
    const auto fail = [&] {
        throw CXmlError(Com::E_FAIL, FormatText(u"Malformed selection namespaces \"%s\"", strNamespaces.toString()),
                        kSource);
    };
    for (skipBlanks(); i < text.size(); skipBlanks()) {
        if (!text.mid(i).startsWith("xmlns:"))
            fail();
        i += 6;
        const qsizetype nEq = text.indexOf('=', i);
        if (nEq < 0)
            fail();
        const QByteArray prefix = text.mid(i, nEq - i).trimmed();
        i = nEq + 1;
        skipBlanks();
        if (i >= text.size() || (text[i] != '\'' && text[i] != '"'))
            fail();
        const qsizetype nEnd = text.indexOf(text[i], i + 1);
        if (nEnd < 0 || prefix.isEmpty() || xmlValidateNCName(XmlBytes(prefix), 0) != 0)
            fail();
        namespaces.emplace_back(prefix, text.mid(i + 1, nEnd - i - 1));
        i = nEnd + 1;
    }
    data.SetNamespaces(std::move(namespaces));
    data.m_strSelectionNamespaces = strNamespaces.toString();
}

void CXmlDocumentData::SetNamespaces(std::vector<std::pair<QByteArray, QByteArray>> namespaces)
{
    m_namespaces = std::move(namespaces);
    if (xmlXPathContext* pContext = m_pXPathContext.get()) {
        xmlXPathRegisteredNsCleanup(pContext);
        for (const auto& [prefix, uri] : m_namespaces)
            xmlXPathRegisterNs(pContext, XmlBytes(prefix), XmlBytes(uri));
    }
}

const CXmlParseError& CXmlDocument::GetParseError() const
{
    return Required().m_parseError;
}

bool CXmlDocument::Load(const QString& strPath) const
{
    CXmlDocumentData& data = Required();
    QByteArray bytes;
    QString strReason;
    if (!CRegularFile::ReadAll(strPath, bytes, &strReason)) {
        data.ReplaceTree(NewEmptyDoc());
        // The system's reason in words where the file cannot be opened; the reader's own
        // otherwise (a file that is no regular file, say).
        const int nError = CFileAccess::ReadError(strPath);
        data.m_parseError = CXmlParseError{XML_IO_LOAD_ERROR, 0, 0,
                                           nError != 0 ? FileReadErrorText(strPath, nError)
                                                       : FormatText(u"The file cannot be opened: %s", strReason),
                                           strPath};
        return false;
    }
    return LoadBytes(bytes, strPath);
}

bool CXmlDocument::LoadXml(QStringView strXml) const
{
    CXmlDocumentData& data = Required();
    if (strXml.startsWith(QChar(0xFEFF)))
        strXml = strXml.mid(1);
    return data.Parse(strXml.toUtf8(), QString(), true);
}

bool CXmlDocument::LoadBytes(const QByteArray& bytes, const QString& strUrl) const
{
    return Required().Parse(bytes, strUrl, false);
}

namespace
{
constexpr unsigned nMaxElementDepth = 2048;

// libxml2's tree of the bytes; the first error goes to errors. bWellFormed: the tree holds.
XmlDocPtr ReadTree(const char* pData, size_t nSize, const QByteArray& url, bool bDecodedText, bool bKeepBlanks,
                   SParseErrors& errors, bool& bWellFormed)
{
    std::unique_ptr<xmlParserCtxt, SFreeParserCtxt> pCtxt(xmlNewParserCtxt());
    if (!pCtxt)
        ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while loading"));
    // libxml2 stops at 256 element levels; a project's subprojects take two levels each, and
    // the files of a project 1000 levels deep go down to about 2010.
    static std::once_flag s_depth;
    std::call_once(s_depth, [] { xmlParserMaxDepth = nMaxElementDepth; });
    pCtxt->_private = &errors;
    pCtxt->sax->serror = &OnParseError;
    pCtxt->sax->startElementNs = &StartElementInRuns;
    pCtxt->sax->entityDecl = &OnEntityDecl;
    pCtxt->sax->unparsedEntityDecl = &OnUnparsedEntityDecl;
    // No network, no external DTD, no entity expansion from outside the document. A text is
    // already decoded: its declaration's encoding only names how it gets saved.
    int nOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_COMPACT;
    if (bDecodedText)
        nOptions |= XML_PARSE_IGNORE_ENC;
    if (!bKeepBlanks)
        nOptions |= XML_PARSE_NOBLANKS;
    XmlDocPtr pDoc(xmlCtxtReadMemory(pCtxt.get(), pData, static_cast<int>(nSize),
                                     url.isEmpty() ? nullptr : url.constData(), bDecodedText ? "UTF-8" : nullptr,
                                     nOptions));
    bWellFormed = pDoc && pCtxt->wellFormed && !errors.bRefused;
    return pDoc;
}

// The document without its root that libxml2 makes from the bytes before the root at
// nRoot, followed by a stand-in root; null when they are not that.
XmlDocPtr ReadProlog(const char* pData, size_t nRoot, const QByteArray& url, bool bDecodedText, bool bKeepBlanks)
{
    const QByteArray prolog = QByteArray(pData, qsizetype(nRoot)) + "<a/>";
    SParseErrors errors;
    bool bWellFormed = false;
    XmlDocPtr pDoc = ReadTree(prolog.constData(), size_t(prolog.size()), url, bDecodedText, bKeepBlanks, errors,
                              bWellFormed);
    xmlResetError(&errors.first);
    xmlNode* pRoot = pDoc ? xmlDocGetRootElement(pDoc.get()) : nullptr;
    if (!bWellFormed || !pRoot || pDoc->children != pRoot || pRoot->next)
        return nullptr;
    xmlUnlinkNode(pRoot);
    xmlFreeNode(pRoot);
    return pDoc;
}

// The tree of a document in the plain form that CXmlPlainParser reads, or null. libxml2
// makes the document itself from the bytes before the root, followed by a stand-in root.
XmlDocPtr ReadPlainTree(const QByteArray& bytes, const QByteArray& url, bool bDecodedText, bool bKeepBlanks,
                        CXmlDeferredAttributes* pHeld)
{
    size_t nRoot = 0;
    if (!CXmlPlainParser::FindRoot(bytes.constData(), size_t(bytes.size()), bDecodedText, nRoot))
        return nullptr;
    XmlDocPtr pDoc = ReadProlog(bytes.constData(), nRoot, url, bDecodedText, bKeepBlanks);
    if (!pDoc ||
        !CXmlPlainParser::Build(pDoc.get(), bytes.constData(), size_t(bytes.size()), nRoot, bKeepBlanks, pHeld))
        return nullptr;
    return pDoc;
}

// The same while the bytes still arrive; the root is looked for in their first 64 KiB.
XmlDocPtr ReadArrivingPlainTree(const char* pData, size_t nSize, bool bKeepBlanks, CXmlDeferredAttributes* pHeld,
                                const SXmlArrival& arrival)
{
    const size_t nProlog = std::min<size_t>(nSize, 64 * 1024);
    size_t nRoot = 0;
    if (!arrival.wait || !arrival.wait(nProlog) || !CXmlPlainParser::FindRoot(pData, nProlog, false, nRoot))
        return nullptr;
    XmlDocPtr pDoc = ReadProlog(pData, nRoot, QByteArray(), false, bKeepBlanks);
    if (!pDoc || !CXmlPlainParser::BuildArriving(pDoc.get(), pData, nSize, nRoot, bKeepBlanks, pHeld, arrival))
        return nullptr;
    return pDoc;
}
} // namespace

namespace
{
// The XML declaration of the bytes, as the processing instruction "xml" first among the
// document's children.
void AddDeclaration(xmlDoc* pDoc, const char* pData, size_t nSize)
{
    QByteArray declaration;
    bool bDeclaration = FindDeclaration(pData, nSize, declaration);
    if (!bDeclaration && IsUtf16Declaration(pData, nSize)) {
        declaration = DeclarationFromDoc(pDoc);
        bDeclaration = true;
    }
    if (!bDeclaration)
        return;
    xmlNode* pPi = xmlNewDocPI(pDoc, BAD_CAST "xml", XmlBytes(declaration));
    if (!pPi)
        ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while loading"));
    pPi->parent = reinterpret_cast<xmlNode*>(pDoc);
    pPi->next = pDoc->children;
    if (pDoc->children)
        pDoc->children->prev = pPi;
    else
        pDoc->last = pPi;
    pDoc->children = pPi;
}
} // namespace

bool CXmlDocumentData::Parse(const QByteArray& bytes, const QString& strUrl, bool bDecodedText)
{
    PrepareLibrary();
    const QByteArray url = strUrl.toUtf8();
    SParseErrors errors;
    bool bWellFormed = true;
    // The plain form's attributes are held back, as a writer's are, until read otherwise.
    CXmlDeferredAttributes held;
    XmlDocPtr pDoc = m_bPlainParser ? ReadPlainTree(bytes, url, bDecodedText, m_bPreserveWhiteSpace,
                                                    m_bHoldBackAttributes ? &held : nullptr)
                                    : nullptr;
    m_bReadPlain = pDoc != nullptr;
    if (!pDoc)
        pDoc = ReadTree(bytes.constData(), size_t(bytes.size()), url, bDecodedText, m_bPreserveWhiteSpace, errors,
                        bWellFormed);
    m_parseError = CXmlParseError();
    const bool bOk = pDoc && bWellFormed;
    if (!bOk) {
        m_parseError.nErrorCode = errors.pFirst ? errors.first.code : XML_ERR_INTERNAL_ERROR;
        m_parseError.nLine = errors.pFirst ? errors.first.line : 0;
        m_parseError.nLinePos = errors.pFirst ? errors.first.int2 : 0;
        m_parseError.strReason =
            errors.pFirst ? TrimmedMessage(errors.first.message) : QStringLiteral("The document cannot be parsed");
        m_parseError.strUrl = strUrl;
    }
    xmlResetError(&errors.first);
    if (!bOk) {
        pDoc.reset(NewEmptyDoc());
        if (!pDoc)
            ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while loading"));
        ReplaceTree(pDoc.release());
        return false;
    }
    AddDeclaration(pDoc.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
    ReplaceTree(pDoc.release());
    if (m_bReadPlain)
        m_deferred.Swap(held);
    return true;
}

bool CXmlDocument::LoadArrivingBytes(const char* pData, size_t nSize, const SXmlArrival& arrival) const
{
    CXmlDocumentData& data = Required();
    if (!data.m_bPlainParser)
        return false;
    PrepareLibrary();
    CXmlDeferredAttributes held;
    XmlDocPtr pDoc = ReadArrivingPlainTree(pData, nSize, data.m_bPreserveWhiteSpace,
                                           data.m_bHoldBackAttributes ? &held : nullptr, arrival);
    if (!pDoc)
        return false;
    // As Parse after a plain read of the same bytes.
    data.m_bReadPlain = true;
    data.m_parseError = CXmlParseError();
    AddDeclaration(pDoc.get(), pData, nSize);
    data.ReplaceTree(pDoc.release());
    data.m_deferred.Swap(held);
    return true;
}

QByteArray CXmlDocument::SaveToBytes() const
{
    CXmlDocumentData& data = Required();
    QByteArray encoding = "UTF-8";
    if (const xmlNode* pDeclaration = DeclarationNode(data.m_pDoc)) {
        const QByteArray named =
            PseudoAttribute(QByteArray(reinterpret_cast<const char*>(pDeclaration->content)), "encoding");
        if (!named.isEmpty())
            encoding = named;
    }
    PrepareLibrary();
    return Serialize(data, encoding);
}

void CXmlDocument::Save(const QString& strPath) const
{
    // Through a temporary file: a failed save leaves the old file whole.
    if (const int nError = WriteFileReplacingErrno(strPath, SaveToBytes()))
        throw XmlFileWriteError(strPath, nError, kSource);
}

QString CXmlDocument::GetXml() const
{
    CXmlDocumentData& data = Required();
    PrepareLibrary();
    return QString::fromUtf8(Serialize(data, "UTF-8"));
}

CXmlNode CXmlDocument::AsNode() const
{
    return CXmlNode(reinterpret_cast<xmlNode*>(Required().m_pDoc));
}

CXmlNode CXmlDocument::GetDocumentElement() const
{
    return CXmlNode(xmlDocGetRootElement(Required().m_pDoc));
}

namespace
{
xmlNode* Floating(CXmlDocumentData& data, xmlNode* pNode)
{
    if (!pNode)
        ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while creating a node"));
    data.AddFloating(pNode);
    return pNode;
}

void CheckName(QStringView strName, const QByteArray& name)
{
    if (name.isEmpty() || xmlValidateQName(XmlBytes(name), 0) != 0)
        ThrowXmlDomError(Com::E_FAIL, FormatText(u"\"%s\" is not a valid XML name", strName.toString()));
}
} // namespace

CXmlNode CXmlDocument::CreateElement(QStringView strName) const
{
    CXmlDocumentData& data = Required();
    if (data.m_pDoc->dict)
        if (const xmlChar* pszName = data.m_deferred.InternName(data.m_pDoc->dict, strName))
            return CXmlNode(
                Floating(data, xmlNewDocNodeEatName(data.m_pDoc, nullptr, const_cast<xmlChar*>(pszName), nullptr)));
    const QByteArray name = strName.toUtf8();
    CheckName(strName, name);
    return CXmlNode(Floating(data, xmlNewDocNode(data.m_pDoc, nullptr, XmlBytes(name), nullptr)));
}

CXmlNode CXmlDocument::CreateElementNS(QStringView strNamespaceUri, QStringView strQualifiedName) const
{
    CXmlDocumentData& data = Required();
    const QByteArray name = strQualifiedName.toUtf8();
    CheckName(strQualifiedName, name);
    if (strNamespaceUri.isEmpty())
        return CreateElement(strQualifiedName);
    const qsizetype nColon = name.indexOf(':');
    const QByteArray prefix = nColon > 0 ? name.left(nColon) : QByteArray();
    const QByteArray local = nColon > 0 ? name.mid(nColon + 1) : name;
    xmlNode* pNode = Floating(data, xmlNewDocNode(data.m_pDoc, nullptr, XmlBytes(local), nullptr));
    xmlNs* pNs = xmlNewNs(pNode, XmlBytes(strNamespaceUri.toUtf8()), prefix.isEmpty() ? nullptr : XmlBytes(prefix));
    if (!pNs)
        ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while creating a node"));
    xmlSetNs(pNode, pNs);
    return CXmlNode(pNode);
}

CXmlNode CXmlDocument::CreateTextNode(QStringView strText) const
{
    CXmlDocumentData& data = Required();
    const QByteArray text = XmlContentUtf8(strText);
    return CXmlNode(Floating(data, xmlNewDocTextLen(data.m_pDoc, XmlBytes(text), static_cast<int>(text.size()))));
}

CXmlNode CXmlDocument::CreateCDataSection(QStringView strData) const
{
    CXmlDocumentData& data = Required();
    const QByteArray text = XmlContentUtf8(strData);
    return CXmlNode(Floating(data, xmlNewCDataBlock(data.m_pDoc, XmlBytes(text), static_cast<int>(text.size()))));
}

CXmlNode CXmlDocument::CreateComment(QStringView strText) const
{
    CXmlDocumentData& data = Required();
    return CXmlNode(Floating(data, xmlNewDocComment(data.m_pDoc, XmlBytes(XmlContentUtf8(strText)))));
}

CXmlNode CXmlDocument::CreateProcessingInstruction(QStringView strTarget, QStringView strData) const
{
    CXmlDocumentData& data = Required();
    const QByteArray target = strTarget.toUtf8();
    if (target.isEmpty() || xmlValidateNCName(XmlBytes(target), 0) != 0)
        ThrowXmlDomError(Com::E_FAIL,
                         FormatText(u"\"%s\" is not a valid processing instruction target", strTarget.toString()));
    return CXmlNode(Floating(data, xmlNewDocPI(data.m_pDoc, XmlBytes(target), XmlBytes(XmlContentUtf8(strData)))));
}

namespace
{
// A copy made for another document keeps the references of entities that only the source
// document declares; saved, they make a text that no longer parses. Walks the source and
// its copy side by side and replaces each such reference by the text it stands for.
void ExpandForeignEntities(xmlNode* pSource, xmlNode* pCopy, xmlDoc* pTarget)
{
    if (pSource->type == XML_ENTITY_REF_NODE) {
        if (pCopy->type != XML_ENTITY_REF_NODE || xmlGetDocEntity(pTarget, pCopy->name))
            return;
        xmlChar* pContent = xmlNodeGetContent(pSource);
        xmlNode* pText = xmlNewDocText(pTarget, pContent ? pContent : BAD_CAST "");
        xmlFree(pContent);
        if (!pText)
            ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while importing"));
        xmlReplaceNode(pCopy, pText);
        xmlFreeNode(pCopy);
        return;
    }
    if (pSource->type != XML_ELEMENT_NODE && pSource->type != XML_ATTRIBUTE_NODE)
        return;
    if (pSource->type == XML_ELEMENT_NODE && pCopy->type == XML_ELEMENT_NODE) {
        xmlAttr* pCopyAttr = pCopy->properties;
        for (xmlAttr* pAttr = pSource->properties; pAttr && pCopyAttr; pAttr = pAttr->next) {
            xmlAttr* pNextCopy = pCopyAttr->next;
            ExpandForeignEntities(reinterpret_cast<xmlNode*>(pAttr), reinterpret_cast<xmlNode*>(pCopyAttr), pTarget);
            pCopyAttr = pNextCopy;
        }
    }
    xmlNode* pCopyChild = pCopy->children;
    for (xmlNode* pChild = pSource->children; pChild && pCopyChild; pChild = pChild->next) {
        xmlNode* pNextCopy = pCopyChild->next;
        ExpandForeignEntities(pChild, pCopyChild, pTarget);
        pCopyChild = pNextCopy;
    }
}
} // namespace

CXmlNode CXmlDocument::ImportNode(const CXmlNode& node, bool bDeep) const
{
    CXmlDocumentData& data = Required();
    xmlNode* pSource = node.GetRaw();
    if (!pSource)
        ThrowXmlPointerError(QStringLiteral("No node to import"));
    if (CXmlDocumentData* pSourceData = CXmlDocumentData::Of(pSource))
        pSourceData->MaterializeAttributes(pSource, bDeep);
    switch (pSource->type) {
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
    case XML_NAMESPACE_DECL:
        ThrowXmlDomError(Com::E_FAIL, QStringLiteral("A document cannot be imported"));
    case XML_ATTRIBUTE_NODE: {
        xmlAttr* pAttr = xmlNewDocProp(data.m_pDoc, pSource->name, nullptr);
        xmlNode* pCopy = Floating(data, reinterpret_cast<xmlNode*>(pAttr));
        CXmlNode(pCopy).SetText(CXmlNode(pSource).GetText());
        return CXmlNode(pCopy);
    }
    default: {
        xmlNode* pCopy = xmlDocCopyNode(pSource, data.m_pDoc, bDeep ? 1 : 2);
        if (!pCopy)
            ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while importing"));
        if (pSource->doc != data.m_pDoc) {
            if (pSource->type == XML_ENTITY_REF_NODE && !xmlGetDocEntity(data.m_pDoc, pCopy->name)) {
                // The reference itself: its text stands in its place.
                xmlChar* pContent = xmlNodeGetContent(pSource);
                xmlFreeNode(pCopy);
                pCopy = xmlNewDocText(data.m_pDoc, pContent ? pContent : BAD_CAST "");
                xmlFree(pContent);
                if (!pCopy)
                    ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while importing"));
            } else if (bDeep || pSource->type == XML_ELEMENT_NODE) {
                ExpandForeignEntities(pSource, pCopy, data.m_pDoc);
            }
        }
        return CXmlNode(Floating(data, pCopy));
    }
    }
}
