#pragma once

// A progress display that can be shown at once, without its show delay: for work known to
// hold the window for long (the passes at load of a large project). The frame's display
// implements it beside CDocumentProgress.
#include <QtGlobal>

class CProgressAtOnce
{
public:
    // From this number of tasks an open shows its progress at once.
    static constexpr qsizetype nLoadTasks = 5000;

    virtual ~CProgressAtOnce() = default;
    virtual void ShowNow() = 0;
};
