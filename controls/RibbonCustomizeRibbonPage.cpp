#include "controls/RibbonCustomizeRibbonPage.h"

#include "controls/RibbonBar.h"
#include "foundation/ResourceStrings.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
constexpr int kCategoryRole = Qt::UserRole + 1;
constexpr int kPanelRole = Qt::UserRole + 2;
constexpr int kCommandRole = Qt::UserRole + 3;

QTreeWidgetItem* MakeItem(const QString& strText, int nCategory, int nPanel, int nCommand)
{
    auto* pItem = new QTreeWidgetItem(QStringList{strText});
    pItem->setData(0, kCategoryRole, nCategory);
    pItem->setData(0, kPanelRole, nPanel);
    pItem->setData(0, kCommandRole, nCommand);
    return pItem;
}
} // namespace

CRibbonCustomizeRibbonPage::CRibbonCustomizeRibbonPage(CRibbonBar* pBar)
    : CVelmoraxPropertyPage(0, CRibbonBar::IDS_CUSTOMIZE_RIBBON_PAGE), m_pBar(pBar)
{
}

CRibbonCustomizeRibbonPage::~CRibbonCustomizeRibbonPage() = default;

void CRibbonCustomizeRibbonPage::AddCustomCategory(const QString& strCaption, const std::vector<unsigned>& listIds)
{
    m_listExtra.push_back({strCaption, listIds});
    if (m_pChooser)
        m_pChooser->SetLists(m_listExtra);
}

bool CRibbonCustomizeRibbonPage::OnInitDialog()
{
    m_pChooser = new CRibbonCommandListChooser(m_pBar, this);
    m_pChooser->SetLists(m_listExtra);
    m_pChooser->m_onActivated = [this](unsigned) { AddChosenCommand(); };
    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("ribbonTree"));
    m_pTree->setColumnCount(2);
    m_pTree->setHeaderHidden(true);
    m_pTree->setIconSize(QSize(16, 16));
    m_pTree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_pTree->header()->setStretchLastSection(false);
    m_pTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pTree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    const auto button = [this](unsigned nTextId, const char* pName) {
        auto* pButton = new QPushButton(LoadResourceString(nTextId), this);
        pButton->setObjectName(QLatin1String(pName));
        return pButton;
    };
    m_pAdd = button(CRibbonBar::IDS_CUSTOMIZE_ADD, "add");
    m_pRemove = button(CRibbonBar::IDS_CUSTOMIZE_REMOVE, "remove");
    m_pUp = button(CRibbonBar::IDS_CUSTOMIZE_UP, "up");
    m_pDown = button(CRibbonBar::IDS_CUSTOMIZE_DOWN, "down");
    m_pNewPanel = button(CRibbonBar::IDS_CUSTOMIZE_NEW_PANEL, "newPanel");
    m_pRename = button(CRibbonBar::IDS_CUSTOMIZE_RENAME, "rename");
    m_pReset = button(CRibbonBar::IDS_CUSTOMIZE_RESET, "reset");

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(m_pChooser, 0, 0, 3, 1);
    auto* pMiddle = new QVBoxLayout;
    pMiddle->addStretch(1);
    pMiddle->addWidget(m_pAdd);
    pMiddle->addWidget(m_pRemove);
    pMiddle->addStretch(1);
    pLayout->addLayout(pMiddle, 1, 1);
    pLayout->addWidget(new QLabel(LoadResourceString(CRibbonBar::IDS_CUSTOMIZE_RIBBON_LIST), this), 0, 2);
    pLayout->addWidget(m_pTree, 1, 2);
    auto* pRight = new QVBoxLayout;
    pRight->addStretch(1);
    pRight->addWidget(m_pUp);
    pRight->addWidget(m_pDown);
    pRight->addStretch(1);
    pLayout->addLayout(pRight, 1, 3);
    auto* pBottom = new QHBoxLayout;
    pBottom->addWidget(m_pNewPanel);
    pBottom->addWidget(m_pRename);
    pBottom->addStretch(1);
    pBottom->addWidget(m_pReset);
    pLayout->addLayout(pBottom, 2, 2);
    pLayout->setColumnStretch(0, 1);
    pLayout->setColumnStretch(2, 1);

    connect(m_pAdd, &QPushButton::clicked, this, [this] { AddChosenCommand(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(m_pUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(m_pNewPanel, &QPushButton::clicked, this, [this] { AddPanel(); });
    connect(m_pRename, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* pItem = m_pTree->currentItem();
        if (pItem && (pItem->flags() & Qt::ItemIsEditable))
            m_pTree->editItem(pItem, 0);
    });
    connect(m_pReset, &QPushButton::clicked, this, [this] { ResetToDefault(); });
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(m_pTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* pItem) { OnItemChanged(pItem); });
    connect(m_pChooser->GetCommandList(), &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });

    m_layout = m_pBar->GetCustomization();
    FillTree();
    Select(0);
    return CVelmoraxPropertyPage::OnInitDialog();
}

