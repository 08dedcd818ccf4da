#pragma once

// The record pane of a grouped record with a unit of its own (machine roles, materials): the
// group's name, the record's own name, unit, code, cost, cost exceptions and notes.
#include "dialogs/ResourceDialog.h"

class CResourceMeteredDialog : public CResourceDialog
{
public:
    enum { IDC_GROUP_NAME = 17013, IDC_METRIC = 17020 };

    CResourceMeteredDialog(CResourcePage* pPage, int nTemplateId, const QString& strCostUnit);
    ~CResourceMeteredDialog() override;

    void OnChange() override;
    int GetTemplateId() const override { return m_nTemplateId; }
    void SetRootFocus() override;
    QString GetRootText() override;
    void SetRootText(const QString& strText) override;
    void UpdateItem(const CXmlNode& node, bool bSave) override;

    QString m_strGroupName;
    QString m_strMetric;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool bSave) override;

private:
    int m_nTemplateId;
};
