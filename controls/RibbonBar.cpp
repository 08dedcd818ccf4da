#include "controls/RibbonBar.h"

#include "controls/RibbonBackstageView.h"
#include "controls/RibbonKeyTips.h"
#include "controls/RibbonPanel.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "controls/RibbonToolTip.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/CmdUIElement.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/WindowMessage.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace
{
constexpr int kPageHeight = 100;
constexpr int kCaptionRowHeight = 24;
constexpr int kContextStripHeight = 4;
// Room around a context caption in its band: 4 pixels each side, 4 more for the text's margins.
constexpr int kContextCaptionPadding = 12;
bool s_bBuildPagesWhenShown = true;

// Update-UI of one ribbon element: writes into the element, which updates its widgets.
class CRibbonCmdUIElement : public CCmdUIElement
{
public:
    explicit CRibbonCmdUIElement(CRibbonElement* pElement) : CCmdUIElement(pElement->GetId()), m_pElement(pElement) {}
    bool IsAlive() const override { return !m_pElement.isNull(); }
    const QObject* GetObject() const override { return m_pElement.data(); }

protected:
    bool IsEnabled() const override { return m_pElement->IsEnabled(); }
    void SetEnabled(bool bOn) override { m_pElement->SetEnabled(bOn); }
    int GetCheck() const override { return m_pElement->GetCheck(); }
    void SetCheck(int nCheck, bool bRadio) override { m_pElement->SetCheck(nCheck, bRadio); }
    QString GetText() const override { return m_pElement->GetText(); }
    void SetText(const QString& strText) override { m_pElement->SetText(strText); }

private:
    QPointer<CRibbonElement> m_pElement;
};

void CollectIds(CRibbonElement* pElement, std::vector<unsigned>& listIds)
{
    if (pElement->GetId() != 0 && pElement->GetKind() != CRibbonElement::kindSeparator &&
        std::find(listIds.begin(), listIds.end(), pElement->GetId()) == listIds.end())
        listIds.push_back(pElement->GetId());
    for (int i = 0; i < pElement->GetSubItemCount(); ++i)
        CollectIds(pElement->GetSubItem(i), listIds);
}

// The name in a command's string "prompt\ntooltip": the tooltip part, else the prompt; empty
// when the resource module has no string for the command.
QString CommandStringName(unsigned nId)
{
    const QString strString = nId != 0 ? LoadResourceString(nId) : QString();
    const QString strTip = strString.section(u'\n', 1, 1);
    return strTip.isEmpty() ? strString.section(u'\n', 0, 0) : strTip;
}
} // namespace

// The category tabs; context categories get their colour as a strip over the tab and a tint.
class CRibbonBar::CTabBar : public QTabBar
{
public:
    explicit CTabBar(CRibbonBar* pBar) : QTabBar(pBar), m_pBar(pBar)
    {
        setDrawBase(false);
        setExpanding(false);
        setDocumentMode(true);
        setElideMode(Qt::ElideNone);
    }

protected:
    // A group of context tabs is at least as wide as its context caption in the row above, so
    // that the caption shows whole: the last tab of the group takes what is missing.
    QSize tabSizeHint(int nIndex) const override
    {
        QSize size = QTabBar::tabSizeHint(nIndex);
        const auto& listTabs = m_pBar->m_tabCategories;
        if (nIndex < 0 || nIndex >= count() || size_t(nIndex) >= listTabs.size())
            return size;
        const unsigned nContext = listTabs[size_t(nIndex)]->GetContextId();
        if (nContext == 0 || (size_t(nIndex) + 1 < listTabs.size() && int(nIndex) + 1 < count() &&
                              listTabs[size_t(nIndex) + 1]->GetContextId() == nContext))
            return size;
        int nGroup = size.width();
        for (int i = nIndex - 1; i >= 0 && listTabs[size_t(i)]->GetContextId() == nContext; --i)
            nGroup += QTabBar::tabSizeHint(i).width();
        const int nCaption = m_pBar->fontMetrics().horizontalAdvance(listTabs[size_t(nIndex)]->GetContextName()) +
                             kContextCaptionPadding;
        if (nGroup < nCaption)
            size.rwidth() += nCaption - nGroup;
        return size;
    }

    void paintEvent(QPaintEvent* pEvent) override
    {
        QTabBar::paintEvent(pEvent);
        QPainter painter(this);
        for (int i = 0; i < count() && i < int(m_pBar->m_tabCategories.size()); ++i) {
            const CRibbonCategory* pCategory = m_pBar->m_tabCategories[size_t(i)];
            const QColor color = CRibbonCategory::ColorOf(pCategory->GetColor());
            if (!color.isValid())
                continue;
            const QRect rectTab = tabRect(i);
            QColor colorTint = color;
            colorTint.setAlpha(40);
            painter.fillRect(rectTab, colorTint);
            painter.fillRect(QRect(rectTab.left(), rectTab.top(), rectTab.width(), kContextStripHeight), color);
        }
    }

private:
    CRibbonBar* m_pBar;
};

