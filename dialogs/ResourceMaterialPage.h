#pragma once

// The page of materials in the pool editor: a group gives the common name, each record has
// its code, own name, unit, cost and cost exceptions.
#include "dialogs/ResourcePage.h"

class CResourceMaterialPage : public CResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23120;
    static constexpr int nHelpId = 21370;

    CResourceMaterialPage();
    ~CResourceMaterialPage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml) override;
    int GetGroupNameColumn() const override { return 1; }
    int GetFirstNameColumn() const override { return -1; }
    int GetLastNameColumn() const override { return -1; }
    int GetCodeColumn() const override { return 2; }
    int GetMaterialNameColumn() const override { return 3; }
    int GetMetricColumn() const override { return 4; }
    int GetCostColumn() const override { return 5; }
    int GetCostExeptionColumn() const override { return 6; }
    int GetNotesColumn() const override { return 7; }
};
