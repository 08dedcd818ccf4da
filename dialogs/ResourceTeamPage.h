#pragma once

// The team page of the pool editor: teams below named groups. A team's productivity and
// cost are entered (type 0) or computed from its employee records (types 1 to 3), and
// then locked. A team that an employee record refers to cannot be deleted.
#include "dialogs/ResourcePage.h"

class CResourceTeamPage : public CResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23170;
    static constexpr int nHelpId = 21390;
    static constexpr int nMessageInUse = 25630;

    CResourceTeamPage();
    ~CResourceTeamPage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml) override;
    bool CanDelete(const QString& strId) override;

    int GetGroupNameColumn() const override { return 1; }
    int GetFirstNameColumn() const override { return -1; }
    int GetLastNameColumn() const override { return -1; }
    int GetCodeColumn() const override { return 2; }
    int GetEmailColumn() const override { return 3; }
    int GetTeamNameColumn() const override { return 4; }
    int GetCalendarColumn() const override { return 5; }
    int GetCalendarCycleColumn() const override { return 6; }
    int GetCalendarExeptionColumn() const override { return 7; }
    int GetTypeProductivityColumn() const override { return 8; }
    int GetProductivityColumn() const override { return 9; }
    int GetCostColumn() const override { return 10; }
    int GetCostExeptionColumn() const override { return 11; }
    int GetNotesColumn() const override { return 12; }
};
