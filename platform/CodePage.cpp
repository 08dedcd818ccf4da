#include "platform/CodePage.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cerrno>
#include <iconv.h>

namespace
{
// iconv's name of a Windows code page number; empty for UTF-8 (which Qt decodes itself).
QByteArray IconvName(unsigned nCodePage)
{
    switch (nCodePage) {
    case CodePage::Ansi:
        return QByteArrayLiteral("CP1252");
    case 1200:
        return QByteArrayLiteral("UTF-16LE");
    case 1201:
        return QByteArrayLiteral("UTF-16BE");
    case 20127:
        return QByteArrayLiteral("ASCII");
    case 20866:
        return QByteArrayLiteral("KOI8-R");
    case 21866:
        return QByteArrayLiteral("KOI8-U");
    default:
        break;
    }
    if (nCodePage >= 28591 && nCodePage <= 28605)
        return "ISO-8859-" + QByteArray::number(nCodePage - 28590);
    return "CP" + QByteArray::number(nCodePage);
}

// An iconv descriptor that is closed on every path.
class CIconv
{
public:
    CIconv(const char* pszTo, const char* pszFrom) : m_cd(iconv_open(pszTo, pszFrom)) {}
    ~CIconv()
    {
        if (IsOpen())
            iconv_close(m_cd);
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return m_cd; }

private:
    iconv_t m_cd;
};

enum class EStep { Done, Invalid, Incomplete, Failed };

// Converts as much as possible, growing the output; stops at the first sequence it cannot
// convert and says why.
EStep ConvertSome(iconv_t cd, const char*& pIn, size_t& nInLeft, QByteArray& out)
{
    while (nInLeft > 0) {
        const qsizetype nOld = out.size();
        const size_t nRoom = nInLeft * 4 + 16;
        out.resize(nOld + qsizetype(nRoom));
        char* pOut = out.data() + nOld;
        size_t nOutLeft = nRoom;
        char* pInMutable = const_cast<char*>(pIn);
        const size_t nResult = iconv(cd, &pInMutable, &nInLeft, &pOut, &nOutLeft);
        pIn = pInMutable;
        out.resize(nOld + qsizetype(nRoom - nOutLeft));
        if (nResult != size_t(-1))
            continue;
        if (errno == E2BIG)
            continue;
        if (errno == EILSEQ)
            return EStep::Invalid;
        if (errno == EINVAL)
            return EStep::Incomplete;
        return EStep::Failed;
    }
    return EStep::Done;
}

QString DecodeWithIconv(const QByteArray& bytes, const QByteArray& strName, bool* pbOk)
{
    CIconv converter("UTF-16LE", strName.constData());
    if (!converter.IsOpen()) {
        *pbOk = false;
        return {};
    }
    QByteArray utf16;
    const char* pIn = bytes.constData();
    size_t nInLeft = size_t(bytes.size());
    const char replacement[2] = {char(0xFD), char(0xFF)};
    for (;;) {
        const EStep step = ConvertSome(converter.Handle(), pIn, nInLeft, utf16);
        if (step == EStep::Done)
            break;
        // Like the system's conversion, a byte without a character becomes U+FFFD.
        utf16.append(replacement, 2);
        if (step != EStep::Invalid)
            break;
        ++pIn;
        --nInLeft;
        iconv(converter.Handle(), nullptr, nullptr, nullptr, nullptr);
    }
    *pbOk = true;
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QByteArray EncodeWithIconv(QStringView text, const QByteArray& strName, bool* pbOk)
{
    CIconv converter(strName.constData(), "UTF-16LE");
    if (!converter.IsOpen()) {
        *pbOk = false;
        return {};
    }
    QByteArray input(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(text.utf16(), text.size(), input.data());
    QByteArray out;
    const char* pIn = input.constData();
    size_t nInLeft = size_t(input.size());
    for (;;) {
        const EStep step = ConvertSome(converter.Handle(), pIn, nInLeft, out);
        if (step == EStep::Done)
            break;
        // A character the code page lacks becomes its default character "?".
        out.append('?');
        if (step != EStep::Invalid || nInLeft < 2)
            break;
        const quint16 nUnit = qFromLittleEndian<quint16>(pIn);
        const size_t nSkip = (QChar::isHighSurrogate(nUnit) && nInLeft >= 4) ? 4 : 2;
        pIn += nSkip;
        nInLeft -= nSkip;
        iconv(converter.Handle(), nullptr, nullptr, nullptr, nullptr);
    }
    *pbOk = true;
    return out;
}
} // namespace

namespace CodePage
{
bool IsSupported(unsigned nCodePage)
{
    if (nCodePage == Utf8)
        return true;
    CIconv converter("UTF-16LE", IconvName(nCodePage).constData());
    return converter.IsOpen();
}

QString Decode(const QByteArray& bytes, unsigned nCodePage, bool* pbOk)
{
    bool bOk = true;
    QString text;
    if (nCodePage == Utf8)
        text = QString::fromUtf8(bytes); // invalid sequences become U+FFFD
    else
        text = DecodeWithIconv(bytes, IconvName(nCodePage), &bOk);
    if (pbOk)
        *pbOk = bOk;
    return text;
}

QString Utf8Text(QByteArrayView bytes)
{
    // The decoder that keeps a leading U+FEFF costs more than the plain conversion: only for
    // the texts that begin with its bytes.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

QByteArray Encode(QStringView text, unsigned nCodePage, bool* pbOk)
{
    bool bOk = true;
    QByteArray bytes;
    if (nCodePage == Utf8)
        bytes = text.toUtf8();
    else
        bytes = EncodeWithIconv(text, IconvName(nCodePage), &bOk);
    if (pbOk)
        *pbOk = bOk;
    return bytes;
}
} // namespace CodePage
