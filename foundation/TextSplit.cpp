#include "foundation/TextSplit.h"

#include "foundation/NumberText.h"

#include <QFontMetrics>
#include <QPainter>

#include <limits>

namespace
{
// Calls addPiece for every piece of the tokenizer's text; returns the number of pieces.
template <typename AddPiece> int ForEachPiece(STextTokenizer& tokenizer, AddPiece addPiece)
{
    const QString& strText = tokenizer.strText;
    const int nLength = int(strText.size());
    int nCount = 0;
    tokenizer.nPosition = 0;
    while (tokenizer.nPosition <= nLength) {
        qsizetype nEnd = strText.indexOf(tokenizer.chSeparator, tokenizer.nPosition);
        if (nEnd < 0)
            nEnd = nLength;
        addPiece(QStringView(strText).mid(tokenizer.nPosition, nEnd - tokenizer.nPosition));
        tokenizer.nPosition = int(nEnd) + 1;
        ++nCount;
    }
    return nCount;
}

} // namespace

QList<QStringView> SplitTextUpToEmpty(QStringView strText, QChar chSeparator)
{
    QList<QStringView> pieces;
    for (QStringView strPiece : strText.split(chSeparator)) {
        if (strPiece.isEmpty())
            break;
        pieces.append(strPiece);
    }
    return pieces;
}

int SplitTextToArray(STextTokenizer& tokenizer, QStringList& array, bool bTrim)
{
    array.clear();
    return ForEachPiece(tokenizer,
                        [&](QStringView piece) { array.append((bTrim ? piece.trimmed() : piece).toString()); });
}

int SplitTextToList(STextTokenizer& tokenizer, QStringList& list)
{
    list.clear();
    return ForEachPiece(tokenizer, [&](QStringView piece) { list.append(piece.toString()); });
}

int SplitTextToNumbers(STextTokenizer& tokenizer, QList<quint32>& numbers)
{
    numbers.clear();
    return ForEachPiece(tokenizer, [&](QStringView piece) { numbers.append(quint32(ReadLeadingInt(piece))); });
}

QString EllipsizeTextToWidth(const QString& strText, int& nPosition, int nMaxWidth, bool bEllipsis,
                             const std::function<int(const QString&)>& measureWidth)
{
    const int nLength = int(strText.size());
    nPosition = qBound(0, nPosition, nLength);
    while (nPosition < nLength && strText[nPosition] == u' ')
        ++nPosition;
    const int nLineStart = nPosition;

    QString strLine;
    int nWidth = 0;
    while (nPosition < nLength) {
        const QChar ch = strText[nPosition];
        if (ch == u'\r') {
            ++nPosition;
            if (nPosition < nLength && strText[nPosition] == u'\n')
                ++nPosition;
            break;
        }
        if (ch == u'\n') {
            ++nPosition;
            break;
        }
        if (ch == u' ' && nWidth > nMaxWidth)
            break;
        strLine.append(ch);
        ++nPosition;
        nWidth = measureWidth(strLine);
    }

    const QString strEllipsis = QStringLiteral("...");
    if (bEllipsis && nPosition < nLength) {
        while (!strLine.isEmpty() && measureWidth(strLine + strEllipsis) > nMaxWidth)
            strLine.chop(1);
        return strLine + strEllipsis;
    }
    if (nWidth >= nMaxWidth) {
        const qsizetype nBlank = strLine.lastIndexOf(u' ');
        if (nBlank > 0) {
            nPosition = nLineStart + int(nBlank);
            strLine.truncate(nBlank);
        }
    }
    return strLine;
}

QString EllipsizeTextToWidth(const QString& strText, int& nPosition, int nMaxWidth, bool bEllipsis,
                             const QFontMetrics& fontMetrics)
{
    return EllipsizeTextToWidth(strText, nPosition, nMaxWidth, bEllipsis, [&fontMetrics](const QString& strLine) {
        return fontMetrics.horizontalAdvance(strLine);
    });
}

QString EllipsizeTextToWidth(const QString& strText, int& nPosition, int nMaxWidth, bool bEllipsis,
                             const QPainter& painter)
{
    return EllipsizeTextToWidth(strText, nPosition, nMaxWidth, bEllipsis, painter.fontMetrics());
}
