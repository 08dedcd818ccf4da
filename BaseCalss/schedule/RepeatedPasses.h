#pragma once

// The forward and backward passes of one pack run over and over while its tree and links
// stay as they are (the levelling cycles): each pass network is built once, on the first
// pass, and restarted for every later one instead of built anew (a build walks the tree
// and every link). Between passes only dates, build marks, fixed flags and percents may
// change. The passes give what BuildLeftTime and BuildRightTime give.
//
// Run goes further: a forward and a backward pass in mode 1 that, after one pair has run in
// full, redo only what the changes named since (MarkChanged) can reach. A full pass records
// the order in which it places its units (a task, or a no-delay chain) and applies its
// links; that order follows from the tree and links alone. A later pair redoes the units of
// the changed tasks in that order, and a unit after them only when a link brings it a place
// or a path weight that differs from last time, so each redone unit sees exactly what the
// full pass would show it and computes the same numbers in the same order: the dates, limits,
// floats and path weights are those of the full passes, bit for bit. Cost: the redone units
// and their links, with a heap over their ranks. A network with a cycle (some task never
// placed) or with no-delay chains that overlap (a task placed with two) is always passed in
// full.
#include <QtGlobal>

#include <memory>
#include <unordered_map>
#include <vector>

#include "BaseCalss/schedule/PassNetwork.h"

class CPack;
class CTask;
struct SPassReport;

class CRepeatedPasses
{
public:
    explicit CRepeatedPasses(CPack* pPack);
    ~CRepeatedPasses();
    CRepeatedPasses(const CRepeatedPasses&) = delete;
    CRepeatedPasses& operator=(const CRepeatedPasses&) = delete;

    qint64 BuildLeftTime(int nMode, qint64 timeStart, SPassReport* pReport = nullptr);
    qint64 BuildRightTime(int nMode, SPassReport* pReport = nullptr);

    // BuildLeftTime in mode 1 from timeStart, then BuildRightTime in mode 1; in full when
    // bFull or when no full pair has run before (or its network had a cycle), else only over
    // the units that the changes reach.
    void Run(qint64 timeStart, bool bFull);
    // The task's place, build mark, fixed flag or percent changed since the last Run.
    void MarkChanged(const CTask* pTask);
    // The tasks whose dates, limits or path weights the last Run wrote (every task of the
    // tree after a full one), in tree order when full, else in the order redone.
    const std::vector<CTask*>& GetRedone() const { return m_redone; }
    bool WasFull() const { return m_bWasFull; }
    // Runs in full after the first that were not asked for (the network has a cycle, or
    // BuildLeftTime or BuildRightTime ran in between).
    int GetFallbacks() const { return m_nFallbacks; }
    qint64 GetUnitsRedone() const { return m_nUnitsRedone; }

private:
    // The network of one direction, built or restarted for the next pass.
    CPassNetwork& Prepare(std::unique_ptr<CPassNetwork>& pNetwork, bool bForward);

    // What one direction keeps between runs: the record of its full pass, the links into
    // each task in the order the pass applied them, each task's unit and rank, and where
    // the pass left each task.
    struct SDirection {
        SPassRecord record;
        std::vector<int> incomingBegin; // by task index, into incoming
        std::vector<int> incoming;      // link indexes
        std::vector<int> unitOf;        // by task index
        std::vector<qint64> start, finish;
        std::vector<char> queued; // by unit
        bool bSound = true;       // every task placed once
    };
    void RunFull(qint64 timeStart);
    void Prepare(SDirection& direction, CPassNetwork& net);
    void Index(SDirection& direction, const CPassNetwork& net);
    void Redo(SDirection& direction, CPassNetwork& net, bool bForward, qint64 timeStart,
              const std::vector<int>& seeds, std::vector<int>& redone);

    CPack* m_pPack;
    std::unique_ptr<CPassNetwork> m_pForward;
    std::unique_ptr<CPassNetwork> m_pBackward;
    SDirection m_forward;
    SDirection m_backward;
    bool m_bRecorded = false;
    bool m_bTried = false; // a Run has been made
    qint64 m_timeStart = 0;
    std::unordered_map<const CTask*, int> m_index;
    std::vector<int> m_seeds;
    std::vector<char> m_bSeed;
    std::vector<CTask*> m_redone;
    bool m_bWasFull = true;
    int m_nFallbacks = 0;
    qint64 m_nUnitsRedone = 0;
};
