#include "server/RestText.h"

#include <cpprest/http_msg.h>

#include <QByteArrayView>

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

QString Utf8BytesToText(const std::vector<unsigned char>& bytes)
{
    return DecodeStrict(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::string TextToUtf8(const QString& strText)
{
    return strText.toStdString();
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
