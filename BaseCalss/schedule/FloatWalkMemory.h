#pragma once

// What the float walk of a topmost pack (PassReserveWithMarks: the control-time alignment,
// the early plan, the late plan of the critical path and the one of the reserve pass, the
// marks and the path weights) keeps for the next walk over the same project: what it read
// (the tree, the links, the packs' frames, the calendars' generation, each task's inputs),
// the order in which its passes placed their units and applied their links, where each of
// its stages left every task, and what it wrote. The next walk compares what it reads with
// that; where only tasks differ, each stage redoes the units that a difference reaches, in
// the recorded order, and takes the rest from here, so that every date, limit, float and
// mark is the one of a full walk. Where the difference is global (tree, links, frames,
// calendars, status date, the project's early finish) it walks in full, and counts it.
// Plain values only: nothing here is read through a pointer, so a tree deleted since does
// no harm (its pointers only fail to match).
#include "BaseCalss/schedule/PassNetwork.h"

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <vector>

class CPack;
class CSerial;
class CTask;
struct SPassReport;

// What a task gives the passes besides its dates.
struct SFloatWalkTaskKey {
    quint64 m_nFingerprint = 0; // CTaskMoveMemo::Fingerprint
    qint64 m_nDuration = 0;
    qint64 m_nStep = 0;
    double m_dPercent = 0.0;
    double m_dWeightVolume = 0.0; // the work volume as the path weights take it (PassReadValues)
    const CPack* m_pParent = nullptr;
    const CPack* m_pFrame = nullptr; // the nearest fixed pack above, or the topmost (PassFrameStart)
    int m_nCalendarId = 0;
    int m_nCountPrevious = 0;
    int m_nCountNext = 0;
    qint8 m_bFixTime = 0;
    bool m_bTimeSheet = false;
    bool m_bPrimaryStart = false;
    bool operator==(const SFloatWalkTaskKey&) const = default;
};

struct SFloatWalkLinkKey {
    const CSerial* m_pSerial = nullptr;
    const CTask* m_pStart = nullptr;
    const CTask* m_pFinish = nullptr;
    qint64 m_nDelayTime = 0;
    double m_dDelayRelative = 0.0;
    qint32 m_nTypeLink = 0;
    qint32 m_nTypeDelay = 0;
    bool operator==(const SFloatWalkLinkKey&) const = default;
};

struct SFloatWalkPackKey {
    const CPack* m_pPack = nullptr;
    const CPack* m_pParent = nullptr;
    qint64 m_timeStart = 0;
    qint64 m_timeFinish = 0;
    int m_nCalendarId = 0;
    qint8 m_bFixTime = 0;
    bool operator==(const SFloatWalkPackKey&) const = default;
};

// What the walk leaves in a task's work fields.
struct SReserveFields {
    qint64 m_timeEarliestStart = 0;
    qint64 m_timeLatestFinish = 0;
    qint64 m_nViewOrder = 0;
    qint64 m_nScheduleMark = 0;
    qint64 m_nPassValue = 0;
};

// Where a stage left each task, by task index.
struct SFloatWalkStage {
    std::vector<qint64> start;
    std::vector<qint64> finish;
};

