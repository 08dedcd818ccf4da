#include "dialogs/CompareDialog.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "dialogs/NormalizeMapping.h"
#include "foundation/ResourceStrings.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace
{
// Page titles by list: the kinds 0-8, then the calendars.
constexpr unsigned arrListTitles[CNormalizeMapping::nListCount] = {23160, 23170, 23110, 23120, 23100,
                                                                   23105, 23195, 23196, 23197, 23030};
constexpr unsigned nIdsColumnId = 64102;
constexpr unsigned nIdsColumnCode = 64103;
constexpr unsigned nIdsColumnProject = 64104;
constexpr unsigned nIdsColumnPool = 64105;
constexpr unsigned nIdsColumnState = 64106;
constexpr unsigned nIdsDataDiffer = 64107;
constexpr unsigned nIdsMissing = 64108;
constexpr unsigned nIdsOtherGroup = 64113;
} // namespace

CCompareDialog::CCompareDialog(CResourceReference& pool, CPack* pMainPack, CListDiffId (&arrLists)[10],
                               QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent), m_pool(pool), m_pMainPack(pMainPack), m_arrLists(arrLists)
{
}

CCompareDialog::~CCompareDialog() = default;

QString CCompareDialog::GetListTitle(int nList)
{
    return nList >= 0 && nList < CNormalizeMapping::nListCount ? LoadResourceString(arrListTitles[nList]) : QString();
}

QTabWidget* CCompareDialog::GetPages() const
{
    return qobject_cast<QTabWidget*>(GetDlgItem(IDC_PAGES));
}

QTreeWidget* CCompareDialog::GetPageList(int nPage) const
{
    QTabWidget* pPages = GetPages();
    return pPages ? qobject_cast<QTreeWidget*>(pPages->widget(nPage)) : nullptr;
}

void CCompareDialog::FillPage(int nList, QTreeWidget* pList)
{
    pList->setRootIsDecorated(false);
    pList->setColumnCount(nColumnCount);
    pList->setHeaderLabels({LoadResourceString(nIdsColumnId), LoadResourceString(nIdsColumnCode),
                            LoadResourceString(nIdsColumnProject), LoadResourceString(nIdsColumnPool),
                            LoadResourceString(nIdsColumnState)});
    CResourceReference* pProjectPool = m_pMainPack ? m_pMainPack->GetReference() : nullptr;
    for (int nId : m_arrLists[nList]) {
        auto* pItem = new QTreeWidgetItem(pList);
        pItem->setText(nColumnId, QString::number(nId));
        pItem->setData(nColumnId, Qt::UserRole, nId);
        pItem->setTextAlignment(nColumnId, Qt::AlignRight | Qt::AlignVCenter);
        const QString strProject =
            pProjectPool ? CNormalizeMapping::GetRecordName(nList, *pProjectPool, nId) : QString();
        pItem->setText(nColumnCode,
                       pProjectPool ? CNormalizeMapping::GetRecordCode(nList, *pProjectPool, nId) : QString());
        pItem->setText(nColumnProject, strProject);
        const bool bInPool = nList == CNormalizeMapping::nCalendarList ? !m_pool.GetNodeCalendar(nId).IsNull()
                                                                       : !m_pool.GetNodeResource(nList, nId).IsNull();
        const QString strPool = bInPool ? CNormalizeMapping::GetRecordName(nList, m_pool, nId) : QString();
        pItem->setText(nColumnPool, strPool);
        unsigned nState = nIdsDataDiffer;
        if (!bInPool)
            nState = nIdsMissing;
        else if (pProjectPool && nList != CNormalizeMapping::nCalendarList &&
                 CNormalizeMapping::ProposeTarget(nList, m_pool, *pProjectPool, nId) != nId)
            nState = nIdsOtherGroup;
        pItem->setText(nColumnState, LoadResourceString(nState));
    }
    for (int nColumn = 0; nColumn < nColumnCount; ++nColumn)
        pList->resizeColumnToContents(nColumn);
}

bool CCompareDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    QTabWidget* pPages = GetPages();
    if (!pPages)
        return false;
    m_listPages.clear();
    for (int nList = 0; nList < CNormalizeMapping::nListCount; ++nList) {
        if (m_arrLists[nList].m_nState == 0 && m_arrLists[nList].isEmpty())
            continue;
        auto* pList = new QTreeWidget(pPages);
        FillPage(nList, pList);
        pPages->addTab(pList, GetListTitle(nList));
        m_listPages.append(nList);
    }
    const int arrRadios[] = {IDC_CONNECT, IDC_BY_CODE, IDC_NORMALIZE};
    for (int i = 0; i < 3; ++i) {
        if (auto* pRadio = qobject_cast<QRadioButton*>(GetDlgItem(arrRadios[i])))
            pRadio->setChecked(i == std::clamp(m_nResult, 0, 2));
    }
    SetAnchor(IDC_TEXT, 0, 0, 1, 0);
    SetAnchor(IDC_PAGES, 0, 0, 1, 1);
    for (int nId : arrRadios)
        SetAnchor(nId, 0, 1, 1, 1);
    SetAnchor(IDC_CONNECT_TEXT, 0, 1, 1, 1);
    SetAnchor(1, 1, 1, 1, 1);
    SetAnchor(2, 1, 1, 1, 1);
    return true;
}

void CCompareDialog::OnOK()
{
    const int arrRadios[] = {IDC_CONNECT, IDC_BY_CODE, IDC_NORMALIZE};
    for (int i = 0; i < 3; ++i) {
        if (auto* pRadio = qobject_cast<QRadioButton*>(GetDlgItem(arrRadios[i])); pRadio && pRadio->isChecked())
            m_nResult = i;
    }
    CVelmoraxDialog::OnOK();
}
