#pragma once

// The employees of a task in the baseline and now.
#include "dialogs/PlanTaskResourcePage.h"

class CPlanTaskEmployeePage : public CPlanTaskResourcePage
{
public:
    static constexpr int nKind = 2;
    static constexpr unsigned nCaptionId = 23110;
    static constexpr int nHelpId = 21310;

    CPlanTaskEmployeePage();
    ~CPlanTaskEmployeePage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool, const CTask* pCurrent,
                    CResourceReference* pCurrentPool) override;
};
