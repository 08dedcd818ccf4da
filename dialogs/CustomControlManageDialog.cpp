#include "dialogs/CustomControlManageDialog.h"

#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/EnumTexts.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/CustomControlDialog.h"
#include "dialogs/DialogBeep.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/WindowMessage.h"

#include <QItemSelectionModel>

CCustomControlManageDialog::CCustomControlManageDialog(CArrFavorit& arrFavorit, const CFavorit* pCurrent,
                                                       QWidget* pParent)
    : CVelmoraxDialog(nTemplateId, pParent, nHelpId), m_arrFavorit(arrFavorit), m_pCurrent(pCurrent)
{
}

CCustomControlManageDialog::~CCustomControlManageDialog() = default;

bool CCustomControlManageDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    m_pList = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(IDC_LIST));
    if (!m_pList)
        return true;
    m_pList->DeleteAllColumns();
    m_pList->AddColumnStringId(24217, 0, CListCtrl::LVCFMT_LEFT, 180, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               0);
    m_pList->AddColumnStringId(24045, 1, CListCtrl::LVCFMT_LEFT, 200, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               0);
    for (int nId : {1, 2, int(IDC_RENAME), int(IDC_DELETE), int(IDC_UP), int(IDC_DOWN)})
        SetAnchor(nId, 1, 0, 1, 0);
    SetAnchor(IDC_HELP, 1, 1, 1, 1);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    EnableButtons(false, false, false, false);
    QObject::connect(m_pList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this] { OnSelectionChanged(); });
    LoadList();
    return true;
}

void CCustomControlManageDialog::LoadList()
{
    if (!m_pList)
        return;
    m_pList->EndEdit(true);
    m_pList->SetSelectedItem(-1);
    m_pList->DeleteAllItems();
    for (qsizetype i = 0; i < m_arrFavorit.GetSize(); ++i) {
        CFavorit* pFavorit = m_arrFavorit.GetAt(i);
        const int nRow = m_pList->AppendItem();
        QString strType = GetViewTypeText(pFavorit->m_typeControl);
        if (pFavorit == m_pCurrent)
            strType += QLatin1Char(' ') + LoadResourceString(nIdsCurrent);
        m_pList->SetItemString(nRow, 0, pFavorit->m_strName);
        m_pList->SetItemString(nRow, 1, strType);
        m_pList->SetItemData(nRow, quint64(quintptr(pFavorit)));
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    m_pList->StretchColumnToClient(1);
    if (m_pList->GetRowCount() > 0)
        m_pList->SetSelectedItem(0);
}

CFavorit* CCustomControlManageDialog::RowFavorit(int nRow) const
{
    return reinterpret_cast<CFavorit*>(quintptr(m_pList->GetItemData(nRow)));
}

void CCustomControlManageDialog::EnableButtons(bool bRename, bool bDelete, bool bUp, bool bDown)
{
    const struct {
        int nId;
        bool bOn;
    } buttons[] = {{IDC_RENAME, bRename}, {IDC_DELETE, bDelete}, {IDC_UP, bUp}, {IDC_DOWN, bDown}};
    for (const auto& button : buttons)
        if (QWidget* pButton = GetDlgItem(button.nId))
            pButton->setEnabled(button.bOn);
}

void CCustomControlManageDialog::OnSelectionChanged()
{
    // A change that leaves no row selected keeps the buttons as they are.
    const int r = m_pList ? m_pList->GetSelectedItem() : -1;
    if (r < 0)
        return;
    EnableButtons(true, RowFavorit(r) != m_pCurrent, r > 0, r < m_pList->GetRowCount() - 1);
}

bool CCustomControlManageDialog::AskName(QString& strName)
{
    CCustomControlDialog dialog(strName, this);
    if (dialog.DoModal() != 1)
        return false;
    strName = dialog.m_strName;
    return true;
}

void CCustomControlManageDialog::OnRename()
{
    const int r = m_pList ? m_pList->GetSelectedItem() : -1;
    if (r < 0)
        return;
    CFavorit* pFavorit = RowFavorit(r);
    QString strName = pFavorit->m_strName;
    if (!AskName(strName))
        return;
    pFavorit->m_strName = strName;
    m_pList->SetItemString(r, 0, strName);
    m_pList->RedrawItems(r, r);
}

void CCustomControlManageDialog::OnDelete()
{
    const int r = m_pList ? m_pList->GetSelectedItem() : -1;
    if (r < 0 || RowFavorit(r) == m_pCurrent) {
        DialogBeep();
        return;
    }
    EnableButtons(false, false, false, false);
    CFavorit* pFavorit = RowFavorit(r);
    for (qsizetype i = 0; i < m_arrFavorit.GetSize(); ++i) {
        if (m_arrFavorit.GetAt(i) == pFavorit) {
            m_arrFavorit.RemoveAt(i);
            break;
        }
    }
    delete pFavorit;
    m_pList->EndEdit(false);
    m_pList->SetSelectedItem(-1);
    m_pList->DeleteItem(r);
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    const int nRows = m_pList->GetRowCount();
    if (nRows > 0)
        m_pList->SetSelectedItem(r < nRows ? r : nRows - 1);
}

void CCustomControlManageDialog::OnMove(int nStep)
{
    const int r = m_pList ? m_pList->GetSelectedItem() : -1;
    const int nLast = m_pList ? m_pList->GetRowCount() - 1 : -1;
    const bool bAllowed = r >= 0 && (nStep < 0 ? r > 0 : r < nLast);
    if (!bAllowed) {
        DialogBeep();
        return;
    }
    m_pList->SwapItems(r, r + nStep);
    m_pList->SetSelectedItem(r + nStep);
    m_pList->EnsureVisible(r + nStep, false);
    m_pList->RedrawItems(0, nLast);
    OnSelectionChanged();
}

bool CCustomControlManageDialog::OnCmdMsg(int nId, int nCode)
{
    switch (nId) {
    case IDC_RENAME:
        OnRename();
        return true;
    case IDC_DELETE:
        OnDelete();
        return true;
    case IDC_UP:
        OnMove(-1);
        return true;
    case IDC_DOWN:
        OnMove(1);
        return true;
    default:
        return CVelmoraxDialog::OnCmdMsg(nId, nCode);
    }
}

bool CCustomControlManageDialog::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK) {
            OnRename();
            return true;
        }
    }
    return CVelmoraxDialog::event(pEvent);
}

void CCustomControlManageDialog::OnOK()
{
    if (m_pList) {
        m_pList->EndEdit(true);
        m_arrFavorit.RemoveAllKeep();
        for (int r = 0; r < m_pList->GetRowCount(); ++r)
            m_arrFavorit.Add(RowFavorit(r));
    }
    EndDialog(1);
}
