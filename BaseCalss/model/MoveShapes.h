#pragma once

// Keeping the same-row groups, the WBS codes and the dates consistent when shapes are cut,
// moved, pasted or grouped. All run inside the caller's command bracket.
class CPack;
class CShapes;

// Before the listed shapes leave their packs: where a listed shape shares a row with
// others, the first unlisted member after it heads the rest of the row, and the listed
// member right after an unlisted one (walking towards the row's head) becomes a head too.
void ClearSubItemOfParents(CShapes& listShapes);

// Moves the listed shapes (in list order) into the target pack. With nPosition >= 0 the
// target's children are numbered 1, 2, ... and the shapes take the numbers after the first
// nPosition children (after the last when beyond the end); with a negative position they
// follow the largest code of the target's children. Each gets the first free network
// position of the target; a moved pack borrows its pool (mode 2). Then the links, groups and
// shared machine-role assignments of the source pack move to their deepest common packs and
// the source is rescheduled forward (mode 0) from its start (SettleMovedShapes).
void MoveShapesIntoPack(CShapes& listShapes, CPack* pTarget, CPack* pSource, int nPosition);

// After shapes changed packs below pSource: the links, incompatibility groups and shared
// machine-role assignments move to their deepest common packs, and pSource is rescheduled
// forward (mode 0) from its start, so that every pack's dates are its children's again.
void SettleMovedShapes(CPack* pSource);
