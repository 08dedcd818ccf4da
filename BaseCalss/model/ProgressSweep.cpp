#include "BaseCalss/model/ProgressSweep.h"

#include "BaseCalss/pool/ProgressPosition.h"

CProgressSweep::CProgressSweep(CProgressPosition* pProgress, int nFrom, int nTo)
    : m_pProgress(pProgress), m_nFrom(nFrom), m_nTo(nTo)
{
    if (m_pProgress)
        m_listening.emplace(this);
}

CProgressSweep::~CProgressSweep() = default;

void CProgressSweep::OnStepProgress(qint64 nDone, qint64 nTotal)
{
    const int nPos = m_nFrom + int(qint64(m_nTo - m_nFrom) * nDone / nTotal);
    if (nPos != m_nShown)
        m_pProgress->SetPos(m_nShown = nPos);
}
