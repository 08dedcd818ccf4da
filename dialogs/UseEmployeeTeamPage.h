#pragma once

// The employees of the selected team, or of the selected employee's team.
#include "dialogs/UseResourcePage.h"

class CUseEmployeeTeamPage : public CUseResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23173;
    static constexpr int nHelpId = 21563;

    CUseEmployeeTeamPage() : CUseResourcePage(nCaptionId, nHelpId) { m_typeResource = 2; }

    QString GetColumnWidths() const override;
    void SetColumnWidths(const QString& strText) override;
    QString GetResourceQuery() const override;
    void AddColumns() override;
    void UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node) override;
};
