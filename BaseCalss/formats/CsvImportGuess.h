#pragma once

// What the delimited-text import wizard proposes from the file's own lines where the stored
// settings do not fit them: whether the first line holds column titles, the date format of
// the date cells, and the field each titled column is read into. The stored settings stay
// wherever the lines give no clear sign against them. Field captions are the resource
// module's (string 26090 + key), compared without case.
#include "BaseCalss/formats/CsvProject.h"

#include <QList>
#include <QString>
#include <QStringList>

class CCsvImportGuess
{
public:
    // The key of the field the title names among those the structure type offers: the
    // field whose caption is the title, else the one field whose caption begins with the
    // title as whole words ("Start" for "Start date"); 0 when none or several do.
    static quint32 MatchTitle(const QString& strTitle, int nTypeStruct);
    // Whether a cell is written as a date: day and month around a four-digit year (either
    // way round), or three parts of two digits, joined by ".", "/" or "-", with an optional
    // time "hh:mm" after a blank.
    static bool LooksLikeDate(const QString& strCell);
    // False when the first line holds a date (a title never is one); true when one of its
    // cells stands over a column of dates in every other line, or names a field of either
    // structure type; bStored when the lines tell neither.
    static bool GuessHeader(const QStringList& lines, QChar chSeparator, bool bStored);
    // The format among the stored one and the common forms that reads the most date cells
    // of the imported lines; the stored one unless another reads more.
    static QString GuessDateFormat(const QStringList& lines, QChar chSeparator, bool bHeader, const QString& strStored);
    // The formats tried, in order of preference.
    static const QStringList& CandidateFormats();
    // Header and date format of the settings taken from the lines where they tell.
    static void Apply(SCsvImportSettings& settings, const QStringList& lines);
    // One key per title (MatchTitle), for a title line whose columns carry no key yet.
    static QList<quint32> KeysFromTitles(const QStringList& titles, int nTypeStruct);

private:
    static QStringList Split(const QString& strLine, QChar chSeparator);
};
