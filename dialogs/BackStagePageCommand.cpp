#include "dialogs/BackStagePageCommand.h"

#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/DialogTemplateLoader.h"
#include "controls/ImageList.h"
#include "controls/RibbonBackstageView.h"
#include "dialogs/BackStageListBox.h"
#include "foundation/Logger.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QResizeEvent>

std::function<void(int& nViewType, bool& bPortfolio)> CBackStagePageCommand::s_fnActiveView;
std::function<CBackStagePageCommand::SState()> CBackStagePageCommand::s_fnState;

namespace
{
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned nIdsServerCloud = 26667;
constexpr unsigned nIdsServerOwn = 26668;
constexpr unsigned nIdsServerNote = 29966;
} // namespace

CBackStagePageCommand::SState CBackStagePageCommand::GetState()
{
    if (s_fnState)
        return s_fnState();
    SState state;
    state.bServerPool = g_reference.IsDB() != 0;
    state.bHosted = g_settings.bRegisteredCloud != 0;
    state.nLanguage = g_nLanguageId;
    state.bLogOn = theLogger.m_nLevel > 0;
    if (s_fnActiveView)
        s_fnActiveView(state.nViewType, state.bPortfolioOpen);
    return state;
}

QString CBackStagePageCommand::ServerKind(const SState& state)
{
    return LoadResourceString(state.bHosted ? nIdsServerCloud : nIdsServerOwn);
}

QString CBackStagePageCommand::FormatWithKind(unsigned nFormatId, const SState& state)
{
    return FormatResourceString1(nFormatId, state.bHosted ? nIdsServerCloud : nIdsServerOwn);
}

QString CBackStagePageCommand::ServerNote(const SState& state)
{
    if (state.bServerPool)
        return {};
    return FormatResourceString(nIdsServerNote, ServerKind(state));
}

CBackStagePageCommand::CBackStagePageCommand(QWidget* pParent, int nTemplate)
    : QWidget(pParent), CMessageWnd(this), m_nTemplate(nTemplate)
{
    setAutoFillBackground(true);
    OnMessage(WM_CLOSE, [this](quintptr, qintptr) {
        CloseBackstage();
        return qintptr(0);
    });
}

CBackStagePageCommand::~CBackStagePageCommand() = default;

bool CBackStagePageCommand::Create()
{
    if (m_bCreated)
        return true;
    m_bCreated = true;
    if (!CDialogTemplateLoader::LoadInto(this, m_nTemplate))
        return false;
    m_sizeTemplate = size();
    // The template holds a place for the list; the list takes it over.
    if (QWidget* pPlace = ::GetDlgItem(this, IDC_LIST)) {
        m_rectList = pPlace->geometry();
        delete pPlace;
    } else {
        m_rectList = QRect(QPoint(0, 0), m_sizeTemplate);
    }
    m_pList = new CBackStageListBox(this);
    ::SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setGeometry(m_rectList);
    const bool bInitialised = OnInitDialog();
    m_stateFilled = GetState();
    FillItems(m_stateFilled);
    return bInitialised;
}

bool CBackStagePageCommand::OnInitDialog()
{
    m_pList->SetDescriptionRows(2);
    return true;
}

void CBackStagePageCommand::FillItems(const SState& state)
{
    Q_UNUSED(state);
}

void CBackStagePageCommand::RefreshItems()
{
    const SState state = GetState();
    if (state == m_stateFilled)
        return;
    m_stateFilled = state;
    m_pList->clear();
    FillItems(state);
}

bool CBackStagePageCommand::SetImages(unsigned nPngId, int nInitialCount)
{
    Q_UNUSED(nInitialCount);
    auto pImages = std::make_unique<CImageList>();
    if (!pImages->Create(nPngId, 32))
        return false;
    m_pImages = std::move(pImages);
    m_pList->SetImageList(m_pImages.get());
    return true;
}

void CBackStagePageCommand::AddCaption(const QString& strTitle)
{
    m_pList->AddCaption(strTitle);
}

void CBackStagePageCommand::AddItem(const QString& strTitle, const QString& strDescription, int nImage, int nCommand,
                                    bool bEnabled)
{
    if (strDescription.isEmpty()) {
        m_pList->AddCaption(strTitle);
        return;
    }
    m_pList->AddEntry(strTitle, strDescription, nImage, nCommand, bEnabled);
}

void CBackStagePageCommand::AddItem(unsigned nTitleId, unsigned nDescriptionId, int nImage, int nCommand, bool bEnabled)
{
    AddItem(LoadResourceString(nTitleId), nDescriptionId ? LoadResourceString(nDescriptionId) : QString(), nImage,
            nCommand, bEnabled);
}

void CBackStagePageCommand::FollowRightEdge(int nId)
{
    if (QWidget* pWidget = ::GetDlgItem(this, nId))
        m_followers.append({pWidget, pWidget->geometry()});
}

void CBackStagePageCommand::CloseBackstage()
{
    for (QWidget* pWidget = parentWidget(); pWidget; pWidget = pWidget->parentWidget()) {
        if (auto* pView = dynamic_cast<CRibbonBackstageView*>(pWidget)) {
            pView->Close();
            return;
        }
    }
}

bool CBackStagePageCommand::event(QEvent* pEvent)
{
    return DispatchWindowEvent(pEvent) || QWidget::event(pEvent);
}

void CBackStagePageCommand::showEvent(QShowEvent* pEvent)
{
    if (m_bCreated)
        RefreshItems();
    else
        Create();
    QWidget::showEvent(pEvent);
}

void CBackStagePageCommand::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    if (!m_pList || m_sizeTemplate.isEmpty())
        return;
    // The list keeps its place and takes the whole change of size; the followers move with
    // the right edge.
    const QSize sizeChange = size() - m_sizeTemplate;
    m_pList->setGeometry(m_rectList.adjusted(0, 0, qMax(-m_rectList.width() + 40, sizeChange.width()),
                                             qMax(-m_rectList.height() + 40, sizeChange.height())));
    for (const SFollower& follower : m_followers)
        follower.pWidget->move(follower.rect.topLeft() + QPoint(qMax(40 - m_rectList.width(), sizeChange.width()), 0));
}
