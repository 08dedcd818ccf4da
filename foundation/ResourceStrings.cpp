#include "foundation/ResourceStrings.h"

#include "foundation/ResourceModule.h"

namespace
{
constexpr qsizetype nMaxFormatted = 102399;
} // namespace

QString LoadResourceString(unsigned nId)
{
    QString strText;
    theResourceModule.FindString(nId, strText);
    return strText;
}

QString LoadResourceStringOrId(unsigned nId)
{
    QString strText;
    if (!theResourceModule.FindString(nId, strText))
        strText = FormatText(u"<IDS %u>", nId);
    return strText;
}

bool HasResourceString(unsigned nId)
{
    QString strText;
    return theResourceModule.FindString(nId, strText);
}

QString FormatResourceStringV(unsigned nId, std::span<const CFormatArg> args)
{
    QString strResult = FormatTextV(LoadResourceString(nId), args);
    if (strResult.size() > nMaxFormatted)
        strResult.truncate(nMaxFormatted);
    return strResult;
}

QString FormatResourceString1(unsigned nFormatId, unsigned nInsertId)
{
    return FormatNumberedInserts(LoadResourceString(nFormatId), {LoadResourceString(nInsertId)});
}

QString FormatNumberedInserts(const QString& strFormat, const QStringList& arrInserts)
{
    QString strResult;
    strResult.reserve(strFormat.size());
    for (qsizetype i = 0; i < strFormat.size(); ++i) {
        if (strFormat[i] != u'%' || i + 1 >= strFormat.size()) {
            strResult += strFormat[i];
            continue;
        }
        if (strFormat[i + 1] == u'%') {
            strResult += u'%';
            ++i;
            continue;
        }
        // "%" and up to two digits.
        qsizetype nEnd = i + 1;
        int nNumber = 0;
        while (nEnd < strFormat.size() && nEnd < i + 3 && strFormat[nEnd] >= u'0' && strFormat[nEnd] <= u'9') {
            nNumber = nNumber * 10 + (strFormat[nEnd].unicode() - u'0');
            ++nEnd;
        }
        if (nNumber >= 1 && nNumber <= arrInserts.size()) {
            strResult += arrInserts[nNumber - 1];
            i = nEnd - 1;
        } else {
            strResult += strFormat[i];
        }
    }
    return strResult;
}
