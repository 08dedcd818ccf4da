#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Texts of time ranges, a day's working times and lists of date periods, and their
// validating parsers. The parsers accept only the canonical text they would produce for
// the values read; anything else (missing leading zeros, blanks, a trailing separator, a
// one-day period written with both dates) is refused.

// [start, finish): one whole day shows as one date, whole days as "01.01.07-03.01.07"
// (the last day covered); other ranges with their times of day.
QString FormatDateRange(qint64 tStart, qint64 tFinish, bool bDateOnly);
// Reads such a text (dates only, or dates with times) back. Returns true when the text is
// valid and start < finish. The values read are stored in either case (0 when unreadable).
bool ParseDateRangeText(qint64& tStartOut, qint64& tFinishOut, QStringView strText);
// A day's working times "08:00-12:00;13:00-17:00" -> working seconds of the day; a range
// whose end is not after its start runs past midnight ("22:00-06:00"; "08:00-08:00" is the
// whole day). -1 when the text is not valid or the ranges overlap or are out of order.
qint64 ParseWorkingTimesText(QStringView strText);
// One range "HH:MM-HH:MM" of a shift text: its start in seconds after midnight and its
// length; a range whose end is not after its start runs over midnight ("22:00-06:00" is
// 8 h, "00:00-00:00" and "08:00-08:00" the whole day). Nothing when the item does not hold
// two times of day.
struct SShiftRange {
    qint64 nStart = 0;
    qint64 nLength = 0;
};
std::optional<SShiftRange> ReadShiftRange(QStringView strItem);
// Working seconds of a shift text "08:00-12:00;13:00-17:00": the sum of the lengths of its
// ranges (ReadShiftRange). An empty item ends the text; an item that is no range counts
// nothing; the empty text gives 0. The calendar reader and the pool's week figures both
// count a shift this way.
qint64 FormatWorkingTimes(QStringView strShift);
// Date periods with optional notes "24.12.07-26.12.07/Christmas;31.12.07" -> seconds
// covered; the periods must ascend (touching is allowed). -1 when the text is not valid.
qint64 ParseDatePeriodsText(QStringView strText);

// The part of a text before the first separator and the part after it up to a second one;
// strSecond is null when there is no separator.
void CutTextAt(QStringView strText, QChar chSeparator, QStringView& strFirst, QStringView& strSecond);
