#include "controls/VelmoraxPropertySheet.h"

#include "controls/SheetScreenFit.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxDialog.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxPropertyPage.h"
#include "controls/VelmoraxTabCtrl.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace
{
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kTabHeight = 24;
constexpr int kMinPageWidth = 200;
constexpr int kMinPageHeight = 100;

// The kit buttons in their member order, with their captions.
struct SButton {
    int nStandardId;
    const char* pszText;
};
constexpr SButton g_arrButtons[] = {
    {CVelmoraxPropertySheet::ID_APPLY_NOW, "&Apply"},
    {CVelmoraxPropertySheet::ID_WIZBACK, "< &Back"},
    {CVelmoraxPropertySheet::ID_WIZNEXT, "&Next >"},
    {CVelmoraxPropertySheet::ID_WIZFINISH, "Finish"},
    {IDOK, "OK"},
    {CVelmoraxPropertySheet::IDHELP, "Help"},
    {IDCANCEL, "Cancel"},
};
} // namespace

CVelmoraxPropertySheet::CVelmoraxPropertySheet(unsigned nCaptionId, QWidget* pParent, int nSelectPage)
    : QDialog(pParent), CResize(this, 1), m_timers([this](unsigned nId) { OnTimer(nId); }), m_nSelectPage(nSelectPage)
{
    if (nCaptionId != 0)
        setWindowTitle(LoadResourceString(nCaptionId));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
}

CVelmoraxPropertySheet::CVelmoraxPropertySheet(QWidget* pParentDialog, bool bEmbedded)
    : QDialog(pParentDialog), CResize(this, bEmbedded ? 1 | kFlagNoClipChildren : 1),
      m_timers([this](unsigned nId) { OnTimer(nId); }), m_bEmbedded(bEmbedded)
{
    if (bEmbedded)
        setWindowFlags(Qt::Widget);
}

CVelmoraxPropertySheet::~CVelmoraxPropertySheet()
{
    m_timers.KillAll();
    ClearItems();
    // The pages belong to their owners: hand them back before the widget tree goes.
    for (QPointer<CVelmoraxPropertyPage>& pPage : m_pages) {
        if (pPage) {
            pPage->m_pSheet = nullptr;
            pPage->hide();
            pPage->setParent(nullptr);
        }
    }
}

void CVelmoraxPropertySheet::AddPage(CVelmoraxPropertyPage* pPage)
{
    if (!pPage || GetPageIndex(pPage) >= 0)
        return;
    pPage->m_pSheet = this;
    pPage->m_bActivated = false;
    pPage->hide();
    if (QGridLayout* pGrid = m_bCreated ? CSheetScreenFit::GetPageGrid(*this) : nullptr) {
        // The pages scroll: a new one joins them.
        pPage->setParent(pGrid->parentWidget());
        pGrid->addWidget(pPage, 0, 0);
        pPage->hide();
    } else if (m_bCreated) {
        // The page is placed for the sheet's present size: the anchored controls follow that
        // size first (a hidden sheet gets its resize only when shown).
        Resize(false);
        const QRect rect = GetPageRect();
        pPage->setParent(this);
        pPage->setGeometry(rect);
        pPage->hide();
        AddItem(pPage, rect, 0, 0, 1, 1);
    }
    m_pages.emplace_back(pPage);
    // A page added to a built sheet is built on arrival, as the sheet builds those it starts
    // with, so that its tab shows the template's caption.
    if (m_bCreated && m_pTabCtrl && pPage->GetCaption().isEmpty())
        pPage->Create();
    if (m_bCreated && m_pNavList && pPage->GetCaption().isEmpty())
        pPage->Create();
    if (m_pTabCtrl) {
        // The owner chooses the page to show; a first tab must not show one on its own.
        m_bChangingTab = true;
        m_pTabCtrl->addTab(pPage->GetCaption());
        m_bChangingTab = false;
    }
    if (m_pNavList) {
        m_bChangingTab = true;
        m_pNavList->addItem(pPage->GetCaption());
        m_bChangingTab = false;
    }
}

