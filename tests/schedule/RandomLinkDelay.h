#pragma once

// A delay of a random kind put on a link for the generated pass tests: none, absolute (days or
// hours), in working time or relative, a quarter of them negative; drawn through pick(n),
// which answers a number below n; and random links of that kind into a task.
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "tests/ModelFixture.h"

#include <vector>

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

// Up to two links into pTask (pick(3) of them), each from a task drawn from earlier, of a
// type other than no-delay and with a random delay; a second link from one task is left out.
template <class TPick>
void AddRandomLinks(CModelFixture& fx, const std::vector<CTask*>& earlier, CTask* pTask, TPick&& pick)
{
    for (int nLinks = earlier.empty() ? 0 : pick(3); nLinks > 0; --nLinks) {
        static const int types[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                    typeConnectSerial4SF};
        CTask* pEarlier = earlier[size_t(pick(int(earlier.size())))];
        bool bTwice = false;
        for (const CSerial* pSerial : pTask->m_serialsPrevious)
            bTwice = bTwice || pSerial->m_pStart == pEarlier;
        if (!bTwice)
            SetRandomLinkDelay(fx.AddLink(pEarlier, pTask, types[pick(4)]), pick);
    }
}