// The row above the tabs: the Quick Access Toolbar on the left and, over each group of
// context tabs, a band in the context's colour with the context caption.
class CRibbonBar::CCaptionRow : public QWidget
{
public:
    explicit CCaptionRow(CRibbonBar* pBar) : QWidget(pBar), m_pBar(pBar) { setFixedHeight(kCaptionRowHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto& listTabs = m_pBar->m_tabCategories;
        for (size_t i = 0; i < listTabs.size();) {
            const CRibbonCategory* pCategory = listTabs[i];
            size_t nEnd = i + 1;
            while (pCategory->GetContextId() != 0 && nEnd < listTabs.size() &&
                   listTabs[nEnd]->GetContextId() == pCategory->GetContextId())
                ++nEnd;
            const QColor color = CRibbonCategory::ColorOf(pCategory->GetColor());
            if (pCategory->GetContextId() != 0 && color.isValid()) {
                const QRect rectFirst = m_pBar->GetTabRect(listTabs[i]);
                const QRect rectLast = m_pBar->GetTabRect(listTabs[nEnd - 1]);
                const QRect rectBand(QPoint(mapFrom(m_pBar, rectFirst.topLeft()).x(), 2),
                                     QPoint(mapFrom(m_pBar, rectLast.topRight()).x(), height() - 1));
                QColor colorBand = color;
                colorBand.setAlpha(70);
                painter.fillRect(rectBand, colorBand);
                painter.fillRect(QRect(rectBand.left(), rectBand.top(), rectBand.width(), 3), color);
                painter.setPen(palette().color(QPalette::WindowText));
                painter.setFont(m_pBar->font());
                painter.drawText(rectBand.adjusted(4, 2, -4, 0), Qt::AlignCenter | Qt::TextSingleLine,
                                 painter.fontMetrics().elidedText(pCategory->GetContextName(), Qt::ElideRight,
                                                                  rectBand.width() - 8));
            }
            i = nEnd;
        }
    }

private:
    CRibbonBar* m_pBar;
};

CRibbonBar::CRibbonBar(QWidget* pParent)
    : QWidget(pParent), m_pApplicationButton(new QToolButton(this)), m_pQuickAccess(nullptr),
      m_pCaptionRow(new CCaptionRow(this)), m_pTabBar(new CTabBar(this)), m_pMinimizeButton(new QToolButton(this)),
      m_pPages(new QStackedWidget(this)), m_pBackstage(nullptr), m_pKeyTips(nullptr), m_pToolTip(nullptr),
      m_bBuildPagesWhenShown(s_bBuildPagesWhenShown)
{
    setObjectName(QStringLiteral("ribbonBar"));
    SetCommandId(this, kControlId);
    m_pQuickAccess = new CRibbonQuickAccessToolBar(this, m_pCaptionRow);
    m_pBackstage = new CRibbonBackstageView(this);
    m_pKeyTips = new CRibbonKeyTips(this);
    m_pToolTip = new CRibbonToolTip;

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    auto* pCaptionLayout = new QHBoxLayout(m_pCaptionRow);
    pCaptionLayout->setContentsMargins(4, 0, 4, 0);
    pCaptionLayout->addWidget(m_pQuickAccess);
    pCaptionLayout->addStretch(1);
    pLayout->addWidget(m_pCaptionRow);

    auto* pTabRow = new QHBoxLayout;
    pTabRow->setContentsMargins(0, 0, 4, 0);
    pTabRow->setSpacing(2);
    m_pApplicationButton->setObjectName(QStringLiteral("ribbonApplicationButton"));
    m_pApplicationButton->setStyleSheet(QStringLiteral(
        "QToolButton { background: #2B579A; color: white; border: none; padding: 3px 14px; font-weight: bold; }"
        "QToolButton:hover { background: #3C6BB0; }"));
    connect(m_pApplicationButton, &QToolButton::clicked, this, [this] {
        m_pKeyTips->Hide();
        if (m_pBackstage)
            m_pBackstage->Open();
    });
    pTabRow->addWidget(m_pApplicationButton);
    pTabRow->addWidget(m_pTabBar);
    pTabRow->addStretch(1);
    m_pMinimizeButton->setObjectName(QStringLiteral("ribbonMinimizeButton"));
    m_pMinimizeButton->setAutoRaise(true);
    m_pMinimizeButton->setArrowType(Qt::UpArrow);
    m_pMinimizeButton->setToolTip(LoadResourceString(IDS_MINIMIZE_RIBBON));
    connect(m_pMinimizeButton, &QToolButton::clicked, this, [this] { SetMinimized(!m_bMinimized); });
    pTabRow->addWidget(m_pMinimizeButton);
    pLayout->addLayout(pTabRow);

    m_pPages->setFixedHeight(kPageHeight);
    m_pPages->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_pPages->setAutoFillBackground(true);
    m_pPages->setFrameShape(QFrame::StyledPanel);
    pLayout->addWidget(m_pPages);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(m_pTabBar, &QTabBar::currentChanged, this, [this](int nIndex) {
        if (m_bRebuilding || nIndex < 0 || nIndex >= int(m_tabCategories.size()))
            return;
        SetActiveCategory(m_tabCategories[size_t(nIndex)]);
    });
    connect(m_pTabBar, &QTabBar::tabBarClicked, this, [this](int nIndex) { OnTabClicked(nIndex); });
    connect(m_pTabBar, &QTabBar::tabBarDoubleClicked, this, [this](int) {
        // The tab bar reports the double click's press as a click right after: not a popup.
        m_bDoubleClicked = true;
        SetMinimized(!m_bMinimized);
    });
    SetApplicationButton(QString());
}

CRibbonBar::~CRibbonBar()
{
    // The watched widgets die after this body: their signals must not reach the map.
    for (auto it = m_watched.constBegin(); it != m_watched.constEnd(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
    m_watched.clear();
    delete m_pToolTip;
    delete m_pKeyTips;
    m_pKeyTips = nullptr;
    // The backstage view may live in the frame window: it goes with the ribbon.
    delete m_pBackstage.data();
    m_categories.clear();
}

void CRibbonBar::SetBuildPagesWhenShown(bool bWhenShown)
{
    s_bBuildPagesWhenShown = bWhenShown;
}

bool CRibbonBar::GetBuildPagesWhenShown()
{
    return s_bBuildPagesWhenShown;
}

unsigned CRibbonBar::BeforeShowItemMenuMessage()
{
    static const unsigned nMessage = RegisterWindowMessage(QStringLiteral("BCGM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU"));
    return nMessage;
}

unsigned CRibbonBar::CustomizeMessage()
{
    static const unsigned nMessage = RegisterWindowMessage(QStringLiteral("BCGM_ON_RIBBON_CUSTOMIZE"));
    return nMessage;
}

void CRibbonBar::SetCommandRouter(CCommandRouter* pRouter)
{
    m_pRouter = pRouter;
    std::erase_if(m_registered, [](const QPointer<CRibbonElement>& pElement) { return pElement.isNull(); });
    for (const QPointer<CRibbonElement>& pElement : m_registered)
        RegisterWithRouter(pElement);
}

void CRibbonBar::RegisterElement(CRibbonElement* pElement)
{
    if (!pElement || pElement->GetId() == 0)
        return;
    m_registered.emplace_back(pElement);
    RegisterWithRouter(pElement);
}

void CRibbonBar::RegisterWithRouter(CRibbonElement* pElement)
{
    if (!m_pRouter || !pElement)
        return;
    switch (pElement->GetKind()) {
    case CRibbonElement::kindSeparator:
    case CRibbonElement::kindLabel:
    case CRibbonElement::kindGroup:
    case CRibbonElement::kindMenuItem:
    case CRibbonElement::kindBackstageForm:
        return;
    default:
        break;
    }
    m_pRouter->AddElement(std::make_unique<CRibbonCmdUIElement>(pElement));
}

bool CRibbonBar::FireCommand(unsigned nId)
{
    m_pKeyTips->Hide();
    m_pToolTip->hide();
    if (m_pBackstage && m_pBackstage->IsOpen())
        m_pBackstage->Close();
    if (m_pActiveCategory)
        m_pActiveCategory->ClosePopups();
    if (m_bPagePoppedUp) {
        m_bPagePoppedUp = false;
        m_pPages->hide();
    }
    if (nId == 0 || !m_pRouter)
        return false;
    return m_pRouter->Execute(nId);
}

void CRibbonBar::SetApplicationButton(const QString& strText, const QString& strKeys)
{
    m_pApplicationButton->setText(strText.isEmpty() ? QStringLiteral("File") : strText);
    m_strApplicationKeys = strKeys;
}

CRibbonCategory* CRibbonBar::AddCategory(const QString& strName, unsigned nSmallImagesId, unsigned nLargeImagesId)
{
    m_categories.push_back(std::make_unique<CRibbonCategory>(this, strName, nSmallImagesId, nLargeImagesId));
    CRibbonCategory* pCategory = m_categories.back().get();
    AssignCustomizeKey(pCategory);
    m_pPages->addWidget(pCategory->GetPage());
    RebuildTabs();
    return pCategory;
}

CRibbonCategory* CRibbonBar::AddContextCategory(const QString& strName, const QString& strContextName,
                                                unsigned nContextId, CRibbonCategory::EColor color,
                                                unsigned nSmallImagesId, unsigned nLargeImagesId)
{
    m_categories.push_back(std::make_unique<CRibbonCategory>(this, strName, nSmallImagesId, nLargeImagesId, nContextId,
                                                             strContextName, color));
    CRibbonCategory* pCategory = m_categories.back().get();
    AssignCustomizeKey(pCategory);
    m_pPages->addWidget(pCategory->GetPage());
    return pCategory;
}

void CRibbonBar::AssignCustomizeKey(CRibbonCategory* pCategory)
{
    // "<context id>:<name>", made unique among the categories.
    const QString strBase = QStringLiteral("%1:%2").arg(pCategory->GetContextId()).arg(pCategory->GetDefaultName());
    const auto taken = [this, pCategory](const QString& strKey) {
        return std::any_of(m_categories.begin(), m_categories.end(), [&](const auto& pOther) {
            return pOther.get() != pCategory && pOther->GetCustomizeKey() == strKey;
        });
    };
    QString strKey = strBase;
    for (int n = 2; taken(strKey); ++n)
        strKey = QStringLiteral("%1#%2").arg(strBase).arg(n);
    pCategory->SetCustomizeKey(strKey, m_nCategoriesAdded++);
}

CRibbonCategory* CRibbonBar::GetCategory(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCategoryCount() ? m_categories[size_t(nIndex)].get() : nullptr;
}

bool CRibbonBar::RemoveCategory(CRibbonCategory* pCategory)
{
    const auto it = std::find_if(m_categories.begin(), m_categories.end(),
                                 [pCategory](const auto& pOwned) { return pOwned.get() == pCategory; });
    if (it == m_categories.end())
        return false;
    if (m_pActiveCategory == pCategory)
        m_pActiveCategory = nullptr;
    m_pKeyTips->Hide();
    m_pPages->removeWidget(pCategory->GetPage());
    std::unique_ptr<CRibbonCategory> pOwned = std::move(*it);
    m_categories.erase(it);
    RebuildTabs();
    pOwned.reset();
    m_pQuickAccess->Rebuild();
    return true;
}

void CRibbonBar::ShowContextCategories(unsigned nContextId, bool bShow)
{
    for (const auto& pCategory : m_categories) {
        if (pCategory->GetContextId() != 0 && pCategory->GetContextId() == nContextId)
            pCategory->SetVisible(bShow);
    }
    RebuildTabs();
}

void CRibbonBar::HideAllContextCategories()
{
    for (const auto& pCategory : m_categories) {
        if (pCategory->GetContextId() != 0)
            pCategory->SetVisible(false);
    }
    RebuildTabs();
}

bool CRibbonBar::GetContextName(unsigned nContextId, QString& strName) const
{
    const CRibbonCategory* pCategory = FindContextCategory(nContextId);
    if (!pCategory)
        return false;
    strName = pCategory->GetContextName();
    return true;
}

CRibbonCategory* CRibbonBar::FindContextCategory(unsigned nContextId) const
{
    for (const auto& pCategory : m_categories) {
        if (nContextId != 0 && pCategory->GetContextId() == nContextId)
            return pCategory.get();
    }
    return nullptr;
}

std::vector<CRibbonCategory*> CRibbonBar::GetVisibleCategories() const
{
    std::vector<CRibbonCategory*> list;
    for (const auto& pCategory : m_categories) {
        if (pCategory->GetContextId() == 0 && pCategory->IsVisible())
            list.push_back(pCategory.get());
    }
    // Context categories follow, grouped by context in the order the contexts first appear.
    std::vector<unsigned> listContexts;
    for (const auto& pCategory : m_categories) {
        const unsigned nContext = pCategory->GetContextId();
        if (nContext != 0 && std::find(listContexts.begin(), listContexts.end(), nContext) == listContexts.end())
            listContexts.push_back(nContext);
    }
    for (unsigned nContext : listContexts) {
        for (const auto& pCategory : m_categories) {
            if (pCategory->GetContextId() == nContext && pCategory->IsVisible())
                list.push_back(pCategory.get());
        }
    }
    return list;
}

bool CRibbonBar::SetActiveCategory(CRibbonCategory* pCategory)
{
    const auto it = std::find(m_tabCategories.begin(), m_tabCategories.end(), pCategory);
    if (!pCategory || it == m_tabCategories.end())
        return false;
    if (m_pActiveCategory && m_pActiveCategory != pCategory)
        m_pActiveCategory->ClosePopups();
    m_pActiveCategory = pCategory;
    // The page gets its widgets before it first shows.
    pCategory->BuildWidgets();
    m_pPages->setCurrentWidget(pCategory->GetPage());
    const int nIndex = int(it - m_tabCategories.begin());
    if (m_pTabBar->currentIndex() != nIndex) {
        m_bRebuilding = true;
        m_pTabBar->setCurrentIndex(nIndex);
        m_bRebuilding = false;
    }
    pCategory->RecalcLayout(m_pPages->width());
    return true;
}

void CRibbonBar::RefreshImages()
{
    std::erase_if(m_registered, [](const QPointer<CRibbonElement>& pElement) { return pElement.isNull(); });
    for (const auto& pCategory : m_categories) {
        for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
            CRibbonPanel* pPanel = pCategory->GetPanel(p);
            for (int e = 0; e < pPanel->GetCount(); ++e)
                pPanel->GetElement(e)->RefreshIcons();
        }
    }
    m_pQuickAccess->Rebuild();
}

void CRibbonBar::RecalcLayout()
{
    RebuildTabs();
    if (m_pActiveCategory)
        m_pActiveCategory->RecalcLayout(m_pPages->width());
    updateGeometry();
    update();
}

void CRibbonBar::RebuildTabs()
{
    m_bRebuilding = true;
    const std::vector<CRibbonCategory*> listVisible = GetVisibleCategories();
    if (listVisible != m_tabCategories) {
        while (m_pTabBar->count() > 0)
            m_pTabBar->removeTab(0);
        m_tabCategories = listVisible;
        for (CRibbonCategory* pCategory : m_tabCategories)
            m_pTabBar->addTab(pCategory->GetName());
    }
    for (int i = 0; i < int(m_tabCategories.size()); ++i) {
        if (m_pTabBar->tabText(i) != m_tabCategories[size_t(i)]->GetName())
            m_pTabBar->setTabText(i, m_tabCategories[size_t(i)]->GetName());
    }
    m_bRebuilding = false;
    CRibbonCategory* pActive = m_pActiveCategory;
    if (std::find(m_tabCategories.begin(), m_tabCategories.end(), pActive) == m_tabCategories.end())
        pActive = m_tabCategories.empty() ? nullptr : m_tabCategories.front();
    // A context category that was just shown becomes the active one, as the kit does when
    // a view shows its tools.
    if (pActive)
        SetActiveCategory(pActive);
    m_pCaptionRow->update();
    m_pTabBar->update();
}

void CRibbonBar::OnTabClicked(int nIndex)
{
    if (std::exchange(m_bDoubleClicked, false))
        return;
    if (!m_bMinimized || nIndex < 0 || nIndex >= int(m_tabCategories.size()))
        return;
    CRibbonCategory* pCategory = m_tabCategories[size_t(nIndex)];
    if (m_bPagePoppedUp && pCategory == m_pActiveCategory) {
        m_bPagePoppedUp = false;
        m_pPages->hide();
        return;
    }
    SetActiveCategory(pCategory);
    m_bPagePoppedUp = true;
    m_pPages->show();
}

QRect CRibbonBar::GetTabRect(const CRibbonCategory* pCategory) const
{
    const auto it = std::find(m_tabCategories.begin(), m_tabCategories.end(), pCategory);
    if (it == m_tabCategories.end())
        return QRect();
    const QRect rectTab = m_pTabBar->tabRect(int(it - m_tabCategories.begin()));
    return QRect(m_pTabBar->mapTo(this, rectTab.topLeft()), rectTab.size());
}

CRibbonElement* CRibbonBar::FindByID(unsigned nId, bool bVisibleOnly) const
{
    if (nId == 0)
        return nullptr;
    for (const auto& pCategory : m_categories) {
        if (bVisibleOnly && !pCategory->IsVisible())
            continue;
        if (CRibbonElement* pFound = pCategory->FindByID(nId, bVisibleOnly))
            return pFound;
    }
    for (int i = 0; m_pBackstage && i < m_pBackstage->GetItemCount() && !bVisibleOnly; ++i) {
        if (CRibbonElement* pFound = m_pBackstage->GetItem(i)->FindByID(nId))
            return pFound;
    }
    return nullptr;
}

QList<CRibbonElement*> CRibbonBar::GetElementsByID(unsigned nId) const
{
    QList<CRibbonElement*> list;
    if (nId == 0)
        return list;
    for (const auto& pCategory : m_categories)
        pCategory->GetElementsByID(nId, list);
    for (int i = 0; m_pBackstage && i < m_pBackstage->GetItemCount(); ++i)
        m_pBackstage->GetItem(i)->GetElementsByID(nId, list);
    return list;
}

std::vector<unsigned> CRibbonBar::GetAllCommandIds() const
{
    std::vector<unsigned> listIds;
    for (const auto& pCategory : m_categories) {
        for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
            CRibbonPanel* pPanel = pCategory->GetPanel(p);
            for (int e = 0; e < pPanel->GetCount(); ++e)
                CollectIds(pPanel->GetElement(e), listIds);
        }
        for (int h = 0; h < pCategory->GetHiddenCount(); ++h)
            CollectIds(pCategory->GetHidden(h), listIds);
    }
    for (const CRibbonQuickAccessToolBar::SItem& item : m_pQuickAccess->GetItems()) {
        if (std::find(listIds.begin(), listIds.end(), item.nId) == listIds.end())
            listIds.push_back(item.nId);
    }
    for (int i = 0; m_pBackstage && i < m_pBackstage->GetItemCount(); ++i)
        CollectIds(m_pBackstage->GetItem(i), listIds);
    return listIds;
}

std::vector<unsigned> CRibbonBar::GetHiddenCommandIds() const
{
    std::vector<unsigned> listIds;
    for (const auto& pCategory : m_categories) {
        for (int h = 0; h < pCategory->GetHiddenCount(); ++h)
            CollectIds(pCategory->GetHidden(h), listIds);
    }
    for (int i = 0; m_pBackstage && i < m_pBackstage->GetItemCount(); ++i)
        CollectIds(m_pBackstage->GetItem(i), listIds);
    return listIds;
}

bool CRibbonBar::SetElementKeys(unsigned nId, const QString& strKeys, const QString& strMenuKeys)
{
    const QList<CRibbonElement*> list = GetElementsByID(nId);
    for (CRibbonElement* pElement : list)
        pElement->SetKeys(strKeys, strMenuKeys);
    return !list.isEmpty();
}

void CRibbonBar::SetMinimized(bool bMinimized)
{
    m_bMinimized = bMinimized;
    m_bPagePoppedUp = false;
    m_pPages->setVisible(!bMinimized);
    m_pMinimizeButton->setArrowType(bMinimized ? Qt::DownArrow : Qt::UpArrow);
    updateGeometry();
}

void CRibbonBar::SetPinned(const QString& strPath, bool bPinned)
{
    if (strPath.isEmpty())
        return;
    if (bPinned && !m_listPinned.contains(strPath))
        m_listPinned.append(strPath);
    else if (!bPinned)
        m_listPinned.removeAll(strPath);
}

void CRibbonBar::SetToolTipWidths(int nRegular, int nLargeImage)
{
    m_nToolTipWidth = std::max(1, nRegular);
    m_nToolTipWidthLarge = std::max(1, nLargeImage);
}

void CRibbonBar::SetToolTipPictureProvider(std::function<QImage(unsigned)> provider)
{
    m_pictureProvider = std::move(provider);
}

QImage CRibbonBar::GetToolTipPicture(unsigned nId) const
{
    return m_pictureProvider && nId != 0 ? m_pictureProvider(nId) : QImage();
}

void CRibbonBar::ShowElementToolTip(CRibbonElement* pElement, const QPoint& pointGlobal)
{
    if (!pElement)
        return;
    const QImage picture = GetToolTipPicture(pElement->GetId());
    QString strTitle = pElement->GetToolTipText();
    // A command without a caption is named by its command string, as in the customisation
    // lists; a tip with nothing to show is not shown.
    if (strTitle.isEmpty())
        strTitle = CommandStringName(pElement->GetId());
    if (strTitle.isEmpty() && pElement->GetDescription().isEmpty() && picture.isNull()) {
        m_pToolTip->hide();
        return;
    }
    if (!pElement->GetKeys().isEmpty() && m_pKeyTips->IsShown())
        strTitle += QStringLiteral(" (%1)").arg(pElement->GetKeys());
    m_pToolTip->SetContent(strTitle, pElement->GetDescription(), picture, GetToolTipWidth(!picture.isNull()));
    m_pToolTip->ShowAt(pointGlobal);
}

void CRibbonBar::SaveState(QSettings& settings, const QString& strSection) const
{
    const QString strPrefix = strSection.isEmpty() ? QString() : strSection + u'/';
    if (m_pQuickAccess->IsCustomized())
        settings.setValue(strPrefix + QStringLiteral("RibbonQuickAccess"), m_pQuickAccess->SaveText());
    else
        settings.remove(strPrefix + QStringLiteral("RibbonQuickAccess"));
    if (m_bCustomized)
        settings.setValue(strPrefix + QStringLiteral("RibbonCustomization"), m_customization.SaveText());
    else
        settings.remove(strPrefix + QStringLiteral("RibbonCustomization"));
    settings.setValue(strPrefix + QStringLiteral("RibbonMinimized"), m_bMinimized ? 1 : 0);
    settings.setValue(strPrefix + QStringLiteral("RibbonPinnedFiles"), m_listPinned);
}

void CRibbonBar::LoadState(QSettings& settings, const QString& strSection)
{
    const QString strPrefix = strSection.isEmpty() ? QString() : strSection + u'/';
    const QVariant quickAccess = settings.value(strPrefix + QStringLiteral("RibbonQuickAccess"));
    if (quickAccess.isValid())
        m_pQuickAccess->LoadText(quickAccess.toString());
    const QVariant customization = settings.value(strPrefix + QStringLiteral("RibbonCustomization"));
    CRibbonCustomization saved;
    if (customization.isValid() && saved.LoadText(customization.toString())) {
        m_customization = saved;
        m_bCustomized = true;
        ApplyCustomization();
    }
    bool bOk = false;
    const int nMinimized = settings.value(strPrefix + QStringLiteral("RibbonMinimized")).toInt(&bOk);
    if (bOk && (nMinimized == 0 || nMinimized == 1))
        SetMinimized(nMinimized == 1);
    const QVariant pinned = settings.value(strPrefix + QStringLiteral("RibbonPinnedFiles"));
    if (pinned.isValid()) {
        QStringList listPinned;
        for (const QString& strPath : pinned.toStringList()) {
            if (!strPath.isEmpty() && !listPinned.contains(strPath))
                listPinned.append(strPath);
        }
        m_listPinned = listPinned;
    }
}

void CRibbonBar::OnBeforeShowItemMenu(CRibbonElement* pElement)
{
    if (m_pNotifyWindow && pElement)
        SendWindowMessage(m_pNotifyWindow, BeforeShowItemMenuMessage(), 0, qintptr(pElement));
}

void CRibbonBar::RequestCustomize(bool bRibbon)
{
    if (m_pNotifyWindow)
        SendWindowMessage(m_pNotifyWindow, CustomizeMessage(), bRibbon ? 1 : 0, 0);
}

QIcon CRibbonBar::GetElementIcon(const CRibbonElement* pElement, bool bLarge) const
{
    if (pElement && pElement->HasBorrowedImages()) {
        const CRibbonElement* pOriginal = FindOriginalByID(pElement->GetId());
        return pOriginal && pOriginal != pElement ? GetElementIcon(pOriginal, false) : QIcon();
    }
    CRibbonCategory* pCategory = pElement ? pElement->GetParentCategory() : nullptr;
    if (!pCategory)
        return QIcon();
    if (bLarge && pElement->GetLargeImage() >= 0) {
        const QIcon icon = pCategory->GetLargeImages().ExtractIcon(pElement->GetLargeImage());
        if (!icon.isNull())
            return icon;
    }
    return pElement->GetSmallImage() >= 0 ? pCategory->GetSmallImages().ExtractIcon(pElement->GetSmallImage())
                                          : QIcon();
}

void CRibbonBar::WatchWidget(QWidget* pWidget, CRibbonElement* pElement)
{
    if (!pWidget || m_watched.contains(pWidget))
        return;
    m_watched.insert(pWidget, pElement);
    pWidget->installEventFilter(this);
    connect(pWidget, &QObject::destroyed, this, [this](QObject* pObject) { m_watched.remove(pObject); });
}

void CRibbonBar::ShowElementMenu(CRibbonElement* pElement, const QPoint& pointGlobal)
{
    auto* pMenu = new QMenu(this);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    const unsigned nId = pElement ? pElement->GetId() : 0;
    const std::vector<unsigned> listQuick = m_pQuickAccess->GetCommands();
    const bool bOnToolBar = std::find(listQuick.begin(), listQuick.end(), nId) != listQuick.end();
    if (nId != 0 && pElement->GetKind() != CRibbonElement::kindMenuItem) {
        if (bOnToolBar) {
            connect(pMenu->addAction(LoadResourceString(IDS_QAT_REMOVE)), &QAction::triggered, this,
                    [this, nId] { m_pQuickAccess->Remove(nId); });
        } else {
            connect(pMenu->addAction(LoadResourceString(IDS_QAT_ADD)), &QAction::triggered, this,
                    [this, nId] { m_pQuickAccess->Add(nId); });
        }
        pMenu->addSeparator();
    }
    connect(pMenu->addAction(LoadResourceString(IDS_CUSTOMIZE_QAT)), &QAction::triggered, this,
            [this] { RequestCustomize(false); });
    connect(pMenu->addAction(LoadResourceString(IDS_CUSTOMIZE_RIBBON)), &QAction::triggered, this,
            [this] { RequestCustomize(true); });
    pMenu->addSeparator();
    QAction* pMinimize = pMenu->addAction(LoadResourceString(IDS_MINIMIZE_RIBBON));
    pMinimize->setCheckable(true);
    pMinimize->setChecked(m_bMinimized);
    connect(pMinimize, &QAction::triggered, this, [this](bool bChecked) { SetMinimized(bChecked); });
    // popup(), not exec(): no nested loop.
    pMenu->popup(pointGlobal);
}

bool CRibbonBar::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const auto it = m_watched.constFind(pWatched);
    if (it != m_watched.constEnd() && it.value()) {
        CRibbonElement* pElement = it.value();
        switch (pEvent->type()) {
        case QEvent::ToolTip:
            ShowElementToolTip(pElement, static_cast<QHelpEvent*>(pEvent)->globalPos());
            return true;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            m_pToolTip->hide();
            break;
        case QEvent::ContextMenu:
            ShowElementMenu(pElement, static_cast<QContextMenuEvent*>(pEvent)->globalPos());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CRibbonBar::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    m_pCaptionRow->update();
}

QTabBar* CRibbonBar::GetTabBar() const
{
    return m_pTabBar;
}

CRibbonBackstageView* CRibbonBar::GetBackstageView() const
{
    return m_pBackstage;
}

CRibbonCustomization CRibbonBar::GetCustomization() const
{
    CRibbonCustomization customization;
    for (const auto& pCategory : m_categories) {
        CRibbonCustomization::SCategory category;
        category.strKey = pCategory->GetCustomizeKey();
        category.strDefaultName = pCategory->GetDefaultName();
        category.strName = pCategory->GetName() == category.strDefaultName ? QString() : pCategory->GetName();
        category.bShown = pCategory->IsShownByUser();
        category.bContext = pCategory->GetContextId() != 0;
        for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
            const CRibbonPanel* pPanel = pCategory->GetPanel(p);
            CRibbonCustomization::SPanel panel;
            panel.strKey = pPanel->GetCustomizeKey();
            panel.strDefaultName = pPanel->GetDefaultCaption();
            panel.strName = pPanel->GetCaption() == panel.strDefaultName ? QString() : pPanel->GetCaption();
            panel.bShown = pPanel->IsShownByUser();
            panel.bCustom = pPanel->IsCustom();
            for (int e = 0; panel.bCustom && e < pPanel->GetCount(); ++e)
                panel.listCommands.push_back(pPanel->GetElement(e)->GetId());
            category.panels.push_back(std::move(panel));
        }
        customization.GetCategories().push_back(std::move(category));
    }
    return customization;
}

CRibbonCustomization CRibbonBar::GetDefaultCustomization() const
{
    std::vector<CRibbonCategory*> listCategories;
    for (const auto& pCategory : m_categories)
        listCategories.push_back(pCategory.get());
    std::sort(listCategories.begin(), listCategories.end(), [](const CRibbonCategory* pA, const CRibbonCategory* pB) {
        return pA->GetDefaultOrder() < pB->GetDefaultOrder();
    });
    CRibbonCustomization customization;
    for (const CRibbonCategory* pCategory : listCategories) {
        CRibbonCustomization::SCategory category;
        category.strKey = pCategory->GetCustomizeKey();
        category.strDefaultName = pCategory->GetDefaultName();
        category.bContext = pCategory->GetContextId() != 0;
        std::vector<const CRibbonPanel*> listPanels;
        for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
            if (!pCategory->GetPanel(p)->IsCustom())
                listPanels.push_back(pCategory->GetPanel(p));
        }
        std::sort(listPanels.begin(), listPanels.end(), [](const CRibbonPanel* pA, const CRibbonPanel* pB) {
            return pA->GetDefaultOrder() < pB->GetDefaultOrder();
        });
        for (const CRibbonPanel* pPanel : listPanels) {
            CRibbonCustomization::SPanel panel;
            panel.strKey = pPanel->GetCustomizeKey();
            panel.strDefaultName = pPanel->GetDefaultCaption();
            category.panels.push_back(std::move(panel));
        }
        customization.GetCategories().push_back(std::move(category));
    }
    return customization;
}

