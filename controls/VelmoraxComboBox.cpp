#include "controls/VelmoraxComboBox.h"

CVelmoraxComboBox::CVelmoraxComboBox(QWidget* pParent) : QComboBox(pParent) {}

CVelmoraxComboBox::~CVelmoraxComboBox() = default;
