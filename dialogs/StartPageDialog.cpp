#include "dialogs/StartPageDialog.h"

#include "controls/IconTable.h"

#include "BaseCalss/document/ProgramState.h"
#include "controls/DialogTemplateLoader.h"
#include "controls/ImageList.h"
#include "controls/RibbonBackstageView.h"
#include "dialogs/CommandListBox.h"
#include "foundation/RecentFileAndURLList.h"
#include "foundation/ResourceData.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

std::function<bool()> CStartPageDialog::s_fnConnected;
std::function<int()> CStartPageDialog::s_fnLanguage;
CRecentFileAndURLList* CStartPageDialog::s_pRecentFiles = nullptr;
std::function<void(const QString&)> CStartPageDialog::s_fnOpenAddress;

namespace
{
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned nIdsServerCloud = 26667;
constexpr unsigned nIdsServerOwn = 26668;
constexpr unsigned nRecentFirstCommand = 57616;
constexpr int nRecentCommands = 16;
constexpr int nAddressOffset = 100;

bool IsConnected()
{
    return CStartPageDialog::s_fnConnected ? CStartPageDialog::s_fnConnected() : g_nClientId != -1;
}

int Language()
{
    return CStartPageDialog::s_fnLanguage ? CStartPageDialog::s_fnLanguage() : int(g_nLanguageId);
}

double DpiFactor(const QWidget* pWidget)
{
    return pWidget->logicalDpiX() / 96.0;
}
} // namespace

CStartPageDialog::CStartPageDialog(QWidget* pParent) : QWidget(pParent), CMessageWnd(this)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    OnMessage(WM_CLOSE, [this](quintptr, qintptr) {
        CloseStartScreen();
        return qintptr(0);
    });
}

CStartPageDialog::~CStartPageDialog() = default;

QList<CStartPageDialog::SGroup> CStartPageDialog::GalleryGroups(int nLanguage)
{
    SGroup first{31200, {{31000, 34100}, {31001, 34101}, {31002, 34102}, {31003, 34103}}};
    if (nLanguage == 1031 || nLanguage == 1033)
        first.tiles.append({31004, 34104});
    return {first, SGroup{31201, {{31005, 34105}}}, SGroup{31202, {{31010, 34110}, {31011, 34111}}}};
}

