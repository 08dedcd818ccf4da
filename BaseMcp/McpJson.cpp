#include "BaseMcp/McpJson.h"

#include "BaseMcp/McpJsonEscape.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Integral numbers, and fractional-form numbers of an integral value below 1e15, serialise
// as their plain digits; such a number is keyed by its value, any other by its text.
bool IntegralKey(const CMcpJson& value, qint64& nKey)
{
    const web::json::number& number = value.as_number();
    if (number.is_integral()) {
        if (!number.is_int64())
            return false;
        nKey = number.to_int64();
        return true;
    }
    const double dValue = value.as_double();
    if (!(std::fabs(dValue) < 1e15) || dValue != std::trunc(dValue))
        return false;
    nKey = qint64(dValue);
    return true;
}

bool IsHighSurrogate(int nUnit)
{
    return nUnit >= 0xD800 && nUnit <= 0xDBFF;
}

bool IsLowSurrogate(int nUnit)
{
    return nUnit >= 0xDC00 && nUnit <= 0xDFFF;
}

// The text with every \u escape of an unpaired surrogate replaced by the surrogate's
// three-byte form; pairs and every other escape stay as they are.
std::string KeepUnpairedSurrogates(const std::string& strText)
{
    std::string strOut;
    strOut.reserve(strText.size());
    bool bInString = false;
    for (size_t n = 0; n < strText.size();) {
        const char ch = strText[n];
        if (ch == '"')
            bInString = !bInString;
        if (!bInString || ch != '\\' || n + 1 >= strText.size()) {
            strOut += ch;
            ++n;
            continue;
        }
        const int nUnit = strText[n + 1] == 'u' ? McpJsonHexUnit(strText, n + 2) : -1;
        const bool bPaired = IsHighSurrogate(nUnit) && n + 7 < strText.size() && strText[n + 6] == '\\' &&
                             strText[n + 7] == 'u' && IsLowSurrogate(McpJsonHexUnit(strText, n + 8));
        if (bPaired) {
            strOut.append(strText, n, 12);
            n += 12;
        } else if (IsHighSurrogate(nUnit) || IsLowSurrogate(nUnit)) {
            strOut += char(0xE0 | nUnit >> 12);
            strOut += char(0x80 | (nUnit >> 6 & 0x3F));
            strOut += char(0x80 | (nUnit & 0x3F));
            n += 6;
        } else {
            strOut.append(strText, n, 2);
            n += 2;
        }
    }
    return strOut;
}

size_t Mix(size_t nSeed, size_t nValue)
{
    return nSeed ^ (nValue + 0x9E3779B97F4A7C15ull + (nSeed << 6) + (nSeed >> 2));
}
} // namespace

std::string McpUtf8(QStringView str)
{
    const QByteArray utf8 = str.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

QString McpQString(const std::string& str)
{
    return CodePage::Utf8Text(QByteArrayView(str.data(), qsizetype(str.size())));
}

bool McpJsonParse(const std::string& strText, CMcpJson& value)
{
    try {
        std::error_code error;
        if (strText.find("\\u") == std::string::npos)
            value = CMcpJson::parse(strText, error);
        else
            value = CMcpJson::parse(KeepUnpairedSurrogates(strText), error);
        return !error;
    } catch (...) {
        // The library's conversions throw for text they cannot convert.
        value = CMcpJson();
        return false;
    }
}

bool McpTextHasSurrogate(std::string_view str)
{
    for (size_t n = str.find('\xED'); n != std::string::npos; n = str.find('\xED', n + 1)) {
        if (n + 1 < str.size() && (static_cast<unsigned char>(str[n + 1]) & 0xE0) == 0xA0)
            return true;
    }
    return false;
}

bool McpJsonHasSurrogate(const CMcpJson& value, const CMcpJson* pSkip)
{
    if (&value == pSkip)
        return false;
    switch (value.type()) {
    case CMcpJson::String:
        return McpTextHasSurrogate(value.as_string());
    case CMcpJson::Array:
        for (const CMcpJson& element : value.as_array())
            if (McpJsonHasSurrogate(element, pSkip))
                return true;
        return false;
    case CMcpJson::Object:
        for (const auto& [strKey, member] : value.as_object())
            if (McpTextHasSurrogate(strKey) || McpJsonHasSurrogate(member, pSkip))
                return true;
        return false;
    default:
        return false;
    }
}

qsizetype McpUtf16Length(std::string_view str)
{
    // Every byte that starts a sequence is one unit; four-byte sequences are two.
    qsizetype nLength = 0;
    for (const char ch : str) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte & 0xC0) != 0x80)
            ++nLength;
        if (byte >= 0xF0)
            ++nLength;
    }
    return nLength;
}

