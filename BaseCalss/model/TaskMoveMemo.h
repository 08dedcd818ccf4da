#pragma once

// A memory of task moves for a stretch of work in which calendars, assignments and
// durations stay as they are (a levelling run moves the same tasks to the same times cycle
// after cycle). While a memo is in scope on the thread, CTask::ChangeStartTime and
// ChangeFinishTime give back the place a task reached before for the same time and
// direction instead of asking the calendars again; the move's tail (the assignments'
// times) still runs. A place is known by the task, the time, the direction and a
// fingerprint of what the move reads of the task (duration, primary flags, the volumes,
// weights and booked time of its calendar-giving assignments), so a changed task is asked
// again. Tasks
// under dynamic redistribution are never remembered. Memos nest: the innermost one serves.
// Each task keeps its last nSlots places (a pass moves a task to two or three times per
// cycle, the same ones from cycle to cycle), so the memory stays small and near: one probe
// of a flat table by the task's address, then a scan of a few slots. Tasks are known by
// address: no task may be deleted while a memo is in scope.
// The memo also keeps the answers of the task's calendar balances (CTask::
// GetCalendarBalanceStartTime1 and its kin: pure answers of the task's calendars for its
// duration and assignments), under the same rules: known by task, balance, direction and
// time, for the task's fingerprint (a task whose fingerprint changed forgets them all); the
// passes over no-delay chains ask the same few dozen of them for every chain in every
// cycle. Each task keeps up to nBalanceSlots answers in sets of nBalanceWays, one cache
// line each, by a hash of the question, each set refilled in turn: a question is looked for
// in one set only.
#include <QtGlobal>

#include <array>
#include <deque>
#include <vector>

class CResourceVirtual;
class CTask;

class CTaskMoveMemo
{
public:
    CTaskMoveMemo();
    ~CTaskMoveMemo();
    CTaskMoveMemo(const CTaskMoveMemo&) = delete;
    CTaskMoveMemo& operator=(const CTaskMoveMemo&) = delete;

    // The memo in scope on this thread, or null.
    static CTaskMoveMemo* Active();

    // Puts the memo in scope aside while it lives, for a stretch of moves to times that
    // never come again (they would only push the remembered ones out).
    class CPause
    {
    public:
        CPause();
        ~CPause();
        CPause(const CPause&) = delete;
        CPause& operator=(const CPause&) = delete;

    private:
        CTaskMoveMemo* m_pPaused;
    };

    // While one lives on the thread, CTask::ChangeStartTime and ChangeFinishTime move the
    // task's times alone: start and finish come out as those of the whole moves, but the
    // assignments are not refreshed (CTask::UpdateResourceTimes), for tries whose places are
    // thrown away; the move that keeps a place is made outside one. Under dynamic
    // redistribution, where the move itself changes the assignments, moves stay whole.
    class CTimesOnly
    {
    public:
        CTimesOnly();
        ~CTimesOnly();
        CTimesOnly(const CTimesOnly&) = delete;
        CTimesOnly& operator=(const CTimesOnly&) = delete;
        static bool IsActive();

    private:
        bool m_bOuter;
    };

    struct SPlace {
        qint64 timeStart = 0;
        qint64 timeFinish = 0;
    };
    // Whether the task's moves may be remembered at all.
    static bool IsEligible(const CTask& task);
    // What the task's moves read of it besides the time (see above).
    static quint64 Fingerprint(const CTask& task);

    // The task's calendar balances: start or finish, 1 (from any time) or 2 (for a given
    // finish or start, in a direction).
    enum EBalance : quint8 { balanceStart1, balanceFinish1, balanceStart2, balanceFinish2 };
    // Fetches what Find (FindBalance) will read of the task ahead, so that reading the
    // fingerprint meanwhile overlaps it.
    void FetchPlaces(const CTask& task) const;
    void FetchBalance(const CTask& task, qint64 t, EBalance nBalance, int nDirection) const;

    // The place remembered for moving the task's start (bStart) or finish to t.
    bool Find(const CTask& task, qint64 t, bool bStart, quint64 nFingerprint, SPlace& place) const;
    void Remember(const CTask& task, qint64 t, bool bStart, quint64 nFingerprint, const SPlace& place);

    // How many moves the memo answered.
    qint64 GetServedCount() const { return m_nServed; }

    // The answer remembered for the balance of the task at t in the direction.
    bool FindBalance(const CTask& task, qint64 t, EBalance nBalance, int nDirection, quint64 nFingerprint,
                     qint64& tAnswer) const;
    void RememberBalance(const CTask& task, qint64 t, EBalance nBalance, int nDirection, quint64 nFingerprint,
                         qint64 tAnswer);
    // How many balances the memo answered.
    qint64 GetBalancesServedCount() const { return m_nBalancesServed; }

    static constexpr size_t nSlots = 8;
    static constexpr size_t nBalanceWays = 3;
    static constexpr size_t nBalanceSets = 16;
    static constexpr size_t nBalanceSlots = nBalanceWays * nBalanceSets;

private:
    struct SSlot {
        qint64 t = 0;
        quint64 nFingerprint = 0;
        SPlace place;
        bool bStart = false;
        bool bUsed = false;
    };
    // The balances of one set: times, answers and keys (the balance and direction, see
    // BalanceKey; 0 for an unused way).
    struct alignas(64) SBalanceSet {
        std::array<qint64, nBalanceWays> times{};
        std::array<qint64, nBalanceWays> answers{};
        std::array<quint32, nBalanceWays> keys{};
        quint8 nNextWay = 0;
    };
    static_assert(sizeof(SBalanceSet) == 64);
    // What the memo keeps of one task: its places, refilled in turn; apart, made only for
    // the tasks whose balances are asked, its balances for one fingerprint.
    struct STaskMemory {
        std::array<qint64, nSlots> slotTimes{}; // the slots' times, one line to scan
        std::array<SSlot, nSlots> slots;
        size_t nNext = 0;
    };
    struct STaskBalances {
        std::array<SBalanceSet, nBalanceSets> sets;
        quint64 nFingerprint = 0;
    };
    // The key of a balance in a direction; 0 for a direction that is not remembered.
    static quint32 BalanceKey(EBalance nBalance, int nDirection);
    static size_t BalanceSet(qint64 t, quint32 nKey);

    struct SEntry;
    // The task's memory, or null.
    STaskMemory* Lookup(const CTask& task) const;
    // The task's entry, made with its memory if need be; valid until the next one is made.
    SEntry& MakeEntry(const CTask& task);

    CTaskMoveMemo* m_pOuter;
    mutable qint64 m_nServed = 0;
    mutable qint64 m_nBalancesServed = 0;
    // Open addressing by the task's address, linear probing, at most half full; an entry
    // names its memory in m_memories and its balances in m_balances (which never move).
    struct SEntry {
        const CTask* pTask = nullptr;
        STaskMemory* pMemory = nullptr;
        STaskBalances* pBalances = nullptr; // null until a balance is remembered
        // The first assignment the fingerprint read when the memory was last written and the
        // list node that holds it, fetched ahead with the memory (hints: they may be gone
        // since, fetching them does no harm).
        const CResourceVirtual* pFirstVirtual = nullptr;
        const void* pFirstNode = nullptr;
    };
    const SEntry* LookupEntry(const CTask& task) const;
    std::vector<SEntry> m_index;
    size_t m_nIndexed = 0;
    std::deque<STaskMemory> m_memories;
    std::deque<STaskBalances> m_balances;
};
