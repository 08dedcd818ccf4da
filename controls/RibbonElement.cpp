#include "controls/RibbonElement.h"

#include "controls/RibbonBar.h"
#include "controls/RibbonCategory.h"
#include "controls/RibbonPanel.h"
#include "controls/StatusSlider.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CmdUIElement.h"
#include "platform/ui/CommandRouter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace
{
constexpr int kLargeIconSize = 32;
constexpr int kSmallIconSize = 16;

// Update-UI of a menu's actions right before it shows (submenus included).
void UpdateMenuActions(QMenu* pMenu, CCommandRouter* pRouter)
{
    if (!pRouter)
        return;
    for (QAction* pAction : pMenu->actions()) {
        if (QMenu* pSubMenu = pAction->menu()) {
            UpdateMenuActions(pSubMenu, pRouter);
            continue;
        }
        const unsigned nId = GetCommandId(pAction);
        if (nId == 0 || pAction->isSeparator())
            continue;
        CCmdUI cmdUI(nId);
        cmdUI.DoUpdate(pRouter, true);
        CCmdUIElement::CAction(pAction, nId).Apply(cmdUI);
    }
}

// The key tips of a menu item travel with its action (CRibbonKeyTips reads them).
void SetKeyTipProperties(QAction* pAction, const CRibbonElement* pItem)
{
    pAction->setProperty(CRibbonElement::kKeysProperty, pItem->GetKeys());
    pAction->setProperty(CRibbonElement::kMenuKeysProperty, pItem->GetMenuKeys());
}

void CopyMenu(const QMenu* pMenu, CRibbonElement* pTarget)
{
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->isSeparator()) {
            pTarget->AddMenuSeparator();
        } else if (QMenu* pSubMenu = pAction->menu()) {
            auto pSub = std::make_unique<CRibbonElement>(CRibbonElement::kindMenuItem, 0, pSubMenu->title());
            CopyMenu(pSubMenu, pSub.get());
            pTarget->AddSubItem(std::move(pSub));
        } else {
            CRibbonElement* pItem = pTarget->AddMenuItem(GetCommandId(pAction), pAction->text());
            if (!pAction->isEnabled())
                pItem->SetEnabled(false);
            if (pAction->isChecked())
                pItem->SetCheck(1);
        }
    }
}
} // namespace

CRibbonElement::CRibbonElement(EKind kind, unsigned nId, const QString& strText, int nSmallImage, int nLargeImage)
    : m_kind(kind), m_nId(nId), m_strText(strText), m_nSmallImage(nSmallImage), m_nLargeImage(nLargeImage)
{
}

CRibbonElement::~CRibbonElement()
{
    for (const SWidget& widget : m_widgets) {
        if (widget.pWidget)
            widget.pWidget->deleteLater();
    }
}

void CRibbonElement::SetText(const QString& strText)
{
    if (m_strText == strText)
        return;
    m_strText = strText;
    ApplyStateToAll();
}

void CRibbonElement::SetImages(int nSmallImage, int nLargeImage)
{
    m_nSmallImage = nSmallImage;
    m_nLargeImage = nLargeImage;
}

void CRibbonElement::SetToolTip(const QString& strTip, const QString& strDescription)
{
    m_strToolTip = strTip;
    m_strDescription = strDescription;
}

void CRibbonElement::SetKeys(const QString& strKeys, const QString& strMenuKeys)
{
    m_strKeys = strKeys;
    m_strMenuKeys = strMenuKeys;
}

void CRibbonElement::SetEnabled(bool bOn)
{
    if (m_bEnabled == bOn)
        return;
    m_bEnabled = bOn;
    ApplyStateToAll();
}

void CRibbonElement::SetCheck(int nCheck, bool bRadio)
{
    if (m_nCheck == nCheck && m_bRadio == bRadio)
        return;
    m_nCheck = nCheck;
    m_bRadio = bRadio;
    m_bTicked = m_bTicked || nCheck != 0;
    ApplyStateToAll();
}

void CRibbonElement::SetVisible(bool bOn)
{
    if (m_bVisible == bOn)
        return;
    m_bVisible = bOn;
    for (const SWidget& widget : m_widgets) {
        if (widget.pWidget && !widget.bQuickAccess)
            widget.pWidget->setVisible(bOn);
    }
}