const CMcpJson* McpJsonFind(const CMcpJson& object, const std::string& strKey)
{
    if (!object.is_object())
        return nullptr;
    const web::json::object& members = object.as_object();
    const auto it = members.find(strKey);
    return it == members.end() ? nullptr : &it->second;
}

const CMcpJson* McpJsonFind(const CMcpJson& object, QStringView strKey)
{
    return McpJsonFind(object, McpUtf8(strKey));
}

QString McpJsonTypeName(const CMcpJson& value)
{
    switch (value.type()) {
    case CMcpJson::Null:
        return QStringLiteral("null");
    case CMcpJson::Boolean:
        return QStringLiteral("boolean");
    case CMcpJson::Number:
        return value.as_number().is_integral() ? QStringLiteral("integer") : QStringLiteral("number");
    case CMcpJson::String:
        return QStringLiteral("string");
    case CMcpJson::Array:
        return QStringLiteral("array");
    case CMcpJson::Object:
        return QStringLiteral("object");
    }
    return QStringLiteral("null");
}

QString McpJsonPreview(const CMcpJson& value)
{
    QString strText = McpJsonSerialize(value);
    if (strText.size() <= 60)
        return strText;
    qsizetype nCut = 57;
    if (strText.at(nCut - 1).isHighSurrogate())
        --nCut;
    strText.truncate(nCut);
    return strText + QStringLiteral("...");
}

QString McpJsonJoinValues(const CMcpJson& array)
{
    QString strJoined;
    if (!array.is_array())
        return strJoined;
    bool bFirst = true;
    for (const CMcpJson& element : array.as_array()) {
        if (!bFirst)
            strJoined += QStringLiteral(", ");
        bFirst = false;
        strJoined += McpJsonSerialize(element);
    }
    return strJoined;
}

CMcpJson McpJsonString(QStringView str)
{
    return CMcpJson::string(McpUtf8(str));
}

QString McpJsonSerialize(const CMcpJson& value)
{
    return McpQString(value.serialize());
}

bool McpJsonTextEqual(const CMcpJson& a, const CMcpJson& b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case CMcpJson::Null:
        return true;
    case CMcpJson::Boolean:
        return a.as_bool() == b.as_bool();
    case CMcpJson::String:
        return a.as_string() == b.as_string();
    case CMcpJson::Number: {
        qint64 nA = 0, nB = 0;
        const bool bKeyA = IntegralKey(a, nA);
        const bool bKeyB = IntegralKey(b, nB);
        if (bKeyA && bKeyB)
            return nA == nB;
        return a.serialize() == b.serialize();
    }
    case CMcpJson::Array: {
        const web::json::array& arrayA = a.as_array();
        const web::json::array& arrayB = b.as_array();
        if (arrayA.size() != arrayB.size())
            return false;
        for (size_t n = 0; n < arrayA.size(); ++n)
            if (!McpJsonTextEqual(arrayA.at(n), arrayB.at(n)))
                return false;
        return true;
    }
    case CMcpJson::Object: {
        const web::json::object& objectA = a.as_object();
        const web::json::object& objectB = b.as_object();
        if (objectA.size() != objectB.size())
            return false;
        for (auto itA = objectA.begin(), itB = objectB.begin(); itA != objectA.end(); ++itA, ++itB)
            if (itA->first != itB->first || !McpJsonTextEqual(itA->second, itB->second))
                return false;
        return true;
    }
    }
    return false;
}

