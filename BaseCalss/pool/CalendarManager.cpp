#include "BaseCalss/pool/CalendarManager.h"

#include "BaseCalss/pool/ResourceReference.h"

namespace
{
// Calendars of one definition have the same key.
quint64 DefinitionKey(const CCalendar& calendar)
{
    const auto nExeptions = quint64(calendar.GetExeptions().GetDayCount());
    const auto nAbsences = quint64(calendar.m_mapAbsences.GetDayCount());
    const auto nCycles = quint64(calendar.m_mapCycles.GetDayCount());
    return (nExeptions * 1000003u + nAbsences) * 1000003u + nCycles;
}
} // namespace

CCalendarManager::CCalendarManager(CResourceReference* pReference, const CXmlNode& calendar) : m_pReference(pReference)
{
    m_calendar.LoadXML(calendar);
    m_mapDefinitions.insert(DefinitionKey(m_calendar), &m_calendar);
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
    pCalendar->CopyBorrowingExeptions(m_calendar);
    if (nType == typeResourceTeam || nType == typeResourceEmployee) {
        // Absences first: a day that is both absent and in a cycle is a day off.
        pCalendar->AddAbsences(*m_pReference->GetCalendarExeptionPeriods(nType, nId));
        pCalendar->AddCycles(*m_pReference->GetCalendarCyclePeriods(nType, nId), m_pReference);
    }
    const quint64 nKey = DefinitionKey(*pCalendar);
    bool bShared = false;
    for (auto it = m_mapDefinitions.constFind(nKey); it != m_mapDefinitions.cend() && it.key() == nKey; ++it) {
        if (pCalendar->HasSameDefinition(**it)) {
            pCalendar->ShareCache(**it);
            bShared = true;
            break;
        }
    }
    if (!bShared)
        m_mapDefinitions.insert(nKey, pCalendar);
    map.insert(nId, pCalendar);
    return pCalendar;
}
