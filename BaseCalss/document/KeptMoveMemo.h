#pragma once

// The task move memo a document keeps from one bracket to the next: the end of every
// bracket places each task again, mostly where the last one placed it, and the memo answers
// those moves without asking the calendars (see CTaskMoveMemo::SKept for what it serves
// and when it forgets). Kept apart from the document by its address, made on first use and
// given up when the document goes.
class CKalmoroDoc;
class CTaskMoveMemo;

// The document's memo; null when it keeps none.
CTaskMoveMemo* GetKeptMoveMemo(const CKalmoroDoc& doc);
// Whether the document keeps one (the default); off gives up the one it has.
void SetKeepMoveMemo(const CKalmoroDoc& doc, bool bKeep);
// Gives up the document's memo and its setting (the document goes).
void ForgetKeptMoveMemo(const CKalmoroDoc& doc);
