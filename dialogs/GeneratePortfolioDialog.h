#pragma once

// The parameters of the portfolio test data: departments, years, projects per year and the
// shortest and longest project in days.
#include "dialogs/GenerateParamsDialog.h"

class CGeneratePortfolioDialog : public CGenerateParamsDialog
{
public:
    static constexpr int nTemplateId = 20001;
    enum {
        IDC_DEPARTMENTS = 17064,
        IDC_YEARS = 17065,
        IDC_PROJECTS = 17077,
        IDC_SHORTEST = 17066,
        IDC_LONGEST = 17067,
    };

    explicit CGeneratePortfolioDialog(QWidget* pParent = nullptr);
    ~CGeneratePortfolioDialog() override;

    void Preset();

    int m_nDepartments = 0;
    int m_nYears = 0;
    int m_nProjects = 0;
    int m_nShortestDays = 0;
    int m_nLongestDays = 0;
};
