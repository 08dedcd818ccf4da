#pragma once

// The materials of the selected material's group.
#include "dialogs/UseResourcePage.h"

class CUseMaterialPage : public CUseResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23175;
    static constexpr int nHelpId = 21565;

    CUseMaterialPage() : CUseResourcePage(nCaptionId, nHelpId) { m_typeResource = 3; }

    void AddColumns() override;
    void UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node) override;
};
