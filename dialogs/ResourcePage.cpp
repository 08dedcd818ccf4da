#include "dialogs/ResourcePage.h"

#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/SortHelper.h"
#include "controls/ListColumnFit.h"
#include "controls/ProgressCtrlEx.h"
#include "dialogs/ResourceDialog.h"
#include "dialogs/ResourceSheet.h"
#include "dialogs/SelectResourceDialog.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{
// The system's button-shadow grey: cells the user cannot change.
constexpr COLORREF nColorBtnShadow = 0xA0A0A0;
constexpr qint64 nNoFinishDate = 32503680000LL;
constexpr unsigned arrTypeProductivityIds[4] = {26020, 26021, 26022, 26023};
constexpr unsigned arrDeleteAllQuestions[9] = {26070, 26071, 26072, 26073, 26074, 26075, 26077, 26076, 26078};
constexpr unsigned nIdsColumnId = 24160;
constexpr unsigned nIdsColumnName = 24217;
constexpr unsigned nIdsColumnFirstName = 24136;
constexpr unsigned nIdsColumnLastName = 24190;

// The per-kind settings, in kind order.
QString* WidthSetting(int nType)
{
    auto& w = g_settings.ColumnWidths;
    QString* arr[9] = {&w.ResourceEmployeeRolePage, &w.ResourceTeamPage,        &w.ResourceEmployeePage,
                       &w.ResourceMaterialPage,     &w.ResourceMachineRolePage, &w.ResourceMachinePage,
                       &w.ProjectCategoryPage,      &w.ProjectStatusPage,       &w.ProjectCustomerPage};
    return nType >= 0 && nType < 9 ? arr[nType] : nullptr;
}

int* SortSetting(int nType)
{
    auto& s = g_settings.ColumnSort;
    int* arr[9] = {&s.ResourceEmployeeRolePage, &s.ResourceTeamPage,        &s.ResourceEmployeePage,
                   &s.ResourceMaterialPage,     &s.ResourceMachineRolePage, &s.ResourceMachinePage,
                   &s.ProjectCategoryPage,      &s.ProjectStatusPage,       &s.ProjectCustomerPage};
    return nType >= 0 && nType < 9 ? arr[nType] : nullptr;
}

bool* AscendingSetting(int nType)
{
    auto& a = g_settings.ColumnAsc;
    bool* arr[9] = {&a.ResourceEmployeeRolePage, &a.ResourceTeamPage,        &a.ResourceEmployeePage,
                    &a.ResourceMaterialPage,     &a.ResourceMachineRolePage, &a.ResourceMachinePage,
                    &a.ProjectCategoryPage,      &a.ProjectStatusPage,       &a.ProjectCustomerPage};
    return nType >= 0 && nType < 9 ? arr[nType] : nullptr;
}

QString Pad9(qint64 n)
{
    return QString::asprintf("%09d", int(qint32(quint32(quint64(n)))));
}

QString Number9(double d)
{
    return QString::asprintf("%09.3f", d);
}
} // namespace

CResourcePage::CResourcePage(unsigned nCaptionId, int nHelpId)
    : CVelmoraxPropertyPage(nTemplateId, nCaptionId, nHelpId), CMessageWnd(this)
{
}

CResourcePage::~CResourcePage() = default;

CResourceReference* CResourcePage::GetReference() const
{
    return m_pResourceSheet ? &m_pResourceSheet->m_reference : nullptr;
}

QWidget* CResourcePage::FindItem(int nId) const
{
    return ::GetDlgItem(this, nId);
}

CXmlNode CResourcePage::GetRoot() const
{
    return GetReference()->GetNode(g_strPoolContainers[m_nType].toString());
}

CXmlNode CResourcePage::FindItemNode(const QString& strId) const
{
    return GetReference()->GetNode(QStringLiteral("%1[ @id = '%2' ]").arg(g_strPoolItemXPaths[m_nType], strId));
}

CXmlNode CResourcePage::GetRowNode(int nRow) const
{
    if (!m_pList || !GetReference() || nRow < 0 || nRow >= m_pList->GetRowCount())
        return CXmlNode();
    const QString strId = GetRowIdText(nRow);
    if (strId.isEmpty() || strId == u"*")
        return CXmlNode();
    bool bNumber = false;
    strId.toInt(&bNumber);
    return bNumber ? FindItemNode(strId) : CXmlNode();
}

void CResourcePage::ShowRowInPane(int nRow)
{
    if (!m_pDialog || m_bChanging)
        return;
    CXmlNode node = GetRowNode(nRow);
    if (node.IsNull())
        node = NewRecordPreview(nRow);
    m_pDialog->UpdateItem(node, false);
}

CXmlNode CResourcePage::NewRecordPreview(int nRow) const
{
    CResourceReference* pPool = GetReference();
    if (!m_pList || !pPool || nRow < 0 || nRow >= m_pList->GetRowCount())
        return CXmlNode();
    const QString strId = GetRowIdText(nRow);
    CXmlNode group;
    if (strId == u"*") {
        group = pPool->CreateGroupElement(m_nType);
        if (group.IsNull())
            return CXmlNode();
        const CXmlNode root = GetRoot();
        const int nGroupId = (root.IsNull() ? 0 : GetAttributIntXML(root, u"max_id", 0)) + m_nStep;
        SetAttributIntXML(group, u"id", nGroupId);
        SetAttributIntXML(group, u"max_id", nGroupId);
    } else if (strId.isEmpty() && nRow > 0) {
        const QString strAbove = GetRowIdText(nRow - 1);
        const CXmlNode itemAbove = strAbove.isEmpty() || strAbove == u"*" ? CXmlNode() : FindItemNode(strAbove);
        if (itemAbove.IsNull())
            return CXmlNode();
        // The group with its own child lists (a person's absences and shift cycles), without its items.
        group = itemAbove.GetParentNode().CloneNode(true);
        const QString strItemName = itemAbove.GetNodeName();
        for (CXmlNode child = group.GetFirstChild(); !child.IsNull();) {
            const CXmlNode next = child.GetNextSibling();
            if (child.GetNodeName() == strItemName)
                group.RemoveChild(child);
            child = next;
        }
    } else {
        return CXmlNode();
    }
    const CXmlNode item = pPool->CreateItemElement(m_nType);
    if (item.IsNull())
        return CXmlNode();
    group.AppendChild(item);
    SetAttributIntXML(item, u"id", GetAttributIntXML(group, u"max_id", 0) + 1);
    return item;
}

