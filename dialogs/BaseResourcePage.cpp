#include "dialogs/BaseResourcePage.h"

#include "BaseCalss/capacity/BuildAssistant.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/ImageList.h"
#include "controls/VelmoraxComboBox.h"
#include "dialogs/EnabledListCache.h"
#include "dialogs/StretchColumnOnResize.h"
#include "dialogs/SuperDialog.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace
{
// The warning background of a balance that is still short.
void PrivateCellColor(COLORREF& colourBack, COLORREF&, bool, int nRow, int nColumn, void* pContext)
{
    auto* pList = static_cast<CVelmoraxListCtrlExt*>(pContext);
    if (nColumn != 2 || !pList || nRow < 0 || nRow >= pList->GetRowCount())
        return;
    if (pList->GetItemString(nRow, 2).contains(QLatin1Char('-')))
        colourBack = g_settings.colorrefBGWarning;
}

// The busy cursor for the length of a search.
class CWaitCursorScope
{
public:
    CWaitCursorScope() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursorScope() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;
};
} // namespace

CBaseResourcePage::CBaseResourcePage(int nTemplateId, unsigned nCaptionId, unsigned nSelectedCaptionId, int nHelpId)
    : CBasePage(nTemplateId, nCaptionId, nHelpId), m_nSelectedCaption(nSelectedCaptionId)
{
    m_pFilterTimer = new QTimer(this);
    m_pFilterTimer->setSingleShot(true);
    m_pFilterTimer->setInterval(nFilterDelayMs);
    connect(m_pFilterTimer, &QTimer::timeout, this, [this] { OnTimer(nFilterTimer); });
    m_pStretchTimer = new QTimer(this);
    m_pStretchTimer->setSingleShot(true);
    m_pStretchTimer->setInterval(nStretchDelayMs);
    connect(m_pStretchTimer, &QTimer::timeout, this, [this] { OnTimer(nStretchTimer); });
}

CBaseResourcePage::CBaseResourcePage(unsigned nCaptionId, unsigned nSelectedCaptionId, int nHelpId)
    : CBaseResourcePage(nTemplateId, nCaptionId, nSelectedCaptionId, nHelpId)
{
}

CBaseResourcePage::~CBaseResourcePage()
{
    delete m_pImages;
}

CVelmoraxListCtrlExt* CBaseResourcePage::GetEnableList() const
{
    return m_pListEnable ? m_pListEnable : Item<CVelmoraxListCtrlExt>(IDC_ENABLE);
}

CPack* CBaseResourcePage::GetMainPack() const
{
    if (!m_pSuperDialog || !m_pSuperDialog->m_pMainPack)
        return nullptr;
    return m_pSuperDialog->GetLiveMainPack();
}

// --- window ---

