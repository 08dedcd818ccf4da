#pragma once

// The project XML form of a pack tree: one "subproject" element per pack (the project, its
// subprojects and work packages, and the tree each baseline keeps), followed by a "plans"
// element when the pack holds baselines.
#include <QtGlobal>

class CMapShapes;
class CPack;
class CXmlNode;

// Appends the pack's "subproject" element, and "plans" when it holds baselines, to parent.
// bReference adds the pool subset ("reference") to this pack's element (never to its
// sub-packs); nTimeSheetWindow (seconds) is handed to every task's resource record writer
// for the planned, unconfirmed time sheets (0 adds none). Raises CXmlError from the DOM.
void SaveProjectXml(CPack* pPack, const CXmlNode& parent, bool bReference, qint64 nTimeSheetWindow);

// Reads a "subproject" element into an empty pack. pMapShapes is null for the top call,
// which then keeps its own id map for the nested calls, reads the step time, builds the
// links and incompatibility groups of the whole tree and gives the pack its own pool copy
// from the "reference" child. A pack takes only the "plans" element that directly follows
// its own element. Raises CXmlError; what was read before stays in the pack.
void LoadProjectXml(CPack* pPack, const CXmlNode& node, CMapShapes* pMapShapes);

// The levels of packs a "subproject" element holds, 1 for the element alone; the walk stops
// once it finds more than nLimit levels (it then returns nLimit + 1) and uses no recursion.
int GetProjectXmlLevels(const CXmlNode& node, int nLimit);

// The time-scale rows ("view_calendar") of a pack without parent, appended to its element.
void SaveViewCalendarXml(CPack* pPack, const CXmlNode& element);
