#pragma once

// The undo history: whole-project snapshots taken before each undoable command. Baselines
// are kept apart in baseline snapshots that every step with the same baselines shares.
// The newest step of each list holds its whole archive; every older step keeps only the
// difference from its newer neighbour (CByteDelta), which it turns back into the archive
// when it becomes the newest again. The difference is worked out on a thread of its own
// while the command runs (both archives are fixed by then); the step keeps its archive until
// the difference is there, and a step that becomes the newest again before that simply keeps
// it. The buffer of a step that gives up its archive is reused for the next step, so that
// taking a step writes into memory already in use.
#include "platform/MemFile.h"
#include "platform/TypedPtrListPlus.h"

#include <QString>
#include <QtGlobal>

#include <future>
#include <vector>

class CPack;
struct SCommandState;

class CCommandHistory
{
public:
    // Command kinds whose own brackets take no snapshot.
    static constexpr int nKindUndo = 23255;
    static constexpr int nKindRedo = 23252;
    // The memory files grow in steps of this many bytes.
    static constexpr qint64 nFileGrowBytes = 524288;
    // The number of steps kept while the program runs its self-tests.
    static constexpr int nSelfTestSteps = 10;

    // A baseline snapshot: the baselines of every pack that has some.
    class CAccelerator
    {
    public:
        explicit CAccelerator(CPack* pRoot);
        virtual ~CAccelerator();
        CAccelerator(const CAccelerator&) = delete;
        CAccelerator& operator=(const CAccelerator&) = delete;

        // Replaces the baselines of the packs the snapshot names (by id) with the
        // snapshot's; a pack that no longer exists is skipped. Throws CArchiveException
        // on bad data.
        void RestorePlans(CPack* pRoot);
        // "pack id:baseline id:baseline uuid;" for every baseline, packs in snapshot order.
        static QString MakeKey(const CPack* pRoot);

        qint64 m_nUses = 0;
        QString m_strKey;
        CMemFile m_file;
    };

    // One step: the root pack in the archive form and the view state around it.
    class CCommand
    {
    public:
        // Takes the step; without a baseline snapshot the baselines go into the step. The
        // archive is written into the spare buffer's memory when one is given. With task
        // buffers a large project's task records are written on several threads first, into
        // those buffers (kept for the next step).
        CCommand(int nKind, const SCommandState& state, CAccelerator* pAccelerator, QByteArray spare = {},
                 std::vector<QByteArray>* pTaskBuffers = nullptr);
        virtual ~CCommand();
        CCommand(const CCommand&) = delete;
        CCommand& operator=(const CCommand&) = delete;

        // Puts the step's project and view state back. The project is read into a new tree
        // that replaces state.m_pPack only when the whole read succeeded; otherwise the
        // state is untouched and CArchiveException propagates.
        void Undo(SCommandState& state);

        // Starts working out the difference from the newer step's archive; the step keeps
        // only that difference once Settle has taken it.
        void Pack(const CCommand& newer);
        // Waits for a difference under way and keeps it; hands out the buffer the archive
        // used (empty when there was none under way).
        QByteArray Settle();
        // The archive again from the newer step's; false when the difference does not fit.
        [[nodiscard]] bool Unpack(const CCommand& newer);
        bool IsPacked() const { return m_bPacked || m_pending.valid(); }
        // The archive's buffer for another step; the step keeps nothing.
        QByteArray TakeBuffer();

        int m_nKind = 0;
        qint64 m_nPackId = 0;
        int m_nView = 0;
        qint64 m_nWindowStart = 0;
        qint64 m_nWindowFinish = 0;
        CMemFile m_file;
        CAccelerator* m_pAccelerator = nullptr;

    private:
        // Set while the step holds its difference (m_delta) instead of its archive.
        bool m_bPacked = false;
        QByteArray m_delta;
        // The difference under way (Pack); the archive stays meanwhile.
        std::future<QByteArray> m_pending;
    };

    CCommandHistory() = default;
    virtual ~CCommandHistory();
    CCommandHistory(const CCommandHistory&) = delete;
    CCommandHistory& operator=(const CCommandHistory&) = delete;

    // Pushes a step of the state before a command of kind nKind. The redo list and the
    // oldest step the limit pushes out are set aside until the command's end: Drop gives
    // them back, Commit (or the next Add) lets them go.
    void Add(int nKind, const SCommandState& state);
    // Takes back the newest undo step unread, for a command that changed nothing: the
    // project still equals it. The redo list and the oldest step that Add set aside come
    // back. False when the list is empty.
    bool Drop();
    // The command's change stands: what Add set aside goes.
    void Commit();
    // Restore the newest undo (redo) step, keeping the current state as a redo (undo)
    // step. False when the list is empty. A step that cannot be read leaves the state and
    // both lists as they were and throws CArchiveException.
    bool Undo(SCommandState& state);
    bool Redo(SCommandState& state);
    bool CanUndo() const { return !m_listUndo.IsEmpty(); }
    bool CanRedo() const { return !m_listRedo.IsEmpty(); }
    void ClearUndo();
    void ClearRedo();
    void ClearAccelerator();
    // The candidate when its key matches the project's baselines, else the last snapshot
    // when that matches, else a new snapshot (appended).
    CAccelerator* GetAccelerator(CPack* pRoot, CAccelerator* pCandidate);

    // Set by the self-test run: the history then keeps at most nSelfTestSteps steps.
    static bool s_bSelfTest;

    CTypedPtrListPlus<CCommand*> m_listUndo;
    CTypedPtrListPlus<CCommand*> m_listRedo;
    CTypedPtrListPlus<CAccelerator*> m_listAccelerator;

private:
    // Moves the newest step of listFrom to the state; its replacement goes to listTo.
    bool Restore(CTypedPtrListPlus<CCommand*>& listFrom, CTypedPtrListPlus<CCommand*>& listTo,
                 SCommandState& state);
    // Deletes the list's newest step; the step before it takes back its whole archive.
    void DeleteNewest(CTypedPtrListPlus<CCommand*>& list);
    // Appends a step, packing the list's newest step against it.
    void Append(CTypedPtrListPlus<CCommand*>& list, CCommand* pStep);
    // Takes the differences under way in the list, keeping the buffers they free.
    void Settle(CTypedPtrListPlus<CCommand*>& list);
    // Deletes every step of a list, keeping a buffer for the next step.
    void DeleteAll(CTypedPtrListPlus<CCommand*>& list);
    void KeepSpare(QByteArray buffer);

    // A buffer of an archive no step needs any more, written over by the next step.
    QByteArray m_spare;
    // What the last Add set aside: the redo list it cleared and the oldest step it pushed out.
    CTypedPtrListPlus<CCommand*> m_listRedoHeld;
    CCommand* m_pHeadHeld = nullptr;
    // The buffers the task records of a step are written into ahead of its archive.
    std::vector<QByteArray> m_taskBuffers;
};