bool CBaseResourcePage::OnInitDialog()
{
    CBasePage::OnInitDialog();
    m_pComboStartFilter = Item<CVelmoraxComboBox>(IDC_START_FILTER);
    m_pListPrivate = Item<CIconEditListCtrlExt>(IDC_PRIVATE);
    m_pListSelected = Item<CIconEditListCtrlExt>(IDC_SELECTED);
    m_pListEnable = Item<CVelmoraxListCtrlExt>(IDC_ENABLE);
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    if (!m_pImages) {
        m_pImages = new CImageList;
        m_pImages->Create(nImagesId, 16);
    }
    for (CVelmoraxListCtrlExt* pList :
         std::initializer_list<CVelmoraxListCtrlExt*>{m_pListPrivate, pEnable, m_pListSelected}) {
        if (!pList)
            continue;
        pList->EndEdit(false);
        pList->DeleteAllItems();
        pList->SetItemCountEx(0);
        pList->DeleteAllColumns();
        pList->setShowGrid(true);
        pList->m_dWidthFactor = CConfig::GetDisplayScale();
        pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    if (m_pListPrivate) {
        m_pListPrivate->m_bTreeIndent = 0;
        m_pListPrivate->m_pfnColorCallback = PrivateCellColor;
        m_pListPrivate->m_pColorContext = m_pListPrivate;
        m_pListPrivate->SetSmallImageList(m_pImages);
    }
    if (m_pListSelected) {
        m_pListSelected->m_bTreeIndent = 0;
        m_pListSelected->SetSmallImageList(m_pImages);
    }
    // The cached rows come back into the new columns.
    m_nShownStamp = 0;
    AddColumns();
    m_bStretched = false;
    if (m_pListPrivate) {
        SetAnchor(IDC_PRIVATE, 0.0f, 0.0f, 0.2f, 1.0f);
        SetAnchor(IDC_FILTER_LABEL, 0.2f, 0.0f, 0.2f, 0.0f);
        SetAnchor(IDC_START_FILTER, 0.2f, 0.0f, 0.5f, 0.0f);
        SetAnchor(IDC_FOUND, 0.5f, 0.0f, 0.5f, 0.0f);
        SetAnchor(IDC_ENABLE, 0.2f, 0.0f, 0.5f, 1.0f);
    } else {
        SetAnchor(IDC_START_FILTER, 0.0f, 0.0f, 0.5f, 0.0f);
        SetAnchor(IDC_FOUND, 0.5f, 0.0f, 0.5f, 0.0f);
        SetAnchor(IDC_ENABLE, 0.0f, 0.0f, 0.5f, 1.0f);
    }
    SetAnchor(IDC_SELECTED_CAPTION, 0.5f, 0.0f, 0.5f, 0.0f);
    SetAnchor(IDC_REFERENCE, 1.0f, 0.0f, 1.0f, 0.0f);
    SetAnchor(IDC_SELECTED, 0.5f, 0.0f, 1.0f, 1.0f);
    if (auto* pCaption = Item<QLabel>(IDC_SELECTED_CAPTION))
        pCaption->setText(LoadResourceString(m_nSelectedCaption));
    ApplyLayouts();
    Connect();
    return true;
}

void CBaseResourcePage::Connect()
{
    if (m_bConnected)
        return;
    m_bConnected = true;
    if (m_pComboStartFilter) {
        connect(m_pComboStartFilter, &QComboBox::editTextChanged, this, [this] { OnStartFilterChange(); });
        connect(m_pComboStartFilter, &QComboBox::activated, this, [this](int nIndex) { OnStartFilterSelect(nIndex); });
        m_pComboStartFilter->installEventFilter(this);
        if (QLineEdit* pEdit = m_pComboStartFilter->lineEdit())
            pEdit->installEventFilter(this);
    }
    if (auto* pTeam = Item<QAbstractButton>(IDC_TEAM_FILTER))
        connect(pTeam, &QAbstractButton::clicked, this, [this] { OnChangeTeamFilter(); });
    if (CVelmoraxListCtrlExt* pEnable = GetEnableList())
        connect(pEnable->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { OnEnableItemchanged(); });
    if (m_pListSelected)
        connect(m_pListSelected->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { OnSelectedItemchanged(); });
}

void CBaseResourcePage::ApplyLayouts()
{
    const std::pair<CVelmoraxListCtrlExt*, std::pair<QString, QString>> lists[] = {
        {m_pListPrivate, {GetPrivateColumnWidths(), GetPrivateColumnVisibles()}},
        {GetEnableList(), {GetEnableColumnWidths(), GetEnableColumnVisibles()}},
        {m_pListSelected, {GetSelectedColumnWidths(), GetSelectedColumnVisibles()}},
    };
    for (const auto& [pList, layout] : lists) {
        if (!pList)
            continue;
        if (!layout.first.isEmpty())
            pList->SetColumnWidthsText(layout.first);
        if (!layout.second.isEmpty())
            pList->SetColumnVisibilityText(layout.second);
    }
}

void CBaseResourcePage::StoreLayouts()
{
    if (m_pListPrivate) {
        SetPrivateColumnWidths(m_pListPrivate->GetColumnWidthsText());
        SetPrivateColumnVisibles(m_pListPrivate->GetColumnVisibilityText());
    }
    if (CVelmoraxListCtrlExt* pEnable = GetEnableList()) {
        SetEnableColumnWidths(pEnable->GetColumnWidthsText());
        SetEnableColumnVisibles(pEnable->GetColumnVisibilityText());
    }
    if (m_pListSelected) {
        SetSelectedColumnWidths(m_pListSelected->GetColumnWidthsText());
        SetSelectedColumnVisibles(m_pListSelected->GetColumnVisibilityText());
    }
}

void CBaseResourcePage::SetCreated(bool bCreated)
{
    if (!bCreated && m_bCreated) {
        m_pFilterTimer->stop();
        m_pStretchTimer->stop();
        StoreLayouts();
    }
    CBasePage::SetCreated(bCreated);
}

bool CBaseResourcePage::OnSetActive()
{
    if (!CBasePage::OnSetActive())
        return false;
    if (!m_bStretched)
        m_pStretchTimer->start();
    return true;
}

void CBaseResourcePage::DoDataExchange(bool bSave)
{
    auto* pTeam = Item<QAbstractButton>(IDC_TEAM_FILTER);
    if (bSave) {
        if (pTeam)
            m_bTeamFilter = pTeam->isChecked() ? 1 : 0;
        return;
    }
    if (auto* pFound = Item<QLabel>(IDC_FOUND))
        pFound->setText(QString::number(m_nFound));
    if (pTeam) {
        const QSignalBlocker block(pTeam);
        pTeam->setChecked(m_bTeamFilter != 0);
    }
}

// --- loading ---

void CBaseResourcePage::Load()
{
    m_bLoadPending = false;
    m_nLastId = 0;
    LoadFilter(m_pComboStartFilter, GetFilterHistory());
    if (m_pComboStartFilter)
        m_strStartFilter = m_pComboStartFilter->currentText();
    SetReferenceText();
    ReloadItemsPrivate();
    CEnabledListCache* pCache = GetEnableCache();
    const int nKind = GetTypeResource();
    const bool bRebuild =
        !pCache || pCache->IsEmpty() || ((nKind == 2 || nKind == 5) && GetFilterSuffix() != m_strFilterSuffix);
    if (bRebuild) {
        ReloadItemsEnable();
    } else if (CVelmoraxListCtrlExt* pEnable = GetEnableList()) {
        ShowCachedRows();
        pEnable->SetItemCountEx(pEnable->GetRowCount());
        UpdateItemsEnable();
    }
    ReloadItemsSelected();
    StretchColumns();
    DoDataExchange(false);
}

void CBaseResourcePage::ShowCachedRows()
{
    CEnabledListCache* pCache = GetEnableCache();
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    if (!pCache || !pEnable || pCache->GetStamp() == m_nShownStamp)
        return;
    pEnable->EndEdit(true);
    pCache->Restore(*pEnable);
    m_nFound = pCache->GetRowCount();
    m_nShownStamp = pCache->GetStamp();
}

bool CBaseResourcePage::Save()
{
    if (m_pListSelected)
        m_pListSelected->EndEdit(true);
    return true;
}

QString CBaseResourcePage::GetBalance(int)
{
    return QString();
}

QString CBaseResourcePage::GetFilterSuffix()
{
    const int nPrivate = GetTypeResourcePrivate();
    if (nPrivate == 6)
        return QString();
    QList<int> roleIds;
    if (m_pListPrivate) {
        for (int nRow = 0; nRow < m_pListPrivate->GetRowCount(); ++nRow) {
            if (IsPrivateTicked(nRow))
                roleIds.append(int(m_pListPrivate->GetItemData(nRow)));
        }
    }
    QList<int> teamIds;
    if (m_bTeamFilter && m_pSuperDialog) {
        if (const CTask* pTask = m_pSuperDialog->GetType() == 0 ? m_pSuperDialog->m_pTaskCopy : nullptr) {
            CBuildAssistant::CollectTeamIds(pTask, teamIds);
        } else if (const CPack* pPack = m_pSuperDialog->m_pPackCopy) {
            const CResourceShareds* pTeams = &pPack->GetResourceShareds(1);
            if (pTeams->IsEmpty() && pPack->m_pParent)
                pTeams = pPack->GetTeamShareds();
            if (pTeams) {
                for (const CResourceShared* pShared : *pTeams)
                    teamIds.append(pShared->GetId());
            }
        }
    }
    return CBuildAssistant::MakeRoleFilterSuffix(nPrivate, roleIds, teamIds);
}

void CBaseResourcePage::ReloadItemsEnable()
{
    CPack* pMain = GetMainPack();
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    if (m_bLoadPending || !pMain || !pEnable)
        return;
    ++m_nEnableReloads;
    m_strFilterSuffix = GetFilterSuffix();
    const CWaitCursorScope wait;
    const int nKind = GetTypeResource();
    const QString strXPath = BuildPoolSearchXPath(nKind, m_strStartFilter, m_strFilterSuffix, pMain);
    CResourceReference* pPool = pMain->GetReference();
    CResourceFilter filter;
    if (nKind == 1 || nKind == 2 || nKind == 5)
        filter.CollectUsedResources(pMain, nKind);
    pEnable->setUpdatesEnabled(false);
    pEnable->EndEdit(true);
    pEnable->DeleteAllItems();
    m_nFound = 0;
    if (pPool) {
        const CXmlNodeList nodes = pPool->GetNodeList(strXPath);
        m_nFound = nodes.GetLength();
        for (const CXmlNode& node : nodes) {
            const int nRow = pEnable->GetRowCount();
            pEnable->InsertItem(nRow);
            bool bNumber = false;
            const int nId = node.GetAttribute(u"id").toInt(&bNumber);
            pEnable->SetItemData(nRow, quint64(qint64(bNumber ? nId : 0)));
            UpdateItemEnable(nRow, pPool, filter, node);
        }
    }
    pEnable->setUpdatesEnabled(true);
    pEnable->SetItemCountEx(pEnable->GetRowCount());
    if (CEnabledListCache* pCache = GetEnableCache()) {
        pCache->Store(*pEnable);
        m_nShownStamp = pCache->GetStamp();
        // Measured with the search, so that a page shown from the cache finds it done.
        if (const int nStretch = GetEnableStretchColumn(); nStretch != -1)
            pCache->GetWidestCell(nStretch);
    }
    RefitStretchColumns();
    DoDataExchange(false);
}

// --- private list ---

bool CBaseResourcePage::IsPrivateTicked(int nRow) const
{
    return m_pListPrivate && nRow >= 0 && nRow < m_pListPrivate->GetRowCount() &&
           m_pListPrivate->GetItemValue(nRow, 0) == 1;
}

void CBaseResourcePage::SetPrivateTicked(int nRow, bool bTicked)
{
    if (!m_pListPrivate || nRow < 0 || nRow >= m_pListPrivate->GetRowCount())
        return;
    m_pListPrivate->SetItemValue(nRow, 0, bTicked ? 1 : 0);
    m_pListPrivate->RedrawItems(nRow, nRow);
}

void CBaseResourcePage::UpdateItemsPrivate()
{
    if (GetTypeResourcePrivate() == 6 || !m_pListPrivate)
        return;
    const int nRows = m_pListPrivate->GetRowCount();
    int nSatisfied = -1;
    for (int nRow = 0; nRow < nRows; ++nRow) {
        const QString strOld = m_pListPrivate->GetItemString(nRow, 2);
        const QString strNew = GetBalance(int(m_pListPrivate->GetItemData(nRow)));
        m_pListPrivate->SetItemString(nRow, 2, strNew);
        m_pListPrivate->RedrawItems(nRow, nRow);
        if (IsPrivateTicked(nRow) && strOld != strNew && strNew == u"0")
            nSatisfied = nRow;
    }
    if (nSatisfied < 0)
        return;
    for (int nRow = 0; nRow < nRows; ++nRow) {
        if (nRow != nSatisfied && IsPrivateTicked(nRow))
            return;
    }
    auto isShort = [this](int nRow) { return m_pListPrivate->GetItemString(nRow, 2).contains(QLatin1Char('-')); };
    int nNext = -1;
    for (int nRow = nSatisfied + 1; nRow < nRows && nNext < 0; ++nRow) {
        if (isShort(nRow))
            nNext = nRow;
    }
    for (int nRow = 0; nRow < nRows && nNext < 0; ++nRow) {
        if (isShort(nRow))
            nNext = nRow;
    }
    if (nNext < 0)
        return;
    SetPrivateTicked(nSatisfied, false);
    SetPrivateTicked(nNext, true);
    m_pListPrivate->SetSelectedItem(nNext);
    m_pListPrivate->EnsureVisible(nNext, false);
    ReloadItemsEnable();
}

void CBaseResourcePage::OnPrivateSetIconTrue()
{
    if (!m_pListPrivate)
        return;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier))) {
        for (int nRow = 0; nRow < m_pListPrivate->GetRowCount(); ++nRow) {
            if (IsPrivateTicked(nRow))
                SetPrivateTicked(nRow, false);
        }
    }
    SetPrivateTicked(m_pListPrivate->GetSelectedItem(), true);
    m_pListPrivate->viewport()->update();
    ReloadItemsEnable();
}

