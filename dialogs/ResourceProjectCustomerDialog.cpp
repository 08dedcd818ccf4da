#include "dialogs/ResourceProjectCustomerDialog.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "foundation/XmlHelpers.h"

// In the order the fields are written into the pool.
const CResourceProjectCustomerDialog::SField CResourceProjectCustomerDialog::s_arrFields[12] = {
    {IDC_NAME, 1, u"name", true, &CResourceProjectCustomerDialog::m_strName},
    {IDC_CODE, 2, u"code", false, &CResourceProjectCustomerDialog::m_strCode},
    {IDC_URL, 3, u"url", true, &CResourceProjectCustomerDialog::m_strUrl},
    {IDC_STREET_ADDRESS, 4, u"street_address", true, &CResourceProjectCustomerDialog::m_strStreetAddress},
    {IDC_POSTAL_CODE, 5, u"postal_code", true, &CResourceProjectCustomerDialog::m_strPostalCode},
    {IDC_CITY, 6, u"city", true, &CResourceProjectCustomerDialog::m_strCity},
    {IDC_STATE_PROVINCE, 7, u"state_province", true, &CResourceProjectCustomerDialog::m_strStateProvince},
    {IDC_COUNTRY, 8, u"country", true, &CResourceProjectCustomerDialog::m_strCountry},
    {IDC_CONTACT_PERSON, 9, u"contact_person", false, &CResourceProjectCustomerDialog::m_strContactPerson},
    {IDC_EMAIL, 10, u"email", false, &CResourceProjectCustomerDialog::m_strEmail},
    {IDC_PHONE_NUMBER, 11, u"phone_number", false, &CResourceProjectCustomerDialog::m_strPhoneNumber},
    {IDC_NOTES, 12, u"notes", false, &CResourceProjectCustomerDialog::m_strNotes},
};

CResourceProjectCustomerDialog::CResourceProjectCustomerDialog(CResourcePage* pPage) : CResourceDialog(pPage) {}

CResourceProjectCustomerDialog::~CResourceProjectCustomerDialog() = default;

bool CResourceProjectCustomerDialog::OnInitDialog()
{
    CResourceDialog::OnInitDialog();
    SetLimit({IDC_URL, IDC_STREET_ADDRESS, IDC_POSTAL_CODE, IDC_CITY, IDC_STATE_PROVINCE, IDC_COUNTRY,
              IDC_CONTACT_PERSON, IDC_EMAIL, IDC_PHONE_NUMBER},
             nTextLimit);
    for (int nId : {int(IDC_CITY), int(IDC_COUNTRY), int(IDC_PHONE_NUMBER)})
        SetAnchor(nId, 0, 0, 1, 0);
    ConnectEditChange({IDC_URL, IDC_STREET_ADDRESS, IDC_POSTAL_CODE, IDC_CITY, IDC_STATE_PROVINCE, IDC_COUNTRY,
                       IDC_CONTACT_PERSON, IDC_EMAIL, IDC_PHONE_NUMBER});
    return true;
}

bool CResourceProjectCustomerDialog::DoDataExchange(bool bSave)
{
    ExchangeText(IDC_ID, m_strId, bSave);
    for (const SField& field : s_arrFields)
        ExchangeText(field.nId, this->*field.pValue, bSave);
    return true;
}

void CResourceProjectCustomerDialog::OnChange()
{
    ReportFocused({{IDC_NAME, 1},
                   {IDC_CODE, 2},
                   {IDC_URL, 3},
                   {IDC_STREET_ADDRESS, 4},
                   {IDC_POSTAL_CODE, 5},
                   {IDC_CITY, 6},
                   {IDC_STATE_PROVINCE, 7},
                   {IDC_COUNTRY, 8},
                   {IDC_CONTACT_PERSON, 9},
                   {IDC_EMAIL, 10},
                   {IDC_PHONE_NUMBER, 11},
                   {IDC_NOTES, 12}});
}

void CResourceProjectCustomerDialog::SetRootFocus()
{
    if (QWidget* pRoot = Item(IDC_NAME))
        pRoot->setFocus();
}

QString CResourceProjectCustomerDialog::GetRootText()
{
    return ReadRoot(m_strName);
}

void CResourceProjectCustomerDialog::SetRootText(const QString& strText)
{
    WriteRoot(m_strName, strText);
}

void CResourceProjectCustomerDialog::UpdateItem(const CXmlNode& node, bool bSave)
{
    if (!bSave) {
        m_bLoading = true;
        const bool bNode = !node.IsNull();
        m_strId = bNode ? FormatResourceId(GetAttributIntXML(node, u"id", 0), GetStep()) : QString();
        for (const SField& field : s_arrFields)
            this->*field.pValue =
                bNode ? GetAttributStringXML(field.bGroup ? node.GetParentNode() : node, field.pszAttribute)
                      : QString();
        EnableFields({{IDC_NAME, 1},
                      {IDC_CODE, 2},
                      {IDC_URL, 3},
                      {IDC_STREET_ADDRESS, 4},
                      {IDC_POSTAL_CODE, 5},
                      {IDC_CITY, 6},
                      {IDC_STATE_PROVINCE, 7},
                      {IDC_COUNTRY, 8},
                      {IDC_CONTACT_PERSON, 9},
                      {IDC_EMAIL, 10},
                      {IDC_PHONE_NUMBER, 11},
                      {IDC_NOTES, 12}});
        UpdateData(false);
        m_bLoading = false;
        return;
    }
    if (node.IsNull() || !UpdateData(true))
        return;
    for (const SField& field : s_arrFields)
        SetAttributStringXML(field.bGroup ? node.GetParentNode() : node, field.pszAttribute, this->*field.pValue);
}
