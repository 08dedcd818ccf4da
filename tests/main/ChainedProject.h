#pragma once

// The projects the tests of opening large files write: n one-day tasks in packs of 100 below
// the main pack, chained finish-start; with bNamed each task has a name of its own.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"

inline void FillChainedProject(CPack* pMain, int nTasks, bool bNamed)
{
    const qint64 tStart = pMain->m_timeStart;
    CPack* pPack = nullptr;
    CTask* pPrevious = nullptr;
    qint64 nId = 2;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0) {
            pPack = new CPack;
            pPack->m_nId = nId++;
            pPack->m_pParent = pMain;
            pMain->m_packs.AddTail(pPack);
        }
        auto* pTask = new CTask;
        pTask->m_nId = nId++;
        if (bNamed)
            pTask->m_strName = QStringLiteral("Task %1 of the generated project").arg(i);
        pTask->m_timeStart = tStart + qint64(i) * 86400;
        pTask->m_timeFinish = pTask->m_timeStart + 8 * 3600;
        pTask->m_pParent = pPack;
        pPack->m_tasks.AddTail(pTask);
        if (pPrevious) {
            auto* pSerial = new CSerial(pPrevious, pTask, 0);
            CPack* pOwner = pSerial->GetCommonPack();
            (pOwner ? pOwner : pMain)->m_serials.AddTail(pSerial);
        }
        pPrevious = pTask;
    }
    pMain->InvalidateIndex();
}
