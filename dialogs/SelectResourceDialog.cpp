#include "dialogs/SelectResourceDialog.h"

#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/ImageList.h"
#include "controls/ProgressCtrlEx.h"
#include "dialogs/ChangeCalendarCycleDialog.h"
#include "dialogs/ChangeCalendarExeptionDialog.h"
#include "dialogs/ChangeCostDialog.h"
#include "dialogs/ResourcePage.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"
#include "platform/ui/WindowMessage.h"

#include <QKeyEvent>
#include <QLineEdit>

QString CSelectResourceDialog::s_strColumnWidths[6];
QString CSelectResourceDialog::s_strWindowPlacement[6];
QString CSelectResourceDialog::s_strFilter[6];

namespace
{
constexpr unsigned nImagesId = 15204;

unsigned TitleOfKind(int nType)
{
    return nType == 0 ? 24107 : nType == 1 ? 24441 : nType == 4 ? 24198 : 0;
}

unsigned GroupHeaderOfKind(int nType)
{
    return nType == 0 ? 24230 : nType == 1 ? 24146 : 24142;
}

unsigned ItemHeaderOfKind(int nType)
{
    return nType == 0 ? 24345 : nType == 1 ? 24240 : 24236;
}

bool IsKind(int nType)
{
    return nType >= 0 && nType < 6;
}
} // namespace

int CSelectResourceDialog::HelpIdOfKind(int nType)
{
    return nType == 0 ? 21770 : nType == 1 ? 21780 : nType == 4 ? 21789 : -1;
}

CSelectResourceDialog::CSelectResourceDialog(int nType)
    : CCustomDialog(nTemplateId, HelpIdOfKind(nType)), m_nType(nType)
{
}

CSelectResourceDialog::~CSelectResourceDialog()
{
    delete m_pImages;
}

QString& CSelectResourceDialog::Filter() const
{
    static QString strNone;
    return IsKind(m_nType) ? s_strFilter[m_nType] : strNone;
}

void CSelectResourceDialog::SetValue(const QString& strValue)
{
    Filter().clear();
    m_nId = GetFirstWord(strValue).toInt();
    if (m_nId != 0) {
        const CXmlNode node = m_pReference ? m_pReference->GetNodeResource(m_nType, m_nId) : CXmlNode();
        if (!node.IsNull())
            Filter() = GetAttributStringXML(node.GetParentNode(), u"name");
        else
            m_nId = 0;
    }
}

bool CSelectResourceDialog::OnInitDialog()
{
    CCustomDialog::OnInitDialog();
    DoDataExchange(false);
    SetItemText(IDC_LABEL, m_strLabel);
    m_pList = dynamic_cast<CIconEditListCtrlExt*>(GetDlgItem(IDC_LIST));
    m_pProgress = dynamic_cast<CProgressCtrlEx*>(GetDlgItem(IDC_PROGRESS));
    if (!m_pList)
        return false;
    m_pList->m_bTreeIndent = 0;
    if (!m_pImages) {
        m_pImages = new CImageList;
        m_pImages->Create(nImagesId, 16);
    }
    m_pList->SetSmallImageList(m_pImages);
    m_pList->DeleteAllColumns();
    // Widths at 96 dpi; the stored width texts keep them so.
    m_pList->m_dWidthFactor = g_settings.dDpiFactor;
    m_pList->AddColumnStringId(24160, 0, CListCtrl::LVCFMT_RIGHT, 60, CVelmoraxListCtrlExt::kindId, 0, true, false, 0);
    m_pList->AddColumnStringId(GroupHeaderOfKind(m_nType), 1, CListCtrl::LVCFMT_LEFT, 200,
                               CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
    m_pList->AddColumnStringId(24034, 2, CListCtrl::LVCFMT_LEFT, 60, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               255);
    m_pList->AddColumnStringId(ItemHeaderOfKind(m_nType), 3, CListCtrl::LVCFMT_LEFT, 200,
                               CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
    m_pList->AddColumnDoubleId(24046, 4, CListCtrl::LVCFMT_RIGHT, 70, CVelmoraxListCtrlExt::kindDecimal, 0, true, false,
                               0, 2147483647);
    if (auto* pFilter = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_FILTER))) {
        pFilter->setText(Filter());
        pFilter->installEventFilter(this);
        connect(pFilter, &QLineEdit::textEdited, this, [this] { OnEditFilterChange(); });
    }
    SetAnchor(IDC_HEADLINE, 0, 0, 1, 0);
    SetAnchor(IDC_FILTER, 0, 0, 1, 0);
    SetAnchor(IDC_COUNT, 1, 0, 1, 0);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    SetAnchor(IDC_PROGRESS, 0, 1, 1, 1);
    SetAnchor(1, 0.5f, 1, 0.5f, 1);
    SetAnchor(2, 0.5f, 1, 0.5f, 1);
    SetAnchor(IDC_HELP, 1, 1, 1, 1);
    const unsigned nTitle = TitleOfKind(m_nType);
    setWindowTitle(nTitle ? LoadResourceString(nTitle) : QString());
    if (IsKind(m_nType) && !s_strWindowPlacement[m_nType].isEmpty())
        SetWindowPlacementText(s_strWindowPlacement[m_nType]);
    ReloadItems();
    if (IsKind(m_nType) && !s_strColumnWidths[m_nType].isEmpty())
        m_pList->SetColumnWidthsText(s_strColumnWidths[m_nType]);
    else
        m_pList->StretchColumnToClient(3);
    return true;
}

