#pragma once

// Resource levelling: moves tasks inside their float so that the load of chosen personnel
// resources peaks as low as it can, one resource after another (BuildOptimization.cpp),
// with the packing of a task's free neighbours (BuildFreeTime.cpp) and the search of the
// best place of one task against a load curve (FindBestTaskPosition.cpp).
#include "BaseCalss/capacity/LevelRepair.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <vector>

class CLevelQuantitys;
class CPack;
class CProgressPosition;
class CResourceFilter;
class CResourcePrioritys;
class CTask;

// Message asked when the first forward pass ends after the pack's finish: the extension in
// hours and in days.
constexpr int nIdsLevelExtension = 25290;
// The overloads levelling could not resolve: the message, one line per resource (name,
// days, the dates) and the line for the resources beyond those listed.
constexpr int nIdsLevelOverloadsLeft = 25291;
constexpr int nIdsLevelOverloadLine = 25292;
constexpr int nIdsLevelOverloadMore = 25293;
// The status text after levelling: every overload resolved, or how many resources stay over
// their capacity.
constexpr int nIdsLevelDone = 25294;
constexpr int nIdsLevelDoneOverloads = 25295;
// Title and text of the levelling command's progress bar.
constexpr int nIdsLevelProgressTitle = 25230;
constexpr int nIdsLevelProgressText = 25200;
// Build marks the levelling leaves: held in this run, and placed by levelling.
constexpr int nLevelMarkHeld = 1;
constexpr int nLevelMarkPlaced = 3;

enum class ELevelResult {
    levelDone,    // levelling ran (possibly moving nothing)
    levelRefused, // the user refused to extend the project: nothing was levelled
};

// What one levelling cycle decided, handed to an observer that checks the rules (the
// tests): the candidates with the keys of the choice, and for the chosen task its room
// [Q, S], its narrow window [O, P] within [ES, LF], its chain weights, the strong flag, the
// window evaluation (score h at start a), the directed tries in the order they were made,
// and where the task ended.
struct SLevelCandidate {
    qint64 nTaskId = 0;
    bool bNoDelay = false;      // has a no-delay link
    double dPathWeight = 0.0;   // 2 x min(forward, backward) chain duration weight
    qint64 nFloat = 0;          // LF - ES
    qint64 nVolumeLevelled = 0; // work volume on the levelled resources
    qint64 nVolumeOthers = 0;
};
struct SLevelTry {
    bool bEarly = true;      // start at Q; else finish at S
    bool bMade = false;      // the place lies in the room the try needs (else not moved)
    bool bEvaluated = false; // the task fitted and its place was evaluated
    double dScore = 0.0;
    bool bTaken = false;
};
struct SLevelCycle {
    std::vector<SLevelCandidate> candidates;
    qint64 nChosenId = 0;
    qint64 timeES = 0, timeLF = 0, timeQ = 0, timeS = 0, timeO = 0, timeP = 0;
    qint64 timeFinishAtQ = 0, timeStartAtS = 0; // the places of the early and the late try
    double dForwardDuration = 0.0, dBackwardDuration = 0.0, dForwardVolume = 0.0, dBackwardVolume = 0.0;
    double dVolume = 0.0;          // the task's work volume
    double dDuration = 0.0;        // its duration
    bool bStrongByWeights = false; // the strong flag from the weights, before the window check
    bool bStrong = false;          // as the evaluations used it
    double h = 0.0;
    qint64 timeA = 0;
    std::vector<SLevelTry> tries;
    qint64 timeStart = 0, timeFinish = 0; // the task's place after the cycle
    const CLevelQuantitys* pLoad = nullptr; // the cycle's load (without the chosen task's demand)
    bool bFull = true;                      // the cycle passed and built in full
};
using CLevelCycleObserver = std::function<void(const SLevelCycle&)>;

// How the cycles bring the dates, floats and load up to date after a task is held: by
// redoing the passes only over the tasks the change reaches and updating the load only by
// the demands that changed (the default), or by full passes and a full build of the load in
// every cycle (a check of the first). Both give the same dates, floats and load.
enum class ELevelPasses { levelIncremental, levelFull };

// What the cycles of the last levelling run in this process did.
struct SLevelStatistics {
    qint64 nCycles = 0;
    qint64 nFullCycles = 0;  // cycles with full passes or a full build of the load (each entry's first)
    qint64 nFallbacks = 0;   // cycles passed in full where redoing only a part was not possible
    qint64 nUnitsRedone = 0; // units (tasks or no-delay chains) of the passes redone by the other cycles
    qint64 nRepaired = 0;    // tasks placed again after the cycles because they overloaded a resource
    double dRepairMs = 0.0;  // the time that placing took
    qint64 nResourcesLeft = 0; // levelled resources still over their capacity afterwards
    qint64 nDaysLeft = 0;      // their days over it, summed
};
const SLevelStatistics& GetLastLevelStatistics();

// Levels the tasks of pPack's tree for the resources of the list, in list order, from the
// status date. Progress runs from 1 to 66 over the run (pProgress may be null). When the
// first forward pass ends after the pack's finish the user is asked (message 25290, yes and
// no); any answer but yes ends the run with levelRefused, the project as the control-time
// alignment and that forward pass left it, so the caller rolls back. The observer, when
// given, is told every cycle's decisions. After the cycles, the tasks that still overload a
// levelled resource are placed again where the frame leaves room (CLevelRepair); what stays
// overloaded goes to *pOverloads (when given) and the trace log.
[[nodiscard]] ELevelResult BuildOptimization(CProgressPosition* pProgress, CPack* pPack,
                                             const CResourcePrioritys& listResources, qint64 timeStatus,
                                             const CLevelCycleObserver& observer = {},
                                             ELevelPasses ePasses = ELevelPasses::levelIncremental,
                                             std::vector<SLevelOverload>* pOverloads = nullptr);

// Packs the task's free predecessors one after another from the latest finish of its
// blocking predecessors (begun, fixed, marked or outside the pack), or from timeStart when
// later; returns where the packing ends. *pOut takes the last packing end that does not
// pass timeLimit (and blocking finishes before it). Moves the free predecessors.
// pMoved, when given, takes the tasks moved.
qint64 BuildFreeStartTime(CPack* pPack, CTask* pTask, qint64 timeLimit, qint64 timeStart, qint64* pOut,
                          std::vector<CTask*>* pMoved = nullptr);
// The mirror over the successors, packed backwards from the earliest start of the blocking
// successors or timeFinish when earlier; returns where the packing begins. *pOut takes the
// last packing begin not before timeLimit.
qint64 BuildFreeFinishTime(CPack* pPack, CTask* pTask, qint64 timeLimit, qint64 timeFinish, qint64* pOut,
                           std::vector<CTask*>* pMoved = nullptr);

// Tries the task's places in [timeFrom, timeTo] against the load and leaves it at the one
// whose peak (where the task's resources work) is lowest: its latest and earliest place and
// every place starting or finishing where the load or the task's own demand changes. Ties
// go to the later place only when the chain's backward duration weight is the smaller one;
// when every place scores alike the task goes to timeFrom. Returns the lowest peak, 0
// without a place.
double FindBestTaskPosition(CTask* pTask, qint64 timeFrom, qint64 timeTo, const CLevelQuantitys& load,
                            const CResourceFilter* pFilter);
