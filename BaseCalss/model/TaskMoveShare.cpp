#include "BaseCalss/model/TaskMoveShare.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveMemo.h"
#include "BaseCalss/resources/Resource.h"

#include <algorithm>
#include <bit>

namespace
{
thread_local CTaskMoveShare* g_pActiveMoveShare = nullptr;
} // namespace

CTaskMoveShare::CTaskMoveShare() : m_pOuter(g_pActiveMoveShare)
{
    g_pActiveMoveShare = this;
}

CTaskMoveShare::~CTaskMoveShare()
{
    g_pActiveMoveShare = m_pOuter;
}

CTaskMoveShare* CTaskMoveShare::Active()
{
    return g_pActiveMoveShare;
}

int CTaskMoveShare::ClassOf(const CTask& task)
{
    const quint64 nFingerprint = CTaskMoveMemo::Fingerprint(task);
    const auto [it, bNew] = m_taskClasses.try_emplace(&task);
    if (!bNew && it->second.nFingerprint == nFingerprint)
        return it->second.nClass;
    it->second = {nFingerprint, -1};
    const int nType = task.m_resource.GetCalendarType();
    if (task.IsRedistributionDynamic() || task.HasEmployeeTimeSheet() || nType < 0)
        return -1;
    for (const CResourceVirtual* pVirtual : task.m_resource.GetResourceVirtuals(nType)) {
        if (pVirtual->HasTimeSheets())
            return -1;
    }
    m_classes.GetSignature(&task, m_signature);
    // The resource record's duration too, as the move memo's fingerprint has it.
    m_signature.push_back(task.m_resource.GetDuration());
    const int nClass = m_classIds.try_emplace(m_signature, int(m_classIds.size())).first->second;
    it->second.nClass = nClass;
    return nClass;
}

size_t CTaskMoveShare::Home(const SQuestion& question) const
{
    quint64 n = quint64(question.t) * 0x9e3779b97f4a7c15ull;
    n ^= (quint64(quint32(question.nClass)) << 16 | quint64(quint8(question.nKind)) << 8 |
          quint64(quint8(question.nDirection))) *
         0xbf58476d1ce4e5b9ull;
    n *= 0x94d049bb133111ebull;
    return size_t(n >> m_nShift);
}

bool CTaskMoveShare::Find(const SQuestion& question, qint64& tFirst, qint64& tSecond) const
{
    if (m_nCount == 0)
        return false;
    const size_t nMask = m_slots.size() - 1;
    for (size_t i = Home(question);; i = (i + 1) & nMask) {
        const SSlot& slot = m_slots[i];
        if (slot.question.nClass < 0)
            return false;
        if (slot.question == question) {
            ++m_nServed;
            tFirst = slot.tFirst;
            tSecond = slot.tSecond;
            return true;
        }
    }
}

void CTaskMoveShare::Remember(const SQuestion& question, qint64 tFirst, qint64 tSecond)
{
    if ((m_nCount + 1) * 2 > m_slots.size())
        Grow();
    const size_t nMask = m_slots.size() - 1;
    size_t i = Home(question);
    for (; m_slots[i].question.nClass >= 0; i = (i + 1) & nMask) {
        if (m_slots[i].question == question)
            return; // filed before: the first answer stays
    }
    m_slots[i] = {question, tFirst, tSecond};
    ++m_nCount;
}

void CTaskMoveShare::Grow()
{
    std::vector<SSlot> old;
    old.swap(m_slots);
    const size_t nSize = std::max<size_t>(1024, old.size() * 2);
    m_slots.assign(nSize, SSlot());
    m_nShift = 64 - std::countr_zero(nSize);
    const size_t nMask = nSize - 1;
    for (const SSlot& slot : old) {
        if (slot.question.nClass < 0)
            continue;
        size_t i = Home(slot.question);
        while (m_slots[i].question.nClass >= 0)
            i = (i + 1) & nMask;
        m_slots[i] = slot;
    }
}
