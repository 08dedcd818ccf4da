#pragma once

// Edits of a pool calendar's exception days and of absence lists that are not tied to a
// pool document (the document-side readers and range edits are CResourceReference's).
#include "platform/Array.h"

#include <QString>
#include <QtGlobal>

class CXmlNode;
struct SCalendarExeption;

// Orders the absences by start (stable insertion sort, O(n^2) on these short lists) and
// merges each one into the one before it when both have the same type and it starts no
// later than the day after that one's finish. Absences of different types may overlap.
void SortCalendarExeptions(CArray<SCalendarExeption>& arrExeptions);

// Appends one exception day to the calendar's "exeption" element. False, and nothing
// changed, when the calendar already has a day of that date (an existing day is never
// updated) or has no "exeption" element.
int SetCalendarExeptionDay(const CXmlNode& calendar, qint64 tDate, const QString& strShift, const QString& strWeekDay);