QString CResourcePage::ReferenceText(int nKind, int nId) const
{
    CResourceReference* pPool = GetReference();
    if (!pPool || nId <= 0 || pPool->GetNodeResource(nKind, nId).IsNull())
        return QString();
    return pPool->GetResourceName(nKind, nId, 1, 0);
}

CXmlNode CResourcePage::ResolveReferenceCell(int nRow, int nColumn, int nKind)
{
    CResourceReference* pPool = GetReference();
    const QString strWord = GetFirstWord(m_pList->GetItemString(nRow, nColumn));
    bool bNumber = false;
    const int nId = strWord.toInt(&bNumber);
    CXmlNode found;
    if (pPool && bNumber && nId > 0) {
        // Exactly one record of the kind must carry the id.
        const CXmlNodeList nodes =
            pPool->GetNodeList(QStringLiteral("%1[ @id='%2' ]").arg(g_strPoolItemXPaths[nKind]).arg(nId));
        if (nodes.GetLength() == 1)
            found = nodes.GetItem(0);
    }
    m_pList->SetItemString(nRow, nColumn, found.IsNull() ? QString() : pPool->GetResourceName(nKind, nId, 1, 0));
    return found;
}

QStringList CResourcePage::CalendarChoices() const
{
    QStringList arrChoices{QString()};
    if (CResourceReference* pPool = GetReference()) {
        const CXmlNodeList calendars = pPool->GetNodeList(g_strPoolCalendarPath.toString());
        for (int i = 0; i < calendars.GetLength(); ++i)
            arrChoices.append(FormatCalendarText(calendars.GetItem(i)));
    }
    return arrChoices;
}

double CResourcePage::CellDouble(int nRow, int nColumn) const
{
    const CVelmoraxListCtrlExt::CColumn* pColumn = m_pList ? m_pList->GetColumn(nColumn) : nullptr;
    return pColumn ? pColumn->TextToDouble(m_pList->GetItemString(nRow, nColumn)) : 0.0;
}

namespace
{
// Rows whose texts a column is widened for, and the widest a column is made for them.
constexpr int nFitRows = 200;
constexpr int nFitMaxWidth = 320;
} // namespace

int CResourcePage::Scaled(int nWidth)
{
    return int(std::lround(nWidth * g_settings.dDpiFactor));
}

// --- columns ---

void CResourcePage::AddColumns()
{
    m_pList->AddColumnStringId(nIdsColumnId, 0, CListCtrl::LVCFMT_RIGHT, 60, CVelmoraxListCtrlExt::kindId, 0, true,
                               false, 0);
    if (m_nType == typeResourceEmployee) {
        m_pList->AddColumnStringId(nIdsColumnFirstName, 1, CListCtrl::LVCFMT_LEFT, 140, CVelmoraxListCtrlExt::kindText,
                                   3, true, false, 255);
        m_pList->AddColumnStringId(nIdsColumnLastName, 2, CListCtrl::LVCFMT_LEFT, 140, CVelmoraxListCtrlExt::kindText,
                                   3, true, false, 255);
    } else {
        m_pList->AddColumnStringId(nIdsColumnName, 1, CListCtrl::LVCFMT_LEFT, 200, CVelmoraxListCtrlExt::kindText, 3,
                                   true, false, 255);
    }
}

int CResourcePage::GetGroupNameColumn() const
{
    return m_nType == typeResourceEmployee ? -1 : 1;
}

int CResourcePage::GetFirstNameColumn() const
{
    return m_nType == typeResourceEmployee ? 1 : -1;
}

int CResourcePage::GetLastNameColumn() const
{
    return m_nType == typeResourceEmployee ? 2 : -1;
}

void CResourcePage::UpdateItem(int nRow, int nColumn, const CXmlNode& item, bool bToXml)
{
    if (item.IsNull())
        return;
    const CXmlNode group = item.GetParentNode();
    const struct {
        int nColumn;
        const char16_t* pszName;
    } arrGroupCells[] = {
        {GetGroupNameColumn(), u"name"}, {GetFirstNameColumn(), u"first_name"}, {GetLastNameColumn(), u"last_name"}};
    if (bToXml) {
        for (const auto& cell : arrGroupCells) {
            if (cell.nColumn >= 0 && (nColumn == -1 || nColumn == cell.nColumn))
                SetAttributStringXML(group, cell.pszName, m_pList->GetItemString(nRow, cell.nColumn));
        }
        return;
    }
    m_pList->SetItemString(nRow, 0, FormatResourceId(GetAttributIntXML(item, u"id", 0), m_nStep));
    for (const auto& cell : arrGroupCells) {
        if (cell.nColumn >= 0)
            m_pList->SetItemString(nRow, cell.nColumn, GetAttributStringXML(group, cell.pszName));
    }
}

bool CResourcePage::CanDelete(const QString&)
{
    return true;
}

QString CResourcePage::GetColumnWidths() const
{
    const QString* p = WidthSetting(m_nType);
    return p ? *p : QString();
}

void CResourcePage::SetColumnWidths(const QString& strText)
{
    if (QString* p = WidthSetting(m_nType))
        *p = strText;
}

int CResourcePage::GetSortColumn() const
{
    const int* p = SortSetting(m_nType);
    return p ? *p : 0;
}

void CResourcePage::SetSortColumn(int nColumn)
{
    if (int* p = SortSetting(m_nType))
        *p = nColumn;
}

bool CResourcePage::GetSortAscending() const
{
    const bool* p = AscendingSetting(m_nType);
    return p ? *p : true;
}

void CResourcePage::SetSortAscending(bool bAscending)
{
    if (bool* p = AscendingSetting(m_nType))
        *p = bAscending;
}

// --- lifecycle ---

