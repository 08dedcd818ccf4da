#include "foundation/XmlAttributeIndex.h"

#include <libxml/dict.h>

#include <algorithm>
#include <cstring>

namespace
{
// Up to this many attributes an element is searched from its start; beyond, through a table.
constexpr size_t kLinearCount = 8;
// How far past the cursor a lookup looks before it searches the whole element.
constexpr int kAheadSteps = 12;
constexpr int kFarAheadSteps = 512;
// Steps an element's reads may spend that way before it gets its table after all.
constexpr size_t kFarBudget = 2048;

uint32_t HashBytes(const char* p, size_t n)
{
    uint32_t nHash = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        nHash ^= static_cast<unsigned char>(p[i]);
        nHash *= 16777619u;
    }
    return nHash;
}

// Hash of the part of a name after its last colon.
uint32_t LocalHashOf(const char* psz, size_t nSize)
{
    const char* pLocal = psz;
    for (size_t i = 0; i < nSize; ++i)
        if (psz[i] == ':')
            pLocal = psz + i + 1;
    return HashBytes(pLocal, nSize - size_t(pLocal - psz));
}

// True when the attribute's qualified name is the name: plain ASCII names only, which are
// compared without a conversion; any other name gives false.
bool HasPlainName(const xmlAttr* pAttr, QStringView strName)
{
    if ((pAttr->ns && pAttr->ns->prefix) || !pAttr->name)
        return false;
    const auto* pszName = reinterpret_cast<const unsigned char*>(pAttr->name);
    const qsizetype nSize = strName.size();
    for (qsizetype i = 0; i < nSize; ++i) {
        const char16_t ch = strName[i].unicode();
        if (ch == 0 || ch >= 0x80 || pszName[i] != ch)
            return false;
    }
    return pszName[nSize] == 0;
}

// False when no attribute of the document can have the name: every name in a document with
// a name dictionary is kept there (the parser, the layer's creation and import paths and
// libxml2's own put them there), so a name missing from it is on no element. A prefixed
// name is kept as its local part, or whole where no namespace binds the prefix.
bool MayBeInDocument(const xmlNode* pElement, const CXmlAttributeName& name)
{
    xmlDict* pDict = pElement->doc ? pElement->doc->dict : nullptr;
    if (!pDict)
        return true;
    const auto* pszName = reinterpret_cast<const xmlChar*>(name.Get());
    if (xmlDictExists(pDict, pszName, int(name.Size())))
        return true;
    // The local part may begin after any of the colons.
    for (size_t i = 0; i < name.Size(); ++i) {
        if (name.Get()[i] == ':' && xmlDictExists(pDict, pszName + i + 1, int(name.Size() - i - 1)))
            return true;
    }
    return false;
}

uint32_t LocalHashOf(const xmlAttr* pAttr)
{
    const char* pszName = reinterpret_cast<const char*>(pAttr->name ? pAttr->name : BAD_CAST "");
    return LocalHashOf(pszName, std::strlen(pszName));
}
} // namespace

CXmlAttributeName::CXmlAttributeName(QStringView strName)
{
    const qsizetype nSize = strName.size();
    if (nSize < qsizetype(sizeof m_buffer)) {
        bool bAscii = true;
        for (qsizetype i = 0; bAscii && i < nSize; ++i) {
            const char16_t ch = strName[i].unicode();
            bAscii = ch != 0 && ch < 0x80;
            m_buffer[i] = char(ch);
        }
        if (bAscii) {
            m_buffer[nSize] = 0;
            m_psz = m_buffer;
            m_nSize = size_t(nSize);
            return;
        }
    }
    if (!strName.isValidUtf16() || strName.contains(QChar(0))) {
        m_bValid = false;
        return;
    }
    m_heap = strName.toUtf8();
    m_psz = m_heap.constData();
    m_nSize = size_t(m_heap.size());
}

CXmlAttributeName::CXmlAttributeName(const char* psz, size_t nSize)
{
    if (std::memchr(psz, 0, nSize)) {
        m_bValid = false;
        return;
    }
    if (nSize < sizeof m_buffer) {
        std::memcpy(m_buffer, psz, nSize);
        m_buffer[nSize] = 0;
        m_psz = m_buffer;
    } else {
        m_heap = QByteArray(psz, qsizetype(nSize));
        m_psz = m_heap.constData();
    }
    m_nSize = nSize;
}

