// Typed readers and writers of node texts and attributes.
#include "foundation/XmlHelpers.h"

#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/XmlPrivate.h"
#include "platform/CodePage.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

int64_t XmlReadInteger(const char* psz, int64_t nMin, int64_t nMax)
{
    // The C run-time's integer reading: white space, one sign, digits up to the first other
    // character (the NUL at the latest); out-of-range values saturate.
    const auto* p = reinterpret_cast<const unsigned char*>(psz);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') {
        bNegative = *p == '-';
        ++p;
    }
    constexpr uint64_t kLimit = uint64_t(std::numeric_limits<int64_t>::max()) + 1;
    uint64_t nValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        nValue = nValue > kLimit / 10 ? kLimit + 1 : std::min<uint64_t>(nValue * 10 + uint64_t(*p - '0'), kLimit + 1);
    if (bNegative)
        return nValue >= kLimit ? nMin : std::max<int64_t>(-static_cast<int64_t>(nValue), nMin);
    return nValue > uint64_t(nMax) ? nMax : static_cast<int64_t>(nValue);
}

int XmlReadInt32(const char* psz)
{
    return static_cast<int>(XmlReadInteger(psz, INT32_MIN, INT32_MAX));
}

// The C run-time's text-to-double reading in the C locale: white space, the longest number
// that starts the text, 0 when none does.
double XmlReadDouble(const char* psz)
{
    while (*psz == ' ' || (*psz >= '\t' && *psz <= '\r'))
        ++psz;
    double dSign = 1.0;
    if (*psz == '+' || *psz == '-') {
        dSign = *psz == '-' ? -1.0 : 1.0;
        ++psz;
    }
    double dValue = 0.0;
    const char* pszEnd = psz + std::strlen(psz);
    const auto [ptr, ec] = std::from_chars(psz, pszEnd, dValue);
    if (ec == std::errc::result_out_of_range) {
        // Overflow gives HUGE_VAL, underflow 0: decided by the exponent's sign, or by a
        // non-zero digit before the point when there is no exponent.
        const std::string_view number(psz, static_cast<size_t>(ptr - psz));
        const size_t nExponent = number.find_first_of("eE");
        bool bHuge;
        if (nExponent != std::string_view::npos)
            bHuge = nExponent + 1 >= number.size() || number[nExponent + 1] != '-';
        else
            bHuge = number.substr(0, number.find('.')).find_first_of("123456789") != std::string_view::npos;
        return bHuge ? dSign * HUGE_VAL : 0.0;
    }
    return ec == std::errc() ? dSign * dValue : 0.0;
}

// One text (an attribute's value, an element's text) without its trailing blanks and then
// line breaks: cut on the bytes, which is the same since blanks and line breaks are never
// part of a longer UTF-8 sequence.
QString XmlTrimmedText(const char* psz, size_t n)
{
    n = XmlTrimmedSize(psz, n);
    if (n == 0) {
        // The empty text the conversion gives, made once (most values read are empty).
        static const QString s_strEmpty = QString::fromUtf8("", 0);
        return s_strEmpty;
    }
    return XmlUtf8Text(psz, qsizetype(n));
}

QString XmlUtf8Text(const char* psz, qsizetype n)
{
    return CodePage::Utf8Text(QByteArrayView(psz, n));
}

namespace
{
// Composed node text: the children's composed texts joined by CR LF, each time cutting
// trailing blanks and then trailing line breaks of the whole text.
QString ComposedText(const xmlNode* pNode)
{
    const xmlNode* pOnly = pNode->children;
    if (pOnly && !pOnly->next && (pOnly->type == XML_TEXT_NODE || pOnly->type == XML_CDATA_SECTION_NODE)) {
        const char* psz = reinterpret_cast<const char*>(pOnly->content ? pOnly->content : BAD_CAST "");
        return XmlTrimmedText(psz, std::strlen(psz));
    }
    if (!pNode->children)
        return XmlUtf8Text(CXmlNodeText(pNode).Get());
    QString strText;
    for (const xmlNode* pChild = pNode->children; pChild; pChild = pChild->next) {
        if (!strText.isEmpty())
            strText += u"\r\n";
        strText += ComposedText(pChild);
        qsizetype n = strText.size();
        while (n > 0 && strText[n - 1] == u' ')
            --n;
        while (n > 0 && (strText[n - 1] == u'\r' || strText[n - 1] == u'\n'))
            --n;
        strText.truncate(n);
    }
    return strText;
}

// An attribute read by a typed reader: from the held-back store (pHeld), else through its
// node; a value held back is one text, as its node would have it.
struct SAttributeValue {
    SAttributeValue(const CXmlNode& element, QStringView strName) : pHeld(XmlReadAttribute(element, strName, node)) {}
    bool IsNull() const { return !pHeld && node.IsNull(); }

