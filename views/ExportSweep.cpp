#include "views/ExportSweep.h"

#include "BaseCalss/pool/ProgressPosition.h"

#include <utility>

namespace
{
thread_local CExportSweep* t_pActive = nullptr;
}

CExportSweep::CExportSweep(CProgressPosition* pProgress, int nFrom, int nTo)
    : m_pProgress(pProgress), m_nFrom(nFrom), m_nTo(nTo)
{
    m_pOuter = std::exchange(t_pActive, this);
}

CExportSweep::~CExportSweep()
{
    if (t_pActive == this)
        t_pActive = m_pOuter;
}

void CExportSweep::Report(qint64 nDone, qint64 nCount)
{
    if (t_pActive)
        t_pActive->Move(nDone, nCount);
}

void CExportSweep::Move(qint64 nDone, qint64 nCount)
{
    if (!m_pProgress || nCount <= 0)
        return;
    const qint64 nClamped = qBound<qint64>(0, nDone, nCount);
    const int nPos = m_nFrom + int(qint64(m_nTo - m_nFrom) * nClamped / nCount);
    if (nPos != m_nShown)
        m_pProgress->SetPos(m_nShown = nPos);
}