void CVelmoraxPropertySheet::RemovePage(int nIndex)
{
    CVelmoraxPropertyPage* pPage = GetPage(nIndex);
    if (nIndex < 0 || nIndex >= GetPageCount())
        return;
    m_pages.erase(m_pages.begin() + nIndex);
    if (m_nActive == nIndex)
        m_nActive = -1;
    else if (m_nActive > nIndex)
        --m_nActive;
    if (m_pTabCtrl) {
        m_bChangingTab = true;
        m_pTabCtrl->removeTab(nIndex);
        m_bChangingTab = false;
    }
    if (m_pNavList) {
        m_bChangingTab = true;
        delete m_pNavList->takeItem(nIndex);
        m_bChangingTab = false;
    }
    if (!pPage)
        return;
    RemoveItem(pPage);
    pPage->m_pSheet = nullptr;
    pPage->hide();
    pPage->setParent(nullptr);
}

QRect CVelmoraxPropertySheet::GetPageRect() const
{
    if (!m_bCreated)
        return m_rectPage;
    // An embedded sheet takes its size from its owner: its page area follows the sheet, not a
    // page that may still have its template's size.
    for (const QPointer<CVelmoraxPropertyPage>& pPage : m_pages) {
        if (!m_bEmbedded && pPage && pPage->parentWidget() == this)
            return pPage->geometry();
    }
    // No page to take it from: below the tabs down to the buttons (or the bottom).
    const int nTop = m_pTabCtrl ? m_pTabCtrl->geometry().bottom() + 1 : (m_pNavList ? kMargin : 0);
    const int nLeft = m_bWizard ? 0 : (m_pNavList ? m_pNavList->geometry().right() + 1 + kMargin : kMargin);
    int nBottom = height() - (m_bNoButtons ? kMargin : 2 * kMargin + kButtonHeight);
    const int nRight = m_bWizard ? 0 : kMargin;
    return QRect(nLeft, nTop, std::max(0, width() - nLeft - nRight), std::max(0, nBottom - nTop));
}

void CVelmoraxPropertySheet::ForgetPage(CVelmoraxPropertyPage* pPage)
{
    const int nIndex = GetPageIndex(pPage);
    if (nIndex < 0)
        return;
    m_pages[size_t(nIndex)] = nullptr;
    if (m_nActive == nIndex)
        m_nActive = -1;
}

CVelmoraxPropertyPage* CVelmoraxPropertySheet::GetPage(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetPageCount() ? m_pages[size_t(nIndex)].data() : nullptr;
}

int CVelmoraxPropertySheet::GetPageIndex(const CVelmoraxPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[size_t(i)] == pPage)
            return i;
    }
    return -1;
}

CVelmoraxButton* CVelmoraxPropertySheet::GetButton(int nKitId) const
{
    for (CVelmoraxButton* pButton : m_buttons) {
        if (::GetDlgCtrlID(pButton) == nKitId)
            return pButton;
    }
    return nullptr;
}

bool CVelmoraxPropertySheet::Create()
{
    if (m_bCreated)
        return true;
    for (const QPointer<CVelmoraxPropertyPage>& pPage : m_pages) {
        // Pages are built before the layout so that the page area fits the largest.
        if (pPage && !pPage->Create())
            return false;
    }
    m_bCreated = true;
    BuildLayout();
    InitSystemMenu();
    OnInitDialog();
    return true;
}

