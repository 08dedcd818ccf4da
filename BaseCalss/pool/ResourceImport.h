#pragma once

#include "foundation/XmlDocument.h"
#include "foundation/XmlNode.h"

#include <QList>
#include <QString>
#include <QStringList>

class CResourceReference;

// Result of one import report line.
enum TYPEIMPORTRESULT {
    typeImportResultCreated = 0,
    typeImportResultUpdated = 1,
    typeImportResultUnchanged = 2,
    typeImportResultSkipped = 3,
    typeImportResultError = 4,
};

// One report line: the record (from 0; -1 for single-element operations), the element's
// "id" and "code" after the import (-1 and empty without element), the result and a message
// that is empty unless the record failed or was skipped.
struct SImportRecord {
    int m_nRecord = -1;
    int m_nId = -1;
    QString m_strCode;
    TYPEIMPORTRESULT m_typeResult = typeImportResultUnchanged;
    QString m_strError;
};

// The report of an import: one line per record or operation, never cleared.
class CImportReport : public QList<SImportRecord>
{
public:
    int GetCount(TYPEIMPORTRESULT typeResult) const;
    int IsError() const;
};

// Per-year result of a holiday import: the days of the year the pool calendar had (all
// removed) and the days created from the source.
struct SCalendarSourceYear {
    qint32 m_nYear = 0;
    qint32 m_nRemoved = 0;
    qint32 m_nCreated = 0;
};

// The questions and notices of an import. The base answers without asking: go on after a
// bad record, replace cost exceptions, ignore warnings and progress. Its report receives
// every line of the import that embeds it.
class CResourceImportCallback
{
public:
    virtual ~CResourceImportCallback();
    // After a record with a wrong column count was reported; false stops the import.
    virtual int OnRecordError(int nType, int nRecord, const QString& strRecord);
    // 0 replaces the present cost exceptions, 1 appends the new ones, anything else stops.
    virtual int AskCostExeptionChange(const QString& strName, const QString& strPresent, const QString& strNew);
    // A value of the record was not taken.
    virtual void OnWarning(int nType, int nRecord, const QString& strRecord);
    // The record was not imported for the reason strMessage (it names the line); false
    // stops the import.
    virtual int OnRecordRefused(int nType, int nRecord, const QString& strMessage);
    virtual void OnProgress(int nDone, int nCount);

    CImportReport m_arrayReport;
};

// Writes records of one pool kind (0-8), given as "#"-separated column texts, into a pool
// document: finds each record's element by id or code or creates it with its group, fills
// its attributes from the non-empty columns and reports per record what happened. Also the
// single-element operations of the master-data tools and the pool calendar operations
// (lookup, creation, deletion, holidays copied from a calendar source document). Lives for
// one import or one tool call; the pool is not owned, undo and saving are the caller's.
class CResourceImport
{
public:
    CResourceImport(CResourceReference* pReference, CResourceImportCallback* pCallback);
    CResourceImport(const CResourceImport&) = delete;
    CResourceImport& operator=(const CResourceImport&) = delete;

    CImportReport* GetReport() { return &m_callbackDefault.m_arrayReport; }

    // False when the callback stopped the import.
    int ImportRecords(int nType, const QStringList& arrRecords);
    void ImportRecord(int nType, const QStringList& arrColumns, const QString& strRecord, int nRecord, int& bStop);
    CXmlNode FindExistingNode(int nType, const QStringList& arrColumns, int& nWantedId);
    CXmlNode CreateNode(int nType, const QStringList& arrColumns, int nWantedId);
    void FillNode(int nType, const CXmlNode& node, const QStringList& arrColumns, const QString& strRecord, int nRecord,
                  int& bStop, QString& strError);

    // Single elements by id or code (exactly one of the two).
    int CheckIdOrCode(int nId, const QString& strCode, QString& strError);
    CXmlNode FindElement(int nType, int nId, const QString& strCode, QString& strError);
    // For employees the person element, which carries the absences.
    CXmlNode FindAbsenceNode(int nType, int nId, const QString& strCode, QString& strError);
    CXmlNode CreateElement(int nType, const QStringList& arrColumns);
    void UpdateElement(int nType, const CXmlNode& node, const QStringList& arrColumns);
    void DeleteElement(int nType, const CXmlNode& node);

    // Pool calendars (ResourceImportCalendars.cpp).
    CXmlNode FindCalendar(int nId, const QString& strCode, const QString& strName, QString& strError);
    CXmlNode CreateCalendar();
    int DeleteCalendar(const CXmlNode& calendar, QString& strError);
    // Replaces the exception days of the chosen years (2000-2099; all of them with no or an
    // empty list) that the source calendar has by days off on the source's dates, except
    // the dates to leave out (model times of 00:00).
    int ImportCalendarExeptionYears(const CXmlNode& calendar, const CXmlNode& sourceCalendar, const QList<int>* pYears,
                                    const QList<qint64>* pSkipDates, QList<SCalendarSourceYear>* pResults,
                                    QString& strError);

private:
    void AddReportLine(int nRecord, const CXmlNode& node, TYPEIMPORTRESULT typeResult, const QString& strError);
    void WriteCost(int nType, const CXmlNode& item, const QStringList& arrColumns, int nColumn, int& bStop);
    void WriteReference(const CXmlNode& node, QStringView strAttribute, int nType, const QString& strColumn);
    CXmlNode FindGroup(int nType, const QStringList& arrColumns, int nGroupId);

    CResourceReference* m_pReference;
    CResourceImportCallback* m_pCallback;
    CResourceImportCallback m_callbackDefault;
};

// Column keys of the kinds' record layouts (an empty key: the column has none).
const QStringView* GetImportColumnKeys(int nType, int& nCount);
// Index of the column with that key; -1 for an empty or unknown key or kind.
int FindImportColumn(int nType, QStringView strKey);
// The kind's keys joined by ", ".
QString GetImportColumnKeyList(int nType);

// Calendar source documents: an XML document whose document element holds "calendar"
// elements with "name", "id" and "exeption/day[@date]". Only local files are read: a path or
// a "file:" URL; any other address is refused, a remote source must be fetched first.
int LoadCalendarSourceDocument(const QString& strPath, CXmlDocument& document, QString& strError);
// The first source calendar whose "name" is the key, else the first whose "id" is.
CXmlNode FindCalendarInSourceDocument(const CXmlDocument& document, const QString& strKey, QString& strError);
