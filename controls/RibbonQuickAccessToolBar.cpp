#include "controls/RibbonQuickAccessToolBar.h"

#include "controls/RibbonBar.h"
#include "foundation/ResourceStrings.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

CRibbonQuickAccessToolBar::CRibbonQuickAccessToolBar(CRibbonBar* pBar, QWidget* pParent)
    : QWidget(pParent), m_pBar(pBar), m_pLayout(new QHBoxLayout(this)), m_pCustomizeButton(new QToolButton(this))
{
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pCustomizeButton->setArrowType(Qt::DownArrow);
    m_pCustomizeButton->setAutoRaise(true);
    m_pCustomizeButton->setToolTip(LoadResourceString(CRibbonBar::IDS_QAT_CUSTOMIZE_MENU));
    m_pCustomizeButton->setPopupMode(QToolButton::InstantPopup);
    auto* pMenu = new QMenu(m_pCustomizeButton);
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] {
        pMenu->clear();
        FillCustomizeMenu(pMenu);
    });
    m_pCustomizeButton->setMenu(pMenu);
    m_pLayout->addWidget(m_pCustomizeButton);
}

CRibbonQuickAccessToolBar::~CRibbonQuickAccessToolBar() = default;

void CRibbonQuickAccessToolBar::SetDefaultState(const std::vector<SItem>& listItems)
{
    m_listDefault = listItems;
    if (!m_bCustomized) {
        m_listItems = listItems;
        Rebuild();
    }
}

std::vector<unsigned> CRibbonQuickAccessToolBar::GetCommands() const
{
    std::vector<unsigned> listIds;
    for (const SItem& item : m_listItems) {
        if (item.bShown)
            listIds.push_back(item.nId);
    }
    return listIds;
}

bool CRibbonQuickAccessToolBar::Add(unsigned nId)
{
    if (nId == 0 || !m_pBar->FindByID(nId))
        return false;
    auto it =
        std::find_if(m_listItems.begin(), m_listItems.end(), [nId](const SItem& item) { return item.nId == nId; });
    if (it != m_listItems.end()) {
        if (it->bShown)
            return false;
        it->bShown = true;
    } else {
        m_listItems.push_back({nId, true});
    }
    Changed();
    return true;
}

bool CRibbonQuickAccessToolBar::Remove(unsigned nId)
{
    auto it = std::find_if(m_listItems.begin(), m_listItems.end(),
                           [nId](const SItem& item) { return item.nId == nId && item.bShown; });
    if (it == m_listItems.end())
        return false;
    // A command of the default state stays in the list (the toolbar's menu offers it with an
    // empty tick); one the user added goes.
    const bool bDefault =
        std::any_of(m_listDefault.begin(), m_listDefault.end(), [nId](const SItem& item) { return item.nId == nId; });
    if (bDefault)
        it->bShown = false;
    else
        m_listItems.erase(it);
    Changed();
    return true;
}

bool CRibbonQuickAccessToolBar::Move(unsigned nId, int nNewIndex)
{
    std::vector<unsigned> listShown = GetCommands();
    const auto itShown = std::find(listShown.begin(), listShown.end(), nId);
    if (itShown == listShown.end())
        return false;
    listShown.erase(itShown);
    const int nIndex = std::clamp(nNewIndex, 0, int(listShown.size()));
    listShown.insert(listShown.begin() + nIndex, nId);
    // The shown commands take the shown places in their new order; hidden ones keep theirs.
    size_t nNext = 0;
    for (SItem& item : m_listItems) {
        if (item.bShown)
            item.nId = listShown[nNext++];
    }
    Changed();
    return true;
}

void CRibbonQuickAccessToolBar::ResetToDefault()
{
    m_listItems = m_listDefault;
    m_bCustomized = false;
    Rebuild();
}

std::vector<unsigned> CRibbonQuickAccessToolBar::GetDefaultCommands() const
{
    std::vector<unsigned> listIds;
    for (const SItem& item : m_listDefault) {
        if (item.bShown)
            listIds.push_back(item.nId);
    }
    return listIds;
}

void CRibbonQuickAccessToolBar::SetCommands(const std::vector<unsigned>& listIds)
{
    std::vector<SItem> listItems;
    const auto holds = [&listItems](unsigned nId) {
        return std::any_of(listItems.begin(), listItems.end(), [nId](const SItem& item) { return item.nId == nId; });
    };
    for (unsigned nId : listIds) {
        if (nId != 0 && !holds(nId) && m_pBar->FindByID(nId))
            listItems.push_back({nId, true});
    }
    std::vector<unsigned> listShown;
    for (const SItem& item : listItems)
        listShown.push_back(item.nId);
    if (listShown == GetDefaultCommands()) {
        ResetToDefault();
        return;
    }
    for (const SItem& item : m_listDefault) {
        if (!holds(item.nId))
            listItems.push_back({item.nId, false});
    }
    m_listItems = std::move(listItems);
    Changed();
}

