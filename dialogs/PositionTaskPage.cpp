#include "dialogs/PositionTaskPage.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/PositionSheet.h"
#include "dialogs/SplitDialog.h"
#include "foundation/ColorHls.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "platform/ui/DialogItem.h"

#include <QApplication>
#include <QComboBox>

void (*CPositionTaskPage::s_pfnBeep)() = nullptr;

namespace
{
constexpr int nShareColumnWidth = 90;
} // namespace

CPositionTaskPage::CPositionTaskPage(CPositionSheet* pSheet) : CPositionPage(pSheet, nTemplateId, nHelpId) {}

bool CPositionTaskPage::OnInitDialog()
{
    if (!CPositionPage::OnInitDialog())
        return false;
    m_list->m_pfnEditModeCallback = &CellEditMode;
    m_list->m_pEditModeContext = this;
    m_list->m_pfnColorCallback = &CellColour;
    m_list->m_pColorContext = this;
    if (auto* pType = dynamic_cast<QComboBox*>(GetDlgItem(this, IDC_TYPE_SPLIT))) {
        CSplitDialog::LoadTypeSplit(pType);
        connect(pType, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeTypeSplit(); });
    }
    return true;
}

bool CPositionTaskPage::OnSetActive()
{
    if (m_list) {
        AddColumns();
        ReloadItems();
    }
    if (CVelmoraxPropertySheet* pSheet = GetSheet())
        pSheet->ShowButtons(CVelmoraxPropertySheet::kButtonBack | CVelmoraxPropertySheet::kButtonFinish);
    return CPositionPage::OnSetActive();
}

void CPositionTaskPage::AddColumns()
{
    m_list->EndEdit(true);
    m_list->DeleteAllItems();
    m_list->DeleteAllColumns();
    using L = CVelmoraxListCtrlExt;
    m_list->AddColumnStringId(24160, COL_NUMBER, CListCtrl::LVCFMT_LEFT, 60, L::kindId, 0, true, false, 0);
    m_list->AddColumnStringId(24217, COL_NAME, CListCtrl::LVCFMT_LEFT, 190, L::kindText, 0, true, false, 0);
    m_list->AddColumnStringId(24479, COL_WHOLE, CListCtrl::LVCFMT_RIGHT, 90, L::kindText, 0, true, false, 0);
    m_list->AddColumnStringId(24490, COL_REST, CListCtrl::LVCFMT_RIGHT, 90, L::kindText, 0, true, false, 0);
    const QStringList& arrayName = m_pPositionSheet->m_arrayName;
    for (int i = 0; i < int(arrayName.size()); ++i)
        m_list->AddColumnDouble(arrayName[i], COL_FIRST_POSITION + i, CListCtrl::LVCFMT_RIGHT, nShareColumnWidth,
                                L::kindDecimal, 3, true, false, 0, 2147483647);
}

void CPositionTaskPage::ReloadItems()
{
    const int nSelected = m_list->GetSelectedItem();
    m_list->EndEdit(true);
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllItems();
    if (CPack* pPack = m_pPositionSheet->m_pPack) {
        for (CTask* pTask : pPack->m_tasks)
            AddTask(pTask, 0);
        for (CPack* pSub : pPack->m_packs)
            AddPack(pSub, 0);
    }
    m_list->SetItemCountEx(m_list->GetRowCount());
    m_list->setUpdatesEnabled(true);
    if (nSelected >= 0 && nSelected < m_list->GetRowCount()) {
        m_list->SetSelectedItem(nSelected);
        m_list->setFocus();
        m_list->EnsureVisible(nSelected, false);
    }
}

void CPositionTaskPage::AddPack(CPack* pPack, int nLevel)
{
    const int nRow = m_list->GetRowCount();
    m_list->InsertItem(nRow);
    m_list->SetItemData(nRow, quint64(-pPack->m_nId));
    m_list->SetItemString(nRow, COL_NUMBER,
                          QString(nLevel, QLatin1Char(' ')) + (pPack->m_nId == 0 ? QString() : pPack->GetNumberText()));
    m_list->SetItemString(nRow, COL_NAME, pPack->m_strName);
    for (CTask* pTask : pPack->m_tasks)
        AddTask(pTask, nLevel + 1);
    for (CPack* pSub : pPack->m_packs)
        AddPack(pSub, nLevel + 1);
}

