#include "BaseCalss/pool/ImportTexts.h"

#include "foundation/DateTimeText.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace
{
// "dd.mm.yy" with a valid day and month.
bool IsListDate(QStringView strText)
{
    if (strText.size() != 8 || strText[2] != u'.' || strText[5] != u'.')
        return false;
    for (const int nPos : {0, 1, 3, 4, 6, 7})
        if (!strText[nPos].isDigit())
            return false;
    return MakeDate(strText) != 0;
}

bool IsListItem(QStringView strItem)
{
    const qsizetype nSlash = strItem.indexOf(u'/');
    const QStringView strDates = (nSlash < 0 ? strItem : strItem.left(nSlash)).trimmed();
    if (nSlash >= 0 && strItem.mid(nSlash + 1).trimmed().isEmpty())
        return false;
    const qsizetype nDash = strDates.indexOf(u'-');
    if (nDash < 0)
        return IsListDate(strDates);
    return IsListDate(strDates.left(nDash).trimmed()) && IsListDate(strDates.mid(nDash + 1).trimmed());
}
} // namespace

QString GetFirstWord(QStringView strText)
{
    QStringView strWord = strText.trimmed();
    const qsizetype nBlank = strWord.indexOf(u' ');
    if (nBlank >= 0)
        strWord = strWord.left(nBlank);
    return strWord.toString().remove(u'.');
}

int NormalizeDatedListText(QString& strText)
{
    QStringList arrItems;
    for (const QStringView strPiece : QStringView(strText).split(u';')) {
        const QStringView strItem = strPiece.trimmed();
        if (strItem.isEmpty())
            continue;
        if (!IsListItem(strItem))
            return 0;
        arrItems += strItem.toString();
    }
    strText = arrItems.join(u';');
    return static_cast<int>(arrItems.size());
}

double ReadLeadingDouble(QStringView strText)
{
    qsizetype nPos = 0;
    while (nPos < strText.size() && strText[nPos].isSpace())
        ++nPos;
    const qsizetype nStart = nPos;
    const auto isDigit = [&strText](qsizetype n) {
        return n < strText.size() && strText[n] >= u'0' && strText[n] <= u'9';
    };
    if (nPos < strText.size() && (strText[nPos] == u'+' || strText[nPos] == u'-'))
        ++nPos;
    qsizetype nDigits = 0;
    for (; isDigit(nPos); ++nPos)
        ++nDigits;
    if (nPos < strText.size() && strText[nPos] == u'.')
        for (++nPos; isDigit(nPos); ++nPos)
            ++nDigits;
    if (nDigits == 0)
        return 0.0;
    qsizetype nEnd = nPos;
    if (nPos < strText.size() && (strText[nPos] == u'e' || strText[nPos] == u'E')) {
        qsizetype nExp = nPos + 1;
        if (nExp < strText.size() && (strText[nExp] == u'+' || strText[nExp] == u'-'))
            ++nExp;
        if (isDigit(nExp)) {
            while (isDigit(nExp))
                ++nExp;
            nEnd = nExp;
        }
    }
    QString strNumber = strText.mid(nStart, nEnd - nStart).toString();
    if (strNumber.endsWith(u'.'))
        strNumber.chop(1);
    bool bOk = false;
    const double dValue = QLocale::c().toDouble(strNumber, &bOk);
    return bOk ? dValue : 0.0;
}
