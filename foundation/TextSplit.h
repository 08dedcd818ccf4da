#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class QFontMetrics;
class QPainter;

// A text to split at a separator character. Callers fill strText and chSeparator; the split
// operations set nPosition to 0 first and leave it past the end of the text.
struct STextTokenizer {
    QString strText;
    QChar chSeparator;
    int nPosition = 0;
};

// Splitting yields every piece between separators, in order: a text with n separators gives
// n + 1 pieces (the empty text one empty piece; a trailing separator an empty last piece).

// Empties the array and fills it with the pieces, each without leading and trailing white
// space when bTrim is set. Returns the number of pieces.
int SplitTextToArray(STextTokenizer& tokenizer, QStringList& array, bool bTrim);
// The same into a list, without trimming.
int SplitTextToList(STextTokenizer& tokenizer, QStringList& list);
// The same into numbers, each piece read like the C library's atoi (leading white space
// and a sign accepted, reading stops at the first non-digit, 0 without digits; values
// beyond the 32-bit range saturate) and stored as an unsigned 32-bit number.
int SplitTextToNumbers(STextTokenizer& tokenizer, QList<quint32>& numbers);

// The pieces of a list text up to the first empty one (which ends the list).
QList<QStringView> SplitTextUpToEmpty(QStringView strText, QChar chSeparator);

// Takes from the text, starting at nPosition (which it advances), the next line that fits
// nMaxWidth pixels as measured by the function. Blanks at the start are skipped; a carriage
// return, a line feed or CR LF ends a line and is consumed; words are never broken. With
// bEllipsis, a line that does not hold the rest of the text is cut so that it ends in
// "..." within the width. Without it, a line that reaches the width ends before its last
// blank and nPosition is put back on that blank, so the next call starts with the word.
QString EllipsizeTextToWidth(const QString& strText, int& nPosition, int nMaxWidth, bool bEllipsis,
                             const std::function<int(const QString&)>& measureWidth);
// The same, measured as the text's advance in a font.
QString EllipsizeTextToWidth(const QString& strText, int& nPosition, int nMaxWidth, bool bEllipsis,
                             const QFontMetrics& fontMetrics);
// The same, measured in the painter's current font.
QString EllipsizeTextToWidth(const QString& strText, int& nPosition, int nMaxWidth, bool bEllipsis,
                             const QPainter& painter);
