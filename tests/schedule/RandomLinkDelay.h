#pragma once

// A delay of a random kind put on a link for the generated pass tests: none, absolute (days or
// hours), in working time or relative, a quarter of them negative; drawn through pick(n),
// which answers a number below n.
#include "BaseCalss/model/Serial.h"

template <class TPick>
void SetRandomLinkDelay(CSerial* pLink, TPick&& pick)
{
    constexpr qint64 nHour = 3600;
    constexpr qint64 nDay = 24 * nHour;
    const qint64 nSign = pick(4) == 0 ? -1 : 1;
    switch (pick(4)) {
    case 1:
        pLink->m_nTypeDelay = typeDelayAbsolute;
        pLink->m_nDelayTime = nSign * (pick(2) ? (1 + pick(3)) * nDay : (1 + pick(20)) * nHour);
        break;
    case 2:
        pLink->m_nTypeDelay = typeDelayCalendar;
        pLink->m_nDelayTime = nSign * (1 + pick(16)) * nHour;
        break;
    case 3:
        pLink->m_nTypeDelay = typeDelayRelative;
        pLink->m_dDelayRelative = double(nSign) * 0.25 * (1 + pick(4));
        break;
    default:
        break;
    }
}
