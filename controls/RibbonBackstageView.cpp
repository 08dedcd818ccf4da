#include "controls/RibbonBackstageView.h"

#include "controls/RibbonBar.h"
#include "controls/RibbonRecentFilesPage.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/CommandRouter.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

CRibbonBackstageView::CRibbonBackstageView(CRibbonBar* pBar)
    : QWidget(nullptr), m_pBar(pBar), m_pColumn(new QWidget(this)), m_pColumnLayout(new QVBoxLayout(m_pColumn)),
      m_pPages(new QStackedWidget(this)), m_pGroup(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("ribbonBackstage"));
    setAutoFillBackground(true);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    // The column's ground is blue; its buttons keep the application's colours, so the ground
    // comes from a role no button paints with.
    m_pColumn->setAutoFillBackground(true);
    m_pColumn->setBackgroundRole(QPalette::AlternateBase);
    QPalette paletteColumn = m_pColumn->palette();
    paletteColumn.setColor(QPalette::AlternateBase, QColor(0x2B, 0x57, 0x9A));
    m_pColumn->setPalette(paletteColumn);
    m_pColumn->setFixedWidth(180);
    m_pColumnLayout->setContentsMargins(0, 8, 0, 8);
    m_pColumnLayout->setSpacing(0);
    auto* pBack = new QToolButton(m_pColumn);
    pBack->setObjectName(QStringLiteral("back"));
    pBack->setArrowType(Qt::LeftArrow);
    pBack->setAutoRaise(true);
    pBack->setToolTip(LoadResourceString(CRibbonBar::IDS_BACKSTAGE_BACK));
    connect(pBack, &QToolButton::clicked, this, [this] { Close(); });
    m_pColumnLayout->addWidget(pBack);
    m_pColumnLayout->addSpacing(8);
    m_pColumnLayout->addStretch(1);
    pLayout->addWidget(m_pColumn);
    pLayout->addWidget(m_pPages, 1);
    m_pGroup->setExclusive(true);
    hide();
}

QFont CRibbonBackstageView::GetHeadingFont(const QFont& fontPage)
{
    QFont fontHeading = fontPage;
    if (fontHeading.pointSizeF() > 0)
        fontHeading.setPointSizeF(fontHeading.pointSizeF() * 1.25);
    else
        fontHeading.setPixelSize(qRound(fontHeading.pixelSize() * 1.25));
    fontHeading.setBold(true);
    return fontHeading;
}

CRibbonBackstageView::~CRibbonBackstageView()
{
    if (QWidget* pWindow = parentWidget())
        pWindow->removeEventFilter(this);
}

CRibbonElement* CRibbonBackstageView::AddItem(std::unique_ptr<CRibbonElement> pElement)
{
    pElement->SetBackstageItem(true);
    pElement->SetOwner(m_pBar, nullptr, nullptr);
    const int nItem = int(m_items.size());
    auto* pButton = new QToolButton(m_pColumn);
    pButton->setText(pElement->GetText());
    pButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pButton->setAutoRaise(true);
    pButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pButton->setMinimumHeight(32);
    SetCommandId(pButton, pElement->GetId());
    const bool bPage = pElement->GetId() == 0;
    pButton->setCheckable(bPage);
    if (bPage)
        m_pGroup->addButton(pButton);
    else
        pElement->TrackBackstageButton(pButton);
    connect(pButton, &QToolButton::clicked, this, [this, nItem] { OnItemClicked(nItem); });
    // Items go above the stretch at the end of the column.
    m_pColumnLayout->insertWidget(m_pColumnLayout->count() - 1, pButton);
    CRibbonElement* pRaw = pElement.get();
    SItem item;
    item.pElement = std::move(pElement);
    item.pButton = pButton;
    m_items.push_back(std::move(item));
    return pRaw;
}

CRibbonElement* CRibbonBackstageView::AddCommand(unsigned nId, const QString& strLabel)
{
    return AddItem(std::make_unique<CRibbonElement>(CRibbonElement::kindButton, nId, strLabel));
}

CRibbonElement* CRibbonBackstageView::AddView(const QString& strLabel, unsigned nTemplateId,
                                              const QString& strClassName, CRibbonElement::FFormFactory factory)
{
    auto pElement = std::make_unique<CRibbonElement>(CRibbonElement::kindButton, 0, strLabel);
    if (factory) {
        auto pForm = std::make_unique<CRibbonElement>(CRibbonElement::kindBackstageForm, 0);
        pForm->SetForm(nTemplateId, strClassName, std::move(factory));
        pElement->AddSubItem(std::move(pForm));
    }
    return AddItem(std::move(pElement));
}

