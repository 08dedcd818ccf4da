#include "controls/RibbonCommandListChooser.h"

#include "controls/RibbonBar.h"
#include "controls/RibbonPanel.h"
#include "foundation/ResourceStrings.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
constexpr int kIdRole = Qt::UserRole + 1;

void CollectCommands(const CRibbonElement* pElement, std::vector<unsigned>& listIds)
{
    if (pElement->GetKind() == CRibbonElement::kindGroup) {
        for (int i = 0; i < pElement->GetSubItemCount(); ++i)
            CollectCommands(pElement->GetSubItem(i), listIds);
        return;
    }
    const unsigned nId = pElement->GetId();
    if (nId == 0 || pElement->GetKind() == CRibbonElement::kindSeparator ||
        pElement->GetKind() == CRibbonElement::kindLabel)
        return;
    if (std::find(listIds.begin(), listIds.end(), nId) == listIds.end())
        listIds.push_back(nId);
}
} // namespace

CRibbonCommandListChooser::CRibbonCommandListChooser(CRibbonBar* pBar, QWidget* pParent)
    : QWidget(pParent), m_pBar(pBar), m_pListBox(new QComboBox(this)), m_pCommands(new QListWidget(this))
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(new QLabel(LoadResourceString(CRibbonBar::IDS_CHOOSE_COMMANDS), this));
    pLayout->addWidget(m_pListBox);
    pLayout->addWidget(m_pCommands, 1);
    m_pListBox->setObjectName(QStringLiteral("commandLists"));
    m_pCommands->setObjectName(QStringLiteral("commands"));
    m_pCommands->setIconSize(QSize(16, 16));
    connect(m_pListBox, &QComboBox::currentIndexChanged, this, [this](int nIndex) {
        if (nIndex != m_nSelected)
            SelectList(nIndex);
    });
    connect(m_pCommands, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* pItem) {
        if (m_onActivated && pItem)
            m_onActivated(pItem->data(kIdRole).toUInt());
    });
}

CRibbonCommandListChooser::~CRibbonCommandListChooser() = default;

void CRibbonCommandListChooser::SetLists(const std::vector<SList>& listExtra)
{
    m_lists = listExtra;
    for (int c = 0; c < m_pBar->GetCategoryCount(); ++c) {
        const CRibbonCategory* pCategory = m_pBar->GetCategory(c);
        SList list;
        list.strCaption = pCategory->GetName();
        if (pCategory->GetContextId() != 0)
            list.strCaption = FormatResourceString(CRibbonBar::IDS_CUSTOMIZE_CONTEXT_CATEGORY,
                                                   pCategory->GetContextName(), pCategory->GetName());
        for (int p = 0; p < pCategory->GetPanelCount(); ++p) {
            const CRibbonPanel* pPanel = pCategory->GetPanel(p);
            for (int e = 0; !pPanel->IsCustom() && e < pPanel->GetCount(); ++e)
                CollectCommands(pPanel->GetElement(e), list.listIds);
        }
        m_lists.push_back(std::move(list));
    }
    m_nSelected = -1;
    {
        const QSignalBlocker blocker(m_pListBox);
        m_pListBox->clear();
        for (const SList& list : m_lists)
            m_pListBox->addItem(list.strCaption);
    }
    SelectList(m_lists.empty() ? -1 : 0);
}

QString CRibbonCommandListChooser::GetListCaption(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetListCount() ? m_lists[size_t(nIndex)].strCaption : QString();
}

void CRibbonCommandListChooser::SelectList(int nIndex)
{
    if (nIndex < -1 || nIndex >= GetListCount())
        return;
    m_nSelected = nIndex;
    if (m_pListBox->currentIndex() != nIndex) {
        const QSignalBlocker blocker(m_pListBox);
        m_pListBox->setCurrentIndex(nIndex);
    }
    FillCommands();
}

void CRibbonCommandListChooser::FillCommands()
{
    m_pCommands->clear();
    if (m_nSelected < 0)
        return;
    for (unsigned nId : m_lists[size_t(m_nSelected)].listIds) {
        const CRibbonElement* pElement = m_pBar->FindOriginalByID(nId);
        if (!pElement)
            continue;
        auto* pItem = new QListWidgetItem(m_pBar->GetElementIcon(pElement, false), m_pBar->GetCommandText(nId));
        pItem->setData(kIdRole, nId);
        m_pCommands->addItem(pItem);
    }
    if (m_pCommands->count() > 0)
        m_pCommands->setCurrentRow(0);
}

std::vector<unsigned> CRibbonCommandListChooser::GetShownCommands() const
{
    std::vector<unsigned> listIds;
    for (int i = 0; i < m_pCommands->count(); ++i)
        listIds.push_back(m_pCommands->item(i)->data(kIdRole).toUInt());
    return listIds;
}

bool CRibbonCommandListChooser::SelectCommand(unsigned nId)
{
    for (int i = 0; i < m_pCommands->count(); ++i) {
        if (m_pCommands->item(i)->data(kIdRole).toUInt() == nId) {
            m_pCommands->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

unsigned CRibbonCommandListChooser::GetSelectedCommand() const
{
    const QListWidgetItem* pItem = m_pCommands->currentItem();
    return pItem ? pItem->data(kIdRole).toUInt() : 0;
}