// The recorded order of one direction (forward or backward) and what follows from it.
struct SFloatWalkDirection {
    SPassRecord record;             // units and links; the chains named by chainTask instead
    std::vector<int> chainTask;     // by unit: the index of the chain's first task, -1 for a task
    std::vector<int> unitOf;        // by task index
    std::vector<int> incomingBegin; // by task index, into incoming
    std::vector<int> incoming;      // link indexes, in the order of application
    std::vector<const CSerial*> incomingLinks; // the links of incoming
    // The path weights the walk left (by task index) and, by task, the latest sequence of a
    // link applied into it; bWeightsInOrder: every link was applied after all those into its
    // near task, so a task's weights follow from its near tasks' final ones and the weights
    // can be summed again task by task, in rank order, only where something changed.
    std::vector<double> weightDuration;
    std::vector<double> weightVolume;
    std::vector<int> rank;
    bool bWeightsInOrder = false;
    // Taken to another tree order (the memory reordered): the order is to be found again over
    // the network of the tree now before anything is redone from it.
    bool bOrderOwed = false;
    // By task, once the order was found again before the walk (a command's own pass): the
    // tasks whose links in came in another order, whose weights the walk sums again.
    std::vector<char> weighAgain;
    // While the order is owed: the order before, the units in the tasks' order now and the
    // links applied by sequence (bMovedOrder: kept; no unit was a no-delay chain). Over the
    // same links, a pass that begins with the same tasks in the same sequence places the
    // same units and applies the same links in the same sequence.
    std::vector<int> movedUnitBegin; // into movedUnitTasks, one per unit
    std::vector<int> movedUnitTasks;
    std::vector<const CSerial*> movedLinks;
    bool bMovedOrder = false;
};

struct SFloatWalkMemory {
    bool m_bValid = false;
    // Grows with each walk remembered: the tag of the pass networks kept past the walk's
    // command for the next walk or command pass that finds the tree and links as read here
    // (CPassNetworkScope::ParkAtEnd).
    quint64 m_nGeneration = 0;

    // What the walk read.
    const CPack* m_pRoot = nullptr;
    const void* m_pReference = nullptr;
    std::vector<CTask*> m_tasks;
    std::vector<qint64> m_ids; // of m_tasks, as read
    std::vector<SFloatWalkTaskKey> m_keys;
    std::vector<SFloatWalkLinkKey> m_links;
    std::vector<SFloatWalkPackKey> m_packs;
    qint64 m_timeStatus = 0;
    qint64 m_nSensitivity = 0;
    quint64 m_nCalendarEdits = 0;

    // How it walked.
    std::vector<CSerial*> m_detached; // links a begun successor violated, taken out in order
    bool m_bAlignmentPass = false;    // the alignment's forward pass ran (was not left out)
    bool m_bOneFrame = false;      // one backward pass served both late plans
    qint64 m_timeEarlyFinish = 0;
    SFloatWalkDirection m_forward;
    SFloatWalkDirection m_backward;

    // Where each stage left the tasks: the alignment's moves, its forward pass, the early
    // plan, the late plan of the critical path, the late plan of the reserve pass.
    SFloatWalkStage m_aligned, m_zero, m_early, m_late, m_reserve;
    // What it wrote.
    std::vector<SReserveDates> m_dates;
    std::vector<SReserveFields> m_fields;
    std::vector<qint64> m_marks;
    // By task: the mark in m_marks is not the one of the dates now, a walk without marks
    // (PassReserveInPart) having moved them; the next walk with marks asks it again.
    std::vector<char> m_marksOwed;
    std::vector<char> m_weighed; // by task: took part in the path weights (unmarked, not fixed, not begun)

