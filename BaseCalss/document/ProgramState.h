#pragma once

// Program-wide start-up values that the document reads. The application sets them at
// start-up; the self-test run sets the test mode and the fixed start date of its fixtures.
// User-interface thread only.
#include <QtGlobal>

// The process runs its self-tests (a document never becomes modified then).
extern bool g_bTestMode;
// Kind of document handed over by the instance that started this one (6: a project of the
// integration server); -1 for none.
extern int g_nSourceHandOver;
// Fixed "today" of the self-test fixtures, model time at 00:00; 0 when none is set.
extern qint64 g_timeTestFixedStart;
// Display scale factors: dots per inch / 96.
extern double g_dDpiScaleX;
extern double g_dDpiScaleY;
// The executable's build number (third part of its file version) and the user-interface
// language id.
extern quint16 g_nBuildNumber;
extern quint16 g_nLanguageId;

// Today at 00:00 as model time: the fixed start date of the self-test fixtures when one is
// set, else the current time rounded down to whole days.
qint64 GetTodayModelTime();
// The current wall-clock time as model time (local time expressed in the offset-free zone).
qint64 GetNowModelTime();
