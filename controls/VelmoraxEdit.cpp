#include "controls/VelmoraxEdit.h"

CVelmoraxEdit::CVelmoraxEdit(QWidget* pParent) : QLineEdit(pParent) {}

CVelmoraxEdit::~CVelmoraxEdit() = default;
