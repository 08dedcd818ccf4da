#pragma once

// The materials of a task: per material its unit, how its amount is reckoned and the amount.
// A material without amount stays on the task.
#include "dialogs/TaskResourcePage.h"

class CTaskMaterialPage : public CTaskResourcePage
{
public:
    static constexpr unsigned nCaptionId = 23120;
    static constexpr unsigned nSelectedCaptionId = 26433;
    static constexpr int nHelpId = 21430;
    static constexpr unsigned nIdsCalculationFirst = 26355;

    CTaskMaterialPage();
    ~CTaskMaterialPage() override;

    void AddColumns() override;
    void UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter, const CXmlNode& node) override;
    void UpdateItemSelected(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment) override;

    int GetEnableStretchColumn() const override { return 3; }
    int GetSelectedStretchColumn() const override { return 3; }
    int GetCalculationTypeColumn() const override { return 5; }
    int GetAmountColumn() const override { return 6; }
    int GetNotesColumn() const override { return 7; }
    int GetCostColumn() const override { return 5; }

private:
    void FillMaterial(CVelmoraxListCtrlExt* pList, int nRow, CResourceReference* pPool, int nId);
};
