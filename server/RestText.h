#pragma once

#include <QByteArrayView>
#include <QString>

#include <string>
#include <vector>

namespace web::http
{
class http_response;
}
namespace web::json
{
class value;
}

// Text conversions at the boundary between the program's UTF-16 texts and the UTF-8 of the
// integration server's wire format.

// Strict UTF-8 decoding: a byte sequence that is not valid UTF-8 gives an empty text, never
// a partly converted one.
QString Utf8ToText(const std::string& strUtf8);
QString Utf8BytesToText(const std::vector<unsigned char>& bytes);
// QByteArrayView::isValidUtf8, quicker over long runs of ASCII (a large answer).
bool IsValidUtf8Bytes(QByteArrayView bytes);
std::string TextToUtf8(const QString& strText);
// Lenient UTF-8 decoding for texts shown to the user (server messages, error texts): every
// byte sequence that is not valid UTF-8 becomes U+FFFD, the rest is kept.
QString Utf8ToMessageText(const std::string& strUtf8);
// Parses a text that is meant as a message carrier (an error body) and never throws: an
// escaped surrogate without its partner (a lone "\\ud800") is read as U+FFFD, and a text
// that still does not parse gives a null value.
web::json::value ParseMessageJson(const std::string& strText);
// The same text with every unpaired escaped surrogate replaced by the escape of U+FFFD; paired ones,
// other escapes and everything outside strings stay as they are.
std::string RepairSurrogateEscapes(const std::string& strText);
// A null pointer gives an empty string.
std::string WideToUtf8(const char16_t* pszText);
// Reads an answer body completely and gives its bytes unchanged.
std::string ResponseBodyBytes(web::http::http_response& response);
// Percent-encodes a text for one path segment: everything but the unreserved characters
// (letters, digits, "-", ".", "_", "~") is encoded, and a segment "." or ".." as a whole,
// so a text can never reach into another segment, the query or another endpoint.
std::string EncodePathSegment(const std::string& strUtf8);
