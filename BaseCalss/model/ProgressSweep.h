#pragma once

// Moves a progress display from nFrom to nTo percent over one long step of the lower layers
// (an XML document's text, a file's write, a walk over a large tree) while it is alive: it
// listens to the step's reports on this thread (CStepProgress) and shows each percentage
// once, so that a display that keeps the window painted repaints it during the step. A null
// progress shows nothing, and the steps then do no counting for it.
#include "platform/StepProgress.h"

#include <optional>

class CProgressPosition;

class CProgressSweep : public CStepProgressListener
{
public:
    CProgressSweep(CProgressPosition* pProgress, int nFrom, int nTo);
    ~CProgressSweep() override;
    CProgressSweep(const CProgressSweep&) = delete;
    CProgressSweep& operator=(const CProgressSweep&) = delete;

    void OnStepProgress(qint64 nDone, qint64 nTotal) override;

private:
    CProgressPosition* m_pProgress;
    int m_nFrom;
    int m_nTo;
    int m_nShown = -1;
    std::optional<CStepProgress> m_listening;
};