CRibbonElement* CRibbonElement::AddSubItem(std::unique_ptr<CRibbonElement> pItem, int nIndex)
{
    if (!pItem)
        return nullptr;
    pItem->m_pParentElement = this;
    pItem->SetOwner(m_pBar, m_pCategory, m_pPanel);
    CRibbonElement* pRaw = pItem.get();
    if (nIndex < 0 || nIndex >= int(m_subItems.size()))
        m_subItems.push_back(std::move(pItem));
    else
        m_subItems.insert(m_subItems.begin() + nIndex, std::move(pItem));
    return pRaw;
}

CRibbonElement* CRibbonElement::AddMenuItem(unsigned nId, const QString& strText, int nSmallImage)
{
    return AddSubItem(std::make_unique<CRibbonElement>(kindMenuItem, nId, strText, nSmallImage));
}

void CRibbonElement::AddMenuSeparator()
{
    AddSubItem(std::make_unique<CRibbonElement>(kindSeparator, 0));
}

void CRibbonElement::RemoveAllSubItems()
{
    m_subItems.clear();
}

CRibbonElement* CRibbonElement::GetSubItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < int(m_subItems.size()) ? m_subItems[size_t(nIndex)].get() : nullptr;
}

void CRibbonElement::SetMenu(const QMenu* pMenu)
{
    RemoveAllSubItems();
    if (pMenu)
        CopyMenu(pMenu, this);
}

CRibbonElement* CRibbonElement::FindByID(unsigned nId)
{
    if (m_nId == nId && m_kind != kindSeparator)
        return this;
    for (const auto& pItem : m_subItems) {
        if (CRibbonElement* pFound = pItem->FindByID(nId))
            return pFound;
    }
    return nullptr;
}

void CRibbonElement::GetElementsByID(unsigned nId, QList<CRibbonElement*>& list)
{
    if (m_nId == nId && m_kind != kindSeparator)
        list.append(this);
    for (const auto& pItem : m_subItems)
        pItem->GetElementsByID(nId, list);
}

int CRibbonElement::AddItem(const QString& strText, qintptr nData)
{
    m_comboItems.push_back({strText, nData});
    for (const SWidget& widget : m_widgets) {
        if (auto* pCombo = widget.pWidget ? widget.pWidget->findChild<QComboBox*>() : nullptr)
            pCombo->addItem(strText);
    }
    return int(m_comboItems.size()) - 1;
}

void CRibbonElement::RemoveAllItems()
{
    m_comboItems.clear();
    m_nCurSel = -1;
    for (const SWidget& widget : m_widgets) {
        if (auto* pCombo = widget.pWidget ? widget.pWidget->findChild<QComboBox*>() : nullptr)
            pCombo->clear();
    }
}

QString CRibbonElement::GetItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_comboItems[size_t(nIndex)].strText : QString();
}

qintptr CRibbonElement::GetItemData(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_comboItems[size_t(nIndex)].nData : 0;
}

int CRibbonElement::FindItemByData(qintptr nData) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_comboItems[size_t(i)].nData == nData)
            return i;
    }
    return -1;
}

bool CRibbonElement::SelectItem(int nIndex)
{
    if (nIndex < -1 || nIndex >= GetCount())
        return false;
    m_nCurSel = nIndex;
    ApplyStateToAll();
    return true;
}

void CRibbonElement::SetRange(int nMin, int nMax)
{
    m_nMin = std::min(nMin, nMax);
    m_nMax = std::max(nMin, nMax);
    m_nPos = std::clamp(m_nPos, m_nMin, m_nMax);
    ApplyStateToAll();
}

void CRibbonElement::SetPos(int nPos)
{
    m_nPos = std::clamp(nPos, m_nMin, m_nMax);
    ApplyStateToAll();
}

void CRibbonElement::SetForm(unsigned nTemplateId, const QString& strClassName, FFormFactory factory)
{
    m_nTemplateId = nTemplateId;
    m_strClassName = strClassName;
    m_formFactory = std::move(factory);
}

QWidget* CRibbonElement::CreateForm(QWidget* pParent) const
{
    return m_formFactory ? m_formFactory(pParent) : nullptr;
}

CRibbonBar* CRibbonElement::GetRibbonBar() const
{
    return m_pBar;
}

CRibbonCategory* CRibbonElement::GetParentCategory() const
{
    return m_pCategory;
}

