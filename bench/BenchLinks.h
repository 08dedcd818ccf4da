#pragma once
// The links the schedule and document benchmarks generate: a tenth start-start, a tenth
// finish-finish, the rest finish-start; with delays, a third carry one, absolute (one day),
// in working time (one working day) or relative (half the predecessor) in equal parts.
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"

#include <random>

namespace bench
{

inline CSerial* NewRandomSerial(CTask* pStart, CTask* pFinish, std::mt19937& random, bool bDelays, qint64 nDayWork)
{
    const unsigned nKind = random() % 10;
    const int nType = nKind == 0 ? typeConnectSerial2SS : nKind == 1 ? typeConnectSerial3FF : 0;
    CSerial* pSerial = new CSerial(pStart, pFinish, nType);
    if (!bDelays)
        return pSerial;
    switch (random() % 9) {
    case 0:
        pSerial->m_nTypeDelay = typeDelayAbsolute;
        pSerial->m_nDelayTime = 86400;
        break;
    case 1:
        pSerial->m_nTypeDelay = typeDelayCalendar;
        pSerial->m_nDelayTime = nDayWork;
        break;
    case 2:
        pSerial->m_nTypeDelay = typeDelayRelative;
        pSerial->m_dDelayRelative = 0.5;
        break;
    default:
        break;
    }
    return pSerial;
}

} // namespace bench