void CVelmoraxPropertySheet::BuildLayout()
{
    QSize sizePage(kMinPageWidth, kMinPageHeight);
    for (const QPointer<CVelmoraxPropertyPage>& pPage : m_pages) {
        if (pPage)
            sizePage = sizePage.expandedTo(pPage->size());
    }
    int nTop = m_bWizard ? 0 : kMargin;
    int nLeft = m_bWizard ? 0 : kMargin;
    if (!m_bWizard && m_nListWidth > 0) {
        // The list look: the captions on the left, the pages beside them.
        m_pNavList = new QListWidget(this);
        ::SetDlgCtrlID(m_pNavList, kNavListId);
        for (const QPointer<CVelmoraxPropertyPage>& pPage : m_pages)
            m_pNavList->addItem(pPage ? pPage->GetCaption() : QString());
        m_pNavList->setGeometry(kMargin, nTop, m_nListWidth, sizePage.height());
        connect(m_pNavList, &QListWidget::currentRowChanged, this, [this](int nIndex) { OnTabChanged(nIndex); });
        nLeft = kMargin + m_nListWidth + kMargin;
    } else if (!m_bWizard) {
        m_pTabCtrl = new CVelmoraxTabCtrl(this);
        ::SetDlgCtrlID(m_pTabCtrl, kTabCtrlId);
        for (const QPointer<CVelmoraxPropertyPage>& pPage : m_pages)
            m_pTabCtrl->addTab(pPage ? pPage->GetCaption() : QString());
        // The strip is as wide as the page frame: a pixel beyond the page on either side.
        m_pTabCtrl->setGeometry(kMargin - 1, nTop, sizePage.width() + 2, kTabHeight);
        connect(m_pTabCtrl, &QTabBar::currentChanged, this, [this](int nIndex) { OnTabChanged(nIndex); });
        nTop += kTabHeight;
    }
    m_rectPage = QRect(QPoint(nLeft, nTop), sizePage);
    for (const QPointer<CVelmoraxPropertyPage>& pPage : m_pages) {
        if (!pPage)
            continue;
        pPage->setParent(this);
        pPage->setGeometry(m_rectPage);
        pPage->hide();
    }
    int nBottom = m_rectPage.bottom() + 1;
    if (m_bWizard) {
        m_pSeparator = new QFrame(this);
        m_pSeparator->setFrameShape(QFrame::HLine);
        m_pSeparator->setFrameShadow(QFrame::Sunken);
        ::SetDlgCtrlID(m_pSeparator, kSeparatorId);
        m_pSeparator->setGeometry(0, nBottom, sizePage.width(), 2);
        nBottom += 2;
    }
    const int nButtonTop = nBottom + kMargin;
    // Buttons of the sheet's kind, right-aligned: a wizard shows Back, Next, Finish,
    // Cancel and Help; a sheet OK, Cancel, Apply and Help.
    std::vector<int> shown = m_bWizard ? std::vector<int>{ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL, IDHELP}
                                       : std::vector<int>{IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};
    if (m_bNoApply)
        std::erase(shown, int(ID_APPLY_NOW));
    if (m_bNoButtons)
        shown.clear();
    const int nWidth = std::max(m_rectPage.right() + 1 + (m_bWizard ? 0 : kMargin),
                                kMargin + int(shown.size()) * (kButtonWidth + kButtonGap));
    int nX = nWidth - kMargin - int(shown.size()) * (kButtonWidth + kButtonGap) + kButtonGap;
    for (const SButton& button : g_arrButtons) {
        if (std::find(shown.begin(), shown.end(), button.nStandardId) == shown.end())
            continue;
        auto* pButton = new CVelmoraxButton(this);
        pButton->setText(QString::fromLatin1(button.pszText));
        ::SetDlgCtrlID(pButton, button.nStandardId + kKitOffset);
        pButton->setAutoDefault(false);
        const int nShownIndex = int(std::find(shown.begin(), shown.end(), button.nStandardId) - shown.begin());
        pButton->setGeometry(nX + nShownIndex * (kButtonWidth + kButtonGap), nButtonTop, kButtonWidth, kButtonHeight);
        const int nKitId = button.nStandardId + kKitOffset;
        connect(pButton, &QAbstractButton::clicked, this, [this, nKitId] { OnCmdMsg(nKitId, 0); });
        m_buttons.push_back(pButton);
    }
    resize(nWidth, m_bNoButtons ? nBottom + kMargin : nButtonTop + kButtonHeight + kMargin);
    if (m_pSeparator)
        m_pSeparator->setGeometry(0, m_pSeparator->y(), nWidth, 2);
    if (m_pTabCtrl)
        m_pTabCtrl->resize(nWidth - 2 * kMargin + 2, kTabHeight);
    m_rectPage.setWidth(nWidth - nLeft - (m_bWizard ? 0 : kMargin));
    for (const QPointer<CVelmoraxPropertyPage>& pPage : m_pages) {
        if (pPage)
            pPage->setGeometry(m_rectPage);
    }
    if (CVelmoraxButton* pApply = GetButton(ID_APPLY_NOW + kKitOffset))
        pApply->setEnabled(false);
}

