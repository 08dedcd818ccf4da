#pragma once

// Internal to the XML layer: the attributes that writers give to elements, held back in a
// compact store of their document instead of libxml2's attribute nodes (an attribute, its
// text node and a copy of the value, three allocations each). Not included by any public
// header.
//
// An element holds back attributes only while libxml2's list of its attributes is empty; its
// node's _private then points at its entry here. The document writer writes held-back
// attributes directly. Every other access to an element's attributes (lookups, removal,
// XPath, copies, libxml2's serializer) first moves them into libxml2's list, in the order
// they were first written, where they stay: Materialize for one element, MaterializeAll for
// the whole document. Like the rest of a document, not for use from two threads at once.
#include <QHash>
#include <QString>
#include <QStringView>

#include <libxml/tree.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

class CXmlDeferredAttributes
{
public:
    // One attribute; its value follows it in the store: UTF-8 that XML can carry, nSize bytes
    // and a NUL.
    struct SAttribute {
        SAttribute* pNext;
        // In the document's name dictionary.
        const xmlChar* pszName;
        uint32_t nSize;
        uint32_t nNameSize;

        const char* Value() const { return reinterpret_cast<const char*>(this + 1); }
        char* Value() { return reinterpret_cast<char*>(this + 1); }
    };

    CXmlDeferredAttributes() = default;
    CXmlDeferredAttributes(const CXmlDeferredAttributes&) = delete;
    CXmlDeferredAttributes& operator=(const CXmlDeferredAttributes&) = delete;

