#include "BaseCalss/schedule/RepeatedPasses.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/schedule/PassNetwork.h"

CRepeatedPasses::CRepeatedPasses(CPack* pPack) : m_pPack(pPack) {}

CRepeatedPasses::~CRepeatedPasses() = default;

CPassNetwork& CRepeatedPasses::Prepare(std::unique_ptr<CPassNetwork>& pNetwork, bool bForward)
{
    if (pNetwork) {
        pNetwork->Restart();
        return *pNetwork;
    }
    CPack* pRoot = m_pPack->GetRootPack() ? m_pPack->GetRootPack() : m_pPack;
    pNetwork = std::make_unique<CPassNetwork>(pRoot, m_pPack, bForward);
    pNetwork->KeepForRestart();
    return *pNetwork;
}

qint64 CRepeatedPasses::BuildLeftTime(int nMode, qint64 timeStart, SPassReport* pReport)
{
    return PassForward(Prepare(m_pForward, true), nMode, timeStart, pReport, true);
}

qint64 CRepeatedPasses::BuildRightTime(int nMode, SPassReport* pReport)
{
    return PassBackward(Prepare(m_pBackward, false), nMode, pReport);
}
