#pragma once

// The record pane of the customer page: the firm's name (16420) and address from the group,
// the contact's code, person, e-mail, phone number and notes from the record. No cost
// fields.
#include "dialogs/ResourceDialog.h"

class CResourceProjectCustomerDialog : public CResourceDialog
{
public:
    static constexpr int nTemplateId = 20010;
    enum {
        IDC_URL = 17119,
        IDC_STREET_ADDRESS = 17120,
        IDC_POSTAL_CODE = 17121,
        IDC_CITY = 17122,
        IDC_STATE_PROVINCE = 17123,
        IDC_COUNTRY = 17124,
        IDC_CONTACT_PERSON = 17125,
        IDC_EMAIL = 17026,
        IDC_PHONE_NUMBER = 17126,
    };

    explicit CResourceProjectCustomerDialog(CResourcePage* pPage);
    ~CResourceProjectCustomerDialog() override;

    void OnChange() override;
    int GetTemplateId() const override { return nTemplateId; }
    void SetRootFocus() override;
    QString GetRootText() override;
    void SetRootText(const QString& strText) override;
    void UpdateItem(const CXmlNode& node, bool bSave) override;

    QString m_strUrl;
    QString m_strStreetAddress;
    QString m_strPostalCode;
    QString m_strCity;
    QString m_strStateProvince;
    QString m_strCountry;
    QString m_strContactPerson;
    QString m_strEmail;
    QString m_strPhoneNumber;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool bSave) override;

private:
    // The fields of the group (firm) and of the record (contact) with their attributes.
    struct SField {
        int nId;
        int nColumn;
        const char16_t* pszAttribute;
        bool bGroup;
        QString CResourceProjectCustomerDialog::*pValue;
    };
    static const SField s_arrFields[12];
};
