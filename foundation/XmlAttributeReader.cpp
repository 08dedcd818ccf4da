#include "foundation/XmlAttributeReader.h"

#include "foundation/DateTimeText.h"
#include "foundation/XmlConcurrentReads.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlPrivate.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace
{
using SAttribute = CXmlDeferredAttributes::SAttribute;

// Asked for every attribute read, mostly of the attribute right after the one read last.
[[gnu::always_inline]] inline bool IsNamed(const SAttribute* pAttr, QLatin1StringView strName)
{
    const size_t n = size_t(strName.size());
    if (pAttr->nNameSize != n)
        return false;
    const auto* a = reinterpret_cast<const unsigned char*>(pAttr->pszName);
    const auto* b = reinterpret_cast<const unsigned char*>(strName.data());
    // Most names are 8 to 16 bytes: two overlapping words; up to 32 bytes four, 4 to 7 bytes
    // two overlapping halves.
    const auto word = [](const unsigned char* p) {
        uint64_t nWord;
        std::memcpy(&nWord, p, 8);
        return nWord;
    };
    if (n >= 8 && n <= 16)
        return word(a) == word(b) && word(a + n - 8) == word(b + n - 8);
    if (n > 16 && n <= 32) {
        return word(a) == word(b) && word(a + 8) == word(b + 8) && word(a + n - 16) == word(b + n - 16) &&
               word(a + n - 8) == word(b + n - 8);
    }
    if (n >= 4 && n < 8) {
        uint32_t a0, a1, b0, b1;
        std::memcpy(&a0, a, 4);
        std::memcpy(&b0, b, 4);
        std::memcpy(&a1, a + n - 4, 4);
        std::memcpy(&b1, b + n - 4, 4);
        return a0 == b0 && a1 == b1;
    }
    return std::memcmp(a, b, n) == 0;
}

// A value of 1 to 15 digits after an optional '-' (nothing else), as libxml2's XPath number
// reading computes it: digit by digit, the sign applied last (so "-0" is -0.0); false for
// any other value.
[[gnu::always_inline]] inline bool ReadPlainInteger(const char* psz, size_t nSize, double& dNumber)
{
    const bool bNegative = nSize != 0 && psz[0] == '-';
    const size_t nFirst = bNegative ? 1 : 0;
    if (nSize <= nFirst || nSize - nFirst > 15)
        return false;
    double dValue = 0.0;
    for (size_t i = nFirst; i < nSize; ++i) {
        if (psz[i] < '0' || psz[i] > '9')
            return false;
        dValue = dValue * 10 + double(psz[i] - '0');
    }
    dNumber = bNegative ? -dValue : dValue;
    return true;
}

// A value of 1 to 18 digits after an optional '-' (nothing else), as XmlReadInteger reads it
// into [nMin, nMax] (nMin <= 0 <= nMax); false for any other value.
[[gnu::always_inline]] inline bool ReadPlainInteger(const char* psz, size_t nSize, int64_t nMin, int64_t nMax,
                                                    int64_t& nNumber)
{
    const bool bNegative = nSize != 0 && psz[0] == '-';
    const size_t nFirst = bNegative ? 1 : 0;
    if (nSize <= nFirst || nSize - nFirst > 18)
        return false;
    int64_t nValue = 0;
    for (size_t i = nFirst; i < nSize; ++i) {
        const unsigned nDigit = unsigned(static_cast<unsigned char>(psz[i])) - unsigned('0');
        if (nDigit > 9)
            return false;
        nValue = nValue * 10 + int64_t(nDigit);
    }
    nNumber = bNegative ? std::max(-nValue, nMin) : std::min(nValue, nMax);
    return true;
}

// A held value as the typed readers read it, plain digits directly.
[[gnu::always_inline]] inline int ReadHeldInt32(const char* psz, size_t nSize)
{
    int64_t nNumber = 0;
    return ReadPlainInteger(psz, nSize, INT32_MIN, INT32_MAX, nNumber) ? int(nNumber) : XmlReadInt32(psz);
}

[[gnu::always_inline]] inline int64_t ReadHeldInt64(const char* psz, size_t nSize)
{
    int64_t nNumber = 0;
    return ReadPlainInteger(psz, nSize, INT64_MIN, INT64_MAX, nNumber) ? nNumber
                                                                       : XmlReadInteger(psz, INT64_MIN, INT64_MAX);
}

// The date parser on the value's trimmed text (XmlTrimmedText), tDefault for an empty one.
// The parser takes the bytes: a date text is ASCII, and any other text is none in either
// encoding.
int64_t ParseTrimmed(const char* psz, size_t nSize, int64_t tDefault, qint64 (*parse)(QLatin1StringView))
{
    const size_t n = XmlTrimmedSize(psz, nSize);
    if (n == 0)
        return tDefault;
    return parse(QLatin1StringView(psz, qsizetype(n)));
}
} // namespace

