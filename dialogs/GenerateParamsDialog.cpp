#include "dialogs/GenerateParamsDialog.h"

#include "dialogs/OptionPageFields.h"

#include <limits>

CGenerateParamsDialog::CGenerateParamsDialog(int nTemplateId, QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent, -1)
{
}

CGenerateParamsDialog::~CGenerateParamsDialog() = default;

bool CGenerateParamsDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    WriteFields();
    return true;
}

void CGenerateParamsDialog::WriteFields()
{
    for (const SBinding& binding : m_bindings) {
        if (binding.bCheck)
            COptionPageFields::SetCheck(this, binding.nControlId, *binding.pValue != 0);
        else
            COptionPageFields::SetText(this, binding.nControlId, QString::number(*binding.pValue));
    }
}

bool CGenerateParamsDialog::ReadFields()
{
    // All fields first, so that a refused one leaves every member as it was.
    QList<int> values;
    for (const SBinding& binding : m_bindings) {
        if (binding.bCheck) {
            values.append(COptionPageFields::GetCheck(this, binding.nControlId) ? 1 : 0);
            continue;
        }
        qint64 nValue = *binding.pValue;
        if (!COptionPageFields::ReadInteger(this, binding.nControlId, nValue, true, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max()))
            return false;
        values.append(int(nValue));
    }
    for (qsizetype i = 0; i < m_bindings.size(); ++i)
        *m_bindings[i].pValue = values[i];
    return true;
}

void CGenerateParamsDialog::OnOK()
{
    if (ReadFields())
        CVelmoraxDialog::OnOK();
}
