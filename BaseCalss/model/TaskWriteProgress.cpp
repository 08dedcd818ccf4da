#include "BaseCalss/model/TaskWriteProgress.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/pool/ProgressPosition.h"

#include <utility>

namespace
{
thread_local CTaskWriteProgress* t_pActive = nullptr;
}

CTaskWriteProgress::CTaskWriteProgress(CProgressPosition* pProgress, qint64 nTasks, int nFrom, int nTo)
    : m_pProgress(pProgress), m_nTasks(nTasks), m_nFrom(nFrom), m_nTo(nTo)
{
    m_pOuter = std::exchange(t_pActive, this);
    Advance(0);
}

CTaskWriteProgress::~CTaskWriteProgress()
{
    if (t_pActive == this)
        t_pActive = m_pOuter;
}

void CTaskWriteProgress::Step(qint64 nTasks)
{
    if (t_pActive)
        t_pActive->Advance(nTasks);
}

qint64 CTaskWriteProgress::CountTasks(const CPack& root)
{
    qint64 nCount = root.GetTaskCount();
    for (const CPlan* pPlan : root.m_plans)
        nCount += pPlan->m_pack.GetTaskCount();
    return nCount;
}

void CTaskWriteProgress::Advance(qint64 nTasks)
{
    if (!m_pProgress)
        return;
    m_nDone += nTasks;
    const qint64 nDone = qMin(m_nDone, m_nTasks);
    const int nPos = m_nTasks > 0 ? m_nFrom + int(qint64(m_nTo - m_nFrom) * nDone / m_nTasks) : m_nFrom;
    if (nPos != m_nShown)
        m_pProgress->SetPos(m_nShown = nPos);
}
