#pragma once

// The employee roles of the selected role's group.
#include "dialogs/UseResourcePage.h"

class CUseEmployeeRolePage : public CUseResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23176;
    static constexpr int nHelpId = 21566;

    CUseEmployeeRolePage() : CUseResourcePage(nCaptionId, nHelpId) { m_typeResource = 0; }

    void AddColumns() override;
    void UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node) override;
};
