#pragma once

// The patch of a loaded project from the integration server: new subprojects and tasks,
// and names, codes and dates of existing ones.
class CPack;
class CXmlDocument;

// What a patch changed.
struct SExternPatchCounts {
    int m_nTasksAdded = 0;     // "add_task" elements whose task was found and placed
    int m_nTasksPatched = 0;   // "patch_task" elements whose task was found
    int m_nSerialsDeleted = 0; // links deleted by the link repair afterwards
    int m_nSerialsRetimed = 0; // links re-timed by it
    int m_nSubprojectsTooDeep = 0; // "add_subproject" elements left out: they nest too deep
};

// Applies the patch document to the project pPack: "patch/add_subproject" (a subproject in
// the project XML form under the pack of "parent_uuid"), "patch/add_task" (numbers and
// dates of the task of "uuid"), "patch//patch_task" and "patch//patch_subproject"; then
// repairs the links and re-schedules the project forward from its start. Elements whose
// uuid or parent_uuid is unknown are skipped, and so is a subproject whose packs would lie
// deeper than CPack::nMaxDepth below the project (it is counted). Raises CXmlError from the DOM.
void BuildExternPatch(const CXmlDocument& doc, CPack* pPack, SExternPatchCounts& counts);
