#pragma once

// The record pane of the category and status pages: the group's common name (17013), the
// record's code, own name (16420) and notes. No cost fields.
#include "dialogs/ResourceDialog.h"

class CResourceProjectPropertyDialog : public CResourceDialog
{
public:
    static constexpr int nTemplateId = 20009;
    enum { IDC_GROUP_NAME = 17013 };

    explicit CResourceProjectPropertyDialog(CResourcePage* pPage);
    ~CResourceProjectPropertyDialog() override;

    void OnChange() override;
    int GetTemplateId() const override { return nTemplateId; }
    void SetRootFocus() override;
    QString GetRootText() override;
    void SetRootText(const QString& strText) override;
    void UpdateItem(const CXmlNode& node, bool bSave) override;

    QString m_strGroupName;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool bSave) override;
};
