#include "BaseMcp/McpJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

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

// The code unit of the four hexadecimal digits at the position; -1 when there are none.
int HexUnit(const std::string& strText, size_t nPos)
{
    if (nPos + 4 > strText.size())
        return -1;
    int nUnit = 0;
    for (size_t n = nPos; n < nPos + 4; ++n) {
        const char ch = strText[n];
        const int nDigit = ch >= '0' && ch <= '9' ? ch - '0'
                         : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                         : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                  : -1;
        if (nDigit < 0)
            return -1;
        nUnit = nUnit << 4 | nDigit;
    }
    return nUnit;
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
        const int nUnit = strText[n + 1] == 'u' ? HexUnit(strText, n + 2) : -1;
        const bool bPaired = IsHighSurrogate(nUnit) && n + 7 < strText.size() && strText[n + 6] == '\\'
                          && strText[n + 7] == 'u' && IsLowSurrogate(HexUnit(strText, n + 8));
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
    return QString::fromUtf8(str.data(), qsizetype(str.size()));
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

bool McpTextHasSurrogate(const std::string& str)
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

qsizetype McpUtf16Length(const std::string& str)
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
void AppendEscaped(std::string& strOut, std::string_view str)
{
    static const char digits[] = "0123456789ABCDEF";
    size_t nRun = 0;
    for (size_t n = 0; n < str.size(); ++n) {
        const auto ch = static_cast<unsigned char>(str[n]);
        if (ch >= 0x20 && ch != '"' && ch != '\\')
            continue;
        strOut.append(str.data() + nRun, n - nRun);
        nRun = n + 1;
        switch (ch) {
        case '"':
            strOut.append("\\\"", 2);
            break;
        case '\\':
            strOut.append("\\\\", 2);
            break;
        case '\b':
            strOut.append("\\b", 2);
            break;
        case '\f':
            strOut.append("\\f", 2);
            break;
        case '\r':
            strOut.append("\\r", 2);
            break;
        case '\n':
            strOut.append("\\n", 2);
            break;
        case '\t':
            strOut.append("\\t", 2);
            break;
        default: {
            const char escape[6] = {'\\', 'u', '0', '0', digits[ch >> 4], digits[ch & 15]};
            strOut.append(escape, 6);
            break;
        }
        }
    }
    strOut.append(str.data() + nRun, str.size() - nRun);
}

// Integers as their digits; doubles as printf's "%.17g" in the C locale (the library's
// form), finite ones through to_chars, which gives exactly that text.
void AppendNumber(std::string& strOut, const web::json::number& number, double dValue)
{
    char buffer[64];
    std::to_chars_result written{};
    if (number.is_integral()) {
        written = number.is_int64() ? std::to_chars(buffer, buffer + sizeof(buffer), number.to_int64())
                                    : std::to_chars(buffer, buffer + sizeof(buffer), number.to_uint64());
    } else if (std::isfinite(dValue)) {
        written = std::to_chars(buffer, buffer + sizeof(buffer), dValue, std::chars_format::general, 17);
    } else {
        const int nLength = std::snprintf(buffer, sizeof(buffer), "%.17g", dValue);
        strOut.append(buffer, size_t(std::max(nLength, 0)));
        return;
    }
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
