#pragma once

// The program's rich edit control: the RTF edit without behaviour of its own.
#include "controls/AutoRichEditCtrl.h"

class CVelmoraxRichEditCtrl : public CAutoRichEditCtrl
{
public:
    explicit CVelmoraxRichEditCtrl(QWidget* pParent = nullptr);
    ~CVelmoraxRichEditCtrl() override;
};
