#pragma once

// The employments of the selected employee's person.
#include "dialogs/UseResourcePage.h"

class CUseEmployeePage : public CUseResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23171;
    static constexpr int nHelpId = 21561;

    CUseEmployeePage() : CUseResourcePage(nCaptionId, nHelpId) { m_typeResource = 2; }

    void AddColumns() override;
    void UpdateItem(int nRow, CResourceReference* pPool, const CXmlNode& node) override;
};
