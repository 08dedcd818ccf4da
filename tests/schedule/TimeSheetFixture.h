#pragma once
// Helpers of the timesheet suites: times in October 2024 on the calendar "Standard" of the
// model fixture, date texts and employee assignments.
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/DateTimeText.h"

#include <string>

namespace timesheet {

// Model time of a day in October 2024 (1 October is a Tuesday) at hh:mm UTC.
inline qint64 Oct(int nDay, int nHour = 0, int nMinute = 0)
{
    return 1727740800 + qint64(nDay - 1) * 86400 + nHour * 3600 + nMinute * 60;
}

constexpr qint64 H = 3600;

inline std::string Text(qint64 t)
{
    return FormatDate(t, u"%d.%m.%Y %H:%M").toStdString();
}

// An employee assignment with utilisation and efficiency 1.
inline CResourceVirtual* AddEmployee(CTask* pTask, int nId, qint64 nVolume)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->m_dUtilization = 1.0;
    pVirtual->m_dEfficiency = 1.0;
    pVirtual->SetVolume(nVolume);
    pTask->m_resource.EditResourceVirtuals(typeResourceEmployee).InsertSorted(pVirtual);
    return pVirtual;
}

} // namespace timesheet
