#pragma once

class CKalmoroDoc;

// What the MCP hand-off and executor need of the program's window side: the active
// document, its root pack's UUIDs, the views' pending refreshes and the busy state. The
// main frame implements it and registers it with CMcpServer::SetHost; tests use their own.
// Called on the user-interface thread only.
class CMcpHost
{
public:
    virtual ~CMcpHost();

    // The active document of the program's class; null when none is open.
    virtual CKalmoroDoc* GetActiveDocument() = 0;
    // Gives every element of the document's project a UUID when its root pack has none.
    virtual void EnsureUuids(CKalmoroDoc* pDoc) = 0;
    // Dispatches the views' pending switch and reload messages until none is left.
    virtual void FlushViewRefreshes(CKalmoroDoc* pDoc) = 0;
    // Whether the user has a modal dialog of the program open.
    virtual bool IsModalDialogOpen() = 0;
    // The busy state of a tool call that holds the thread for long (CMcpCallWatch): Begin
    // shows it, Step moves its display to the percentage and repaints it, End takes it
    // away. None of them may run the event queue.
    virtual void BeginBusyState() {}
    virtual void StepBusyState(int nPercent) { (void)nPercent; }
    virtual void EndBusyState() {}
};
