#pragma once

#include "BaseCalss/capacity/AssistantCandidate.h"

#include <QHash>

class CResourceReference;
class CTasks;

// The busy periods of every resource of one kind, gathered in one walk over the project's
// tasks: per id block of the pool (employees of one person, machines of one group) one
// period per task that carries an item of the block, in task order. Periods(id) is what
// CBuildAssistant::GetBusyPeriods gives for that id, without walking the tasks again.
class CMcpBusyIndex
{
public:
    CMcpBusyIndex(const CTasks& tasks, CResourceReference* pPool, int nKind);

    const CBusyPeriods& Periods(int nId) const;
    // Whether a period of a task other than nTaskId overlaps [tStart, tFinish).
    bool IsBusy(int nId, qint64 nTaskId, qint64 tStart, qint64 tFinish) const;

private:
    int m_nStep;
    QHash<int, CBusyPeriods> m_blocks;
    CBusyPeriods m_none;
};