bool CResourcePage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    Init();
    m_nItemCount = 0;
    m_nGroupCount = 0;
    if (CResourceReference* pPool = GetReference())
        m_nStep = pPool->m_nStep[m_nType];
    m_pList = dynamic_cast<CVelmoraxListCtrlExt*>(FindItem(IDC_LIST));
    m_pProgress = dynamic_cast<CProgressCtrlEx*>(FindItem(IDC_PROGRESS));
    if (!m_pList)
        return false;
    m_pList->m_pfnSortCallback = &ResourceListSortCallback;
    m_pList->m_pSortContext = this;
    m_pList->m_pfnColorCallback = &ResourceListColorCallback;
    m_pList->m_pColorContext = this;
    m_pList->m_pfnEditModeCallback = &ResourceListEditModeCallback;
    m_pList->m_pEditModeContext = this;
    m_pList->m_pfnCustomEditCallback = &ResourceListCustomEditCallback;
    m_pList->m_pCustomEditContext = this;
    if (m_pProgress)
        m_pProgress->setRange(0, 100);
    if (!m_bConnected) {
        m_bConnected = true;
        const std::pair<int, void (CResourcePage::*)()> arrButtons[] = {
            {IDC_NEW, &CResourcePage::OnNew},
            {IDC_NEW_GROUP, &CResourcePage::OnNewGroup},
            {IDC_DELETE_ALL, &CResourcePage::OnDeleteAll},
            {IDC_DELETE_GROUP, &CResourcePage::OnDeleteGroup},
            {IDC_DELETE, &CResourcePage::OnDelete},
            {IDC_IMPORT, &CResourcePage::OnImport},
            {IDC_EXPORT, &CResourcePage::OnExport},
        };
        for (const auto& [nId, pfn] : arrButtons) {
            if (auto* pButton = dynamic_cast<QAbstractButton*>(FindItem(nId)))
                connect(pButton, &QAbstractButton::clicked, this, [this, pfn] { (this->*pfn)(); });
        }
        if (auto* pFilter = dynamic_cast<QLineEdit*>(FindItem(IDC_FILTER)))
            connect(pFilter, &QLineEdit::textEdited, this, [this] { OnEditFilterChange(); });
        connect(m_pList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid())
                        OnListResourceSelect(current.row());
                });
        // No row selected: the pane shows nothing and nothing can be edited there.
        connect(m_pList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (m_pList->GetSelectedItem() < 0) {
                ShowRowInPane(-1);
                UpdateButton();
            }
        });
    }
    UpdateButton();
    SetAnchor(IDC_PROGRESS, 0, 0, 1, 0);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    SetAnchor(IDC_PANE, 0, 1, 1, 1);
    for (int nId : {int(IDC_IMPORT), int(IDC_EXPORT), int(IDC_NEW), int(IDC_NEW_GROUP), int(IDC_DELETE_ALL),
                    int(IDC_DELETE_GROUP), int(IDC_DELETE)})
        SetAnchor(nId, 1, 0, 1, 0);
    for (const auto& [nId, bShow] :
         {std::pair{int(IDC_FILTER_LABEL), HasFilter()}, std::pair{int(IDC_FILTER), HasFilter()},
          std::pair{int(IDC_IMPORT), HasImport()}, std::pair{int(IDC_EXPORT), HasExport()}}) {
        if (QWidget* pItem = FindItem(nId))
            pItem->setVisible(bShow);
    }
    if (QWidget* pPane = FindItem(IDC_PANE)) {
        // The record pane fills the placeholder and follows its size.
        if (m_pDialog && !m_pDialog->parentWidget()) {
            auto* pLayout = new QVBoxLayout(pPane);
            pLayout->setContentsMargins(0, 0, 0, 0);
            if (m_pDialog->CreateEditor(pPane)) {
                pLayout->addWidget(m_pDialog.get());
                m_pDialog->show();
                m_pDialog->UpdateItem(CXmlNode(), false);
            }
        }
        pPane->setVisible(m_pDialog != nullptr);
    }
    return true;
}

bool CResourcePage::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && (nCode == nCodeCellChanged || nCode == CVelmoraxListCtrlExt::LVEN_CHANGED))
            OnListResourceChange();
        pMessage->SetResult(1);
        return true;
    }
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_RELOAD)) {
        OnReload();
        pMessage->SetResult(1);
        return true;
    }
    if (DispatchWindowEvent(pEvent))
        return true;
    return CVelmoraxPropertyPage::event(pEvent);
}

bool CResourcePage::OnSetActive()
{
    PostWindowMessage(this, WM_RELOAD);
    return CVelmoraxPropertyPage::OnSetActive();
}

bool CResourcePage::OnKillActive()
{
    if (m_pList) {
        SetColumnWidths(m_pList->GetColumnWidthsText());
        m_pList->EndEdit(true);
    }
    return CVelmoraxPropertyPage::OnKillActive();
}

void CResourcePage::StoreListState()
{
    if (!m_pList || m_bStateStored || m_pList->GetColumnCountExt() == 0)
        return;
    m_bStateStored = true;
    SetColumnWidths(m_pList->GetColumnWidthsText());
    SetSortColumn(m_pList->GetSortColumn());
    SetSortAscending(!m_pList->IsSortDescending());
}

bool CResourcePage::OnApply()
{
    if ((m_nType == typeResourceTeam || m_nType == typeResourceEmployee) && GetReference())
        GetReference()->UpdateTeamValues();
    return true;
}

void CResourcePage::OnReload()
{
    if (!m_pList || !GetReference())
        return;
    m_bStateStored = false;
    m_pList->EndEdit(true);
    m_pList->DeleteAllItems();
    m_pList->SetItemCountEx(0);
    m_pList->DeleteAllColumns();
    AddColumns();
    m_pList->SetColumnWidthsText(GetColumnWidths());
    const int nSort = GetSortColumn();
    if (nSort >= 0 && nSort < m_pList->GetColumnCountExt())
        m_pList->SortByColumn(nSort, !GetSortAscending());
    update();
    GetReference()->ClearCaches();
    if (m_nType == typeResourceTeam)
        GetReference()->UpdateTeamValues();
    ReloadItems(-1, true);
    // The stored widths are the least; titles and the first rows' texts show whole.
    CListColumnFit::Fit(*m_pList, nFitRows, Scaled(nFitMaxWidth));
    m_pList->UpdateColumnTooltips();
}