const QList<QIcon>& CStartPageDialog::TileImages(const QList<SGroup>& groups)
{
    // Made once per run, by tile position; later start screens reuse them.
    static QList<QIcon> s_images;
    // The table's pictures in white on the tile's ground.
    QImage imageWhite(16, 16, QImage::Format_ARGB32);
    imageWhite.fill(Qt::white);
    int nTile = 0;
    for (const SGroup& group : groups) {
        for (const STile& tile : group.tiles) {
            if (nTile < s_images.size()) {
                ++nTile;
                continue;
            }
            const QImage imageGround(ResourceFilePath(u"images", tile.nImageId, u".png"));
            const QIcon iconTable = CIconTable::Icon(tile.nImageId, 0, imageWhite);
            QIcon icon;
            for (int nScale : {1, 2}) {
                if (imageGround.isNull())
                    break;
                QImage image =
                    imageGround.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                        .scaled(imageGround.size() * nScale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                if (!iconTable.isNull()) {
                    // Centred in the coloured ground above the caption, a third of the tile high.
                    QPainter painter(&image);
                    const int nSide = image.height() / 3;
                    const QRect rectGround(0, 0, image.width(), image.height() * 3 / 4);
                    iconTable.paint(&painter,
                                    QRect(rectGround.center() - QPoint(nSide / 2, nSide / 2), QSize(nSide, nSide)));
                }
                icon.addPixmap(QPixmap::fromImage(image));
            }
            s_images.append(icon);
            ++nTile;
        }
    }
    return s_images;
}

bool CStartPageDialog::Create()
{
    if (m_bCreated)
        return true;
    m_bCreated = true;
    if (!CDialogTemplateLoader::LoadInto(this, nTemplateId))
        return false;
    m_sizeTemplate = size();
    const bool bConnected = IsConnected();
    const int nLanguage = Language();

    m_fontLink = font();
    m_fontLink.setPointSizeF(m_fontLink.pointSizeF() * 1.5);
    m_fontTitle = font();
    m_fontTitle.setPointSizeF(m_fontTitle.pointSizeF() * 3.0);

    for (int nId : {int(IDC_TITLE_LEFT), int(IDC_SUBTITLE), int(IDC_TITLE_RIGHT), int(IDC_LEFT)})
        if (QWidget* pPlace = ::GetDlgItem(this, nId))
            pPlace->hide();

    CreateGallery(nLanguage);
    const int listIds[3] = {IDC_NEW, IDC_OPEN, IDC_HELP};
    for (int i = 0; i < 3; ++i) {
        QWidget* pPlace = ::GetDlgItem(this, listIds[i]);
        m_pLists[i] = new CCommandListBox(this);
        m_pLists[i]->setGeometry(pPlace ? pPlace->geometry() : QRect());
        delete pPlace;
        ::SetDlgCtrlID(m_pLists[i], listIds[i]);
        m_pLists[i]->SetDescriptionRows(2);
        m_pLists[i]->m_bCloseOnClick = listIds[i] != IDC_HELP;
    }
    FillCommandLists(bConnected, nLanguage);

    if (auto* pLink = dynamic_cast<QAbstractButton*>(::GetDlgItem(this, IDC_LINK))) {
        pLink->setFont(m_fontLink);
        pLink->setCursor(Qt::PointingHandCursor);
        pLink->setStyleSheet(QStringLiteral("text-align: left; border: none;"));
        pLink->resize(QFontMetrics(m_fontLink).horizontalAdvance(pLink->text()) + 16,
                      QFontMetrics(m_fontLink).height() + 8);
        QObject::connect(pLink, &QAbstractButton::clicked, this, [this] { OnLink(); });
    }

    QWidget* pRecentPlace = ::GetDlgItem(this, IDC_RECENT);
    m_pRecent = new QListWidget(this);
    m_pRecent->setGeometry(pRecentPlace ? pRecentPlace->geometry() : QRect());
    delete pRecentPlace;
    ::SetDlgCtrlID(m_pRecent, IDC_RECENT);
    m_pRecent->setFrameShape(QFrame::NoFrame);
    m_pRecent->viewport()->setAutoFillBackground(false);
    m_pRecent->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    QObject::connect(m_pRecent, &QListWidget::itemActivated, this, [this](QListWidgetItem* pItem) {
        const int nIndex = pItem->data(Qt::UserRole).toInt();
        if (nIndex < 0 || nIndex >= nRecentCommands)
            return;
        CloseStartScreen();
        SendCommand(nRecentFirstCommand + unsigned(nIndex));
    });
    QObject::connect(m_pRecent, &QListWidget::itemClicked, m_pRecent, &QListWidget::itemActivated);
    FillRecent();

    // Move and growth as shares of the page's growth.
    const auto place = [this](int nId, float fMoveX, float fMoveY, float fGrowX, float fGrowY) {
        if (QWidget* pWidget = ::GetDlgItem(this, nId))
            m_places.append({pWidget, pWidget->geometry(), fMoveX, fMoveY, fGrowX, fGrowY});
    };
    place(IDC_TITLE_RIGHT, 0, 0, 1, 0);
    place(IDC_GALLERY, 0, 0, 1, 1);
    place(IDC_RECENT, 0, 0, 0, 1);
    place(IDC_NEW, 0, 0, 0.33f, 0);
    place(IDC_OPEN, 0.33f, 0, 0.33f, 0);
    place(IDC_HELP, 0.66f, 0, 0.33f, 0);
    place(IDC_LINK, 0, 1, 0, 0);

    SetTimer(nFocusTimer, nFocusTimerMs);
    return true;
}

void CStartPageDialog::CreateGallery(int nLanguage)
{
    QWidget* pPlace = ::GetDlgItem(this, IDC_GALLERY);
    const QRect rect = pPlace ? pPlace->geometry() : QRect();
    delete pPlace;
    m_pGallery = new QScrollArea(this);
    m_pGallery->setGeometry(rect);
    m_pGallery->setFrameShape(QFrame::StyledPanel);
    m_pGallery->setFocusPolicy(Qt::StrongFocus);
    m_pGallery->setWidgetResizable(true);
    ::SetDlgCtrlID(m_pGallery, IDC_GALLERY);
    auto* pContent = new QWidget;
    auto* pLayout = new QVBoxLayout(pContent);
    m_groups = GalleryGroups(nLanguage);
    const QList<QIcon>& images = TileImages(m_groups);
    const double dFactor = DpiFactor(this);
    const QSize sizeTile(int(nTileWidth * dFactor), int(nTileHeight * dFactor));
    int nTile = 0;
    for (const SGroup& group : m_groups) {
        auto* pCaption = new QLabel(LoadResourceString(group.nCaptionId), pContent);
        QFont fontCaption = pCaption->font();
        fontCaption.setBold(true);
        fontCaption.setPointSizeF(fontCaption.pointSizeF() * 1.2);
        pCaption->setFont(fontCaption);
        pLayout->addWidget(pCaption);
        auto* pRow = new QHBoxLayout;
        for (const STile& tile : group.tiles) {
            auto* pButton = new QToolButton(pContent);
            pButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            pButton->setAutoRaise(true);
            pButton->setText(LoadResourceString(tile.nTextId));
            const QIcon icon = nTile < images.size() ? images[nTile] : QIcon();
            if (!icon.isNull())
                pButton->setIcon(icon);
            const int nTextHeight = pButton->fontMetrics().height() + 8;
            pButton->setIconSize(QSize(sizeTile.width() - 12, sizeTile.height() - nTextHeight - 12));
            pButton->setFixedSize(sizeTile);
            QObject::connect(pButton, &QToolButton::clicked, this, [this, nTile] { OnGalleryClick(nTile); });
            m_tiles.append(pButton);
            pRow->addWidget(pButton);
            ++nTile;
        }
        pRow->addStretch(1);
        pLayout->addLayout(pRow);
    }
    pLayout->addStretch(1);
    m_pGallery->setWidget(pContent);
}

void CStartPageDialog::FillCommandLists(bool bConnected, int nLanguage)
{
    const unsigned nKind = g_settings.bRegisteredCloud ? nIdsServerCloud : nIdsServerOwn;
    const auto kind = [nKind](unsigned nId) { return FormatResourceString1(nId, nKind); };
    const auto text = [](unsigned nId) { return LoadResourceString(nId); };
    const unsigned pngs[3] = {15220, 15221, 15225};
    for (int i = 0; i < 3; ++i) {
        auto pImages = std::make_unique<CImageList>();
        if (pImages->Create(pngs[i], 32)) {
            m_pImages[i] = std::move(pImages);
            m_pLists[i]->SetImageList(m_pImages[i].get());
        }
    }

    CCommandListBox* pNew = m_pLists[0];
    pNew->AddCaption(text(28021));
    pNew->AddEntry(text(28022), text(28023), bConnected ? 6 : 0, CBackStageListBox::nNoCommand, true);
    if (bConnected)
        pNew->AddEntry(kind(28026), kind(28027), 2, 11440, true);
    else
        pNew->AddEntry(text(28024), text(28025), 1, 11283, true);
    pNew->AddEntry(text(28028), text(28029), bConnected ? 5 : 3, 11086, true);
    if (bConnected)
        pNew->AddEntry(text(28030), text(28031), 4, 11501, true);

    CCommandListBox* pOpen = m_pLists[1];
    if (bConnected) {
        pOpen->AddCaption(text(nKind));
        pOpen->AddEntry(text(28080), kind(28085), 4, 11500, true);
        pOpen->AddEntry(text(28090), kind(28095), 5, 11442, true);
        pOpen->AddEntry(text(28100), kind(28105), 6, 11504, true);
        pOpen->AddEntry(text(28107), kind(28108), 7, 11505, true);
    } else {
        pOpen->AddCaption(text(28034));
        pOpen->AddEntry(text(28035), text(28036), 0, 57601, true);
        pOpen->AddEntry(text(28040), text(28045), 1, 11282, true);
        pOpen->AddEntry(text(28050), text(28055), 2, 11286, true);
    }

    CCommandListBox* pHelp = m_pLists[2];
    pHelp->AddCaption(text(28340));
    pHelp->AddEntry(text(28345), text(28346), 1, 11300, true);
    if (nLanguage == 1031)
        pHelp->AddEntry(text(28347), text(28348), 2, 11301, true);
    pHelp->AddEntry(text(28341), text(28342), 0, 11298, true);
    if (bConnected)
        pHelp->AddEntry(kind(28343), text(28344), 0, 11299, true);
}

void CStartPageDialog::FillRecent()
{
    m_pRecent->clear();
    if (!s_pRecentFiles)
        return;
    const QStringList& entries = s_pRecentFiles->Entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].isEmpty())
            continue;
        auto* pItem = new QListWidgetItem(QFileInfo(entries[i]).fileName(), m_pRecent);
        pItem->setToolTip(entries[i]);
        pItem->setData(Qt::UserRole, i);
    }
}

