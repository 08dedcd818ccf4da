#pragma once

class CPack;

// Whether the bracket end of a command of the kind may walk its reserve pass over the
// thread's float-walk memory, the marks as they stand (PassReserveInPart, the same results,
// every task's path weights written): for the moves into a new pack and out of a pack, over
// a topmost pack with no temporary incompatibility links. The document fusing its float
// passes is the caller's to ask.
bool CanWalkReserveInPart(int nKind, const CPack* pMain);