// --- filter ---

void CResourcePage::OnEditFilterChange()
{
    if (m_pList)
        m_pList->EndEdit(true);
    if (auto* pFilter = dynamic_cast<QLineEdit*>(FindItem(IDC_FILTER)))
        m_strFilter = pFilter->text();
    SetTimer(nFilterTimer, nFilterDelayMs);
}

void CResourcePage::OnTimer(unsigned nId)
{
    if (nId == nFilterTimer) {
        KillTimer(nFilterTimer);
        ReloadItems(-1, true);
    }
}

bool CResourcePage::PreTranslateMessage(QObject* pReceiver, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        QWidget* pFilter = FindItem(IDC_FILTER);
        if ((pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) && pFilter && pReceiver == pFilter) {
            KillTimer(nFilterTimer);
            if (auto* pEdit = dynamic_cast<QLineEdit*>(pFilter))
                m_strFilter = pEdit->text();
            ReloadItems(-1, true);
            return true;
        }
    }
    return CMessageWnd::PreTranslateMessage(pReceiver, pEvent);
}

// --- rows ---

QString CResourcePage::GetSortKey(int nColumn, const CXmlNode& item) const
{
    if (nColumn == 0)
        return QString();
    const CXmlNode group = item.GetParentNode();
    const CXmlNode calendarOwner = IsCalendarOnGroup() ? group : item;
    if (nColumn == GetGroupNameColumn())
        return GetAttributStringXML(group, u"name");
    if (nColumn == GetFirstNameColumn())
        return GetAttributStringXML(group, u"first_name");
    if (nColumn == GetLastNameColumn())
        return GetAttributStringXML(group, u"last_name");
    if (nColumn == GetCodeColumn())
        return GetAttributStringXML(item, u"code");
    if (nColumn == GetEmailColumn())
        return GetAttributStringXML(IsEmailOnGroup() ? group : item, u"email");
    if (nColumn == GetCalendarColumn()) {
        const QString strId = GetAttributStringXML(calendarOwner, u"idref_calendar");
        return Pad9(strId.isEmpty() ? -1 : strId.toInt());
    }
    if (nColumn == GetWorkStartDateColumn())
        return QString::number(qint32(quint32(quint64(GetAttributDateXML(calendarOwner, u"work_start_date", 0)))));
    if (nColumn == GetWorkFinishDateColumn())
        return QString::number(
            qint32(quint32(quint64(GetAttributDateXML(calendarOwner, u"work_finish_date", nNoFinishDate)))));
    if (nColumn == GetCalendarExeptionColumn())
        return CResourceReference::GetNodeCalendarExeption(calendarOwner);
    if (nColumn == GetCalendarCycleColumn())
        return CResourceReference::GetNodeCalendarCycle(calendarOwner);
    if (nColumn == GetTeamColumn())
        return Pad9(CResourceReference::GetNodeTeamId(item));
    if (nColumn == GetEmployeeRoleColumn())
        return Pad9(CResourceReference::GetNodeEmployeeRoleId(item));
    if (nColumn == GetEfficiencyColumn())
        return Number9(CResourceReference::GetNodeEfficiency(item));
    if (nColumn == GetCostColumn())
        return Number9(CResourceReference::GetNodeCost(item));
    if (nColumn == GetCostExeptionColumn())
        return CResourceReference::GetNodeCostExeption(item);
    if (nColumn == GetNotesColumn())
        return GetAttributStringXML(item, u"notes");
    if (nColumn == GetRangColumn())
        return GetAttributStringXML(item, u"rang");
    if (nColumn == GetTypeProductivityColumn())
        return Pad9(CResourceReference::GetNodeTypeProductivity(item));
    if (nColumn == GetProductivityColumn())
        return Number9(CResourceReference::GetNodeProductivity(item));
    if (nColumn == GetTeamNameColumn() || nColumn == GetMachineRoleNameColumn() || nColumn == GetMaterialNameColumn() ||
        nColumn == GetPropertyNameColumn())
        return GetAttributStringXML(item, u"name");
    if (nColumn == GetMachineRoleColumn()) {
        const QString strId = GetAttributStringXML(item, u"idref_machine_role");
        return Pad9(strId.isEmpty() ? -1 : strId.toInt());
    }
    if (nColumn == GetMetricColumn())
        return GetAttributStringXML(item, u"metric");
    const std::pair<int, const char16_t*> arrAddress[] = {{GetUrlColumn(), u"url"},
                                                          {GetStreetAddressColumn(), u"street_address"},
                                                          {GetPostalCodeColumn(), u"postal_code"},
                                                          {GetCityColumn(), u"city"},
                                                          {GetStateProvinceColumn(), u"state_province"},
                                                          {GetCountryColumn(), u"country"}};
    for (const auto& [nAddress, pszName] : arrAddress) {
        if (nColumn == nAddress)
            return GetAttributStringXML(group, pszName);
    }
    if (nColumn == GetContactPersonColumn())
        return GetAttributStringXML(item, u"contact_person");
    if (nColumn == GetPhoneNumberColumn())
        return GetAttributStringXML(item, u"phone_number");
    return QString();
}

