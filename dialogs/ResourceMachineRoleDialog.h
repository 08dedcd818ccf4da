#pragma once

// The record pane of the page of machine roles: the group's name, the record's own name, unit,
// code, cost, cost exceptions and notes.
#include "dialogs/ResourceDialog.h"

class CResourceMachineRoleDialog : public CResourceDialog
{
public:
    static constexpr int nTemplateId = 20007;
    enum { IDC_GROUP_NAME = 17013, IDC_METRIC = 17020 };

    explicit CResourceMachineRoleDialog(CResourcePage* pPage);
    ~CResourceMachineRoleDialog() override;

    void OnChange() override;
    int GetTemplateId() const override { return nTemplateId; }
    void SetRootFocus() override;
    QString GetRootText() override;
    void SetRootText(const QString& strText) override;
    void UpdateItem(const CXmlNode& node, bool bSave) override;

    QString m_strGroupName;
    QString m_strMetric;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool bSave) override;
};