void CVelmoraxPropertySheet::InitLayout()
{
    CResize::Init();
    for (CVelmoraxButton* pButton : m_buttons)
        AddItem(pButton, pButton->geometry(), 1, 1, 1, 1);
    if (m_pTabCtrl)
        AddItem(m_pTabCtrl, m_pTabCtrl->geometry(), 0, 0, 1, 0);
    if (m_pNavList)
        AddItem(m_pNavList, m_pNavList->geometry(), 0, 0, 0, 1);
    if (m_pSeparator)
        AddItem(m_pSeparator, m_pSeparator->geometry(), 0, 1, 1, 1);
    if (m_bCreated && m_bEmbedded)
        m_rectPage = GetPageRect();
    for (const QPointer<CVelmoraxPropertyPage>& pPage : m_pages) {
        if (!pPage)
            continue;
        if (m_bEmbedded && pPage->parentWidget() == this)
            pPage->setGeometry(m_rectPage);
        AddItem(pPage, m_rectPage, 0, 0, 1, 1);
    }
}

bool CVelmoraxPropertySheet::OnInitDialog()
{
    if (!m_bEmbedded)
        setSizeGripEnabled(false);
    InitLayout();
    const int nFirst = std::clamp(m_nSelectPage, 0, std::max(0, GetPageCount() - 1));
    if (GetPageCount() > 0 && !Activate(nFirst, 1))
        Activate(nFirst, -1);
    UpdateWizardButtons();
    // Only a sheet of its own closes itself: a sheet embedded in a window (the properties
    // panel's) stays, and leaves the countdown to the sheets that do.
    if (g_bTestModeSheets && !m_bEmbedded)
        m_timers.SetTimer(kTestModeTimerId, unsigned(std::max(0, g_nTestModeSheetDelayMs)));
    return true;
}

// Shows page nIndex, or, when it refuses, the next page in the direction of nStep that
// accepts. False when none does; the current page then stays.
bool CVelmoraxPropertySheet::Activate(int nIndex, int nStep)
{
    for (int i = nIndex; i >= 0 && i < GetPageCount(); i += nStep) {
        CVelmoraxPropertyPage* pPage = GetPage(i);
        if (!pPage || !pPage->Create())
            continue;
        if (m_bWizard) {
            unsigned nMask = (i > 0 ? kButtonBack : 0) | (i + 1 < GetPageCount() ? kButtonNext : kButtonFinish);
            ShowButtons(nMask);
        }
        if (!pPage->OnSetActive())
            continue;
        if (CVelmoraxPropertyPage* pOld = GetActivePage(); pOld && pOld != pPage)
            pOld->hide();
        m_nActive = i;
        pPage->m_bActivated = true;
        pPage->show();
        pPage->raise();
        if (m_pTabCtrl && m_pTabCtrl->currentIndex() != i) {
            m_bChangingTab = true;
            m_pTabCtrl->setCurrentIndex(i);
            m_bChangingTab = false;
        }
        if (m_pNavList && m_pNavList->currentRow() != i) {
            m_bChangingTab = true;
            m_pNavList->setCurrentRow(i);
            m_bChangingTab = false;
        }
        // Every anchored control moves again for the page that now shows; in an embedded
        // sheet also a page that its template gave another size just now.
        Resize(m_bWizard || m_bEmbedded);
        return true;
    }
    return false;
}