void CResourcePage::ReloadItems(int nSortColumn, bool bAscending)
{
    CResourceReference* pPool = GetReference();
    if (!m_pList || !pPool)
        return;
    if (m_pProgress)
        m_pProgress->BeginDelayedShow(500);
    m_pList->setUpdatesEnabled(false);
    m_pList->EndEdit(true);
    m_pList->DeleteAllItems();
    m_pList->SetItemCountEx(0);
    if (m_pDialog)
        m_pDialog->UpdateItem(CXmlNode(), false);

    if (m_bSearchStale && !m_strFilter.trimmed().isEmpty()) {
        // Records changed here since the search texts were built: build them again.
        pPool->BuildSearchAttributes(m_nType);
        m_bSearchStale = false;
    }
    const CXmlNodeList items = pPool->GetNodeList(BuildPoolSearchXPath(m_nType, m_strFilter, QString()));
    const int nStep = std::max(1, pPool->m_nStep[m_nType]);
    m_nStep = nStep;
    if (nSortColumn == -1) {
        bool bSorted = false;
        for (int c = 0; c < m_pList->GetColumnCountExt(); ++c) {
            const CVelmoraxListCtrlExt::CColumn* pColumn = m_pList->GetColumn(c);
            if (pColumn && pColumn->m_bVisible && pColumn->m_nSortState != 2)
                bSorted = true;
        }
        if (bSorted) {
            nSortColumn = m_pList->GetSortColumn();
            bAscending = !m_pList->IsSortDescending();
        }
    }
    m_nItemCount = items.GetLength();
    m_nGroupCount = 0;

    std::vector<CSortHelper> arrSort;
    arrSort.reserve(size_t(m_nItemCount));
    for (int nIndex = 0; nIndex < items.GetLength(); ++nIndex) {
        const CXmlNode item = items.GetItem(nIndex);
        const int nId = GetAttributIntXML(item, u"id", 0);
        qint64 g = nId / nStep;
        qint64 i = nId % nStep;
        if (!bAscending) {
            i = 10000000000LL - i;
            if (nSortColumn != 0)
                g = 10000000000LL - g;
        }
        CSortHelper helper;
        helper.m_nTag = CSortHelper::tagText;
        helper.m_nId = nId;
        helper.m_nKey1 = nIndex;
        helper.m_strKey = GetSortKey(nSortColumn, item) + Pad9(g) + QLatin1Char('.') + Pad9(i);
        arrSort.push_back(std::move(helper));
    }
    if (arrSort.size() >= 2) {
        std::sort(arrSort.begin(), arrSort.end(),
                  [bAscending](const CSortHelper& a, const CSortHelper& b) { return bAscending ? a < b : b < a; });
    }

    CXmlNode groupPrevious;
    int n = 0;
    for (const CSortHelper& helper : arrSort) {
        // The node selected above, unless it has left the pool meanwhile.
        const CXmlNode item = items.GetItem(helper.m_nKey1);
        if (item.IsNull() || item.GetParentNode().IsNull()) {
            // The pool lost the item while the list was built: leave it out.
            theLogger.Log(6000, u"CResourcePage::ReloadItems: item %d of kind %d no longer in the pool",
                          int(helper.m_nId), m_nType);
            --m_nItemCount;
            continue;
        }
        const CXmlNode group = item.GetParentNode();
        if (!groupPrevious.IsNull() && !(group == groupPrevious)) {
            m_pList->InsertItem(m_pList->GetRowCount());
            ++m_nGroupCount;
        } else if (groupPrevious.IsNull()) {
            ++m_nGroupCount;
        }
        groupPrevious = group;
        const int nRow = m_pList->GetRowCount();
        m_pList->InsertItem(nRow);
        UpdateItem(nRow, -1, item, false);
        if (m_pProgress && m_nItemCount > 0)
            m_pProgress->SetPosition(int(qint64(n + 1) * 100 / m_nItemCount));
        ++n;
    }
    if (n > 0)
        m_pList->AppendItem();
    const int nNew = m_pList->AppendItem();
    m_pList->SetItemString(nNew, 0, QStringLiteral("*"));
    m_pList->setUpdatesEnabled(true);
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    if (GetColumnWidths().isEmpty() && m_pList->GetColumnCountExt() > 0) {
        int nLast = -1;
        for (int c = 0; c < m_pList->GetColumnCountExt(); ++c) {
            if (m_pList->IsColumnVisible(c))
                nLast = c;
        }
        if (nLast >= 0)
            m_pList->StretchColumnToClient(nLast);
    }
    if (m_pProgress) {
        m_pProgress->SetPosition(100);
        m_pProgress->EndDelayedShow();
    }
    WriteCounter();
    UpdateButton();
}

void CResourcePage::WriteCounter()
{
    // Counted from the rows, so that records typed in, deleted or grouped since the last
    // rebuild count as the rebuild would count them: the blocks and the item rows.
    if (m_pList) {
        int nGroups = 0;
        int nItems = 0;
        bool bBlockOpen = false;
        for (int nRow = 0; nRow < m_pList->GetRowCount(); ++nRow) {
            const QString strId = m_pList->GetItemString(nRow, 0);
            if (strId.isEmpty() || strId == u"*") {
                bBlockOpen = false;
                continue;
            }
            ++nItems;
            if (!bBlockOpen)
                ++nGroups;
            bBlockOpen = true;
        }
        m_nGroupCount = nGroups;
        m_nItemCount = nItems;
    }
    m_strCount = QStringLiteral("%1/%2").arg(m_nGroupCount).arg(m_nItemCount);
    if (auto* pCount = dynamic_cast<QLabel*>(FindItem(IDC_COUNT)))
        pCount->setText(m_strCount);
    if (auto* pFilter = dynamic_cast<QLineEdit*>(FindItem(IDC_FILTER))) {
        if (pFilter->text() != m_strFilter)
            pFilter->setText(m_strFilter);
    }
}

bool CResourcePage::IsMainItem(int nRow) const
{
    if (!m_pList || nRow < 0 || nRow >= m_pList->GetRowCount()) {
        theLogger.Log(6000, u"CResourcePage::IsMainItem: row %d outside the list", nRow);
        return false;
    }
    return nRow == 0 || m_pList->GetItemString(nRow - 1, 0).isEmpty();
}

bool CResourcePage::IsGroupColumn(int nColumn) const
{
    if (nColumn < 0)
        return false;
    for (int n :
         {GetGroupNameColumn(), GetFirstNameColumn(), GetLastNameColumn(), GetUrlColumn(), GetStreetAddressColumn(),
          GetPostalCodeColumn(), GetCityColumn(), GetStateProvinceColumn(), GetCountryColumn()}) {
        if (n == nColumn)
            return true;
    }
    if (IsEmailOnGroup() && nColumn == GetEmailColumn())
        return true;
    if (IsCalendarOnGroup()) {
        for (int n : {GetCalendarColumn(), GetWorkStartDateColumn(), GetWorkFinishDateColumn(),
                      GetCalendarExeptionColumn(), GetCalendarCycleColumn()}) {
            if (n == nColumn)
                return true;
        }
    }
    return false;
}