void CRibbonElement::SetOwner(CRibbonBar* pBar, CRibbonCategory* pCategory, CRibbonPanel* pPanel)
{
    const bool bNewBar = pBar && pBar != m_pBar;
    m_pBar = pBar;
    m_pCategory = pCategory;
    m_pPanel = pPanel;
    for (const auto& pItem : m_subItems)
        pItem->SetOwner(pBar, pCategory, pPanel);
    if (bNewBar && m_kind != kindMenuItem && m_kind != kindSeparator)
        pBar->RegisterElement(this);
}

std::unique_ptr<CRibbonElement> CRibbonElement::CloneForPanel() const
{
    EKind kind = m_kind;
    if (kind == kindMenuItem)
        kind = m_subItems.empty() ? kindButton : kindDropDown;
    auto pClone = std::make_unique<CRibbonElement>(kind, m_nId, m_strText, m_nSmallImage, -1);
    pClone->m_strToolTip = m_strToolTip;
    pClone->m_strDescription = m_strDescription;
    pClone->m_bEnabled = m_bEnabled;
    pClone->m_nCheck = m_nCheck;
    pClone->m_bRadio = m_bRadio;
    pClone->m_comboItems = m_comboItems;
    pClone->m_nCurSel = m_nCurSel;
    pClone->m_nWidth = m_nWidth;
    pClone->m_nMin = m_nMin;
    pClone->m_nMax = m_nMax;
    pClone->m_nPos = m_nPos;
    pClone->m_nPage = m_nPage;
    pClone->m_bZoomButtons = m_bZoomButtons;
    pClone->m_bBorrowedImages = true;
    for (const auto& pItem : m_subItems) {
        if (pItem->m_kind == kindSeparator) {
            pClone->AddMenuSeparator();
            continue;
        }
        std::unique_ptr<CRibbonElement> pSub = pItem->CloneForPanel();
        // Sub-items stay what they were: menu items or a group's buttons.
        pSub->m_kind = pItem->m_kind;
        pClone->AddSubItem(std::move(pSub));
    }
    return pClone;
}

bool CRibbonElement::NotifyCommand()
{
    if (!m_bEnabled || m_nId == 0 || !m_pBar)
        return false;
    return m_pBar->FireCommand(m_nId);
}

QWidget* CRibbonElement::CreateWidget(QWidget* pParent, bool bQuickAccess)
{
    QWidget* pWidget = nullptr;
    switch (m_kind) {
    case kindButton:
    case kindSplit:
    case kindDropDown:
    case kindMenuItem:
        pWidget = CreateButton(pParent, bQuickAccess);
        break;
    case kindCheckBox:
        if (bQuickAccess) {
            pWidget = CreateButton(pParent, true);
        } else {
            auto* pCheck = new QCheckBox(m_strText, pParent);
            connect(pCheck, &QCheckBox::clicked, this, [this] { NotifyCommand(); });
            pWidget = pCheck;
        }
        break;
    case kindCombo:
        pWidget = CreateCombo(pParent);
        break;
    case kindSlider:
        pWidget = CreateSlider(pParent);
        break;
    case kindGroup:
        pWidget = CreateGroup(pParent);
        break;
    case kindSeparator: {
        auto* pLine = new QFrame(pParent);
        pLine->setFrameShape(QFrame::VLine);
        pLine->setFrameShadow(QFrame::Sunken);
        pWidget = pLine;
        break;
    }
    case kindLabel:
    case kindBackstageForm:
        pWidget = new QLabel(m_strText, pParent);
        break;
    }
    SetCommandId(pWidget, m_nId);
    Track(pWidget, bQuickAccess);
    return pWidget;
}

QWidget* CRibbonElement::CreateButton(QWidget* pParent, bool bQuickAccess)
{
    auto* pButton = new QToolButton(pParent);
    pButton->setAutoRaise(true);
    const bool bLarge = !bQuickAccess && IsLarge() && !m_pParentElement;
    const QIcon icon = m_pBar ? m_pBar->GetElementIcon(this, bLarge) : QIcon();
    pButton->setIcon(icon);
    pButton->setIconSize(QSize(bLarge ? kLargeIconSize : kSmallIconSize, bLarge ? kLargeIconSize : kSmallIconSize));
    if (bQuickAccess)
        pButton->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    else if (bLarge)
        pButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    else
        pButton->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    if (bLarge)
        pButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    if (HasMenu()) {
        auto* pMenu = new QMenu(pButton);
        connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { OnMenuAboutToShow(pMenu); });
        pButton->setMenu(pMenu);
        pButton->setPopupMode(m_kind == kindSplit ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    }
    if (m_kind != kindDropDown)
        connect(pButton, &QToolButton::clicked, this, [this] { NotifyCommand(); });
    return pButton;
}

