#include "dialogs/ImportAssignmentPage.h"

#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxPropertySheet.h"
#include "dialogs/ImportTextSheet.h"
#include "foundation/MessageBox.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

namespace
{
constexpr unsigned nIdTitleNumber = 24160;
constexpr unsigned nIdTitleColumn = 26157;
constexpr unsigned nIdTitleSample = 26158;
constexpr unsigned nIdTitleField = 26159;
constexpr unsigned nIdsNoNameColumn = 26162;
} // namespace

CImportAssignmentPage::CImportAssignmentPage(CImportTextSheet* pSheet)
    : CVelmoraxPropertyPage(nTemplateId), m_pImportSheet(pSheet)
{
}

bool CImportAssignmentPage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    m_pList = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(this, IDC_LIST));
    if (!m_pList)
        return false;
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    return true;
}

void CImportAssignmentPage::BuildColumns()
{
    m_arrOffered = CImportTextSheet::GetOfferedKeys(m_pImportSheet->m_settings.nTypeStruct);
    QStringList arrChoices;
    for (const quint32 nKey : m_arrOffered)
        arrChoices << CImportTextSheet::GetKeyCaption(nKey);
    m_pList->DeleteAllColumns();
    m_pList->AddColumnStringId(nIdTitleNumber, nColumnNumber, CListCtrl::LVCFMT_RIGHT, 45, CVelmoraxListCtrlExt::kindId,
                               0, true, false, 0);
    m_pList->AddColumnStringId(nIdTitleColumn, nColumnTitle, CListCtrl::LVCFMT_LEFT, 160,
                               CVelmoraxListCtrlExt::kindText, 0, true, false, 0);
    m_pList->AddColumnStringId(nIdTitleSample, nColumnSample, CListCtrl::LVCFMT_LEFT, 180,
                               CVelmoraxListCtrlExt::kindText, 0, true, false, 0);
    m_pList->AddColumnComboBox(nIdTitleField, nColumnField, CListCtrl::LVCFMT_LEFT, 200, CVelmoraxListCtrlExt::kindText,
                               3, true, false, arrChoices);
}

void CImportAssignmentPage::LoadItems()
{
    if (!m_pList)
        return;
    m_pList->EndEdit(false);
    m_pList->DeleteAllItems();
    BuildColumns();
    const QStringList& lines = m_pImportSheet->GetLines();
    const int nFirst = m_pImportSheet->GetFirstDataLine();
    const QStringList sample = nFirst >= 0 ? m_pImportSheet->SplitLine(lines[nFirst]) : QStringList();
    const int nColumns = m_pImportSheet->GetColumnCount();
    for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
        const int nRow = m_pList->AppendItem();
        m_pList->SetItemData(nRow, quint64(nColumn));
        m_pList->SetItemString(nRow, nColumnNumber, QString::number(nColumn + 1));
        m_pList->SetItemString(nRow, nColumnTitle, m_pImportSheet->GetColumnTitle(nColumn));
        m_pList->SetItemString(nRow, nColumnSample, nColumn < sample.size() ? sample[nColumn] : QString());
        m_pList->SetItemString(nRow, nColumnField,
                               CImportTextSheet::GetKeyCaption(m_pImportSheet->GetShownKey(nColumn)));
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    m_pList->StretchColumnToClient(nColumnSample);
    m_pList->viewport()->update();
}

bool CImportAssignmentPage::OnSetActive()
{
    m_pImportSheet->MatchKeysToTitles();
    LoadItems();
    return CVelmoraxPropertyPage::OnSetActive();
}

void CImportAssignmentPage::OnListChange()
{
    const int nRow = m_pList->m_nEditItem;
    if (nRow < 0 || nRow >= m_pList->GetRowCount() || m_pList->GetColumnIndex(m_pList->m_nEditColumn) != nColumnField)
        return;
    const QString strCaption = m_pList->GetItemString(nRow, nColumnField);
    for (const quint32 nKey : m_arrOffered) {
        if (CImportTextSheet::GetKeyCaption(nKey) == strCaption) {
            m_pImportSheet->SetKey(int(m_pList->GetItemData(nRow)), nKey);
            return;
        }
    }
}

bool CImportAssignmentPage::OnWizardFinish()
{
    if (m_pList)
        m_pList->EndEdit(true);
    // Tasks without names are no plan: a column has to give them.
    if (!m_pImportSheet->GetShownSettings().HasNameColumn()) {
        VelmMessageBoxId(int(nIdsNoNameColumn), MB_OK | MB_ICONWARNING);
        return false;
    }
    m_pImportSheet->m_settings = m_pImportSheet->GetShownSettings();
    m_pImportSheet->m_settings.StoreToProgramSettings();
    return CVelmoraxPropertyPage::OnWizardFinish();
}

bool CImportAssignmentPage::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && nCode == CVelmoraxListCtrlExt::LVEN_CHANGED && m_pList) {
            OnListChange();
            pMessage->SetResult(1);
            return true;
        }
    }
    return CVelmoraxPropertyPage::event(pEvent);
}
