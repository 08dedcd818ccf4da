#pragma once

// One assignment added to a task as the tests build them: efficiency and productivity 1,
// the given kind, id, volume, utilization and quantity, kept in id order.
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceVirtual.h"

inline CResourceVirtual* AddTestAssignment(CTask* pTask, int nKind, int nId, qint64 nVolume, double dUtilization = 1.0,
                                           quint32 nQuantity = 1)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetQuantity(nQuantity);
    pVirtual->SetUtilization(dUtilization);
    pVirtual->SetEfficiency(1.0);
    pVirtual->SetProductivity(1.0);
    pVirtual->SetVolume(nVolume);
    pTask->m_resource.EditResourceVirtuals(nKind).InsertSorted(pVirtual);
    return pVirtual;
}