bool CRibbonBar::IsCustomized() const
{
    if (!m_bCustomized)
        return false;
    const CRibbonCustomization defaults = GetDefaultCustomization();
    return !(CRibbonCustomization::Merge(defaults, m_customization) == defaults);
}

void CRibbonBar::SetCustomization(const CRibbonCustomization& customization)
{
    const CRibbonCustomization defaults = GetDefaultCustomization();
    m_customization = CRibbonCustomization::Merge(defaults, customization);
    m_bCustomized = !(m_customization == defaults);
    ApplyCustomization();
}

void CRibbonBar::ResetCustomization()
{
    m_customization = CRibbonCustomization();
    m_bCustomized = false;
    ApplyCustomization();
}

void CRibbonBar::ApplyCustomization()
{
    // Tips and popups may point at panels that go.
    m_pKeyTips->Hide();
    const CRibbonCustomization layout = CRibbonCustomization::Merge(GetDefaultCustomization(), m_customization);
    // Categories in the layout's order first, then each takes its part of the layout.
    std::vector<std::pair<CRibbonCategory*, const CRibbonCustomization::SCategory*>> listApply;
    std::vector<std::unique_ptr<CRibbonCategory>> listOrdered;
    for (const CRibbonCustomization::SCategory& category : layout.GetCategories()) {
        const auto it = std::find_if(m_categories.begin(), m_categories.end(), [&category](const auto& pCategory) {
            return pCategory && pCategory->GetCustomizeKey() == category.strKey;
        });
        if (it == m_categories.end())
            continue;
        listApply.emplace_back(it->get(), &category);
        listOrdered.push_back(std::move(*it));
    }
    for (auto& pCategory : m_categories) {
        if (pCategory)
            listOrdered.push_back(std::move(pCategory));
    }
    m_categories = std::move(listOrdered);
    for (const auto& [pCategory, pLayout] : listApply)
        ApplyToCategory(pCategory, *pLayout);
    RecalcLayout();
    // Copies on removed user's panels took their toolbar buttons with them.
    m_pQuickAccess->Rebuild();
}

