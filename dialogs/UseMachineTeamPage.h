#pragma once

// The machines of the selected machine's team.
#include "dialogs/UseResourcePage.h"

class CUseMachineTeamPage : public CUseResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23179;
    static constexpr int nHelpId = 21568;

    CUseMachineTeamPage() : CUseResourcePage(nCaptionId, nHelpId) { m_typeResource = 5; }

    QString GetColumnWidths() const override;
    void SetColumnWidths(const QString& strText) override;
    QString GetResourceQuery() const override;
    void AddColumns() override;
    void UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node) override;
};
