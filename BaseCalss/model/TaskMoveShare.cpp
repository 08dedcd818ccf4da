#include "BaseCalss/model/TaskMoveShare.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveMemo.h"
#include "BaseCalss/resources/Resource.h"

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

size_t CTaskMoveShare::SQuestionHash::operator()(const SQuestion& question) const
{
    quint64 n = quint64(question.t) * 0x9e3779b97f4a7c15ull;
    n ^= (quint64(quint32(question.nClass)) << 16 | quint64(quint32(question.nKind)) << 8 |
          quint64(quint8(question.nDirection))) *
         0xbf58476d1ce4e5b9ull;
    return size_t(n ^ (n >> 29));
}

bool CTaskMoveShare::Find(const SQuestion& question, qint64& tFirst, qint64& tSecond) const
{
    const auto it = m_answers.find(question);
    if (it == m_answers.end())
        return false;
    ++m_nServed;
    tFirst = it->second.first;
    tSecond = it->second.second;
    return true;
}

void CTaskMoveShare::Remember(const SQuestion& question, qint64 tFirst, qint64 tSecond)
{
    m_answers.emplace(question, std::make_pair(tFirst, tSecond));
}
