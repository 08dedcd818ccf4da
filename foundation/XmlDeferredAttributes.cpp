#include "foundation/XmlDeferredAttributes.h"

#include "foundation/XmlPrivate.h"

#include <libxml/dict.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
// Elements with more attributes than this find names through a table.
constexpr size_t kLinearSearch = 8;

size_t NameSlot(const xmlChar* pszName, size_t nMask)
{
    return size_t((reinterpret_cast<uintptr_t>(pszName) >> 3) * 0x9E3779B97F4A7C15ull >> 32) & nMask;
}

bool IsNameStart(char16_t ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

// ASCII letters, digits, "_", "-" and "." starting with a letter or "_": a valid name
// without a prefix.
bool IsPlainName(QStringView strName)
{
    if (strName.isEmpty() || !IsNameStart(strName[0].unicode()))
        return false;
    for (const QChar ch : strName) {
        const char16_t c = ch.unicode();
        if (!IsNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            return false;
    }
    return true;
}

// True when the UTF-16 name and the n bytes of a held name (ASCII) are the same characters.
// The last characters first: names of one element mostly differ at the end ("user_field_1",
// "user_field_2").
bool SameName(const char16_t* pName, const xmlChar* pszHeld, size_t n)
{
    if (n == 0)
        return true;
    if (pName[n - 1] != pszHeld[n - 1])
        return false;
    size_t i = 0;
#ifdef __SSE2__
    // Eight at a time: the bytes widened to 16 bits against the characters.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pszHeld + i));
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pName + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_unpacklo_epi8(bytes, zero), chars)) != 0xFFFF)
            return false;
    }
#endif
    for (; i < n; ++i)
        if (pName[i] != pszHeld[i])
            return false;
    return true;
}
} // namespace

const xmlChar* CXmlDeferredAttributes::InternName(xmlDict* pDict, QStringView strName)
{
    const qsizetype nSize = strName.size();
    if (!m_literals)
        m_literals = std::make_unique<SLiteral[]>(kLiteralSlots);
    // Names written from literals or kept strings come back at the same address: found by
    // the address and a comparison with the name, without hashing the text. Two ways per set,
    // the one used last first.
    SLiteral* pSet =
        &m_literals[2 * (size_t((reinterpret_cast<uintptr_t>(strName.data()) >> 1) * 0x9E3779B97F4A7C15ull >> 40) &
                         (kLiteralSlots / 2 - 1))];
    for (int nWay = 0; nWay < 2; ++nWay) {
        const SLiteral& literal = pSet[nWay];
        if (literal.pData == strName.data() && literal.nSize == nSize) {
            qsizetype i = 0;
            while (i < nSize && strName[i].unicode() == literal.pszName[i])
                ++i;
            if (i == nSize) {
                if (nWay == 1)
                    std::swap(pSet[0], pSet[1]);
                return pSet[0].pszName;
            }
        }
    }
    const xmlChar* pszName = InternByText(pDict, strName);
    if (pszName) {
        pSet[1] = pSet[0];
        pSet[0] = SLiteral{strName.data(), nSize, pszName};
    }
    return pszName;
}

const xmlChar* CXmlDeferredAttributes::InternByText(xmlDict* pDict, QStringView strName)
{
    const auto it = m_names.find(strName);
    if (it != m_names.end())
        return it->second;
    const qsizetype nSize = strName.size();
    const xmlChar* pszName = nullptr;
    if (IsPlainName(strName) && strName != u"xmlns" && nSize <= 1000) {
        char buffer[1024];
        for (qsizetype i = 0; i < nSize; ++i)
            buffer[i] = char(strName[i].unicode());
        pszName = xmlDictLookup(pDict, reinterpret_cast<const xmlChar*>(buffer), int(nSize));
        if (!pszName)
            ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while setting an attribute"));
    }
    // Bounded: a document that writes ever new names gets a fresh table now and then.
    if (m_names.size() >= 65536)
        m_names.clear();
    m_names.emplace(strName.toString(), pszName);
    return pszName;
}

namespace
{
// The largest chunks of stores freed lately, kept for the stores of the next documents: a
// large load fills tens of them, and memory given back and asked again has its pages mapped
// anew, one fault each, which costs a load more than reading its bytes. At most kKept
// (32 MB), for any thread.
class CChunkPool
{
public:
    char* Take()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_chunks.empty())
            return nullptr;
        char* pData = m_chunks.back();
        m_chunks.pop_back();
        return pData;
    }
    bool Keep(char* pData)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_chunks.size() >= kKept)
            return false;
        m_chunks.push_back(pData);
        return true;
    }

