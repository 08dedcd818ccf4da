#pragma once

// The record pane of the machine page: the machine's name and one entry's fields, with
// pickers for its team and machine role.
#include "dialogs/ResourceDialog.h"

class CResourceMachineDialog : public CResourceDialog
{
public:
    static constexpr int nTemplateId = 20008;
    enum { IDC_TEAM = 17017, IDC_MACHINE_ROLE = 17045, IDC_TEAM_BUTTON = 15293, IDC_MACHINE_ROLE_BUTTON = 15295 };

    explicit CResourceMachineDialog(CResourcePage* pPage);
    ~CResourceMachineDialog() override;

    void OnChange() override;
    int GetTemplateId() const override { return nTemplateId; }
    void SetRootFocus() override;
    QString GetRootText() override;
    void SetRootText(const QString& strText) override;
    void UpdateItem(const CXmlNode& node, bool bSave) override;

    void OnTeam();
    void OnMachineRole();

    QString m_strTeam;
    QString m_strMachineRole;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool bSave) override;
    bool OnCmdMsg(int nId, int nCode) override;
};
