#include "BaseMcp/tools/McpBusyIndex.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"

#include <QSet>

CMcpBusyIndex::CMcpBusyIndex(const CTasks& tasks, CResourceReference* pPool, int nKind)
    : m_nStep(pPool && nKind >= 0 && nKind < 6 ? qMax(1, pPool->m_nStep[nKind]) : 1)
{
    if (nKind < 0 || nKind >= 6)
        return;
    QSet<int> setBlocks;
    for (const CTask* pTask : tasks) {
        setBlocks.clear();
        for (const CResourceVirtual* pVirtual : pTask->GetResource().GetResourceVirtuals(nKind)) {
            const int nBlock = pVirtual->GetId() / m_nStep;
            if (setBlocks.contains(nBlock))
                continue;
            setBlocks.insert(nBlock);
            m_blocks[nBlock].append(SBusyPeriod{pTask->m_nId, pTask->m_timeStart, pTask->m_timeFinish, 1});
        }
    }
}

const CBusyPeriods& CMcpBusyIndex::Periods(int nId) const
{
    const auto it = m_blocks.constFind(nId / m_nStep);
    return it == m_blocks.cend() ? m_none : it.value();
}

bool CMcpBusyIndex::IsBusy(int nId, qint64 nTaskId, qint64 tStart, qint64 tFinish) const
{
    for (const SBusyPeriod& period : Periods(nId)) {
        if (period.nTaskId != nTaskId && period.tStart < tFinish && tStart < period.tFinish)
            return true;
    }
    return false;
}
