#pragma once

// Answers of task moves shared by the tasks of one move class (CTaskMoveClasses) while a scope
// lives on the thread: a move of the start or finish to a time, a calendar balance and a
// valid start or finish asked for one task of a class are given back to the others (tasks
// walked along the same times, as the finish-time pass walks them, ask the same questions).
// Only tasks whose moves depend on the time alone take part: no dynamic redistribution, no
// booked time, a calendar given by assignments. A task's class is worked out again when its
// move fingerprint (CTaskMoveMemo::Fingerprint) changed; calendars and the tasks' calendar ids
// must stay as they are while the scope lives. Scopes nest: the innermost one serves. Tasks
// are known by address: no task may be deleted while a scope lives.
#include "BaseCalss/model/TaskMoveClasses.h"

#include <QtGlobal>

#include <map>
#include <unordered_map>
#include <vector>

class CTask;

class CTaskMoveShare
{
public:
    CTaskMoveShare();
    ~CTaskMoveShare();
    CTaskMoveShare(const CTaskMoveShare&) = delete;
    CTaskMoveShare& operator=(const CTaskMoveShare&) = delete;

    // The scope in force on this thread, or null.
    static CTaskMoveShare* Active();

    // The task's class; -1 when it takes no part.
    int ClassOf(const CTask& task);

    // What is asked besides the time: a move (start or finish), a valid start or finish, a
    // calendar balance (CTaskMoveMemo::EBalance) in a direction.
    enum EQuestion : int {
        questionMoveStart,
        questionMoveFinish,
        questionValidStart,
        questionValidFinish,
        questionBalance
    };
    struct SQuestion {
        int nClass = -1;
        int nKind = questionMoveStart; // questionBalance + the balance for a balance
        int nDirection = 0;
        qint64 t = 0;
        bool operator==(const SQuestion&) const = default;
    };
    // The answer filed for the question: a place (start, finish), or a time in the first.
    bool Find(const SQuestion& question, qint64& tFirst, qint64& tSecond) const;
    void Remember(const SQuestion& question, qint64 tFirst, qint64 tSecond);
    // How many questions the scope answered.
    qint64 GetServedCount() const { return m_nServed; }

private:
    // The answers by question: open addressing with linear probing in one flat array, at
    // most half full (a look-up mostly reads one slot); a slot of class -1 is empty.
    struct SSlot {
        SQuestion question;
        qint64 tFirst = 0;
        qint64 tSecond = 0;
    };
    size_t Home(const SQuestion& question) const;
    void Grow();

    CTaskMoveShare* m_pOuter;
    CTaskMoveClasses m_classes;
    std::map<std::vector<qint64>, int> m_classIds;
    struct STaskClass {
        quint64 nFingerprint = 0;
        int nClass = -1;
    };
    std::unordered_map<const CTask*, STaskClass> m_taskClasses;
    std::vector<qint64> m_signature;
    std::vector<SSlot> m_slots;
    size_t m_nCount = 0;
    int m_nShift = 64;
    mutable qint64 m_nServed = 0;
};
