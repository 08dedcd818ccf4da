#include "dialogs/ResourceEmployeeRoleDialog.h"

#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"

CResourceEmployeeRoleDialog::CResourceEmployeeRoleDialog(CResourcePage* pPage) : CResourceDialog(pPage)
{
    m_strCostUnit = FormatResourceString(nIdsCostPerHour, g_settings.Editor.strCostMetric);
}

CResourceEmployeeRoleDialog::~CResourceEmployeeRoleDialog() = default;

bool CResourceEmployeeRoleDialog::OnInitDialog()
{
    CResourceDialog::OnInitDialog();
    SetLimit({IDC_RANG}, nTextLimit);
    SetAnchor(IDC_RANG, 0, 0, 1, 0);
    ConnectEditChange({IDC_RANG});
    return true;
}

bool CResourceEmployeeRoleDialog::DoDataExchange(bool bSave)
{
    if (!CResourceDialog::DoDataExchange(bSave))
        return false;
    ExchangeText(IDC_RANG, m_strRang, bSave);
    return true;
}

void CResourceEmployeeRoleDialog::OnChange()
{
    ReportFocused({{IDC_NAME, 1}, {IDC_CODE, 2}, {IDC_RANG, 3}, {IDC_COST, 4}, {IDC_NOTES, 6}});
}

void CResourceEmployeeRoleDialog::SetRootFocus()
{
    FocusRoot(IDC_NAME);
}

QString CResourceEmployeeRoleDialog::GetRootText()
{
    return ReadRoot(m_strName);
}

void CResourceEmployeeRoleDialog::SetRootText(const QString& strText)
{
    WriteRoot(m_strName, strText);
}

void CResourceEmployeeRoleDialog::UpdateItem(const CXmlNode& node, bool bSave)
{
    if (!bSave) {
        m_bLoading = true;
        LoadCommon(node);
        m_strName = node.IsNull() ? QString() : GetAttributStringXML(node.GetParentNode(), u"name");
        m_strRang = node.IsNull() ? QString() : GetAttributStringXML(node, u"rang");
        EnableFields({{IDC_NAME, 1},
                      {IDC_CODE, 2},
                      {IDC_RANG, 3},
                      {IDC_COST, 4},
                      {IDC_COST_EXEPTION, 5},
                      {IDC_COST_EXEPTION_BUTTON, 5},
                      {IDC_NOTES, 6}});
        UpdateData(false);
        m_bLoading = false;
        return;
    }
    if (node.IsNull() || !UpdateData(true))
        return;
    SetAttributStringXML(node.GetParentNode(), u"name", m_strName);
    SaveCommon(node);
    SetAttributStringXML(node, u"rang", m_strRang);
}
