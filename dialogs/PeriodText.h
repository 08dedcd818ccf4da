#pragma once

// The dated lists that the period editors edit, as one text: entries joined by ";", each a
// range (first day, optionally "-" and the last day, days as "%d.%m.%y") optionally
// followed by "/" and a value. Reading stops at the first empty entry; the value ends at a
// second "/". An entry whose day does not read is kept as written and never matches a
// selection.
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

struct SPeriodEntry {
    QString strEntry;   // the entry as written
    QString strRange;   // up to the first "/"
    QString strValue;   // after the first "/", up to the next one
    qint64 tFirst = 0;  // 00:00 of the first day
    qint64 tLast = 0;   // 00:00 of the last day (the first day for a one-day entry)
    bool bRead = false; // both days read
};

class CPeriodText
{
public:
    static constexpr qint64 nDay = 86400;

    static QList<SPeriodEntry> Read(QStringView strText);
    // "%d.%m.%y" of the day of t.
    static QString FormatDay(qint64 t);
    // The range text: the first day, and "-" and the last day when they differ.
    static QString FormatRange(qint64 tFirst, qint64 tLast);
    // Days of an inclusive range.
    static qint64 DayCount(qint64 tFirst, qint64 tLast) { return (tLast - tFirst) / nDay + 1; }
    // 00:00 of 1 January of a year (model time).
    static qint64 YearStart(int nYear);
    // Whether an inclusive range touches the year.
    static bool IsInYear(qint64 tFirst, qint64 tLast, int nYear);

    // Writes one entry onto a text: (text, first day, last day, value) -> the longer text.
    using FnAppend = std::function<QString(const QString&, qint64, qint64, const QString&)>;
    // The selection tS..tT (inclusive days) toggled in the text: a selection that starts in
    // a gap inserts a new entry with strNew and cuts the days out of the entries it
    // overlaps; one that starts inside an entry only cuts. Entries whose days do not read
    // are kept as written.
    static QString Toggle(QStringView strText, qint64 tS, qint64 tT, const QString& strNew, const FnAppend& fnAppend);
    // Every entry whose range text is strRange gets the value strValue; bSlashAlways
    // writes "/" also before an empty value.
    static QString SetValueOfRange(QStringView strText, const QString& strRange, const QString& strValue,
                                   bool bSlashAlways);
};
