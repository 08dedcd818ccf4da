#pragma once

// Helpers over task lists shared by the document, the project XML and the views.
#include <QList>
#include <QString>

class CTask;
class CXmlNode;

// One work-date conflict: an employee (or other pool item of kind nKind) assigned to a
// task beyond its work dates.
struct CConflictWorkTask {
    CTask* m_pTask = nullptr;
    int m_nKind = 2;
    int m_nId = 0;
};
using CConflictWorkTasks = QList<CConflictWorkTask>;

// The texts of the first ten conflicts, one per line; from ten entries on followed by the
// line with the total count.
QString GetWorkFinishConflictsText(const CConflictWorkTasks& list);

// Writes "start_datetime" and "finish_datetime" of the element as ISO date-times.
void SaveTimeRangeXML(qint64 tStart, qint64 tFinish, const CXmlNode& element);
