#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class QDate;
class QDateTime;

// Calendar weeks after ISO 8601: weeks begin on Monday and week 1 of a year is the week
// that holds the year's first Thursday, so the first days of January may lie in week 52
// or 53 of the year before (1 January 2022 is week 52 of 2021) and the last days of
// December in week 1 of the year after (30 December 2024 is week 1 of 2025).

// The ISO week 1..53 of a date; 0 for an invalid date.
int GetWeekNumber(const QDate& date);
int GetWeekNumber(const QDateTime& dateTime);
// Monday 00:00 of the week of a model time.
qint64 GetWeekStart(qint64 t);
// The label of string 24922, a blank and the week format: "Week 01/2025" for
// 30 December 2024; the year is the week's own (week-based) year.
QString FormatWeek(qint64 t);
// Reads a week text back to the Monday 00:00 that begins the week; 0 when the text is
// not exactly a week text or names a week the year does not have.
qint64 ParseWeekText(QStringView strText);
std::optional<qint64> TryParseWeekText(QStringView strText);
