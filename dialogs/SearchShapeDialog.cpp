#include "dialogs/SearchShapeDialog.h"

#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/WindowPlacement.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/WindowMessage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

QString CSearchShapeDialog::s_strColumnWidths;
QString CSearchShapeDialog::s_strWindowPlacement;

CSearchShapeDialog::CSearchShapeDialog(unsigned nTitleId, const QList<CTask*>* pTasks, const QList<CPack*>* pPacks)
    : CVelmoraxDialog(nTemplateId, nullptr, nHelpId), m_strTitle(LoadResourceString(nTitleId))
{
    if (pTasks)
        m_tasks = *pTasks;
    if (pPacks)
        m_packs = *pPacks;
}

CSearchShapeDialog::~CSearchShapeDialog() = default;

bool CSearchShapeDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pList = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(IDC_LIST));
    if (!m_pList)
        return false;
    m_pList->DeleteAllColumns();
    m_pList->AddColumnStringId(24160, 0, CListCtrl::LVCFMT_LEFT, 80, CVelmoraxListCtrlExt::kindId, 0, true, false, 0);
    m_pList->AddColumnStringId(24217, 1, CListCtrl::LVCFMT_LEFT, 220, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               255);
    m_pList->AddColumnStringId(24407, 2, CListCtrl::LVCFMT_LEFT, 90, CVelmoraxListCtrlExt::kindDateTime, 0, true, false,
                               0);
    m_pList->AddColumnStringId(24118, 3, CListCtrl::LVCFMT_LEFT, 90, CVelmoraxListCtrlExt::kindDateTime, 0, true, false,
                               0);
    m_pList->SortByColumn(0, false);
    SetAnchor(1, 0.5f, 1, 0.5f, 1);
    SetAnchor(2, 0.5f, 1, 0.5f, 1);
    SetAnchor(IDC_HELP, 1, 1, 1, 1);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    SetAnchor(IDC_FILTER, 0, 0, 1, 0);
    if (!s_strWindowPlacement.isEmpty())
        SetWindowPlacementText(s_strWindowPlacement);
    setWindowTitle(m_strTitle);
    if (!s_strColumnWidths.isEmpty())
        m_pList->SetColumnWidthsText(s_strColumnWidths);
    else
        m_pList->StretchColumnToClient(1);
    if (auto* pFilter = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_FILTER))) {
        pFilter->setText(m_strFilter);
        pFilter->installEventFilter(this);
        connect(pFilter, &QLineEdit::textChanged, this, [this] { OnEditFilterChange(); });
    }
    SetTimer(nFilterTimer, nFirstFillMs);
    return true;
}

bool CSearchShapeDialog::UpdateData()
{
    if (auto* pFilter = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_FILTER)))
        m_strFilter = pFilter->text();
    return true;
}

void CSearchShapeDialog::OnEditFilterChange()
{
    if (m_pList)
        m_pList->EndEdit(true);
    if (!UpdateData())
        return;
    KillTimer(nFilterTimer);
    SetTimer(nFilterTimer, nFilterDelayMs);
}

void CSearchShapeDialog::AddRow(const CShape* pShape)
{
    const int nRow = m_pList->AppendItem();
    m_pList->SetItemData(nRow, quint64(pShape->m_nId));
    m_pList->SetItemString(nRow, 0, pShape->GetNumberText());
    m_pList->SetItemString(nRow, 1, pShape->m_strName);
    m_pList->SetItemString(nRow, 2, FormatDateTime(pShape->m_timeStart));
    m_pList->SetItemString(nRow, 3, FormatDateTime(pShape->m_timeFinish));
}

void CSearchShapeDialog::OnTimer(unsigned nId)
{
    if (nId == kTestModeTimerId && m_pList)
        LogListColumnWidths(this);
    if (nId != nFilterTimer || !m_pList) {
        CVelmoraxDialog::OnTimer(nId);
        return;
    }
    KillTimer(nFilterTimer);
    m_pList->setUpdatesEnabled(false);
    m_pList->EndEdit(true);
    m_pList->DeleteAllItems();
    m_pList->SetItemCountEx(0);
    for (const CTask* pTask : m_tasks)
        if (pTask->IsTextMatch(m_strFilter))
            AddRow(pTask);
    for (const CPack* pPack : m_packs)
        if (pPack->IsTextMatch(m_strFilter))
            AddRow(pPack);
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    m_pList->Resort();
    m_pList->setUpdatesEnabled(true);
    // The list's current row follows the selection, so that the arrow keys start there.
    if (m_pList->GetRowCount() > 0)
        m_pList->EditCell(0, 0);
    if (QWidget* pFilter = GetDlgItem(IDC_FILTER))
        pFilter->setFocus();
}

bool CSearchShapeDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && m_pList && pWatched == GetDlgItem(IDC_FILTER)) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const int nKey = pKey->key();
        if (nKey == Qt::Key_End || nKey == Qt::Key_Home || nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
            QKeyEvent copy(QEvent::KeyPress, nKey, pKey->modifiers());
            QCoreApplication::sendEvent(m_pList, &copy);
            static_cast<QWidget*>(pWatched)->setFocus();
            return true;
        }
    }
    return CVelmoraxDialog::eventFilter(pWatched, pEvent);
}

bool CSearchShapeDialog::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST &&
            (nCode == CVelmoraxListCtrlExt::LVEN_RETURN || nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK)) {
            OnOK();
            pMessage->SetResult(1);
            return true;
        }
    }
    return CVelmoraxDialog::event(pEvent);
}

void CSearchShapeDialog::OnOK()
{
    if (!UpdateData())
        return;
    const int nRow = m_pList ? m_pList->GetSelectedItem() : -1;
    if (nRow >= 0 && nRow < m_pList->GetRowCount())
        m_nId = qint64(m_pList->GetItemData(nRow));
    EndDialog(1);
}

void CSearchShapeDialog::done(int nResult)
{
    if (!m_bDestroyed) {
        m_bDestroyed = true;
        if (m_pList)
            s_strColumnWidths = m_pList->GetColumnWidthsText();
        s_strWindowPlacement = GetWindowPlacementText(this);
    }
    CVelmoraxDialog::done(nResult);
}
