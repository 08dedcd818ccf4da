#pragma once

// The page of project categories and the page of project statuses: one list class whose
// kind (6 categories, 7 statuses) the sheet sets. A group gives the common name; each
// record has a code, a name of its own and notes, edited in the record pane below.
#include "dialogs/ResourcePage.h"

class CResourceProjectPropertyPage : public CResourcePage
{
public:
    CResourceProjectPropertyPage(unsigned nCaptionId, int nHelpId);
    ~CResourceProjectPropertyPage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml) override;
    int GetGroupNameColumn() const override { return 1; }
    int GetFirstNameColumn() const override { return -1; }
    int GetLastNameColumn() const override { return -1; }
    int GetCodeColumn() const override { return 2; }
    int GetPropertyNameColumn() const override { return 3; }
    int GetNotesColumn() const override { return 4; }
};