QString CResourcePage::GetRowIdText(int nRow) const
{
    QString strText = m_pList->GetItemString(nRow, 0);
    strText.remove(QLatin1Char('.'));
    return strText;
}

void CResourcePage::UpdateButton()
{
    const int nRow = m_pList ? m_pList->GetSelectedItem() : -1;
    bool bItem = false;
    if (nRow >= 0 && nRow < m_pList->GetRowCount()) {
        const QString strText = m_pList->GetItemString(nRow, 0);
        bItem = !strText.isEmpty() && strText != u"*";
    }
    for (int nId : {int(IDC_DELETE), int(IDC_DELETE_GROUP), int(IDC_NEW)}) {
        if (QWidget* pItem = FindItem(nId))
            pItem->setEnabled(bItem);
    }
    if (QWidget* pItem = FindItem(IDC_DELETE_ALL))
        pItem->setEnabled(m_strFilter.isEmpty());
}

void CResourcePage::OnListResourceSelect(int nRow)
{
    if (!m_pList)
        return;
    if (nRow < 0 || nRow >= m_pList->GetRowCount()) {
        theLogger.Log(6000, u"CResourcePage::OnListResourceSelect: row %d outside the list", nRow);
        return;
    }
    ShowRowInPane(nRow);
    UpdateButton();
}

void CResourcePage::ResourceListCustomEditCallback(QString& strText, int nRow, int nColumn, void* pContext)
{
    CSelectResourceDialog::GetValue(strText, nRow, nColumn, static_cast<CResourcePage*>(pContext));
}

int CResourcePage::GetRowTypeProductivity(int nRow) const
{
    const int nColumn = GetTypeProductivityColumn();
    if (nColumn < 0 || !m_pList || nRow < 0 || nRow >= m_pList->GetRowCount())
        return 0;
    const QString strText = m_pList->GetItemString(nRow, nColumn);
    for (int i = 0; i < 4; ++i) {
        if (strText == LoadResourceString(arrTypeProductivityIds[i]))
            return i;
    }
    return 3;
}

void CResourcePage::PostTabTitles() const
{
    if (m_pResourceSheet)
        PostWindowMessage(m_pResourceSheet, CResourceSheet::WM_UPDATE_TAB_TITLES);
}

// --- the list's answers ---

void CResourcePage::ResourceListSortCallback(int nPosition, bool bSort, void* pContext, int)
{
    auto* pPage = static_cast<CResourcePage*>(pContext);
    pPage->ReloadItems(pPage->m_pList->GetColumnIndex(nPosition), !bSort);
}

void CResourcePage::ResourceListColorCallback(COLORREF&, COLORREF& colourText, bool, int nRow, int nColumn,
                                              void* pContext)
{
    const auto* pPage = static_cast<const CResourcePage*>(pContext);
    if (nColumn == 0) {
        colourText = nColorBtnShadow;
        return;
    }
    if (pPage->IsGroupColumn(nColumn) && nRow > 0 && !pPage->IsMainItem(nRow)) {
        colourText = nColorBtnShadow;
        return;
    }
    if (pPage->m_nType == typeResourceTeam &&
        (nColumn == pPage->GetProductivityColumn() || nColumn == pPage->GetCostColumn())) {
        const int nType = pPage->GetRowTypeProductivity(nRow);
        if (nType >= 1 && nType <= 3)
            colourText = nColorBtnShadow;
    }
}

void CResourcePage::ResourceListEditModeCallback(int& nEditMode, int nRow, int nColumn, void* pContext)
{
    const auto* pPage = static_cast<const CResourcePage*>(pContext);
    if (!pPage->m_pList || nRow < 0 || nRow >= pPage->m_pList->GetRowCount())
        return;
    const int nId = GetFirstWord(pPage->m_pList->GetItemString(nRow, 0)).toInt();
    if (nId == 0 && nColumn >= 0 &&
        (nColumn == pPage->GetCostExeptionColumn() || nColumn == pPage->GetCalendarExeptionColumn())) {
        nEditMode = 0;
        return;
    }
    if (pPage->IsGroupColumn(nColumn) && !pPage->IsMainItem(nRow)) {
        nEditMode = 0;
        return;
    }
    if (pPage->m_nType == typeResourceTeam && nColumn >= 0 &&
        (nColumn == pPage->GetProductivityColumn() || nColumn == pPage->GetCostColumn())) {
        const int nType = pPage->GetRowTypeProductivity(nRow);
        if (nType >= 1 && nType <= 3)
            nEditMode = 0;
    }
}

// --- editing ---

void CResourcePage::OnListResourceChange()
{
    if (!m_pList)
        return;
    const int nColumn = m_pList->m_nEditColumn >= 0 ? m_pList->GetColumnIndex(m_pList->m_nEditColumn) : -1;
    ResourceChange(false, nColumn);
}

