#include "foundation/Format.h"

#include <cmath>
#include <cstdio>
#include <string>

int64_t CFormatArg::AsSigned() const
{
    switch (m_kind) {
    case Signed: return m_nSigned;
    case Unsigned: return static_cast<int64_t>(m_nUnsigned);
    case Double: return std::isfinite(m_dValue) ? static_cast<int64_t>(m_dValue) : 0;
    case Character: return m_char.unicode();
    case Text: return AsText().toLongLong();
    }
    return 0;
}

uint64_t CFormatArg::AsUnsigned() const
{
    if (m_kind == Signed && !m_b64 && m_nSigned < 0)
        return static_cast<uint32_t>(m_nSigned);
    return static_cast<uint64_t>(AsSigned());
}

double CFormatArg::AsDouble() const
{
    switch (m_kind) {
    case Signed: return static_cast<double>(m_nSigned);
    case Unsigned: return static_cast<double>(m_nUnsigned);
    case Double: return m_dValue;
    case Character: return m_char.unicode();
    case Text: return AsText().toDouble();
    }
    return 0.0;
}

QString CFormatArg::AsText() const
{
    switch (m_kind) {
    case Signed: return QString::number(m_nSigned);
    case Unsigned: return QString::number(m_nUnsigned);
    case Double: return QString::number(m_dValue, 'g', 15);
    case Character: return QString(m_char);
    case Text: return m_pText ? *m_pText : m_strOwned;
    }
    return {};
}

QChar CFormatArg::AsChar() const
{
    if (m_kind == Character)
        return m_char;
    if (m_kind == Text) {
        const QString str = AsText();
        return str.isEmpty() ? QChar() : str.at(0);
    }
    return QChar(static_cast<char16_t>(AsSigned()));
}

namespace
{
struct SSpec
{
    std::string strFlags;
    int nWidth = -1;
    int nPrecision = -1;
    bool bLeft = false;
    bool bZero = false;
};

QString Pad(const QString& strText, const SSpec& spec)
{
    if (spec.nWidth < 0 || strText.size() >= spec.nWidth)
        return strText;
    const QChar chFill = (spec.bZero && !spec.bLeft) ? QChar(u'0') : QChar(u' ');
    const QString strFill(spec.nWidth - strText.size(), chFill);
    return spec.bLeft ? strText + strFill : strFill + strText;
}

QString FormatNumber(const SSpec& spec, char chConversion, const CFormatArg* pArg)
{
    // Appended piece by piece: GCC 12 at -O3 sees an impossible copy size in
    // operator+(const char*, std::string&&) and warns (stringop-overflow).
    std::string strSpec;
    strSpec.reserve(spec.strFlags.size() + 32);
    strSpec += '%';
    strSpec += spec.strFlags;
    if (spec.nWidth >= 0)
        strSpec += std::to_string(spec.nWidth);
    if (spec.nPrecision >= 0) {
        strSpec += '.';
        strSpec += std::to_string(spec.nPrecision);
    }

    char buffer[512];
    switch (chConversion) {
    case 'd':
    case 'i':
        strSpec += "lld";
        std::snprintf(buffer, sizeof buffer, strSpec.c_str(), static_cast<long long>(pArg ? pArg->AsSigned() : 0));
        break;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        strSpec += "ll";
        strSpec += chConversion;
        std::snprintf(buffer, sizeof buffer, strSpec.c_str(), static_cast<unsigned long long>(pArg ? pArg->AsUnsigned() : 0));
        break;
    default: {
        const double dValue = pArg ? pArg->AsDouble() : 0.0;
        if (std::fabs(dValue) > 1e300 && (chConversion == 'f' || chConversion == 'F'))
            strSpec += 'e';
        else
            strSpec += chConversion;
        std::snprintf(buffer, sizeof buffer, strSpec.c_str(), dValue);
        break;
    }
    }
    return QString::fromLatin1(buffer);
}
} // namespace

QString FormatTextV(QStringView strFormat, std::span<const CFormatArg> args)
{
    QString strResult;
    strResult.reserve(strFormat.size() + 16 * static_cast<int>(args.size()));
    size_t nNextArg = 0;
    auto nextArg = [&]() -> const CFormatArg* { return nNextArg < args.size() ? &args[nNextArg++] : nullptr; };

    const qsizetype nLength = strFormat.size();
    for (qsizetype i = 0; i < nLength; ++i) {
        const QChar ch = strFormat.at(i);
        if (ch != u'%') {
            strResult += ch;
            continue;
        }
        qsizetype j = i + 1;
        if (j < nLength && strFormat.at(j) == u'%') {
            strResult += u'%';
            i = j;
            continue;
        }
        SSpec spec;
        while (j < nLength && QStringView(u"-+ 0#").contains(strFormat.at(j))) {
            const char chFlag = strFormat.at(j).toLatin1();
            spec.bLeft = spec.bLeft || chFlag == '-';
            spec.bZero = spec.bZero || chFlag == '0';
            spec.strFlags += chFlag;
            ++j;
        }
        if (j < nLength && strFormat.at(j) == u'*') {
            const CFormatArg* pArg = nextArg();
            spec.nWidth = pArg ? static_cast<int>(pArg->AsSigned()) : 0;
            if (spec.nWidth < 0) {
                spec.bLeft = true;
                spec.strFlags += '-';
                spec.nWidth = -spec.nWidth;
            }
            ++j;
        } else {
            while (j < nLength && strFormat.at(j).isDigit()) {
                spec.nWidth = std::max(0, spec.nWidth) * 10 + strFormat.at(j).digitValue();
                spec.nWidth = std::min(spec.nWidth, 4096);
                ++j;
            }
        }
        if (j < nLength && strFormat.at(j) == u'.') {
            ++j;
            spec.nPrecision = 0;
            if (j < nLength && strFormat.at(j) == u'*') {
                const CFormatArg* pArg = nextArg();
                spec.nPrecision = pArg ? std::max<int>(0, static_cast<int>(pArg->AsSigned())) : 0;
                ++j;
            } else {
                while (j < nLength && strFormat.at(j).isDigit()) {
                    spec.nPrecision = std::min(spec.nPrecision * 10 + strFormat.at(j).digitValue(), 400);
                    ++j;
                }
            }
        }
        // Length modifiers carry no meaning here: the argument knows its own type.
        while (j < nLength) {
            if (QStringView(u"hlLzjtwq").contains(strFormat.at(j))) {
                ++j;
            } else if (strFormat.at(j) == u'I') {
                ++j;
                if (strFormat.mid(j, 2) == u"64" || strFormat.mid(j, 2) == u"32")
                    j += 2;
            } else {
                break;
            }
        }
        if (j >= nLength) {
            strResult += strFormat.mid(i);
            break;
        }
        const char chConversion = strFormat.at(j).toLatin1();
        switch (chConversion) {
        case 's':
        case 'S': {
            const CFormatArg* pArg = nextArg();
            QString strText = pArg ? pArg->AsText() : QString();
            if (spec.nPrecision >= 0 && strText.size() > spec.nPrecision)
                strText.truncate(spec.nPrecision);
            spec.bZero = false;
            strResult += Pad(strText, spec);
            break;
        }
        case 'c':
        case 'C': {
            const CFormatArg* pArg = nextArg();
            spec.bZero = false;
            strResult += Pad(pArg ? QString(pArg->AsChar()) : QString(), spec);
            break;
        }
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            strResult += FormatNumber(spec, chConversion, nextArg());
            break;
        default:
            // Unknown conversion: keep the text as written.
            strResult += strFormat.mid(i, j - i + 1);
            break;
        }
        i = j;
    }
    return strResult;
}
