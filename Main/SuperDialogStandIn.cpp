#include "Main/SuperDialogStandIn.h"

CSuperDialogStandIn::CSuperDialogStandIn(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("CSuperDialog"));
    setFocusPolicy(Qt::StrongFocus);
}

CSuperDialogStandIn::~CSuperDialogStandIn()
{
    if (GetPropertiesPanel() == this)
        SetPropertiesPanel(nullptr);
}

void CSuperDialogStandIn::SetType(int nType, int nTypeSource, int)
{
    m_nType = nType;
    m_nTypeSource = nTypeSource;
}

bool CSuperDialogStandIn::IsBarVisible() const
{
    const QWidget* pBar = parentWidget();
    while (pBar && !pBar->inherits("QDockWidget"))
        pBar = pBar->parentWidget();
    return pBar ? pBar->isVisible() : isVisible();
}