uint32_t CXmlAttributeName::LocalHash() const
{
    if (!m_bHashed) {
        m_nHash = LocalHashOf(m_psz, m_nSize);
        m_bHashed = true;
    }
    return m_nHash;
}

bool CXmlAttributeName::Matches(const xmlAttr* pAttr) const
{
    if (!m_bValid)
        return false;
    const char* pszName = reinterpret_cast<const char*>(pAttr->name ? pAttr->name : BAD_CAST "");
    if (pAttr->ns && pAttr->ns->prefix) {
        const char* pszPrefix = reinterpret_cast<const char*>(pAttr->ns->prefix);
        const size_t nPrefix = std::strlen(pszPrefix);
        return m_nSize > nPrefix && m_psz[nPrefix] == ':' && std::memcmp(m_psz, pszPrefix, nPrefix) == 0 &&
               std::strcmp(m_psz + nPrefix + 1, pszName) == 0;
    }
    return m_psz[0] == pszName[0] && std::strcmp(m_psz, pszName) == 0;
}

bool CXmlAttributeIndex::IsCurrent(const SEntry& entry, const xmlNode* pElement)
{
    if (entry.pElement != pElement || pElement->properties != entry.pFirst)
        return false;
    if (entry.pCursor && entry.pCursor->parent != pElement)
        return false;
    if (!entry.bCounted)
        return true;
    if (!entry.pLast)
        return pElement->properties == nullptr;
    return entry.pLast->next == nullptr && entry.pLast->parent == pElement;
}

CXmlAttributeIndex::SEntry& CXmlAttributeIndex::EntryFor(xmlNode* pElement)
{
    SEntry* pFree = &m_entries[0];
    for (SEntry& entry : m_entries) {
        if (entry.pElement == pElement) {
            if (IsCurrent(entry, pElement)) {
                entry.nUse = ++m_nUse;
                return entry;
            }
            pFree = &entry;
            break;
        }
        if (entry.nUse < pFree->nUse)
            pFree = &entry;
    }
    SEntry& entry = *pFree;
    entry.pElement = pElement;
    entry.pFirst = pElement->properties;
    entry.pLast = nullptr;
    entry.pCursor = nullptr;
    entry.nCount = 0;
    entry.nFarSteps = 0;
    entry.bCounted = false;
    entry.table.clear();
    entry.nUse = ++m_nUse;
    return entry;
}

void CXmlAttributeIndex::Count(SEntry& entry)
{
    if (entry.bCounted)
        return;
    size_t nCount = 0;
    xmlAttr* pLast = nullptr;
    for (xmlAttr* pAttr = entry.pElement->properties; pAttr; pAttr = pAttr->next) {
        pLast = pAttr;
        ++nCount;
    }
    entry.nCount = nCount;
    entry.pLast = pLast;
    entry.bCounted = true;
}

void CXmlAttributeIndex::Insert(std::vector<SSlot>& table, xmlAttr* pAttr, uint32_t nHash)
{
    const size_t nMask = table.size() - 1;
    size_t i = nHash & nMask;
    while (table[i].pAttr)
        i = (i + 1) & nMask;
    table[i] = SSlot{pAttr, nHash};
}

void CXmlAttributeIndex::BuildTable(SEntry& entry)
{
    Count(entry);
    size_t nSize = 64;
    while (nSize < 2 * (entry.nCount + 1))
        nSize *= 2;
    entry.table.assign(nSize, SSlot{nullptr, 0});
    // In list order: of two equal names the earlier one sits earlier on the probe chain.
    for (xmlAttr* pAttr = entry.pElement->properties; pAttr; pAttr = pAttr->next)
        Insert(entry.table, pAttr, LocalHashOf(pAttr));
}