bool CVelmoraxPropertySheet::SetActivePage(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return false;
    if (!m_bCreated) {
        m_nSelectPage = nIndex; // shown first when the sheet is built
        return true;
    }
    if (nIndex == m_nActive)
        return true;
    if (CVelmoraxPropertyPage* pOld = GetActivePage(); pOld && !pOld->OnKillActive())
        return false;
    return Activate(nIndex, nIndex >= m_nActive ? 1 : -1);
}

void CVelmoraxPropertySheet::ShowButtons(unsigned nMask)
{
    m_nVisibleButtons = nMask & (kButtonBack | kButtonNext | kButtonFinish);
    UpdateWizardButtons();
}

void CVelmoraxPropertySheet::SetWizardButtons(unsigned nMask)
{
    m_nEnabledButtons = nMask & (kButtonBack | kButtonNext | kButtonFinish);
    UpdateWizardButtons();
}

void CVelmoraxPropertySheet::UpdateWizardButtons()
{
    const std::pair<int, unsigned> wizard[] = {
        {ID_WIZBACK, kButtonBack}, {ID_WIZNEXT, kButtonNext}, {ID_WIZFINISH, kButtonFinish}};
    for (const auto& [nId, nBit] : wizard) {
        if (CVelmoraxButton* pButton = GetButton(nId + kKitOffset)) {
            pButton->setVisible((m_nVisibleButtons & nBit) != 0);
            pButton->setEnabled((m_nEnabledButtons & nBit) != 0);
        }
    }
}

void CVelmoraxPropertySheet::UpdateApply()
{
    CVelmoraxButton* pApply = GetButton(ID_APPLY_NOW + kKitOffset);
    if (!pApply)
        return;
    bool bAny = false;
    for (const QPointer<CVelmoraxPropertyPage>& pPage : m_pages)
        bAny = bAny || (pPage && pPage->IsModified());
    pApply->setEnabled(bAny);
}

void CVelmoraxPropertySheet::PressButton(int nButton)
{
    static const int arrIds[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
    if (nButton < 0 || nButton >= int(std::size(arrIds)))
        return;
    SendWindowMessage(this, WM_COMMAND, quintptr(arrIds[nButton]));
}

qint64 CVelmoraxPropertySheet::DoModal()
{
    if (!Create())
        return -1;
    if (m_bEnded)
        return m_nEndResult;
    const int nResult = exec();
    return m_bEnded ? m_nEndResult : nResult;
}

void CVelmoraxPropertySheet::EndDialog(int nResult)
{
    m_timers.KillAll();
    m_bEnded = true;
    m_nEndResult = nResult;
    done(nResult);
}

void CVelmoraxPropertySheet::ShowHelp()
{
    if (CVelmoraxPropertyPage* pPage = GetActivePage())
        CVelmoraxDialog::OpenHelpTarget(pPage->GetHelpId());
}

bool CVelmoraxPropertySheet::OnCmdMsg(int nId, int nCode)
{
    if (nCode != 0)
        return false;
    if (nId == IDHELP + kKitOffset) {
        ShowHelp();
        return true;
    }
    for (const SButton& button : g_arrButtons) {
        if (nId == button.nStandardId + kKitOffset) {
            SendWindowMessage(this, WM_COMMAND, quintptr(button.nStandardId));
            return true;
        }
    }
    return false;
}

void CVelmoraxPropertySheet::OnStandardCommand(int nId)
{
    switch (nId) {
    case ID_WIZBACK:
        OnWizardStep(false);
        break;
    case ID_WIZNEXT:
        OnWizardStep(true);
        break;
    case ID_WIZFINISH:
        OnFinish();
        break;
    case IDOK:
        if (ApplyPages())
            EndDialog(IDOK);
        break;
    case ID_APPLY_NOW:
        ApplyPages();
        break;
    case IDCANCEL:
        OnCancelSheet();
        break;
    case IDHELP:
        ShowHelp();
        break;
    default:
        break;
    }
}

void CVelmoraxPropertySheet::OnWizardStep(bool bNext)
{
    CVelmoraxPropertyPage* pPage = GetActivePage();
    if (!pPage || !(m_nEnabledButtons & (bNext ? kButtonNext : kButtonBack)))
        return;
    const int nAnswer = bNext ? pPage->OnWizardNext() : pPage->OnWizardBack();
    if (nAnswer == CVelmoraxPropertyPage::kStay)
        return;
    int nTarget = m_nActive + (bNext ? 1 : -1);
    if (nAnswer != CVelmoraxPropertyPage::kNeighbourPage) {
        nTarget = -1;
        for (int i = 0; i < GetPageCount(); ++i) {
            if (GetPage(i) && GetPage(i)->GetTemplateId() == nAnswer)
                nTarget = i;
        }
    }
    if (nTarget < 0 || nTarget >= GetPageCount() || !pPage->OnKillActive())
        return;
    if (!Activate(nTarget, bNext ? 1 : -1))
        Activate(m_nActive, 1);
}

void CVelmoraxPropertySheet::OnFinish()
{
    CVelmoraxPropertyPage* pPage = GetActivePage();
    if (pPage && (!pPage->OnKillActive() || !pPage->OnWizardFinish()))
        return;
    EndDialog(ID_WIZFINISH);
}

// OK and Apply: the active page is left, then every page shown so far applies; a page that
// refuses becomes the active one and the sheet stays.
bool CVelmoraxPropertySheet::ApplyPages()
{
    if (CVelmoraxPropertyPage* pActive = GetActivePage(); pActive && !pActive->OnKillActive())
        return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CVelmoraxPropertyPage* pPage = GetPage(i);
        if (!pPage || !pPage->WasActivated())
            continue;
        if (!pPage->OnApply()) {
            if (i != m_nActive)
                Activate(i, 1);
            return false;
        }
        pPage->m_bModified = false;
    }
    UpdateApply();
    return true;
}

