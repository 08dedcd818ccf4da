#pragma once

// The parameters of the employee times: absence days per year, the block lengths, the
// years, and the shares and years of set work start and finish dates.
#include "dialogs/GenerateParamsDialog.h"

class CGenerateEmployeeTimeDialog : public CGenerateParamsDialog
{
public:
    static constexpr int nTemplateId = 20002;
    static constexpr int nFirstControlId = 17101;
    static constexpr int nFields = 11;

    explicit CGenerateEmployeeTimeDialog(QWidget* pParent = nullptr);
    ~CGenerateEmployeeTimeDialog() override;

    void Preset();

    int m_nAbsenceDays = 0;
    int m_nShortBlock = 0;
    int m_nBlockModulus = 0;
    int m_nFirstYear = 0;
    int m_nLastYear = 0;
    int m_nStartPercent = 0;
    int m_nStartFirstYear = 0;
    int m_nStartLastYear = 0;
    int m_nFinishPercent = 0;
    int m_nFinishFirstYear = 0;
    int m_nFinishLastYear = 0;
};
