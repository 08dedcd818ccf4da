#include "controls/RibbonCustomizeQATPage.h"

#include "controls/RibbonBar.h"
#include "controls/RibbonQuickAccessToolBar.h"
#include "foundation/ResourceStrings.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CRibbonCustomizeQATPage::CRibbonCustomizeQATPage(CRibbonBar* pBar)
    : CVelmoraxPropertyPage(0, CRibbonBar::IDS_CUSTOMIZE_QAT_PAGE), m_pBar(pBar)
{
}

CRibbonCustomizeQATPage::~CRibbonCustomizeQATPage() = default;

void CRibbonCustomizeQATPage::AddCustomCategory(const QString& strCaption, const std::vector<unsigned>& listIds)
{
    m_listExtra.push_back({strCaption, listIds});
    if (m_pChooser)
        m_pChooser->SetLists(m_listExtra);
}

bool CRibbonCustomizeQATPage::OnInitDialog()
{
    m_pChooser = new CRibbonCommandListChooser(m_pBar, this);
    m_pChooser->SetLists(m_listExtra);
    m_pChooser->m_onActivated = [this](unsigned nId) { AddCommand(nId, GetSelectedIndex() + 1); };
    m_pToolBarList = new QListWidget(this);
    m_pToolBarList->setObjectName(QStringLiteral("toolBarCommands"));
    m_pToolBarList->setIconSize(QSize(16, 16));
    const auto button = [this](unsigned nTextId, const char* pName) {
        auto* pButton = new QPushButton(LoadResourceString(nTextId), this);
        pButton->setObjectName(QLatin1String(pName));
        return pButton;
    };
    m_pAdd = button(CRibbonBar::IDS_CUSTOMIZE_ADD, "add");
    m_pRemove = button(CRibbonBar::IDS_CUSTOMIZE_REMOVE, "remove");
    m_pUp = button(CRibbonBar::IDS_CUSTOMIZE_UP, "up");
    m_pDown = button(CRibbonBar::IDS_CUSTOMIZE_DOWN, "down");
    m_pReset = button(CRibbonBar::IDS_CUSTOMIZE_RESET, "reset");

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(m_pChooser, 0, 0, 3, 1);
    auto* pMiddle = new QVBoxLayout;
    pMiddle->addStretch(1);
    pMiddle->addWidget(m_pAdd);
    pMiddle->addWidget(m_pRemove);
    pMiddle->addStretch(1);
    pLayout->addLayout(pMiddle, 1, 1);
    pLayout->addWidget(new QLabel(LoadResourceString(CRibbonBar::IDS_CUSTOMIZE_QAT_LIST), this), 0, 2);
    pLayout->addWidget(m_pToolBarList, 1, 2);
    auto* pRight = new QVBoxLayout;
    pRight->addStretch(1);
    pRight->addWidget(m_pUp);
    pRight->addWidget(m_pDown);
    pRight->addStretch(1);
    pLayout->addLayout(pRight, 1, 3);
    pLayout->addWidget(m_pReset, 2, 2, Qt::AlignLeft);
    pLayout->setColumnStretch(0, 1);
    pLayout->setColumnStretch(2, 1);

    connect(m_pAdd, &QPushButton::clicked, this,
            [this] { AddCommand(m_pChooser->GetSelectedCommand(), GetSelectedIndex() + 1); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { RemoveCommand(GetSelectedIndex()); });
    connect(m_pUp, &QPushButton::clicked, this, [this] { MoveCommand(GetSelectedIndex(), GetSelectedIndex() - 1); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { MoveCommand(GetSelectedIndex(), GetSelectedIndex() + 1); });
    connect(m_pReset, &QPushButton::clicked, this, [this] { ResetToDefault(); });
    connect(m_pToolBarList, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(m_pChooser->GetCommandList(), &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });

    m_listCommands = m_pBar->GetQuickAccessToolBar()->GetCommands();
    FillToolBarList(m_listCommands.empty() ? -1 : 0);
    return CVelmoraxPropertyPage::OnInitDialog();
}

int CRibbonCustomizeQATPage::GetSelectedIndex() const
{
    return m_pToolBarList ? m_pToolBarList->currentRow() : -1;
}

void CRibbonCustomizeQATPage::SelectIndex(int nIndex)
{
    if (m_pToolBarList)
        m_pToolBarList->setCurrentRow(nIndex);
}

void CRibbonCustomizeQATPage::FillToolBarList(int nSelect)
{
    if (!m_pToolBarList)
        return;
    m_pToolBarList->clear();
    for (unsigned nId : m_listCommands)
        m_pToolBarList->addItem(new QListWidgetItem(m_pBar->GetElementIcon(m_pBar->FindOriginalByID(nId), false),
                                                    m_pBar->GetCommandText(nId)));
    m_pToolBarList->setCurrentRow(std::min(nSelect, m_pToolBarList->count() - 1));
    UpdateButtons();
}

void CRibbonCustomizeQATPage::UpdateButtons()
{
    if (!m_pAdd)
        return;
    const int nSelected = GetSelectedIndex();
    const unsigned nChosen = m_pChooser->GetSelectedCommand();
    m_pAdd->setEnabled(nChosen != 0 &&
                       std::find(m_listCommands.begin(), m_listCommands.end(), nChosen) == m_listCommands.end());
    m_pRemove->setEnabled(nSelected >= 0);
    m_pUp->setEnabled(nSelected > 0);
    m_pDown->setEnabled(nSelected >= 0 && nSelected + 1 < int(m_listCommands.size()));
}

bool CRibbonCustomizeQATPage::AddCommand(unsigned nId, int nIndex)
{
    if (nId == 0 || !m_pBar->FindByID(nId) ||
        std::find(m_listCommands.begin(), m_listCommands.end(), nId) != m_listCommands.end())
        return false;
    if (nIndex < 0 || nIndex > int(m_listCommands.size()))
        nIndex = int(m_listCommands.size());
    m_listCommands.insert(m_listCommands.begin() + nIndex, nId);
    m_bChanged = true;
    SetModified();
    FillToolBarList(nIndex);
    return true;
}

bool CRibbonCustomizeQATPage::RemoveCommand(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(m_listCommands.size()))
        return false;
    m_listCommands.erase(m_listCommands.begin() + nIndex);
    m_bChanged = true;
    SetModified();
    FillToolBarList(nIndex);
    return true;
}

bool CRibbonCustomizeQATPage::MoveCommand(int nIndex, int nNewIndex)
{
    const int nCount = int(m_listCommands.size());
    if (nIndex < 0 || nIndex >= nCount || nNewIndex < 0 || nNewIndex >= nCount || nIndex == nNewIndex)
        return false;
    const unsigned nId = m_listCommands[size_t(nIndex)];
    m_listCommands.erase(m_listCommands.begin() + nIndex);
    m_listCommands.insert(m_listCommands.begin() + nNewIndex, nId);
    m_bChanged = true;
    SetModified();
    FillToolBarList(nNewIndex);
    return true;
}

void CRibbonCustomizeQATPage::ResetToDefault()
{
    m_listCommands = m_pBar->GetQuickAccessToolBar()->GetDefaultCommands();
    m_bChanged = true;
    SetModified();
    FillToolBarList(m_listCommands.empty() ? -1 : 0);
}

void CRibbonCustomizeQATPage::OnOK()
{
    if (m_bChanged)
        m_pBar->GetQuickAccessToolBar()->SetCommands(m_listCommands);
    m_bChanged = false;
    CVelmoraxPropertyPage::OnOK();
}
