#pragma once

// The machines of the selected machine's group.
#include "dialogs/UseResourcePage.h"

class CUseMachinePage : public CUseResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23178;
    static constexpr int nHelpId = 21567;

    CUseMachinePage() : CUseResourcePage(nCaptionId, nHelpId) { m_typeResource = 5; }

    void AddColumns() override;
    void UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node) override;
};
