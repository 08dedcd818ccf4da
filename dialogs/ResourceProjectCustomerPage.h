#pragma once

// The page of customers (kind 8): a group is the customer firm with its name and postal and
// web address, each record one contact at that firm with code, contact person, e-mail,
// phone number and notes. The firm's cells are editable on its first row only.
#include "dialogs/ResourcePage.h"

class CResourceProjectCustomerPage : public CResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23197;
    static constexpr int nHelpId = 21393;

    CResourceProjectCustomerPage(unsigned nCaption, int nHelp);
    ~CResourceProjectCustomerPage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml) override;
    int GetGroupNameColumn() const override { return 1; }
    int GetFirstNameColumn() const override { return -1; }
    int GetLastNameColumn() const override { return -1; }
    int GetCodeColumn() const override { return 2; }
    int GetEmailColumn() const override { return 10; }
    int GetUrlColumn() const override { return 3; }
    int GetStreetAddressColumn() const override { return 4; }
    int GetPostalCodeColumn() const override { return 5; }
    int GetCityColumn() const override { return 6; }
    int GetStateProvinceColumn() const override { return 7; }
    int GetCountryColumn() const override { return 8; }
    int GetContactPersonColumn() const override { return 9; }
    int GetPhoneNumberColumn() const override { return 11; }
    int GetNotesColumn() const override { return 12; }
};
