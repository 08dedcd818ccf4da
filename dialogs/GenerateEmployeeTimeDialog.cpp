#include "dialogs/GenerateEmployeeTimeDialog.h"

CGenerateEmployeeTimeDialog::CGenerateEmployeeTimeDialog(QWidget* pParent) : CGenerateParamsDialog(nTemplateId, pParent)
{
    int* arrMembers[nFields] = {&m_nAbsenceDays,   &m_nShortBlock,      &m_nBlockModulus,   &m_nFirstYear,
                                &m_nLastYear,      &m_nStartPercent,    &m_nStartFirstYear, &m_nStartLastYear,
                                &m_nFinishPercent, &m_nFinishFirstYear, &m_nFinishLastYear};
    for (int i = 0; i < nFields; ++i)
        BindInteger(nFirstControlId + i, arrMembers[i]);
}

CGenerateEmployeeTimeDialog::~CGenerateEmployeeTimeDialog() = default;

void CGenerateEmployeeTimeDialog::Preset()
{
    m_nAbsenceDays = 30;
    m_nShortBlock = 1;
    m_nBlockModulus = 10;
    m_nFirstYear = -2;
    m_nLastYear = 2;
    m_nStartPercent = 5;
    m_nStartFirstYear = -2;
    m_nStartLastYear = 1;
    m_nFinishPercent = 10;
    m_nFinishFirstYear = -1;
    m_nFinishLastYear = 2;
}
