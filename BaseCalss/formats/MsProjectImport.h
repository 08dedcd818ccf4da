#pragma once

// The Microsoft Project XML import: a document of the published schema into the main pack of
// a new project. Base calendars and the work and material resources that the kind map
// places become the project's own pool; tasks become the pack tree (a summary task or one
// followed by a deeper task becomes a pack); predecessor links become dependency links and
// assignments the tasks' assignment records. Nothing is reported: what does not fit is
// skipped. XML failures are raised as CXmlError.
#include "BaseCalss/formats/MsProjectXml.h"

class CPack;
class CXmlNode;

// pMainPack must have no packs or tasks; the prefix "msp" must be bound in the root's
// document. Material resources are added to the kind map with kind 3.
void LoadMSProjectXml(CPack* pMainPack, CMapResourceKind& mapKinds, const CXmlNode& root);

// Raises the import's CXmlError when the file holds no task to read (no "Task" with a UID
// above 0, the project's summary task being 0): a file with resources then says that it
// holds resources and calendars only, any other that it holds no task.
void RequireMsProjectTasks(const CXmlNode& root);

// The work resources the resource dialog is asked about: type 1 (or no type) and UID > 0.
int CountMsProjectWorkResources(const CXmlNode& root);
