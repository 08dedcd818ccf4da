#pragma once

// The employee page of the pool editor: one row per employee record, the rows of one
// person next to each other. The person's values (names, e-mail, calendar, employment
// dates, calendar cycles and absences) repeat on each row and change only on the first.
#include "dialogs/ResourcePage.h"

class CResourceEmployeePage : public CResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23110;
    static constexpr int nHelpId = 21360;
    // Start of the year 3000: the finish of an employment without a finish date.
    static constexpr qint64 nNoFinishDate = 32503680000LL;
    static constexpr int nMessageDatesInverted = 25833;

    CResourceEmployeePage();
    ~CResourceEmployeePage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml) override;

    int GetGroupNameColumn() const override { return -1; }
    int GetCodeColumn() const override { return 3; }
    int GetFirstNameColumn() const override { return 1; }
    int GetLastNameColumn() const override { return 2; }
    int GetEmailColumn() const override { return 4; }
    int GetCalendarColumn() const override { return 5; }
    int GetWorkStartDateColumn() const override { return 6; }
    int GetWorkFinishDateColumn() const override { return 7; }
    int GetCalendarExeptionColumn() const override { return 9; }
    int GetCalendarCycleColumn() const override { return 8; }
    int GetEmployeeRoleColumn() const override { return 11; }
    int GetTeamColumn() const override { return 10; }
    int GetCostColumn() const override { return 13; }
    int GetCostExeptionColumn() const override { return 14; }
    int GetEfficiencyColumn() const override { return 12; }
    int GetNotesColumn() const override { return 15; }
    bool IsEmailOnGroup() const override { return true; }
    bool IsCalendarOnGroup() const override { return true; }

    // The list's text of an efficiency (1 = 100 %): percent to one decimal, but never 100
    // for a value below 1 (0.9996 shows 99).
    static QString EfficiencyText(double dEfficiency);
    // The list's text of a work date: "%d.%m.%y", empty for none (0 or the no-finish value).
    static QString WorkDateText(qint64 tDate, qint64 tNone);
};
