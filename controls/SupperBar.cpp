#include "controls/SupperBar.h"

#include "foundation/TraceScope.h"

#include <QEvent>

#include <algorithm>

CSupperBar::CSupperBar(QWidget* pParent) : QDockWidget(pParent), m_pClient(new QWidget(this))
{
    setWidget(m_pClient);
    m_pClient->installEventFilter(this);
}

CSupperBar::~CSupperBar()
{
    delete m_pPanel;
}

bool CSupperBar::OnCreate(QWidget* pPanel, double dScale)
{
    CTraceScope scope(u"CSupperBar::OnCreate");
    if (!pPanel)
        return false;
    m_pPanel = pPanel;
    // The panel loses its own frame and becomes a child of the bar.
    pPanel->setParent(m_pClient, Qt::Widget);
    pPanel->move(0, 0);
    pPanel->show();
    m_sizeDefault = QSize(int(1088 * dScale), int(235 * dScale));
    m_rectFloating = QRect(QPoint(10, 10), QPoint(int(1096 * dScale), int(276 * dScale)));
    pPanel->resize(m_sizeDefault);
    FitPanel();
    return true;
}

int CSupperBar::GetChromeHeight() const
{
    // The client area has no minimum of its own: the bar's minimum is its title and frame.
    return std::max(0, QDockWidget::minimumSizeHint().height());
}

QSize CSupperBar::sizeHint() const
{
    return m_sizeDefault.isValid() ? m_sizeDefault + QSize(0, GetChromeHeight()) : QDockWidget::sizeHint();
}

void CSupperBar::FitPanel()
{
    if (m_pPanel)
        m_pPanel->setGeometry(QRect(QPoint(0, 0), m_pClient->size()));
}

bool CSupperBar::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The panel follows every size change of the bar's client area.
    if (pWatched == m_pClient && pEvent->type() == QEvent::Resize) {
        CTraceScope scope(u"CSupperBar::OnSize", 8000, 8000);
        FitPanel();
    }
    return QDockWidget::eventFilter(pWatched, pEvent);
}