private:
    static constexpr size_t kKept = 16;
    std::mutex m_mutex;
    std::vector<char*> m_chunks;
};

// Never destroyed: stores may be freed while the program ends.
CChunkPool& ChunkPool()
{
    static CChunkPool* s_pPool = new CChunkPool;
    return *s_pPool;
}
} // namespace

CXmlDeferredAttributes::CChunk::CChunk(size_t nSize) : m_pData(nullptr), m_nSize(nSize)
{
    if (nSize == kLastChunk)
        m_pData = ChunkPool().Take();
    if (!m_pData)
        m_pData = static_cast<char*>(std::malloc(nSize));
    if (!m_pData)
        ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while setting an attribute"));
}

CXmlDeferredAttributes::CChunk::~CChunk()
{
    if (m_nSize != kLastChunk || !ChunkPool().Keep(m_pData))
        std::free(m_pData);
}

void* CXmlDeferredAttributes::AllocateChunk(size_t nSize)
{
    if (nSize > kFirstChunk / 4) {
        // A large value gets a chunk of its own; the current one stays in use.
        m_chunks.push_back(std::make_unique<CChunk>(nSize));
        return m_chunks.back()->Data();
    }
    // Chunks grow from small (most documents hold few attributes) to large.
    const size_t nChunk = m_chunks.empty() ? kFirstChunk : std::min(m_nChunk * 4, kLastChunk);
    m_chunks.push_back(std::make_unique<CChunk>(nChunk));
    m_nChunk = nChunk;
    m_pFree = m_chunks.back()->Data() + nSize;
    m_nFree = nChunk - nSize;
    return m_chunks.back()->Data();
}

// The entry of an element that holds no attribute yet.
CXmlDeferredAttributes::SElement* CXmlDeferredAttributes::NewEntry(xmlNode* pElement)
{
    SElement* pEntry = &m_elements.emplace_back();
    pEntry->pElement = pElement;
    pElement->_private = pEntry;
    ++m_nHolding;
    return pEntry;
}

// Puts a new copy of an attribute in the place of the old one.
void CXmlDeferredAttributes::Replace(SElement& entry, SAttribute* pOld, SAttribute* pNew)
{
    pNew->pNext = pOld->pNext;
    if (entry.pFirst == pOld) {
        entry.pFirst = pNew;
    } else {
        SAttribute* pBefore = entry.pFirst;
        while (pBefore->pNext != pOld)
            pBefore = pBefore->pNext;
        pBefore->pNext = pNew;
    }
    if (entry.pLast == pOld)
        entry.pLast = pNew;
    if (entry.pCursor == pOld)
        entry.pCursor = pNew;
    for (STable& table : m_tables)
        if (table.pEntry == &entry)
            std::replace(table.slots.begin(), table.slots.end(), pOld, pNew);
}

void CXmlDeferredAttributes::AddToTable(std::vector<SAttribute*>& table, SAttribute* pAttr)
{
    const size_t nMask = table.size() - 1;
    size_t i = NameSlot(pAttr->pszName, nMask);
    while (table[i])
        i = (i + 1) & nMask;
    table[i] = pAttr;
}

void CXmlDeferredAttributes::BuildTable(STable& table, const SElement& entry)
{
    size_t nSize = 32;
    while (nSize < entry.nCount * 2 + 2)
        nSize *= 2;
    table.pEntry = &entry;
    table.slots.assign(nSize, nullptr);
    for (SAttribute* pAttr = entry.pFirst; pAttr; pAttr = pAttr->pNext)
        AddToTable(table.slots, pAttr);
}

CXmlDeferredAttributes::STable* CXmlDeferredAttributes::TableFor(const SElement& entry, bool bBuild)
{
    STable* pOldest = &m_tables[0];
    for (STable& table : m_tables) {
        if (table.pEntry == &entry) {
            table.nUse = ++m_nTableUse;
            return &table;
        }
        if (table.nUse < pOldest->nUse)
            pOldest = &table;
    }
    if (!bBuild)
        return nullptr;
    BuildTable(*pOldest, entry);
    pOldest->nUse = ++m_nTableUse;
    return pOldest;
}

