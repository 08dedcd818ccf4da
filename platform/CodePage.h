#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Conversions between UTF-16 text and the byte forms of Windows code pages, by number.
// 0 (CP_ACP, the "ANSI" code page of the program's home market) is Windows-1252;
// 65001 is UTF-8; 1200/1201 are UTF-16 LE/BE; every other number n is iconv's "CP<n>"
// (1250-1258, 437, 850, 866, ...), with 20127 as ASCII and 28591-28605 as ISO 8859.
// Both directions behave like the system's conversion without flags: a byte sequence that
// has no character becomes U+FFFD, a character that the code page lacks becomes "?".
namespace CodePage
{
constexpr unsigned Ansi = 0;
constexpr unsigned Utf8 = 65001;

// False when the code page is unknown to the converter.
[[nodiscard]] bool IsSupported(unsigned nCodePage);

// Bytes to text. An unknown code page gives an empty text and *pbOk = false.
[[nodiscard]] QString Decode(const QByteArray& bytes, unsigned nCodePage, bool* pbOk = nullptr);

// UTF-8 bytes as text with every character kept: a U+FEFF at the start is a character of the
// text, not a byte-order mark to drop (as QString::fromUtf8 drops it). A byte sequence that
// has no character becomes U+FFFD.
[[nodiscard]] QString Utf8Text(QByteArrayView bytes);

// Text to bytes, without a byte-order mark. An unknown code page gives no bytes and
// *pbOk = false.
[[nodiscard]] QByteArray Encode(QStringView text, unsigned nCodePage, bool* pbOk = nullptr);
} // namespace CodePage