void CResourcePage::ResourceChange(bool bFromPane, int nColumn)
{
    CResourceReference* pPool = GetReference();
    if (!m_pList || !pPool)
        return;
    // Rows inserted on the way move the list's current row; the pane keeps what it holds (the
    // fields being typed into) until the change is in the pool.
    const QScopedValueRollback<bool> changing(m_bChanging, true);
    int nRow = m_pList->m_nEditItem;
    if (bFromPane && m_pList->GetSelectedItem() >= 0)
        nRow = m_pList->GetSelectedItem();
    if (nRow < 0 || nRow >= m_pList->GetRowCount()) {
        theLogger.Log(6000, u"CResourcePage::ResourceChange: row %d outside the list", nRow);
        return;
    }
    const QString strId = GetRowIdText(nRow);
    if (!strId.isEmpty() && strId != u"*") {
        // An item row.
        const CXmlNode item = FindItemNode(strId);
        if (item.IsNull()) {
            theLogger.Log(6000, u"CResourcePage::ResourceChange: item %s no longer in the pool", strId);
            UpdateButton();
            return;
        }
        if (bFromPane) {
            if (m_pDialog)
                m_pDialog->UpdateItem(item, true);
            UpdateItem(nRow, -1, item, false);
        } else if (nColumn >= 0) {
            UpdateItem(nRow, nColumn, item, true);
            if (m_pDialog)
                m_pDialog->UpdateItem(item, false);
        }
        if (nColumn >= 0 && nColumn == GetTypeProductivityColumn()) {
            const int nType = CResourceReference::GetNodeTypeProductivity(item);
            if (nType >= 1 && nType <= 3) {
                double dProductivity = 0;
                double dCost = 0;
                pPool->CalcTeamValues(GetAttributIntXML(item, u"id", 0), nType, dProductivity, dCost);
                SetAttributDoubleXML(item, u"productivity", dProductivity);
                SetAttributDoubleXML(item, u"cost", dCost);
            }
            if (m_pDialog)
                m_pDialog->UpdateItem(item, false);
            UpdateItem(nRow, -1, item, false);
        }
        m_pList->RedrawItems(nRow, nRow);
        if (IsGroupColumn(nColumn)) {
            const QString strText = m_pList->GetItemString(nRow, nColumn);
            int nFirst = nRow;
            while (nFirst > 0 && !m_pList->GetItemString(nFirst - 1, 0).isEmpty())
                --nFirst;
            int nLast = nRow;
            while (nLast + 1 < m_pList->GetRowCount() && !m_pList->GetItemString(nLast + 1, 0).isEmpty() &&
                   m_pList->GetItemString(nLast + 1, 0) != u"*")
                ++nLast;
            for (int r = nFirst; r <= nLast; ++r)
                m_pList->SetItemString(r, nColumn, strText);
            m_pList->RedrawItems(nFirst, nLast);
        }
        UpdateButton();
        return;
    }

    CXmlNode group;
    if (strId == u"*") {
        // The new-record row: a group first.
        CXmlNode root = GetRoot();
        if (root.IsNull()) {
            root = pPool->NewElement(g_strPoolContainers[m_nType].toString());
            pPool->GetNode(QStringLiteral(".")).AppendChild(root);
            SetAttributIntXML(root, u"max_id", 0);
            SetAttributIntXML(root, u"step", m_nStep);
        }
        group = pPool->CreateGroupElement(m_nType);
        root.AppendChild(group);
        const int nS = GetAttributIntXML(root, u"max_id", 0) + m_nStep;
        SetAttributIntXML(root, u"max_id", nS);
        SetAttributIntXML(group, u"id", nS);
        if (m_nType == typeResourceEmployee) {
            QString strText = nColumn >= 0 ? m_pList->GetItemString(nRow, nColumn) : QString();
            if (bFromPane && m_pDialog)
                strText = m_pDialog->GetRootText();
            if (nColumn >= 0 && nColumn == GetFirstNameColumn())
                SetAttributStringXML(group, u"first_name", strText);
            else if (nColumn >= 0 && nColumn == GetLastNameColumn())
                SetAttributStringXML(group, u"last_name", strText);
        } else {
            const int nName = GetGroupNameColumn();
            QString strName = nName >= 0 ? m_pList->GetItemString(nRow, nName) : QString();
            if (bFromPane && m_pDialog)
                strName = m_pDialog->GetRootText();
            SetAttributStringXML(group, u"name", strName);
        }
        SetAttributIntXML(group, u"max_id", nS);
        m_pList->InsertItem(nRow + 1);
        m_pList->SetItemString(nRow + 1, 0, QStringLiteral("*"));
    } else {
        // A blank row: an item of the group above.
        if (nRow == 0 || GetRowIdText(nRow - 1).isEmpty() || GetRowIdText(nRow - 1) == u"*") {
            theLogger.Log(6000, u"CResourcePage::ResourceChange: blank row %d has no group above", nRow);
            UpdateButton();
            return;
        }
        const CXmlNode itemAbove = FindItemNode(GetRowIdText(nRow - 1));
        if (itemAbove.IsNull()) {
            theLogger.Log(6000, u"CResourcePage::ResourceChange: item %s no longer in the pool",
                          GetRowIdText(nRow - 1));
            UpdateButton();
            return;
        }
        group = itemAbove.GetParentNode();
    }

    const CXmlNode item = pPool->CreateItemElement(m_nType);
    group.AppendChild(item);
    const int nN = GetAttributIntXML(group, u"max_id", 0) + 1;
    SetAttributIntXML(group, u"max_id", nN);
    SetAttributIntXML(item, u"id", nN);
    m_pList->SetItemString(nRow, 0, FormatResourceId(nN, m_nStep));
    if (m_nType == typeResourceEmployee) {
        if (GetFirstNameColumn() >= 0)
            m_pList->SetItemString(nRow, GetFirstNameColumn(), GetAttributStringXML(group, u"first_name"));
        if (GetLastNameColumn() >= 0)
            m_pList->SetItemString(nRow, GetLastNameColumn(), GetAttributStringXML(group, u"last_name"));
        if (m_pDialog)
            m_pDialog->SetRootText(GetAttributStringXML(group, u"first_name"));
    } else {
        if (GetGroupNameColumn() >= 0)
            m_pList->SetItemString(nRow, GetGroupNameColumn(), GetAttributStringXML(group, u"name"));
        if (m_pDialog)
            m_pDialog->SetRootText(GetAttributStringXML(group, u"name"));
    }
    m_pList->InsertItem(nRow + 1);
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    if (bFromPane) {
        if (m_pDialog) {
            m_pDialog->UpdateItem(item, true);
            m_pDialog->UpdateItem(item, false);
        }
        UpdateItem(nRow, -1, item, false);
    } else if (nColumn >= 0) {
        UpdateItem(nRow, nColumn, item, true);
        UpdateItem(nRow, nColumn, item, false);
        if (m_pDialog)
            m_pDialog->UpdateItem(item, false);
    } else {
        UpdateItem(nRow, -1, item, false);
    }
    m_pList->RedrawItems(nRow, m_pList->GetRowCount() - 1);
    m_bSearchStale = true;
    ++m_nItemCount;
    WriteCounter();
    PostTabTitles();
    UpdateButton();
}

void CResourcePage::OnNew()
{
    if (!m_pList)
        return;
    m_pList->EndEdit(false);
    int nRow = std::max(0, m_pList->m_nEditItem >= 0 ? m_pList->m_nEditItem : m_pList->GetSelectedItem());
    while (nRow < m_pList->GetRowCount() && !m_pList->GetItemString(nRow, 0).isEmpty())
        ++nRow;
    if (nRow >= m_pList->GetRowCount())
        return;
    m_pList->SetSelectedItem(nRow);
    m_pList->EnsureVisible(nRow, false);
    m_pList->EditCell(nRow, 2);
    if (m_pDialog)
        m_pDialog->SetRootFocus();
}

