#include "foundation/XmlPlainParser.h"

#include "foundation/XmlArrival.h"
#include "foundation/XmlDeferredAttributes.h"

#include <libxml/dict.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlmemory.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
// Below libxml2's limits (the element depth of 2048 the reader sets, texts of 10 MB, names of
// 50,000 bytes without XML_PARSE_HUGE): a document near them goes to libxml2, which applies
// them.
constexpr size_t kMaxDepth = 200;
constexpr size_t kMaxText = 1000000;
constexpr size_t kMaxName = 1000;

bool IsBlank(unsigned char ch)
{
    return ch == 0x20 || ch == 0x09 || ch == 0x0A || ch == 0x0D;
}

// ASCII names without a colon; any other name gives up.
bool IsNameStart(unsigned char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

bool IsNameChar(unsigned char ch)
{
    return IsNameStart(ch) || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
}

bool IsXmlChar(uint32_t nCode)
{
    return nCode == 0x09 || nCode == 0x0A || nCode == 0x0D || (nCode >= 0x20 && nCode <= 0xD7FF) ||
           (nCode >= 0xE000 && nCode <= 0xFFFD) || (nCode >= 0x10000 && nCode <= 0x10FFFF);
}

// Length of the UTF-8 sequence at p when it encodes a character XML allows, else 0.
size_t MultiByteLength(const unsigned char* p, const unsigned char* pEnd)
{
    const unsigned ch = p[0];
    size_t nLength;
    uint32_t nCode;
    if (ch >= 0xC2 && ch <= 0xDF) {
        nLength = 2;
        nCode = ch & 0x1F;
    } else if (ch >= 0xE0 && ch <= 0xEF) {
        nLength = 3;
        nCode = ch & 0x0F;
    } else if (ch >= 0xF0 && ch <= 0xF4) {
        nLength = 4;
        nCode = ch & 0x07;
    } else {
        return 0;
    }
    if (size_t(pEnd - p) < nLength)
        return 0;
    for (size_t i = 1; i < nLength; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        nCode = (nCode << 6) | (p[i] & 0x3F);
    }
    if ((nLength == 3 && nCode < 0x800) || (nLength == 4 && nCode < 0x10000))
        return 0;
    return IsXmlChar(nCode) ? nLength : 0;
}

void AppendUtf8(std::string& out, uint32_t nCode)
{
    if (nCode < 0x80) {
        out.push_back(char(nCode));
    } else if (nCode < 0x800) {
        out.push_back(char(0xC0 | (nCode >> 6)));
        out.push_back(char(0x80 | (nCode & 0x3F)));
    } else if (nCode < 0x10000) {
        out.push_back(char(0xE0 | (nCode >> 12)));
        out.push_back(char(0x80 | ((nCode >> 6) & 0x3F)));
        out.push_back(char(0x80 | (nCode & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (nCode >> 18)));
        out.push_back(char(0x80 | ((nCode >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((nCode >> 6) & 0x3F)));
        out.push_back(char(0x80 | (nCode & 0x3F)));
    }
}

// Bytes that stand for themselves in text ('<', '&', ']', CR, LF and everything outside
// printable ASCII need a look) and in attribute values ('<', '&', both quotes, tab, CR, LF
// and everything outside printable ASCII).
struct STables {
    std::array<bool, 256> text{};
    // In a value quoted by '"' and by '\'': the value bytes and the other quote.
    std::array<bool, 256> valueInDouble{};
    std::array<bool, 256> valueInSingle{};
    // IsNameChar by table.
    std::array<bool, 256> name{};
    STables()
    {
        for (int ch = 0; ch < 256; ++ch)
            name[size_t(ch)] = IsNameChar(static_cast<unsigned char>(ch));
        for (int ch = 0x20; ch < 0x80; ++ch) {
            text[size_t(ch)] = ch != '<' && ch != '&' && ch != ']';
            const bool bValue = ch != '<' && ch != '&' && ch != '"' && ch != '\'';
            valueInDouble[size_t(ch)] = bValue || ch == '\'';
            valueInSingle[size_t(ch)] = bValue || ch == '"';
        }
        text[0x09] = true;
    }
};
const STables g_tables;

// Builds the tree, or part of it, from a place in the bytes. Several builders may work on one
// document at once, each on its own part: then the document's dictionary is entered under a
// lock shared by them, and each holds back attributes in a store of its own.
class CBuilder
{
public:
    CBuilder(xmlDoc* pDoc, const char* pData, size_t nSize, size_t nRoot, bool bKeepBlanks,
             CXmlDeferredAttributes* pHeld, std::mutex* pDictLock = nullptr)
        : m_pDoc(pDoc), m_pDict(pDoc->dict), m_pHeld(pHeld), m_p(reinterpret_cast<const unsigned char*>(pData) + nRoot),
          m_pEnd(reinterpret_cast<const unsigned char*>(pData) + nSize), m_bKeepBlanks(bKeepBlanks),
          m_pDictLock(pDictLock)
    {
        m_nLine += CountLines(reinterpret_cast<const unsigned char*>(pData), m_p);
    }

    // A builder of a part of the document from pStart (a start tag) on line nLine, to be
    // joined to what is open where the part before it ends: its nodes go below stand-ins
    // for the elements open there, one for each run between end tags of those elements.
    CBuilder(xmlDoc* pDoc, const char* pStart, const char* pEnd, unsigned nLine, bool bKeepBlanks,
             CXmlDeferredAttributes* pHeld, std::mutex* pDictLock)
        : m_pDoc(pDoc), m_pDict(pDoc->dict), m_pHeld(pHeld), m_p(reinterpret_cast<const unsigned char*>(pStart)),
          m_pEnd(reinterpret_cast<const unsigned char*>(pEnd)), m_bKeepBlanks(bKeepBlanks), m_nLine(nLine),
          m_pDictLock(pDictLock), m_bPart(true)
    {
        m_open.push_back(SOpen{NewStandIn(), nullptr, 0});
    }

    // The '\n' bytes in [p, pEnd).
    static unsigned CountLines(const unsigned char* p, const unsigned char* pEnd)
    {
        unsigned nLines = 0;
        while (p < pEnd) {
            const void* pFound = std::memchr(p, '\n', size_t(pEnd - p));
            if (!pFound)
                break;
            ++nLines;
            p = static_cast<const unsigned char*>(pFound) + 1;
        }
        return nLines;
    }

    bool Run()
    {
        if (!m_pDict || m_p >= m_pEnd || *m_p != '<' || !StartTag())
            return false;
        return Finish();
    }

    // Reads on until the root element is closed, and the blanks after it to the end.
    bool Finish()
    {
        while (!m_open.empty())
            if (!Step())
                return false;
        while (m_p < m_pEnd && IsBlank(*m_p))
            ++m_p;
        return m_p == m_pEnd;
    }

    // From the root's start tag up to pStop, which must fall between two nodes inside it.
    bool RunTo(const unsigned char* pStop)
    {
        if (!m_pDict || m_p >= m_pEnd || *m_p != '<' || !StartTag())
            return false;
        while (m_p < pStop)
            if (m_open.empty() || !Step())
                return false;
        return m_p == pStop && !m_open.empty();
    }

    // A part's nodes up to pStop, which must fall between two nodes; false at once when
    // another part has given up (bGiveUp).
    bool RunPart(const unsigned char* pStop, const std::atomic<bool>& bGiveUp)
    {
        while (m_p < pStop)
            if (!Step() || bGiveUp.load(std::memory_order_relaxed))
                return false;
        return m_p == pStop;
    }

    // Joins the nodes of the part read next (by part) to the elements open here, as the
    // serial build would have linked them, and goes on with what is open at its end: false
    // when its end tags do not close the elements open here, or it opens too many.
    bool Join(CBuilder& part)
    {
        if (m_open.size() + size_t(std::max(part.m_nDeepest, 0)) >= kMaxDepth || part.m_closed.size() >= m_open.size())
            return false;
        for (size_t i = 0; i < part.m_standIns.size(); ++i) {
            MoveChildren(&part.m_standIns[i], m_open.back().pElement);
            if (i == part.m_closed.size())
                break;
            const SName& name = part.m_closed[i];
            const SOpen& open = m_open.back();
            if (name.nSize != open.nName || std::memcmp(name.psz, open.pName, open.nName) != 0)
                return false;
            m_open.pop_back();
        }
        m_open.insert(m_open.end(), part.m_open.begin() + 1, part.m_open.end());
        if (m_pHeld)
            m_pHeld->Adopt(*part.m_pHeld);
        return true;
    }

    // Goes on from p on line nLine, after the parts joined, reading up to pEnd.
    void MoveTo(const unsigned char* p, unsigned nLine, const unsigned char* pEnd)
    {
        m_p = p;
        m_nLine = nLine;
        m_pEnd = pEnd;
    }

    // The nodes of a part that was not joined.
    void FreeStandIns()
    {
        for (xmlNode& standIn : m_standIns) {
            if (standIn.children)
                xmlFreeNodeList(standIn.children);
            standIn.children = standIn.last = nullptr;
        }
    }

    static void MoveChildren(xmlNode* pFrom, xmlNode* pTo)
    {
        xmlNode* pFirst = pFrom->children;
        if (!pFirst)
            return;
        for (xmlNode* pNode = pFirst; pNode; pNode = pNode->next)
            pNode->parent = pTo;
        if (pTo->last) {
            pTo->last->next = pFirst;
            pFirst->prev = pTo->last;
        } else {
            pTo->children = pFirst;
        }
        pTo->last = pFrom->last;
        pFrom->children = pFrom->last = nullptr;
    }

private:
    bool Step()
    {
        if (m_p >= m_pEnd)
            return false;
        if (*m_p == '<') {
            const unsigned char ch = m_p + 1 < m_pEnd ? m_p[1] : 0;
            return ch == '/' ? EndTag() : ch == '!' ? CData() : StartTag();
        }
        return Text();
    }

    // The name from the document's dictionary; under the shared lock, each name once.
    const xmlChar* Intern(const unsigned char* pName, size_t nName)
    {
        if (!m_pDictLock)
            return xmlDictLookup(m_pDict, pName, int(nName));
        const std::string_view key(reinterpret_cast<const char*>(pName), nName);
        const auto it = m_interned.find(key);
        if (it != m_interned.end())
            return it->second;
        const xmlChar* pszName;
        {
            const std::lock_guard<std::mutex> lock(*m_pDictLock);
            pszName = xmlDictLookup(m_pDict, pName, int(nName));
        }
        if (pszName)
            m_interned.emplace(key, pszName);
        return pszName;
    }

    struct SName {
        const xmlChar* psz;
        size_t nSize;
    };
    struct SElementName {
        const xmlChar* psz = nullptr;
        size_t nSize = 0;
        std::vector<SName>* pPredicted = nullptr;
    };
    struct SOpen {
        xmlNode* pElement;
        const unsigned char* pName;
        size_t nName;
    };

    unsigned char At(size_t nOffset) const { return m_p + nOffset < m_pEnd ? m_p[nOffset] : 0; }

    void SkipBlanks()
    {
        const unsigned char* p = m_p;
        const unsigned char* const pEnd = m_pEnd;
        unsigned nLine = m_nLine;
        while (p < pEnd && IsBlank(*p)) {
            nLine += *p == '\n' ? 1 : 0;
            ++p;
        }
        m_p = p;
        m_nLine = nLine;
    }

    bool Name(const unsigned char*& pName, size_t& nName)
    {
        const unsigned char* p = m_p;
        const unsigned char* const pEnd = m_pEnd;
        if (p >= pEnd || !IsNameStart(*p))
            return false;
        pName = p;
        while (p < pEnd && g_tables.name[*p])
            ++p;
        m_p = p;
        nName = size_t(p - pName);
        return nName <= kMaxName;
    }

    // The name at m_p when it is the expected one (a name this parser took before), stepped
    // over; else false with m_p where it was.
    bool ExpectedName(const SName& expected)
    {
        const size_t nName = expected.nSize;
        if (size_t(m_pEnd - m_p) <= nName || !SameBytes(m_p, expected.psz, nName) || g_tables.name[m_p[nName]])
            return false;
        m_p += nName;
        return true;
    }

    void Link(xmlNode* pParent, xmlNode* pChild)
    {
        pChild->parent = pParent;
        pChild->doc = m_pDoc;
        if (pParent->last) {
            pParent->last->next = pChild;
            pChild->prev = pParent->last;
        } else {
            pParent->children = pChild;
        }
        pParent->last = pChild;
    }

    // A text node as libxml2's tree builder makes it: short contents stored in the node.
    xmlNode* NewText(const unsigned char* pText, size_t nSize)
    {
        auto* pNode = static_cast<xmlNode*>(xmlMalloc(sizeof(xmlNode)));
        if (!pNode)
            return nullptr;
        std::memset(pNode, 0, sizeof(xmlNode));
        pNode->type = XML_TEXT_NODE;
        pNode->name = xmlStringText;
        pNode->doc = m_pDoc;
        if (nSize < 2 * sizeof(void*)) {
            auto* pInline = reinterpret_cast<xmlChar*>(&pNode->properties);
            std::memcpy(pInline, pText, nSize);
            pInline[nSize] = 0;
            pNode->content = pInline;
        } else {
            auto* pContent = static_cast<xmlChar*>(xmlMalloc(nSize + 1));
            if (!pContent) {
                xmlFree(pNode);
                return nullptr;
            }
            std::memcpy(pContent, pText, nSize);
            pContent[nSize] = 0;
            pNode->content = pContent;
        }
        return pNode;
    }

    // A value being scanned from pStart: its bytes are used in place until something must be
    // changed, then copied into m_value (pRun: where the copy stopped).
    struct SValueScan {
        const unsigned char* pStart;
        const unsigned char* pRun;
        bool bCopied;
    };
    SValueScan BeginValue()
    {
        m_value.clear();
        return {m_p, m_p, false};
    }
    // Copies the bytes up to here that are not copied yet.
    void CopyRun(SValueScan& scan)
    {
        m_value.append(reinterpret_cast<const char*>(scan.pRun), size_t(m_p - scan.pRun));
        scan.bCopied = true;
    }
    // At CR: CR LF, or CR alone, reads as one LF.
    void CarriageReturn(SValueScan& scan)
    {
        CopyRun(scan);
        m_value.push_back('\n');
        if (At(1) == '\n') {
            ++m_p;
            ++m_nLine;
        }
        scan.pRun = ++m_p;
    }
    // At '&': the character the reference stands for.
    bool ReferenceIn(SValueScan& scan)
    {
        CopyRun(scan);
        if (!Reference(m_value))
            return false;
        scan.pRun = m_p;
        return true;
    }
    // At a byte of 0x80 or more: steps over one UTF-8 character; false when it is not one.
    bool MultiByte()
    {
        const size_t nLength = MultiByteLength(m_p, m_pEnd);
        m_p += nLength;
        return nLength != 0;
    }
    // The value scanned up to here; false when it is longer than libxml2 takes.
    bool EndValue(SValueScan& scan, const unsigned char*& pText, size_t& nText)
    {
        if (size_t(m_p - scan.pStart) > kMaxText)
            return false;
        pText = scan.pStart;
        nText = size_t(m_p - scan.pStart);
        if (scan.bCopied) {
            CopyRun(scan);
            pText = reinterpret_cast<const unsigned char*>(m_value.data());
            nText = m_value.size();
        }
        return true;
    }

    // At '&': appends the character a predefined entity or a character reference stands for.
    bool Reference(std::string& out)
    {
        const unsigned char* p = m_p + 1;
        if (p < m_pEnd && *p == '#') {
            ++p;
            uint32_t nCode = 0;
            int nDigits = 0;
            if (p < m_pEnd && *p == 'x') {
                for (++p; p < m_pEnd; ++p, ++nDigits) {
                    const unsigned char ch = *p;
                    const int nDigit = ch >= '0' && ch <= '9'   ? ch - '0'
                                       : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                       : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                                : -1;
                    if (nDigit < 0)
                        break;
                    nCode = nCode * 16 + uint32_t(nDigit);
                }
            } else {
                for (; p < m_pEnd && *p >= '0' && *p <= '9'; ++p, ++nDigits)
                    nCode = nCode * 10 + uint32_t(*p - '0');
            }
            if (nDigits == 0 || nDigits > 7 || p >= m_pEnd || *p != ';' || !IsXmlChar(nCode))
                return false;
            AppendUtf8(out, nCode);
            m_p = p + 1;
            return true;
        }
        static const struct {
            const char* pszName;
            char ch;
        } kEntities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
        for (const auto& entity : kEntities) {
            const size_t nName = std::strlen(entity.pszName);
            if (size_t(m_pEnd - p) >= nName && std::memcmp(p, entity.pszName, nName) == 0) {
                out.push_back(entity.ch);
                m_p = p + nName;
                return true;
            }
        }
        return false;
    }

    bool StartTag()
    {
        ++m_p;
        const unsigned char* pName;
        size_t nName;
        if (!Name(pName, nName) || m_open.size() >= kMaxDepth)
            return false;
        // The elements open, counted from the part's start (less those closed).
        if (m_bPart)
            m_nDeepest = std::max(m_nDeepest, int(m_open.size()) - 1 - int(m_closed.size()));
        // Element names repeat: the last one of each length and first character is tried
        // before the dictionary, with its predicted attribute names.
        SElementName& cached = m_elementNames[(nName * 31 + pName[0]) % m_elementNames.size()];
        if (cached.nSize != nName || !cached.psz || std::memcmp(cached.psz, pName, nName) != 0) {
            cached.psz = Intern(pName, nName);
            cached.nSize = nName;
            cached.pPredicted = cached.psz ? &m_predicted[cached.psz] : nullptr;
        }
        const xmlChar* pszName = cached.psz;
        auto* pElement = static_cast<xmlNode*>(pszName ? xmlMalloc(sizeof(xmlNode)) : nullptr);
        if (!pElement)
            return false;
        std::memset(pElement, 0, sizeof(xmlNode));
        pElement->type = XML_ELEMENT_NODE;
        pElement->name = pszName;
        Link(m_open.empty() ? reinterpret_cast<xmlNode*>(m_pDoc) : m_open.back().pElement, pElement);

        // Attribute names come from the names the last element of that name had, in the same
        // order, while they match; those were distinct, so only other names need the check.
        // The names read are listed in m_names only from the first one not expected on.
        std::vector<SName>& predicted = *cached.pPredicted;
        bool bPredicted = true;
        size_t nCount = 0;
        xmlAttr* pLast = nullptr;
        for (;;) {
            // The usual attribute first: one space, the expected name, "=", a double-quoted
            // value of plain bytes. Anything else goes the general way below.
            if (bPredicted && nCount < predicted.size() && m_pHeld && QuickAttribute(pElement, predicted[nCount])) {
                ++nCount;
                continue;
            }
            const unsigned char* pBefore = m_p;
            SkipBlanks();
            if (m_p >= m_pEnd)
                return false;
            if (*m_p == '>' || *m_p == '/') {
                if (*m_p == '/' && At(1) != '>')
                    return false;
                break;
            }
            if (m_p == pBefore)
                return false;
            // The name the last element of this name had here is tried first, in place.
            const size_t nIndex = nCount;
            const xmlChar* pszAttrName = nullptr;
            const unsigned char* pAttrName = m_p;
            size_t nAttrName = 0;
            if (bPredicted && nIndex < predicted.size() && ExpectedName(predicted[nIndex])) {
                pszAttrName = predicted[nIndex].psz;
                nAttrName = predicted[nIndex].nSize;
            } else {
                if (bPredicted)
                    m_names.assign(predicted.begin(), predicted.begin() + std::ptrdiff_t(nIndex));
                bPredicted = false;
                if (!Name(pAttrName, nAttrName) || (nAttrName == 5 && std::memcmp(pAttrName, "xmlns", 5) == 0))
                    return false;
            }
            SkipBlanks();
            if (m_p >= m_pEnd || *m_p != '=')
                return false;
            ++m_p;
            SkipBlanks();
            if (m_p >= m_pEnd || (*m_p != '"' && *m_p != '\''))
                return false;
            const unsigned char chQuote = *m_p++;
            const std::array<bool, 256>& plain = chQuote == '"' ? g_tables.valueInDouble : g_tables.valueInSingle;
            SValueScan scan = BeginValue();
            for (;;) {
                const unsigned char* p = m_p;
                const unsigned char* const pEnd = m_pEnd;
                while (p < pEnd && plain[*p])
                    ++p;
                m_p = p;
                if (p >= pEnd)
                    return false;
                const unsigned char ch = *p;
                if (ch == chQuote) {
                    break;
                } else if (ch == '\t' || ch == '\n' || ch == '\r') {
                    // Each white space character, CR LF as one, reads as a space.
                    CopyRun(scan);
                    m_value.push_back(' ');
                    if (ch == '\r' && At(1) == '\n')
                        ++m_p;
                    m_nLine += *m_p == '\n' ? 1 : 0;
                    scan.pRun = ++m_p;
                } else if (ch == '&') {
                    if (!ReferenceIn(scan))
                        return false;
                } else if (ch >= 0x80) {
                    if (!MultiByte())
                        return false;
                } else {
                    return false;
                }
            }
            const unsigned char* pText;
            size_t nText;
            if (!EndValue(scan, pText, nText))
                return false;
            ++m_p;

            if (!pszAttrName) {
                pszAttrName = Intern(pAttrName, nAttrName);
                if (!pszAttrName)
                    return false;
            }
            if (!bPredicted)
                m_names.push_back(SName{pszAttrName, nAttrName});
            ++nCount;
            if (m_pHeld) {
                m_pHeld->AddParsed(pElement, pszAttrName, nAttrName, reinterpret_cast<const char*>(pText), nText);
                continue;
            }

            auto* pAttr = static_cast<xmlAttr*>(xmlMalloc(sizeof(xmlAttr)));
            if (!pAttr)
                return false;
            std::memset(pAttr, 0, sizeof(xmlAttr));
            pAttr->type = XML_ATTRIBUTE_NODE;
            pAttr->name = pszAttrName;
            pAttr->parent = pElement;
            pAttr->doc = m_pDoc;
            if (pLast) {
                pLast->next = pAttr;
                pAttr->prev = pLast;
            } else {
                pElement->properties = pAttr;
            }
            pLast = pAttr;
            xmlNode* pValueNode = NewText(pText, nText);
            if (!pValueNode)
                return false;
            pValueNode->parent = reinterpret_cast<xmlNode*>(pAttr);
            pAttr->children = pAttr->last = pValueNode;
        }
        pElement->line = static_cast<unsigned short>(m_nLine < 65535 ? m_nLine : 65535);
        if (!bPredicted) {
            if (HasRepeatedName())
                return false;
            predicted = m_names;
        }
        if (*m_p == '/') {
            m_p += 2;
        } else {
            ++m_p;
            m_open.push_back(SOpen{pElement, pName, nName});
        }
        return true;
    }

    // Reads ' name="value"' at m_p when name is the expected one and the value holds only
    // bytes that stand for themselves, into the held-back attributes of the element being
    // read; else false with nothing changed.
    bool QuickAttribute(xmlNode* pElement, const SName& expected)
    {
        const unsigned char* p = m_p;
        const unsigned char* const pEnd = m_pEnd;
        const size_t nName = expected.nSize;
        if (size_t(pEnd - p) <= nName + 3 || *p != ' ' || !SameBytes(p + 1, expected.psz, nName) ||
            p[nName + 1] != '=' || p[nName + 2] != '"')
            return false;
        const unsigned char* const pValue = p + nName + 3;
        const unsigned char* q = SkipPlainInDouble(pValue, pEnd);
        if (q >= pEnd || *q != '"' || size_t(q - pValue) > kMaxText)
            return false;
        m_pHeld->AddParsed(pElement, expected.psz, nName, reinterpret_cast<const char*>(pValue), size_t(q - pValue));
        m_p = q + 1;
        return true;
    }

    // The first byte from p on that does not stand for itself in a double-quoted value
    // (g_tables.valueInDouble), or pEnd.
    static const unsigned char* SkipPlainInDouble(const unsigned char* p, const unsigned char* pEnd)
    {
#ifdef __SSE2__
        // Sixteen at a time: '"', '<', '&', and below 0x20 or from 0x80 on (negative as signed).
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i less = _mm_set1_epi8('<');
        const __m128i amp = _mm_set1_epi8('&');
        const __m128i space = _mm_set1_epi8(0x20);
        while (pEnd - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, less)),
                                              _mm_or_si128(_mm_cmpeq_epi8(bytes, amp), _mm_cmplt_epi8(bytes, space)));
            const int nMask = _mm_movemask_epi8(stop);
            if (nMask != 0)
                return p + __builtin_ctz(unsigned(nMask));
            p += 16;
        }
#endif
        while (p < pEnd && g_tables.valueInDouble[*p])
            ++p;
        return p;
    }

    // n bytes alike; both have n bytes to read.
    static bool SameBytes(const unsigned char* a, const unsigned char* b, size_t n)
    {
        const auto load8 = [](const unsigned char* p) {
            uint64_t n8;
            std::memcpy(&n8, p, 8);
            return n8;
        };
        const auto load4 = [](const unsigned char* p) {
            uint32_t n4;
            std::memcpy(&n4, p, 4);
            return n4;
        };
        if (n >= 8 && n <= 16)
            return load8(a) == load8(b) && load8(a + n - 8) == load8(b + n - 8);
        if (n >= 4 && n < 8)
            return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
        return std::memcmp(a, b, n) == 0;
    }

    bool HasRepeatedName()
    {
        if (m_names.size() <= 32) {
            for (size_t i = 1; i < m_names.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if (m_names[i].psz == m_names[j].psz)
                        return true;
            return false;
        }
        m_sorted.clear();
        for (const SName& name : m_names)
            m_sorted.push_back(name.psz);
        std::sort(m_sorted.begin(), m_sorted.end());
        return std::adjacent_find(m_sorted.begin(), m_sorted.end()) != m_sorted.end();
    }

    bool EndTag()
    {
        m_p += 2;
        if (m_bPart && m_open.size() == 1)
            return OuterEndTag();
        const SOpen& open = m_open.back();
        if (size_t(m_pEnd - m_p) < open.nName || std::memcmp(m_p, open.pName, open.nName) != 0)
            return false;
        m_p += open.nName;
        if (m_p < m_pEnd && IsNameChar(*m_p))
            return false;
        SkipBlanks();
        if (m_p >= m_pEnd || *m_p != '>')
            return false;
        ++m_p;
        m_open.pop_back();
        return true;
    }

    // In a part, the end tag of an element open before it: its name is checked when the part
    // is joined; what follows goes below a new stand-in, for that element's parent.
    bool OuterEndTag()
    {
        const unsigned char* pName;
        size_t nName;
        if (!Name(pName, nName))
            return false;
        SkipBlanks();
        if (m_p >= m_pEnd || *m_p != '>')
            return false;
        ++m_p;
        m_closed.push_back(SName{pName, nName});
        m_open.back().pElement = NewStandIn();
        return true;
    }

    xmlNode* NewStandIn()
    {
        xmlNode& standIn = m_standIns.emplace_back();
        std::memset(&standIn, 0, sizeof standIn);
        standIn.type = XML_ELEMENT_NODE;
        return &standIn;
    }

    bool CData()
    {
        static const char kOpen[] = "<![CDATA[";
        constexpr size_t nOpen = sizeof kOpen - 1;
        xmlNode* pParent = m_open.back().pElement;
        // libxml2 joins a section to one right before it; left to libxml2.
        if (size_t(m_pEnd - m_p) < nOpen || std::memcmp(m_p, kOpen, nOpen) != 0 ||
            (pParent->last && pParent->last->type == XML_CDATA_SECTION_NODE))
            return false;
        m_p += nOpen;
        SValueScan scan = BeginValue();
        for (;;) {
            if (m_p >= m_pEnd)
                return false;
            const unsigned char ch = *m_p;
            if (ch == ']' && At(1) == ']' && At(2) == '>')
                break;
            if (ch >= 0x20 && ch < 0x80) {
                ++m_p;
            } else if (ch == '\t') {
                ++m_p;
            } else if (ch == '\n') {
                ++m_nLine;
                ++m_p;
            } else if (ch == '\r') {
                CarriageReturn(scan);
            } else if (ch >= 0x80) {
                if (!MultiByte())
                    return false;
            } else {
                return false;
            }
        }
        const unsigned char* pText;
        size_t nText;
        if (!EndValue(scan, pText, nText))
            return false;
        m_p += 3;
        xmlNode* pNode = xmlNewCDataBlock(m_pDoc, pText, int(nText));
        if (!pNode)
            return false;
        Link(pParent, pNode);
        return true;
    }

    // Character data up to the next markup, as one text node.
    bool Text()
    {
        // Without kept blanks libxml2 drops white space by rules of its own; a text that
        // starts with white space is left to it.
        if (!m_bKeepBlanks && IsBlank(*m_p))
            return false;
        SValueScan scan = BeginValue();
        for (;;) {
            const unsigned char* p = m_p;
            const unsigned char* const pEnd = m_pEnd;
            while (p < pEnd && g_tables.text[*p])
                ++p;
            m_p = p;
            if (p >= pEnd)
                return false;
            const unsigned char ch = *p;
            if (ch == '<') {
                break;
            } else if (ch == '\n') {
                ++m_nLine;
                ++m_p;
            } else if (ch == ']') {
                if (At(1) == ']' && At(2) == '>')
                    return false;
                ++m_p;
            } else if (ch == '\r') {
                CarriageReturn(scan);
            } else if (ch == '&') {
                if (!ReferenceIn(scan))
                    return false;
            } else if (ch >= 0x80) {
                if (!MultiByte())
                    return false;
            } else {
                return false;
            }
        }
        const unsigned char* pText;
        size_t nText;
        if (!EndValue(scan, pText, nText))
            return false;
        xmlNode* pNode = NewText(pText, nText);
        if (!pNode)
            return false;
        pNode->line = static_cast<unsigned short>(m_nLine < 65535 ? m_nLine : 65535);
        Link(m_open.back().pElement, pNode);
        return true;
    }

    xmlDoc* m_pDoc;
    xmlDict* m_pDict;
    CXmlDeferredAttributes* m_pHeld;
    const unsigned char* m_p;
    const unsigned char* m_pEnd;
    bool m_bKeepBlanks;
    unsigned m_nLine = 1;
    std::mutex* m_pDictLock;
    // A part: its nodes below stand-ins, the end tags of elements open before it, and the
    // elements open, counted from its start (less those closed), at its deepest start tag.
    bool m_bPart = false;
    std::deque<xmlNode> m_standIns;
    std::vector<SName> m_closed;
    int m_nDeepest = 0;
    std::unordered_map<std::string_view, const xmlChar*> m_interned;
    std::vector<SOpen> m_open;
    std::string m_value;
    std::vector<SName> m_names;
    std::vector<const xmlChar*> m_sorted;
    std::unordered_map<const xmlChar*, std::vector<SName>> m_predicted;
    std::array<SElementName, 64> m_elementNames{};
};

// Documents from this size on are built on several threads, in at most this many parts (0:
// one for each processor, up to kMostParts).
std::atomic<size_t> g_nParallelSize{size_t(1) << 20};
std::atomic<size_t> g_nParallelParts{0};
std::atomic<size_t> g_nParallelBuilds{0};
std::atomic<size_t> g_nArrivingBuilds{0};
constexpr size_t kMostParts = 4;
// Parts of a document that arrives start one after the other as their bytes come, so only
// a few read at once however many there are; more of them leave less for after the last byte.
constexpr size_t kMostArrivingParts = 8;

size_t PartCount(size_t nMost = kMostParts)
{
    static const size_t s_nProcessors = std::thread::hardware_concurrency();
    const size_t nParts = g_nParallelParts.load();
    return nParts != 0 ? nParts : std::clamp<size_t>(s_nProcessors, 1, nMost);
}

// The CDATA section that p is likely in: one opening in the 64 kB before p, not closed before
// p; else null.
const unsigned char* OpenCData(const unsigned char* pFrom, const unsigned char* p, const unsigned char* pEnd)
{
    static const char kOpen[] = "<![CDATA[";
    constexpr size_t nOpen = sizeof kOpen - 1;
    const unsigned char* const pLimit = std::max(pFrom, p - std::min<ptrdiff_t>(p - pFrom, 65536));
    for (const unsigned char* q = p; q > pLimit;) {
        const void* pLess = memrchr(pLimit, '<', size_t(q - pLimit));
        if (!pLess)
            return nullptr;
        q = static_cast<const unsigned char*>(pLess);
        if (size_t(pEnd - q) >= nOpen && std::memcmp(q, kOpen, nOpen) == 0)
            return q + nOpen < p && memmem(q + nOpen, size_t(p - q - nOpen), "]]>", 3) ? nullptr : q + nOpen;
    }
    return nullptr;
}

// Where the parts after the first start: the first start tag from each equal share of the
// bytes between the root's start tag and its end tag (pRootEnd) on; fewer when shares hold
// none. A share that starts inside a CDATA section gives a wrong guess, which the joining
// finds.
std::vector<const unsigned char*> PartStarts(const unsigned char* pRoot, const unsigned char* pRootEnd, size_t nParts)
{
    std::vector<const unsigned char*> starts;
    const size_t nBytes = size_t(pRootEnd - pRoot);
    const unsigned char* p = pRoot + 1;
    for (size_t i = 1; i < nParts; ++i) {
        const unsigned char* pShare = pRoot + nBytes / nParts * i;
        if (pShare > p) {
            p = pShare;
            if (const unsigned char* pSection = OpenCData(pRoot, p, pRootEnd)) {
                const void* pClose = memmem(pSection, size_t(pRootEnd - pSection), "]]>", 3);
                p = pClose ? static_cast<const unsigned char*>(pClose) + 3 : pRootEnd;
            }
        }
        while (p < pRootEnd) {
            const void* pFound = std::memchr(p, '<', size_t(pRootEnd - p));
            if (!pFound)
                return starts;
            p = static_cast<const unsigned char*>(pFound);
            if (IsNameStart(p[1]))
                break;
            // A CDATA section's '<' bytes are no markup.
            const void* pClose = p[1] == '!' ? memmem(p, size_t(pRootEnd - p), "]]>", 3) : nullptr;
            p = pClose ? static_cast<const unsigned char*>(pClose) + 3 : p + 1;
        }
        if (p >= pRootEnd)
            break;
        starts.push_back(p++);
    }
    return starts;
}

// The tree built in parts on several threads: the calling thread reads from the root's start
// tag to the second part, a thread each the further parts up to the root's end tag, and the
// calling thread joins them in order and reads the root's end tag. Each part counts its line
// breaks first, for the lines of the parts after it. False, with parts of the tree left in
// pDoc, when the parts do not join as the serial build reads the bytes; it then decides.
bool BuildInParallel(xmlDoc* pDoc, const char* pData, size_t nSize, size_t nRoot, bool bKeepBlanks,
                     CXmlDeferredAttributes* pHeld, size_t nParts)
{
    const auto* pBytes = reinterpret_cast<const unsigned char*>(pData);
    // The root's end tag: the last markup.
    const void* pLast = memrchr(pData, '<', nSize);
    const auto* pRootEnd = static_cast<const unsigned char*>(pLast);
    if (!pRootEnd || pRootEnd + 1 >= pBytes + nSize || pRootEnd[1] != '/' || pRootEnd <= pBytes + nRoot)
        return false;
    const std::vector<const unsigned char*> starts = PartStarts(pBytes + nRoot, pRootEnd, nParts);
    if (starts.empty())
        return false;
    // The bounds of the parts: from the document's start, each part's start, the root's end tag.
    std::vector<const unsigned char*> bounds{pBytes};
    bounds.insert(bounds.end(), starts.begin(), starts.end());
    bounds.push_back(pRootEnd);
    const size_t nCount = starts.size() + 1;
    std::vector<unsigned> lines(nCount, 0);
    std::vector<std::unique_ptr<CXmlDeferredAttributes>> stores(nCount);
    std::vector<std::unique_ptr<CBuilder>> parts(nCount);
    std::vector<char> built(nCount, 0);
    std::mutex dictLock;
    std::latch counted{std::ptrdiff_t(nCount)};
    // Set by the first part that fails, which fails them all.
    std::atomic<bool> bGiveUp{false};
    const auto lineAt = [&](size_t nPart) {
        counted.wait();
        unsigned nLine = 1;
        for (size_t i = 0; i < nPart; ++i)
            nLine += lines[i];
        return nLine;
    };
    const auto buildPart = [&](size_t nPart) {
        lines[nPart] = CBuilder::CountLines(bounds[nPart], bounds[nPart + 1]);
        counted.count_down();
        const unsigned nLine = lineAt(nPart);
        try {
            parts[nPart] = std::make_unique<CBuilder>(pDoc, reinterpret_cast<const char*>(bounds[nPart]), pData + nSize,
                                                      nLine, bKeepBlanks, stores[nPart].get(), &dictLock);
            built[nPart] = parts[nPart]->RunPart(bounds[nPart + 1], bGiveUp);
        } catch (...) {
            built[nPart] = 0;
        }
        if (!built[nPart])
            bGiveUp = true;
    };
    for (size_t i = 1; i < nCount; ++i)
        if (pHeld)
            stores[i] = std::make_unique<CXmlDeferredAttributes>();
    CBuilder builder(pDoc, pData, nSize, nRoot, bKeepBlanks, pHeld, &dictLock);
    std::vector<std::thread> threads;
    threads.reserve(nCount - 1);
    bool bBuilt = true;
    try {
        for (size_t i = 1; i < nCount; ++i)
            threads.emplace_back(buildPart, i);
    } catch (...) {
        // The parts without a thread count as not built; their counts are given for them.
        for (size_t i = threads.size() + 1; i < nCount; ++i)
            counted.count_down();
        bBuilt = false;
    }
    lines[0] = CBuilder::CountLines(bounds[0], bounds[1]);
    counted.count_down();
    try {
        bBuilt = bBuilt && builder.RunTo(bounds[1]);
    } catch (...) {
        bBuilt = false;
    }
    if (!bBuilt)
        bGiveUp = true;
    for (std::thread& thread : threads)
        thread.join();
    try {
        for (size_t i = 1; i < nCount && bBuilt; ++i)
            bBuilt = built[i] && builder.Join(*parts[i]);
        if (bBuilt) {
            builder.MoveTo(pRootEnd, lineAt(nCount), pBytes + nSize);
            bBuilt = builder.Finish();
        }
    } catch (...) {
        bBuilt = false;
    }
    for (const auto& pPart : parts)
        if (pPart)
            pPart->FreeStandIns();
    return bBuilt;
}

// The parallel build of a document whose bytes still arrive (see BuildInParallel): part k's
// start is found by its own thread, after part k - 1's, as soon as the bytes around its
// share have come; the part reads when all its bytes are there. Its line is part k - 1's
// plus that part's line breaks. The calling thread reads the first part and joins the others
// in order as they end; the root's end tag waits for the whole document. A part that fails,
// bytes that never come or are not accepted fail the build.
class CArrivingBuild
{
public:
    CArrivingBuild(const char* pData, size_t nSize, size_t nRoot, size_t nParts, const SXmlArrival& arrival)
        : m_pBytes(reinterpret_cast<const unsigned char*>(pData)), m_nSize(nSize), m_pRoot(m_pBytes + nRoot),
          m_nParts(nParts), m_arrival(arrival), m_starts(nParts + 1, nullptr), m_startKnown(nParts + 1, 0),
          m_lines(nParts + 1, 1), m_lineKnown(nParts + 1, 0)
    {
        m_starts[0] = m_pBytes;
        m_startKnown[0] = 1;
        m_startKnown[nParts] = 1;
        m_lineKnown[0] = 1;
    }

    const unsigned char* End() const { return m_pBytes + m_nSize; }
    bool GivenUp() const { return m_bGiveUp.load(); }
    const std::atomic<bool>& GiveUpFlag() const { return m_bGiveUp; }

    void GiveUp()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_bGiveUp = true;
        }
        m_changed.notify_all();
    }

    // Waits for the first nBytes; gives up when they do not come.
    bool Arrived(size_t nBytes)
    {
        if (!GivenUp() && m_arrival.wait(std::min(nBytes, m_nSize)))
            return true;
        GiveUp();
        return false;
    }

    bool Accepted(const unsigned char* p, const unsigned char* pEnd)
    {
        if (!m_arrival.accept || m_arrival.accept(reinterpret_cast<const char*>(p), size_t(pEnd - p)))
            return true;
        GiveUp();
        return false;
    }

    // Part nPart's start once known (null: no such part); false when the build gave up.
    bool Start(size_t nPart, const unsigned char*& pStart)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&]() { return m_bGiveUp.load() || m_startKnown[nPart]; });
        pStart = m_starts[nPart];
        return !m_bGiveUp.load();
    }

    // The line part nPart starts on once known; false when the build gave up.
    bool Line(size_t nPart, unsigned& nLine)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&]() { return m_bGiveUp.load() || m_lineKnown[nPart]; });
        nLine = m_lines[nPart];
        return !m_bGiveUp.load();
    }

    void SetLine(size_t nPart, unsigned nLine)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_lines[nPart] = nLine;
            m_lineKnown[nPart] = 1;
        }
        m_changed.notify_all();
    }

    // Finds part nPart's start (1 <= nPart < the part count) as PartStarts does: the first
    // start tag from its share on, past the part before's start; null when none follows.
    void FindStart(size_t nPart)
    {
        const unsigned char* p = nullptr;
        if (!Start(nPart - 1, p))
            return;
        if (p) {
            const unsigned char* const pShare = m_pRoot + (m_nSize - size_t(m_pRoot - m_pBytes)) / m_nParts * nPart;
            p = std::max(p + 1, m_pRoot + 1);
            const unsigned char* pBound = p;
            if (!Grow(std::max(p, pShare), pBound))
                return;
            if (pShare > p) {
                p = pShare;
                if (const unsigned char* pSection = OpenCData(m_pRoot, p, pBound)) {
                    // Each search goes on where the last one stopped (a "]]>" may straddle it).
                    const unsigned char* pFrom = pSection;
                    const void* pClose;
                    while (!(pClose = memmem(pFrom, size_t(pBound - pFrom), "]]>", 3)) && pBound < End()) {
                        pFrom = std::max(pSection, pBound - 2);
                        if (!Grow(pBound, pBound))
                            return;
                    }
                    p = pClose ? static_cast<const unsigned char*>(pClose) + 3 : End();
                }
            }
            const unsigned char* pScan = nullptr;
            while (!NextStartTag(p, pScan, pBound))
                if (!Grow(pBound, pBound))
                    return;
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_starts[nPart] = p;
            m_startKnown[nPart] = 1;
        }
        m_changed.notify_all();
    }

    // The root's end tag, once the whole document is there: the last markup; null when it
    // is no end tag after the root's start tag.
    const unsigned char* RootEnd()
    {
        if (!Arrived(m_nSize))
            return nullptr;
        const auto* pRootEnd = static_cast<const unsigned char*>(memrchr(m_pBytes, '<', m_nSize));
        if (!pRootEnd || pRootEnd + 1 >= End() || pRootEnd[1] != '/' || pRootEnd <= m_pRoot)
            return nullptr;
        return pRootEnd;
    }

    // Where a part ending at pStop may read up to: a few bytes past it, for the look at the
    // markup there; waited for.
    const unsigned char* ReadEnd(const unsigned char* pStop)
    {
        const size_t nEnd = std::min(m_nSize, size_t(pStop - m_pBytes) + 16);
        return Arrived(nEnd) ? m_pBytes + nEnd : nullptr;
    }

