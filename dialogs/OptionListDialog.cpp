#include "dialogs/OptionListDialog.h"

#include "controls/IconEditListCtrlExt.h"
#include "controls/ImageList.h"
#include "dialogs/DialogBeep.h"
#include "platform/ui/WindowMessage.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

namespace
{
constexpr unsigned nImagesId = 15204;
} // namespace

COptionListDialog::COptionListDialog() : CVelmoraxDialog(nTemplateId, nullptr, nHelpId) {}

COptionListDialog::~COptionListDialog()
{
    delete m_pImages;
}

bool COptionListDialog::Run(CVelmoraxListCtrlExt* pList)
{
    COptionListDialog dialog;
    dialog.m_pList = pList;
    return dialog.DoModal() == 1;
}

bool COptionListDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pRows = dynamic_cast<CIconEditListCtrlExt*>(GetDlgItem(IDC_LIST));
    if (!m_pRows || !m_pList)
        return false;
    m_pRows->m_bTreeIndent = 1;
    if (!m_pImages) {
        m_pImages = new CImageList;
        m_pImages->Create(nImagesId, 16);
    }
    m_pRows->SetSmallImageList(m_pImages);
    m_pRows->DeleteAllColumns();
    m_pRows->AddColumnStringId(24217, 0, CListCtrl::LVCFMT_LEFT, 180, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               0);
    m_pRows->AddColumnStringId(24214, 1, CListCtrl::LVCFMT_LEFT, 90, CVelmoraxListCtrlExt::kindText, 0, true, false, 0);
    m_pRows->AddColumnStringId(24076, 2, CListCtrl::LVCFMT_LEFT, 200, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               0);
    for (int nId : {1, 2, int(IDC_UP), int(IDC_DOWN)})
        SetAnchor(nId, 1, 0, 1, 0);
    SetAnchor(IDC_HELP, 1, 1, 1, 1);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    m_pRows->viewport()->installEventFilter(this);
    QObject::connect(m_pRows->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this] { UpdateButtons(); });
    LoadItems(false);
    return true;
}

void COptionListDialog::LoadItems(bool bNatural)
{
    if (!m_pRows || !m_pList)
        return;
    m_pRows->EndEdit(true);
    m_pRows->DeleteAllItems();
    const QList<int> arrOrder = m_pList->GetDisplayOrder();
    const int nColumns = m_pList->GetColumnCountExt();
    for (int i = 0; i < nColumns; ++i) {
        const int nColumn = !bNatural && arrOrder.size() == nColumns ? arrOrder[i] : i;
        const CVelmoraxListCtrlExt::CColumn* pColumn = m_pList->GetColumn(nColumn);
        if (!pColumn || (!pColumn->m_bVisible && !pColumn->m_bOptional))
            continue;
        const int nRow = m_pRows->AppendItem();
        m_pRows->SetItemValue(nRow, 0, pColumn->m_bVisible ? 1 : 0);
        m_pRows->SetItemData(nRow, quint64(nColumn));
        m_pRows->SetItemString(nRow, 0, pColumn->m_strTitle);
        m_pRows->SetItemString(nRow, 1, pColumn->m_strMetric);
        m_pRows->SetItemString(nRow, 2, pColumn->m_strDescription);
    }
    m_pRows->SetItemCountEx(m_pRows->GetRowCount());
    m_pRows->StretchColumnToClient(2);
    if (m_pRows->GetRowCount() > 1)
        m_pRows->SetSelectedItem(1);
    UpdateButtons();
}

void COptionListDialog::UpdateButtons()
{
    const int r = m_pRows ? m_pRows->GetSelectedItem() : -1;
    const int nLast = m_pRows ? m_pRows->GetRowCount() - 1 : -1;
    if (QWidget* pUp = GetDlgItem(IDC_UP))
        pUp->setEnabled(r > 1);
    if (QWidget* pDown = GetDlgItem(IDC_DOWN))
        pDown->setEnabled(r > 0 && r < nLast);
}

void COptionListDialog::SetShown(int nValue)
{
    const int r = m_pRows ? m_pRows->GetSelectedItem() : -1;
    if (r < 1) {
        DialogBeep();
        return;
    }
    m_pRows->SetItemValue(r, 0, nValue);
    m_pRows->RedrawItems(r, r);
}

void COptionListDialog::MoveRow(int nStep)
{
    const int r = m_pRows ? m_pRows->GetSelectedItem() : -1;
    const int nLast = m_pRows ? m_pRows->GetRowCount() - 1 : -1;
    const bool bAllowed = nStep < 0 ? r > 1 : (r > 0 && r < nLast);
    if (!bAllowed) {
        DialogBeep();
        return;
    }
    m_pRows->SwapItems(r, r + nStep);
    m_pRows->SetSelectedItem(r + nStep);
    m_pRows->EnsureVisible(r + nStep, false);
    m_pRows->RedrawItems(0, nLast);
    UpdateButtons();
}

bool COptionListDialog::OnCmdMsg(int nId, int nCode)
{
    switch (nId) {
    case IDC_UP:
        MoveRow(-1);
        return true;
    case IDC_DOWN:
        MoveRow(1);
        return true;
    case IDC_NATURAL:
        LoadItems(true);
        return true;
    default:
        return CVelmoraxDialog::OnCmdMsg(nId, nCode);
    }
}

bool COptionListDialog::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && m_pRows) {
            if (nCode == CVelmoraxListCtrlExt::LVEN_EXPAND || nCode == CVelmoraxListCtrlExt::LVEN_COLLAPSE) {
                SetShown(nCode == CVelmoraxListCtrlExt::LVEN_EXPAND ? 1 : 0);
                pMessage->SetResult(1);
                return true;
            }
        }
    }
    return CVelmoraxDialog::event(pEvent);
}

bool COptionListDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A click on a row's tick shows or hides its column, as Space does.
    if (m_pRows && pWatched == m_pRows->viewport() && pEvent->type() == QEvent::MouseButtonPress) {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        const QPoint point = pMouse->position().toPoint() + m_pRows->viewport()->pos();
        const int nRow = m_pRows->HitTest(point);
        if (pMouse->button() == Qt::LeftButton && nRow >= 0 && m_pRows->GetCellImageRect(nRow, 0).contains(point)) {
            m_pRows->SetSelectedItem(nRow);
            m_pRows->RequestOpenClose(nRow, -1);
            return true;
        }
    }
    return CVelmoraxDialog::eventFilter(pWatched, pEvent);
}

void COptionListDialog::OnOK()
{
    if (!m_pRows || !m_pList) {
        EndDialog(1);
        return;
    }
    QString strOrder;
    for (int r = 0; r < m_pRows->GetRowCount(); ++r) {
        const int nColumn = int(m_pRows->GetItemData(r));
        strOrder += QString::number(nColumn) + QLatin1Char(',');
        if (CVelmoraxListCtrlExt::CColumn* pColumn = m_pList->GetColumn(nColumn))
            pColumn->m_bVisible = m_pRows->GetItemValue(r, 0) == 1;
    }
    m_pList->RebuildColumns();
    m_pList->SetColumnOrderText(strOrder);
    EndDialog(1);
}