CXmlDeferredAttributes::SAttribute* CXmlDeferredAttributes::Find(const SElement& entry, const xmlChar* pszName)
{
    if (entry.nCount <= kLinearSearch) {
        for (SAttribute* pAttr = entry.pFirst; pAttr; pAttr = pAttr->pNext)
            if (pAttr->pszName == pszName)
                return pAttr;
        return nullptr;
    }
    const std::vector<SAttribute*>& slots = TableFor(entry, true)->slots;
    const size_t nMask = slots.size() - 1;
    for (size_t i = NameSlot(pszName, nMask); slots[i]; i = (i + 1) & nMask)
        if (slots[i]->pszName == pszName)
            return slots[i];
    return nullptr;
}

bool CXmlDeferredAttributes::Store(xmlNode* pElement, QStringView strName, const char* pValue, size_t nSize)
{
    xmlDoc* pDoc = pElement->doc;
    if (pElement->type != XML_ELEMENT_NODE || pElement->properties || !pDoc || !pDoc->dict || pDoc->intSubset ||
        pDoc->extSubset || nSize >= size_t(INT32_MAX))
        return false;
    const xmlChar* pszName = InternName(pDoc->dict, strName);
    if (!pszName)
        return false;
    auto* pEntry = static_cast<SElement*>(pElement->_private);
    if (!pEntry) {
        pEntry = NewEntry(pElement);
    } else if (SAttribute* pSame = Find(*pEntry, pszName)) {
        // The value in place when it fits in what the old one took, else a new copy.
        const size_t nRoom = ((sizeof(SAttribute) + pSame->nSize + 1 + 7) & ~size_t(7)) - sizeof(SAttribute);
        if (nSize + 1 <= nRoom) {
            if (nSize != 0)
                std::memmove(pSame->Value(), pValue, nSize);
            pSame->Value()[nSize] = 0;
            pSame->nSize = uint32_t(nSize);
        } else {
            Replace(*pEntry, pSame, NewAttribute(pszName, pSame->nNameSize, pValue, nSize));
        }
        return true;
    }
    SAttribute* pAttr = NewAttribute(pszName, size_t(strName.size()), pValue, nSize);
    Append(*pEntry, pAttr);
    // A table that an element outgrows is made anew when next searched.
    if (STable* pTable = pEntry->nCount > kLinearSearch ? TableFor(*pEntry, false) : nullptr) {
        if (pEntry->nCount * 2 + 2 > pTable->slots.size())
            BuildTable(*pTable, *pEntry);
        else
            AddToTable(pTable->slots, pAttr);
    }
    return true;
}

const CXmlDeferredAttributes::SAttribute* CXmlDeferredAttributes::FindToRead(const xmlNode* pElement,
                                                                             QStringView strName)
{
    auto* pEntry = static_cast<SElement*>(pElement->_private);
    const qsizetype nSize = strName.size();
    const char16_t* pName = strName.utf16();
    const auto isNamed = [pName, nSize](const SAttribute* pAttr) {
        return pAttr->nNameSize == size_t(nSize) && SameName(pName, pAttr->pszName, size_t(nSize));
    };
    // Reads mostly follow the writing order: the attribute after the one read last first,
    // then the one read last (read again), then a few further on (some skipped). Names are
    // distinct on an element, so the first one found is the one.
    SAttribute* pNext = pEntry->pCursor ? pEntry->pCursor->pNext : pEntry->pFirst;
    if (pNext && isNamed(pNext)) {
        pEntry->pCursor = pNext;
        return pNext;
    }
    if (pEntry->pCursor && isNamed(pEntry->pCursor))
        return pEntry->pCursor;
    constexpr int kLookAhead = 8;
    SAttribute* pAhead = pNext ? pNext->pNext : nullptr;
    for (int n = 0; pAhead && n < kLookAhead; ++n, pAhead = pAhead->pNext) {
        if (isNamed(pAhead)) {
            pEntry->pCursor = pAhead;
            return pAhead;
        }
    }
    // Held names are plain, and libxml2's list of a holding element is empty: any other name
    // is on no attribute of it.
    if (!IsPlainName(strName) || nSize > 1000)
        return nullptr;
    char buffer[1024];
    for (qsizetype i = 0; i < nSize; ++i)
        buffer[i] = char(strName[i].unicode());
    return FindBytesToRead(pElement, buffer, size_t(nSize));
}

const CXmlDeferredAttributes::SAttribute* CXmlDeferredAttributes::FindBytesToRead(const xmlNode* pElement,
                                                                                  const char* pszName, size_t nSize)
{
    auto* pEntry = static_cast<SElement*>(pElement->_private);
    // Every held name is in the document's dictionary: a name missing there is on no element.
    xmlDict* pDict = pElement->doc ? pElement->doc->dict : nullptr;
    if (!pDict || nSize > 1000)
        return nullptr;
    const xmlChar* pszInterned = xmlDictExists(pDict, reinterpret_cast<const xmlChar*>(pszName), int(nSize));
    if (!pszInterned)
        return nullptr;
    SAttribute* pAttr = Find(*pEntry, pszInterned);
    if (pAttr)
        pEntry->pCursor = pAttr;
    return pAttr;
}

