#pragma once

// The parameters of the random model generator: five integers and eleven check states.
// The commands preset every member before the dialog shows (PresetModel, PresetPortfolio).
#include "dialogs/GenerateParamsDialog.h"

class CGenerateModelDialog : public CGenerateParamsDialog
{
public:
    static constexpr int nTemplateId = 20000;
    enum {
        IDC_COUNT = 17078,
        IDC_DURATION_1 = 17079,
        IDC_DURATION_2 = 17080,
        IDC_PACK_LEVELS = 17081,
        IDC_PACK_SIZE = 17082,
        IDC_EMPLOYEE_ROLES = 15406,
        IDC_TEAMS = 15407,
        IDC_EMPLOYEES = 15408,
        IDC_REDISTRIBUTION = 15431,
        IDC_MATERIALS = 15409,
        IDC_MACHINE_ROLES = 15410,
        IDC_MACHINES = 15411,
        IDC_LINKS = 15444,
        IDC_LINK_LAGS = 15412,
        IDC_TEST_MODE = 15425,
        IDC_AUTO_SAVE = 15426,
    };

    explicit CGenerateModelDialog(QWidget* pParent = nullptr);
    ~CGenerateModelDialog() override;

    // The presets of the model command and of the portfolio command's model step.
    void PresetModel();
    void PresetPortfolio();

    int m_nCount = 0;
    int m_nDuration1 = 0;
    int m_nDuration2 = 0;
    int m_nPackLevels = 0;
    int m_nPackSize = 0;
    int m_bEmployeeRoles = 0;
    int m_bTeams = 0; // not read by the generator
    int m_bEmployees = 0;
    int m_bRedistribution = 0;
    int m_bMaterials = 0;
    int m_bMachineRoles = 0;
    int m_bMachines = 0; // not read by the generator
    int m_bLinks = 0;
    int m_bLinkLags = 0;
    int m_bTestMode = 0;
    int m_bAutoSave = 0;
};
