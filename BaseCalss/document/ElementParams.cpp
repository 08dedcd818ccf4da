#include "BaseCalss/document/ElementParams.h"

#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"

namespace
{
// Ids that fit the packed parameter: positive and leaving room for the type bits.
bool IsPackable(qint64 nId)
{
    return nId > 0 && quint64(nId) < (quint64(1) << 60);
}

CTask* TaskOf(const CPack* pRoot, quint64 nId)
{
    return pRoot && IsPackable(qint64(nId)) ? pRoot->GetTaskById(qint64(nId)) : nullptr;
}
} // namespace

namespace ElementParams
{
bool SerialParams(const CSerial& serial, int nType, quint64& wParam, quint64& lParam)
{
    if (!serial.IsTaskListLink() || !serial.m_pStart || !serial.m_pFinish || nType < 0 || quint64(nType) >= nTypeBits)
        return false;
    if (!IsPackable(serial.m_pStart->m_nId) || !IsPackable(serial.m_pFinish->m_nId))
        return false;
    wParam = quint64(serial.m_pStart->m_nId);
    lParam = quint64(serial.m_pFinish->m_nId) * nTypeBits + quint64(nType);
    return true;
}

CSerial* FindSerial(const CPack* pRoot, quint64 wParam, quint64 lParam, int* pnType)
{
    const quint64 nFinishId = lParam / nTypeBits;
    if (pnType)
        *pnType = int(lParam % nTypeBits);
    const CTask* pStart = TaskOf(pRoot, wParam);
    if (!pStart)
        return nullptr;
    for (CSerial* pSerial : pStart->m_serialsNext)
        if (pSerial->m_pFinish && quint64(pSerial->m_pFinish->m_nId) == nFinishId)
            return pSerial;
    return nullptr;
}

bool GroupParams(const CIncompatibl& group, quint64& wParam, quint64& lParam)
{
    if (group.m_tasks.IsEmpty() || !IsPackable(group.m_tasks.GetHead()->m_nId))
        return false;
    wParam = quint64(group.m_tasks.GetHead()->m_nId);
    lParam = nGroupTag;
    return true;
}

CIncompatibl* FindGroup(const CPack* pRoot, quint64 wParam)
{
    const CTask* pTask = TaskOf(pRoot, wParam);
    return pTask ? pTask->m_pIncompatibl : nullptr;
}
} // namespace ElementParams