QString CRibbonCustomizeRibbonPage::ContextNameOf(const QString& strCategoryKey) const
{
    for (int c = 0; c < m_pBar->GetCategoryCount(); ++c) {
        const CRibbonCategory* pCategory = m_pBar->GetCategory(c);
        if (pCategory->GetCustomizeKey() == strCategoryKey)
            return pCategory->GetContextId() != 0 ? pCategory->GetContextName() : QString();
    }
    return QString();
}

void CRibbonCustomizeRibbonPage::FillTree()
{
    if (!m_pTree)
        return;
    int nCategory = -1;
    int nPanel = -1;
    int nCommand = -1;
    GetSelection(nCategory, nPanel, nCommand);
    m_bFilling = true;
    m_pTree->clear();
    const Qt::ItemFlags flagsEditable =
        Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
    for (int c = 0; c < m_layout.GetCategoryCount(); ++c) {
        const CRibbonCustomization::SCategory& category = m_layout.GetCategories()[size_t(c)];
        QTreeWidgetItem* pCategoryItem = MakeItem(category.GetDisplayName(), c, -1, -1);
        pCategoryItem->setFlags(flagsEditable);
        pCategoryItem->setCheckState(0, category.bShown ? Qt::Checked : Qt::Unchecked);
        const QString strContext = ContextNameOf(category.strKey);
        if (!strContext.isEmpty())
            pCategoryItem->setText(1, strContext);
        m_pTree->addTopLevelItem(pCategoryItem);
        for (int p = 0; p < int(category.panels.size()); ++p) {
            const CRibbonCustomization::SPanel& panel = category.panels[size_t(p)];
            QTreeWidgetItem* pPanelItem = MakeItem(panel.GetDisplayName(), c, p, -1);
            pPanelItem->setFlags(flagsEditable);
            pPanelItem->setCheckState(0, panel.bShown ? Qt::Checked : Qt::Unchecked);
            if (panel.bCustom)
                pPanelItem->setText(1, LoadResourceString(CRibbonBar::IDS_CUSTOMIZE_CUSTOM_SUFFIX));
            pCategoryItem->addChild(pPanelItem);
            for (int i = 0; i < int(panel.listCommands.size()); ++i) {
                const unsigned nId = panel.listCommands[size_t(i)];
                QTreeWidgetItem* pCommandItem = MakeItem(m_pBar->GetCommandText(nId), c, p, i);
                pCommandItem->setIcon(0, m_pBar->GetElementIcon(m_pBar->FindOriginalByID(nId), false));
                pCommandItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                pPanelItem->addChild(pCommandItem);
            }
            pPanelItem->setExpanded(true);
        }
    }
    m_bFilling = false;
    if (nCategory >= 0 && !Select(nCategory, nPanel, nCommand) && !Select(nCategory, nPanel))
        Select(nCategory);
    UpdateButtons();
}

QTreeWidgetItem* CRibbonCustomizeRibbonPage::FindItem(int nCategory, int nPanel, int nCommand) const
{
    if (!m_pTree)
        return nullptr;
    QTreeWidgetItem* pItem = m_pTree->topLevelItem(nCategory);
    if (pItem && nPanel >= 0)
        pItem = nPanel < pItem->childCount() ? pItem->child(nPanel) : nullptr;
    if (pItem && nPanel >= 0 && nCommand >= 0)
        pItem = nCommand < pItem->childCount() ? pItem->child(nCommand) : nullptr;
    return nCategory >= 0 ? pItem : nullptr;
}