CXmlAttributeReader::CWideName::CWideName(QLatin1StringView strName)
{
    if (strName.size() <= qsizetype(std::size(m_buffer))) {
        for (qsizetype i = 0; i < strName.size(); ++i)
            m_buffer[i] = char16_t(static_cast<unsigned char>(strName.data()[i]));
        m_str = QStringView(m_buffer, strName.size());
    } else {
        m_heap = QString(strName);
        m_str = m_heap;
    }
}

CXmlAttributeReader::CXmlAttributeReader(const CXmlNode& element) : m_element(element)
{
    // As the typed readers decide: an element of a document that holds attributes back.
    xmlNode* pElement = element.GetRaw();
    if (pElement && CXmlDocumentData::Of(pElement) && CXmlDeferredAttributes::Holds(pElement)) {
        m_pFirst = CXmlDeferredAttributes::First(pElement);
        m_pNext = m_pFirst;
        // Past about a hundred attributes a walk costs more than the look-up.
        m_bLong = CXmlDeferredAttributes::Count(pElement) > 128;
    }
    if (CXmlConcurrentReads::IsActive())
        BeginConcurrentRead(pElement);
}

void CXmlAttributeReader::BeginConcurrentRead(const xmlNode* pElement)
{
    // The document's look-up tables are shared: a long element is walked instead.
    m_bLong = false;
    if (IsHeld())
        return;
    // A plain element without any attributes answers as the typed readers would; any other
    // element is left to a read without the scope.
    if (!pElement || pElement->type != XML_ELEMENT_NODE || pElement->properties || pElement->nsDef)
        CXmlConcurrentReads::Refuse();
    // A name no attribute has: every read finds nothing.
    static const SAttribute s_none{nullptr, reinterpret_cast<const xmlChar*>(""), 0, 0};
    m_pFirst = &s_none;
    m_pNext = m_pFirst;
}

[[gnu::always_inline]] inline const char* CXmlAttributeReader::Find(QLatin1StringView strName, size_t& nSize)
{
    // Names are distinct on an element: the first one found is the one. The one after the
    // one read last first (inline: a reader in the writer's order finds almost every name
    // there), then the rest.
    const auto* pFound = static_cast<const SAttribute*>(m_pNext);
    if (!pFound || !IsNamed(pFound, strName)) {
        pFound = static_cast<const SAttribute*>(FindAway(strName));
        if (!pFound)
            return nullptr;
    }
    m_pLast = pFound;
    m_pNext = pFound->pNext;
    nSize = pFound->nSize;
    return pFound->Value();
}

const void* CXmlAttributeReader::FindAway(QLatin1StringView strName) const
{
    // The one read last (read again), then all: on a long element by the document's look-up
    // (a table for such elements), else by a walk on from the one after the one read last
    // (Find has asked that one) to the end and then from the first up to it, so that
    // attributes left unread cost one step each.
    const auto* pFound = static_cast<const SAttribute*>(m_pLast);
    if (pFound && IsNamed(pFound, strName))
        return pFound;
    const auto* pNext = static_cast<const SAttribute*>(m_pNext);
    if (m_bLong) {
        // A few steps on first: a reader that skips a group of names (records it leaves
        // unread) finds the next name there, and the first look-up builds the document's
        // table for the element, which costs as much as some hundred steps.
        pFound = pNext ? pNext->pNext : nullptr;
        for (int nSteps = 0; pFound && nSteps < 128; pFound = pFound->pNext, ++nSteps) {
            if (IsNamed(pFound, strName))
                return pFound;
        }
        xmlNode* pElement = m_element.GetRaw();
        return CXmlDocumentData::Of(pElement)->m_deferred.FindBytesToRead(pElement, strName.data(),
                                                                          size_t(strName.size()));
    }
    for (pFound = pNext ? pNext->pNext : nullptr; pFound; pFound = pFound->pNext) {
        if (IsNamed(pFound, strName))
            return pFound;
    }
    for (pFound = static_cast<const SAttribute*>(m_pFirst); pFound && pFound != pNext; pFound = pFound->pNext) {
        if (IsNamed(pFound, strName))
            return pFound;
    }
    return nullptr;
}

bool CXmlAttributeReader::Has(QLatin1StringView strName)
{
    if (!IsHeld())
        return HasAttributXML(m_element, CWideName(strName).Get());
    size_t nSize = 0;
    return Find(strName, nSize) != nullptr;
}

[[gnu::always_inline]] inline bool CXmlAttributeReader::IsHeldBlank(QLatin1StringView strName)
{
    size_t nSize = 0;
    const char* psz = Find(strName, nSize);
    return !psz || XmlTrimmedSize(psz, nSize) == 0;
}

bool CXmlAttributeReader::IsBlank(QLatin1StringView strName)
{
    if (!IsHeld())
        return GetAttributStringXML(m_element, CWideName(strName).Get()).isEmpty();
    return IsHeldBlank(strName);
}

