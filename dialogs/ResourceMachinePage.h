#pragma once

// The machine page of the pool editor: a machine is a group with its name, each of its
// items an entry with its own code, team, machine role, cost and cost exceptions.
#include "dialogs/ResourcePage.h"

class CResourceMachinePage : public CResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23105;
    static constexpr int nHelpId = 21355;

    CResourceMachinePage();
    ~CResourceMachinePage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml) override;

    int GetGroupNameColumn() const override { return 1; }
    int GetFirstNameColumn() const override { return -1; }
    int GetLastNameColumn() const override { return -1; }
    int GetCodeColumn() const override { return 2; }
    int GetTeamColumn() const override { return 3; }
    int GetMachineRoleColumn() const override { return 4; }
    int GetCostColumn() const override { return 5; }
    int GetCostExeptionColumn() const override { return 6; }
    int GetNotesColumn() const override { return 7; }
};