private:
    // Waits for the bytes from pFrom on a step further than pBound (to the end at most).
    bool Grow(const unsigned char* pFrom, const unsigned char*& pBound)
    {
        constexpr size_t kStep = 64 * 1024;
        const size_t nWant = std::min(m_nSize, size_t(std::max(pFrom, pBound) - m_pBytes) + kStep);
        if (!Arrived(nWant))
            return false;
        pBound = m_pBytes + nWant;
        return true;
    }

    // From p on, the next start tag before pBound that is not in a CDATA section: true with p
    // at it (or, when pBound is the end and none is there, at the end); false when it needs
    // bytes from pBound on, with p where to go on from and, in a CDATA section at p, pScan
    // where the search for its end goes on (null: from p).
    bool NextStartTag(const unsigned char*& p, const unsigned char*& pScan, const unsigned char* pBound) const
    {
        const bool bAll = pBound == End();
        while (p < pBound) {
            const void* pFound = std::memchr(p, '<', size_t(pBound - p));
            if (!pFound) {
                p = pBound;
                break;
            }
            p = static_cast<const unsigned char*>(pFound);
            if (p + 1 >= pBound)
                break;
            if (IsNameStart(p[1]))
                return true;
            // A CDATA section's '<' bytes are no markup.
            const unsigned char* pFrom = pScan ? pScan : p;
            const void* pClose = p[1] == '!' ? memmem(pFrom, size_t(pBound - pFrom), "]]>", 3) : nullptr;
            if (!pClose && p[1] == '!' && !bAll) {
                pScan = std::max(p, pBound - 2);
                return false;
            }
            pScan = nullptr;
            p = pClose ? static_cast<const unsigned char*>(pClose) + 3 : p + 1;
        }
        if (!bAll)
            return false;
        p = nullptr;
        return true;
    }

    const unsigned char* const m_pBytes;
    const size_t m_nSize;
    const unsigned char* const m_pRoot;
    const size_t m_nParts;
    const SXmlArrival& m_arrival;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<bool> m_bGiveUp{false};
    // Each part's start (0: the document's start; the part count: none) and line, once known.
    std::vector<const unsigned char*> m_starts;
    std::vector<char> m_startKnown;
    std::vector<unsigned> m_lines;
    std::vector<char> m_lineKnown;
};