xmlAttr* CXmlAttributeIndex::Find(xmlNode* pElement, const CXmlAttributeName& name, bool bReading)
{
    if (!name.IsValid())
        return nullptr;
    SEntry& entry = EntryFor(pElement);
    // The cursor and the few attributes after it: where reads in writing order find theirs.
    xmlAttr* pAttr = entry.pCursor ? entry.pCursor : pElement->properties;
    for (int nStep = 0; pAttr && nStep < kAheadSteps; pAttr = pAttr->next, ++nStep) {
        if (name.Matches(pAttr)) {
            entry.pCursor = pAttr;
            return pAttr;
        }
    }
    // And the few before it: a read slightly out of writing order.
    int nStep = 0;
    for (xmlAttr* pBefore = bReading && entry.pCursor ? entry.pCursor->prev : nullptr; pBefore && nStep < kAheadSteps;
         pBefore = pBefore->prev, ++nStep) {
        if (name.Matches(pBefore)) {
            entry.pCursor = pBefore;
            return pBefore;
        }
    }
    if (entry.table.empty()) {
        // An absent name is mostly one the document has nowhere: known without a walk.
        if (!MayBeInDocument(pElement, name))
            return nullptr;
        // A read that skips a stretch looks further on before the element gets its table.
        if (bReading && entry.nFarSteps < kFarBudget) {
            for (nStep = 0; pAttr && nStep < kFarAheadSteps; pAttr = pAttr->next, ++nStep) {
                if (name.Matches(pAttr)) {
                    entry.pCursor = pAttr;
                    entry.nFarSteps += size_t(nStep);
                    return pAttr;
                }
            }
            entry.nFarSteps += size_t(nStep);
        }
        Count(entry);
        if (entry.nCount <= kLinearCount) {
            for (pAttr = pElement->properties; pAttr; pAttr = pAttr->next) {
                if (name.Matches(pAttr)) {
                    entry.pCursor = pAttr;
                    return pAttr;
                }
            }
            return nullptr;
        }
        BuildTable(entry);
    }
    const size_t nMask = entry.table.size() - 1;
    const uint32_t nHash = name.LocalHash();
    for (size_t i = nHash & nMask; xmlAttr* pAttr = entry.table[i].pAttr; i = (i + 1) & nMask) {
        if (entry.table[i].nHash == nHash && name.Matches(pAttr)) {
            entry.pCursor = pAttr;
            return pAttr;
        }
    }
    return nullptr;
}

xmlAttr* CXmlAttributeIndex::FindNext(xmlNode* pElement, QStringView strName)
{
    SEntry& entry = EntryFor(pElement);
    xmlAttr* pNext = entry.pCursor ? entry.pCursor->next : pElement->properties;
    if (pNext && HasPlainName(pNext, strName)) {
        entry.pCursor = pNext;
        // The next read mostly wants the following attribute, and this one's value.
        if (pNext->next)
            __builtin_prefetch(pNext->next);
        if (pNext->children)
            __builtin_prefetch(pNext->children);
        return pNext;
    }
    return nullptr;
}

void CXmlAttributeIndex::Append(xmlNode* pElement, xmlAttr* pAttr, const CXmlAttributeName& name)
{
    SEntry& entry = EntryFor(pElement);
    Count(entry);
    pAttr->parent = pElement;
    pAttr->next = nullptr;
    pAttr->prev = entry.pLast;
    if (entry.pLast) {
        entry.pLast->next = pAttr;
    } else {
        pElement->properties = pAttr;
        entry.pFirst = pAttr;
    }
    entry.pLast = pAttr;
    entry.pCursor = pAttr;
    ++entry.nCount;
    if (!entry.table.empty()) {
        if (2 * (entry.nCount + 1) > entry.table.size())
            BuildTable(entry);
        else
            Insert(entry.table, pAttr, name.LocalHash());
    } else if (entry.nCount > kLinearCount) {
        BuildTable(entry);
    }
}

void CXmlAttributeIndex::Removed(const xmlNode* pElement)
{
    for (SEntry& entry : m_entries) {
        if (entry.pElement == pElement) {
            entry.pElement = nullptr;
            entry.table.clear();
        }
    }
}

void CXmlAttributeIndex::Clear()
{
    for (SEntry& entry : m_entries) {
        entry = SEntry();
    }
    m_nUse = 0;
}
