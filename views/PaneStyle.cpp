#include "views/PaneStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>

namespace
{
// A style of the application's kind: the proxy owns its base, so it cannot be the
// application's instance.
QStyle* BaseStyle()
{
    const QStyle* pApplication = QApplication::style();
    return pApplication ? QStyleFactory::create(pApplication->name()) : nullptr;
}
} // namespace

CPaneStyle::CPaneStyle() : QProxyStyle(BaseStyle()) {}

int CPaneStyle::styleHint(StyleHint hint, const QStyleOption* pOption, const QWidget* pWidget,
                          QStyleHintReturn* pReturn) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return nToolTipWakeUpMs;
    return QProxyStyle::styleHint(hint, pOption, pWidget, pReturn);
}

CPaneStyle* CPaneStyle::Get()
{
    static QPointer<CPaneStyle> s_pStyle;
    if (!s_pStyle && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        s_pStyle = new CPaneStyle;
        s_pStyle->setParent(QCoreApplication::instance());
    }
    return s_pStyle;
}
