#pragma once

// Reachability over dependency links and the developer's consistency report of a pack.
#include <QList>

class CPack;
class CSerial;
class CShape;
class CTask;

// Whether pTarget can be reached from pStart over links (breadth-first, each task once:
// linear in the network). With bChain, finish_start_no_delay links also count backwards,
// from a task to the predecessor glued to it. The start task itself is never compared with
// the target. Uses the view-order field of pRoot's tree as the visited flag.
bool IsSerialReachable(CPack* pRoot, const CShape* pTarget, CTask* pStart, bool bChain);

// What the consistency report finds: links whose condition does not hold and tasks that
// do not lie on admissible calendar times.
struct SConsistencyViolations {
    QList<CSerial*> m_listSerials;
    QList<CTask*> m_listTasks;
    bool IsEmpty() const { return m_listSerials.isEmpty() && m_listTasks.isEmpty(); }
};

// Collects the violations of the pack: its links (own, of the sub-packs, the temporary
// ordering links), then its tasks.
SConsistencyViolations CollectConsistencyViolations(CPack* pPack);

// The developer check: at the first violation asks "ErrorReport!\n\nGo ?"; after a yes
// this and every later violation sound two beeps (7000 Hz and 8000 Hz, 25 ms each).
void ConsistencyReport(CPack* pPack);

// The tone generator of the report; the window side may install one. The default writes a
// trace line per tone.
using PFN_CONSISTENCYBEEP = void (*)(int nFrequency, int nMilliseconds);
extern PFN_CONSISTENCYBEEP g_pfnConsistencyBeep;
