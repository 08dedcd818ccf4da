#pragma once

// The checks of the Period and ResourceQuantity suites, each failing with the suite's own
// expression text and place, so that a harness test can feed them a wrong list or figure.
#include <QtGlobal>

class CPeriods;

// The walk of the period suite: every period ends after it starts, and no later than the
// next one starts.
void CheckPeriodWalk(const CPeriods& periods);

// One step [nStartTime, nFinishTime) of time-scale level nLevel in the resource-quantity
// suite: the integrated volume equals the cached one exactly. A failure names the level, the
// step and both figures in a detail of its own.
void CheckStepVolume(int nLevel, qint64 nStartTime, qint64 nFinishTime, double dIntegrated, double dCached);
