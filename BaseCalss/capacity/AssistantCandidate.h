#pragma once

#include <QList>
#include <QtGlobal>

class CTask;

// One task's period while a resource (or another item of its id block) works on it.
struct SBusyPeriod {
    qint64 nTaskId = 0;
    qint64 tStart = 0;
    qint64 tFinish = 0;
    int nCount = 1;
};
using CBusyPeriods = QList<SBusyPeriod>;

// What the assistant knows of one candidate resource on one task (CBuildAssistant::
// GetCandidate). Demand values and balances are seconds of work.
struct SAssistantCandidate {
    // Status codes.
    static constexpr int nStatusOpen = 0;     // the role is short and the resource not on the task
    static constexpr int nStatusAssigned = 1; // the resource is on the task already
    static constexpr int nStatusClosed = 3;   // another item of its block is on the task, or no shortfall

    CTask* pTask = nullptr;
    int nRoleId = -1;
    qint64 nDemand = 0;      // one unit of the role's demand
    double dMissing = 0.0;   // units missing: -balance / demand; 0 when the demand is 0
    bool bAssigned = false;  // the candidate is on the task
    bool bShortfall = false; // the role's balance is below 0
    int nStatus = nStatusOpen;
    double dAvailability = 1.0;
    bool bSameBlock = false; // another item of the candidate's id block is on the task
    bool bBusy = false;      // the candidate works on another task at the same time
};