QWidget* CRibbonElement::CreateCombo(QWidget* pParent)
{
    auto* pBox = new QWidget(pParent);
    auto* pLayout = new QHBoxLayout(pBox);
    pLayout->setContentsMargins(0, 0, 0, 0);
    // The caption follows the element's text (update-UI may change it); without a text it
    // takes no room.
    auto* pLabel = new QLabel(m_strText, pBox);
    pLabel->setVisible(!m_strText.isEmpty());
    pLayout->addWidget(pLabel);
    auto* pCombo = new QComboBox(pBox);
    for (const SComboItem& item : m_comboItems)
        pCombo->addItem(item.strText);
    if (m_nWidth > 0)
        pCombo->setFixedWidth(m_nWidth);
    pLayout->addWidget(pCombo);
    connect(pCombo, &QComboBox::activated, this, [this](int nIndex) {
        m_nCurSel = nIndex;
        ApplyStateToAll();
        NotifyCommand();
    });
    return pBox;
}

QWidget* CRibbonElement::CreateSlider(QWidget* pParent)
{
    auto* pSlider = new CStatusSlider(m_nId, m_nWidth > 0 ? m_nWidth : 100, pParent);
    pSlider->SetRange(m_nMin, m_nMax);
    pSlider->SetPageSize(m_nPage);
    pSlider->SetZoomButtons(m_bZoomButtons);
    pSlider->m_onChanged = [this, pSlider](unsigned) {
        m_nPos = pSlider->GetPos();
        ApplyStateToAll();
        NotifyCommand();
    };
    return pSlider;
}

QWidget* CRibbonElement::CreateGroup(QWidget* pParent)
{
    auto* pBox = new QWidget(pParent);
    auto* pLayout = new QHBoxLayout(pBox);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    for (const auto& pItem : m_subItems)
        pLayout->addWidget(pItem->CreateWidget(pBox));
    return pBox;
}

void CRibbonElement::RefreshIcons()
{
    if (!m_pBar)
        return;
    for (const SWidget& widget : m_widgets) {
        auto* pButton = qobject_cast<QToolButton*>(widget.pWidget.data());
        if (!pButton)
            continue;
        const bool bLarge = !widget.bQuickAccess && IsLarge() && !m_pParentElement;
        const QIcon icon = m_pBar->GetElementIcon(this, bLarge);
        pButton->setIcon(icon);
        if (widget.bQuickAccess)
            pButton->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        else if (!bLarge)
            pButton->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    }
    for (const auto& pItem : m_subItems)
        pItem->RefreshIcons();
}

void CRibbonElement::Track(QWidget* pWidget, bool bQuickAccess)
{
    std::erase_if(m_widgets, [](const SWidget& widget) { return widget.pWidget.isNull(); });
    m_widgets.push_back({pWidget, bQuickAccess});
    if (!bQuickAccess && !m_bVisible)
        pWidget->setVisible(false);
    ApplyState(pWidget);
    if (m_pBar && m_kind != kindSeparator)
        m_pBar->WatchWidget(pWidget, this);
}

void CRibbonElement::TrackBackstageButton(QAbstractButton* pButton)
{
    if (!pButton)
        return;
    std::erase_if(m_widgets, [](const SWidget& widget) { return widget.pWidget.isNull(); });
    m_widgets.push_back({pButton, false});
    ApplyState(pButton);
}

void CRibbonElement::BuildPanelWidgets() const
{
    // A panel's widgets are made with its category's page.
    if (m_pPanel && !m_pPanel->AreWidgetsBuilt()) {
        if (m_pCategory)
            m_pCategory->BuildWidgets();
        m_pPanel->BuildWidgets();
    }
}

QList<QWidget*> CRibbonElement::GetWidgets() const
{
    BuildPanelWidgets();
    QList<QWidget*> list;
    for (const SWidget& widget : m_widgets) {
        if (widget.pWidget)
            list.append(widget.pWidget);
    }
    return list;
}

