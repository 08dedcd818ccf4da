#pragma once

// The employee-role page of the pool editor: one row per level of a role, the role's name
// shared by its levels. A level that an employee record refers to cannot be deleted.
#include "dialogs/ResourcePage.h"

class CResourceEmployeeRolePage : public CResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23160;
    static constexpr int nHelpId = 21380;
    static constexpr int nMessageInUse = 25620;

    CResourceEmployeeRolePage();
    ~CResourceEmployeeRolePage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml) override;
    bool CanDelete(const QString& strId) override;

    int GetGroupNameColumn() const override { return 1; }
    int GetFirstNameColumn() const override { return -1; }
    int GetLastNameColumn() const override { return -1; }
    int GetCodeColumn() const override { return 2; }
    int GetRangColumn() const override { return 3; }
    int GetCostColumn() const override { return 4; }
    int GetCostExeptionColumn() const override { return 5; }
    int GetNotesColumn() const override { return 6; }
};
