#include "BaseCalss/model/TaskMoveClasses.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"

#include <bit>

qint64 CTaskMoveClasses::GetCalendarClass(const CCalendar* pCalendar) const
{
    if (!pCalendar)
        return -1;
    const auto it = m_calendarClasses.find(pCalendar);
    if (it != m_calendarClasses.end())
        return it->second;
    qint64 nClass = 0;
    while (size_t(nClass) < m_calendarKinds.size() && !pCalendar->SharesCacheWith(*m_calendarKinds[size_t(nClass)]))
        ++nClass;
    if (size_t(nClass) == m_calendarKinds.size())
        m_calendarKinds.push_back(pCalendar);
    m_calendarClasses.emplace(pCalendar, nClass);
    return nClass;
}

void CTaskMoveClasses::Clear()
{
    m_calendarClasses.clear();
    m_calendarKinds.clear();
}

void CTaskMoveClasses::GetSignature(const CTask* pTask, std::vector<qint64>& signature) const
{
    signature.clear();
    signature.push_back(pTask->IsTrustedScheduling() ? 1 : 0);
    signature.push_back(pTask->GetStepTime());
    signature.push_back(qint64(reinterpret_cast<quintptr>(pTask->GetReference())));
    signature.push_back(pTask->GetCalendarId(true));
    signature.push_back(pTask->m_bPrimaryCalendar);
    signature.push_back(pTask->m_bPrimaryStart);
    signature.push_back(pTask->GetDuration());
    const int nType = pTask->m_resource.GetCalendarType();
    signature.push_back(nType);
    if (nType < 0)
        return;
    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nType)) {
        if (!pVirtual->GetCalendarDisables().IsEmpty() || pVirtual->IsSubstitute()) {
            signature.push_back(-1);
            signature.push_back(qint64(reinterpret_cast<quintptr>(pTask)));
            return;
        }
        // The move reads the assignment's calendar, not who it is.
        CResourceReference* pReference = pTask->GetReference();
        signature.push_back(
            GetCalendarClass(pReference ? pReference->GetCalendar(pTask->GetCalendarId(true), pTask->m_bPrimaryCalendar,
                                                                  nType, pVirtual->GetId())
                                        : nullptr));
        signature.push_back(pVirtual->GetVolume());
        signature.push_back(std::bit_cast<qint64>(pVirtual->GetCapacityWeight(nType)));
    }
}
