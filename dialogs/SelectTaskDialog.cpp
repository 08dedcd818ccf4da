#include "dialogs/SelectTaskDialog.h"

#include "BaseCalss/model/Task.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/ImageList.h"
#include "foundation/DateTimeText.h"
#include "foundation/Settings.h"
#include "platform/ui/WindowMessage.h"

#include <cmath>

namespace
{
constexpr unsigned nImagesId = 15204;
} // namespace

CSelectTaskDialog::CSelectTaskDialog() : CCustomDialog(nTemplateId, nHelpId) {}

CSelectTaskDialog::~CSelectTaskDialog()
{
    delete m_pImages;
}

void CSelectTaskDialog::SetValue(const QString& strValue)
{
    m_arrSelect = QList<int>(m_tasks.size(), 0);
    for (const QString& strPart : strValue.split(QLatin1Char(';'))) {
        for (qsizetype i = 0; i < m_tasks.size(); ++i)
            if (m_tasks[i]->GetNumberText() == strPart)
                m_arrSelect[i] = 1;
    }
}

QList<CTask*> CSelectTaskDialog::GetTicked() const
{
    QList<CTask*> list;
    for (qsizetype i = 0; i < m_tasks.size(); ++i)
        if (i < m_arrSelect.size() && m_arrSelect[i])
            list.append(m_tasks[i]);
    return list;
}

bool CSelectTaskDialog::OnInitDialog()
{
    CCustomDialog::OnInitDialog();
    DoDataExchange(false);
    m_arrSelect.resize(m_tasks.size());
    m_pList = dynamic_cast<CIconEditListCtrlExt*>(GetDlgItem(IDC_LIST));
    if (!m_pList)
        return false;
    m_pList->m_bTreeIndent = 0;
    if (!m_pImages) {
        m_pImages = new CImageList;
        m_pImages->Create(nImagesId, 16);
    }
    m_pList->SetSmallImageList(m_pImages);
    m_pList->DeleteAllColumns();
    m_pList->AddColumnStringId(24160, 0, CListCtrl::LVCFMT_RIGHT, 100, CVelmoraxListCtrlExt::kindId, 0, true, false, 0);
    m_pList->AddColumnStringId(24217, 1, CListCtrl::LVCFMT_LEFT, 200, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               255);
    m_pList->AddColumnStringId(24272, 2, CListCtrl::LVCFMT_RIGHT, 30, CVelmoraxListCtrlExt::kindInteger, 0, true, false,
                               0);
    m_pList->AddColumnStringId(24090, 3, CListCtrl::LVCFMT_RIGHT, 30, CVelmoraxListCtrlExt::kindDecimal, 0, true, false,
                               0);
    m_pList->AddColumnStringId(24407, 4, CListCtrl::LVCFMT_CENTER, 90, CVelmoraxListCtrlExt::kindDateTime, 0, true,
                               false, 0);
    m_pList->AddColumnStringId(24118, 5, CListCtrl::LVCFMT_CENTER, 90, CVelmoraxListCtrlExt::kindDateTime, 0, true,
                               false, 0);
    SetAnchor(IDC_HEADLINE, 0, 0, 1, 0);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    SetAnchor(1, 0.5f, 1, 0.5f, 1);
    SetAnchor(2, 0.5f, 1, 0.5f, 1);
    SetAnchor(IDC_HELP, 1, 1, 1, 1);
    if (!g_settings.Placement.SelectTaskDialog.isEmpty())
        SetWindowPlacementText(g_settings.Placement.SelectTaskDialog);
    LoadItems();
    if (!g_settings.ColumnWidths.SelectTaskDialog.isEmpty())
        m_pList->SetColumnWidthsText(g_settings.ColumnWidths.SelectTaskDialog);
    else
        m_pList->StretchColumnToClient(1);
    return true;
}

void CSelectTaskDialog::LoadItems()
{
    if (!m_pList)
        return;
    m_pList->EndEdit(true);
    m_pList->DeleteAllItems();
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        const CTask* pTask = m_tasks[i];
        const int nRow = m_pList->AppendItem();
        m_pList->SetItemData(nRow, quint64(pTask->m_nId));
        m_pList->SetItemValue(nRow, 0, m_arrSelect.value(i) ? 1 : 0);
        m_pList->SetItemString(nRow, 0, pTask->GetNumberText());
        m_pList->SetItemString(nRow, 1, pTask->m_strName);
        m_pList->SetItemString(nRow, 2, QString::number(pTask->m_dPercent * 100.0, 'g', 15));
        m_pList->SetItemString(nRow, 3,
                               QString::number(std::round(double(pTask->GetDuration()) / 3600.0 * 100.0) / 100.0));
        m_pList->SetItemString(nRow, 4, FormatDateTime(pTask->m_timeStart));
        m_pList->SetItemString(nRow, 5, FormatDateTime(pTask->m_timeFinish));
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
}

void CSelectTaskDialog::SetStatus(int nRow, int nValue)
{
    if (!m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    const qint64 nId = qint64(m_pList->GetItemData(nRow));
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        if (m_tasks[i]->m_nId == nId) {
            m_arrSelect[i] = nValue;
            break;
        }
    }
    m_pList->SetItemValue(nRow, 0, nValue);
    m_pList->RedrawItems(nRow, nRow);
}

bool CSelectTaskDialog::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && m_pList) {
            if (nCode == CVelmoraxListCtrlExt::LVEN_EXPAND || nCode == CVelmoraxListCtrlExt::LVEN_COLLAPSE) {
                SetStatus(m_pList->GetSelectedItem(), nCode == CVelmoraxListCtrlExt::LVEN_EXPAND ? 1 : 0);
                m_pList->setFocus();
                pMessage->SetResult(1);
                return true;
            }
            if (nCode == CVelmoraxListCtrlExt::LVEN_RETURN) {
                OnOK();
                pMessage->SetResult(1);
                return true;
            }
        }
    }
    return CCustomDialog::event(pEvent);
}

void CSelectTaskDialog::OnDestroy()
{
    StoreLayout(m_pList, g_settings.Placement.SelectTaskDialog, g_settings.ColumnWidths.SelectTaskDialog);
}
