#include "foundation/NumberText.h"

#include "foundation/ResourceStrings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <system_error>

namespace
{
// std::to_chars writes as printf does in the C locale, whatever locale is set.
QString ToChars(double x, std::chars_format format, int nPrecision)
{
    char szBuffer[400];
    const std::to_chars_result result = std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), x, format, nPrecision);
    if (result.ec != std::errc())
        return QString();
    return QString::fromLatin1(szBuffer, result.ptr - szBuffer);
}

// A value that shows as zero shows without a sign: -0.0, or -1e-11 written with ten
// decimals, is no negative number.
QString WithoutNegativeZero(QString strText)
{
    if (strText.startsWith(u'-') && !std::any_of(strText.cbegin(), strText.cend(),
                                                 [](QChar ch) { return (ch >= u'1' && ch <= u'9') || ch.isLetter(); }))
        strText.remove(0, 1);
    return strText;
}

QString AppendUnit(QString strText, QStringView strUnit)
{
    if (!strUnit.isNull()) {
        strText += u' ';
        strText += strUnit;
    }
    return strText;
}
} // namespace

namespace
{
// 10^n; exact for 0 <= n <= 22, where a table gives the very values pow does, without its cost
// (the engine rounds millions of times per pass).
double PowerOfTen(int n)
{
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (n >= 0 && n < static_cast<int>(std::size(powers)))
        return powers[n];
    return std::pow(10.0, n);
}
} // namespace

double RoundDouble(double x, int nDecimals)
{
    double s = x * PowerOfTen(nDecimals + 1);
    s += x >= 0 ? 5.0 : -5.0;
    s = std::trunc(s / 10.0);
    return s / PowerOfTen(nDecimals);
}

QString DoubleToText(double x)
{
    QString strText = ToChars(x, std::chars_format::general, 15);
    if (!strText.contains(u'e'))
        return WithoutNegativeZero(strText);
    // Never an exponent: ten fixed decimals without their trailing zeros (the point stays).
    strText = ToChars(x, std::chars_format::fixed, 10);
    while (strText.endsWith(u'0'))
        strText.chop(1);
    return WithoutNegativeZero(strText);
}

