#pragma once

// The record pane of the employee page: the selected employee record with its person.
// The person's fields can be changed only on the person's first row.
#include "dialogs/ResourceDialog.h"

class CVelmoraxComboBox;
class CVelmoraxDateTimeCtrl;

class CResourceEmployeeDialog : public CResourceDialog
{
public:
    static constexpr int nTemplateId = 20004;
    enum {
        IDC_FIRST_NAME = 17027,
        IDC_LAST_NAME = 17028,
        IDC_CALENDAR = 15460,
        IDC_WORK_START = 17075,
        IDC_WORK_FINISH = 17076,
        IDC_EMAIL = 17026,
        IDC_CALENDAR_CYCLE = 17015,
        IDC_CALENDAR_EXEPTION = 17014,
        IDC_TEAM = 17017,
        IDC_EMPLOYEE_ROLE = 17018,
        IDC_EFFICIENCY = 17019,
        IDC_CALENDAR_CYCLE_BUTTON = 15353,
        IDC_CALENDAR_EXEPTION_BUTTON = 15291,
        IDC_TEAM_BUTTON = 15293,
        IDC_EMPLOYEE_ROLE_BUTTON = 15292,
    };
    static constexpr double dEfficiencyMax = 2147483647.0;

    explicit CResourceEmployeeDialog(CResourcePage* pPage);
    ~CResourceEmployeeDialog() override;

    void OnChange() override;
    int GetTemplateId() const override { return nTemplateId; }
    void SetRootFocus() override;
    QString GetRootText() override;
    void SetRootText(const QString& strText) override;
    void UpdateItem(const CXmlNode& node, bool bSave) override;

    void OnCalendarCycle();
    void OnCalendarExeption();
    void OnTeam();
    void OnEmployeeRole();

    QString m_strFirstName;
    QString m_strLastName;
    CVelmoraxComboBox* m_pComboCalendar = nullptr;
    CVelmoraxDateTimeCtrl* m_pWorkStart = nullptr;
    CVelmoraxDateTimeCtrl* m_pWorkFinish = nullptr;
    QString m_strEmail;
    QString m_strCalendarCycle;
    QString m_strCalendarExeption;
    QString m_strTeam;
    QString m_strEmployeeRole;
    CVelmoraxDigitEdit* m_pEditEfficiency = nullptr;
    QString m_strEfficiency = QStringLiteral("0");

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool bSave) override;
    bool OnCmdMsg(int nId, int nCode) override;

private:
    // Shows a stored work date in a picker, or no date.
    static void ShowDate(CVelmoraxDateTimeCtrl* pDate, qint64 tDate, qint64 tNone);
    void SaveWorkDates(const CXmlNode& person);
};
