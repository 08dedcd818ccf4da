#pragma once

class CKalmoroDoc;
struct SMcpRequest;

// Keeps a writing tool call from leaving the project in a state that the next call cannot
// work with. Made by the executor before the handler runs; it notes the newest undo step.
// After a failed call (an exception, a result that cannot be written) a bracket left open is
// rolled back and closed, or the steps the call added are taken back; after a successful call
// the project tree must still be readable (every date within the model's range, every
// number finite), else the call's step is taken back and the call fails as rolled back.
// A step taken back after a successful call leaves the change mark as it was before it.
// User-interface thread, inside one tool call.
class CMcpWriteGuard
{
public:
    // pDoc null (or without a project) or bWriting false: the guard does nothing.
    CMcpWriteGuard(CKalmoroDoc* pDoc, bool bWriting);

    // The call failed: nothing of it may stay.
    void Abandon();
    // The call succeeded: true when the project tree still reads. Otherwise the call's step
    // is taken back, the request fails with "conflict_rolled_back", and false.
    bool Verify(SMcpRequest& request);

private:
    bool AddedStep() const;

    CKalmoroDoc* m_pDoc;
    const void* m_pNewestStep = nullptr;
    bool m_bModified = false;
};