size_t McpJsonTextHash(const CMcpJson& value)
{
    size_t nHash = size_t(value.type());
    switch (value.type()) {
    case CMcpJson::Null:
        return nHash;
    case CMcpJson::Boolean:
        return Mix(nHash, value.as_bool() ? 1 : 0);
    case CMcpJson::String:
        return Mix(nHash, std::hash<std::string>()(value.as_string()));
    case CMcpJson::Number: {
        qint64 nKey = 0;
        if (IntegralKey(value, nKey))
            return Mix(nHash, std::hash<qint64>()(nKey));
        // Distinct doubles serialise differently, so the value itself is a key that agrees
        // with the text; an integral number here is one beyond the 64-bit range.
        if (!value.as_number().is_integral())
            return Mix(nHash, std::hash<double>()(value.as_double()));
        return Mix(nHash, std::hash<std::string>()(value.serialize()));
    }
    case CMcpJson::Array:
        for (const CMcpJson& element : value.as_array())
            nHash = Mix(nHash, McpJsonTextHash(element));
        return nHash;
    case CMcpJson::Object:
        for (const auto& [strKey, member] : value.as_object())
            nHash = Mix(Mix(nHash, std::hash<std::string>()(strKey)), McpJsonTextHash(member));
        return nHash;
    }
    return nHash;
}

namespace
{
// Control characters other than the five with a short escape are written as \u00XX with
// upper-case digits; every other byte, UTF-8 sequences included, as it stands.
// The bytes each byte takes escaped: 1 for most, 2 for the short escapes, 6 for \u00XX.
constexpr std::array<unsigned char, 256> EscapedWidths()
{
    std::array<unsigned char, 256> widths{};
    for (size_t n = 0; n < widths.size(); ++n)
        widths[n] = n < 0x20 ? 6 : 1;
    for (const unsigned char ch : {'"', '\\', '\b', '\f', '\r', '\n', '\t'})
        widths[ch] = 2;
    return widths;
}

constexpr std::array<unsigned char, 256> g_escapedWidths = EscapedWidths();

#if defined(__SSE2__)
// The bytes of the 16 at the address that need an escape, as bits.
unsigned EscapeMask(const char* pBytes)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pBytes));
    const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
    const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quote, backslash), control)));
}
#endif

// Calls the function with the position of every byte that needs an escape, in order; whole
// blocks without one are passed over at once where the processor allows.
template <typename FnAt> void ForEachEscape(std::string_view str, FnAt fnAt)
{
    size_t n = 0;
#if defined(__SSE2__)
    for (; n + 16 <= str.size(); n += 16) {
        for (unsigned nMask = EscapeMask(str.data() + n); nMask != 0; nMask &= nMask - 1)
            fnAt(n + size_t(__builtin_ctz(nMask)));
    }
#endif
    for (; n < str.size(); ++n) {
        if (g_escapedWidths[static_cast<unsigned char>(str[n])] != 1)
            fnAt(n);
    }
}

// Two passes, so that a long text (a whole answer as the text item) is written in place:
// the escaped length first, then the bytes.
void AppendEscaped(std::string& strOut, std::string_view str)
{
    static const char digits[] = "0123456789ABCDEF";
    size_t nLength = str.size();
    ForEachEscape(str, [&](size_t nAt) { nLength += g_escapedWidths[static_cast<unsigned char>(str[nAt])] - 1u; });
    if (nLength == str.size()) {
        strOut.append(str);
        return;
    }
    const size_t nStart = strOut.size();
    strOut.resize(nStart + nLength);
    char* pOut = strOut.data() + nStart;
    size_t nRun = 0;
    const auto flush = [&](size_t nEnd) {
        std::memcpy(pOut, str.data() + nRun, nEnd - nRun);
        pOut += nEnd - nRun;
    };
    ForEachEscape(str, [&](size_t nAt) {
        const auto ch = static_cast<unsigned char>(str[nAt]);
        flush(nAt);
        nRun = nAt + 1;
        *pOut++ = '\\';
        switch (ch) {
        case '"':
            *pOut++ = '"';
            break;
        case '\\':
            *pOut++ = '\\';
            break;
        case '\b':
            *pOut++ = 'b';
            break;
        case '\f':
            *pOut++ = 'f';
            break;
        case '\r':
            *pOut++ = 'r';
            break;
        case '\n':
            *pOut++ = 'n';
            break;
        case '\t':
            *pOut++ = 't';
            break;
        default:
            *pOut++ = 'u';
            *pOut++ = '0';
            *pOut++ = '0';
            *pOut++ = digits[ch >> 4];
            *pOut++ = digits[ch & 15];
            break;
        }
    });
    flush(str.size());
}

