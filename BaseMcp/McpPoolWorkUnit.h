#pragma once

#include "BaseMcp/McpJson.h"

class CResourceReference;
struct SMcpRequest;

// The unit of work of the pool's write tools: one program-wide working copy of the pool in
// use (g_reference), owned by the slot here, while the pool in use holds its write lock. The
// writing master-data tools change only the copy; the pool in use changes only through a
// save. User-interface thread only, so the slot needs no lock.

// Deletes the working copy when one exists, empties the slot and gives back the pool lock
// (the lock file and any server lock). The server calls it on every stop.
void McpPoolWorkUnitDiscard();
// The working copy, or null while no unit of work is open.
CResourceReference* McpPoolWorkCopy();
// Makes the copy the working copy (the slot takes it over); the caller holds the lock.
void McpPoolWorkUnitAdopt(CResourceReference* pCopy);
// True with a working copy; otherwise the request's message 34505 and false.
bool McpPoolRequireWorkUnit(SMcpRequest& request);
// The pool description of the working copy, else of the pool in use.
CMcpJson McpPoolDescriptionJson();