void CBaseResourcePage::OnPrivateSetIconFalse()
{
    if (!m_pListPrivate)
        return;
    SetPrivateTicked(m_pListPrivate->GetSelectedItem(), false);
    m_pListPrivate->viewport()->update();
    ReloadItemsEnable();
}

// --- start filter and team filter ---

void CBaseResourcePage::OnStartFilterChange()
{
    DoDataExchange(true);
    if (m_pComboStartFilter)
        m_strStartFilter = m_pComboStartFilter->currentText();
    m_pFilterTimer->start();
}

void CBaseResourcePage::OnStartFilterSelect(int nIndex)
{
    DoDataExchange(true);
    const QStringList& history = GetFilterHistory();
    if (nIndex >= 0 && nIndex < history.size())
        m_strStartFilter = history[nIndex];
    else if (m_pComboStartFilter)
        m_strStartFilter = m_pComboStartFilter->currentText();
    m_pFilterTimer->stop();
    ReloadItemsEnable();
}

void CBaseResourcePage::OnStartFilterKillfocus()
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    if (pEnable && pEnable->GetRowCount() > 0)
        AddFilter();
}

void CBaseResourcePage::AddFilter()
{
    if (!m_pComboStartFilter)
        return;
    const QString strText = m_pComboStartFilter->currentText();
    QStringList& history = GetFilterHistory();
    history.prepend(strText);
    for (qsizetype i = history.size() - 1; i >= 1; --i) {
        if (history[i].compare(strText, Qt::CaseInsensitive) == 0)
            history.removeAt(i);
    }
    while (history.size() > nFilterHistoryMax)
        history.removeLast();
    LoadFilter(m_pComboStartFilter, history);
}

