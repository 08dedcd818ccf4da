#include "dialogs/ResourceEmployeeDialog.h"

#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/VelmoraxComboBox.h"
#include "controls/VelmoraxDateTimeCtrl.h"
#include "controls/VelmoraxDigitEdit.h"
#include "dialogs/BasePage.h"
#include "dialogs/ResourceEmployeePage.h"
#include "foundation/DateTimeText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"

namespace
{
constexpr qint64 nNoFinishDate = CResourceEmployeePage::nNoFinishDate;

// The editable fields with their list columns.
const std::initializer_list<std::pair<int, int>> arrReported = {
    {CResourceEmployeeDialog::IDC_FIRST_NAME, 1},
    {CResourceEmployeeDialog::IDC_LAST_NAME, 2},
    {CResourceDialog::IDC_CODE, 3},
    {CResourceEmployeeDialog::IDC_EMAIL, 4},
    {CResourceEmployeeDialog::IDC_CALENDAR, 5},
    {CResourceEmployeeDialog::IDC_WORK_START, 6},
    {CResourceEmployeeDialog::IDC_WORK_FINISH, 7},
    {CResourceEmployeeDialog::IDC_EFFICIENCY, 12},
    {CResourceDialog::IDC_COST, 13},
    {CResourceDialog::IDC_NOTES, 15},
};
} // namespace

CResourceEmployeeDialog::CResourceEmployeeDialog(CResourcePage* pPage) : CResourceDialog(pPage)
{
    m_strCostUnit = FormatResourceString(nIdsCostPerHour, g_settings.Editor.strCostMetric);
}

CResourceEmployeeDialog::~CResourceEmployeeDialog() = default;

bool CResourceEmployeeDialog::OnInitDialog()
{
    CResourceDialog::OnInitDialog();
    m_pComboCalendar = dynamic_cast<CVelmoraxComboBox*>(Item(IDC_CALENDAR));
    m_pWorkStart = dynamic_cast<CVelmoraxDateTimeCtrl*>(Item(IDC_WORK_START));
    m_pWorkFinish = dynamic_cast<CVelmoraxDateTimeCtrl*>(Item(IDC_WORK_FINISH));
    m_pEditEfficiency = dynamic_cast<CVelmoraxDigitEdit*>(Item(IDC_EFFICIENCY));
    SetLimit({IDC_FIRST_NAME, IDC_LAST_NAME, IDC_EMAIL}, nTextLimit);
    for (int nId : {int(IDC_LAST_NAME), int(IDC_EMAIL), int(IDC_CALENDAR_CYCLE), int(IDC_CALENDAR_EXEPTION),
                    int(IDC_TEAM), int(IDC_EMPLOYEE_ROLE)})
        SetAnchor(nId, 0, 0, 1, 0);
    for (int nId : {int(IDC_CALENDAR_CYCLE_BUTTON), int(IDC_CALENDAR_EXEPTION_BUTTON), int(IDC_TEAM_BUTTON),
                    int(IDC_EMPLOYEE_ROLE_BUTTON)})
        SetAnchor(nId, 1, 0, 1, 0);
    ConnectEditChange({IDC_FIRST_NAME, IDC_LAST_NAME, IDC_EMAIL, IDC_EFFICIENCY});
    ConnectComboChange({IDC_CALENDAR});
    m_bLoading = true;
    for (CVelmoraxDateTimeCtrl* pDate : {m_pWorkStart, m_pWorkFinish}) {
        if (pDate) {
            pDate->m_nMode = CVelmoraxDateTimeCtrl::modeDate;
            pDate->SetFormatText(pDate->GetFormatText());
        }
    }
    // Their texts change only through the buttons.
    for (int nId : {int(IDC_CALENDAR_CYCLE), int(IDC_CALENDAR_EXEPTION), int(IDC_TEAM), int(IDC_EMPLOYEE_ROLE)}) {
        if (auto* pEdit = dynamic_cast<CVelmoraxEdit*>(Item(nId)))
            pEdit->setReadOnly(true);
    }
    m_bLoading = false;
    return true;
}

