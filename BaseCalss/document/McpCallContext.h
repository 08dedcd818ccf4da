#pragma once

// The MCP tool call that runs on the user-interface thread, as the document sees it: whether
// one runs, whether it publishes its message boxes to the client, and the call's conflict
// text, which the executor returns with the error. The MCP executor registers an
// implementation for the duration of a call (SetMcpCallContext); with none registered no
// call runs.
#include <QString>

class CMcpCallContext
{
public:
    virtual ~CMcpCallContext() = default;

    virtual bool IsCallRunning() const = 0;
    virtual bool IsPublishingMessageBoxes() const = 0;
    virtual QString GetConflictText() const = 0;
    virtual void SetConflictText(const QString& strText) = 0;
};

CMcpCallContext* GetMcpCallContext();
CMcpCallContext* SetMcpCallContext(CMcpCallContext* pContext);
// A call runs, and it does (does not) publish its message boxes.
bool IsMcpCallRunning();
bool IsMcpCallPublishingBoxes();
