#pragma once

// The employee roles of a task in the baseline and now.
#include "dialogs/PlanTaskResourcePage.h"

class CPlanTaskEmployeeRolePage : public CPlanTaskResourcePage
{
public:
    static constexpr int nKind = 0;
    static constexpr unsigned nCaptionId = 23160;
    static constexpr int nHelpId = 21340;

    CPlanTaskEmployeeRolePage();
    ~CPlanTaskEmployeeRolePage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool, const CTask* pCurrent,
                    CResourceReference* pCurrentPool) override;
};
