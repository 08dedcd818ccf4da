#include "BaseCalss/document/ElementParams.h"

#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"

#include <map>

namespace
{
// Ids that fit the packed parameter: positive and leaving room for the type bits below and
// the ticket bit above.
bool IsPackable(qint64 nId)
{
    return nId > 0 && quint64(nId) < (quint64(1) << 58);
}

CTask* TaskOf(const CPack* pRoot, quint64 nId)
{
    return pRoot && IsPackable(qint64(nId)) ? pRoot->GetTaskById(qint64(nId)) : nullptr;
}

// The UUID pairs of the links between projects named in requests: the newest 1024 are kept,
// far more than can be waiting in the queue at once.
struct STicket {
    QString strStartUuid;
    QString strFinishUuid;
};
constexpr quint64 nTicketsKept = 1024;
std::map<quint64, STicket>& Tickets()
{
    static std::map<quint64, STicket> s_tickets;
    return s_tickets;
}

quint64 NewTicket(const CSerial& serial)
{
    static quint64 s_nLast = 0;
    std::map<quint64, STicket>& tickets = Tickets();
    tickets[++s_nLast] = {serial.m_strStartUuid, serial.m_strFinishUuid};
    while (tickets.size() > nTicketsKept)
        tickets.erase(tickets.begin());
    return s_nLast;
}

CSerial* FindTicketSerial(const CPack* pRoot, quint64 nTicket)
{
    const auto it = Tickets().find(nTicket);
    if (!pRoot || it == Tickets().end())
        return nullptr;
    CPacks packs;
    pRoot->GetAllPacks(packs);
    packs.AddHead(const_cast<CPack*>(pRoot));
    for (const CPack* pPack : packs) {
        for (CSerial* pSerial : pPack->m_serials) {
            if (!pSerial->IsTaskListLink() && pSerial->m_strStartUuid == it->second.strStartUuid &&
                pSerial->m_strFinishUuid == it->second.strFinishUuid)
                return pSerial;
        }
    }
    return nullptr;
}
} // namespace

namespace ElementParams
{
bool SerialParams(const CSerial& serial, int nType, quint64& wParam, quint64& lParam)
{
    if (nType < 0 || quint64(nType) >= nTypeBits)
        return false;
    if (!serial.IsTaskListLink()) {
        wParam = NewTicket(serial);
        lParam = nTicketBit + quint64(nType);
        return true;
    }
    if (!serial.m_pStart || !serial.m_pFinish)
        return false;
    if (!IsPackable(serial.m_pStart->m_nId) || !IsPackable(serial.m_pFinish->m_nId))
        return false;
    wParam = quint64(serial.m_pStart->m_nId);
    if (serial.m_nTypeLink >= 0 && quint64(serial.m_nTypeLink) + 1 < nTypeBits)
        wParam += quint64(serial.m_nTypeLink + 1) << nOwnTypeShift;
    lParam = quint64(serial.m_pFinish->m_nId) * nTypeBits + quint64(nType);
    return true;
}

CSerial* FindSerial(const CPack* pRoot, quint64 wParam, quint64 lParam, int* pnType)
{
    if (pnType)
        *pnType = int(lParam % nTypeBits);
    if (lParam & nTicketBit)
        return FindTicketSerial(pRoot, wParam);
    const quint64 nFinishId = lParam / nTypeBits;
    const CTask* pStart = TaskOf(pRoot, wParam & ((quint64(1) << nOwnTypeShift) - 1));
    if (!pStart)
        return nullptr;
    // Two tasks may be joined by links of different types: the link's own type tells them
    // apart; without it the first link between them is meant.
    const int nOwnType = int(wParam >> nOwnTypeShift) - 1;
    CSerial* pFirst = nullptr;
    for (CSerial* pSerial : pStart->m_serialsNext) {
        if (!pSerial->m_pFinish || quint64(pSerial->m_pFinish->m_nId) != nFinishId)
            continue;
        if (nOwnType < 0 || pSerial->m_nTypeLink == nOwnType)
            return pSerial;
        if (!pFirst)
            pFirst = pSerial;
    }
    return pFirst;
}

bool GroupParams(const CIncompatibl& group, quint64& wParam, quint64& lParam)
{
    if (group.m_tasks.IsEmpty() || !IsPackable(group.m_tasks.GetHead()->m_nId))
        return false;
    wParam = quint64(group.m_tasks.GetHead()->m_nId);
    lParam = nGroupTag;
    return true;
}

CIncompatibl* FindGroup(const CPack* pRoot, quint64 wParam)
{
    const CTask* pTask = TaskOf(pRoot, wParam);
    return pTask ? pTask->m_pIncompatibl : nullptr;
}
} // namespace ElementParams