// Integers as their digits; doubles as printf's "%.17g" in the C locale (the library's
// form), finite ones through to_chars, which gives exactly that text.
void AppendNumber(std::string& strOut, const web::json::number& number, double dValue)
{
    if (!number.is_integral()) {
        McpJsonAppendDouble(strOut, dValue);
        return;
    }
    char buffer[32];
    const std::to_chars_result written = number.is_int64()
                                             ? std::to_chars(buffer, buffer + sizeof(buffer), number.to_int64())
                                             : std::to_chars(buffer, buffer + sizeof(buffer), number.to_uint64());
    strOut.append(buffer, size_t(written.ptr - buffer));
}

void Append(std::string& strOut, const CMcpJson& value, std::span<const SMcpJsonSplice> splices)
{
    for (const SMcpJsonSplice& splice : splices) {
        if (splice.pSlot != &value)
            continue;
        if (splice.bAsString) {
            strOut += '"';
            AppendEscaped(strOut, splice.strText);
            strOut += '"';
        } else {
            strOut.append(splice.strText);
        }
        return;
    }
    switch (value.type()) {
    case CMcpJson::Null:
        strOut.append("null", 4);
        break;
    case CMcpJson::Boolean:
        if (value.as_bool())
            strOut.append("true", 4);
        else
            strOut.append("false", 5);
        break;
    case CMcpJson::Number:
        AppendNumber(strOut, value.as_number(), value.as_double());
        break;
    case CMcpJson::String:
        McpJsonAppendString(strOut, value.as_string());
        break;
    case CMcpJson::Array: {
        strOut += '[';
        bool bFirst = true;
        for (const CMcpJson& element : value.as_array()) {
            if (!bFirst)
                strOut += ',';
            bFirst = false;
            Append(strOut, element, splices);
        }
        strOut += ']';
        break;
    }
    case CMcpJson::Object: {
        strOut += '{';
        bool bFirst = true;
        for (const auto& [strKey, member] : value.as_object()) {
            if (!bFirst)
                strOut += ',';
            bFirst = false;
            McpJsonAppendString(strOut, strKey);
            strOut += ':';
            Append(strOut, member, splices);
        }
        strOut += '}';
        break;
    }
    }
}
} // namespace

void McpJsonAppendDouble(std::string& strOut, double dValue)
{
    char buffer[64];
    if (!std::isfinite(dValue)) {
        const int nLength = std::snprintf(buffer, sizeof(buffer), "%.17g", dValue);
        strOut.append(buffer, size_t(std::max(nLength, 0)));
        return;
    }
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof(buffer), dValue, std::chars_format::general, 17);
    strOut.append(buffer, size_t(written.ptr - buffer));
}

size_t McpJsonNextEscape(std::string_view str, size_t nFrom)
{
    size_t n = nFrom;
#if defined(__SSE2__)
    for (; n + 16 <= str.size(); n += 16) {
        if (const unsigned nMask = EscapeMask(str.data() + n); nMask != 0)
            return n + size_t(__builtin_ctz(nMask));
    }
#endif
    for (; n < str.size(); ++n) {
        if (g_escapedWidths[static_cast<unsigned char>(str[n])] != 1)
            return n;
    }
    return str.size();
}

size_t McpJsonStringLength(std::string_view str)
{
    size_t nLength = str.size() + 2;
    ForEachEscape(str, [&](size_t nAt) { nLength += g_escapedWidths[static_cast<unsigned char>(str[nAt])] - 1u; });
    return nLength;
}

void McpJsonAppendString(std::string& strOut, std::string_view str)
{
    strOut += '"';
    AppendEscaped(strOut, str);
    strOut += '"';
}

void McpJsonAppend(std::string& strOut, const CMcpJson& value, std::span<const SMcpJsonSplice> splices)
{
    Append(strOut, value, splices);
}

std::string McpJsonWrite(const CMcpJson& value)
{
    std::string strOut;
    Append(strOut, value, {});
    return strOut;
}

// The code unit of the four hexadecimal digits at the position; -1 when there are none.
int McpJsonHexUnit(std::string_view strText, size_t nPos)
{
    if (nPos + 4 > strText.size())
        return -1;
    int nUnit = 0;
    for (size_t n = nPos; n < nPos + 4; ++n) {
        const char ch = strText[n];
        const int nDigit = ch >= '0' && ch <= '9'   ? ch - '0'
                           : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                           : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                    : -1;
        if (nDigit < 0)
            return -1;
        nUnit = nUnit << 4 | nDigit;
    }
    return nUnit;
}
