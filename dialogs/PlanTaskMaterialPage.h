#pragma once

// The materials of a task in the baseline and now.
#include "dialogs/PlanTaskResourcePage.h"

class CPlanTaskMaterialPage : public CPlanTaskResourcePage
{
public:
    static constexpr int nKind = 3;
    static constexpr unsigned nCaptionId = 23120;
    static constexpr int nHelpId = 21320;

    CPlanTaskMaterialPage();
    ~CPlanTaskMaterialPage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool, const CTask* pCurrent,
                    CResourceReference* pCurrentPool) override;
};
