#pragma once

// The document's command 10087 in the command routing: the capacity report of the current
// view saved as XML (CCapacityReport), enabled while the pool comes from the server.
#include "platform/ui/CmdTarget.h"

class CKalmoroDoc;

class CCapacityReportCommand : public CCmdTarget
{
public:
    explicit CCapacityReportCommand(CKalmoroDoc* pDocument);

private:
    CKalmoroDoc* m_pDocument;
};
