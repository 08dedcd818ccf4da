#include "foundation/XmlWriter.h"

#include "foundation/XmlDeferredAttributes.h"
#include "platform/StepProgress.h"

#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>

namespace
{

// An output buffer that grows by doubling and is written through a plain pointer.
class COutput
{
public:
    explicit COutput(QByteArray& out) : m_out(out)
    {
        m_out.clear();
        m_out.resize(1 << 16);
        m_pData = m_out.data();
    }
    ~COutput() { m_out.truncate(qsizetype(m_nSize)); }

    void Reserve(size_t n)
    {
        if (m_nSize + n <= size_t(m_out.size()))
            return;
        size_t nCapacity = size_t(m_out.size()) * 2;
        while (nCapacity < m_nSize + n)
            nCapacity *= 2;
        m_out.resize(qsizetype(nCapacity));
        m_pData = m_out.data();
    }
    void Write(const char* p, size_t n)
    {
        Reserve(n);
        std::memcpy(m_pData + m_nSize, p, n);
        m_nSize += n;
    }
    void Write(const xmlChar* psz)
    {
        Write(reinterpret_cast<const char*>(psz), std::strlen(reinterpret_cast<const char*>(psz)));
    }
    template <size_t N> void Literal(const char (&sz)[N]) { Write(sz, N - 1); }
    void Char(char ch)
    {
        Reserve(1);
        m_pData[m_nSize++] = ch;
    }

    // An attribute value's text as libxml2 escapes it.
    void AttributeText(const xmlChar* psz)
    {
        const char* p = reinterpret_cast<const char*>(psz);
        const char* pRun = p;
        for (;; ++p) {
            const char* pszRef;
            size_t nRef;
            switch (*p) {
            case 0:
                Write(pRun, size_t(p - pRun));
                return;
            case '\n':
                pszRef = "&#10;";
                nRef = 5;
                break;
            case '\r':
                pszRef = "&#13;";
                nRef = 5;
                break;
            case '\t':
                pszRef = "&#9;";
                nRef = 4;
                break;
            case '"':
                pszRef = "&quot;";
                nRef = 6;
                break;
            case '<':
                pszRef = "&lt;";
                nRef = 4;
                break;
            case '>':
                pszRef = "&gt;";
                nRef = 4;
                break;
            case '&':
                pszRef = "&amp;";
                nRef = 5;
                break;
            default:
                continue;
            }
            Write(pRun, size_t(p - pRun));
            Write(pszRef, nRef);
            pRun = p + 1;
        }
    }

    // A held-back attribute, " name=\"value\"", the value escaped as AttributeText escapes it,
    // written in one piece.
    void HeldAttribute(const CXmlDeferredAttributes::SAttribute& attribute)
    {
        // At worst every byte of the value becomes a six-byte reference.
        Reserve(attribute.nNameSize + 4 + 6 * size_t(attribute.nSize));
        char* p = m_pData + m_nSize;
        *p++ = ' ';
        std::memcpy(p, attribute.pszName, attribute.nNameSize);
        p += attribute.nNameSize;
        *p++ = '=';
        *p++ = '"';
        const char* pValue = attribute.Value();
        const char* pEnd = pValue + attribute.nSize;
        // The text ends at a NUL, as libxml2's own text nodes do.
        for (; pValue != pEnd && *pValue; ++pValue) {
            const char ch = *pValue;
            switch (ch) {
            case '\n':
                std::memcpy(p, "&#10;", 5);
                p += 5;
                break;
            case '\r':
                std::memcpy(p, "&#13;", 5);
                p += 5;
                break;
            case '\t':
                std::memcpy(p, "&#9;", 4);
                p += 4;
                break;
            case '"':
                std::memcpy(p, "&quot;", 6);
                p += 6;
                break;
            case '<':
                std::memcpy(p, "&lt;", 4);
                p += 4;
                break;
            case '>':
                std::memcpy(p, "&gt;", 4);
                p += 4;
                break;
            case '&':
                std::memcpy(p, "&amp;", 5);
                p += 5;
                break;
            default:
                *p++ = ch;
                break;
            }
        }
        *p++ = '"';
        m_nSize = size_t(p - m_pData);
    }