void CRibbonBar::ApplyToCategory(CRibbonCategory* pCategory, const CRibbonCustomization::SCategory& layout)
{
    pCategory->ClosePopups();
    pCategory->SetName(layout.GetDisplayName());
    pCategory->SetShownByUser(layout.bShown);
    // The user's panels are made again from the layout.
    for (int p = pCategory->GetPanelCount() - 1; p >= 0; --p) {
        if (pCategory->GetPanel(p)->IsCustom())
            pCategory->RemovePanel(pCategory->GetPanel(p));
    }
    std::vector<CRibbonPanel*> listOrder;
    for (const CRibbonCustomization::SPanel& panel : layout.panels) {
        CRibbonPanel* pPanel = nullptr;
        if (panel.bCustom) {
            pPanel = pCategory->AddCustomPanel(panel.strKey, panel.GetDisplayName());
            for (unsigned nId : panel.listCommands) {
                const CRibbonElement* pOriginal = FindOriginalByID(nId);
                if (pOriginal)
                    pPanel->Add(pOriginal->CloneForPanel());
            }
        } else {
            pPanel = pCategory->FindPanelByKey(panel.strKey);
            if (!pPanel)
                continue;
            pPanel->SetCaption(panel.GetDisplayName());
        }
        pPanel->SetShownByUser(panel.bShown);
        listOrder.push_back(pPanel);
    }
    for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
        if (std::find(listOrder.begin(), listOrder.end(), pCategory->GetPanel(p)) == listOrder.end())
            listOrder.push_back(pCategory->GetPanel(p));
    }
    pCategory->SetPanelOrder(listOrder);
}

CRibbonElement* CRibbonBar::FindOriginalByID(unsigned nId) const
{
    for (CRibbonElement* pElement : GetElementsByID(nId)) {
        const CRibbonPanel* pPanel = pElement->GetParentPanel();
        if (!pPanel || !pPanel->IsCustom())
            return pElement;
    }
    return nullptr;
}

QString CRibbonBar::GetCommandText(unsigned nId) const
{
    if (const CRibbonElement* pElement = FindOriginalByID(nId)) {
        QString strText = pElement->GetText();
        if (strText.isEmpty())
            strText = pElement->GetToolTipText();
        strText.remove(u'&');
        if (!strText.isEmpty())
            return strText;
    }
    const QString strName = CommandStringName(nId);
    return strName.isEmpty() ? QString::number(nId) : strName;
}
