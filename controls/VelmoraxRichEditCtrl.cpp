#include "controls/VelmoraxRichEditCtrl.h"

CVelmoraxRichEditCtrl::CVelmoraxRichEditCtrl(QWidget* pParent) : CAutoRichEditCtrl(pParent, false) {}

CVelmoraxRichEditCtrl::~CVelmoraxRichEditCtrl() = default;