    // A text node's content as libxml2 escapes it.
    void ContentText(const xmlChar* psz)
    {
        const char* p = reinterpret_cast<const char*>(psz);
        const char* pRun = p;
        for (;; ++p) {
            const char* pszRef;
            size_t nRef;
            switch (*p) {
            case 0:
                Write(pRun, size_t(p - pRun));
                return;
            case '<':
                pszRef = "&lt;";
                nRef = 4;
                break;
            case '>':
                pszRef = "&gt;";
                nRef = 4;
                break;
            case '&':
                pszRef = "&amp;";
                nRef = 5;
                break;
            case '\r':
                pszRef = "&#13;";
                nRef = 5;
                break;
            default:
                continue;
            }
            Write(pRun, size_t(p - pRun));
            Write(pszRef, nRef);
            pRun = p + 1;
        }
    }

    // A namespace URI in the quotes libxml2 chooses for it, not escaped otherwise.
    void QuotedUri(const xmlChar* psz)
    {
        const char* p = reinterpret_cast<const char*>(psz);
        if (!std::strchr(p, '"')) {
            Char('"');
            Write(psz);
            Char('"');
        } else if (!std::strchr(p, '\'')) {
            Char('\'');
            Write(psz);
            Char('\'');
        } else {
            Char('"');
            for (; *p; ++p) {
                if (*p == '"')
                    Literal("&quot;");
                else
                    Char(*p);
            }
            Char('"');
        }
    }

private:
    QByteArray& m_out;
    char* m_pData = nullptr;
    size_t m_nSize = 0;
};

// The writing's progress by elements written, against the document's elements counted
// beforehand; only while a step listener is installed (CStepProgress), every thousandth of
// the elements but at least every 4096.
class CWriteProgress
{
public:
    explicit CWriteProgress(const xmlDoc* pDoc)
    {
        if (!CStepProgress::IsListened())
            return;
        m_nTotal = CountElements(reinterpret_cast<const xmlNode*>(pDoc));
        m_nEvery = std::max<qint64>(4096, m_nTotal / 1000);
        m_nNext = m_nEvery;
    }
    // Every element is written.
    void Finish() const
    {
        if (m_nTotal > 0)
            CStepProgress::Report(m_nTotal, m_nTotal);
    }
    void ElementWritten()
    {
        if (++m_nDone == m_nNext) {
            m_nNext += m_nEvery;
            CStepProgress::Report(m_nDone, m_nTotal);
        }
    }

private:
    // The elements below the node, in document order without recursion.
    static qint64 CountElements(const xmlNode* pTop)
    {
        qint64 nCount = 0;
        for (const xmlNode* pNode = pTop->children; pNode && pNode != pTop;) {
            if (pNode->type == XML_ELEMENT_NODE) {
                ++nCount;
                if (pNode->children) {
                    pNode = pNode->children;
                    continue;
                }
            }
            while (pNode != pTop && !pNode->next)
                pNode = pNode->parent;
            if (pNode != pTop)
                pNode = pNode->next;
        }
        return nCount;
    }