void CSelectResourceDialog::OnDestroy()
{
    if (!IsKind(m_nType))
        return;
    if (m_pList)
        s_strColumnWidths[m_nType] = m_pList->GetColumnWidthsText();
    StoreLayout(nullptr, s_strWindowPlacement[m_nType], s_strColumnWidths[m_nType]);
    if (m_pList)
        s_strColumnWidths[m_nType] = m_pList->GetColumnWidthsText();
}

void CSelectResourceDialog::WriteCount()
{
    SetItemText(IDC_COUNT, QString::number(m_nCount));
}

void CSelectResourceDialog::ReloadItems()
{
    if (!m_pList || !m_pReference)
        return;
    m_pList->setUpdatesEnabled(false);
    m_pList->EndEdit(true);
    m_pList->DeleteAllItems();
    const CXmlNodeList nodes = m_pReference->GetNodeList(BuildPoolSearchXPath(m_nType, Filter(), QString()));
    m_nCount = nodes.GetLength();
    if (m_pProgress)
        m_pProgress->BeginDelayedShow(500);
    const int nStep = m_pReference->m_nStep[m_nType];
    int nSelect = 0;
    int i = 0;
    for (CXmlNode node : nodes) {
        const int nRow = m_pList->AppendItem();
        const int nId = GetAttributIntXML(node, u"id", 0);
        m_pList->SetItemData(nRow, quint64(quint32(nId)));
        m_pList->SetItemValue(nRow, 0, nId == m_nId ? 1 : 0);
        if (nId == m_nId && m_nId != 0)
            nSelect = nRow;
        m_pList->SetItemString(nRow, 0, FormatResourceId(nId, nStep));
        m_pList->SetItemString(nRow, 1, GetAttributStringXML(node.GetParentNode(), u"name"));
        m_pList->SetItemString(nRow, 2, GetAttributStringXML(node, u"code"));
        m_pList->SetItemString(nRow, 3, GetAttributStringXML(node, m_nType == 0 ? u"rang" : u"name"));
        m_pList->SetItemDouble(nRow, 4, CResourceReference::GetNodeCost(node));
        if (m_pProgress && m_nCount > 0)
            m_pProgress->SetPosition(int(qint64(i + 1) * 100 / m_nCount));
        ++i;
    }
    m_pList->setUpdatesEnabled(true);
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    if (m_pList->GetRowCount() > 0) {
        m_pList->EnsureVisible(nSelect, false);
        m_pList->SetSelectedItem(nSelect);
    }
    if (!IsKind(m_nType) || s_strColumnWidths[m_nType].isEmpty())
        m_pList->StretchColumnToClient(3);
    if (m_pProgress) {
        m_pProgress->SetPosition(100);
        m_pProgress->EndDelayedShow();
    }
    WriteCount();
}

void CSelectResourceDialog::SetStatus(int nRow, bool bCheck)
{
    if (!m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    if (bCheck) {
        for (int r = 0; r < m_pList->GetRowCount(); ++r) {
            if (r != nRow && m_pList->GetItemValue(r, 0) != 0) {
                m_pList->SetItemValue(r, 0, 0);
                m_pList->RedrawItems(r, r);
            }
        }
    }
    m_pList->SetItemValue(nRow, 0, bCheck ? 1 : 0);
    m_pList->RedrawItems(nRow, nRow);
    WriteCount();
}

int CSelectResourceDialog::GetCheckedId() const
{
    if (!m_pList)
        return 0;
    for (int r = 0; r < m_pList->GetRowCount(); ++r) {
        if (m_pList->GetItemValue(r, 0) != 0)
            return int(qint32(quint32(m_pList->GetItemData(r))));
    }
    return 0;
}

void CSelectResourceDialog::OnEditFilterChange()
{
    if (m_pList)
        m_pList->EndEdit(true);
    if (auto* pFilter = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_FILTER)))
        Filter() = pFilter->text();
    SetTimer(nFilterTimer, nFilterDelayMs);
}

void CSelectResourceDialog::OnTimer(unsigned nId)
{
    if (nId == nFilterTimer) {
        KillTimer(nFilterTimer);
        ReloadItems();
        return;
    }
    CCustomDialog::OnTimer(nId);
}