CCommandListBox* CStartPageDialog::GetCommandList(int nId) const
{
    switch (nId) {
    case IDC_NEW:
        return m_pLists[0];
    case IDC_OPEN:
        return m_pLists[1];
    case IDC_HELP:
        return m_pLists[2];
    default:
        return nullptr;
    }
}

int CStartPageDialog::GetLeftColumnWidth() const
{
    const QWidget* pLeft = ::GetDlgItem(this, IDC_LEFT);
    return pLeft ? pLeft->width() : 0;
}

void CStartPageDialog::OnGalleryClick(int nTile)
{
    int nIndex = 0;
    for (const SGroup& group : m_groups) {
        for (const STile& tile : group.tiles) {
            if (nIndex++ != nTile)
                continue;
            const QString strAddress = LoadResourceString(tile.nTextId + nAddressOffset);
            if (strAddress.isEmpty())
                return;
            if (s_fnOpenAddress)
                s_fnOpenAddress(strAddress);
            else
                QDesktopServices::openUrl(strAddress.contains(QStringLiteral("://")) ? QUrl(strAddress)
                                                                                     : QUrl::fromLocalFile(strAddress));
            return;
        }
    }
}

void CStartPageDialog::OnLink()
{
    CloseStartScreen();
    SendCommand(nLinkCommand);
}

