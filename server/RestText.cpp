#include "server/RestText.h"

#include <cpprest/http_msg.h>
#include <cpprest/json.h>

#include <QByteArrayView>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
QString DecodeStrict(const char* pData, qsizetype nSize)
{
    const QByteArrayView bytes(pData, nSize);
    if (nSize == 0 || !bytes.isValidUtf8())
        return QString();
    return QString::fromUtf8(bytes);
}
} // namespace

QString Utf8ToText(const std::string& strUtf8)
{
    return DecodeStrict(strUtf8.data(), static_cast<qsizetype>(strUtf8.size()));
}

bool IsValidUtf8Bytes(QByteArrayView bytes)
{
    // ASCII sixteen bytes at a time; from the first block with another byte on, the library's
    // check (the end of a run of ASCII is a character boundary).
    qsizetype nAscii = 0;
#ifdef __SSE2__
    const char* pData = bytes.data();
    const qsizetype nSize = bytes.size();
    while (nAscii + 16 <= nSize &&
           _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pData + nAscii))) == 0)
        nAscii += 16;
#endif
    return bytes.sliced(nAscii).isValidUtf8();
}

QString Utf8BytesToText(const std::vector<unsigned char>& bytes)
{
    return DecodeStrict(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::string TextToUtf8(const QString& strText)
{
    return strText.toStdString();
}

QString Utf8ToMessageText(const std::string& strUtf8)
{
    return QString::fromUtf8(strUtf8.data(), static_cast<qsizetype>(strUtf8.size()));
}

namespace
{
int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// The code unit of an escape (backslash, "u", four hex digits) starting at nPos, or -1.
int EscapedUnit(const std::string& strText, size_t nPos)
{
    if (nPos + 6 > strText.size() || strText[nPos] != '\\' || strText[nPos + 1] != 'u')
        return -1;
    int nUnit = 0;
    for (size_t i = nPos + 2; i < nPos + 6; ++i) {
        const int nDigit = HexDigit(strText[i]);
        if (nDigit < 0)
            return -1;
        nUnit = nUnit * 16 + nDigit;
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
} // namespace

std::string RepairSurrogateEscapes(const std::string& strText)
{
    std::string strResult;
    strResult.reserve(strText.size());
    bool bInString = false;
    size_t i = 0;
    while (i < strText.size()) {
        const char ch = strText[i];
        if (!bInString) {
            bInString = ch == '"';
            strResult += ch;
            ++i;
            continue;
        }
        if (ch == '"') {
            bInString = false;
            strResult += ch;
            ++i;
            continue;
        }
        if (ch != '\\' || i + 1 >= strText.size()) {
            strResult += ch;
            ++i;
            continue;
        }
        const int nUnit = EscapedUnit(strText, i);
        if (nUnit < 0) {
            // Another escape: copied with the character it escapes.
            strResult.append(strText, i, 2);
            i += 2;
            continue;
        }
        if (IsHighSurrogate(nUnit) && IsLowSurrogate(EscapedUnit(strText, i + 6))) {
            strResult.append(strText, i, 12);
            i += 12;
            continue;
        }
        if (IsHighSurrogate(nUnit) || IsLowSurrogate(nUnit))
            strResult += "\\ufffd";
        else
            strResult.append(strText, i, 6);
        i += 6;
    }
    return strResult;
}

web::json::value ParseMessageJson(const std::string& strText)
{
    try {
        std::error_code errorCode;
        web::json::value value = web::json::value::parse(RepairSurrogateEscapes(strText), errorCode);
        return errorCode ? web::json::value::null() : value;
    } catch (...) {
        // The parser's own conversions may still throw on what the repair did not foresee.
        return web::json::value::null();
    }
}

std::string WideToUtf8(const char16_t* pszText)
{
    if (!pszText)
        return std::string();
    return QString::fromUtf16(pszText).toStdString();
}

std::string ResponseBodyBytes(web::http::http_response& response)
{
    const std::vector<unsigned char> bytes = response.extract_vector().get();
    return std::string(bytes.begin(), bytes.end());
}

std::string EncodePathSegment(const std::string& strUtf8)
{
    static const char kHex[] = "0123456789ABCDEF";
    // "." and ".." alone would name the segment itself or its parent.
    if (strUtf8 == "." || strUtf8 == "..")
        return strUtf8 == "." ? "%2E" : "%2E%2E";
    std::string strResult;
    strResult.reserve(strUtf8.size());
    for (const unsigned char ch : strUtf8) {
        const bool bUnreserved = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                                 ch == '-' || ch == '.' || ch == '_' || ch == '~';
        if (bUnreserved) {
            strResult += static_cast<char>(ch);
        } else {
            strResult += '%';
            strResult += kHex[ch >> 4];
            strResult += kHex[ch & 0x0F];
        }
    }
    return strResult;
}
