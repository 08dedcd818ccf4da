#include "BaseCalss/pool/CalendarManager.h"

#include "BaseCalss/pool/ResourceReference.h"

CCalendarManager::CCalendarManager(CResourceReference* pReference, const CXmlNode& calendar)
    : m_pReference(pReference)
{
    m_calendar.LoadXML(calendar);
}

CCalendarManager::~CCalendarManager()
{
    for (auto& map : m_mapCalendar)
        qDeleteAll(map);
}

CCalendar* CCalendarManager::GetCalendar(int nType, int nId)
{
    if (nType < 0 || nType >= g_nResourceKindCount)
        return nullptr;
    QHash<int, CCalendar*>& map = m_mapCalendar[nType];
    if (CCalendar* pCalendar = map.value(nId))
        return pCalendar;

    auto* pCalendar = new CCalendar;
    pCalendar->CopyFrom(m_calendar);
    if (nType == typeResourceTeam || nType == typeResourceEmployee) {
        // Absences first: a day that is both absent and in a cycle is a day off.
        pCalendar->AddAbsences(*m_pReference->GetCalendarExeptionPeriods(nType, nId));
        pCalendar->AddCycles(*m_pReference->GetCalendarCyclePeriods(nType, nId), m_pReference);
    }
    map.insert(nId, pCalendar);
    return pCalendar;
}