bool BuildArrivingInParallel(xmlDoc* pDoc, const char* pData, size_t nSize, size_t nRoot, bool bKeepBlanks,
                             CXmlDeferredAttributes* pHeld, size_t nParts, const SXmlArrival& arrival)
{
    CArrivingBuild build(pData, nSize, nRoot, nParts, arrival);
    std::vector<std::unique_ptr<CXmlDeferredAttributes>> stores(nParts);
    std::vector<std::unique_ptr<CBuilder>> parts(nParts);
    // Per part: 0 failed, 1 built, 2 no such part.
    std::vector<char> built(nParts, 0);
    std::mutex dictLock;
    // Part nPart's start, lines and reading, up to the next part's start or the root's end.
    const auto readPart = [&](size_t nPart) {
        build.FindStart(nPart);
        const unsigned char* pStart = nullptr;
        const unsigned char* pNext = nullptr;
        if (!build.Start(nPart, pStart) || !pStart) {
            built[nPart] = 2;
            return false;
        }
        if (!build.Start(nPart + 1, pNext))
            return false;
        const unsigned char* pStop = pNext ? pNext : build.RootEnd();
        const unsigned char* pEnd = pNext ? build.ReadEnd(pNext) : build.End();
        unsigned nLine = 1;
        if (!pStop || pStop <= pStart || !pEnd || !build.Line(nPart, nLine))
            return false;
        build.SetLine(nPart + 1, nLine + CBuilder::CountLines(pStart, pStop));
        if (!build.Accepted(pStart, pStop))
            return false;
        parts[nPart] =
            std::make_unique<CBuilder>(pDoc, reinterpret_cast<const char*>(pStart), reinterpret_cast<const char*>(pEnd),
                                       nLine, bKeepBlanks, stores[nPart].get(), &dictLock);
        return parts[nPart]->RunPart(pStop, build.GiveUpFlag());
    };
    const auto runPart = [&](size_t nPart) {
        bool bBuilt = false;
        try {
            bBuilt = readPart(nPart);
        } catch (...) {
            bBuilt = false;
        }
        if (built[nPart] == 2)
            return;
        built[nPart] = bBuilt ? 1 : 0;
        if (!bBuilt)
            build.GiveUp();
    };
    for (size_t i = 1; i < nParts; ++i)
        if (pHeld)
            stores[i] = std::make_unique<CXmlDeferredAttributes>();
    std::vector<std::thread> threads;
    threads.reserve(nParts - 1);
    try {
        for (size_t i = 1; i < nParts; ++i)
            threads.emplace_back(runPart, i);
    } catch (...) {
        build.GiveUp();
    }
    bool bBuilt = false;
    std::unique_ptr<CBuilder> pBuilder;
    try {
        const unsigned char* pNext = nullptr;
        const unsigned char* pEnd = nullptr;
        if (build.Start(1, pNext) && pNext && (pEnd = build.ReadEnd(pNext))) {
            build.SetLine(1, 1 + CBuilder::CountLines(reinterpret_cast<const unsigned char*>(pData), pNext));
            pBuilder =
                std::make_unique<CBuilder>(pDoc, pData, size_t(pEnd - reinterpret_cast<const unsigned char*>(pData)),
                                           nRoot, bKeepBlanks, pHeld, &dictLock);
            bBuilt = build.Accepted(reinterpret_cast<const unsigned char*>(pData), pNext) && pBuilder->RunTo(pNext);
        }
    } catch (...) {
        bBuilt = false;
    }
    if (!bBuilt)
        build.GiveUp();
    // Each part joined once its thread has ended, while the later ones still read.
    size_t nCount = 1;
    for (size_t i = 1; i <= threads.size(); ++i) {
        threads[i - 1].join();
        if (!bBuilt || built[i] == 2)
            continue;
        try {
            bBuilt = built[i] == 1 && pBuilder->Join(*parts[i]);
        } catch (...) {
            bBuilt = false;
        }
        if (!bBuilt)
            build.GiveUp();
        ++nCount;
    }
    try {
        const unsigned char* pRootEnd = bBuilt ? build.RootEnd() : nullptr;
        unsigned nLine = 1;
        bBuilt = pRootEnd && build.Line(nCount, nLine) && build.Accepted(pRootEnd, build.End());
        if (bBuilt) {
            pBuilder->MoveTo(pRootEnd, nLine, build.End());
            bBuilt = pBuilder->Finish();
        }
    } catch (...) {
        bBuilt = false;
    }
    for (const auto& pPart : parts)
        if (pPart)
            pPart->FreeStandIns();
    return bBuilt;
}