void CVelmoraxPropertySheet::OnCancelSheet()
{
    if (CVelmoraxPropertyPage* pActive = GetActivePage(); pActive && !pActive->OnQueryCancel())
        return;
    for (const QPointer<CVelmoraxPropertyPage>& pPage : m_pages) {
        if (pPage && pPage->WasActivated())
            pPage->OnCancel();
    }
    EndDialog(IDCANCEL);
}

void CVelmoraxPropertySheet::OnTabChanged(int nIndex)
{
    if (m_bChangingTab || nIndex == m_nActive)
        return;
    if (!SetActivePage(nIndex)) {
        m_bChangingTab = true;
        if (m_pTabCtrl)
            m_pTabCtrl->setCurrentIndex(m_nActive);
        if (m_pNavList)
            m_pNavList->setCurrentRow(m_nActive);
        m_bChangingTab = false;
    }
}

void CVelmoraxPropertySheet::OnTimer(unsigned nId)
{
    if (nId != kTestModeTimerId)
        return;
    CTraceScope scope(u"CVelmoraxPropertySheet::OnTimer");
    m_timers.KillTimer(kTestModeTimerId);
    CVelmoraxButton* pNext = GetButton(ID_WIZNEXT + kKitOffset);
    if (pNext && (m_nVisibleButtons & kButtonNext) && GetActivePage()) {
        // The pause before Next is a continuation, not a nested loop: the sheet keeps
        // handling its events meanwhile.
        QTimer::singleShot(std::max(0, g_nTestModeSheetPauseMs), this, [this] {
            if (m_bEnded)
                return;
            LogListColumnWidths(this);
            const int nBefore = m_nActive;
            PressButton(PSBTN_NEXT);
            if (m_bEnded)
                return;
            // A wizard that stays on its page would be pressed for ever: it ends here.
            if (m_nActive == nBefore || !GetActivePage()) {
                UnattendedStep();
                return;
            }
            m_timers.SetTimer(kTestModeTimerId, unsigned(std::max(0, g_nTestModeSheetDelayMs)));
        });
        return;
    }
    UnattendedStep();
}

void CVelmoraxPropertySheet::UnattendedStep()
{
    LogListColumnWidths(this);
    const int nOk = g_nTestModeSheetOk--;
    CVelmoraxButton* pFinish = GetButton(ID_WIZFINISH + kKitOffset);
    const bool bFinishShown = pFinish && (m_nVisibleButtons & kButtonFinish);
    if (nOk <= 0)
        EndDialog(IDCANCEL);
    else
        EndDialog(bFinishShown ? ID_WIZFINISH : IDOK);
}

