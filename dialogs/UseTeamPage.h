#pragma once

// The teams of the selected team's group.
#include "dialogs/UseResourcePage.h"

class CUseTeamPage : public CUseResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23174;
    static constexpr int nHelpId = 21564;

    CUseTeamPage() : CUseResourcePage(nCaptionId, nHelpId) { m_typeResource = 1; }

    void AddColumns() override;
    void UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node) override;
};