void FreeTree(xmlDoc* pDoc)
{
    xmlNode* pChild = pDoc->children;
    pDoc->children = pDoc->last = nullptr;
    if (pChild)
        xmlFreeNodeList(pChild);
}

bool StartsWith(const char* p, const char* pEnd, const char* psz)
{
    const size_t n = std::strlen(psz);
    return size_t(pEnd - p) >= n && std::memcmp(p, psz, n) == 0;
}

// Runs a build in parts; when it does not succeed, what it built of the tree and its held
// attributes goes.
template <class Build>
bool BuildPartsOrClear(xmlDoc* pDoc, CXmlDeferredAttributes* pHeld, std::atomic<size_t>& nBuilds, Build build)
{
    bool bBuilt = false;
    try {
        bBuilt = build();
    } catch (...) {
        bBuilt = false;
    }
    if (bBuilt) {
        ++nBuilds;
        return true;
    }
    FreeTree(pDoc);
    if (pHeld)
        pHeld->Clear();
    return false;
}

} // namespace

bool CXmlPlainParser::FindRoot(const char* pData, size_t nSize, bool bAnyEncoding, size_t& nRoot)
{
    const char* p = pData;
    const char* pEnd = pData + nSize;
    if (StartsWith(p, pEnd, "\xEF\xBB\xBF"))
        p += 3;
    if (StartsWith(p, pEnd, "<?xml") && p + 5 < pEnd && IsBlank(static_cast<unsigned char>(p[5]))) {
        const char* pClose = static_cast<const char*>(memmem(p, size_t(pEnd - p), "?>", 2));
        if (!pClose)
            return false;
        // The pseudo-attributes: version, encoding, standalone, in that order, as libxml2
        // accepts them; only their plain forms are taken here.
        const char* q = p + 5;
        int nNext = 0; // 0 version, 1 encoding, 2 standalone: each at most once, in this order
        while (q < pClose) {
            while (q < pClose && IsBlank(static_cast<unsigned char>(*q)))
                ++q;
            if (q == pClose)
                break;
            const char* pName = q;
            while (q < pClose && ((*q >= 'a' && *q <= 'z')))
                ++q;
            const std::string name(pName, size_t(q - pName));
            if (q + 1 >= pClose || *q != '=' || (q[1] != '"' && q[1] != '\''))
                return false;
            const char chQuote = q[1];
            const char* pValue = q + 2;
            const char* pValueEnd = static_cast<const char*>(std::memchr(pValue, chQuote, size_t(pClose - pValue)));
            if (!pValueEnd)
                return false;
            const std::string value(pValue, size_t(pValueEnd - pValue));
            q = pValueEnd + 1;
            if (q < pClose && !IsBlank(static_cast<unsigned char>(*q)))
                return false;
            if (name == "version" && nNext == 0) {
                if (value != "1.0")
                    return false;
                nNext = 1;
            } else if (name == "encoding" && nNext == 1) {
                if (!bAnyEncoding && value != "UTF-8" && value != "utf-8")
                    return false;
                nNext = 2;
            } else if (name == "standalone" && nNext >= 1) {
                if (value != "yes" && value != "no")
                    return false;
                nNext = 3;
            } else {
                return false;
            }
        }
        if (nNext == 0)
            return false;
        p = pClose + 2;
    }
    while (p < pEnd && IsBlank(static_cast<unsigned char>(*p)))
        ++p;
    if (p + 1 >= pEnd || *p != '<' || !IsNameStart(static_cast<unsigned char>(p[1])))
        return false;
    nRoot = size_t(p - pData);
    return true;
}

