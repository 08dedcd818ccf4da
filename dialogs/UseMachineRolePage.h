#pragma once

// The machine roles of the selected machine role's group.
#include "dialogs/UseResourcePage.h"

class CUseMachineRolePage : public CUseResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23177;
    static constexpr int nHelpId = 21560;

    CUseMachineRolePage() : CUseResourcePage(nCaptionId, nHelpId) { m_typeResource = 4; }

    void AddColumns() override;
    void UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node) override;
};
