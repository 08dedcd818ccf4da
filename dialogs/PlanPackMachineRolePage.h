#pragma once

// The machine roles a subproject shares, in the baseline and now.
#include "dialogs/PlanPackResourcePage.h"

class CPlanPackMachineRolePage : public CPlanPackResourcePage
{
public:
    static constexpr int nKind = 4;
    static constexpr unsigned nCaptionId = 23140;
    static constexpr int nHelpId = 21281;

    CPlanPackMachineRolePage();
    ~CPlanPackMachineRolePage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, const CResourceShared* pPlan, CResourceReference* pPlanPool, qint64 nPlanStep,
                    const CResourceShared* pCurrent, CResourceReference* pCurrentPool, qint64 nCurrentStep) override;
};
