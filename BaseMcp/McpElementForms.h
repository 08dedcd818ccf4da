#pragma once

#include "BaseMcp/McpJson.h"

#include <QSet>
#include <QString>

class CPack;
class CResourceReference;
class CShape;
class CTask;

// The JSON forms in which every MCP tool reports the project's elements and their resource
// assignments, so that a client that has read the tree recognises them in any answer:
//   McpElementTreeJson        the element object (reference members, kind, dates, flags,
//                             assignments, children or their count)
//   McpAssignmentsJson        one assignment array of a task, by resource kind 0-5
//   McpSharedAssignmentsJson  the shared machine and machine-role records that carry a task
//   McpAddSharedAssignments   adds them under "sharedAssignments" when there are any
//   McpPreferredTeamsJson     a pack's own preferred teams
//   McpDescendantCount        the number of tasks and packs below a pack
//   McpBaselineSelectionJson  {"number", "dynamic", "name"} of a pack's selected baseline
//   McpSecondaryViewName      the keyword of a view's lower pane
// The short element reference is McpElementJson (BaseMcp/McpLookups.h). All are pure
// readers of the model; a pool of null leaves the names, ranks and metrics out. Dates are
// "DD.MM.YYYY hh:mm", durations and efforts hours (seconds / 3600). User-interface thread.

// The elements an answer has written, by identity.
using CMcpEmittedSet = QSet<const CShape*>;

// The element object. bProject: the element is the project at the root of the answer.
// nDepth < 0 unlimited, 0 no children (a pack with children carries "descendantCount"),
// n levels of children. pEmitted, when given, receives the element and all written below.
CMcpJson McpElementTreeJson(const CShape& element, CResourceReference* pPool, bool bProject, bool bPositionRange,
                            int nDepth, CMcpEmittedSet* pEmitted);

CMcpJson McpAssignmentsJson(const CTask& task, CResourceReference* pPool, int nKind);
CMcpJson McpSharedAssignmentsJson(const CTask& task, CResourceReference* pPool);
void McpAddSharedAssignments(CMcpJson& object, const CTask& task, CResourceReference* pPool);
CMcpJson McpPreferredTeamsJson(const CPack& pack, CResourceReference* pPool);
qint64 McpDescendantCount(const CPack& pack);
CMcpJson McpBaselineSelectionJson(const CPack& pack);
QString McpSecondaryViewName(int nControlType);
