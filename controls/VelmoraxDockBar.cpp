#include "controls/VelmoraxDockBar.h"

#include "controls/RibbonBar.h"

#include <QMainWindow>
#include <QSettings>

CVelmoraxDockBar::CVelmoraxDockBar(unsigned nId, const QString& strTitle, QWidget* pParent)
    : QDockWidget(strTitle, pParent), m_nId(nId)
{
    setObjectName(ObjectNameOf(nId));
    setProperty("ctrlId", nId);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
}

CVelmoraxDockBar::~CVelmoraxDockBar() = default;

QString CVelmoraxDockBar::ObjectNameOf(unsigned nId)
{
    return QStringLiteral("bar%1").arg(nId);
}

void CVelmoraxDockBar::DockAt(QMainWindow* pFrame, Qt::DockWidgetArea side)
{
    if (!pFrame)
        return;
    setFloating(false);
    if (pFrame->dockWidgetArea(this) == Qt::NoDockWidgetArea || pFrame->dockWidgetArea(this) != side)
        pFrame->addDockWidget(side, this);
    show();
}

void CVelmoraxDockBar::FloatAt(const QRect& rect)
{
    setFloating(true);
    setGeometry(rect);
    show();
}

Qt::DockWidgetArea CVelmoraxDockBar::GetSide() const
{
    auto* pFrame = qobject_cast<QMainWindow*>(parentWidget());
    if (isFloating() || !pFrame)
        return Qt::NoDockWidgetArea;
    return pFrame->dockWidgetArea(const_cast<CVelmoraxDockBar*>(this));
}

QByteArray CVelmoraxDockBar::SaveBarState(const QMainWindow* pFrame)
{
    return pFrame ? pFrame->saveState(kStateVersion) : QByteArray();
}

bool CVelmoraxDockBar::LoadBarState(QMainWindow* pFrame, const QByteArray& state)
{
    return pFrame && !state.isEmpty() && pFrame->restoreState(state, kStateVersion);
}

void CVelmoraxDockBar::SaveBarState(const QMainWindow* pFrame, QSettings& settings, const QString& strSection)
{
    settings.setValue(strSection + QStringLiteral("/BarState"), SaveBarState(pFrame));
    if (const auto* pRibbon = pFrame ? dynamic_cast<const CRibbonBar*>(pFrame->menuWidget()) : nullptr)
        pRibbon->SaveState(settings, strSection);
}

bool CVelmoraxDockBar::LoadBarState(QMainWindow* pFrame, QSettings& settings, const QString& strSection)
{
    if (auto* pRibbon = pFrame ? dynamic_cast<CRibbonBar*>(pFrame->menuWidget()) : nullptr)
        pRibbon->LoadState(settings, strSection);
    return LoadBarState(pFrame, settings.value(strSection + QStringLiteral("/BarState")).toByteArray());
}
