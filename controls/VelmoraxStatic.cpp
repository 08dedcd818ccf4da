#include "controls/VelmoraxStatic.h"

CVelmoraxStatic::CVelmoraxStatic(QWidget* pParent) : QLabel(pParent)
{
    // A static control never interprets its text as markup.
    setTextFormat(Qt::PlainText);
}

CVelmoraxStatic::~CVelmoraxStatic() = default;
