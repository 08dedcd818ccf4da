#include "dialogs/NormalizePage.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "dialogs/CompareDialog.h"
#include "dialogs/NormalizeSheet.h"
#include "foundation/ResourceStrings.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
constexpr unsigned nIdsColumnId = 64102;
constexpr unsigned nIdsColumnCode = 64103;
constexpr unsigned nIdsColumnProject = 64104;
constexpr unsigned nIdsColumnTarget = 64105;
constexpr unsigned nIdsAddToPool = 64109;
constexpr unsigned nIdsPageText = 64111;
constexpr unsigned nIdsTargetText = 64112;
} // namespace

CNormalizePage::CNormalizePage(int nList, CNormalizeMapping& mapping, CResourceReference& pool,
                               CResourceReference& projectPool)
    : CVelmoraxPropertyPage(0), m_nList(nList), m_mapping(mapping), m_pool(pool), m_projectPool(projectPool)
{
    setWindowTitle(CCompareDialog::GetListTitle(nList));
}

CNormalizePage::~CNormalizePage() = default;

QString CNormalizePage::GetTargetText(int nTarget) const
{
    if (nTarget == CNormalizeMapping::nAddToPool)
        return LoadResourceString(nIdsAddToPool);
    const auto it = std::find_if(m_listRecords.cbegin(), m_listRecords.cend(),
                                 [nTarget](const CNormalizeMapping::SRecord& record) { return record.nId == nTarget; });
    return it == m_listRecords.cend() ? QString() : CNormalizeMapping::GetRecordText(*it);
}

int CNormalizePage::GetTargetIndex(int nTarget) const
{
    return m_pTarget ? m_pTarget->findData(nTarget) : -1;
}

bool CNormalizePage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    m_listRecords = CNormalizeMapping::GetRecords(m_nList, m_pool);
    auto* pLayout = new QVBoxLayout(this);
    auto* pText = new QLabel(LoadResourceString(nIdsPageText), this);
    pText->setWordWrap(true);
    pText->setProperty("ctrlId", int(IDC_TEXT));
    pLayout->addWidget(pText);
    m_pList = new QTreeWidget(this);
    m_pList->setProperty("ctrlId", int(IDC_LIST));
    m_pList->setRootIsDecorated(false);
    m_pList->setColumnCount(nColumnCount);
    m_pList->setHeaderLabels({LoadResourceString(nIdsColumnId), LoadResourceString(nIdsColumnCode),
                              LoadResourceString(nIdsColumnProject), LoadResourceString(nIdsColumnTarget)});
    QList<int> listIds = m_mapping.m_mapTargets[m_nList].keys();
    std::sort(listIds.begin(), listIds.end());
    for (int nId : listIds) {
        auto* pItem = new QTreeWidgetItem(m_pList);
        pItem->setText(nColumnId, QString::number(nId));
        pItem->setData(nColumnId, Qt::UserRole, nId);
        pItem->setTextAlignment(nColumnId, Qt::AlignRight | Qt::AlignVCenter);
        pItem->setText(nColumnCode, CNormalizeMapping::GetRecordCode(m_nList, m_projectPool, nId));
        pItem->setText(nColumnProject, CNormalizeMapping::GetRecordName(m_nList, m_projectPool, nId));
        pItem->setText(nColumnTarget, GetTargetText(m_mapping.m_mapTargets[m_nList].value(nId)));
    }
    for (int nColumn = 0; nColumn < nColumnCount; ++nColumn)
        m_pList->resizeColumnToContents(nColumn);
    pLayout->addWidget(m_pList, 1);
    auto* pTargetText = new QLabel(LoadResourceString(nIdsTargetText), this);
    pTargetText->setProperty("ctrlId", int(IDC_TARGET_TEXT));
    pLayout->addWidget(pTargetText);
    m_pTarget = new QComboBox(this);
    m_pTarget->setProperty("ctrlId", int(IDC_TARGET));
    m_pTarget->addItem(GetTargetText(CNormalizeMapping::nAddToPool), CNormalizeMapping::nAddToPool);
    for (const CNormalizeMapping::SRecord& record : m_listRecords)
        m_pTarget->addItem(GetTargetText(record.nId), record.nId);
    pLayout->addWidget(m_pTarget);
    connect(m_pList, &QTreeWidget::currentItemChanged, this, [this] { OnSelectRow(); });
    connect(m_pTarget, &QComboBox::currentIndexChanged, this, [this](int nIndex) { OnChangeTarget(nIndex); });
    if (m_pList->topLevelItemCount() > 0)
        m_pList->setCurrentItem(m_pList->topLevelItem(0));
    OnSelectRow();
    return true;
}

void CNormalizePage::OnSelectRow()
{
    const QTreeWidgetItem* pItem = m_pList ? m_pList->currentItem() : nullptr;
    m_bFilling = true;
    if (m_pTarget) {
        m_pTarget->setEnabled(pItem != nullptr);
        if (pItem) {
            const int nId = pItem->data(nColumnId, Qt::UserRole).toInt();
            m_pTarget->setCurrentIndex(GetTargetIndex(m_mapping.m_mapTargets[m_nList].value(nId)));
        }
    }
    m_bFilling = false;
}

void CNormalizePage::OnChangeTarget(int nIndex)
{
    if (m_bFilling || !m_pList || !m_pTarget || nIndex < 0 || !m_pList->currentItem())
        return;
    SetTarget(m_pList->indexOfTopLevelItem(m_pList->currentItem()), m_pTarget->itemData(nIndex).toInt());
}

void CNormalizePage::SetTarget(int nRow, int nTarget)
{
    QTreeWidgetItem* pItem = m_pList ? m_pList->topLevelItem(nRow) : nullptr;
    if (!pItem)
        return;
    const int nId = pItem->data(nColumnId, Qt::UserRole).toInt();
    m_mapping.m_mapTargets[m_nList].insert(nId, nTarget);
    pItem->setText(nColumnTarget, GetTargetText(nTarget));
    if (pItem == m_pList->currentItem())
        OnSelectRow();
}

bool CNormalizePage::OnSetActive()
{
    if (CVelmoraxPropertySheet* pSheet = GetSheet()) {
        const int nIndex = pSheet->GetPageIndex(this);
        const bool bLast = nIndex == pSheet->GetPageCount() - 1;
        pSheet->ShowButtons(CVelmoraxPropertySheet::kButtonBack |
                            (bLast ? CVelmoraxPropertySheet::kButtonFinish : CVelmoraxPropertySheet::kButtonNext));
        pSheet->SetWizardButtons((nIndex > 0 ? CVelmoraxPropertySheet::kButtonBack : 0u) |
                                 CVelmoraxPropertySheet::kButtonNext | CVelmoraxPropertySheet::kButtonFinish);
    }
    return CVelmoraxPropertyPage::OnSetActive();
}

bool CNormalizePage::OnWizardFinish()
{
    if (auto* pSheet = dynamic_cast<CNormalizeSheet*>(GetSheet()))
        pSheet->ApplyMapping();
    return true;
}
