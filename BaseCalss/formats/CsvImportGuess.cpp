#include "BaseCalss/formats/CsvImportGuess.h"

#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"

#include <QRegularExpression>

namespace
{
// The caption of field key k is string nIdKeyCaption + k.
constexpr unsigned nIdKeyCaption = 26090;
constexpr quint32 nLastKey = CsvKey::Notes;

QString Caption(quint32 nKey)
{
    return LoadResourceString(nIdKeyCaption + nKey).trimmed();
}

// The texts a date format writes: each token as its digits, every other character as it
// stands. The import's reading takes digits at the tokens' places only, so a format
// counts as reading a cell only when the cell has exactly this shape.
QRegularExpression FormatShape(const QString& strFormat)
{
    static const struct {
        QStringView strToken;
        QStringView strDigits;
    } s_tokens[] = {{u"YYYY", u"\\d{4}"}, {u"YY", u"\\d{2}"}, {u"DD", u"\\d{2}"}, {u"MM", u"\\d{2}"},
                    {u"hh", u"\\d{2}"},   {u"mm", u"\\d{2}"}, {u"WW", u"\\d{2}"}};
    QString strPattern = QStringLiteral("^");
    for (qsizetype n = 0; n < strFormat.size();) {
        bool bToken = false;
        for (const auto& token : s_tokens) {
            if (QStringView(strFormat).mid(n).startsWith(token.strToken)) {
                strPattern += token.strDigits;
                n += token.strToken.size();
                bToken = true;
                break;
            }
        }
        if (!bToken)
            strPattern += QRegularExpression::escape(strFormat.mid(n++, 1));
    }
    return QRegularExpression(strPattern + u'$');
}
} // namespace

QStringList CCsvImportGuess::Split(const QString& strLine, QChar chSeparator)
{
    QStringList cells = strLine.split(chSeparator);
    for (QString& strCell : cells)
        strCell = strCell.trimmed();
    return cells;
}

quint32 CCsvImportGuess::MatchTitle(const QString& strTitle, int nTypeStruct)
{
    const QString strText = strTitle.simplified();
    if (strText.isEmpty())
        return 0;
    quint32 nPrefixKey = 0;
    int nPrefixCount = 0;
    for (quint32 nKey = 1; nKey <= nLastKey; ++nKey) {
        if (!IsCsvKeyOffered(nTypeStruct, nKey))
            continue;
        const QString strCaption = Caption(nKey);
        if (strCaption.compare(strText, Qt::CaseInsensitive) == 0)
            return nKey;
        if (strCaption.size() > strText.size() && strCaption.startsWith(strText, Qt::CaseInsensitive) &&
            strCaption[strText.size()] == u' ') {
            nPrefixKey = nKey;
            ++nPrefixCount;
        }
    }
    return nPrefixCount == 1 ? nPrefixKey : 0;
}

bool CCsvImportGuess::LooksLikeDate(const QString& strCell)
{
    // Day and month around a four-digit year, or all three parts of two digits; a path
    // such as "1.2.3" is no date.
    static const QRegularExpression s_regex(QStringLiteral(
        "^(\\d{1,2}([./-])\\d{1,2}\\2\\d{4}|\\d{4}([./-])\\d{1,2}\\3\\d{1,2}|\\d{2}([./-])\\d{2}\\4\\d{2})"
        "(\\s+\\d{1,2}:\\d{2})?$"));
    return s_regex.match(strCell).hasMatch();
}

bool CCsvImportGuess::GuessHeader(const QStringList& lines, QChar chSeparator, bool bStored)
{
    if (lines.isEmpty())
        return bStored;
    const QStringList first = Split(lines.first(), chSeparator);
    // Columns whose cells are dates in every non-empty later line that has the column.
    QList<bool> dateColumns(first.size(), false);
    QList<bool> seen(first.size(), false);
    for (qsizetype n = 1; n < lines.size(); ++n) {
        if (lines[n].trimmed().isEmpty())
            continue;
        const QStringList cells = Split(lines[n], chSeparator);
        for (qsizetype c = 0; c < first.size(); ++c) {
            const bool bDate = c < cells.size() && LooksLikeDate(cells[c]);
            dateColumns[c] = seen[c] ? dateColumns[c] && bDate : bDate;
            seen[c] = true;
        }
    }
    bool bTitlesByDates = false;
    for (qsizetype c = 0; c < first.size(); ++c) {
        // A title is never a date: a line that holds one is data.
        if (LooksLikeDate(first[c]))
            return false;
        bTitlesByDates = bTitlesByDates || (dateColumns[c] && !first[c].isEmpty());
    }
    if (bTitlesByDates)
        return true;
    for (const QString& strCell : first) {
        if (MatchTitle(strCell, 0) != 0 || MatchTitle(strCell, 1) != 0)
            return true;
    }
    return bStored;
}

const QStringList& CCsvImportGuess::CandidateFormats()
{
    static const QStringList s_formats = [] {
        QStringList formats;
        const QStringList dates{QStringLiteral("DD.MM.YYYY"), QStringLiteral("DD.MM.YY"),
                                QStringLiteral("YYYY-MM-DD"), QStringLiteral("DD/MM/YYYY"),
                                QStringLiteral("MM/DD/YYYY"), QStringLiteral("DD/MM/YY"),
                                QStringLiteral("MM/DD/YY"),   QStringLiteral("DD-MM-YYYY"),
                                QStringLiteral("YYYY/MM/DD"), QStringLiteral("YYYY.MM.DD")};
        for (const QString& strDate : dates)
            formats << strDate << strDate + QStringLiteral(" hh:mm");
        return formats;
    }();
    return s_formats;
}

QString CCsvImportGuess::GuessDateFormat(const QStringList& lines, QChar chSeparator, bool bHeader,
                                         const QString& strStored)
{
    QStringList dates;
    for (qsizetype n = bHeader ? 1 : 0; n < lines.size(); ++n) {
        for (const QString& strCell : Split(lines[n], chSeparator)) {
            if (LooksLikeDate(strCell))
                dates << strCell;
        }
    }
    const auto countRead = [&dates](const QString& strFormat) {
        const QRegularExpression shape = FormatShape(strFormat);
        int nRead = 0;
        for (const QString& strDate : dates) {
            if (shape.match(strDate).hasMatch() && ParseDateByMask(strDate, strFormat) != 0)
                ++nRead;
        }
        return nRead;
    };
    QString strBest = strStored;
    int nBest = countRead(strStored);
    for (const QString& strFormat : CandidateFormats()) {
        if (nBest == dates.size())
            break;
        const int nRead = countRead(strFormat);
        if (nRead > nBest) {
            nBest = nRead;
            strBest = strFormat;
        }
    }
    return strBest;
}

void CCsvImportGuess::Apply(SCsvImportSettings& settings, const QStringList& lines)
{
    const QChar chSeparator = settings.GetSeparator();
    settings.bHeader = GuessHeader(lines, chSeparator, settings.bHeader);
    settings.strTimeFormat = GuessDateFormat(lines, chSeparator, settings.bHeader, settings.strTimeFormat);
}

QList<quint32> CCsvImportGuess::KeysFromTitles(const QStringList& titles, int nTypeStruct)
{
    QList<quint32> keys;
    for (const QString& strTitle : titles)
        keys << MatchTitle(strTitle, nTypeStruct);
    return keys;
}