QString CRibbonQuickAccessToolBar::SaveText() const
{
    QStringList listParts;
    for (const SItem& item : m_listItems)
        listParts.append(QStringLiteral("%1:%2").arg(item.nId).arg(item.bShown ? 1 : 0));
    return listParts.join(u',');
}

bool CRibbonQuickAccessToolBar::LoadText(const QString& strText)
{
    std::vector<SItem> listItems;
    for (const QString& strPart : strText.split(u',', Qt::SkipEmptyParts)) {
        const QStringList listFields = strPart.split(u':');
        bool bIdOk = false;
        bool bShownOk = false;
        const unsigned nId = listFields.value(0).trimmed().toUInt(&bIdOk);
        const int nShown = listFields.value(1).trimmed().toInt(&bShownOk);
        if (listFields.size() != 2 || !bIdOk || !bShownOk || nId == 0 || (nShown != 0 && nShown != 1))
            continue;
        if (std::any_of(listItems.begin(), listItems.end(), [nId](const SItem& item) { return item.nId == nId; }))
            continue;
        listItems.push_back({nId, nShown == 1});
    }
    if (listItems.empty())
        return false;
    m_listItems = std::move(listItems);
    m_bCustomized = true;
    Rebuild();
    return true;
}

void CRibbonQuickAccessToolBar::Changed()
{
    m_bCustomized = true;
    Rebuild();
}

void CRibbonQuickAccessToolBar::Rebuild()
{
    for (auto& [nId, pButton] : m_buttons) {
        pButton->hide();
        pButton->deleteLater();
    }
    m_buttons.clear();
    int nPos = 0;
    for (const SItem& item : m_listItems) {
        if (!item.bShown)
            continue;
        CRibbonElement* pElement = m_pBar->FindByID(item.nId);
        if (!pElement)
            continue; // a command of another version's ribbon: kept in the list, not shown
        auto* pButton = qobject_cast<QToolButton*>(pElement->CreateWidget(this, true));
        if (!pButton)
            continue;
        m_pLayout->insertWidget(nPos++, pButton);
        m_buttons.emplace_back(item.nId, pButton);
    }
}

QToolButton* CRibbonQuickAccessToolBar::GetButton(unsigned nId) const
{
    for (const auto& [nButtonId, pButton] : m_buttons) {
        if (nButtonId == nId)
            return pButton;
    }
    return nullptr;
}

void CRibbonQuickAccessToolBar::FillCustomizeMenu(QMenu* pMenu)
{
    const QString strTitle = LoadResourceString(CRibbonBar::IDS_QAT_CUSTOMIZE_MENU);
    pMenu->addSection(strTitle);
    // The style sizes a section by its items only, so a title longer than they are was cut:
    // the menu is made wide enough for it, with the items' text inset on both sides.
    const QFontMetrics metrics(pMenu->font());
    const int nInset = pMenu->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, pMenu) +
                       pMenu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, pMenu) + metrics.height() * 2;
    pMenu->setMinimumWidth(metrics.horizontalAdvance(strTitle) + 2 * nInset);
    for (const SItem& itemDefault : m_listDefault) {
        const unsigned nId = itemDefault.nId;
        CRibbonElement* pElement = m_pBar->FindByID(nId);
        if (!pElement)
            continue;
        QAction* pAction = pMenu->addAction(pElement->GetToolTipText());
        pAction->setCheckable(true);
        const auto it =
            std::find_if(m_listItems.begin(), m_listItems.end(), [nId](const SItem& item) { return item.nId == nId; });
        pAction->setChecked(it != m_listItems.end() && it->bShown);
        connect(pAction, &QAction::triggered, this, [this, nId](bool bChecked) {
            if (bChecked)
                Add(nId);
            else
                Remove(nId);
        });
    }
    pMenu->addSeparator();
    connect(pMenu->addAction(LoadResourceString(CRibbonBar::IDS_QAT_MORE_COMMANDS)), &QAction::triggered, this,
            [this] { m_pBar->RequestCustomize(false); });
    QAction* pMinimize = pMenu->addAction(LoadResourceString(CRibbonBar::IDS_MINIMIZE_RIBBON));
    pMinimize->setCheckable(true);
    pMinimize->setChecked(m_pBar->IsMinimized());
    connect(pMinimize, &QAction::triggered, this, [this](bool bChecked) { m_pBar->SetMinimized(bChecked); });
}