    // Sets or adds the attribute on the element and returns true, or returns false and
    // leaves everything as it was when the attribute has to go into libxml2's list: the
    // element already has attributes there, the name is not a plain name without prefix
    // (or is "xmlns"), the document has no name dictionary or has a DTD.
    bool Store(xmlNode* pElement, QStringView strName, const char* pValue, size_t nSize);
    // The element's held-back attributes in the order of first writing, or null.
    static const SAttribute* First(const xmlNode* pElement)
    {
        return pElement->type == XML_ELEMENT_NODE && pElement->_private
                   ? static_cast<const SElement*>(pElement->_private)->pFirst
                   : nullptr;
    }
    // The name from the document's dictionary when it is a plain name without prefix other
    // than "xmlns" (ASCII letters, digits, "_", "-", "." starting with a letter or "_"), else
    // null. Names met recently are found without converting them.
    const xmlChar* InternName(xmlDict* pDict, QStringView strName);
    // Appends an attribute that a parser read: the name is in the document's dictionary, a
    // plain name without prefix that the element does not have yet.
    void AddParsed(xmlNode* pElement, const xmlChar* pszName, size_t nNameSize, const char* pValue, size_t nSize)
    {
        auto* pEntry = static_cast<SElement*>(pElement->_private);
        if (!pEntry)
            pEntry = NewEntry(pElement);
        Append(*pEntry, NewAttribute(pszName, nNameSize, pValue, nSize));
    }
    // The held-back attribute of that name of an element that holds some, tried first after
    // the one read last; null when the element has no attribute of that name (its libxml2
    // list is empty while it holds).
    const SAttribute* FindToRead(const xmlNode* pElement, QStringView strName);
    // The same for a name given as its ASCII bytes, by the document's dictionary and the
    // element's table alone.
    const SAttribute* FindBytesToRead(const xmlNode* pElement, const char* pszName, size_t nSize);
    static bool Holds(const xmlNode* pElement)
    {
        return pElement->type == XML_ELEMENT_NODE && pElement->_private != nullptr;
    }
    // The number of held-back attributes of an element that holds some.
    static size_t Count(const xmlNode* pElement) { return static_cast<const SElement*>(pElement->_private)->nCount; }
    // Appends the element's held-back attributes to libxml2's list; false when it held none.
    bool Materialize(xmlNode* pElement);
    // Materializes every element of the document and frees the store.
    void MaterializeAll();
    bool IsEmpty() const { return m_nHolding == 0; }
    // Forgets everything without touching the nodes (their tree is being freed).
    void Clear();
    // Exchanges the contents with another store (one filled while its tree was built).
    void Swap(CXmlDeferredAttributes& other) noexcept;
    // Takes over the elements and attributes of another store of the same document (one
    // filled while a part of the tree was built), leaving it empty.
    void Adopt(CXmlDeferredAttributes& other);

private:
    struct SElement {
        xmlNode* pElement = nullptr;
        SAttribute* pFirst = nullptr;
        SAttribute* pLast = nullptr;
        // The attribute read last.
        SAttribute* pCursor = nullptr;
        size_t nCount = 0;
    };
    // Open addressing over the name pointers, a power of two in size, for one of the
    // elements with many attributes written last.
    struct STable {
        const SElement* pEntry = nullptr;
        std::vector<SAttribute*> slots;
        uint64_t nUse = 0;
    };
    // Hash and equality that let the name table be searched with a view.
    struct SViewHash {
        using is_transparent = void;
        size_t operator()(QStringView str) const { return qHash(str); }
    };
    struct SViewEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };

    SAttribute* Find(const SElement& entry, const xmlChar* pszName);
    void MoveToTree(xmlNode* pElement);
    STable* TableFor(const SElement& entry, bool bBuild);
    static void BuildTable(STable& table, const SElement& entry);
    static void AddToTable(std::vector<SAttribute*>& table, SAttribute* pAttr);
    void* Allocate(size_t nSize)
    {
        nSize = (nSize + 7) & ~size_t(7);
        if (nSize > m_nFree)
            return AllocateChunk(nSize);
        void* p = m_pFree;
        m_pFree += nSize;
        m_nFree -= nSize;
        return p;
    }
    // Allocate when the current chunk has no room.
    void* AllocateChunk(size_t nSize);
    void Release();
    SAttribute* NewAttribute(const xmlChar* pszName, size_t nNameSize, const char* pValue, size_t nSize)
    {
        static_assert(sizeof(SAttribute) % 8 == 0 && alignof(SAttribute) <= 8);
        auto* pAttr = static_cast<SAttribute*>(Allocate(sizeof(SAttribute) + nSize + 1));
        pAttr->pNext = nullptr;
        pAttr->pszName = pszName;
        pAttr->nSize = uint32_t(nSize);
        pAttr->nNameSize = uint32_t(nNameSize);
        if (nSize != 0)
            std::memcpy(pAttr->Value(), pValue, nSize);
        pAttr->Value()[nSize] = 0;
        return pAttr;
    }
    SElement* NewEntry(xmlNode* pElement);
    static void Append(SElement& entry, SAttribute* pAttr)
    {
        if (entry.pLast)
            entry.pLast->pNext = pAttr;
        else
            entry.pFirst = pAttr;
        entry.pLast = pAttr;
        ++entry.nCount;
    }
    void Replace(SElement& entry, SAttribute* pOld, SAttribute* pNew);

    std::deque<SElement> m_elements;
    // The entries of adopted stores, where their elements point.
    std::vector<std::unique_ptr<std::deque<SElement>>> m_adopted;
    // Elements that hold attributes now.
    size_t m_nHolding = 0;
    std::array<STable, 4> m_tables;
    uint64_t m_nTableUse = 0;
    // A block of the store.
    class CChunk
    {
    public:
        explicit CChunk(size_t nSize);
        ~CChunk();
        CChunk(const CChunk&) = delete;
        CChunk& operator=(const CChunk&) = delete;
        char* Data() const { return m_pData; }

    private:
        char* m_pData;
        size_t m_nSize;
    };
    static constexpr size_t kFirstChunk = size_t(32) << 10;
    static constexpr size_t kLastChunk = size_t(2) << 20;

    std::vector<std::unique_ptr<CChunk>> m_chunks;
    size_t m_nChunk = 0;
    char* m_pFree = nullptr;
    size_t m_nFree = 0;
    struct SLiteral {
        const QChar* pData = nullptr;
        qsizetype nSize = 0;
        const xmlChar* pszName = nullptr;
    };

    const xmlChar* InternByText(xmlDict* pDict, QStringView strName);

    // The names met so far (null for those the store does not take), and the recent ones
    // by their address, made on first use.
    static constexpr size_t kLiteralSlots = 4096;
    std::unordered_map<QString, const xmlChar*, SViewHash, SViewEqual> m_names;
    std::unique_ptr<SLiteral[]> m_literals;
};
