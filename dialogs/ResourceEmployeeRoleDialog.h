#pragma once

// The record pane of the employee-role page: the role's name and one level's fields.
#include "dialogs/ResourceDialog.h"

class CResourceEmployeeRoleDialog : public CResourceDialog
{
public:
    static constexpr int nTemplateId = 20003;
    enum { IDC_RANG = 17011 };

    explicit CResourceEmployeeRoleDialog(CResourcePage* pPage);
    ~CResourceEmployeeRoleDialog() override;

    void OnChange() override;
    int GetTemplateId() const override { return nTemplateId; }
    void SetRootFocus() override;
    QString GetRootText() override;
    void SetRootText(const QString& strText) override;
    void UpdateItem(const CXmlNode& node, bool bSave) override;

    QString m_strRang;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool bSave) override;
};