bool CResourceEmployeeDialog::DoDataExchange(bool bSave)
{
    if (!CResourceDialog::DoDataExchange(bSave))
        return false;
    ExchangeText(IDC_FIRST_NAME, m_strFirstName, bSave);
    ExchangeText(IDC_LAST_NAME, m_strLastName, bSave);
    ExchangeText(IDC_EMAIL, m_strEmail, bSave);
    ExchangeText(IDC_CALENDAR_CYCLE, m_strCalendarCycle, bSave);
    ExchangeText(IDC_CALENDAR_EXEPTION, m_strCalendarExeption, bSave);
    ExchangeText(IDC_TEAM, m_strTeam, bSave);
    ExchangeText(IDC_EMPLOYEE_ROLE, m_strEmployeeRole, bSave);
    return ExchangeDigits(m_pEditEfficiency, m_strEfficiency, bSave, 0, dEfficiencyMax);
}

bool CResourceEmployeeDialog::OnCmdMsg(int nId, int nCode)
{
    if ((nId == IDC_WORK_START || nId == IDC_WORK_FINISH) && nCode == CVelmoraxDateTimeCtrl::NOTIFY_CHANGE) {
        OnChange();
        return true;
    }
    if (nCode == 0) {
        switch (nId) {
        case IDC_CALENDAR_CYCLE_BUTTON:
            OnCalendarCycle();
            return true;
        case IDC_CALENDAR_EXEPTION_BUTTON:
            OnCalendarExeption();
            return true;
        case IDC_TEAM_BUTTON:
            OnTeam();
            return true;
        case IDC_EMPLOYEE_ROLE_BUTTON:
            OnEmployeeRole();
            return true;
        default:
            break;
        }
    }
    return CResourceDialog::OnCmdMsg(nId, nCode);
}

void CResourceEmployeeDialog::OnChange()
{
    ReportFocused(arrReported);
}

void CResourceEmployeeDialog::OnCalendarCycle()
{
    EditThroughColumn(m_strCalendarCycle, 8);
}

void CResourceEmployeeDialog::OnCalendarExeption()
{
    EditThroughColumn(m_strCalendarExeption, 9);
}

void CResourceEmployeeDialog::OnTeam()
{
    EditThroughColumn(m_strTeam, 10);
}

void CResourceEmployeeDialog::OnEmployeeRole()
{
    EditThroughColumn(m_strEmployeeRole, 11);
}

void CResourceEmployeeDialog::SetRootFocus()
{
    FocusRoot(IDC_FIRST_NAME);
}

QString CResourceEmployeeDialog::GetRootText()
{
    return ReadRoot(m_strFirstName);
}

void CResourceEmployeeDialog::SetRootText(const QString& strText)
{
    WriteRoot(m_strFirstName, strText);
}

void CResourceEmployeeDialog::ShowDate(CVelmoraxDateTimeCtrl* pDate, qint64 tDate, qint64 tNone)
{
    if (!pDate)
        return;
    if (tDate != 0 && tDate != tNone) {
        pDate->SetTime(tDate);
        return;
    }
    // Behind the empty display a value that can never invert the period: the first day for
    // a start, the last for a finish.
    pDate->SetTime(tNone == 0 ? CVelmoraxDateTimeCtrl::nRangeFirst : CVelmoraxDateTimeCtrl::nRangeLast);
    pDate->SetFormatText(pDate->GetEmptyFormatText());
}