void CBaseResourcePage::OnChangeTeamFilter()
{
    DoDataExchange(true);
    ReloadItemsEnable();
}

bool CBaseResourcePage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::FocusOut && m_pComboStartFilter &&
        (pWatched == m_pComboStartFilter || pWatched == m_pComboStartFilter->lineEdit())) {
        // Leaving the line edit for its own combo box is no loss of the focus.
        QWidget* pFocus = QApplication::focusWidget();
        if (!pFocus || (pFocus != m_pComboStartFilter && !m_pComboStartFilter->isAncestorOf(pFocus)))
            OnStartFilterKillfocus();
    }
    return CBasePage::eventFilter(pWatched, pEvent);
}

void CBaseResourcePage::OnTimer(int nId)
{
    if (nId == nFilterTimer) {
        m_pFilterTimer->stop();
        ReloadItemsEnable();
    } else if (nId == nStretchTimer) {
        m_pStretchTimer->stop();
        StretchColumns();
    }
}

// --- rows ---

int CBaseResourcePage::GetRowId(const CVelmoraxListCtrlExt& list, int nRow)
{
    if (nRow < 0 || nRow >= list.GetRowCount() || list.GetColumnCountExt() == 0)
        return 0;
    return GetFirstWord(list.GetItemString(nRow, 0)).toInt();
}