bool CXmlDeferredAttributes::Materialize(xmlNode* pElement)
{
    if (!Holds(pElement))
        return false;
    MoveToTree(pElement);
    // The store empties when its last element is read: a document that writes and reads
    // in turns does not keep the memory of what it read.
    if (m_nHolding == 0)
        Release();
    return true;
}

void CXmlDeferredAttributes::MoveToTree(xmlNode* pElement)
{
    auto* pEntry = static_cast<SElement*>(pElement->_private);
    xmlAttr* pLast = pElement->properties;
    while (pLast && pLast->next)
        pLast = pLast->next;
    while (SAttribute* pHeld = pEntry->pFirst) {
        xmlAttr* pAttr = xmlNewDocProp(pElement->doc, pHeld->pszName, nullptr);
        xmlNode* pText = pAttr ? xmlNewDocTextLen(pElement->doc, reinterpret_cast<const xmlChar*>(pHeld->Value()),
                                                  static_cast<int>(pHeld->nSize))
                               : nullptr;
        if (!pText) {
            if (pAttr)
                xmlFreeProp(pAttr);
            ThrowXmlDomError(Com::E_OUTOFMEMORY, QStringLiteral("Out of memory while reading attributes"));
        }
        pText->parent = reinterpret_cast<xmlNode*>(pAttr);
        pAttr->children = pAttr->last = pText;
        pAttr->parent = pElement;
        pAttr->prev = pLast;
        if (pLast)
            pLast->next = pAttr;
        else
            pElement->properties = pAttr;
        pLast = pAttr;
        pEntry->pFirst = pHeld->pNext;
    }
    pElement->_private = nullptr;
    pEntry->pElement = nullptr;
    pEntry->pLast = nullptr;
    pEntry->pCursor = nullptr;
    pEntry->nCount = 0;
    --m_nHolding;
    for (STable& table : m_tables)
        if (table.pEntry == pEntry)
            table = STable{};
}

void CXmlDeferredAttributes::MaterializeAll()
{
    for (SElement& entry : m_elements)
        if (entry.pElement)
            MoveToTree(entry.pElement);
    for (const auto& pElements : m_adopted)
        for (SElement& entry : *pElements)
            if (entry.pElement)
                MoveToTree(entry.pElement);
    Release();
}

void CXmlDeferredAttributes::Adopt(CXmlDeferredAttributes& other)
{
    // A deque moved keeps its entries where they are.
    m_adopted.reserve(m_adopted.size() + other.m_adopted.size() + 1);
    m_adopted.push_back(std::make_unique<std::deque<SElement>>(std::move(other.m_elements)));
    for (auto& pElements : other.m_adopted)
        m_adopted.push_back(std::move(pElements));
    m_chunks.reserve(m_chunks.size() + other.m_chunks.size());
    for (auto& pChunk : other.m_chunks)
        m_chunks.push_back(std::move(pChunk));
    m_nHolding += other.m_nHolding;
    other.m_elements.clear();
    other.Release();
}

void CXmlDeferredAttributes::Release()
{
    m_elements.clear();
    m_adopted.clear();
    m_nHolding = 0;
    m_tables.fill(STable{});
    m_chunks.clear();
    m_pFree = nullptr;
    m_nFree = 0;
    m_nChunk = 0;
}

void CXmlDeferredAttributes::Swap(CXmlDeferredAttributes& other) noexcept
{
    std::swap(m_elements, other.m_elements);
    std::swap(m_adopted, other.m_adopted);
    std::swap(m_nHolding, other.m_nHolding);
    std::swap(m_tables, other.m_tables);
    std::swap(m_nTableUse, other.m_nTableUse);
    std::swap(m_chunks, other.m_chunks);
    std::swap(m_nChunk, other.m_nChunk);
    std::swap(m_pFree, other.m_pFree);
    std::swap(m_nFree, other.m_nFree);
    std::swap(m_names, other.m_names);
    std::swap(m_literals, other.m_literals);
}

void CXmlDeferredAttributes::Clear()
{
    Release();
    // A new dictionary may take the place of the old one.
    m_names.clear();
    m_literals.reset();
}