void CResourceEmployeeDialog::UpdateItem(const CXmlNode& node, bool bSave)
{
    CResourceReference* pPool = GetReference();
    const CXmlNode person = node.IsNull() ? CXmlNode() : node.GetParentNode();
    if (!bSave) {
        m_bLoading = true;
        LoadCommon(node);
        m_strFirstName = person.IsNull() ? QString() : GetAttributStringXML(person, u"first_name");
        m_strLastName = person.IsNull() ? QString() : GetAttributStringXML(person, u"last_name");
        m_strEmail = person.IsNull() ? QString() : GetAttributStringXML(person, u"email");
        CBasePage::LoadCalendar(m_pComboCalendar, pPool,
                                person.IsNull() ? 0 : CResourceReference::GetNodeCalendarId(person), false, true);
        m_strCalendarCycle = person.IsNull() ? QString() : CResourceReference::GetNodeCalendarCycle(person);
        m_strCalendarExeption = person.IsNull() ? QString() : CResourceReference::GetNodeCalendarExeption(person);
        m_strTeam.clear();
        m_strEmployeeRole.clear();
        m_strEfficiency = QStringLiteral("0");
        if (!node.IsNull() && pPool) {
            const int nTeam = CResourceReference::GetNodeTeamId(node);
            const int nRole = CResourceReference::GetNodeEmployeeRoleId(node);
            m_strTeam = nTeam > 0 ? pPool->GetResourceName(typeResourceTeam, nTeam, 1, 0) : QString();
            m_strEmployeeRole = nRole > 0 ? pPool->GetResourceName(typeResourceEmployeeRole, nRole, 1, 0) : QString();
            m_strEfficiency = DoubleToText(RoundDouble(CResourceReference::GetNodeEfficiency(node) * 100, 2));
        }
        ShowDate(m_pWorkStart, person.IsNull() ? 0 : GetAttributDateXML(person, u"work_start_date", 0), 0);
        ShowDate(m_pWorkFinish,
                 person.IsNull() ? nNoFinishDate : GetAttributDateXML(person, u"work_finish_date", nNoFinishDate),
                 nNoFinishDate);
        EnableFields({{IDC_FIRST_NAME, 1},
                      {IDC_LAST_NAME, 2},
                      {IDC_CODE, 3},
                      {IDC_EMAIL, 4},
                      {IDC_CALENDAR, 5},
                      {IDC_WORK_START, 6},
                      {IDC_WORK_FINISH, 7},
                      {IDC_CALENDAR_CYCLE, 8},
                      {IDC_CALENDAR_CYCLE_BUTTON, 8},
                      {IDC_CALENDAR_EXEPTION, 9},
                      {IDC_CALENDAR_EXEPTION_BUTTON, 9},
                      {IDC_TEAM, 10},
                      {IDC_TEAM_BUTTON, 10},
                      {IDC_EMPLOYEE_ROLE, 11},
                      {IDC_EMPLOYEE_ROLE_BUTTON, 11},
                      {IDC_EFFICIENCY, 12},
                      {IDC_COST, 13},
                      {IDC_COST_EXEPTION, 14},
                      {IDC_COST_EXEPTION_BUTTON, 14},
                      {IDC_NOTES, 15}});
        UpdateData(false);
        m_bLoading = false;
        return;
    }

    if (node.IsNull() || !UpdateData(true))
        return;
    SetAttributStringXML(person, u"first_name", m_strFirstName);
    SetAttributStringXML(person, u"last_name", m_strLastName);
    SetAttributStringXML(person, u"email", m_strEmail);
    CResourceReference::SetNodeCalendarId(person, int(CBasePage::GetSelectedData(m_pComboCalendar)));
    CResourceReference::SetNodeCalendarCycle(person, m_strCalendarCycle);
    CResourceReference::SetNodeCalendarExeption(person, m_strCalendarExeption);
    SaveCommon(node);
    SetAttributStringXML(node, u"idref_team", GetFirstWord(m_strTeam));
    SetAttributStringXML(node, u"idref_employee_role", GetFirstWord(m_strEmployeeRole));
    SetAttributDoubleXML(node, u"efficiency", m_pEditEfficiency ? m_pEditEfficiency->GetDouble() / 100 : 0.0);
    SaveWorkDates(person);
}

void CResourceEmployeeDialog::SaveWorkDates(const CXmlNode& person)
{
    if (!m_pWorkStart || !m_pWorkFinish)
        return;
    // A change made in an open drop-down calendar is saved when it closes.
    if (m_pWorkStart->IsDroppedDown() || m_pWorkFinish->IsDroppedDown())
        return;
    const bool bStart = !m_pWorkStart->IsEmptyShown();
    const bool bFinish = !m_pWorkFinish->IsEmptyShown();
    if (bStart && bFinish && m_pWorkFinish->GetTime() < m_pWorkStart->GetTime()) {
        // The person keeps the stored dates, and the pickers show them again.
        VelmMessageBoxId(CResourceEmployeePage::nMessageDatesInverted, MB_OK | MB_ICONEXCLAMATION);
        const bool bLoading = m_bLoading;
        m_bLoading = true;
        ShowDate(m_pWorkStart, GetAttributDateXML(person, u"work_start_date", 0), 0);
        ShowDate(m_pWorkFinish, GetAttributDateXML(person, u"work_finish_date", nNoFinishDate), nNoFinishDate);
        m_bLoading = bLoading;
        return;
    }
    SetAttributStringXML(person, u"work_start_date",
                         bStart ? FormatDate(m_pWorkStart->GetTime(), u"%Y-%m-%d") : QString());
    SetAttributStringXML(person, u"work_finish_date",
                         bFinish ? FormatDate(m_pWorkFinish->GetTime(), u"%Y-%m-%d") : QString());
}