int ReadLeadingInt(QStringView strText)
{
    const auto isBlank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype i = 0;
    while (i < strText.size() && isBlank(strText[i]))
        ++i;
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == u'+' || strText[i] == u'-'))
        bNegative = strText[i++] == u'-';
    constexpr qint64 nLimit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 nValue = 0;
    for (; i < strText.size() && strText[i] >= u'0' && strText[i] <= u'9'; ++i)
        nValue = std::min(nValue * 10 + (strText[i].unicode() - u'0'), nLimit);
    return static_cast<int>(std::clamp<qint64>(bNegative ? -nValue : nValue, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

namespace
{
bool IsHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Steps over one sign; false when a second one follows (no number).
bool SkipSign(const char*& p, const char* pEnd, bool& bNegative)
{
    if (p < pEnd && (*p == '+' || *p == '-')) {
        bNegative = *p == '-';
        ++p;
    }
    return p >= pEnd || (*p != '+' && *p != '-');
}

// The end of a hexadecimal number (after "0x") as strtod reads it: digits with one point,
// then a binary exponent only where "p" and at most one sign are followed by a digit
// (std::from_chars would take "p+-1" as the exponent -1).
const char* HexNumberEnd(const char* p, const char* pEnd)
{
    while (p < pEnd && IsHexDigit(*p))
        ++p;
    if (p < pEnd && *p == '.') {
        for (++p; p < pEnd && IsHexDigit(*p);)
            ++p;
    }
    if (p == pEnd || (*p | 0x20) != 'p')
        return p;
    const char* pExponent = p + 1;
    if (pExponent < pEnd && (*pExponent == '+' || *pExponent == '-'))
        ++pExponent;
    if (pExponent == pEnd || *pExponent < '0' || *pExponent > '9')
        return p;
    while (pExponent < pEnd && *pExponent >= '0' && *pExponent <= '9')
        ++pExponent;
    return pExponent;
}

bool IsRunTimeSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// A number pattern whose value lies outside a double: its magnitude (digits before the point,
// or the zeros after it, and the exponent) tells an overflow from an underflow.
bool IsOverflow(const char* pBegin, const char* pEnd, bool bHex)
{
    const auto isDigit = [bHex](char ch) { return bHex ? IsHexDigit(ch) : ch >= '0' && ch <= '9'; };
    const char* p = pBegin;
    while (p < pEnd && *p == '0')
        ++p;
    qint64 nMagnitude = 0;
    for (; p < pEnd && isDigit(*p); ++p)
        nMagnitude += bHex ? 4 : 1;
    if (nMagnitude == 0 && p < pEnd && *p == '.') {
        for (++p; p < pEnd && *p == '0'; ++p)
            nMagnitude -= bHex ? 4 : 1;
    }
    const char chExponent = bHex ? 'p' : 'e';
    while (p < pEnd && (*p | 0x20) != chExponent)
        ++p;
    qint64 nExponent = 0;
    if (p < pEnd) {
        ++p;
        const bool bNegative = p < pEnd && *p == '-';
        if (p < pEnd && (*p == '-' || *p == '+'))
            ++p;
        for (; p < pEnd && *p >= '0' && *p <= '9'; ++p)
            nExponent = std::min<qint64>(nExponent * 10 + (*p - '0'), qint64(1) << 40);
        if (bNegative)
            nExponent = -nExponent;
    }
    return nMagnitude + nExponent > 0;
}
} // namespace

double ReadRunTimeDouble(QStringView strText)
{
    QByteArray text;
    text.reserve(strText.size());
    for (const QChar ch : strText) {
        if (ch.unicode() >= 0x80)
            break;
        text.append(char(ch.unicode()));
    }
    const char* p = text.constData();
    const char* pEnd = p + text.size();
    while (p < pEnd && IsRunTimeSpace(*p))
        ++p;
    bool bNegative = false;
    if (!SkipSign(p, pEnd, bNegative))
        return 0.0;
    // "0x" counts only when a hexadecimal digit follows (with or without a point); "0x" alone reads 0.
    const bool bHex = pEnd - p > 2 && p[0] == '0' && (p[1] | 0x20) == 'x' &&
                      (IsHexDigit(p[2]) || (p[2] == '.' && pEnd - p > 3 && IsHexDigit(p[3])));
    const char* pNumber = bHex ? p + 2 : p;
    double dValue = 0.0;
    const std::from_chars_result result =
        bHex ? std::from_chars(pNumber, HexNumberEnd(pNumber, pEnd), dValue, std::chars_format::hex)
             : std::from_chars(pNumber, pEnd, dValue, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        dValue = IsOverflow(pNumber, result.ptr, bHex) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (result.ec != std::errc())
        return 0.0;
    return bNegative ? -dValue : dValue;
}

double ParseDecimalText(QStringView strText)
{
    qsizetype nPos = 0;
    while (nPos < strText.size() && strText[nPos].isSpace())
        ++nPos;
    QByteArray number;
    number.reserve(strText.size() - nPos);
    for (qsizetype i = nPos; i < strText.size(); ++i) {
        const char16_t ch = strText[i].unicode();
        if (ch >= 0x80)
            break;
        number.append(ch == u',' ? '.' : char(ch));
    }
    const char* pBegin = number.constData();
    const char* pEnd = pBegin + number.size();
    bool bNegative = false;
    if (!SkipSign(pBegin, pEnd, bNegative))
        return 0.0;
    double dValue = 0.0;
    const std::from_chars_result result = std::from_chars(pBegin, pEnd, dValue, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(dValue))
        return 0.0;
    return bNegative ? -dValue : dValue;
}

QString FormatValueWithUnit(double x, QStringView strUnit)
{
    return AppendUnit(DoubleToText(x), strUnit);
}

QString FormatValueWithStringUnit(double x)
{
    return DoubleToText(x) + u' ' + LoadResourceStringOrId(24950);
}

QString FormatSignedValue(double x)
{
    return x > 0 ? u'+' + DoubleToText(x) : DoubleToText(x);
}

QString FormatSignedDouble(double x)
{
    if (x == 0)
        return QString();
    return FormatSignedValue(x);
}

QString FormatTwoDecimals(double x, QStringView strUnit, bool bGroup)
{
    QString strText = WithoutNegativeZero(ToChars(x, std::chars_format::fixed, 2));
    if (bGroup) {
        // Blanks at positions 6, 10, 14, ... of the reversed text: one after every three
        // characters left of the point, counted from the point.
        std::reverse(strText.begin(), strText.end());
        for (qsizetype nPos = 6; nPos < strText.size(); nPos += 4)
            strText.insert(nPos, u' ');
        std::reverse(strText.begin(), strText.end());
        while (strText.startsWith(u' '))
            strText.remove(0, 1);
    }
    return AppendUnit(strText, strUnit);
}

QString FormatSignedTwoDecimals(double x)
{
    if (x == 0)
        return QString();
    const QString strText = FormatTwoDecimals(x, {}, true);
    return x > 0 ? u'+' + strText : strText;
}

QString FormatPercentValue(double x, QStringView strUnit, int nDecimals)
{
    double p = x * 100.0;
    if (nDecimals != -1) {
        p = RoundDouble(p, nDecimals);
        if (p == 100.0 && x < 1.0 && RoundDouble(x, 10) < 1.0)
            p = 99.0;
    }
    return AppendUnit(DoubleToText(p), strUnit);
}

QString FormatOneDecimal(double x, bool bPlus)
{
    if (x == 0)
        return QString();
    QString strText;
    if (bPlus && x > 0)
        strText = QStringLiteral("+");
    const double dRounded = RoundDouble(x, 1);
    strText += dRounded != 0 ? DoubleToText(dRounded) : QStringLiteral("<0.1");
    return strText;
}

QString TruncateTextEllipsis(const QString& strText, int nLength)
{
    nLength = qMax(nLength, 0);
    if (strText.size() < nLength)
        return strText;
    return strText.left(nLength) + QStringLiteral("...");
}

QString CollapseRepeatedLine(const QString& strText)
{
    const qsizetype nLineFeed = strText.indexOf(u'\n');
    if (nLineFeed < 0)
        return strText;
    const QStringView strBefore = QStringView(strText).left(nLineFeed);
    const QStringView strAfter = QStringView(strText).mid(nLineFeed + 1);
    return strBefore == strAfter ? strBefore.toString() : strText;
}

int ParseWbsLastNumber(QStringView strText)
{
    const qsizetype nDot = strText.lastIndexOf(u'.');
    const QStringView strNumber = nDot < 0 ? strText : strText.mid(nDot + 1);
    if (strNumber.isEmpty())
        return -1;
    qint64 nValue = 0;
    for (QChar ch : strNumber) {
        if (ch < u'0' || ch > u'9')
            return -1;
        nValue = nValue * 10 + (ch.unicode() - u'0');
        if (nValue > std::numeric_limits<int>::max())
            return -1;
    }
    return int(nValue);
}