void CResourcePage::OnNewGroup()
{
    if (!m_pList || m_pList->GetRowCount() == 0)
        return;
    const int nRow = m_pList->GetRowCount() - 1;
    m_pList->SetSelectedItem(nRow);
    m_pList->EnsureVisible(nRow, false);
    const int nColumn = m_nType == typeResourceEmployee ? GetFirstNameColumn() : GetGroupNameColumn();
    m_pList->EditCell(nRow, std::max(0, m_pList->GetDisplayIndex(std::max(0, nColumn))));
    if (m_pDialog)
        m_pDialog->SetRootFocus();
}

void CResourcePage::OnDelete()
{
    if (!m_pList)
        return;
    const int nRow = m_pList->GetSelectedItem();
    if (nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    m_pList->EndEdit(false);
    const QString strId = GetFirstWord(m_pList->GetItemString(nRow, 0));
    if (!CanDelete(strId)) {
        m_pList->SetItemCountEx(m_pList->GetRowCount());
        WriteCounter();
        return;
    }
    const CXmlNode item = FindItemNode(strId);
    if (item.IsNull()) {
        theLogger.Log(6000, u"CResourcePage::OnDelete: item %s no longer in the pool", strId);
        return;
    }
    const CXmlNode group = item.GetParentNode();
    const int nItems = group.SelectNodes(g_strPoolItems[m_nType]).GetLength();
    if (nItems > 1) {
        group.RemoveChild(item);
        m_pList->DeleteItem(nRow);
    } else {
        group.GetParentNode().RemoveChild(group);
        m_pList->DeleteItem(nRow);
        if (nRow < m_pList->GetRowCount() && m_pList->GetItemString(nRow, 0).isEmpty())
            m_pList->DeleteItem(nRow);
    }
    m_bSearchStale = true;
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    const int nSelect = std::min(nRow, m_pList->GetRowCount() - 1);
    m_pList->SetSelectedItem(nSelect);
    m_pList->EnsureVisible(nSelect, false);
    m_pList->RedrawItems(nSelect, m_pList->GetRowCount() - 1);
    --m_nItemCount;
    PostTabTitles();
    WriteCounter();
    UpdateButton();
}

void CResourcePage::OnDeleteGroup()
{
    if (!m_pList)
        return;
    m_pList->EndEdit(false);
    int nRow = m_pList->m_nEditItem >= 0 ? m_pList->m_nEditItem : m_pList->GetSelectedItem();
    if (nRow < 0 || nRow >= m_pList->GetRowCount())
        return;
    const QString strId = GetFirstWord(m_pList->GetItemString(nRow, 0));
    if (strId.isEmpty() || strId == u"*")
        return;
    const CXmlNode group = GetReference()->GetNode(
        QStringLiteral("%1/%2[ %3/@id = '%4' ]")
            .arg(g_strPoolContainers[m_nType], g_strPoolGroups[m_nType], g_strPoolItems[m_nType], strId));
    if (group.IsNull()) {
        theLogger.Log(6000, u"CResourcePage::OnDeleteGroup: item %s no longer in the pool", strId);
        return;
    }
    for (CXmlNode item : group.SelectNodes(g_strPoolItems[m_nType])) {
        if (!CanDelete(GetAttributStringXML(item, u"id")))
            return;
    }
    group.GetParentNode().RemoveChild(group);
    m_bSearchStale = true;
    int nFirst = nRow;
    while (nFirst > 0 && !m_pList->GetItemString(nFirst - 1, 0).isEmpty())
        --nFirst;
    while (nFirst < m_pList->GetRowCount()) {
        const bool bBlank = m_pList->GetItemString(nFirst, 0).isEmpty();
        if (m_pList->GetItemString(nFirst, 0) == u"*")
            break;
        m_pList->DeleteItem(nFirst);
        if (bBlank)
            break;
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
    const int nSelect = std::min(nFirst, m_pList->GetRowCount() - 1);
    m_pList->SetSelectedItem(nSelect);
    m_pList->EnsureVisible(nSelect, false);
    m_pList->EditCell(nSelect, 1);
    if (m_bSearchStale && !m_strFilter.trimmed().isEmpty()) {
        GetReference()->BuildSearchAttributes(m_nType);
        m_bSearchStale = false;
    }
    m_nItemCount = GetReference()->GetNodeList(BuildPoolSearchXPath(m_nType, m_strFilter, QString())).GetLength();
    WriteCounter();
    PostTabTitles();
    UpdateButton();
}

bool CResourcePage::CanDeleteAll()
{
    CResourceReference* pPool = GetReference();
    const struct {
        int nKind;
        const char16_t* pszPath;
        int nMessage;
    } arrRefusals[] = {
        {typeResourceEmployeeRole, u"employees/employee_group/employee[ @idref_employee_role != '' ]", 25632},
        {typeResourceTeam, u"employees/employee_group/employee[ @idref_team != '' ]", 25634},
        {typeResourceMachineRole, u"machines/machine_group/machine[ @idref_machine_role != '' ]", 25635},
    };
    for (const auto& refusal : arrRefusals) {
        if (refusal.nKind == m_nType && !pPool->GetNode(QString::fromUtf16(refusal.pszPath)).IsNull()) {
            VelmMessageBoxId(refusal.nMessage, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    return VelmMessageBoxId(int(arrDeleteAllQuestions[m_nType]), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CResourcePage::OnDeleteAll()
{
    if (!m_pList || !GetReference())
        return;
    m_pList->EndEdit(false);
    if (!CanDeleteAll())
        return;
    const CXmlNode root = GetRoot();
    if (!root.IsNull()) {
        while (!root.GetFirstChild().IsNull())
            root.RemoveChild(root.GetFirstChild());
        SetAttributIntXML(root, u"max_id", 10 * m_nStep);
    }
    m_bSearchStale = true;
    ReloadItems(-1, true);
    PostTabTitles();
}