    CXmlNode node;
    const CXmlDeferredAttributes::SAttribute* pHeld;
};

// The attribute's text as GetNodeStringXML reads it from its node.
QString ComposedAttributeText(const SAttributeValue& value)
{
    return value.pHeld ? XmlTrimmedText(value.pHeld->Value(), value.pHeld->nSize) : ComposedText(value.node.GetRaw());
}

// The attribute's value as read from its node with CXmlNodeText.
template <typename F> auto ReadAttributeText(const SAttributeValue& value, F read)
{
    return value.pHeld ? read(value.pHeld->Value()) : read(CXmlNodeText(value.node.GetRaw()).Get());
}

// A number's shortest text that reads back to the same value ("." as decimal point, as
// XmlDoubleText), written as bytes.
template <typename NUMBER> void SetAttributeNumber(const CXmlNode& element, QStringView strName, NUMBER value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    element.SetAttributeUtf8(strName, buffer, size_t(result.ptr - buffer));
}

CXmlNode RequiredMatch(const CXmlNode& node, QStringView strXPath)
{
    const CXmlNode match = node.SelectSingleNode(strXPath);
    if (match.IsNull())
        ThrowXmlPointerError(FormatText(u"No node matches \"%s\"", strXPath.toString()));
    return match;
}

// U+001D, U+001E and U+001F are removed from every stored text.
QString WithoutSeparators(QStringView str)
{
    QString strClean = str.toString();
    strClean.remove(QChar(0x1D)).remove(QChar(0x1E)).remove(QChar(0x1F));
    return strClean;
}
} // namespace

CXmlNode RequiredAttribute(const CXmlNode& element, QStringView strName)
{
    const CXmlNode attribute = element.GetAttributeNode(strName);
    if (attribute.IsNull())
        ThrowXmlPointerError(
            FormatText(u"The element \"%s\" has no attribute \"%s\"", element.GetNodeName(), strName.toString()));
    return attribute;
}

