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
    const QString strFormat = LoadResourceString(nFormatId);
    const QString strInsert = LoadResourceString(nInsertId);
    QString strResult;
    strResult.reserve(strFormat.size() + strInsert.size());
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
        // A numbered insert: "%" and up to two digits; only insert 1 is given.
        qsizetype nEnd = i + 1;
        while (nEnd < strFormat.size() && nEnd < i + 3 && strFormat[nEnd] >= u'0' && strFormat[nEnd] <= u'9')
            ++nEnd;
        if (strFormat.mid(i + 1, nEnd - i - 1) == u"1") {
            strResult += strInsert;
            i = nEnd - 1;
        } else {
            strResult += strFormat[i];
        }
    }
    return strResult;
}
