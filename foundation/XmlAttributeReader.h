#pragma once

// Reads the attributes of one element, one after another, with the results of the typed
// readers of XmlHelpers.h (GetAttributStringXML and the others; the same defaults, the same
// conversions, the same errors). For readers that take many attributes of an element in the
// order they were written: the attribute after the one read last is tried first, by its
// bytes, instead of being looked up by the document. Names are ASCII. The reader is valid
// while its element is not changed.
#include "foundation/XmlNode.h"

#include <QLatin1StringView>
#include <QString>

#include <cstdint>

class CXmlAttributeReader
{
public:
    explicit CXmlAttributeReader(const CXmlNode& element);
    CXmlAttributeReader(const CXmlAttributeReader&) = delete;
    CXmlAttributeReader& operator=(const CXmlAttributeReader&) = delete;

    // HasAttributXML.
    bool Has(QLatin1StringView strName);
    QString GetString(QLatin1StringView strName, const QString& strDefault = QString());
    // Whether GetString(strName) gives an empty text, without making it.
    bool IsBlank(QLatin1StringView strName);
    // How many of the names, from the first on, are blank (IsBlank) before one that is not.
    int CountBlank(const QLatin1StringView* pNames, int nCount);
    int GetInt(QLatin1StringView strName, int nDefault);
    int64_t GetInt64(QLatin1StringView strName, int64_t nDefault);
    // Has(strName), and then GetInt64(strName, 0) into nValue.
    bool TryGetInt64(QLatin1StringView strName, int64_t& nValue);
    bool GetBool(QLatin1StringView strName, bool bDefault);
    // Has(strName), and then GetBool(strName, false) into bValue.
    bool TryGetBool(QLatin1StringView strName, bool& bValue);
    double GetDouble(QLatin1StringView strName, double dDefault);
    int64_t GetDate(QLatin1StringView strName, int64_t tDefault);
    int64_t GetDateTime(QLatin1StringView strName, int64_t tDefault);
    // GetAttributXPathNumberXML: NaN when the element has no such attribute.
    double GetXPathNumber(QLatin1StringView strName);
    // False only when no attribute of the element has a name for which isMatch (name bytes,
    // size) holds; true when one has, or when the element's attributes are not held back (not
    // walked). One step per attribute: for a reader that would otherwise look for names that
    // are seldom there on a long element.
    bool MayHaveName(bool (*isMatch)(const char* pszName, size_t nSize)) const;

private:
    // The name as UTF-16 for the typed readers, which take elements that hold no attributes
    // back.
    class CWideName
    {
    public:
        explicit CWideName(QLatin1StringView strName);
        QStringView Get() const { return m_str; }

    private:
        char16_t m_buffer[64];
        QString m_heap;
        QStringView m_str;
    };

    // Reading under CXmlConcurrentReads: nothing shared of the document.
    void BeginConcurrentRead(const _xmlNode* pElement);
    // The held-back value of that name; null when the element has none of that name.
    const char* Find(QLatin1StringView strName, size_t& nSize);
    // IsBlank on the held-back store.
    bool IsHeldBlank(QLatin1StringView strName);
    // Find's search past the attribute after the one read last.
    const void* FindAway(QLatin1StringView strName) const;
    // Whether values are read from the held-back store (else through the typed readers).
    bool IsHeld() const { return m_pFirst != nullptr; }

    CXmlNode m_element;
    // The element's held-back attributes (CXmlDeferredAttributes::SAttribute): the first and
    // the one read last and the one after it.
    const void* m_pFirst = nullptr;
    const void* m_pLast = nullptr;
    const void* m_pNext = nullptr;
    // Whether the element holds so many attributes that a name not found next to the one read
    // last is looked up by the document instead of walked to.
    bool m_bLong = false;
};