    qint64 m_nTotal = 0;
    qint64 m_nDone = 0;
    qint64 m_nEvery = 0;
    qint64 m_nNext = -1;
};

void WriteQualifiedName(COutput& out, const xmlNs* pNs, const xmlChar* pszName)
{
    if (pNs && pNs->prefix) {
        out.Write(pNs->prefix);
        out.Char(':');
    }
    out.Write(pszName);
}

// Deeper trees go to libxml2, whose writer does not recurse.
constexpr int kMaxDepth = 2000;

bool WriteNode(COutput& out, CWriteProgress& progress, const xmlNode* pNode, int nDepth)
{
    switch (pNode->type) {
    case XML_TEXT_NODE:
        if (pNode->content) {
            if (pNode->name == xmlStringTextNoenc)
                out.Write(pNode->content);
            else
                out.ContentText(pNode->content);
        }
        return true;
    case XML_CDATA_SECTION_NODE: {
        const char* pszContent = reinterpret_cast<const char*>(pNode->content);
        if (!pszContent || !*pszContent) {
            out.Literal("<![CDATA[]]>");
            return true;
        }
        // A text holding "]]>" becomes sections split after the "]]".
        const char* pStart = pszContent;
        const char* pEnd = pszContent;
        for (; *pEnd; ++pEnd) {
            if (pEnd[0] == ']' && pEnd[1] == ']' && pEnd[2] == '>') {
                pEnd += 2;
                out.Literal("<![CDATA[");
                out.Write(pStart, size_t(pEnd - pStart));
                out.Literal("]]>");
                pStart = pEnd;
            }
        }
        if (pStart != pEnd) {
            out.Literal("<![CDATA[");
            out.Write(pStart, size_t(pEnd - pStart));
            out.Literal("]]>");
        }
        return true;
    }
    case XML_COMMENT_NODE:
        if (pNode->content) {
            out.Literal("<!--");
            out.Write(pNode->content);
            out.Literal("-->");
        }
        return true;
    case XML_PI_NODE:
        out.Literal("<?");
        out.Write(pNode->name);
        if (pNode->content) {
            out.Char(' ');
            out.Write(pNode->content);
        }
        out.Literal("?>");
        return true;
    case XML_ENTITY_REF_NODE:
        out.Char('&');
        out.Write(pNode->name);
        out.Char(';');
        return true;
    case XML_ELEMENT_NODE:
        if (nDepth > kMaxDepth)
            return false;
        break;
    default:
        return false;
    }

    out.Char('<');
    WriteQualifiedName(out, pNode->ns, pNode->name);
    for (const xmlNs* pNs = pNode->nsDef; pNs; pNs = pNs->next) {
        if (pNs->type != XML_LOCAL_NAMESPACE || !pNs->href || xmlStrEqual(pNs->prefix, BAD_CAST "xml"))
            continue;
        if (pNs->prefix) {
            out.Literal(" xmlns:");
            out.Write(pNs->prefix);
        } else {
            out.Literal(" xmlns");
        }
        out.Char('=');
        out.QuotedUri(pNs->href);
    }
    for (const xmlAttr* pAttr = pNode->properties; pAttr; pAttr = pAttr->next) {
        out.Char(' ');
        WriteQualifiedName(out, pAttr->ns, pAttr->name);
        out.Literal("=\"");
        for (const xmlNode* pPart = pAttr->children; pPart; pPart = pPart->next) {
            if (pPart->type == XML_TEXT_NODE) {
                if (pPart->content)
                    out.AttributeText(pPart->content);
            } else if (pPart->type == XML_ENTITY_REF_NODE) {
                out.Char('&');
                out.Write(pPart->name);
                out.Char(';');
            } else {
                return false;
            }
        }
        out.Char('"');
    }
    for (const auto* pHeld = CXmlDeferredAttributes::First(pNode); pHeld; pHeld = pHeld->pNext)
        out.HeldAttribute(*pHeld);
    if (!pNode->children) {
        out.Literal("/>");
        progress.ElementWritten();
        return true;
    }
    out.Char('>');
    for (const xmlNode* pChild = pNode->children; pChild; pChild = pChild->next)
        if (!WriteNode(out, progress, pChild, nDepth + 1))
            return false;
    out.Literal("</");
    WriteQualifiedName(out, pNode->ns, pNode->name);
    out.Char('>');
    progress.ElementWritten();
    return true;
}

} // namespace

bool WriteXmlDocumentUtf8(const xmlDoc* pDoc, QByteArray& out)
{
    if (!pDoc || pDoc->type != XML_DOCUMENT_NODE || pDoc->intSubset || pDoc->extSubset)
        return false;
    bool bDone = true;
    {
        COutput output(out);
        CWriteProgress progress(pDoc);
        for (const xmlNode* pChild = pDoc->children; pChild && bDone; pChild = pChild->next) {
            bDone = WriteNode(output, progress, pChild, 0);
            output.Char('\n');
        }
        if (bDone)
            progress.Finish();
    }
    if (!bDone)
        out.clear();
    return bDone;
}
