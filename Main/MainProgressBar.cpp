#include "Main/MainProgressBar.h"

#include "Main/MainFrm.h"
#include "controls/VelmoraxStatusBar.h"
#include "platform/ui/ProgramTimers.h"
#include "platform/ui/WindowTimers.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>

#include <algorithm>
#include <utility>

namespace
{
CMainProgressBar::ProgressHook s_pHook = nullptr;

QString PercentText(int nPercent)
{
    return QStringLiteral("%1%").arg(nPercent);
}

// The bar's layout placed again and the bar drawn at once.
void RedrawNow(CVelmoraxStatusBar* pBar)
{
    if (QLayout* pLayout = pBar->layout())
        pLayout->activate();
    pBar->repaint();
}
} // namespace

CMainProgressBar::ProgressHook CMainProgressBar::SetProgressHook(ProgressHook pHook)
{
    return std::exchange(s_pHook, pHook);
}

CMainProgressBar::ProgressHook CMainProgressBar::GetProgressHook()
{
    return s_pHook;
}

CMainProgressBar::CMainProgressBar(const QString& strCaption, const QString& strMessage, int nShowDelayMs, bool bCreate)
    : m_strCaption(strCaption), m_strMessage(strMessage), m_nShowDelayMs(nShowDelayMs)
{
    ++s_nOpen;
    if (bCreate)
        Create();
}

CMainProgressBar::~CMainProgressBar()
{
    RemovePanes();
    m_pTimers.reset();
    LeaveOpenCount();
}

void CMainProgressBar::LeaveOpenCount()
{
    if (m_bCounted) {
        m_bCounted = false;
        --s_nOpen;
    }
}

bool CMainProgressBar::Create()
{
    m_bCreated = false;
    m_pFrame = dynamic_cast<CMainFrame*>(GetMainFrameLink());
    if (!m_pFrame || !m_pFrame->GetStatusBar()) {
        m_pFrame = nullptr;
        return false;
    }
    if (!m_pTimers)
        m_pTimers = std::make_unique<CWindowTimers>([this](unsigned nId) { OnTimer(nId); });
    m_bCreated = true;
    if (m_nShowDelayMs != 0)
        m_pTimers->SetTimer(nTimerShow, unsigned(std::max(0, m_nShowDelayMs)));
    else
        ShowPanes();
    return true;
}

bool CMainProgressBar::IsTimerActive(unsigned nId) const
{
    return m_pTimers && m_pTimers->IsActive(nId);
}

void CMainProgressBar::StartStepping(unsigned nElapseMs)
{
    if (m_pTimers)
        m_pTimers->SetTimer(nTimerStep, nElapseMs);
}

void CMainProgressBar::SetProgress(int nPercent)
{
    if (s_pHook)
        s_pHook(this, nPercent);
    if (!m_bCreated && !Create())
        return;
    // The operation holds the thread: the timers that are due run here, the show timer
    // among them; input and painting wait for the event loop.
    if (!m_bPanesShown)
        CProgramTimers::DispatchDue();
    if (nPercent != m_nPercent && m_bPanesShown)
        UpdatePanes(nPercent);
    m_nPercent = nPercent;
}

void CMainProgressBar::UpdatePanes(int nPercent)
{
    CVelmoraxStatusBar* pBar = m_pFrame ? m_pFrame->GetStatusBar() : nullptr;
    if (!pBar)
        return;
    if (auto* pPane = qobject_cast<QLabel*>(pBar->GetElement(nIdPanePercent))) {
        pPane->setText(PercentText(nPercent));
        pPane->repaint();
    }
    if (auto* pProgress = qobject_cast<QProgressBar*>(pBar->GetElement(nIdProgressBar))) {
        pProgress->setValue(std::clamp(nPercent, 0, 100));
        pProgress->repaint();
    }
}

void CMainProgressBar::ShowPanes()
{
    if (!m_bCreated && !Create())
        return;
    if (m_bPanesShown)
        return;
    CVelmoraxStatusBar* pBar = m_pFrame ? m_pFrame->GetStatusBar() : nullptr;
    if (!pBar)
        return;
    const int nFree = pBar->GetFreeWidth();
    if (nFree < nMinFreeWidth)
        return;
    // The pane is measured with its widest text.
    QLabel* pPane = pBar->AddDynamicPane(nIdPanePercent, QString(), 0);
    if (!pPane)
        return;
    pPane->setText(QStringLiteral("100%"));
    pPane->setFixedWidth(pPane->sizeHint().width());
    auto* pProgress = new QProgressBar;
    pProgress->setRange(0, 100);
    pProgress->setTextVisible(false);
    pProgress->setFixedSize(std::min(nFree, nMaxBarWidth), nBarHeight);
    pBar->AddDynamicElement(nIdProgressBar, pProgress, QString());
    RedrawNow(pBar);
    const int nShown = std::max(0, m_nPercent);
    pPane->setText(PercentText(nShown));
    pPane->repaint();
    pProgress->setValue(std::min(nShown, 100));
    pProgress->repaint();
    m_bPanesShown = true;
}

void CMainProgressBar::RemovePanes()
{
    if (!m_bPanesShown)
        return;
    m_bPanesShown = false;
    CVelmoraxStatusBar* pBar = m_pFrame ? m_pFrame->GetStatusBar() : nullptr;
    if (!pBar)
        return;
    pBar->RemoveElement(nIdPanePercent);
    pBar->RemoveElement(nIdProgressBar);
    RedrawNow(pBar);
}

void CMainProgressBar::OnTimer(unsigned nId)
{
    switch (nId) {
    case nTimerShow:
        m_pTimers->KillTimer(nTimerShow);
        ShowPanes();
        break;
    case nTimerStep:
        if (m_nPercent < m_nTarget)
            static_cast<CDocumentProgress*>(this)->SetPos(m_nPercent + 1);
        else
            m_pTimers->KillTimer(nTimerStep);
        break;
    default:
        break;
    }
}

void CMainProgressBar::Close()
{
    if (m_pTimers)
        m_pTimers->KillAll();
    RemovePanes();
    LeaveOpenCount();
}
