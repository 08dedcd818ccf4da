#pragma once

// The document's save and export commands on the document's step of the command routing:
// save (57603, and 11084 of the quick-access toolbar), save as (57604), quick save as
// (11085), save as template (11281), the exports to Microsoft Project XML (11292), project
// XML (11293) and Excel (11294), and the test-case saves (11313, 11280). The document
// chooses the form; the file dialog comes through the registered document file dialogs.
#include "platform/ui/CmdTarget.h"

class CKalmoroDoc;

class CDocumentFileCommands : public CCmdTarget
{
public:
    explicit CDocumentFileCommands(CKalmoroDoc* pDocument);

private:
    CKalmoroDoc* m_pDocument;
};
