#pragma once

// The record pane of the team page: the group's name and one team's fields. Productivity
// and cost are locked while the team computes them from its members.
#include "dialogs/ResourceDialog.h"

class CVelmoraxComboBox;

class CResourceTeamDialog : public CResourceDialog
{
public:
    static constexpr int nTemplateId = 20005;
    enum {
        IDC_GROUP_NAME = 17013,
        IDC_EMAIL = 17026,
        IDC_CALENDAR = 15460,
        IDC_CALENDAR_CYCLE = 17015,
        IDC_CALENDAR_EXEPTION = 17014,
        IDC_TYPE_PRODUCTIVITY = 15585,
        IDC_PRODUCTIVITY = 17016,
        IDC_CALENDAR_CYCLE_BUTTON = 15353,
        IDC_CALENDAR_EXEPTION_BUTTON = 15291,
    };
    static constexpr double dProductivityMax = 2147483647.0;

    explicit CResourceTeamDialog(CResourcePage* pPage);
    ~CResourceTeamDialog() override;

    void OnChange() override;
    int GetTemplateId() const override { return nTemplateId; }
    void SetRootFocus() override;
    QString GetRootText() override;
    void SetRootText(const QString& strText) override;
    void UpdateItem(const CXmlNode& node, bool bSave) override;

    void OnCalendarCycle();
    void OnCalendarExeption();

    QString m_strGroupName;
    QString m_strEmail;
    CVelmoraxComboBox* m_pComboCalendar = nullptr;
    QString m_strCalendarCycle;
    QString m_strCalendarExeption;
    CVelmoraxComboBox* m_pComboTypeProductivity = nullptr;
    CVelmoraxDigitEdit* m_pEditProductivity = nullptr;
    QString m_strProductivity = QStringLiteral("0");

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool bSave) override;
    bool OnCmdMsg(int nId, int nCode) override;
};
