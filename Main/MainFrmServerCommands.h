#pragma once

// The document's server commands on the document's step of the command routing: save on
// the server (11503), as a new project (11506) and as a template (11444); the cross-project
// links (10088) and stored documents (10089); split (10086) and merge (10085) of server
// projects; the server's time sheets (10108); the view configuration as program default
// (10923, 10924) and the client defaults on the server (10007-10009), with their enable
// rules.
#include "platform/ui/CmdTarget.h"

class CKalmoroDoc;

class CDocumentServerCommands : public CCmdTarget
{
public:
    explicit CDocumentServerCommands(CKalmoroDoc* pDocument);

private:
    CKalmoroDoc* m_pDocument;
};
