#include "dialogs/ResourceMachineDialog.h"

#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"

#include <QLineEdit>

CResourceMachineDialog::CResourceMachineDialog(CResourcePage* pPage) : CResourceDialog(pPage)
{
    m_strCostUnit = FormatResourceString(nIdsCostPerHour, g_settings.Editor.strCostMetric);
}

CResourceMachineDialog::~CResourceMachineDialog() = default;

bool CResourceMachineDialog::OnInitDialog()
{
    CResourceDialog::OnInitDialog();
    for (int nId : {int(IDC_TEAM), int(IDC_MACHINE_ROLE)})
        SetAnchor(nId, 0, 0, 1, 0);
    for (int nId : {int(IDC_TEAM_BUTTON), int(IDC_MACHINE_ROLE_BUTTON)})
        SetAnchor(nId, 1, 0, 1, 0);
    // The references change only through their pickers.
    for (int nId : {int(IDC_TEAM), int(IDC_MACHINE_ROLE)}) {
        if (auto* pEdit = dynamic_cast<QLineEdit*>(Item(nId)))
            pEdit->setReadOnly(true);
    }
    return true;
}

bool CResourceMachineDialog::DoDataExchange(bool bSave)
{
    if (!CResourceDialog::DoDataExchange(bSave))
        return false;
    ExchangeText(IDC_TEAM, m_strTeam, bSave);
    ExchangeText(IDC_MACHINE_ROLE, m_strMachineRole, bSave);
    return true;
}

bool CResourceMachineDialog::OnCmdMsg(int nId, int nCode)
{
    if (nCode == 0 && nId == IDC_TEAM_BUTTON) {
        OnTeam();
        return true;
    }
    if (nCode == 0 && nId == IDC_MACHINE_ROLE_BUTTON) {
        OnMachineRole();
        return true;
    }
    return CResourceDialog::OnCmdMsg(nId, nCode);
}

void CResourceMachineDialog::OnChange()
{
    ReportFocused({{IDC_NAME, 1}, {IDC_CODE, 2}, {IDC_COST, 5}, {IDC_NOTES, 7}});
}

void CResourceMachineDialog::OnTeam()
{
    EditThroughColumn(m_strTeam, 3);
}

void CResourceMachineDialog::OnMachineRole()
{
    EditThroughColumn(m_strMachineRole, 4);
}

void CResourceMachineDialog::SetRootFocus()
{
    FocusRoot(IDC_NAME);
}

QString CResourceMachineDialog::GetRootText()
{
    return ReadRoot(m_strName);
}

void CResourceMachineDialog::SetRootText(const QString& strText)
{
    WriteRoot(m_strName, strText);
}

void CResourceMachineDialog::UpdateItem(const CXmlNode& node, bool bSave)
{
    CResourceReference* pPool = GetReference();
    if (!bSave) {
        m_bLoading = true;
        LoadCommon(node);
        const bool bNode = !node.IsNull() && pPool;
        m_strName = bNode ? GetAttributStringXML(node.GetParentNode(), u"name") : QString();
        m_strTeam.clear();
        m_strMachineRole.clear();
        if (bNode) {
            const int nTeam = CResourceReference::GetNodeTeamId(node);
            const int nRole = CResourceReference::GetNodeMachineRoleId(node);
            if (nTeam > 0 && !pPool->GetNodeResource(typeResourceTeam, nTeam).IsNull())
                m_strTeam = pPool->GetResourceName(typeResourceTeam, nTeam, 1, 0);
            if (nRole > 0 && !pPool->GetNodeResource(typeResourceMachineRole, nRole).IsNull())
                m_strMachineRole = pPool->GetResourceName(typeResourceMachineRole, nRole, 1, 0);
        }
        EnableFields({{IDC_NAME, 1},
                      {IDC_CODE, 2},
                      {IDC_TEAM, 3},
                      {IDC_TEAM_BUTTON, 3},
                      {IDC_MACHINE_ROLE, 4},
                      {IDC_MACHINE_ROLE_BUTTON, 4},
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
    SetAttributStringXML(node.GetParentNode(), u"name", m_strName);
    SaveCommon(node);
    SetAttributStringXML(node, u"idref_team", GetFirstWord(m_strTeam));
    SetAttributStringXML(node, u"idref_machine_role", GetFirstWord(m_strMachineRole));
}
