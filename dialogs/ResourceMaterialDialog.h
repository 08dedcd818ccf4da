#pragma once

// The record pane of the page of materials: the group's name, the record's own name, unit,
// code, cost, cost exceptions and notes.
#include "dialogs/ResourceDialog.h"

class CResourceMaterialDialog : public CResourceDialog
{
public:
    static constexpr int nTemplateId = 20006;
    enum { IDC_GROUP_NAME = 17013, IDC_METRIC = 17020 };

    explicit CResourceMaterialDialog(CResourcePage* pPage);
    ~CResourceMaterialDialog() override;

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
