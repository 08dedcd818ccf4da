#pragma once

// The employees of a task. The private list shows the employee roles the task asks for with
// the effort still open; ticking a role restricts the enabled list to its holders. Assigning
// two employee records of one person is allowed after a notice. The page also carries the
// task's switch for the dynamic redistribution of the personnel effort.
#include "dialogs/TaskResourcePage.h"

class CTaskEmployeePage : public CTaskResourcePage
{
public:
    static constexpr int nTemplateId = 20360;
    static constexpr unsigned nCaptionId = 23110;
    static constexpr unsigned nSelectedCaptionId = 26432;
    static constexpr int nHelpId = 21420;
    static constexpr unsigned nIdsSamePerson = 25839;
    enum { IDC_REDISTRIBUTION_DYNAMIC = 15431 };

    CTaskEmployeePage();
    ~CTaskEmployeePage() override;

    // Every activation reloads the page: the role page may have changed the demand.
    void Activate() override { m_bLoadPending = true; }
    int GetTypeResourcePrivate() const override { return 0; }
    QString GetBalance(int nId) override;
    bool CanAddItem(int nId) override;
    void ReloadItemsPrivate() override;
    void AddColumns() override;
    void UpdateItemEnable(int nRow, CResourceReference* pPool, CResourceFilter& filter, const CXmlNode& node) override;
    void UpdateItemSelected(int nRow, CResourceReference* pPool, const CResourceVirtual& assignment) override;

    int GetEnableStretchColumn() const override { return 1; }
    int GetSelectedStretchColumn() const override { return 1; }
    int GetPrivateStretchColumn() const override { return 0; }
    int GetEfficiencyColumn() const override { return 8; }
    int GetFreeColumn() const override { return 5; }
    int GetUtilizationColumn() const override { return 9; }
    int GetUtilizationPeriodsColumn() const override { return 11; }
    int GetVolumeColumn() const override { return 12; }
    int GetAvailabilityColumn() const override { return 4; }
    int GetNotesColumn() const override { return 16; }
    int GetCostColumn() const override { return 9; }
    int GetOwnerColumn() const override { return 15; }
    int GetCompensatorColumn() const override { return 13; }
    int GetUtilizationAddColumn() const override { return 10; }
    int GetSubstitutionColumn() const override { return 14; }

    void OnChangeRedistributionDynamic();
    int GetRedistributionDynamic() const { return m_bRedistributionDynamic; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool bSave) override;

private:
    // Whether the project decides the switch (it carries it or is deadline-driven).
    bool IsProjectSwitch() const;

    int m_bRedistributionDynamic = 0;
    bool m_bSwitchConnected = false;
};
