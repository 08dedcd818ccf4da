#include "controls/MessageBoxDialog.h"

#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxLink.h"
#include "controls/VelmoraxStatic.h"
#include "foundation/MessageBox.h"
#include "foundation/MessageBoxObserver.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TraceScope.h"
#include "platform/TickCount.h"
#include "platform/ui/DialogItem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace
{
constexpr int kCaptionStringId = 24900;
constexpr int kMargin = 11;
constexpr int kButtonGap = 10;
constexpr int kMinButtonWidth = 90;
constexpr int kMinButtonHeight = 26;
constexpr int kUnboundedHeight = 1 << 20;
// Room kept for the window's title bar and its lower border, which the window manager adds.
constexpr int kTitleReserve = 32;
constexpr int kBorderReserve = 16;
constexpr int kFrameReserve = kTitleReserve + kBorderReserve;

QStyle::StandardPixmap SystemIconFor(quint32 nIcon)
{
    switch (nIcon) {
    case MB_ICONHAND:
        return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION:
        return QStyle::SP_MessageBoxQuestion;
    case MB_ICONEXCLAMATION:
        return QStyle::SP_MessageBoxWarning;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

QString LoadCaption(int nStringId)
{
    return nStringId == -1 ? QString() : LoadResourceString(nStringId);
}

// What the title bar needs besides its text: the window icon and the buttons on either side.
constexpr int kTitleBarExtra = 160;

// The width at which a window manager shows the whole caption in the title bar (its title
// font is commonly the bold form of the application's font).
int CaptionWidth(const QString& strCaption)
{
    if (strCaption.isEmpty())
        return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(strCaption) + kTitleBarExtra;
}

QString WithoutMnemonics(QString strCaption)
{
    return strCaption.remove(QLatin1Char('&'));
}

// The screen area the box has to fit in: that of its owner's screen, else the primary one.
QRect AvailableArea(const QWidget* pOwner)
{
    const QScreen* pScreen = pOwner ? pOwner->screen() : nullptr;
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    return pScreen ? pScreen->availableGeometry() : QRect();
}
} // namespace

class CMessageBoxDialog::CPresenter : public CMessageBoxPresenter
{
public:
    qint64 Present(const SMessageBoxRequest& request) override
    {
        // The safe owner: the window the user works in, so the box stays above it.
        QWidget* pOwner = QApplication::activeModalWidget();
        if (!pOwner)
            pOwner = QApplication::activeWindow();
        CMessageBoxDialog dialog(pOwner, request.strText, request.strLinkCaption, request.strLinkTarget, 0,
                                 request.nFlags);
        dialog.SetMessageId(request.nMessageId);
        return dialog.DoModal();
    }
};

CMessageBoxDialog::CMessageBoxDialog(QWidget* pParent, const QString& strText, const QString& strLinkCaption,
                                     const QString& strLinkTarget, int /*nReserved*/, quint32 nFlags)
    : CVelmoraxDialog(kTemplateId, pParent, 0), m_strText(strText), m_strLinkCaption(strLinkCaption),
      m_strLinkTarget(strLinkTarget), m_strCaption(LoadResourceString(kCaptionStringId)), m_nFlags(nFlags)
{
}

CMessageBoxDialog::~CMessageBoxDialog() = default;

void CMessageBoxDialog::RegisterPresenter()
{
    static CPresenter presenter;
    SetMessageBoxPresenter(&presenter);
}

qint64 CMessageBoxDialog::DoModal()
{
    CTraceScope scope(u"CMessageBoxDialog::DoModal");
    const CMessageBoxPolicy policy(m_nFlags, m_nMessageId);
    if (const std::optional<int> nRemembered = policy.FindRememberedAnswer())
        return *nRemembered;
    const qint64 nAnswer = CVelmoraxDialog::DoModal();
    if (g_pMessageBoxObserver && m_nShownTick != 0)
        g_pMessageBoxObserver->OnClose(int(nAnswer), m_bClosedByTimer, GetTickCount() - m_nShownTick);
    return nAnswer;
}

CVelmoraxButton* CMessageBoxDialog::GetButton(int nCommandId) const
{
    for (CVelmoraxButton* pButton : m_arrButtonCtrls) {
        if (GetDlgCtrlID(pButton) == nCommandId)
            return pButton;
    }
    return nullptr;
}

bool CMessageBoxDialog::OnInitDialog()
{
    CTraceScope scope(u"CMessageBoxDialog::OnInitDialog");
    CVelmoraxDialog::OnInitDialog();
    setWindowTitle(m_strCaption);
    SetHelpId(m_nHelpId);

    m_policy = CMessageBoxPolicy(m_nFlags, m_nMessageId);
    m_arrButtons = m_policy.GetButtons();
    m_nDefaultId = m_policy.GetDefaultId();
    m_nCloseId = m_policy.GetCloseId();
    if (m_icon.isNull() && m_policy.GetIcon() != 0)
        m_icon = style()->standardIcon(SystemIconFor(m_policy.GetIcon()), nullptr, this);

    CreateIcon();
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const int nScreenWidth = pScreen ? pScreen->geometry().width() : 1024;
    const int nMaxWidth = m_pIcon ? nScreenWidth / 2 - m_sizeIcon.width() + 78 : nScreenWidth / 2 + 100;
    CreateText(nMaxWidth);
    CreateLink(nMaxWidth);
    CreateOption();
    CreateButtons();
    LayOut();
    CResize::Init();

    if (m_policy.UsesSelfTestTimer())
        SetTimer(CMessageBoxPolicy::kSelfTestTimerId, CMessageBoxPolicy::kSelfTestTimerMs);
    if (const unsigned nAutoCloseMs = m_policy.GetAutoCloseMilliseconds())
        SetTimer(CMessageBoxPolicy::kAutoCloseTimerId, nAutoCloseMs);
    m_nShownTick = GetTickCount();
    if (m_nShownTick == 0)
        m_nShownTick = 1;
    NotifyShow();

    if (m_nFlags & MB_SYSTEMMODAL)
        setWindowModality(Qt::ApplicationModal);
    Qt::WindowFlags windowFlags = this->windowFlags();
    if (m_nFlags & MB_TOPMOST)
        windowFlags |= Qt::WindowStaysOnTopHint;
    if (m_nCloseId == -1) {
        windowFlags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        windowFlags &= ~Qt::WindowCloseButtonHint;
    }
    if (windowFlags != this->windowFlags())
        setWindowFlags(windowFlags);

    if (CVelmoraxButton* pDefault = GetButton(m_nDefaultId)) {
        pDefault->setDefault(true);
        pDefault->setFocus();
        return false;
    }
    return true;
}

void CMessageBoxDialog::CreateIcon()
{
    if (m_icon.isNull())
        return;
    const int nExtent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QPixmap pixmap = m_icon.pixmap(QSize(nExtent, nExtent));
    m_sizeIcon = pixmap.deviceIndependentSize().toSize();
    m_pIcon = new CVelmoraxStatic(this);
    m_pIcon->setPixmap(pixmap);
    m_pIcon->setFocusPolicy(Qt::NoFocus);
}

void CMessageBoxDialog::CreateText(int nMaxWidth)
{
    const QFontMetrics metrics(font());
    m_sizeText = metrics.boundingRect(QRect(0, 0, nMaxWidth, kUnboundedHeight), Qt::TextWordWrap, m_strText).size();
    m_pText = new CVelmoraxStatic(this);
    m_pText->setWordWrap(true);
    m_pText->setText(m_strText);
    m_pText->setAlignment(((m_nFlags & MB_RIGHT) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    if (m_nFlags & MB_RTLREADING)
        m_pText->setLayoutDirection(Qt::RightToLeft);
    // The label breaks lines itself; give it the height it needs at the measured width.
    if (m_sizeText.width() > 0)
        m_sizeText.setHeight(std::max(m_sizeText.height(), m_pText->heightForWidth(m_sizeText.width())));
}

void CMessageBoxDialog::CreateLink(int nMaxWidth)
{
    if (m_strLinkCaption.isEmpty() || m_strLinkTarget.isEmpty())
        return;
    const QFontMetrics metrics(font());
    m_sizeLink = metrics.boundingRect(QRect(0, 0, nMaxWidth, kUnboundedHeight), Qt::TextWordWrap, m_strLinkCaption)
                     .adjusted(-3, -3, 3, 3)
                     .size();
    m_pLink = new CVelmoraxLink(this);
    m_pLink->setText(m_strLinkCaption);
    m_pLink->SetTarget(m_strLinkTarget);
}

void CMessageBoxDialog::CreateOption()
{
    if (!m_policy.OffersOption())
        return;
    const QString strCaption = LoadCaption(m_policy.GetOptionCaptionId());
    m_pOption = new CVelmoraxButton(this);
    SetDlgCtrlID(m_pOption, CMessageBoxPolicy::kOptionControlId);
    m_pOption->SetCheckBoxStyle(true);
    m_pOption->setText(strCaption);
    m_pOption->setFocusPolicy(Qt::StrongFocus);
    m_pOption->setChecked(m_policy.IsOptionTicked());
    const QSize sizeCaption = QFontMetrics(font()).size(Qt::TextShowMnemonic, strCaption);
    // The check box's own indicator may be wider than the classic 16 pixels.
    m_sizeOption = QSize(sizeCaption.width() + 16, sizeCaption.height()).expandedTo(m_pOption->sizeHint());
    ConnectButton(m_pOption);
}

void CMessageBoxDialog::CreateButtons()
{
    const QFontMetrics metrics(font());
    m_sizeButton = QSize(kMinButtonWidth, kMinButtonHeight);
    for (const tagMSGBOXBTN& button : m_arrButtons) {
        auto* pButton = new CVelmoraxButton(this);
        SetDlgCtrlID(pButton, button.nCommandId);
        pButton->setText(LoadCaption(button.nCaptionStringId));
        pButton->setFocusPolicy(Qt::StrongFocus);
        m_sizeButton = m_sizeButton.expandedTo(metrics.size(Qt::TextShowMnemonic, pButton->text()))
                           .expandedTo(pButton->sizeHint());
        ConnectButton(pButton);
        m_arrButtonCtrls.append(pButton);
    }
}

int CMessageBoxDialog::GetHeightBesideText() const
{
    int nHeight = kMargin + 14 + m_sizeButton.height() + kMargin;
    if (m_pLink)
        nHeight += 3 + m_sizeLink.height();
    if (m_pOption)
        nHeight += kMargin + m_sizeOption.height();
    return nHeight;
}

void CMessageBoxDialog::ScrollText(int nViewHeight)
{
    // The text keeps its measured size inside a pane that scrolls it; the pane is as high as
    // the screen leaves room for.
    m_pTextScroll = new QScrollArea(this);
    m_pTextScroll->setFrameShape(QFrame::NoFrame);
    m_pTextScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTextScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pTextScroll->setWidgetResizable(false);
    m_pText->setFixedSize(m_sizeText);
    m_pTextScroll->setWidget(m_pText);
    const int nBar = m_pTextScroll->verticalScrollBar()->sizeHint().width();
    m_sizeText = QSize(m_sizeText.width() + nBar, nViewHeight);
}

void CMessageBoxDialog::LayOut()
{
    const QWidget* pOwner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect rectAvailable = AvailableArea(pOwner);
    // A text taller than the screen leaves room for scrolls inside the box.
    if (rectAvailable.isValid()) {
        const int nMaxText = rectAvailable.height() - kFrameReserve - GetHeightBesideText();
        if (m_sizeText.height() > nMaxText && !m_pTextScroll)
            ScrollText(std::max(nMaxText, m_sizeButton.height()));
    }
    const int nTextLeft = m_pIcon ? kMargin + m_sizeIcon.width() + kMargin : kMargin;
    int nTextTop = kMargin;
    if (m_pIcon && m_sizeIcon.height() > m_sizeText.height())
        nTextTop = (m_sizeIcon.height() - m_sizeText.height()) / 2 + kMargin;
    int nLowest = nTextTop + m_sizeText.height();
    if (m_pIcon) {
        m_pIcon->setGeometry(kMargin, kMargin, m_sizeIcon.width(), m_sizeIcon.height());
        nLowest = std::max(nLowest, kMargin + m_sizeIcon.height());
    }
    if (m_pTextScroll)
        m_pTextScroll->setGeometry(nTextLeft, nTextTop, m_sizeText.width(), m_sizeText.height());
    else
        m_pText->setGeometry(nTextLeft, nTextTop, m_sizeText.width(), m_sizeText.height());
    if (m_pLink) {
        const int nLinkTop = nTextTop + m_sizeText.height() + 3;
        m_pLink->setGeometry(nTextLeft, nLinkTop, m_sizeLink.width(), m_sizeLink.height());
        nLowest = std::max(nLowest, nLinkTop + m_sizeLink.height());
    }
    const int nButtonTop = nLowest + 14;
    const int nButtons = int(m_arrButtonCtrls.size());
    const int nRowWidth = nButtons * (m_sizeButton.width() + kButtonGap);
    int nWidth = std::max({nTextLeft + m_sizeText.width() + 2 * kMargin, m_sizeLink.width() + 2 * kMargin,
                           nRowWidth + 12, m_sizeOption.width() + 2 * kMargin, CaptionWidth(m_strCaption)});
    const int nRowSpan = nButtons * m_sizeButton.width() + std::max(0, nButtons - 1) * kButtonGap;
    int nX = (nWidth - nRowSpan) / 2;
    for (CVelmoraxButton* pButton : m_arrButtonCtrls) {
        pButton->setGeometry(nX, nButtonTop, m_sizeButton.width(), m_sizeButton.height());
        nX += m_sizeButton.width() + kButtonGap;
    }
    int nBottom = nButtonTop + m_sizeButton.height();
    if (m_pOption) {
        const int nOptionTop = nBottom + kMargin;
        m_pOption->setGeometry(kMargin, nOptionTop, m_sizeOption.width(), m_sizeOption.height());
        nBottom = nOptionTop + m_sizeOption.height();
    }
    setFixedSize(nWidth, nBottom + kMargin);

    const QRect rectAround = pOwner && pOwner->isVisible() ? pOwner->geometry() : rectAvailable;
    if (!rectAround.isValid())
        return;
    QPoint point = rectAround.center() - rect().center();
    // Centred on the owner, but never past the screen's available area.
    if (rectAvailable.isValid()) {
        point.setX(std::max(rectAvailable.left(), std::min(point.x(), rectAvailable.right() + 1 - width())));
        point.setY(std::max(rectAvailable.top() + kTitleReserve,
                            std::min(point.y(), rectAvailable.bottom() + 1 - kBorderReserve - height())));
    }
    move(point);
}

void CMessageBoxDialog::NotifyShow() const
{
    if (!g_pMessageBoxObserver)
        return;
    QList<quint32> buttonIds;
    QStringList buttonCaptions;
    for (const CVelmoraxButton* pButton : m_arrButtonCtrls) {
        buttonIds.append(quint32(GetDlgCtrlID(pButton)));
        buttonCaptions.append(WithoutMnemonics(pButton->text()));
    }
    g_pMessageBoxObserver->OnShow(m_strCaption, m_strText, buttonIds, buttonCaptions,
                                  m_policy.GetObserverAutoCloseSeconds());
}

void CMessageBoxDialog::showEvent(QShowEvent* pEvent)
{
    CVelmoraxDialog::showEvent(pEvent);
    if (m_nFlags & MB_SETFOREGROUND) {
        raise();
        activateWindow();
    }
}

bool CMessageBoxDialog::OnCmdMsg(int nId, int nCode)
{
    const CMessageBoxPolicy::SCommandResult result = m_policy.HandleCommand(nId, nCode);
    switch (result.action) {
    case CMessageBoxPolicy::ActionEnd:
        EndBox(result.nAnswer, false);
        return true;
    case CMessageBoxPolicy::ActionHelp:
        ShowHelp();
        return true;
    case CMessageBoxPolicy::ActionIgnore:
        return true;
    case CMessageBoxPolicy::ActionPass:
        break;
    }
    return false;
}

void CMessageBoxDialog::OnTimer(unsigned nId)
{
    // The base's unattended timer is not the box's: it answers through its own timers.
    if (nId == CMessageBoxPolicy::kSelfTestTimerId) {
        KillTimer(nId);
        m_bClosedByTimer = true;
        EndBox(IDOK, true);
    } else if (nId == CMessageBoxPolicy::kAutoCloseTimerId) {
        KillTimer(nId);
        m_bClosedByTimer = true;
        EndBox(m_policy.GetAutoCloseAnswer(g_nMessageBoxAutoCloseMode), true);
    }
}

void CMessageBoxDialog::EndBox(int nAnswer, bool bByTimer)
{
    // Only an answer the user gave is kept; a timer's answer stands for this box alone.
    if (!bByTimer && m_pOption && m_pOption->isChecked())
        m_policy.RememberAnswer(nAnswer);
    EndDialog(nAnswer);
}
