#include "dialogs/PositionPackPage.h"

#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/PositionSheet.h"

namespace
{
const QString strNewRow = QStringLiteral("*");
constexpr int nMaxName = 255;
} // namespace

CPositionPackPage::CPositionPackPage(CPositionSheet* pSheet) : CPositionPage(pSheet, nTemplateId, nHelpId) {}

bool CPositionPackPage::OnSetActive()
{
    if (m_list) {
        m_list->EndEdit(true);
        m_list->DeleteAllColumns();
        m_list->AddColumnStringId(24160, 0, CListCtrl::LVCFMT_RIGHT, 60, CVelmoraxListCtrlExt::kindId, 0, true, false,
                                  0);
        m_list->AddColumnStringId(24217, 1, CListCtrl::LVCFMT_LEFT, 780, CVelmoraxListCtrlExt::kindText, 3, true, false,
                                  nMaxName);
        ReloadItems();
    }
    if (CVelmoraxPropertySheet* pSheet = GetSheet())
        pSheet->ShowButtons(CVelmoraxPropertySheet::kButtonNext);
    return CPositionPage::OnSetActive();
}

void CPositionPackPage::ReloadItems()
{
    m_list->DeleteAllItems();
    const QStringList& arrayName = m_pPositionSheet->m_arrayName;
    for (int i = 0; i <= int(arrayName.size()); ++i) {
        m_list->InsertItem(i);
        const bool bNew = i == int(arrayName.size());
        m_list->SetItemString(i, 0, bNew ? strNewRow : QString::number(i + 1));
        m_list->SetItemString(i, 1, bNew ? QString() : arrayName[i]);
    }
    m_list->SetItemCountEx(m_list->GetRowCount());
}

void CPositionPackPage::OnListChange()
{
    const int nRow = m_list->m_nEditItem;
    if (nRow < 0 || nRow >= m_list->GetRowCount() || m_list->GetColumnIndex(m_list->m_nEditColumn) != 1)
        return;
    const QString strName = m_list->GetItemString(nRow, 1).left(nMaxName);
    QStringList& arrayName = m_pPositionSheet->m_arrayName;
    if (m_list->GetItemString(nRow, 0) == strNewRow) {
        const int nIndex = std::min(nRow, int(arrayName.size()));
        arrayName.insert(nIndex, strName);
        m_pPositionSheet->m_arrayMapUnit.insert(nIndex, CMapUnit());
        m_list->SetItemString(nRow, 0, QString::number(nRow + 1));
        m_list->InsertItem(nRow + 1);
        m_list->SetItemString(nRow + 1, 0, strNewRow);
        m_list->SetItemCountEx(m_list->GetRowCount());
    } else if (nRow < arrayName.size()) {
        arrayName[nRow] = strName;
    }
}
