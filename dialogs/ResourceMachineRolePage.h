#pragma once

// The page of machine roles in the pool editor: a group gives the common name, each record has
// its code, own name, unit, cost and cost exceptions.
#include "dialogs/ResourcePage.h"

class CResourceMachineRolePage : public CResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23100;
    static constexpr int nHelpId = 21350;

    CResourceMachineRolePage();
    ~CResourceMachineRolePage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml) override;
    // A machine role that a machine refers to stays (message 25631).
    bool CanDelete(const QString& strId) override;
    static constexpr int nMessageInUse = 25631;
    int GetGroupNameColumn() const override { return 1; }
    int GetFirstNameColumn() const override { return -1; }
    int GetLastNameColumn() const override { return -1; }
    int GetCodeColumn() const override { return 2; }
    int GetMachineRoleNameColumn() const override { return 3; }
    int GetMetricColumn() const override { return 4; }
    int GetCostColumn() const override { return 5; }
    int GetCostExeptionColumn() const override { return 6; }
    int GetNotesColumn() const override { return 7; }
};
