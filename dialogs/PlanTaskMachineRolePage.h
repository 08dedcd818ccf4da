#pragma once

// The machine roles of a task in the baseline and now; the utilisation
// comes before the quantity here.
#include "dialogs/PlanTaskResourcePage.h"

class CPlanTaskMachineRolePage : public CPlanTaskResourcePage
{
public:
    static constexpr int nKind = 4;
    static constexpr unsigned nCaptionId = 23100;
    static constexpr int nHelpId = 21300;

    CPlanTaskMachineRolePage();
    ~CPlanTaskMachineRolePage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool, const CTask* pCurrent,
                    CResourceReference* pCurrentPool) override;
};
