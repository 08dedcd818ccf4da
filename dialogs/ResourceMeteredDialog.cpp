#include "dialogs/ResourceMeteredDialog.h"

#include "foundation/XmlHelpers.h"

CResourceMeteredDialog::CResourceMeteredDialog(CResourcePage* pPage, int nTemplateId, const QString& strCostUnit)
    : CResourceDialog(pPage), m_nTemplateId(nTemplateId)
{
    m_strCostUnit = strCostUnit;
}

CResourceMeteredDialog::~CResourceMeteredDialog() = default;

bool CResourceMeteredDialog::OnInitDialog()
{
    CResourceDialog::OnInitDialog();
    SetLimit({IDC_GROUP_NAME, IDC_METRIC}, nTextLimit);
    SetAnchor(IDC_GROUP_NAME, 0, 0, 1, 0);
    ConnectEditChange({IDC_GROUP_NAME, IDC_METRIC});
    return true;
}

bool CResourceMeteredDialog::DoDataExchange(bool bSave)
{
    if (!CResourceDialog::DoDataExchange(bSave))
        return false;
    ExchangeText(IDC_GROUP_NAME, m_strGroupName, bSave);
    ExchangeText(IDC_METRIC, m_strMetric, bSave);
    return true;
}

void CResourceMeteredDialog::OnChange()
{
    ReportFocused({{IDC_GROUP_NAME, 1}, {IDC_CODE, 2}, {IDC_NAME, 3}, {IDC_METRIC, 4}, {IDC_COST, 5}, {IDC_NOTES, 7}});
}

void CResourceMeteredDialog::SetRootFocus()
{
    FocusRoot(IDC_GROUP_NAME);
}

QString CResourceMeteredDialog::GetRootText()
{
    return ReadRoot(m_strGroupName);
}

void CResourceMeteredDialog::SetRootText(const QString& strText)
{
    WriteRoot(m_strGroupName, strText);
}

void CResourceMeteredDialog::UpdateItem(const CXmlNode& node, bool bSave)
{
    if (!bSave) {
        m_bLoading = true;
        LoadCommon(node);
        const bool bNode = !node.IsNull();
        m_strGroupName = bNode ? GetAttributStringXML(node.GetParentNode(), u"name") : QString();
        m_strName = bNode ? GetAttributStringXML(node, u"name") : QString();
        m_strMetric = bNode ? GetAttributStringXML(node, u"metric") : QString();
        EnableFields({{IDC_GROUP_NAME, 1},
                      {IDC_CODE, 2},
                      {IDC_NAME, 3},
                      {IDC_METRIC, 4},
                      {IDC_COST, 5},
                      {IDC_COST_EXEPTION, 6},
                      {IDC_COST_EXEPTION_BUTTON, 6},
                      {IDC_NOTES, 7}});
        UpdateData(false);
        m_bLoading = false;
        return;
    }
    if (node.IsNull() || !UpdateData(true))
        return;
    SetAttributStringXML(node.GetParentNode(), u"name", m_strGroupName);
    SaveCommon(node);
    SetAttributStringXML(node, u"name", m_strName);
    SetAttributStringXML(node, u"metric", m_strMetric);
}