bool CXmlPlainParser::Build(xmlDoc* pDoc, const char* pData, size_t nSize, size_t nRoot, bool bKeepBlanks,
                            CXmlDeferredAttributes* pHeld)
{
    if (!pDoc || pDoc->children || pDoc->intSubset || pDoc->extSubset || (pHeld && !pHeld->IsEmpty()))
        return false;
    const size_t nParts = PartCount();
    if (nSize >= g_nParallelSize.load() && pDoc->dict && nParts > 1 &&
        BuildPartsOrClear(pDoc, pHeld, g_nParallelBuilds,
                          [&] { return BuildInParallel(pDoc, pData, nSize, nRoot, bKeepBlanks, pHeld, nParts); }))
        return true;
    CBuilder builder(pDoc, pData, nSize, nRoot, bKeepBlanks, pHeld);
    bool bBuilt = false;
    try {
        bBuilt = builder.Run();
    } catch (...) {
        // Out of memory in the store: libxml2 tries, and reports it.
        bBuilt = false;
    }
    if (bBuilt)
        return true;
    FreeTree(pDoc);
    return false;
}

bool CXmlPlainParser::BuildArriving(xmlDoc* pDoc, const char* pData, size_t nSize, size_t nRoot, bool bKeepBlanks,
                                    CXmlDeferredAttributes* pHeld, const SXmlArrival& arrival)
{
    if (!pDoc || pDoc->children || pDoc->intSubset || pDoc->extSubset || (pHeld && !pHeld->IsEmpty()) || !pDoc->dict ||
        !arrival.wait || nRoot >= nSize)
        return false;
    const size_t nParts = PartCount(kMostArrivingParts);
    if (nSize < g_nParallelSize.load() || nParts < 2)
        return false;
    return BuildPartsOrClear(pDoc, pHeld, g_nArrivingBuilds, [&] {
        return BuildArrivingInParallel(pDoc, pData, nSize, nRoot, bKeepBlanks, pHeld, nParts, arrival);
    });
}

size_t CXmlPlainParser::ArrivingBuilds()
{
    return g_nArrivingBuilds.load();
}

void CXmlPlainParser::SetParallel(size_t nMinSize, size_t nParts)
{
    g_nParallelSize = nMinSize;
    g_nParallelParts = nParts;
}

size_t CXmlPlainParser::ParallelBuilds()
{
    return g_nParallelBuilds.load();
}
