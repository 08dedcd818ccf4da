#pragma once

// Layout and numbering of the project tree from its dependency network. Every operation
// runs inside the caller's command bracket and reports nothing: a cycle among the links is
// broken for the layout, never refused.
#include <QtGlobal>

class CPack;

// View types the layout adjusts for.
constexpr int nArrangeViewPert = 0;
constexpr int nArrangeViewGanttNetwork = 1;

// The network positions of every task and pack of the pack's tree, and the corridors of
// its packs: columns follow the links (one layer per column), each pack owns a band of rows
// below the previous one. The caller clears the old positions first (CPack::ClearPertPositions);
// tasks of packs hidden inside closed packs keep them. Uses the sort keys of the tree as
// work fields. O((n + m) log n) for an acyclic network of n tasks and m links.
void ArrangeShapeNetwork(CPack* pPack, int nViewType);

// The largest network level of the pack's tasks: a task without predecessors has level 0,
// every link (all kinds) puts its successor at least one level after its predecessor. 0 for
// a pack without links.
unsigned ArrangeNumberCount(CPack* pPack);

// New ids for the pack (0), its tasks level by level (within a level by network y, then by
// the old id) and then its sub-packs (direct ones first, then those below each). Each
// shape's old id is left in its sort key. Always true.
bool ArrangeNumber(CPack* pPack);

// New WBS codes for the pack's direct children: 0 network order, 1 start, 2 id, 3 code text,
// 4 name text (ties keep the previous order). A sub-item child stays right after the child
// it belongs to. Another mode changes nothing.
void ArrangeWBSNumbers(CPack* pPack, int nMode);
