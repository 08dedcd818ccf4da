// Shifting a begun task so that its progress sits at a given time.
#include "BaseCalss/model/Task.h"

#include <algorithm>

namespace {

// Each stage moves the task by a fixed amount while its progress lies on the wrong side; a
// task that does not move (timesheet bookings) or a far target ends the stage.
constexpr int nStageRounds = 2000;

} // namespace

void CTask::MoveProgressToTime(qint64 t)
{
    const qint64 nStep = std::max<qint64>(1, GetStepTime());
    ChangeStartTime(t + m_timeStart - GetProgressTime() + 86400);

    auto stage = [&](qint64 nDelta, bool bWhileAfter) {
        for (int n = 0; n < nStageRounds; ++n) {
            const qint64 timeProgress = GetProgressTime();
            if (bWhileAfter ? timeProgress <= t : timeProgress >= t)
                return;
            const qint64 timeBefore = m_timeStart;
            ChangeStartTime(m_timeStart + nDelta);
            if (m_timeStart == timeBefore)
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