    // Walks made in full (the first, and each one after a global difference) and in part.
    qint64 m_nFull = 0;
    qint64 m_nIncremental = 0;
    qint64 m_nUnitsRedone = 0;
    qint64 m_nWeightsRedone = 0; // tasks whose path weights a walk in part summed again
    // A command's own forward pass (PassForwardInPart): redone in part, passed in full where
    // it could not be, and the units the passes in part redid.
    qint64 m_nCommandInPart = 0;
    qint64 m_nCommandFull = 0;
    qint64 m_nCommandUnitsRedone = 0;
    // Pass networks taken up again from the walk before instead of built (both directions).
    qint64 m_nNetworksKept = 0;
    // Walks that took the links as the command's own pass found them instead of reading them.
    qint64 m_nLinksNotRead = 0;
    // Walks in part over links other than the memory's (entered, taken out or changed since):
    // the passes' order found again, the tasks at the ends of those links redone.
    qint64 m_nLinkEditsInPart = 0;
    // Commands' own forward passes redone in part over such links.
    qint64 m_nCommandLinkEditsInPart = 0;
    // Walks over such links that took the forward order the command's own pass found.
    qint64 m_nForwardOrderTaken = 0;
    // Reserve passes without marks (PassReserveInPart) walked in part, and walks in part over
    // a tree whose tasks came in another order (tasks moved to other packs): the memory's
    // arrays taken to the new order, the passes' order found again.
    qint64 m_nReserveInPart = 0;
    qint64 m_nReordered = 0;
    // The memory was taken to a new tree order since its last walk (by that walk's command
    // pass): the networks parked before are of the old order.
    bool m_bReorderedSinceWalk = false;
    // Then, by task index now: the task's index at the last walk (its networks' order).
    std::vector<int> m_reorderFrom;
    // Networks taken up again from the walk before over the tree in another order, taken to
    // it instead of built (counted in m_nNetworksKept too).
    qint64 m_nNetworksReordered = 0;
    // Commands' own forward passes redone in part over a tree whose tasks came in another
    // order (PassForwardInPart with bReorder).
    qint64 m_nCommandReordered = 0;
    // Orders owed since a reorder that were taken from the order before instead of found
    // again by a pass (both directions).
    qint64 m_nOrdersMoved = 0;
    // Each order so taken also found by a pass and compared; those that differed.
    bool m_bCheckMovedOrders = false;
    qint64 m_nMovedOrderMismatches = 0;

    // The walk and a command's own forward pass read the tasks of a tree with at least this
    // many on several threads (tests lower it to read small trees so).
    static constexpr size_t nScanMinTasksDefault = 8192;
    size_t m_nScanMinTasks = nScanMinTasksDefault;
};

// The memory of the float walks on this thread: one project at a time (a walk over another
// project finds nothing of its own there and walks in full).
SFloatWalkMemory& ThreadFloatWalkMemory();

// PassReserveWithMarks keeping in the memory what the next walk needs to redo only what
// differs since, and being such a next walk where it can: setMarks is then given only the
// tasks whose dates or inputs differ, every other task getting its mark from before.
void PassReserveWithMarks(
    CPack* pPack, qint64 timeStatus, std::vector<SReserveDates>& dates,
    const std::function<void(const std::vector<CTask*>&, const std::vector<SReserveDates>&)>& setMarks,
    SPassReport* pReport, SFloatWalkMemory* pMemory);
// The forward pass in mode 0 from the start of a topmost pack (a command's own pass, the
// path weights left to the walk after it) redone over the memory's recorded forward order,
// only from the tasks whose dates or inputs differ from where the walk's alignment pass found
// them, or that the pass moved then: every task ends where a full pass leaves it. False
// (nothing done) where the memory holds no walk of this tree, links, frames and calendars with
// that pass in it; the caller then passes in full. With bReorder, tasks in another order
// than the memory's (the same ones, moved between packs) take the memory to their order first,
// and the packs are compared as frames only (as PassReserveInPart does); the pass's order is
// then found again and kept for the walk that follows.
bool PassForwardInPart(CPack* pPack, SFloatWalkMemory& memory, bool bReorder = false);
// The reserve pass of BuildReserveTime over a topmost pack (every task's earliest start,
// latest finish, pass fields and path weights, its dates and resource records as they were),
// walked over the memory with the build marks as they stand, which it neither reads but for
// the path weights nor writes. Where the tasks come in another order than the memory's (the
// same tasks, moved between packs) the memory is taken to the new order first. The marks the
// memory keeps stay the last walk's with marks; the tasks whose dates this walk moved are
// asked again by the next one.
void PassReserveInPart(CPack* pPack, qint64 timeStatus, SFloatWalkMemory& memory);
// BuildCriticalPathAndReserveTime over that memory.
void BuildCriticalPathAndReserveTime(CPack* pPack, SPassReport* pReport, SFloatWalkMemory* pMemory);
