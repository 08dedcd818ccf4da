#include "dialogs/NormalizeSheet.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "dialogs/CompareDialog.h"
#include "dialogs/NormalizePage.h"
#include "foundation/ResourceStrings.h"

#include <algorithm>

namespace
{
constexpr unsigned nIdsReplacedRecord = 64115;
} // namespace

CNormalizeSheet::CNormalizeSheet(CResourceReference& pool, CPack* pMainPack, CListDiffId (&arrLists)[10],
                                 QWidget* pParent)
    : CVelmoraxPropertySheet(nCaptionId, pParent), m_pool(pool), m_pMainPack(pMainPack)
{
    SetWizardMode();
    CResourceReference* pProjectPool = pMainPack ? pMainPack->GetReference() : nullptr;
    if (!pProjectPool)
        return;
    m_mapping.Propose(pool, *pProjectPool, arrLists);
    for (int nList = 0; nList < CNormalizeMapping::nListCount; ++nList) {
        if (m_mapping.m_mapTargets[nList].isEmpty())
            continue;
        m_pages.push_back(std::make_unique<CNormalizePage>(nList, m_mapping, pool, *pProjectPool));
        AddPage(m_pages.back().get());
    }
}

CNormalizeSheet::~CNormalizeSheet()
{
    // The pages belong to the sheet object, not to its window.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        RemovePage(i);
}

CNormalizePage* CNormalizeSheet::GetNormalizePage(int nIndex) const
{
    return nIndex >= 0 && nIndex < int(m_pages.size()) ? m_pages[size_t(nIndex)].get() : nullptr;
}

void CNormalizeSheet::ApplyMapping()
{
    if (m_bApplied || !m_pMainPack || !m_pMainPack->GetReference())
        return;
    m_bApplied = true;
    CResourceReference& projectPool = *m_pMainPack->GetReference();
    m_listReplaced.clear();
    for (int nList = 0; nList < CNormalizeMapping::nListCount; ++nList) {
        QList<int> listIds = m_mapping.m_mapTargets[nList].keys();
        std::sort(listIds.begin(), listIds.end());
        for (int nId : listIds) {
            const int nTarget = m_mapping.m_mapTargets[nList].value(nId);
            if (nTarget == CNormalizeMapping::nAddToPool)
                continue;
            const CNormalizeMapping::SRecord target{nTarget, CNormalizeMapping::GetRecordCode(nList, m_pool, nTarget),
                                                    CNormalizeMapping::GetRecordName(nList, m_pool, nTarget)};
            m_listReplaced.append(FormatResourceString(nIdsReplacedRecord, CCompareDialog::GetListTitle(nList),
                                                       CNormalizeMapping::GetRecordName(nList, projectPool, nId),
                                                       CNormalizeMapping::GetRecordText(target)));
        }
    }
    m_mapping.Apply(m_pool, projectPool, m_pMainPack);
}

int CNormalizeSheet::Run()
{
    if (!m_pMainPack || !m_pMainPack->GetReference())
        return 2;
    if (m_pages.empty()) {
        ApplyMapping();
        return 1;
    }
    const qint64 nResult = DoModal();
    return nResult == ID_WIZFINISH && m_bApplied ? 1 : 2;
}