QString XmlDoubleText(double dValue)
{
    // The shortest text that reads back to the same double, "." as decimal point.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), dValue);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString XmlDurationText(int64_t nSeconds)
{
    const int64_t nHours = nSeconds / 3600;
    const int64_t nMinutes = (nSeconds - nHours * 3600) / 60;
    const int64_t nRest = nSeconds - (nSeconds / 60) * 60;
    return FormatText(u"PT%dH%dM%dS", nHours, nMinutes, nRest);
}

QString GetNodeStringXML(const CXmlNode& node, const QString& strDefault)
{
    return node.IsNull() ? strDefault : ComposedText(node.GetRaw());
}

int GetNodeIntXML(const CXmlNode& node, int nDefault)
{
    return node.IsNull() ? nDefault : XmlReadInt32(CXmlNodeText(node.GetRaw()).Get());
}

int GetNodeIntOrZeroXML(const CXmlNode& node)
{
    return GetNodeIntXML(node, 0);
}

int64_t GetNodeInt64XML(const CXmlNode& node, int64_t nDefault)
{
    return node.IsNull() ? nDefault : XmlReadInteger(CXmlNodeText(node.GetRaw()).Get(), INT64_MIN, INT64_MAX);
}

bool GetNodeBoolXML(const CXmlNode& node, bool bDefault)
{
    return node.IsNull() ? bDefault : XmlReadInt32(CXmlNodeText(node.GetRaw()).Get()) != 0;
}

double GetNodeDoubleXML(const CXmlNode& node, double dDefault)
{
    return node.IsNull() ? dDefault : XmlReadDouble(CXmlNodeText(node.GetRaw()).Get());
}

int64_t GetNodeDateXML(const CXmlNode& node, int64_t tDefault)
{
    if (node.IsNull())
        return tDefault;
    const QString strText = ComposedText(node.GetRaw());
    return strText.isEmpty() ? tDefault : ParseIsoDate(strText);
}

int64_t GetNodeDateTimeXML(const CXmlNode& node, int64_t tDefault)
{
    if (node.IsNull())
        return tDefault;
    const QString strText = ComposedText(node.GetRaw());
    return strText.isEmpty() ? tDefault : ParseIsoDateTime(strText);
}

int64_t GetNodeTimeXML(const CXmlNode& node)
{
    if (node.IsNull())
        return 0;
    const QString strText = ComposedText(node.GetRaw());
    return strText.isEmpty() ? 0 : ParseIsoTimeOfDay(strText);
}

QString GetAttributStringXML(const CXmlNode& element, QStringView strName, const QString& strDefault)
{
    const SAttributeValue value(element, strName);
    return value.IsNull() ? strDefault : ComposedAttributeText(value);
}

int GetAttributIntXML(const CXmlNode& element, QStringView strName, int nDefault)
{
    const SAttributeValue value(element, strName);
    return value.IsNull() ? nDefault : ReadAttributeText(value, XmlReadInt32);
}

int64_t GetAttributInt64XML(const CXmlNode& element, QStringView strName, int64_t nDefault)
{
    const SAttributeValue value(element, strName);
    return value.IsNull()
               ? nDefault
               : ReadAttributeText(value, [](const char* psz) { return XmlReadInteger(psz, INT64_MIN, INT64_MAX); });
}

bool GetAttributBoolXML(const CXmlNode& element, QStringView strName, bool bDefault)
{
    const SAttributeValue value(element, strName);
    return value.IsNull() ? bDefault : ReadAttributeText(value, XmlReadInt32) != 0;
}

double GetAttributDoubleXML(const CXmlNode& element, QStringView strName, double dDefault)
{
    const SAttributeValue value(element, strName);
    return value.IsNull() ? dDefault : ReadAttributeText(value, XmlReadDouble);
}

int64_t GetAttributDateXML(const CXmlNode& element, QStringView strName, int64_t tDefault)
{
    const SAttributeValue value(element, strName);
    if (value.IsNull())
        return tDefault;
    const QString strText = ComposedAttributeText(value);
    return strText.isEmpty() ? tDefault : ParseIsoDate(strText);
}

int64_t GetAttributDateTimeXML(const CXmlNode& element, QStringView strName, int64_t tDefault)
{
    const SAttributeValue value(element, strName);
    if (value.IsNull())
        return tDefault;
    const QString strText = ComposedAttributeText(value);
    return strText.isEmpty() ? tDefault : ParseIsoDateTime(strText);
}

int GetAttributFileSizeXML(const CXmlNode& element)
{
    return GetAttributIntXML(element, u"file_size", 0);
}

int GetAttributColorXML(const CXmlNode& element)
{
    return GetAttributIntXML(element, u"rgb_color", 0);
}

bool HasAttributXML(const CXmlNode& element, QStringView strName)
{
    return element.HasAttribute(strName);
}

double GetAttributXPathNumberXML(const CXmlNode& element, QStringView strName)
{
    const SAttributeValue value(element, strName);
    if (value.IsNull())
        return std::numeric_limits<double>::quiet_NaN();
    return ReadAttributeText(
        value, [](const char* psz) { return xmlXPathStringEvalNumber(reinterpret_cast<const xmlChar*>(psz)); });
}

void SetChildStringXML(const CXmlNode& node, QStringView strXPath, QStringView strText)
{
    RequiredMatch(node, strXPath).SetText(WithoutSeparators(strText));
}

void SetChildIntXML(const CXmlNode& node, QStringView strXPath, int nValue)
{
    RequiredMatch(node, strXPath).SetText(QString::number(nValue));
}

void SetChildInt64XML(const CXmlNode& node, QStringView strXPath, int64_t nValue)
{
    RequiredMatch(node, strXPath).SetText(QString::number(nValue));
}

void SetChildDateTimeXML(const CXmlNode& node, QStringView strXPath, int64_t tValue)
{
    const QString strText = FormatIsoDateTime(tValue);
    RequiredMatch(node, strXPath).SetText(strText);
}

void SetChildTimeXML(const CXmlNode& node, QStringView strXPath, int64_t tValue)
{
    const QString strText = FormatIsoTime(tValue);
    RequiredMatch(node, strXPath).SetText(strText);
}

void SetChildDurationXML(const CXmlNode& node, QStringView strXPath, int64_t nSeconds)
{
    RequiredMatch(node, strXPath).SetText(XmlDurationText(nSeconds));
}

void SetStandardRateXML(const CXmlNode& node, double dValue)
{
    // Microsoft Project reads decimals with "."; the user's number format is not used.
    RequiredMatch(node, u"msp:StandardRate").SetText(XmlDoubleText(dValue));
}

void SetAttributStringXML(const CXmlNode& element, QStringView strName, QStringView strText)
{
    // SetAttribute drops U+001D-U+001F with the other control characters XML cannot carry.
    element.SetAttribute(strName, strText);
}

void SetAttributIntXML(const CXmlNode& element, QStringView strName, int nValue)
{
    SetAttributeNumber(element, strName, nValue);
}

void SetAttributIntOrEmptyXML(const CXmlNode& element, QStringView strName, int nValue, bool bEmptyWhenZero)
{
    if (nValue == 0 && bEmptyWhenZero)
        element.SetAttributeUtf8(strName, "", 0);
    else
        SetAttributeNumber(element, strName, nValue);
}

void SetAttributInt64XML(const CXmlNode& element, QStringView strName, int64_t nValue)
{
    SetAttributeNumber(element, strName, nValue);
}

void SetAttributDoubleXML(const CXmlNode& element, QStringView strName, double dValue)
{
    SetAttributeNumber(element, strName, dValue);
}

void SetAttributBoolXML(const CXmlNode& element, QStringView strName, bool bValue)
{
    if (bValue)
        element.SetAttributeUtf8(strName, "-1", 2);
    else
        element.SetAttributeUtf8(strName, "0", 1);
}

void SetAttributBoolFromIntXML(const CXmlNode& element, QStringView strName, int nValue)
{
    SetAttributBoolXML(element, strName, nValue != 0);
}

void UpdateAttributStringXML(const CXmlNode& element, QStringView strName, QStringView strText)
{
    RequiredAttribute(element, strName).SetText(WithoutSeparators(strText));
}

void UpdateAttributIntXML(const CXmlNode& element, QStringView strName, int nValue)
{
    RequiredAttribute(element, strName).SetText(QString::number(nValue));
}

void UpdateAttributDoubleXML(const CXmlNode& element, QStringView strName, double dValue)
{
    RequiredAttribute(element, strName).SetText(XmlDoubleText(dValue));
}
