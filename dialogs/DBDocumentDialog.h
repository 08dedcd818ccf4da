#pragma once

// The documents of a server project in the server's document management: a list of the
// edited copy of the project's document records, files to add (chosen, or dropped on the
// list), a description to change and records to delete; every change is recorded in the
// copy only. The caller hands the copy over on OK and drops it on Cancel.
#include "controls/VelmoraxDialog.h"
#include "dialogs/BaseDBDocument.h"

class CPack;

class CDBDocumentDialog : public CVelmoraxDialog, public CBaseDBDocument
{
public:
    static constexpr int nTemplateId = 20028;
    static constexpr int nHelpId = 21902;
    enum {
        IDC_LIST = 17500,
        IDC_ADD = 17501,
        IDC_DELETE = 17502,
        IDC_DESCRIPTION = 17503,
        IDC_DESCRIPTION_TEXT = 17504,
    };

    // pDocuments: the edited copy (not owned); new files attach to the main pack in the
    // project nProjectId and go to folder nFolderId (-1: none).
    CDBDocumentDialog(CArrayDBDocument* pDocuments, CPack* pMainPack, int nProjectId, int nFolderId,
                      QWidget* pParent = nullptr);
    ~CDBDocumentDialog() override;

    bool OnCmdMsg(int nId, int nCode) override;

protected:
    bool OnInitDialog() override;
};