void CStartPageDialog::SendCommand(unsigned nId)
{
    QObject* pWindow =
        CBackStageListBox::s_pCommandWindow ? CBackStageListBox::s_pCommandWindow : static_cast<QObject*>(window());
    SendWindowMessage(pWindow, WM_COMMAND, MakeWParam(nId, 0), 0);
}

void CStartPageDialog::CloseStartScreen()
{
    for (QWidget* pWidget = parentWidget(); pWidget; pWidget = pWidget->parentWidget()) {
        if (auto* pView = dynamic_cast<CRibbonBackstageView*>(pWidget)) {
            pView->Close();
            return;
        }
    }
}

void CStartPageDialog::OnTimer(unsigned nId)
{
    if (nId != nFocusTimer || !isVisible())
        return;
    // The focus stays inside the page while it shows.
    QWidget* pFocus = QApplication::focusWidget();
    if (!pFocus || (pFocus != this && !isAncestorOf(pFocus)))
        setFocus();
}

namespace
{
// The string and the font of each drawn title place.
struct STitlePlace {
    int nId;
    unsigned nTextId;
    bool bLarge;
};
constexpr STitlePlace arrTitlePlaces[] = {
    {CStartPageDialog::IDC_TITLE_RIGHT, 31521, true},
    {CStartPageDialog::IDC_TITLE_LEFT, 31520, true},
    {CStartPageDialog::IDC_SUBTITLE, 31522, false},
};

const STitlePlace* FindTitlePlace(int nId)
{
    for (const STitlePlace& place : arrTitlePlaces) {
        if (place.nId == nId)
            return &place;
    }
    return nullptr;
}
} // namespace

bool CStartPageDialog::event(QEvent* pEvent)
{
    // A title cut short shows its whole text as the tip of its place.
    if (pEvent->type() == QEvent::ToolTip) {
        const auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        for (const STitlePlace& title : arrTitlePlaces) {
            const QWidget* pPlace = ::GetDlgItem(this, title.nId);
            if (!pPlace || !pPlace->geometry().contains(pHelp->pos()))
                continue;
            const QString strText = LoadResourceString(title.nTextId);
            if (GetShownText(title.nId) != strText) {
                QToolTip::showText(pHelp->globalPos(), strText, this, pPlace->geometry());
                return true;
            }
        }
        QToolTip::hideText();
        pEvent->ignore();
        return true;
    }
    return DispatchWindowEvent(pEvent) || QWidget::event(pEvent);
}

void CStartPageDialog::keyPressEvent(QKeyEvent* pEvent)
{
    // Escape leaves the start screen open.
    if (pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

void CStartPageDialog::showEvent(QShowEvent* pEvent)
{
    Create();
    QWidget::showEvent(pEvent);
}

void CStartPageDialog::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    if (m_sizeTemplate.isEmpty())
        return;
    // Growth as the page's layout asks; a page smaller than its template shrinks the same
    // controls, none below a small size, so that nothing is cut off at the right or bottom.
    const QSize sizeGrowth(width() - m_sizeTemplate.width(), height() - m_sizeTemplate.height());
    constexpr int nMinSize = 40;
    for (const SPlace& place : m_places) {
        QRect rect = place.rect;
        rect.translate(int(sizeGrowth.width() * place.fMoveX), int(sizeGrowth.height() * place.fMoveY));
        rect.setWidth(qMax(nMinSize, rect.width() + int(sizeGrowth.width() * place.fGrowX)));
        rect.setHeight(
            qMax(qMin(nMinSize, place.rect.height()), rect.height() + int(sizeGrowth.height() * place.fGrowY)));
        place.pWidget->setGeometry(rect);
    }
}

QString CStartPageDialog::GetShownText(int nId) const
{
    const STitlePlace* pTitle = FindTitlePlace(nId);
    const QWidget* pPlace = ::GetDlgItem(this, nId);
    if (!pTitle || !pPlace)
        return QString();
    return QFontMetrics(pTitle->bLarge ? m_fontTitle : font())
        .elidedText(LoadResourceString(pTitle->nTextId), Qt::ElideRight, pPlace->width());
}

void CStartPageDialog::paintEvent(QPaintEvent* pEvent)
{
    QWidget::paintEvent(pEvent);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (const STitlePlace& title : arrTitlePlaces) {
        const QWidget* pPlace = ::GetDlgItem(this, title.nId);
        if (!pPlace)
            continue;
        painter.setFont(title.bLarge ? m_fontTitle : font());
        painter.drawText(pPlace->geometry(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         GetShownText(title.nId));
    }
}
