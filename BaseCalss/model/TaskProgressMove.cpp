// Shifting a begun task so that its progress sits at a given time.
#include "BaseCalss/model/Task.h"

#include <algorithm>

namespace {

// Each stage moves the task by a fixed amount while its progress lies on the wrong side; a
// task that does not move (timesheet bookings) or a far target ends the stage.
constexpr int nStageRounds = 2000;
// A backward stage asks ever earlier starts while the asked one falls into non-working time
// that the start skips forward again; it gives up on a task that stays put for longer.
constexpr qint64 nStillSpan = 366 * 86400;

} // namespace

void CTask::MoveProgressToTime(qint64 t)
{
    const qint64 nStep = std::max<qint64>(1, GetStepTime());
    ChangeStartTime(t + m_timeStart - GetProgressTime() + 86400);

    auto stage = [&](qint64 nDelta, bool bWhileAfter) {
        // Backward, the asked start goes on from the one asked last: a start asked in the
        // weekend before a Monday start comes back as that Monday, the one a day earlier
        // reaches Friday.
        qint64 timeAsked = m_timeStart;
        for (int n = 0; n < nStageRounds; ++n) {
            const qint64 timeProgress = GetProgressTime();
            if (bWhileAfter ? timeProgress <= t : timeProgress >= t)
                return;
            const qint64 timeBefore = m_timeStart;
            timeAsked = bWhileAfter ? std::min(timeAsked, m_timeStart) + nDelta : m_timeStart + nDelta;
            ChangeStartTime(timeAsked);
            if (m_timeStart == timeBefore && (!bWhileAfter || timeBefore - timeAsked > nStillSpan))
                return;
        }
    };
    stage(-86400, true);
    stage(3600, false);
    stage(-3600, true);
    stage(nStep, false);
    ChangeStartTime(m_timeStart - nStep);
    if (GetProgressTime() > t)
        ChangeFinishTime(m_timeFinish - nStep);
}
