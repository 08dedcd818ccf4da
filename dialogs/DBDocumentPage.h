#pragma once

// The documents page of the properties panel: the server documents of the task (kind 0) or
// the project or subproject (kinds 1-3) that the panel shows, in the document list of the
// document management. Files are added (chosen, or dropped on the list), descriptions
// changed and documents removed in the working copy's document list; the server follows
// when the panel's changes are applied. Shown only for a project stored on the server to a
// user who may read its documents.
#include "dialogs/BaseDBDocument.h"
#include "dialogs/BasePage.h"

class CShape;

class CDBDocumentPage : public CBasePage, public CBaseDBDocument
{
public:
    static constexpr int nTemplateId = 20433;
    enum {
        IDC_LIST = 17500,
        IDC_ADD = 17501,
        IDC_DELETE = 17502,
        IDC_DESCRIPTION = 17503,
        IDC_DESCRIPTION_TEXT = 17504,
    };

    CDBDocumentPage();
    ~CDBDocumentPage() override;

    // The working copy's documents into the list; new documents go to the folder of the
    // setting "LastFolderId.DBDocumentPage".
    void Load() override;
    // Every change is already in the working copy.
    bool Save() override;
    // The working task or pack whose documents the page edits; null without one.
    CShape* Shape() const;

protected:
    bool OnInitDialog() override;
};