bool CRibbonCustomizeRibbonPage::Select(int nCategory, int nPanel, int nCommand)
{
    QTreeWidgetItem* pItem = FindItem(nCategory, nPanel, nCommand);
    if (!pItem)
        return false;
    m_pTree->setCurrentItem(pItem);
    return true;
}

void CRibbonCustomizeRibbonPage::GetSelection(int& nCategory, int& nPanel, int& nCommand) const
{
    nCategory = nPanel = nCommand = -1;
    const QTreeWidgetItem* pItem = m_pTree ? m_pTree->currentItem() : nullptr;
    if (!pItem)
        return;
    nCategory = pItem->data(0, kCategoryRole).toInt();
    nPanel = pItem->data(0, kPanelRole).toInt();
    nCommand = pItem->data(0, kCommandRole).toInt();
}

void CRibbonCustomizeRibbonPage::Changed()
{
    m_bChanged = true;
    SetModified();
}

void CRibbonCustomizeRibbonPage::UpdateButtons()
{
    if (!m_pAdd)
        return;
    int nCategory = -1;
    int nPanel = -1;
    int nCommand = -1;
    GetSelection(nCategory, nPanel, nCommand);
    const CRibbonCustomization::SPanel* pPanel = m_layout.GetPanel(nCategory, nPanel);
    const bool bCustom = pPanel && pPanel->bCustom;
    int nCount = m_layout.GetCategoryCount();
    int nIndex = nCategory;
    if (nCommand >= 0 && pPanel) {
        nCount = int(pPanel->listCommands.size());
        nIndex = nCommand;
    } else if (nPanel >= 0) {
        nCount = m_layout.GetPanelCount(nCategory);
        nIndex = nPanel;
    }
    m_pAdd->setEnabled(bCustom && m_pChooser->GetSelectedCommand() != 0);
    m_pRemove->setEnabled(bCustom);
    m_pUp->setEnabled(nIndex > 0);
    m_pDown->setEnabled(nIndex >= 0 && nIndex + 1 < nCount);
    m_pNewPanel->setEnabled(nCategory >= 0);
    m_pRename->setEnabled(nCategory >= 0 && nCommand < 0);
}

void CRibbonCustomizeRibbonPage::OnItemChanged(QTreeWidgetItem* pItem)
{
    if (m_bFilling || !pItem)
        return;
    const int nCategory = pItem->data(0, kCategoryRole).toInt();
    const int nPanel = pItem->data(0, kPanelRole).toInt();
    if (pItem->data(0, kCommandRole).toInt() >= 0)
        return;
    const bool bChecked = pItem->checkState(0) == Qt::Checked;
    bool bChanged = false;
    QString strShown;
    if (nPanel < 0) {
        const CRibbonCustomization::SCategory* pCategory = m_layout.GetCategory(nCategory);
        if (!pCategory)
            return;
        if (pCategory->bShown != bChecked)
            bChanged = m_layout.ShowCategory(nCategory, bChecked);
        if (pItem->text(0) != pCategory->GetDisplayName())
            bChanged = m_layout.RenameCategory(nCategory, pItem->text(0)) || bChanged;
        strShown = m_layout.GetCategory(nCategory)->GetDisplayName();
    } else {
        const CRibbonCustomization::SPanel* pPanel = m_layout.GetPanel(nCategory, nPanel);
        if (!pPanel)
            return;
        if (pPanel->bShown != bChecked)
            bChanged = m_layout.ShowPanel(nCategory, nPanel, bChecked);
        if (pItem->text(0) != pPanel->GetDisplayName())
            bChanged = m_layout.RenamePanel(nCategory, nPanel, pItem->text(0)) || bChanged;
        strShown = m_layout.GetPanel(nCategory, nPanel)->GetDisplayName();
    }
    // An empty name gave the default back: the item shows it (in place, the item is the
    // sender).
    if (pItem->text(0) != strShown) {
        m_bFilling = true;
        pItem->setText(0, strShown);
        m_bFilling = false;
    }
    if (bChanged)
        Changed();
}

