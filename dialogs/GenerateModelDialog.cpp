#include "dialogs/GenerateModelDialog.h"

CGenerateModelDialog::CGenerateModelDialog(QWidget* pParent) : CGenerateParamsDialog(nTemplateId, pParent)
{
    BindInteger(IDC_COUNT, &m_nCount);
    BindInteger(IDC_DURATION_1, &m_nDuration1);
    BindInteger(IDC_DURATION_2, &m_nDuration2);
    BindInteger(IDC_PACK_LEVELS, &m_nPackLevels);
    BindInteger(IDC_PACK_SIZE, &m_nPackSize);
    BindCheck(IDC_EMPLOYEE_ROLES, &m_bEmployeeRoles);
    BindCheck(IDC_TEAMS, &m_bTeams);
    BindCheck(IDC_EMPLOYEES, &m_bEmployees);
    BindCheck(IDC_REDISTRIBUTION, &m_bRedistribution);
    BindCheck(IDC_MATERIALS, &m_bMaterials);
    BindCheck(IDC_MACHINE_ROLES, &m_bMachineRoles);
    BindCheck(IDC_MACHINES, &m_bMachines);
    BindCheck(IDC_LINKS, &m_bLinks);
    BindCheck(IDC_LINK_LAGS, &m_bLinkLags);
    BindCheck(IDC_TEST_MODE, &m_bTestMode);
    BindCheck(IDC_AUTO_SAVE, &m_bAutoSave);
}

CGenerateModelDialog::~CGenerateModelDialog() = default;

void CGenerateModelDialog::PresetModel()
{
    m_nCount = 333;
    m_nDuration1 = 3600;
    m_nDuration2 = 86400;
    m_nPackLevels = 2;
    m_nPackSize = 11;
    m_bEmployeeRoles = 1;
    m_bTeams = 0;
    m_bEmployees = 1;
    m_bRedistribution = 0;
    m_bMaterials = 1;
    m_bMachineRoles = 1;
    m_bMachines = 1;
    m_bLinks = 1;
    m_bLinkLags = 1;
    m_bTestMode = 1;
    m_bAutoSave = 0;
}

void CGenerateModelDialog::PresetPortfolio()
{
    m_nCount = 64;
    m_nDuration1 = 3600;
    m_nDuration2 = 432000;
    m_nPackLevels = 2;
    m_nPackSize = 4;
    m_bEmployeeRoles = 1;
    m_bTeams = 0;
    m_bEmployees = 1;
    m_bRedistribution = 1;
    m_bMaterials = 0;
    m_bMachineRoles = 0;
    m_bMachines = 0;
    m_bLinks = 1;
    m_bLinkLags = 1;
    m_bTestMode = 1;
    m_bAutoSave = 0;
}
