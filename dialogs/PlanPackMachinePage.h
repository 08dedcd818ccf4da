#pragma once

// The machines a subproject shares, in the baseline and now.
#include "dialogs/PlanPackResourcePage.h"

class CPlanPackMachinePage : public CPlanPackResourcePage
{
public:
    static constexpr int nKind = 5;
    static constexpr unsigned nCaptionId = 23155;
    static constexpr int nHelpId = 21285;

    CPlanPackMachinePage();
    ~CPlanPackMachinePage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, const CResourceShared* pPlan, CResourceReference* pPlanPool, qint64 nPlanStep,
                    const CResourceShared* pCurrent, CResourceReference* pCurrentPool, qint64 nCurrentStep) override;
};
