#include "BaseMcp/tools/McpYaml.h"

#include "BaseCalss/model/Shape.h"
#include "BaseMcp/McpArgs.h"

#include <QRegularExpression>

#include <cmath>

namespace
{
// Words that YAML 1.1 or 1.2 readers resolve to a boolean or null.
bool IsReservedWord(QStringView str)
{
    static const char16_t* const s_words[] = {u"true", u"True", u"TRUE", u"false", u"False", u"FALSE", u"yes",
                                              u"Yes",  u"YES",  u"no",   u"No",    u"NO",    u"on",    u"On",
                                              u"ON",   u"off",  u"Off",  u"OFF",   u"y",     u"Y",     u"n",
                                              u"N",    u"null", u"Null", u"NULL",  u"~",     u"=",     u"<<"};
    for (const char16_t* pszWord : s_words)
        if (str == QStringView(pszWord))
            return true;
    return false;
}

// Every character a decimal digit or one of + , - . E e, with at least one digit.
bool LooksDecimal(QStringView str)
{
    bool bDigit = false;
    for (const QChar ch : str) {
        if (ch.isDigit() && ch.unicode() < 128)
            bDigit = true;
        else if (!QStringView(u"+,-.Ee").contains(ch))
            return false;
    }
    return bDigit;
}

// Integer, float and special number forms of YAML 1.1 and 1.2 (binary, octal, hexadecimal,
// underscores, sexagesimal, infinity, not-a-number).
bool LooksNumeric(QStringView str)
{
    static const QRegularExpression s_number(
        QStringLiteral("^[-+]?(0b[01_]+|0o?[0-7_]+|0x[0-9a-fA-F_]+|[0-9][0-9_]*(\\.[0-9_]*)?([eE][-+]?[0-9]+)?"
                       "|\\.[0-9_]+([eE][-+]?[0-9]+)?|\\.(inf|Inf|INF)|[0-9][0-9_]*(:[0-5]?[0-9])+(\\.[0-9_]*)?)$"
                       "|^\\.(nan|NaN|NAN)$"));
    return s_number.match(str).hasMatch();
}

// Characters plain style cannot carry anywhere in a value.
bool IsSpecial(QChar ch)
{
    return QStringView(u":#{}[],&*?|>!%@`'\"\\\t\r\n").contains(ch);
}

// Characters that must be escaped inside double quotes: controls, DEL and C1 controls, the
// Unicode line and paragraph separators, the byte-order mark, non-characters and surrogates
// that do not form a pair.
bool NeedsEscape(QStringView str, qsizetype n)
{
    const char16_t c = str[n].unicode();
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFEFF || c == 0xFFFE || c == 0xFFFF)
        return true;
    if (QChar::isHighSurrogate(c))
        return n + 1 >= str.size() || !QChar::isLowSurrogate(str[n + 1].unicode());
    if (QChar::isLowSurrogate(c))
        return n == 0 || !QChar::isHighSurrogate(str[n - 1].unicode());
    return false;
}

QString Escape(char16_t c)
{
    switch (c) {
    case u'\\':
        return QStringLiteral("\\\\");
    case u'"':
        return QStringLiteral("\\\"");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    case u'\t':
        return QStringLiteral("\\t");
    case 0x2028:
        return QStringLiteral("\\L");
    case 0x2029:
        return QStringLiteral("\\P");
    default:
        break;
    }
    if (c <= 0xFF)
        return QString::asprintf("\\x%02X", unsigned(c));
    return QString::asprintf("\\u%04X", unsigned(c));
}
} // namespace

bool McpYamlNeedsQuotes(QStringView strText)
{
    if (strText.isEmpty() || strText.front() == u' ' || strText.back() == u' ')
        return true;
    if (IsReservedWord(strText) || LooksDecimal(strText) || LooksNumeric(strText))
        return true;
    for (qsizetype n = 0; n < strText.size(); ++n)
        if (IsSpecial(strText[n]) || NeedsEscape(strText, n))
            return true;
    return strText.front() == u'-';
}

QString McpYamlScalar(QStringView strText)
{
    if (!McpYamlNeedsQuotes(strText))
        return strText.toString();
    QString strQuoted;
    strQuoted.reserve(strText.size() + 2);
    strQuoted += u'"';
    for (qsizetype n = 0; n < strText.size(); ++n) {
        const char16_t c = strText[n].unicode();
        if (c == u'\\' || c == u'"' || NeedsEscape(strText, n))
            strQuoted += Escape(c);
        else
            strQuoted += QChar(c);
    }
    strQuoted += u'"';
    return strQuoted;
}

void McpYamlLine(QString& strTarget, QStringView strKey, QStringView strValue)
{
    strTarget += u"  ";
    strTarget += strKey;
    strTarget += u": ";
    strTarget += strValue;
    strTarget += u'\n';
}

QString McpYamlIdKey(int nKind)
{
    static const char16_t* const s_keys[] = {
        u"roleId",           u"teamId",    u"employeeId",        u"materialId",
        u"machineRoleId",    u"machineId", u"projectCategoryId", u"projectStatusId",
        u"projectCustomerId"};
    return nKind >= 0 && nKind < 9 ? QString::fromUtf16(s_keys[nKind]) : QString();
}

QString McpYamlListKey(int nKind)
{
    static const char16_t* const s_keys[] = {u"roles",           u"teams",    u"employees",         u"material",
                                             u"machineRoles",    u"machines", u"projectCategories", u"projectStatuses",
                                             u"projectCustomers"};
    return nKind >= 0 && nKind < 9 ? QString::fromUtf16(s_keys[nKind]) : QString();
}

std::optional<QString> McpYamlNumber(double dValue)
{
    if (!std::isfinite(dValue))
        return std::nullopt;
    QString strNumber = QString::asprintf("%.10g", dValue).replace(u',', u'.');
    // YAML 1.1 readers take an exponent form as a number only with a point in the mantissa.
    const qsizetype nExponent = strNumber.indexOf(u'e');
    if (nExponent > 0 && !strNumber.left(nExponent).contains(u'.'))
        strNumber.insert(nExponent, QStringLiteral(".0"));
    return strNumber;
}

void McpYamlAddNumber(QString& strTarget, QStringView strKey, double dValue, bool bFirst)
{
    const std::optional<QString> strNumber = McpYamlNumber(dValue);
    if (!strNumber)
        return;
    if (!bFirst)
        strTarget += u", ";
    strTarget += strKey;
    strTarget += u": ";
    strTarget += *strNumber;
}

QString McpYamlDate(qint64 tTime)
{
    return McpYamlScalar(McpFormatDateTime(tTime));
}

QString McpYamlWbs(const CShape& shape)
{
    const qint32 nLow = qint32(quint32(quint64(shape.m_nWbsCode) & 0xFFFFFFFFu));
    return McpYamlScalar(nLow < 0 ? QStringLiteral("*") : QString::number(shape.m_nWbsCode));
}
