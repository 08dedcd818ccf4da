#pragma once

// Internal to the XML layer: finding and appending the attributes of an element without
// walking its whole property list each time. Not included by any public header.
#include <QByteArray>
#include <QStringView>

#include <libxml/tree.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A qualified attribute name ("prefix:local" or "local") as NUL-terminated UTF-8, taken from
// a UTF-16 name or from bytes. A name that no attribute can carry (an embedded NUL, a lone
// surrogate) is not valid and matches nothing.
class CXmlAttributeName
{
public:
    explicit CXmlAttributeName(QStringView strName);
    CXmlAttributeName(const char* psz, size_t nSize);
    CXmlAttributeName(const CXmlAttributeName&) = delete;
    CXmlAttributeName& operator=(const CXmlAttributeName&) = delete;

    bool IsValid() const { return m_bValid; }
    const char* Get() const { return m_psz; }
    size_t Size() const { return m_nSize; }
    // Hash of the part after the last colon, which a namespace change leaves alone.
    uint32_t LocalHash() const;
    // True when the attribute's qualified name equals this name.
    bool Matches(const xmlAttr* pAttr) const;

private:
    void SetBytes(const char* psz, size_t nSize);

    const char* m_psz = "";
    size_t m_nSize = 0;
    bool m_bValid = true;
    mutable uint32_t m_nHash = 0;
    mutable bool m_bHashed = false;
    char m_buffer[96];
    QByteArray m_heap;
};

// The attribute lookups of one document for its most recently used elements. Per element:
// a cursor at the attribute found last (attributes are mostly read in the order they were
// written, so the next one is usually the cursor's successor), the last attribute (new ones
// are appended there), and for elements with many attributes a hash table over the local
// names. Every change of an element's attribute list goes through Append and Removed; an
// entry whose element no longer looks as remembered is rebuilt, and Clear forgets all when
// the tree is replaced. Like the rest of a document, not for use from two threads at once.
class CXmlAttributeIndex
{
public:
    // The element's first attribute of that name, or null. bReading: a read, which also looks
    // a few attributes back from the last found and further ahead.
    xmlAttr* Find(xmlNode* pElement, const CXmlAttributeName& name, bool bReading = false);
    // The attribute after the one found last (the first one at the start) when it has that
    // name, compared as it stands; else null, and Find decides.
    xmlAttr* FindNext(xmlNode* pElement, QStringView strName);
    // Links an attribute that belongs to no element after the element's last attribute.
    // The name (the attribute's own) must not be present on the element yet.
    void Append(xmlNode* pElement, xmlAttr* pAttr, const CXmlAttributeName& name);
    // Call after an attribute was taken out of the element.
    void Removed(const xmlNode* pElement);
    void Clear();

private:
    struct SSlot {
        xmlAttr* pAttr;
        uint32_t nHash;
    };
    struct SEntry {
        xmlNode* pElement = nullptr;
        xmlAttr* pFirst = nullptr;
        xmlAttr* pLast = nullptr;
        xmlAttr* pCursor = nullptr;
        size_t nCount = 0;
        // Steps spent looking far ahead.
        size_t nFarSteps = 0;
        bool bCounted = false;
        uint64_t nUse = 0;
        // Open addressing, a power of two in size; empty until built.
        std::vector<SSlot> table;
    };

    SEntry& EntryFor(xmlNode* pElement);
    static bool IsCurrent(const SEntry& entry, const xmlNode* pElement);
    static void Count(SEntry& entry);
    static void BuildTable(SEntry& entry);
    static void Insert(std::vector<SSlot>& table, xmlAttr* pAttr, uint32_t nHash);

    std::array<SEntry, 4> m_entries;
    uint64_t m_nUse = 0;
};
