#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/schedule/SerialReach.h"
#include "BaseCalss/model/Task.h"
#include "foundation/ResourceStrings.h"

namespace
{

bool HasSerialOfType(const CSerials& serials, int nTypeLink)
{
    for (const CSerial* pSerial : serials) {
        if (pSerial->m_nTypeLink == nTypeLink)
            return true;
    }
    return false;
}

// The checks of a new link, in order; the first that fails sets the message.
void RunSerialChecks(CPack* pPack, CTask* pStart, CTask* pFinish, int nTypeLink, SSerialCheckMessage& result)
{
    const bool bNoDelay = nTypeLink == typeConnectSerial1FSW;
    if (pFinish->m_dPercent != 0.0 || (bNoDelay && pStart->m_dPercent != 0.0)) {
        result.m_nMessageId = 25760;
        return;
    }
    if (bNoDelay && (pStart->m_pIncompatibl || pFinish->m_pIncompatibl)) {
        result.m_nMessageId = 25810;
        return;
    }
    for (const CSerial* pSerial : pFinish->m_serialsPrevious) {
        if (pSerial->m_pStart == pStart) {
            result.m_nMessageId = 25640;
            result.m_strText1 = GetSerialTypeName(nTypeLink);
            result.m_strText2 = GetSerialTypeName(pSerial->m_nTypeLink);
            return;
        }
    }
    if (bNoDelay && (HasSerialOfType(pStart->m_serialsNext, typeConnectSerial1FSW) ||
                     HasSerialOfType(pFinish->m_serialsPrevious, typeConnectSerial1FSW))) {
        result.m_nMessageId = 25820;
        result.m_strText1 = LoadResourceString(23800);
        return;
    }
    // A link from a task to itself is the shortest cycle.
    if (pStart == pFinish || IsSerialReachable(pPack, pStart, pFinish, false)) {
        result.m_nMessageId = 25600;
        result.m_strText1 = GetSerialTypeName(nTypeLink);
        return;
    }
    if (IsSerialReachable(pPack, pStart, pFinish, true)) {
        result.m_nMessageId = 25820;
        result.m_strText1 = GetSerialTypeName(nTypeLink);
        return;
    }
    if (bNoDelay && IsSerialReachable(pPack, pFinish, pStart, true))
        result.m_nMessageId = 25800;
}

} // namespace

bool CPack::CheckNewSerial(CTask* pStart, CTask* pFinish, int nTypeLink, SSerialCheckMessage& result)
{
    result = SSerialCheckMessage();
    if (!pStart || !pFinish)
        return false;
    // The ordering links of the incompatibility groups take part in the cycle tests.
    BuildIncompatiblSerials();
    RunSerialChecks(this, pStart, pFinish, nTypeLink, result);
    ClearIncompatiblSerials();
    UpdateTimeFromChildren();
    return result.m_nMessageId == 0;
}
