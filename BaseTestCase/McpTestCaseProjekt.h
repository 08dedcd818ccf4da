#pragma once

// Readers of tool answers that the project tests of the MCP suite share: report texts in
// YAML form, date texts, and the project tree of velmorax_project_tree_get with the answer of
// velmorax_subproject_dates_from_tasks. They read only their arguments; a required field
// that is absent or of the wrong kind raises the JSON library's exception.
#include "BaseMcp/McpJson.h"

#include <QString>

#include <cstdint>
#include <string>

// One project of the two-project portfolio: its uuid, that of its subproject "Phase", those
// of "Vorgang 1" to "Vorgang 4" (index n-1) and the full path of its file.
struct SWieProjekt
{
    std::u16string strUuid;
    std::u16string strPackUuid;
    std::u16string strTaskUuid[4];
    QString strPfad;
};

// The two-project portfolio: project A at index 0, B at 1, and the portfolio file's path.
struct SWieProjektBestand
{
    SWieProjekt projekt[2];
    QString strPfadKpp;
};

// Sum of the amounts behind "value: " of the report's interval lines ("- { from:") whose
// first ", KEY: ID" is followed by a comma or a blank. A counting line without "value: "
// fails the test.
double SumWert(const QString& strReport, const QString& strKey, int nId);
// The section of the key in a report text: from the key behind a line feed ("\nKEY:") up to
// and with the line feed before the first following line that does not begin with a blank, or
// to the end; empty when the key does not start a line after the first.
QString KonfliktAbschnitt(const QString& strReport, const QString& strKey);
// The first line (split at line feeds, a carriage return kept) that contains the part;
// empty when none does.
QString FindLineContaining(const QString& strText, const QString& strPart);
// "DD.MM.YYYY hh:mm" as a time value of the process's zone; fields behind the first
// character that does not fit stay 0; -1 for a date before 1970 or no date.
std::int64_t ParseTestTime(const QString& strDate);
// The number of employee assignments of the element with the uuid below the node (the node
// included); -1 when no element has it.
int CountEmployeeAssignments(const CMcpJson& node, const std::u16string& strUuid);
// The node with the uuid inside the given one (itself included), or null; it points into
// the given value.
const CMcpJson* FindTreeNode(const CMcpJson& node, const std::u16string& strUuid);
// The element's "sameRow"; false when the element or the field is missing.
bool HasEineZeile(const CMcpJson& tree, const std::u16string& strUuid);
// A copy of the element with the uuid, searched depth first in the array and the elements'
// children; a null value when none has it. Every element visited must have "uuid".
CMcpJson FindElementDeep(const CMcpJson& elements, const std::u16string& strUuid);
// A copy of the "items" entry with the uuid; fails the test when there is none.
CMcpJson FindDatesItem(const CMcpJson& answer, const std::u16string& strUuid);
// The entries' names joined by "," (the array only, not the children).
QString WBSReihenfolge(const CMcpJson& elements);
// "WBS#NUMBER " for each entry in order (the array only).
QString WBSCodesUndNummern(const CMcpJson& elements);

// The element with the uuid in a tree answer's element array, searched depth first (an
// element before its children); null when none has it. *pstrParent, when given and found,
// receives the uuid of the element whose "elements" hold it (strOwner at the top).
const CMcpJson* FindeElement(const CMcpJson& elements, const std::u16string& strUuid, std::u16string* pstrParent = nullptr,
                             const std::u16string& strOwner = std::u16string());
// The tasks (milestones included) in the element array and below it.
int ZaehleVorgaenge(const CMcpJson& elements);
// A copy of the element with the uuid in the same order as FindeElement; null when none has it.
CMcpJson FindShapeElement(const CMcpJson& elements, const std::u16string& strUuid);
// The team the candidates of a candidate list have in common: 0 for none (no candidate, or
// none of them in a team), -1 once two differ (a candidate without "teamId" counts as 0).
int GemeinsamesTeam(const CMcpJson& candidates);
