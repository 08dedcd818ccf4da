#include "dialogs/GeneratePortfolioDialog.h"

CGeneratePortfolioDialog::CGeneratePortfolioDialog(QWidget* pParent) : CGenerateParamsDialog(nTemplateId, pParent)
{
    BindInteger(IDC_DEPARTMENTS, &m_nDepartments);
    BindInteger(IDC_YEARS, &m_nYears);
    BindInteger(IDC_PROJECTS, &m_nProjects);
    BindInteger(IDC_SHORTEST, &m_nShortestDays);
    BindInteger(IDC_LONGEST, &m_nLongestDays);
}

CGeneratePortfolioDialog::~CGeneratePortfolioDialog() = default;

void CGeneratePortfolioDialog::Preset()
{
    m_nDepartments = 3;
    m_nYears = 7;
    m_nProjects = 10;
    m_nShortestDays = 180;
    m_nLongestDays = 270;
}
