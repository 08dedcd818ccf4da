#pragma once

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/pool/TypeResource.h"

#include <QHash>
#include <QMultiHash>

class CResourceReference;
class CXmlNode;

// One pool calendar as loaded, plus the calendars derived from it for single resources
// (per kind 0-5, resource id -> calendar): a team's or employee's own absences and shift
// cycles merged in, every other kind an unchanged copy. Owned by the pool's caches; the
// derived calendars are created on the first request and owned here; they read the base's
// exception days instead of copying them (the base outlives them). Calendars of the same
// definition (most are plain copies of the base) share one expanded day cache, which lives
// for as long as the pool's caches do.
class CCalendarManager
{
public:
    CCalendarManager(CResourceReference* pReference, const CXmlNode& calendar);
    ~CCalendarManager();
    CCalendarManager(const CCalendarManager&) = delete;
    CCalendarManager& operator=(const CCalendarManager&) = delete;

    // The calendar of one resource of kind 0-5; null for other kinds.
    CCalendar* GetCalendar(int nType, int nId);

    CResourceReference* m_pReference; // the owning pool (not owned)
    CCalendar m_calendar;             // the pool calendar as read from its node
    QHash<int, CCalendar*> m_mapCalendar[g_nResourceKindCount];

private:
    // The calendars that brought a cache of their own (the base first), by a key of their
    // dated maps' sizes; a new calendar of the same definition as one of them shares it.
    QMultiHash<quint64, CCalendar*> m_mapDefinitions;
};