CRibbonElement* CRibbonBackstageView::AddRecentView(const QString& strLabel, CRecentFileAndURLList* pList,
                                                    unsigned nFlags)
{
    CRibbonElement* pElement = AddView(strLabel);
    m_items.back().pRecentList = pList;
    m_items.back().nRecentFlags = nFlags | kRecentFiles;
    return pElement;
}

CRibbonElement* CRibbonBackstageView::GetItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetItemCount() ? m_items[size_t(nIndex)].pElement.get() : nullptr;
}

void CRibbonBackstageView::SetStartPage(const QString& strName, unsigned nTemplateId, const QString& strClassName,
                                        CRibbonElement::FFormFactory factory)
{
    m_pStartPage = std::make_unique<CRibbonElement>(CRibbonElement::kindBackstageForm, 0, strName);
    m_pStartPage->SetForm(nTemplateId, strClassName, std::move(factory));
}

void CRibbonBackstageView::ShowStartPage()
{
    if (!m_pStartPage)
        return;
    if (!m_pStartWidget) {
        m_pStartWidget = m_pStartPage->CreateForm(m_pPages);
        if (!m_pStartWidget)
            m_pStartWidget = new QLabel(m_pStartPage->GetText(), m_pPages);
        m_pPages->addWidget(m_pStartWidget);
    }
    Open(-2);
    m_pPages->setCurrentWidget(m_pStartWidget);
    if (QAbstractButton* pChecked = m_pGroup->checkedButton()) {
        m_pGroup->setExclusive(false);
        pChecked->setChecked(false);
        m_pGroup->setExclusive(true);
    }
}

QWidget* CRibbonBackstageView::GetPageWidget(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return nullptr;
    SItem& item = m_items[size_t(nItem)];
    if (item.pElement->GetId() != 0)
        return nullptr;
    if (!item.pPage) {
        if (item.nRecentFlags) {
            auto* pRecent = new CRibbonRecentFilesPage(m_pBar, item.pRecentList, item.nRecentFlags, m_pPages);
            pRecent->m_onOpenFile = [this](const QString& strPath) {
                if (m_onOpenRecentFile)
                    m_onOpenRecentFile(strPath);
            };
            item.pPage = pRecent;
        } else if (CRibbonElement* pForm = item.pElement->GetSubItem(0))
            item.pPage = pForm->CreateForm(m_pPages);
        if (!item.pPage)
            item.pPage = new QWidget(m_pPages);
        m_pPages->addWidget(item.pPage);
    }
    return item.pPage;
}

QWidget* CRibbonBackstageView::GetCurrentPage() const
{
    return m_pPages->currentWidget();
}

void CRibbonBackstageView::FitToWindow()
{
    QWidget* pWindow = m_pBar->window();
    if (parentWidget() != pWindow) {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        setParent(pWindow);
        pWindow->installEventFilter(this);
    }
    setGeometry(pWindow->rect());
}

void CRibbonBackstageView::Open(int nItem)
{
    FitToWindow();
    if (nItem == -1) {
        for (int i = 0; i < GetItemCount() && nItem == -1; ++i) {
            if (m_items[size_t(i)].pElement->GetId() == 0)
                nItem = i;
        }
    }
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    if (nItem >= 0)
        OnItemClicked(nItem);
}

void CRibbonBackstageView::Close()
{
    hide();
}

void CRibbonBackstageView::OnItemClicked(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return;
    SItem& item = m_items[size_t(nItem)];
    if (item.pElement->GetId() != 0) {
        Close();
        item.pElement->NotifyCommand();
        return;
    }
    if (QWidget* pPage = GetPageWidget(nItem)) {
        m_pPages->setCurrentWidget(pPage);
        item.pButton->setChecked(true);
        m_nCurrent = nItem;
    }
}

bool CRibbonBackstageView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Also while the window itself is not shown yet (the start page opens before it is).
    if (pWatched == parentWidget() && pEvent->type() == QEvent::Resize && !isHidden())
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(pWatched, pEvent);
}

void CRibbonBackstageView::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}
