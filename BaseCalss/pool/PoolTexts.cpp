#include "BaseCalss/pool/PoolTexts.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Format.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlStoredText.h"

namespace
{
constexpr unsigned IDS_CALENDAR_WEEK_HOURS = 31532;

QString IdPart(const CXmlNode& item, int nBase)
{
    if (nBase <= 0)
        return QString();
    return FormatResourceId(GetAttributIntXML(item, u"id", 0), nBase) + u' ';
}

// Group name, then strSeparator and the item's attribute when that is not empty.
QString GroupAndItemText(const CXmlNode& item, int nBase, QStringView strAttribute)
{
    if (item.IsNull())
        return QString();
    QString strText = IdPart(item, nBase) + GetAttributStringXML(item.GetParentNode(), u"name");
    const QString strItem = GetAttributStringXML(item, strAttribute);
    if (!strItem.isEmpty())
        strText += QStringLiteral(" - ") + strItem;
    return strText;
}

QString GroupBlankItemText(const CXmlNode& item, int nBase, QStringView strAttribute)
{
    if (item.IsNull())
        return QString();
    const QString strText = IdPart(item, nBase) + GetAttributStringXML(item.GetParentNode(), u"name") + u' ' +
                            GetAttributStringXML(item, strAttribute);
    // Only blanks go: a tab or line break at either end stays part of the name.
    qsizetype nStart = 0;
    qsizetype nEnd = strText.size();
    while (nStart < nEnd && strText[nStart] == u' ')
        ++nStart;
    while (nEnd > nStart && strText[nEnd - 1] == u' ')
        --nEnd;
    return strText.mid(nStart, nEnd - nStart);
}
} // namespace

QString FormatResourceId(int nId, int nBase)
{
    if (nId == -1)
        return QStringLiteral("?");
    QString strId = QString::number(nId);
    if (nBase <= 0 || nId <= nBase)
        return strId;
    const qsizetype nAfter = QString::number(nBase).size() - 1;
    if (nAfter <= 0 || nAfter >= strId.size())
        return strId;
    strId.insert(strId.size() - nAfter, u'.');
    return strId;
}

QString FormatEmployeeRoleText(const CXmlNode& item, int nBase)
{
    return GroupAndItemText(item, nBase, u"rang");
}

QString FormatGroupedPoolItemText(const CXmlNode& item, int nBase)
{
    return GroupAndItemText(item, nBase, u"name");
}

QString FormatEmployeeText(const CXmlNode& item, int nBase)
{
    if (item.IsNull())
        return QString();
    return IdPart(item, nBase) + CResourceReference::GetNodePersonName(item.GetParentNode());
}

QString FormatMachineText(const CXmlNode& item, int nBase)
{
    if (item.IsNull())
        return QString();
    return IdPart(item, nBase) + GetAttributStringXML(item.GetParentNode(), u"name");
}

QString FormatCategoryOrStatusText(const CXmlNode& item, int nBase)
{
    return GroupBlankItemText(item, nBase, u"name");
}

QString FormatCustomerText(const CXmlNode& item, int nBase)
{
    return GroupBlankItemText(item, nBase, u"contact_person");
}

QString FormatCalendarText(const CXmlNode& calendar)
{
    if (calendar.IsNull())
        return QString();
    const double dHours = RoundDouble(double(CResourceReference::GetNodeWeekWorkTime(calendar)) / 3600.0, 2);
    return FormatText(u"%d", GetAttributIntXML(calendar, u"id", 0)) + u' ' + GetAttributStringXML(calendar, u"name") +
           u' ' + FormatNumberedInserts(LoadResourceString(IDS_CALENDAR_WEEK_HOURS), {DoubleToText(dHours)});
}

QString LowerSearchText(QStringView strText)
{
    QString strLower = strText.toString();
    for (QChar& ch : strLower) {
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + (u'a' - u'A'));
    }
    return strLower;
}

QString QuoteXPathLiteral(QStringView strValue)
{
    // Matches the value as an element keeps it: what XML cannot carry (a NUL, say) is left
    // out there, and would end or break the expression here.
    const QString strStored = XmlStoredText(strValue);
    const QStringView strText = strStored;
    if (!strText.contains(u'\''))
        return u'\'' + strText.toString() + u'\'';
    if (!strText.contains(u'"'))
        return u'"' + strText.toString() + u'"';
    // Both kinds: concat('part', "'", 'part', ...).
    QString strResult = QStringLiteral("concat(");
    qsizetype nStart = 0;
    bool bFirst = true;
    for (qsizetype i = 0; i <= strText.size(); ++i) {
        if (i < strText.size() && strText[i] != u'\'')
            continue;
        if (!bFirst)
            strResult += u", ";
        bFirst = false;
        strResult += u'\'' + strText.mid(nStart, i - nStart).toString() + u'\'';
        if (i < strText.size())
            strResult += u", \"'\"";
        nStart = i + 1;
    }
    return strResult + u')';
}

namespace
{
// Control characters, non-characters and lone surrogates cannot stand in an XPath literal
// (nor in the pool's texts): they separate the search's words like blanks.
QString BlankUnsearchable(const QString& strText)
{
    QString strResult = strText;
    for (qsizetype i = 0; i < strResult.size(); ++i) {
        const char16_t ch = strResult[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < strResult.size() &&
            QChar::isLowSurrogate(strResult[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (ch < 0x20 || ch == 0xFFFE || ch == 0xFFFF || QChar::isSurrogate(ch))
            strResult[i] = u' ';
    }
    return strResult;
}
} // namespace

QString BuildPoolSearchXPath(int nKind, const QString& strSearch, const QString& strExtra, const QList<int>* pPackIds)
{
    if (nKind < 0 || nKind >= g_nPoolTableSize)
        return QString();
    QString strPredicate;
    if (!strSearch.isEmpty()) {
        QString strText = BlankUnsearchable(strSearch);
        strText.remove(u'\'');
        strText = LowerSearchText(strText).trimmed();
        const QStringList arrTokens = strText.split(u' ', Qt::SkipEmptyParts);
        for (const QString& strToken : arrTokens) {
            QString strTerm;
            if (strToken == u".." && pPackIds) {
                QStringList arrIds;
                for (const int nId : *pPackIds)
                    arrIds += FormatText(u"@id='%d'", nId);
                // No item used: a term that is false keeps the predicate well-formed.
                strTerm = arrIds.isEmpty() ? QStringLiteral("false()") : arrIds.join(u" or ");
                if (arrTokens.size() > 1)
                    strTerm = QStringLiteral("( ") + strTerm + QStringLiteral(" )");
            } else {
                strTerm = FormatText(u"contains( @search, ' %s' )", strToken);
            }
            if (!strPredicate.isEmpty())
                strPredicate += u" and ";
            strPredicate += strTerm;
        }
    }
    if (!strExtra.isEmpty())
        strPredicate = strPredicate.isEmpty() ? strExtra : FormatText(u"( %s ) and ( %s )", strPredicate, strExtra);
    QString strXPath = g_strPoolItemXPaths[nKind].toString();
    if (!strPredicate.isEmpty())
        strXPath += QStringLiteral("[ ") + strPredicate + QStringLiteral(" ]");
    return strXPath;
}