void CBaseResourcePage::OnEnableItemchanged()
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    if (pEnable && pEnable->GetSelectedItem() >= 0)
        m_nLastId = GetRowId(*pEnable, pEnable->GetSelectedItem());
}

void CBaseResourcePage::OnSelectedItemchanged()
{
    if (m_pListSelected && m_pListSelected->GetSelectedItem() >= 0)
        m_nLastId = GetRowId(*m_pListSelected, m_pListSelected->GetSelectedItem());
}

bool CBaseResourcePage::OnListNotify(int nCtrlId, int nCode)
{
    if (nCtrlId == IDC_PRIVATE && nCode == nNotifySetIconTrue) {
        OnPrivateSetIconTrue();
        return true;
    }
    if (nCtrlId == IDC_PRIVATE && nCode == nNotifySetIconFalse) {
        OnPrivateSetIconFalse();
        return true;
    }
    return CBasePage::OnListNotify(nCtrlId, nCode);
}

void CBaseResourcePage::StretchColumns()
{
    if (!m_bCreated || !isVisible())
        return;
    m_bStretched = true;
    FitStretchColumns();
}

void CBaseResourcePage::RefitStretchColumns()
{
    if (m_bStretched && m_bCreated)
        FitStretchColumns();
}

// Each list's stretch column fills the list, but is never narrower than its longest text,
// and keeps filling the list when the panel is resized.
void CBaseResourcePage::FitStretchColumns()
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    const std::pair<CVelmoraxListCtrlExt*, int> lists[] = {
        {pEnable, GetEnableStretchColumn()},
        {m_pListSelected, GetSelectedStretchColumn()},
        {m_pListPrivate, GetPrivateStretchColumn()},
    };
    for (const auto& [pList, nColumn] : lists) {
        if (!pList || nColumn == -1 || nColumn >= pList->GetColumnCountExt())
            continue;
        // The enabled rows are measured once per search, through the cache they mirror.
        const CEnabledListCache* pCache = pList == pEnable ? GetEnableCache() : nullptr;
        const int nFloor = pCache && pCache->GetStamp() == m_nShownStamp
                               ? pCache->GetWidestCell(nColumn)
                               : CStretchColumnOnResize::WidestCell(*pList, nColumn);
        CStretchColumnOnResize::Stretch(pList, nColumn, nFloor);
        CStretchColumnOnResize::Install(pList, nColumn, nFloor);
    }
}
