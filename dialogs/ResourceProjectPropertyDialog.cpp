#include "dialogs/ResourceProjectPropertyDialog.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "foundation/XmlHelpers.h"

CResourceProjectPropertyDialog::CResourceProjectPropertyDialog(CResourcePage* pPage) : CResourceDialog(pPage) {}

CResourceProjectPropertyDialog::~CResourceProjectPropertyDialog() = default;

bool CResourceProjectPropertyDialog::OnInitDialog()
{
    CResourceDialog::OnInitDialog();
    SetLimit({IDC_GROUP_NAME}, nTextLimit);
    SetAnchor(IDC_GROUP_NAME, 0, 0, 1, 0);
    ConnectEditChange({IDC_GROUP_NAME});
    return true;
}

bool CResourceProjectPropertyDialog::DoDataExchange(bool bSave)
{
    ExchangeText(IDC_ID, m_strId, bSave);
    ExchangeText(IDC_GROUP_NAME, m_strGroupName, bSave);
    ExchangeText(IDC_CODE, m_strCode, bSave);
    ExchangeText(IDC_NAME, m_strName, bSave);
    ExchangeText(IDC_NOTES, m_strNotes, bSave);
    return true;
}

void CResourceProjectPropertyDialog::OnChange()
{
    ReportFocused({{IDC_GROUP_NAME, 1}, {IDC_CODE, 2}, {IDC_NAME, 3}, {IDC_NOTES, 4}});
}

void CResourceProjectPropertyDialog::SetRootFocus()
{
    if (QWidget* pRoot = Item(IDC_GROUP_NAME))
        pRoot->setFocus();
}

QString CResourceProjectPropertyDialog::GetRootText()
{
    return ReadRoot(m_strGroupName);
}

void CResourceProjectPropertyDialog::SetRootText(const QString& strText)
{
    WriteRoot(m_strGroupName, strText);
}

void CResourceProjectPropertyDialog::UpdateItem(const CXmlNode& node, bool bSave)
{
    if (!bSave) {
        m_bLoading = true;
        const bool bNode = !node.IsNull();
        m_strId = bNode ? FormatResourceId(GetAttributIntXML(node, u"id", 0), GetStep()) : QString();
        m_strGroupName = bNode ? GetAttributStringXML(node.GetParentNode(), u"name") : QString();
        m_strCode = bNode ? GetAttributStringXML(node, u"code") : QString();
        m_strName = bNode ? GetAttributStringXML(node, u"name") : QString();
        m_strNotes = bNode ? GetAttributStringXML(node, u"notes") : QString();
        EnableFields({{IDC_GROUP_NAME, 1}, {IDC_CODE, 2}, {IDC_NAME, 3}, {IDC_NOTES, 4}});
        UpdateData(false);
        m_bLoading = false;
        return;
    }
    if (node.IsNull() || !UpdateData(true))
        return;
    SetAttributStringXML(node.GetParentNode(), u"name", m_strGroupName);
    SetAttributStringXML(node, u"code", m_strCode);
    SetAttributStringXML(node, u"name", m_strName);
    SetAttributStringXML(node, u"notes", m_strNotes);
}