bool CVelmoraxPropertySheet::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent)) {
        switch (pMessage->GetMessage()) {
        case WM_COMMAND: {
            const int nId = int(pMessage->GetWParam() & 0xFFFF);
            if (((pMessage->GetWParam() >> 16) & 0xFFFF) == 0)
                OnStandardCommand(nId);
            pMessage->SetResult(0);
            return true;
        }
        case WM_TIMER:
            OnTimer(unsigned(pMessage->GetWParam()));
            return true;
        case CVelmoraxDialog::kRefreshItemRectsMessage:
            RefreshItemRects();
            pMessage->SetResult(1);
            return true;
        default:
            break;
        }
    }
    if (pEvent->type() == QEvent::Show && !m_bEmbedded && isWindow()) {
        // A sheet larger than its screen shrinks and scrolls its pages; all of it on the screen.
        const bool bDone = QDialog::event(pEvent);
        FitToScreen();
        return bDone;
    }
    if ((pEvent->type() == QEvent::Move || pEvent->type() == QEvent::Resize) && !m_bEmbedded && isWindow() &&
        isVisible() && !m_bFitting && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        CSheetScreenFit::FrameMargins(*this) != m_marginsFitted) {
        // The window manager framed the window with another frame and caption than the fit
        // allowed for: fitted again with the real ones (a maximised window is the manager's).
        const bool bDone = QDialog::event(pEvent);
        FitToScreen();
        return bDone;
    }
    if (pEvent->type() == QEvent::KeyPress) {
        // F1 is the Help button's key, on every page.
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_F1 && pKey->modifiers() == Qt::NoModifier) {
            pKey->accept();
            ShowHelp();
            return true;
        }
    }
    return QDialog::event(pEvent);
}

void CVelmoraxPropertySheet::FitToScreen()
{
    m_bFitting = true;
    m_marginsFitted = CSheetScreenFit::Fit(*this);
    m_bFitting = false;
}

void CVelmoraxPropertySheet::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    Resize(false);
}

QRect CVelmoraxPropertySheet::GetPageFrameRect() const
{
    if (!m_bCreated || !m_pTabCtrl)
        return QRect();
    const QRect rectTabs = m_pTabCtrl->geometry();
    return QRect(QPoint(rectTabs.left(), rectTabs.bottom()), QPoint(rectTabs.right(), GetPageRect().bottom() + 1));
}

void CVelmoraxPropertySheet::paintEvent(QPaintEvent* pEvent)
{
    QDialog::paintEvent(pEvent);
    const QRect rectFrame = GetPageFrameRect();
    if (rectFrame.isEmpty())
        return;
    // The tab strip draws the top edge over this one, open under the selected tab.
    QPainter painter(this);
    painter.setPen(CVelmoraxTabCtrl::FrameColour());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rectFrame.adjusted(0, 0, -1, -1));
}

void CVelmoraxPropertySheet::accept()
{
    SendWindowMessage(this, WM_COMMAND, quintptr(m_bWizard ? ID_WIZFINISH : IDOK));
}

void CVelmoraxPropertySheet::reject()
{
    SendWindowMessage(this, WM_COMMAND, quintptr(IDCANCEL));
}

QMenu* CVelmoraxPropertySheet::GetSystemMenuOf(const QWidget* pWindow)
{
    return pWindow ? qobject_cast<QMenu*>(pWindow->property(kSystemMenuProperty).value<QObject*>()) : nullptr;
}

QString CVelmoraxPropertySheet::GetSystemCommandText(const QWidget* pWidget, unsigned nCommand)
{
    const QWidget* pTop = pWidget;
    while (pTop && pTop->parentWidget())
        pTop = pTop->parentWidget();
    const QMenu* pMenu = GetSystemMenuOf(pTop);
    if (!pMenu)
        return QString();
    for (const QAction* pAction : pMenu->actions()) {
        if (pAction->property("cmdId").toUInt() == nCommand)
            return pAction->text();
    }
    return QString();
}

