#pragma once

// The teams of a task in the baseline and now.
#include "dialogs/PlanTaskResourcePage.h"

class CPlanTaskTeamPage : public CPlanTaskResourcePage
{
public:
    static constexpr int nKind = 1;
    static constexpr unsigned nCaptionId = 23170;
    static constexpr int nHelpId = 21343;

    CPlanTaskTeamPage();
    ~CPlanTaskTeamPage() override;

    void AddColumns() override;
    void UpdateItem(int nRow, int nId, const CTask* pPlan, CResourceReference* pPlanPool, const CTask* pCurrent,
                    CResourceReference* pCurrentPool) override;
};
