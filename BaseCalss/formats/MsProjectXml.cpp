#include "BaseCalss/formats/MsProjectXml.h"

#include "foundation/ResourceStrings.h"
#include "foundation/XmlHelpers.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <limits>

void InitMsProjectDocument(const CXmlDocument& document)
{
    InitDocumentXML(document);
    // InitDocumentXML appends the declaration; a document that loads text gets the text's.
    document.SetSelectionNamespaces(QStringLiteral("xmlns:msp='%1'").arg(g_strMsProjectNamespace));
}

QString LoadMsProjectTemplateText()
{
    (void)HasResourceString(0); // loads the module from the program's folder on first use
    QFile file(QStringLiteral(":/kalmoro/xml/%1.xml").arg(g_nIdMsProjectTemplate));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return CodePage::Decode(file.readAll(), CodePage::Ansi);
}

std::optional<qint64> ParseMsProjectDuration(QStringView strText)
{
    // [-]P[nY][nM][nD][T[nH][nM][n[.n]S]]: each part at most once and in this order; years
    // and months have no fixed length and are taken only when 0.
    static constexpr qint64 s_nMax = std::numeric_limits<qint64>::max();
    static const qint64 s_nUnitSeconds[] = {0, 0, 86400, 3600, 60, 1};
    QStringView str = strText.trimmed();
    bool bNegative = false;
    if (str.startsWith(u'-')) {
        bNegative = true;
        str = str.mid(1);
    }
    if (!str.startsWith(u'P'))
        return std::nullopt;
    qint64 nTotal = 0;
    bool bTime = false;
    bool bAnyPart = false;
    int nNextUnit = 0; // units before this one are used up
    qsizetype i = 1;
    while (i < str.size()) {
        if (str[i] == u'T') {
            if (bTime)
                return std::nullopt;
            bTime = true;
            nNextUnit = 3;
            ++i;
            continue;
        }
        qint64 nValue = 0;
        const qsizetype nStart = i;
        while (i < str.size() && str[i] >= u'0' && str[i] <= u'9') {
            const int nDigit = str[i].unicode() - u'0';
            if (nValue > (s_nMax - nDigit) / 10)
                return std::nullopt;
            nValue = nValue * 10 + nDigit;
            ++i;
        }
        if (i == nStart || i >= str.size())
            return std::nullopt;
        bool bFraction = false;
        if (str[i] == u'.') {
            bFraction = true;
            const qsizetype nFraction = ++i;
            while (i < str.size() && str[i] >= u'0' && str[i] <= u'9')
                ++i;
            if (i == nFraction || i >= str.size())
                return std::nullopt;
        }
        const qsizetype nUnit = (bTime ? QStringView(u"...HMS") : QStringView(u"YMD")).indexOf(str[i]);
        // Only seconds may carry a fraction.
        if (nUnit < 0 || nUnit < nNextUnit || (bFraction && nUnit != 5))
            return std::nullopt;
        if (s_nUnitSeconds[nUnit] == 0) {
            if (nValue != 0)
                return std::nullopt;
        } else if (nValue > (s_nMax - nTotal) / s_nUnitSeconds[nUnit]) {
            return std::nullopt;
        }
        nTotal += nValue * s_nUnitSeconds[nUnit];
        nNextUnit = int(nUnit) + 1;
        bAnyPart = true;
        ++i;
    }
    if (!bAnyPart || (bTime && nNextUnit == 3))
        return std::nullopt;
    return bNegative ? -nTotal : nTotal;
}

QString GetMsProjectCurrencyCode(const QString& strSymbol)
{
    const QString strTrimmed = strSymbol.trimmed();
    if (strTrimmed.size() == 3 && std::all_of(strTrimmed.begin(), strTrimmed.end(), [](QChar c) {
            return c >= u'A' && c <= u'Z';
        }))
        return strTrimmed;
    static const struct {
        const char16_t* pszSymbol;
        const char16_t* pszCode;
    } s_symbols[] = {
        {u"\u20AC", u"EUR"}, {u"$", u"USD"}, {u"US$", u"USD"}, {u"\u00A3", u"GBP"}, {u"\u00A5", u"JPY"},
        {u"\u20BD", u"RUB"}, {u"\u0440\u0443\u0431.", u"RUB"}, {u"\u0440.", u"RUB"}, {u"Fr.", u"CHF"},
        {u"z\u0142", u"PLN"}, {u"K\u010D", u"CZK"}, {u"kr", u"SEK"}, {u"\u20B4", u"UAH"}, {u"\u20B9", u"INR"},
    };
    for (const auto& entry : s_symbols) {
        if (strTrimmed == QStringView(entry.pszSymbol))
            return QString::fromUtf16(entry.pszCode);
    }
    const QString strLocale = QLocale::system().currencySymbol(QLocale::CurrencyIsoCode);
    return strLocale.size() == 3 ? strLocale : QStringLiteral("EUR");
}
