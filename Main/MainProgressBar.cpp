#include "Main/MainProgressBar.h"

#include "Main/BusyWindowPump.h"
#include "Main/MainFrm.h"
#include "Main/ProgressInputGuard.h"
#include "controls/VelmoraxStatusBar.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/ProgramTimers.h"
#include "platform/ui/WindowTimers.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
CMainProgressBar::ProgressHook s_pHook = nullptr;

// The displays whose panes are in the status bar, in the order they were shown: a display
// opened inside another's work shares the panes and shows its own percentage until it ends,
// then the one before it shows again. The panes go with the last of them.
std::vector<CMainProgressBar*>& ShownDisplays()
{
    static std::vector<CMainProgressBar*> s_listShown;
    return s_listShown;
}

// Keeps the user's input away while the Cancel button shows.
std::unique_ptr<CProgressInputGuard> s_pGuard;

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
    m_pPump.reset();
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
    const bool bMoved = nPercent != m_nPercent && m_bPanesShown;
    if (bMoved)
        UpdatePanes(nPercent);
    m_nPercent = nPercent;
    if (bMoved && m_bKeepPainted) {
        if (!m_pPump)
            m_pPump = std::make_unique<CBusyWindowPump>();
        m_pPump->Pump();
    }
    PumpEvents();
}

void CMainProgressBar::AllowCancel()
{
    m_bCancellable = true;
    if (m_bPanesShown)
        UpdateCancelButton();
}

void CMainProgressBar::CancelShown()
{
    for (CMainProgressBar* pShown : ShownDisplays()) {
        if (pShown->m_bCancellable)
            pShown->m_bCancelled = true;
    }
}

bool CMainProgressBar::IsCancelled() const
{
    const_cast<CMainProgressBar*>(this)->PumpEvents();
    return m_bCancelled;
}

QWidget* CMainProgressBar::GetCancelButton() const
{
    CVelmoraxStatusBar* pBar = m_pFrame && m_bPanesShown ? m_pFrame->GetStatusBar() : nullptr;
    return pBar ? pBar->GetElement(nIdCancelButton) : nullptr;
}

void CMainProgressBar::UpdateCancelButton()
{
    CVelmoraxStatusBar* pBar = m_pFrame ? m_pFrame->GetStatusBar() : nullptr;
    if (!pBar)
        return;
    const std::vector<CMainProgressBar*>& listShown = ShownDisplays();
    const bool bWanted = std::any_of(listShown.begin(), listShown.end(),
                                     [](const CMainProgressBar* pShown) { return pShown->m_bCancellable; });
    const bool bPresent = pBar->GetElement(nIdCancelButton) != nullptr;
    if (bWanted == bPresent)
        return;
    if (!bWanted) {
        s_pGuard.reset();
        pBar->RemoveElement(nIdCancelButton);
        RedrawNow(pBar);
        return;
    }
    // The button (and Esc) cancels every shown display whose work can stop.
    auto* pButton = new QPushButton(LoadResourceString(nIdsCancel));
    pButton->setToolTip(LoadResourceString(nIdsCancelTip));
    pButton->setFocusPolicy(Qt::NoFocus);
    pButton->setFixedHeight(nBarHeight);
    QObject::connect(pButton, &QPushButton::clicked, &CMainProgressBar::CancelShown);
    pBar->AddDynamicElement(nIdCancelButton, pButton, QString());
    // The bar took the free width: it gives up what the button needs, so that the button is
    // not the element the status bar leaves out.
    if (auto* pProgress = qobject_cast<QProgressBar*>(pBar->GetElement(nIdProgressBar))) {
        const int nMissing = -pBar->GetMainAreaSurplus();
        if (nMissing > 0)
            pProgress->setFixedWidth(std::max(nMinFreeWidth, pProgress->minimumWidth() - nMissing));
    }
    RedrawNow(pBar);
    s_pGuard = std::make_unique<CProgressInputGuard>(pButton, &CMainProgressBar::CancelShown);
}

void CMainProgressBar::PumpEvents()
{
    // Also for work nested in a run that can stop: the shared panes show its Cancel button.
    if (!s_pGuard || !m_bPanesShown || m_bPumping ||
        (m_pumped.isValid() && m_pumped.elapsed() < nPumpIntervalMs))
        return;
    m_bPumping = true;
    // Paints, the Cancel button's click and Esc; every other input is dropped by the guard,
    // and the sockets wait until the operation ends.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::ExcludeSocketNotifiers);
    m_bPumping = false;
    m_pumped.start();
}

void CMainProgressBar::UpdatePanes(int nPercent)
{
    // The panes show the display opened last.
    CVelmoraxStatusBar* pBar = m_pFrame ? m_pFrame->GetStatusBar() : nullptr;
    if (!pBar || ShownDisplays().empty() || ShownDisplays().back() != this)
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
    if (!ShownDisplays().empty()) {
        // Opened inside another display's work: the panes are there already.
        m_bPanesShown = true;
        ShownDisplays().push_back(this);
        UpdatePanes(std::max(0, m_nPercent));
        UpdateCancelButton();
        return;
    }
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
    ShownDisplays().push_back(this);
    UpdateCancelButton();
}

void CMainProgressBar::RemovePanes()
{
    if (!m_bPanesShown)
        return;
    m_bPanesShown = false;
    std::vector<CMainProgressBar*>& listShown = ShownDisplays();
    listShown.erase(std::remove(listShown.begin(), listShown.end(), this), listShown.end());
    CVelmoraxStatusBar* pBar = m_pFrame ? m_pFrame->GetStatusBar() : nullptr;
    if (!listShown.empty()) {
        // The display this one was opened in shows its own percentage and Cancel again.
        CMainProgressBar* pOuter = listShown.back();
        pOuter->UpdatePanes(std::max(0, pOuter->m_nPercent));
        pOuter->UpdateCancelButton();
        return;
    }
    s_pGuard.reset();
    if (!pBar)
        return;
    pBar->RemoveElement(nIdPanePercent);
    pBar->RemoveElement(nIdProgressBar);
    pBar->RemoveElement(nIdCancelButton);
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
    m_pPump.reset();
    LeaveOpenCount();
}
