#pragma once

// The base of the developers' parameter dialogs: integer fields and check boxes, each bound
// to one 32-bit member of the derived dialog. The controls show the members when the dialog
// opens; OK reads them back in field order and closes. A field that holds no integer is
// refused with the integer exchange's message, gets the focus and keeps the dialog open.
#include "controls/VelmoraxDialog.h"

#include <QList>

class CGenerateParamsDialog : public CVelmoraxDialog
{
public:
    CGenerateParamsDialog(int nTemplateId, QWidget* pParent);
    ~CGenerateParamsDialog() override;

    // Reads every field into its member; false (message shown, members untouched) when a
    // field holds no 32-bit integer.
    bool ReadFields();
    // Shows the members in the controls.
    void WriteFields();

protected:
    struct SBinding {
        int nControlId;
        int* pValue;
        bool bCheck;
    };
    void BindInteger(int nControlId, int* pValue) { m_bindings.append({nControlId, pValue, false}); }
    void BindCheck(int nControlId, int* pValue) { m_bindings.append({nControlId, pValue, true}); }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    QList<SBinding> m_bindings;
};