void CVelmoraxPropertySheet::InitSystemMenu()
{
    m_pSystemMenu = new QMenu(this);
    setProperty(kSystemMenuProperty, QVariant::fromValue<QObject*>(m_pSystemMenu));
    const auto makeAction = [this](unsigned nCommand, const QString& strText) {
        auto* pAction = new QAction(strText, m_pSystemMenu);
        pAction->setProperty("cmdId", nCommand);
        connect(pAction, &QAction::triggered, this, [this, nCommand] { OnSysCommand(nCommand); });
        return pAction;
    };
    // The sheet's own menu, as the window system gives a dialog: Move and Close.
    m_pSystemMenu->addAction(makeAction(SC_MOVE, LoadResourceString(IDS_SYSTEM_MOVE)));
    m_pSystemMenu->addAction(makeAction(SC_CLOSE, LoadResourceString(IDS_SYSTEM_CLOSE)));
    // The size commands with the top window's texts, inserted by position.
    const auto textOf = [this](unsigned nCommand, const char* pszDefault) {
        const QString strText = GetSystemCommandText(parentWidget(), nCommand);
        return strText.isEmpty() ? QString::fromUtf8(pszDefault) : strText;
    };
    const auto insertAt = [this](int nPos, QAction* pAction) {
        const QList<QAction*> listActions = m_pSystemMenu->actions();
        m_pSystemMenu->insertAction(nPos < listActions.size() ? listActions[nPos] : nullptr, pAction);
    };
    auto* pSeparator = new QAction(m_pSystemMenu);
    pSeparator->setSeparator(true);
    insertAt(1, pSeparator);
    insertAt(1, makeAction(SC_MAXIMIZE, textOf(SC_MAXIMIZE, "Ma&ximize")));
    insertAt(1, makeAction(SC_MINIMIZE, textOf(SC_MINIMIZE, "Mi&nimize")));
    insertAt(1, makeAction(SC_SIZE, textOf(SC_SIZE, "&Size")));
    insertAt(0, makeAction(SC_RESTORE, textOf(SC_RESTORE, "&Restore")));
    connect(m_pSystemMenu, &QMenu::aboutToShow, this, [this] {
        const bool bMaximized = windowState() & Qt::WindowMaximized;
        const bool bMinimized = windowState() & Qt::WindowMinimized;
        const bool bNormal = !bMaximized && !bMinimized;
        for (QAction* pAction : m_pSystemMenu->actions()) {
            switch (pAction->property("cmdId").toUInt()) {
            case SC_RESTORE:
                pAction->setEnabled(!bNormal);
                break;
            case SC_MOVE:
            case SC_SIZE:
                pAction->setEnabled(bNormal);
                break;
            case SC_MINIMIZE:
                pAction->setEnabled(!bMinimized);
                break;
            case SC_MAXIMIZE:
                pAction->setEnabled(!bMaximized);
                break;
            default:
                break;
            }
        }
    });
    // An embedded sheet is no window of its own: the key belongs to the window it sits in,
    // and the menu's commands would act on the sheet inside it (Close took the sheet away).
    if (m_bEmbedded)
        return;
    auto* pShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(pShortcut, &QShortcut::activated, this, [this] { m_pSystemMenu->popup(mapToGlobal(QPoint(0, 0))); });
}

void CVelmoraxPropertySheet::OnSysCommand(unsigned nCommand)
{
    switch (nCommand) {
    case SC_RESTORE:
        showNormal();
        break;
    case SC_MINIMIZE:
        showMinimized();
        break;
    case SC_MAXIMIZE:
        showMaximized();
        break;
    case SC_MOVE:
        if (windowHandle())
            windowHandle()->startSystemMove();
        break;
    case SC_SIZE:
        if (windowHandle())
            windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        break;
    case SC_CLOSE:
        reject();
        break;
    default:
        break;
    }
}