bool CRibbonCustomizeRibbonPage::MoveSelected(int nStep)
{
    int nCategory = -1;
    int nPanel = -1;
    int nCommand = -1;
    GetSelection(nCategory, nPanel, nCommand);
    bool bMoved = false;
    if (nCommand >= 0) {
        bMoved = m_layout.MoveCommand(nCategory, nPanel, nCommand, nCommand + nStep);
        nCommand += nStep;
    } else if (nPanel >= 0) {
        bMoved = m_layout.MovePanel(nCategory, nPanel, nPanel + nStep);
        nPanel += nStep;
    } else if (nCategory >= 0) {
        bMoved = m_layout.MoveCategory(nCategory, nCategory + nStep);
        nCategory += nStep;
    }
    if (!bMoved || nStep == 0)
        return false;
    Changed();
    FillTree();
    Select(nCategory, nPanel, nCommand);
    return true;
}

bool CRibbonCustomizeRibbonPage::ShowSelected(bool bShow)
{
    int nCategory = -1;
    int nPanel = -1;
    int nCommand = -1;
    GetSelection(nCategory, nPanel, nCommand);
    QTreeWidgetItem* pItem = FindItem(nCategory, nPanel);
    if (!pItem || nCommand >= 0)
        return false;
    const Qt::CheckState state = bShow ? Qt::Checked : Qt::Unchecked;
    if (pItem->checkState(0) == state)
        return false;
    pItem->setCheckState(0, state); // OnItemChanged takes it into the layout
    return true;
}

bool CRibbonCustomizeRibbonPage::RenameSelected(const QString& strName)
{
    int nCategory = -1;
    int nPanel = -1;
    int nCommand = -1;
    GetSelection(nCategory, nPanel, nCommand);
    QTreeWidgetItem* pItem = FindItem(nCategory, nPanel);
    if (!pItem || nCommand >= 0)
        return false;
    const CRibbonCustomization before = m_layout;
    pItem->setText(0, strName); // as the in-place editor does
    return !(before == m_layout);
}

bool CRibbonCustomizeRibbonPage::AddPanel()
{
    int nCategory = -1;
    int nPanel = -1;
    int nCommand = -1;
    GetSelection(nCategory, nPanel, nCommand);
    const int nNew = m_layout.AddCustomPanel(nCategory, LoadResourceString(CRibbonBar::IDS_CUSTOMIZE_PANEL_NAME),
                                             nPanel >= 0 ? nPanel + 1 : -1);
    if (nNew < 0)
        return false;
    Changed();
    FillTree();
    Select(nCategory, nNew);
    return true;
}

bool CRibbonCustomizeRibbonPage::AddChosenCommand()
{
    int nCategory = -1;
    int nPanel = -1;
    int nCommand = -1;
    GetSelection(nCategory, nPanel, nCommand);
    const unsigned nId = m_pChooser ? m_pChooser->GetSelectedCommand() : 0;
    if (nId == 0 || !m_pBar->FindOriginalByID(nId))
        return false;
    const int nAt = nCommand >= 0 ? nCommand + 1 : -1;
    if (!m_layout.AddCommand(nCategory, nPanel, nId, nAt))
        return false;
    Changed();
    FillTree();
    Select(nCategory, nPanel, nAt >= 0 ? nAt : int(m_layout.GetPanel(nCategory, nPanel)->listCommands.size()) - 1);
    return true;
}

bool CRibbonCustomizeRibbonPage::RemoveSelected()
{
    int nCategory = -1;
    int nPanel = -1;
    int nCommand = -1;
    GetSelection(nCategory, nPanel, nCommand);
    if (nCommand >= 0) {
        if (!m_layout.RemoveCommand(nCategory, nPanel, nCommand))
            return false;
        Changed();
        FillTree();
        if (!Select(nCategory, nPanel, nCommand) && !Select(nCategory, nPanel, nCommand - 1))
            Select(nCategory, nPanel);
        return true;
    }
    if (!m_layout.RemovePanel(nCategory, nPanel))
        return false;
    Changed();
    FillTree();
    if (!Select(nCategory, nPanel) && !Select(nCategory, nPanel - 1))
        Select(nCategory);
    return true;
}

void CRibbonCustomizeRibbonPage::ResetToDefault()
{
    m_layout = m_pBar->GetDefaultCustomization();
    Changed();
    FillTree();
}

void CRibbonCustomizeRibbonPage::OnOK()
{
    if (m_bChanged)
        m_pBar->SetCustomization(m_layout);
    m_bChanged = false;
    CVelmoraxPropertyPage::OnOK();
}
