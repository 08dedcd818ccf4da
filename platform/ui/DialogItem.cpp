#include "platform/ui/DialogItem.h"

#include <QVariant>
#include <QWidget>

QWidget* GetDlgItem(const QWidget* pParent, int nId)
{
    if (!pParent)
        return nullptr;
    const QList<QWidget*> children = pParent->findChildren<QWidget*>();
    for (QWidget* pChild : children) {
        if (GetDlgCtrlID(pChild) == nId)
            return pChild;
    }
    return nullptr;
}

int GetDlgCtrlID(const QWidget* pWidget)
{
    if (!pWidget)
        return 0;
    bool bOk = false;
    const int nId = pWidget->property(kCtrlIdProperty).toInt(&bOk);
    return bOk ? nId : 0;
}

void SetDlgCtrlID(QWidget* pWidget, int nId)
{
    if (pWidget)
        pWidget->setProperty(kCtrlIdProperty, nId);
}
