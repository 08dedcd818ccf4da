#include "dialogs/ResourceTeamDialog.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "controls/VelmoraxComboBox.h"
#include "controls/VelmoraxDigitEdit.h"
#include "controls/VelmoraxEdit.h"
#include "dialogs/BasePage.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"

CResourceTeamDialog::CResourceTeamDialog(CResourcePage* pPage) : CResourceDialog(pPage)
{
    m_strCostUnit = FormatResourceString(nIdsCostPerHour, g_settings.Editor.strCostMetric);
}

CResourceTeamDialog::~CResourceTeamDialog() = default;

bool CResourceTeamDialog::OnInitDialog()
{
    CResourceDialog::OnInitDialog();
    m_pComboCalendar = dynamic_cast<CVelmoraxComboBox*>(Item(IDC_CALENDAR));
    m_pComboTypeProductivity = dynamic_cast<CVelmoraxComboBox*>(Item(IDC_TYPE_PRODUCTIVITY));
    m_pEditProductivity = dynamic_cast<CVelmoraxDigitEdit*>(Item(IDC_PRODUCTIVITY));
    SetLimit({IDC_GROUP_NAME, IDC_EMAIL}, nTextLimit);
    for (int nId : {int(IDC_EMAIL), int(IDC_GROUP_NAME), int(IDC_CALENDAR_CYCLE), int(IDC_CALENDAR_EXEPTION)})
        SetAnchor(nId, 0, 0, 1, 0);
    for (int nId : {int(IDC_CALENDAR_CYCLE_BUTTON), int(IDC_CALENDAR_EXEPTION_BUTTON)})
        SetAnchor(nId, 1, 0, 1, 0);
    ConnectEditChange({IDC_EMAIL, IDC_GROUP_NAME, IDC_PRODUCTIVITY});
    ConnectComboChange({IDC_CALENDAR, IDC_TYPE_PRODUCTIVITY});
    for (int nId : {int(IDC_CALENDAR_CYCLE), int(IDC_CALENDAR_EXEPTION)}) {
        if (auto* pEdit = dynamic_cast<CVelmoraxEdit*>(Item(nId)))
            pEdit->setReadOnly(true);
    }
    return true;
}

bool CResourceTeamDialog::DoDataExchange(bool bSave)
{
    if (!CResourceDialog::DoDataExchange(bSave))
        return false;
    ExchangeText(IDC_GROUP_NAME, m_strGroupName, bSave);
    ExchangeText(IDC_EMAIL, m_strEmail, bSave);
    ExchangeText(IDC_CALENDAR_CYCLE, m_strCalendarCycle, bSave);
    ExchangeText(IDC_CALENDAR_EXEPTION, m_strCalendarExeption, bSave);
    return ExchangeDigits(m_pEditProductivity, m_strProductivity, bSave, 0, dProductivityMax);
}

bool CResourceTeamDialog::OnCmdMsg(int nId, int nCode)
{
    if (nCode == 0 && nId == IDC_CALENDAR_CYCLE_BUTTON) {
        OnCalendarCycle();
        return true;
    }
    if (nCode == 0 && nId == IDC_CALENDAR_EXEPTION_BUTTON) {
        OnCalendarExeption();
        return true;
    }
    return CResourceDialog::OnCmdMsg(nId, nCode);
}

void CResourceTeamDialog::OnChange()
{
    ReportFocused({{IDC_GROUP_NAME, 1},
                   {IDC_CODE, 2},
                   {IDC_EMAIL, 3},
                   {IDC_NAME, 4},
                   {IDC_CALENDAR, 5},
                   {IDC_TYPE_PRODUCTIVITY, 8},
                   {IDC_PRODUCTIVITY, 9},
                   {IDC_COST, 10},
                   {IDC_NOTES, 12}});
}

void CResourceTeamDialog::OnCalendarCycle()
{
    EditThroughColumn(m_strCalendarCycle, 6);
}

void CResourceTeamDialog::OnCalendarExeption()
{
    EditThroughColumn(m_strCalendarExeption, 7);
}

void CResourceTeamDialog::SetRootFocus()
{
    FocusRoot(IDC_GROUP_NAME);
}

QString CResourceTeamDialog::GetRootText()
{
    return ReadRoot(m_strGroupName);
}

void CResourceTeamDialog::SetRootText(const QString& strText)
{
    WriteRoot(m_strGroupName, strText);
}

void CResourceTeamDialog::UpdateItem(const CXmlNode& node, bool bSave)
{
    if (!bSave) {
        m_bLoading = true;
        LoadCommon(node);
        const bool bNode = !node.IsNull();
        m_strGroupName = bNode ? GetAttributStringXML(node.GetParentNode(), u"name") : QString();
        m_strEmail = bNode ? GetAttributStringXML(node, u"email") : QString();
        m_strName = bNode ? GetAttributStringXML(node, u"name") : QString();
        CBasePage::LoadCalendar(m_pComboCalendar, GetReference(),
                                bNode ? CResourceReference::GetNodeCalendarId(node) : 0, false, true);
        m_strCalendarCycle = bNode ? CResourceReference::GetNodeCalendarCycle(node) : QString();
        m_strCalendarExeption = bNode ? CResourceReference::GetNodeCalendarExeption(node) : QString();
        CBasePage::LoadTypeProductivity(m_pComboTypeProductivity,
                                        bNode ? CResourceReference::GetNodeTypeProductivity(node) : 4);
        if (!bNode && m_pComboTypeProductivity)
            m_pComboTypeProductivity->setCurrentIndex(-1);
        m_strProductivity = bNode ? DoubleToText(CResourceReference::GetNodeProductivity(node)) : QStringLiteral("0");
        EnableFields({{IDC_GROUP_NAME, 1},
                      {IDC_CODE, 2},
                      {IDC_EMAIL, 3},
                      {IDC_NAME, 4},
                      {IDC_CALENDAR, 5},
                      {IDC_CALENDAR_CYCLE, 6},
                      {IDC_CALENDAR_CYCLE_BUTTON, 6},
                      {IDC_CALENDAR_EXEPTION, 7},
                      {IDC_CALENDAR_EXEPTION_BUTTON, 7},
                      {IDC_TYPE_PRODUCTIVITY, 8},
                      {IDC_PRODUCTIVITY, 9},
                      {IDC_COST, 10},
                      {IDC_COST_EXEPTION, 11},
                      {IDC_COST_EXEPTION_BUTTON, 11},
                      {IDC_NOTES, 12}});
        UpdateData(false);
        m_bLoading = false;
        return;
    }
    if (node.IsNull() || !UpdateData(true))
        return;
    SetAttributStringXML(node.GetParentNode(), u"name", m_strGroupName);
    SaveCommon(node);
    SetAttributStringXML(node, u"email", m_strEmail);
    SetAttributStringXML(node, u"name", m_strName);
    CResourceReference::SetNodeCalendarId(node, int(CBasePage::GetSelectedData(m_pComboCalendar)));
    CResourceReference::SetNodeCalendarCycle(node, m_strCalendarCycle);
    CResourceReference::SetNodeCalendarExeption(node, m_strCalendarExeption);
    SetAttributIntXML(node, u"type_productivity", int(CBasePage::GetSelectedData(m_pComboTypeProductivity)));
    SetAttributDoubleXML(node, u"productivity", m_pEditProductivity ? m_pEditProductivity->GetDouble() : 0.0);
}
