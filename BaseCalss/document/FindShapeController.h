#pragma once

// What the find dialog shows, without a window: its own copies of the candidate tasks and
// packs, the rows that match the search text (CShape::IsTextMatch) and the selected row.
// The rows follow a change of the text only once the text has rested for 300 ms: each
// change sets the due time anew, and the dialog's timer calls Tick with the current time
// (milliseconds of any monotonic clock).
#include <QList>
#include <QString>
#include <QtGlobal>

class CPack;
class CShape;
class CTask;

class CFindShapeController
{
public:
    static constexpr qint64 nFilterDelayMs = 300;

    CFindShapeController(const QList<CTask*>& listTasks, const QList<CPack*>& listPacks);

    // The search text changed at nNow.
    void SetText(const QString& strText, qint64 nNow);
    // Filters the rows when the text has rested long enough; true when it did.
    bool Tick(qint64 nNow);
    // When the rows are due to be filtered; -1 when nothing is pending.
    qint64 GetDueTime() const { return m_nDue; }

    const QList<CShape*>& GetRows() const { return m_rows; }
    // The selected row (-1 for none); a filtering selects the first row.
    int GetSelected() const { return m_nSelected; }
    void Select(int nRow);
    // The id of the selected row's element, -1 when no row is selected.
    qint64 GetChosenId() const;

private:
    void Filter();

    QList<CShape*> m_candidates;
    QList<CShape*> m_rows;
    QString m_strText;
    qint64 m_nDue = -1;
    int m_nSelected = -1;
};
