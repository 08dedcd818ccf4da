#pragma once

// The machines of a task in the baseline and now.
#include "dialogs/PlanTaskResourcePage.h"

class CPlanTaskMachinePage : public CPlanTaskResourcePage
{
public:
    static constexpr int nKind = 5;
    static constexpr unsigned nCaptionId = 23105;
    static constexpr int nHelpId = 21341;

    CPlanTaskMachinePage();
    ~CPlanTaskMachinePage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool, const CTask* pCurrent,
                    CResourceReference* pCurrentPool) override;
};