QWidget* CRibbonElement::GetPanelWidget() const
{
    BuildPanelWidgets();
    for (const SWidget& widget : m_widgets) {
        if (widget.pWidget && !widget.bQuickAccess)
            return widget.pWidget;
    }
    return nullptr;
}

void CRibbonElement::ApplyState(QWidget* pWidget) const
{
    if (!pWidget)
        return;
    if (pWidget->isEnabled() != m_bEnabled)
        pWidget->setEnabled(m_bEnabled);
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget)) {
        if (m_kind != kindSplit && m_kind != kindDropDown) {
            // A button once ticked stays checkable, made before the tick or after it.
            const bool bCheckable = m_kind == kindCheckBox || m_nCheck != 0 || m_bTicked || pButton->isCheckable();
            if (pButton->isCheckable() != bCheckable)
                pButton->setCheckable(bCheckable);
            if (auto* pCheck = qobject_cast<QCheckBox*>(pButton)) {
                const Qt::CheckState state =
                    m_nCheck == 2 ? Qt::PartiallyChecked : (m_nCheck == 1 ? Qt::Checked : Qt::Unchecked);
                if (pCheck->checkState() != state)
                    pCheck->setCheckState(state);
            } else if (bCheckable && pButton->isChecked() != (m_nCheck == 1)) {
                pButton->setChecked(m_nCheck == 1);
            }
        }
        if (pButton->text() != m_strText)
            pButton->setText(m_strText);
        return;
    }
    if (auto* pCombo = pWidget->findChild<QComboBox*>()) {
        if (pCombo->currentIndex() != m_nCurSel)
            pCombo->setCurrentIndex(m_nCurSel);
        if (auto* pLabel = pWidget->findChild<QLabel*>(); pLabel && pLabel->text() != m_strText) {
            pLabel->setText(m_strText);
            pLabel->setVisible(!m_strText.isEmpty());
        }
        return;
    }
    if (auto* pSlider = dynamic_cast<CStatusSlider*>(pWidget)) {
        if (pSlider->GetMin() != m_nMin || pSlider->GetMax() != m_nMax)
            pSlider->SetRange(m_nMin, m_nMax);
        if (pSlider->GetPos() != m_nPos)
            pSlider->SetPos(m_nPos);
        return;
    }
    if (auto* pLabel = qobject_cast<QLabel*>(pWidget)) {
        if (pLabel->text() != m_strText)
            pLabel->setText(m_strText);
    }
}

void CRibbonElement::ApplyStateToAll()
{
    if (m_bApplying)
        return;
    m_bApplying = true;
    for (const SWidget& widget : m_widgets)
        ApplyState(widget.pWidget);
    m_bApplying = false;
}

void CRibbonElement::OnMenuAboutToShow(QMenu* pMenu)
{
    if (m_pBar)
        m_pBar->OnBeforeShowItemMenu(this);
    pMenu->clear();
    FillMenu(pMenu);
    UpdateMenuActions(pMenu, m_pBar ? m_pBar->GetCommandRouter() : nullptr);
}

void CRibbonElement::FillMenu(QMenu* pMenu) const
{
    for (const auto& pItem : m_subItems) {
        if (pItem->m_kind == kindSeparator) {
            pMenu->addSeparator();
            continue;
        }
        const QIcon icon = m_pBar ? m_pBar->GetElementIcon(pItem.get(), false) : QIcon();
        if (pItem->GetSubItemCount() > 0) {
            QMenu* pSubMenu = pMenu->addMenu(icon, pItem->m_strText);
            pItem->FillMenu(pSubMenu);
            SetKeyTipProperties(pSubMenu->menuAction(), pItem.get());
            continue;
        }
        QAction* pAction = pMenu->addAction(icon, pItem->m_strText);
        SetKeyTipProperties(pAction, pItem.get());
        const unsigned nId = pItem->m_nId;
        SetCommandId(pAction, nId);
        pAction->setEnabled(pItem->m_bEnabled);
        if (pItem->m_nCheck != 0) {
            pAction->setCheckable(true);
            pAction->setChecked(pItem->m_nCheck == 1);
        }
        CRibbonBar* pBar = m_pBar;
        QObject::connect(pAction, &QAction::triggered, pMenu, [pBar, nId] {
            if (pBar)
                pBar->FireCommand(nId);
        });
    }
}
