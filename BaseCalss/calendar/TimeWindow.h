#pragma once

#include <QtGlobal>

// A time window handed to shape operations: a pair of model times [from, to). It counts as
// set only when both ends are non-zero, so (0, t) restricts nothing.
struct STimeWindow {
    qint64 tFrom = 0;
    qint64 tTo = 0;

    bool IsSet() const { return tFrom != 0 && tTo != 0; }
};

// Whether a window pointer (null means none) restricts.
inline bool IsTimeWindowSet(const STimeWindow* pWindow)
{
    return pWindow && pWindow->IsSet();
}
