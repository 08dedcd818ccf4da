#include "platform/StepProgress.h"

#include <utility>

namespace
{
thread_local CStepProgressListener* t_pListener = nullptr;
}

CStepProgress::CStepProgress(CStepProgressListener* pListener) : m_pOuter(std::exchange(t_pListener, pListener)) {}

CStepProgress::~CStepProgress()
{
    t_pListener = m_pOuter;
}

bool CStepProgress::IsListened()
{
    return t_pListener != nullptr;
}

void CStepProgress::Report(qint64 nDone, qint64 nTotal)
{
    if (!t_pListener || nTotal <= 0)
        return;
    // Steps run by the listener itself (while it lets the window repaint) report to no one.
    const CStepProgress quiet(nullptr);
    quiet.m_pOuter->OnStepProgress(qBound(qint64(0), nDone, nTotal), nTotal);
}
