#pragma once

// Display texts of the program's enumerations and their reverse lookups, and small text
// helpers of the pool lists, the delimited-text import and the consistency messages. Every
// display text comes from the resource module by string id; these functions fix which id
// stands for which value. Stateless; user-interface thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class CPack;
class CTask;

// --- enumeration -> text (an unlisted value gives an empty text) ---

// Main view types: 0-3 the charts, 4-9 the resource tables, 12/13 the capacity views,
// 16/17 the effort and cost variance.
QString GetViewTypeText(int nViewType);
// Pool kinds 0-9 (TYPERESOURCE and beyond).
QString GetResourceKindText(int nKind);
// Team types 0-3; callers pass enumeration values only.
QString GetTeamTypeText(int nTeamType);
// TYPEFIXED 0-2; callers pass enumeration values only.
QString GetTypeFixedText(int nTypeFixed);
// Timesheet entry types 1-7.
QString GetTimeSheetTypeText(int nType);

// --- text -> enumeration: exact comparison; an unknown text gives the fallback ---

int ParseResourceKindText(QStringView strText);    // 0-5, else 6
int ParseTeamTypeText(QStringView strText);        // 0-3, else 3
int ParseCalculationTypeText(QStringView strText); // 0-3, else 4
int ParseImportColumnTitle(QStringView strText);   // 0-65, else 0

// --- view types ---

// The variance views: 3, 16 and 17.
bool IsVarianceViewType(int nViewType);
// Index of the view's context submenu in the program's context menu (23 for others).
int GetContextMenuIndexForView(int nViewType);
// "DE", "EN" or "RU" for the language ids 1031, 1033 and 1049; empty for any other.
QString GetLanguageCode(int nLanguageId);

// --- delimited-text import ---

// Number of column kinds of the assignment import: titles are strings 26090 + kind.
inline constexpr int g_nImportColumnKinds = 66;
// Appends the column titles that structure type nStructType (0 or 1) offers; other types
// append nothing. The list is not cleared.
void ListImportColumnTitles(int nStructType, QStringList& arrTitles);
// The cells whose column kind equals nKind, in column order, joined by one blank; the
// walk stops at the shorter list.
QString JoinColumnsOfKind(const QList<uint32_t>& arrColumnKinds, const QStringList& arrCells, int nKind);

// --- pool list texts ---

// The text before the first "."; empty when there is none or the text begins with one.
QString GetTextBeforeFirstPoint(QStringView strText);
// The text after the first "."; the whole text when there is none or it begins with one.
QString GetTextAfterFirstPoint(QStringView strText);
// BuildPoolSearchXPath of PoolTexts.h where ".." stands for the pool items of the kind that
// the pack uses (CPack::AddResourcesToFilter, mode 0, in the filter map's order); a null
// pack makes ".." an ordinary word.
QString BuildPoolSearchXPath(int nKind, const QString& strSearch, const QString& strExtra, CPack* pPack);

// --- consistency messages ---

// Message 26574: task (number and name), the pool item's group name (the person for
// employees) and its work finish date; listed when an employee is assigned past the end
// of the employment.
QString FormatWorkFinishConflictText(CTask* pTask, int nKind, int nId);
// Message 26595: task, its start recorded when the command began and its current start.
QString FormatFixedTimeConflictText(CTask* pTask, qint64 timeRecorded);

// --- deviations ---

// second - first with its sign ("+0.5", "-0.5"), rounded to 2 decimals; empty when equal.
QString FormatSignedDifference(double dFirst, double dSecond);
// The same as a grouped two-decimal amount without unit.
QString FormatSignedCostDifference(double dFirst, double dSecond);