bool CSelectResourceDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && pWatched == GetDlgItem(IDC_FILTER)) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
            KillTimer(nFilterTimer);
            if (auto* pFilter = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_FILTER)))
                Filter() = pFilter->text();
            ReloadItems();
            return true;
        }
    }
    return CCustomDialog::eventFilter(pWatched, pEvent);
}

bool CSelectResourceDialog::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && m_pList) {
            if (nCode == CVelmoraxListCtrlExt::LVEN_EXPAND || nCode == CVelmoraxListCtrlExt::LVEN_COLLAPSE) {
                SetStatus(m_pList->GetSelectedItem(), nCode == CVelmoraxListCtrlExt::LVEN_EXPAND);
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

void CSelectResourceDialog::GetValue(QString& strValue, int nRow, int nColumn, CResourcePage* pPage)
{
    if (!pPage || !pPage->GetList() || !pPage->GetReference() || nColumn < 0)
        return;
    CResourceReference* pPool = pPage->GetReference();
    CVelmoraxListCtrlExt* pList = pPage->GetList();
    if (nRow < 0 || nRow >= pList->GetRowCount())
        return;
    QString strIdText = pList->GetItemString(nRow, 0);
    if (strIdText.isEmpty() && nRow > 0)
        strIdText = pList->GetItemString(nRow - 1, 0);
    const int nKind = pPage->m_nType;
    const int nId = GetFirstWord(strIdText).toInt();
    const QString strName = pPool->GetResourceName(nKind, nId, 1, 0);
    const QString strLabel = GetResourceKindText(nKind) + QLatin1Char(':');

    if (nColumn == pPage->GetCalendarExeptionColumn() || nColumn == pPage->GetCalendarCycleColumn()) {
        pPool->BuildCaches();
        CCalendar* pCalendar = pPool->GetCalendar(pPool->GetFirstCalendarId(), 0, nKind, nId);
        if (nColumn == pPage->GetCalendarExeptionColumn()) {
            CChangeCalendarExeptionDialog dialog;
            dialog.m_strHeadline = strName;
            dialog.m_strLabel = strLabel;
            dialog.m_strExeptions = strValue;
            dialog.m_pCalendar = pCalendar;
            if (dialog.DoModal() == 1)
                strValue = dialog.m_strExeptions;
        } else {
            CChangeCalendarCycleDialog dialog;
            dialog.m_strHeadline = strName;
            dialog.m_strLabel = strLabel;
            dialog.m_strCycles = strValue;
            dialog.m_pCalendar = pCalendar;
            dialog.m_pReference = pPool;
            if (dialog.DoModal() == 1)
                strValue = dialog.m_strCycles;
        }
        return;
    }
    if (nColumn == pPage->GetCostExeptionColumn()) {
        CChangeCostDialog dialog;
        const CVelmoraxListCtrlExt::CColumn* pExeptionColumn = pList->GetColumn(nColumn);
        const int nCostColumn = pPage->GetCostColumn();
        const CVelmoraxListCtrlExt::CColumn* pCostColumn = nCostColumn >= 0 ? pList->GetColumn(nCostColumn) : nullptr;
        dialog.m_strCaption = pExeptionColumn ? pExeptionColumn->m_strTitle : QString();
        dialog.m_strBaseTitle = pCostColumn ? pCostColumn->m_strTitle : QString();
        dialog.m_strHeadline = strName;
        if (nKind == 3)
            dialog.m_strHeadline +=
                QLatin1Char(' ') + GetAttributStringXML(pPool->GetNodeResource(nKind, nId), u"metric");
        dialog.m_strLabel = strLabel;
        dialog.m_strCostExeptions = strValue;
        dialog.m_strBase = nCostColumn >= 0 ? pList->GetItemString(nRow, nCostColumn) : QString();
        if (dialog.DoModal() == 1)
            strValue = dialog.m_strCostExeptions;
        return;
    }
    int nPickerKind = -1;
    if (nColumn == pPage->GetEmployeeRoleColumn())
        nPickerKind = 0;
    else if (nColumn == pPage->GetTeamColumn())
        nPickerKind = 1;
    else if (nColumn == pPage->GetMachineRoleColumn())
        nPickerKind = 4;
    if (nPickerKind < 0)
        return;
    CSelectResourceDialog dialog(nPickerKind);
    dialog.m_strHeadline = strName;
    dialog.m_strLabel = strLabel;
    dialog.m_pReference = pPool;
    dialog.SetValue(strValue);
    if (dialog.DoModal() != 1)
        return;
    const int nChecked = dialog.GetCheckedId();
    strValue = nChecked != 0 ? pPool->GetResourceName(nPickerKind, nChecked, 1, 0) : QString();
}
