#pragma once

#include <QString>

class CKalmoroDoc;
class CResourceFilter;
class CResourceReference;

// The four texts of the pool-change check, in the order in which callers show them.
struct SResourcePoolChangeReport {
    QString strMissingCalendars;
    QString strDuplicateCalendarCodes;
    QString strMissingResources;
    QString strEmployeePeriods;

    bool IsEmpty() const;
    // The four texts joined in their order, without separator.
    QString Joined() const;
};

// Before a new pool replaces the pool in use: what the document's project would lose.
// Refuses (false) on duplicate calendar codes in the new pool or on calendars the project
// uses that it lacks; missing resources and employees whose working period no longer covers
// their use are asked about (Yes/No) or, with a report record, written into it and accepted.
// With a report record no message box is shown. Neither pool nor project changes.
bool CheckResourcePoolChanges(CKalmoroDoc* pDoc, CResourceReference* pNewPool, SResourcePoolChangeReport* pReport);

// Fills the filter with what the document's project uses of the pool in use: every
// calendar and resource, with the first and last use of each employee. Empty when the
// project holds a pool of its own.
void CollectProjectPoolUse(CKalmoroDoc* pDoc, CResourceFilter& filter);