int CXmlAttributeReader::CountBlank(const QLatin1StringView* pNames, int nCount)
{
    // One call for a run of names, most of them empty (a shape's user fields).
    int nBlank = 0;
    while (nBlank < nCount && IsBlank(pNames[nBlank]))
        ++nBlank;
    return nBlank;
}

QString CXmlAttributeReader::GetString(QLatin1StringView strName, const QString& strDefault)
{
    if (!IsHeld())
        return GetAttributStringXML(m_element, CWideName(strName).Get(), strDefault);
    size_t nSize = 0;
    const char* psz = Find(strName, nSize);
    return psz ? XmlTrimmedText(psz, nSize) : strDefault;
}

int CXmlAttributeReader::GetInt(QLatin1StringView strName, int nDefault)
{
    if (!IsHeld())
        return GetAttributIntXML(m_element, CWideName(strName).Get(), nDefault);
    size_t nSize = 0;
    const char* psz = Find(strName, nSize);
    return psz ? ReadHeldInt32(psz, nSize) : nDefault;
}

int64_t CXmlAttributeReader::GetInt64(QLatin1StringView strName, int64_t nDefault)
{
    if (!IsHeld())
        return GetAttributInt64XML(m_element, CWideName(strName).Get(), nDefault);
    size_t nSize = 0;
    const char* psz = Find(strName, nSize);
    return psz ? ReadHeldInt64(psz, nSize) : nDefault;
}

bool CXmlAttributeReader::TryGetInt64(QLatin1StringView strName, int64_t& nValue)
{
    if (!IsHeld()) {
        if (!Has(strName))
            return false;
        nValue = GetInt64(strName, 0);
        return true;
    }
    size_t nSize = 0;
    const char* psz = Find(strName, nSize);
    if (!psz)
        return false;
    nValue = ReadHeldInt64(psz, nSize);
    return true;
}

bool CXmlAttributeReader::GetBool(QLatin1StringView strName, bool bDefault)
{
    if (!IsHeld())
        return GetAttributBoolXML(m_element, CWideName(strName).Get(), bDefault);
    size_t nSize = 0;
    const char* psz = Find(strName, nSize);
    return psz ? ReadHeldInt32(psz, nSize) != 0 : bDefault;
}

bool CXmlAttributeReader::TryGetBool(QLatin1StringView strName, bool& bValue)
{
    if (!IsHeld()) {
        if (!Has(strName))
            return false;
        bValue = GetBool(strName, false);
        return true;
    }
    size_t nSize = 0;
    const char* psz = Find(strName, nSize);
    if (!psz)
        return false;
    bValue = ReadHeldInt32(psz, nSize) != 0;
    return true;
}

double CXmlAttributeReader::GetDouble(QLatin1StringView strName, double dDefault)
{
    if (!IsHeld())
        return GetAttributDoubleXML(m_element, CWideName(strName).Get(), dDefault);
    size_t nSize = 0;
    const char* psz = Find(strName, nSize);
    if (!psz)
        return dDefault;
    // Most values are whole numbers ("0", "100"), which need no text-to-double reading.
    double dNumber = 0.0;
    return ReadPlainInteger(psz, nSize, dNumber) ? dNumber : XmlReadDouble(psz);
}

int64_t CXmlAttributeReader::GetDate(QLatin1StringView strName, int64_t tDefault)
{
    if (!IsHeld())
        return GetAttributDateXML(m_element, CWideName(strName).Get(), tDefault);
    size_t nSize = 0;
    const char* psz = Find(strName, nSize);
    if (!psz)
        return tDefault;
    return ParseTrimmed(psz, nSize, tDefault, ParseIsoDate);
}

int64_t CXmlAttributeReader::GetDateTime(QLatin1StringView strName, int64_t tDefault)
{
    if (!IsHeld())
        return GetAttributDateTimeXML(m_element, CWideName(strName).Get(), tDefault);
    size_t nSize = 0;
    const char* psz = Find(strName, nSize);
    if (!psz)
        return tDefault;
    return ParseTrimmed(psz, nSize, tDefault, ParseIsoDateTime);
}

double CXmlAttributeReader::GetXPathNumber(QLatin1StringView strName)
{
    if (!IsHeld())
        return GetAttributXPathNumberXML(m_element, CWideName(strName).Get());
    size_t nSize = 0;
    const char* psz = Find(strName, nSize);
    if (!psz)
        return std::numeric_limits<double>::quiet_NaN();
    double dNumber = 0.0;
    return ReadPlainInteger(psz, nSize, dNumber) ? dNumber
                                                 : xmlXPathStringEvalNumber(reinterpret_cast<const xmlChar*>(psz));
}

bool CXmlAttributeReader::MayHaveName(bool (*isMatch)(const char* pszName, size_t nSize)) const
{
    if (!IsHeld())
        return true;
    for (const auto* pAttr = static_cast<const SAttribute*>(m_pFirst); pAttr; pAttr = pAttr->pNext) {
        if (isMatch(reinterpret_cast<const char*>(pAttr->pszName), pAttr->nNameSize))
            return true;
    }
    return false;
}
