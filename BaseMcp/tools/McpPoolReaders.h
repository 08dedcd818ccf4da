#pragma once

#include "BaseMcp/McpJson.h"
#include "platform/Array.h"

#include <QString>
#include <QStringList>

class CKalmoroDoc;
struct SCalendarCycle;
struct SCalendarExeption;
struct SMcpRequest;

// Argument readers of the master-data tools: dates without time of day, catalog keywords,
// record fields, shift-cycle lists, absence holders and periods, time windows. Each writes
// its message into the error text and returns false on a bad value; where a code belongs
// to the failure it is stored for the executor. User-interface thread, inside a tool call.

// "DD.MM.YYYY" (two-digit years are 20xx) or "YYYY-MM-DD[(T| )hh:mm[:ss]]" (time of day
// ignored, no zone) as the model time of that day's midnight; years 1980-2200.
bool McpParseDate(const QString& strText, const QString& strLabel, qint64& tTime, QString& strError);
// A string's text, "1"/"0" for a boolean, a number in its shortest form; otherwise "".
QString McpJsonValueText(const CMcpJson& value);
// "type": one of the nine catalog keywords (exact), as its pool kind.
bool McpArgCatalogType(const CMcpJson& arguments, int& nKind, QString& strError);
// "fields" as the kind's import columns (all empty when absent).
bool McpArgRecordFields(int nKind, const CMcpJson& arguments, QStringList& arrColumns, QString& strError);
// "shiftCycles" of the fields object: whole-day periods that do not share a day, each with a
// calendar of the working copy.
bool McpArgShiftCycles(const CMcpJson& fields, int nKind, CArray<SCalendarCycle>& arrCycles, QString& strError);
// "type" of an absence holder: employee (also empty) or team.
bool McpArgAbsenceOwnerType(const CMcpJson& arguments, int& nKind, QString& strError);
// {"from", "to", "type"} of one absence.
CMcpJson McpAbsenceJson(const SCalendarExeption& absence);
// "periods" as absences (none when absent).
bool McpArgAbsencePeriods(const CMcpJson& arguments, CArray<SCalendarExeption>& arrAbsences, QString& strError);
// "timeWindow" {from, to} over the defaults; both must end up non-zero.
bool McpArgTimeWindow(const CMcpJson& arguments, qint64 tDefaultFrom, qint64 tDefaultTo, qint64& tFrom, qint64& tTo,
                      QString& strError);
// "from" and "to" as date-times over the project's period; the start must lie before the
// finish (34309).
bool McpArgPeriod(CKalmoroDoc* pDoc, SMcpRequest& request, qint64& tFrom, qint64& tTo);
// The pool the open project uses (its root pack's); null without document or pool.
class CResourceReference* McpProjectPool(CKalmoroDoc* pDoc);
// The project's period: its start to the later of its finish and its latest finish.
void McpProjectPeriod(CKalmoroDoc* pDoc, qint64& tFrom, qint64& tTo);