void CPositionTaskPage::AddTask(CTask* pTask, int nLevel)
{
    const int nType = g_settings.TypeSplit.SplitDialog;
    const int nRow = m_list->GetRowCount();
    m_list->InsertItem(nRow);
    m_list->SetItemData(nRow, quint64(pTask->m_nId));
    m_list->SetItemString(nRow, COL_NUMBER, QString(nLevel, QLatin1Char(' ')) + pTask->GetNumberText());
    m_list->SetItemString(nRow, COL_NAME, pTask->m_strName);
    m_list->SetItemString(nRow, COL_WHOLE, pTask->GetSplitValueText(nType, 1.0, true));
    double dSum = 0.0;
    const QList<CMapUnit>& arrayMapUnit = m_pPositionSheet->m_arrayMapUnit;
    const int nPositions = int(std::min(arrayMapUnit.size(), m_pPositionSheet->m_arrayName.size()));
    for (int i = 0; i < nPositions; ++i) {
        const auto it = arrayMapUnit[i].constFind(pTask->m_nId);
        if (it == arrayMapUnit[i].constEnd())
            continue;
        m_list->SetItemString(nRow, COL_FIRST_POSITION + i, pTask->GetSplitValueText(nType, it.value(), false));
        dSum += it.value();
    }
    SetRest(nRow, pTask, dSum);
}

void CPositionTaskPage::SetRest(int nRow, const CTask* pTask, double dSum)
{
    const int nType = g_settings.TypeSplit.SplitDialog;
    m_list->SetItemString(nRow, COL_REST,
                          pTask->CanSplit(nType, dSum) ? pTask->GetSplitValueText(nType, 1.0 - dSum, true) : QString());
}

CTask* CPositionTaskPage::FindTask(qint64 nId) const
{
    CPack* pPack = m_pPositionSheet->m_pPack;
    if (!pPack)
        return nullptr;
    for (CTask* pTask : pPack->m_tasks) {
        if (pTask->m_nId == nId)
            return pTask;
    }
    for (CPack* pSub : pPack->m_packs) {
        if (CTask* pTask = pSub->GetTaskById(nId))
            return pTask;
    }
    return nullptr;
}

void CPositionTaskPage::OnListChange()
{
    const int nRow = m_list->m_nEditItem;
    const int nColumn = m_list->GetColumnIndex(m_list->m_nEditColumn);
    const int nPosition = nColumn - COL_FIRST_POSITION;
    QList<CMapUnit>& arrayMapUnit = m_pPositionSheet->m_arrayMapUnit;
    if (nRow < 0 || nRow >= m_list->GetRowCount() || nPosition < 0 || nPosition >= arrayMapUnit.size())
        return;
    const qint64 nId = qint64(m_list->GetItemData(nRow));
    CTask* pTask = nId > 0 ? FindTask(nId) : nullptr;
    if (!pTask)
        return;
    const int nType = g_settings.TypeSplit.SplitDialog;
    QString strText = m_list->GetItemString(nRow, nColumn);
    strText.replace(QLatin1Char(','), QLatin1Char('.'));
    double dShare = pTask->GetSplitRatio(nType, ReadRunTimeDouble(strText));
    double dOthers = 0.0;
    for (int i = 0; i < int(arrayMapUnit.size()); ++i) {
        if (i != nPosition)
            dOthers += arrayMapUnit[i].value(nId, 0.0);
    }
    if (dShare > 1.0 - dOthers) {
        if (s_pfnBeep)
            s_pfnBeep();
        else
            QApplication::beep();
        dShare = 1.0 - dOthers;
    }
    double dSum = dOthers;
    if (dShare > 0.0) {
        arrayMapUnit[nPosition].insert(nId, dShare);
        m_list->SetItemString(nRow, nColumn, pTask->GetSplitValueText(nType, dShare, false));
        dSum += dShare;
    } else {
        arrayMapUnit[nPosition].remove(nId);
        m_list->SetItemString(nRow, nColumn, QString());
    }
    SetRest(nRow, pTask, dSum);
    m_list->update();
}

void CPositionTaskPage::OnSelchangeTypeSplit()
{
    auto* pType = dynamic_cast<QComboBox*>(GetDlgItem(this, IDC_TYPE_SPLIT));
    if (!pType || !m_list)
        return;
    m_list->EndEdit(true);
    g_settings.TypeSplit.SplitDialog = std::max(0, pType->currentIndex());
    ReloadItems();
}

void CPositionTaskPage::CellEditMode(int& nEditMode, int nRow, int, void* pContext)
{
    const auto* pPage = static_cast<const CPositionTaskPage*>(pContext);
    if (!pPage->m_list || nRow < 0 || nRow >= pPage->m_list->GetRowCount() ||
        qint64(pPage->m_list->GetItemData(nRow)) <= 0)
        nEditMode = 0;
}

void CPositionTaskPage::CellColour(COLORREF& colourBack, COLORREF&, bool, int nRow, int, void* pContext)
{
    const auto* pPage = static_cast<const CPositionTaskPage*>(pContext);
    if (!pPage->m_list || nRow < 0 || nRow >= pPage->m_list->GetRowCount() ||
        qint64(pPage->m_list->GetItemData(nRow)) > 0)
        return;
    colourBack = pPage->m_list->GetSelectedItem() == nRow ? SelectedRowColor(g_settings.colorrefHighlight)
                                                          : g_settings.colorrefHighlight;
}
