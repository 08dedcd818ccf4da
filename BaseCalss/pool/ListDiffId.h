#pragma once

#include <QList>

// The ids of one kind's records (or of the calendars) that differ between two pools, with
// the difference state: 0 none, 1 only data differ, 2 a record of the other pool is missing
// here or belongs to another group here (the project cannot be adjusted to the pool). The
// comparisons append to the list and set the state; callers pass a fresh list.
class CListDiffId : public QList<int>
{
public:
    int m_nState = 0;
};
