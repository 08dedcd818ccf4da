#include "dialogs/ViewFilterDialog.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/ImageList.h"
#include "controls/VelmoraxComboBox.h"
#include "controls/VelmoraxDateTimeCtrl.h"
#include "controls/WindowPlacement.h"
#include "foundation/ColorHls.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <algorithm>

namespace
{
constexpr unsigned nImagesId = 15204;
constexpr unsigned nIdsExtraCost = 24534;
constexpr unsigned arrKindTitles[g_nPoolKindCount] = {24535, 24536, 24532, 24533, 24530, 24531, 24537, 24538, 24539};
constexpr qint64 nDaySeconds = 86400;

constexpr quint16 Kinds(std::initializer_list<int> kinds)
{
    quint16 n = 0;
    for (int k : kinds)
        n |= quint16(1u << k);
    return n;
}

constexpr quint16 nAll = 0x1FF;
constexpr quint16 nEmployees = Kinds({0, 1, 2, 6, 7, 8});
constexpr quint16 nMachines = Kinds({1, 4, 5, 6, 7, 8});

// Help, pack and dates, period box, text, hide completed, use resources, problem resources,
// extra-cost row, one kind only, kinds listed.
const CViewFilterDialog::SViewType arrViewTypes[CResourceFilter::nControlTypeCount] = {
    {21150, true, false, false, false, false, false, false, false, 0},
    {21130, true, false, false, false, false, false, false, false, 0},
    {21120, true, true, true, true, false, false, false, false, nAll},
    {21110, true, true, true, false, false, false, false, false, 0},
    {21190, true, true, true, true, true, false, false, false, nEmployees},
    {21195, true, true, true, true, true, false, false, false, nEmployees},
    {21170, true, true, true, true, true, true, false, false, nEmployees},
    {21180, true, true, true, true, true, false, false, true, Kinds({3, 6, 7, 8})},
    {21160, true, true, true, true, true, false, false, false, nMachines},
    {21196, true, true, true, true, true, true, false, false, nMachines},
    {21140, true, true, true, false, false, false, false, true, Kinds({0, 1, 2, 4, 5, 6, 7, 8})},
    {21100, true, true, true, false, false, false, true, false, nAll},
    {21197, false, true, true, true, false, false, false, false, nEmployees},
    {21199, false, true, true, true, false, false, false, false, nMachines},
    {21120, true, true, true, true, false, false, false, false, nAll},
    {-1, true, true, true, false, false, false, false, false, 0},
    {21111, true, true, true, false, false, false, false, false, 0},
    {21112, false, true, false, false, false, false, false, false, 0},
    {-1, false, false, false, false, false, false, false, false, 0},
    {-1, false, false, false, false, false, false, false, false, 0},
};

qint64 DayOf(qint64 t)
{
    return t - ((t % nDaySeconds) + nDaySeconds) % nDaySeconds;
}

qint64 SecondOf(qint64 t)
{
    return ((t % nDaySeconds) + nDaySeconds) % nDaySeconds;
}

QString PoolLabel(CResourceReference* pPool, int nType, const CXmlNode& node, int nBase)
{
    switch (nType) {
    case 0:
        return FormatEmployeeRoleText(node, nBase);
    case 1:
    case 3:
    case 4:
        return FormatGroupedPoolItemText(node, nBase);
    case 2:
        return pPool ? pPool->GetNodeEmployeeLabel(node, 0) : QString();
    case 5:
        return FormatMachineText(node, nBase);
    case 6:
    case 7:
        return FormatCategoryOrStatusText(node, nBase);
    default:
        return FormatCustomerText(node, nBase);
    }
}

void AddPacks(const CPack* pPack, int nLevel, QList<std::pair<CPack*, int>>& list)
{
    for (CPack* pChild : pPack->m_packs) {
        list.append({pChild, nLevel});
        AddPacks(pChild, nLevel + 1, list);
    }
}
} // namespace

const CViewFilterDialog::SViewType& CViewFilterDialog::GetViewType(int nType)
{
    return arrViewTypes[std::clamp(nType, 0, CResourceFilter::nControlTypeCount - 1)];
}

CViewFilterDialog::CViewFilterDialog(int nTypeControl)
    : CVelmoraxDialog(nTemplateId, nullptr, GetViewType(nTypeControl).nHelpId), m_typeControl(nTypeControl)
{
}

CViewFilterDialog::~CViewFilterDialog()
{
    delete m_pImages;
}

int CViewFilterDialog::GetRowId(int nRow) const
{
    if (!m_pList)
        return 0;
    return GetFirstWord(m_pList->GetItemString(nRow, 0).trimmed()).remove(QLatin1Char('.')).toInt();
}

COLORREF CViewFilterDialog::HeaderColor(COLORREF colour, bool bSelected)
{
    if (!bSelected)
        return colour;
    return SelectedRowColor(colour);
}

void CViewFilterDialog::RowColor(COLORREF& colourBack, COLORREF&, bool, int nRow, int, void* pContext)
{
    const auto* pDialog = static_cast<const CViewFilterDialog*>(pContext);
    if (!pDialog->m_pList || pDialog->m_pList->GetItemIndent(nRow) != 0)
        return;
    colourBack = HeaderColor(g_settings.colorrefHighlight, pDialog->m_pList->GetSelectedItem() == nRow);
}

bool CViewFilterDialog::OnInitDialog()
{
    CVelmoraxDialog::OnInitDialog();
    for (const auto& [nId, nMode] : {std::pair{int(IDC_START_TIME), int(CVelmoraxDateTimeCtrl::modeTime)},
                                     std::pair{int(IDC_FINISH_TIME), int(CVelmoraxDateTimeCtrl::modeTime)},
                                     std::pair{int(IDC_START_DATE), int(CVelmoraxDateTimeCtrl::modeDate)},
                                     std::pair{int(IDC_FINISH_DATE), int(CVelmoraxDateTimeCtrl::modeDate)}}) {
        if (auto* pPicker = dynamic_cast<CVelmoraxDateTimeCtrl*>(GetDlgItem(nId))) {
            pPicker->m_nMode = nMode;
            pPicker->SetFormatText(pPicker->GetFormatText());
        }
    }
    m_pList = dynamic_cast<CIconEditListCtrlExt*>(GetDlgItem(IDC_LIST));
    if (!m_pList || !m_pMainPack)
        return false;
    if (!m_pImages) {
        m_pImages = new CImageList;
        m_pImages->Create(nImagesId, 16);
    }
    m_pList->SetSmallImageList(m_pImages);
    m_pList->DeleteAllColumns();
    m_pList->AddColumnStringId(24160, 0, CListCtrl::LVCFMT_RIGHT, 150, CVelmoraxListCtrlExt::kindId, 0, true, false, 0);
    m_pList->AddColumnStringId(24217, 1, CListCtrl::LVCFMT_LEFT, 200, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               0);
    m_pList->AddColumnStringId(24034, 2, CListCtrl::LVCFMT_LEFT, 60, CVelmoraxListCtrlExt::kindText, 0, true, false, 0);
    m_pList->AddColumnStringId(24046, 3, CListCtrl::LVCFMT_RIGHT, 70, CVelmoraxListCtrlExt::kindText, 0, true, false,
                               0);
    m_pList->m_pfnColorCallback = &RowColor;
    m_pList->m_pColorContext = this;

    SetAnchor(IDC_PACK, 0, 0, 1, 0);
    SetAnchor(1, 0.5f, 1, 0.5f, 1);
    SetAnchor(2, 0.5f, 1, 0.5f, 1);
    SetAnchor(IDC_HELP, 1, 1, 1, 1);
    SetAnchor(IDC_LIST, 0, 0, 1, 1);
    if (!g_settings.Placement.FilterDialog.isEmpty())
        SetWindowPlacementText(g_settings.Placement.FilterDialog);

    if (auto* pCombo = dynamic_cast<QComboBox*>(GetDlgItem(IDC_PACK))) {
        QList<std::pair<CPack*, int>> packs;
        packs.append({m_pMainPack, 0});
        AddPacks(m_pMainPack, 1, packs);
        int nSelect = 0;
        for (const auto& [pPack, nLevel] : packs) {
            const QString strText =
                nLevel == 0 ? pPack->m_strName : QString(3 * nLevel, QLatin1Char(' ')) + pPack->GetNumberName();
            if (pPack == m_pPack)
                nSelect = pCombo->count();
            pCombo->addItem(strText, QVariant::fromValue(quintptr(pPack)));
        }
        pCombo->setCurrentIndex(nSelect);
    }

    const SViewType& view = GetViewType(m_typeControl);
    if (m_timeStart != 0 && m_timeFinish != 0) {
        m_bPeriod = 1;
    } else {
        m_bPeriod = 0;
        m_timeStart = m_pMainPack->m_timeStart;
        m_timeFinish = std::max(m_pMainPack->m_timeFinish, m_pMainPack->GetLastFinishTime());
    }
    m_bProblemResource = m_filter.m_bProblemResource;
    m_bUseResource = m_filter.m_bUseResource;
    m_bHideTaskCompleted = m_filter.m_bHideTaskCompleted;
    UpdateData(false);
    LoadItems();
    if (!g_settings.ColumnWidths.FilterDialog.isEmpty())
        m_pList->SetColumnWidthsText(g_settings.ColumnWidths.FilterDialog);
    m_pList->StretchColumnToClient(1);

    auto enable = [this](int nId, bool bEnable) {
        if (QWidget* pItem = GetDlgItem(nId))
            pItem->setEnabled(bEnable);
    };
    enable(IDC_PACK, view.bPackAndDates);
    enable(IDC_PERIOD, view.bPeriod);
    enable(IDC_TEXT, view.bText);
    enable(IDC_TEXT_LABEL, view.bText);
    enable(IDC_HIDE_COMPLETED, view.bHideCompleted);
    enable(IDC_USE_RESOURCE, view.bUseResource);
    enable(IDC_PROBLEM_RESOURCE, view.bProblemResource);
    enable(IDC_LIST, view.nKinds != 0 || view.bExtraCost);
    EnableDates(false);
    if (m_typeControl == 12 || m_typeControl == 13)
        m_bUseResource = 0;
    UpdateData(false);
    return true;
}

void CViewFilterDialog::EnableDates(bool bByPeriodAlone)
{
    // On opening the view type must allow dates; the period box alone switches them after.
    const bool bEnable = (bByPeriodAlone || GetViewType(m_typeControl).bPackAndDates) && m_bPeriod != 0;
    for (int nId : {int(IDC_START_DATE), int(IDC_START_TIME), int(IDC_FINISH_DATE), int(IDC_FINISH_TIME)}) {
        if (QWidget* pItem = GetDlgItem(nId))
            pItem->setEnabled(bEnable);
    }
}

bool CViewFilterDialog::UpdateData(bool bSave)
{
    const std::pair<int, int*> boxes[] = {{IDC_PERIOD, &m_bPeriod},
                                          {IDC_HIDE_COMPLETED, &m_bHideTaskCompleted},
                                          {IDC_USE_RESOURCE, &m_bUseResource},
                                          {IDC_PROBLEM_RESOURCE, &m_bProblemResource}};
    for (const auto& [nId, pValue] : boxes) {
        if (auto* pBox = qobject_cast<QAbstractButton*>(GetDlgItem(nId))) {
            if (bSave) {
                *pValue = pBox->isChecked() ? 1 : 0;
            } else {
                const QSignalBlocker block(pBox);
                pBox->setChecked(*pValue != 0);
            }
        }
    }
    if (auto* pText = dynamic_cast<QLineEdit*>(GetDlgItem(IDC_TEXT))) {
        if (bSave)
            m_strFilterText = pText->text();
        else
            pText->setText(m_strFilterText);
    }
    if (!bSave) {
        const std::pair<int, qint64> times[] = {{IDC_START_DATE, m_timeStart},
                                                {IDC_START_TIME, m_timeStart},
                                                {IDC_FINISH_DATE, m_timeFinish},
                                                {IDC_FINISH_TIME, m_timeFinish}};
        for (const auto& [nId, t] : times) {
            if (auto* pPicker = dynamic_cast<CVelmoraxDateTimeCtrl*>(GetDlgItem(nId)))
                pPicker->SetTime(t);
        }
    }
    return true;
}

void CViewFilterDialog::LoadItems()
{
    if (!m_pList || !m_pMainPack)
        return;
    CWaitCursor wait;
    m_pList->EndEdit(true);
    m_pList->DeleteAllItems();
    CResourceReference* pPool = m_pMainPack->GetReference();
    if (pPool) {
        if (!m_bUseResource) {
            for (int nType = 0; nType < g_nPoolKindCount; ++nType)
                pPool->AddKindToFilter(nType, m_filter);
        } else {
            CResourceFilter used;
            m_pMainPack->AddResourcesToFilter(used, 0);
            used.PropagateToRolesAndTeams(2, pPool);
            used.PropagateToRolesAndTeams(5, pPool);
            for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
                if ((m_typeControl == 12 && (nType == 1 || nType == 2)) ||
                    (m_typeControl == 13 && (nType == 1 || nType == 5))) {
                    pPool->AddKindToFilter(nType, m_filter);
                    continue;
                }
                CMapResources& map = m_filter.GetMapResources(nType);
                QList<int> arrGone;
                for (auto* pPair = map.PGetFirstAssoc(); pPair; pPair = map.PGetNextAssoc(pPair)) {
                    int nValue = 0;
                    if (!used.GetMapResources(nType).Lookup(pPair->key, nValue))
                        arrGone.append(pPair->key);
                }
                for (int nId : arrGone)
                    map.RemoveKey(nId);
            }
            m_filter.SetDirty();
        }
    }
    const SViewType& view = GetViewType(m_typeControl);
    if (view.bExtraCost) {
        const int nRow = m_pList->AppendItem();
        m_pList->SetItemString(nRow, 0, LoadResourceString(nIdsExtraCost));
        m_pList->SetItemValue(nRow, 0, m_filter.m_bExtraCost != 0 ? 1 : 0);
        m_pList->SetItemData(nRow, quint64(qint64(nExtraCostRow)));
    }
    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        if (!(view.nKinds & (1u << nType)))
            continue;
        const int nHeader = m_pList->AppendItem();
        CMapResources& map = m_filter.GetMapResources(nType);
        map.SortItems(1, pPool, nType);
        for (const CSortHelper& item : map.m_arraySort)
            AddResource(nType, int(item.m_nId), map.GetValue(int(item.m_nId)));
        m_pList->SetItemString(nHeader, 0, LoadResourceString(arrKindTitles[nType]));
        m_pList->SetItemData(nHeader, quint64(nType));
        m_pList->SetItemValue(nHeader, 0, GetParentImage(nHeader + 1));
    }
    m_pList->SetItemCountEx(m_pList->GetRowCount());
}

int CViewFilterDialog::AddResource(int nType, int nId, int nSelected)
{
    const int nRow = m_pList->AppendItem();
    m_pList->SetItemValue(nRow, 0, nSelected != 0 ? 1 : 0);
    m_pList->SetItemData(nRow, quint64(nType));
    CResourceReference* pPool = m_pMainPack ? m_pMainPack->GetReference() : nullptr;
    const CXmlNode node = pPool ? pPool->GetNodeResource(nType, nId) : CXmlNode();
    const int nBase = pPool ? pPool->m_nStep[nType] : 1;
    m_pList->SetItemString(nRow, 0, QLatin1Char(' ') + FormatResourceId(GetAttributIntXML(node, u"id", 0), nBase));
    m_pList->SetItemString(nRow, 1, PoolLabel(pPool, nType, node, nBase));
    m_pList->SetItemString(nRow, 2, GetAttributStringXML(node, u"code"));
    if (nType < 6) {
        QString strCost = FormatTwoDecimals(GetAttributDoubleXML(node, u"cost", 0.0));
        while (strCost.contains(QLatin1Char('.')) &&
               (strCost.endsWith(QLatin1Char('0')) || strCost.endsWith(QLatin1Char('.'))))
            strCost.chop(1);
        m_pList->SetItemString(nRow, 3, strCost);
    }
    return nRow;
}

int CViewFilterDialog::GetParentImage(int nFirst) const
{
    bool bAll = true;
    bool bAny = false;
    for (int r = nFirst; m_pList && r < m_pList->GetRowCount(); ++r) {
        const int nIndent = m_pList->GetItemIndent(r);
        if (nIndent == 0)
            break;
        if (nIndent > 1)
            continue;
        const int nImage = m_pList->GetItemValue(r, 0);
        if (nImage == 2)
            return 2;
        if (nImage == 0)
            bAll = false;
        else if (nImage == 1)
            bAny = true;
    }
    if (bAll == bAny)
        return bAll ? 1 : 0;
    return bAny ? 2 : 3;
}

void CViewFilterDialog::SetStatus(int nRow, int nValue)
{
    if (!m_pList || nRow < 0 || nRow >= m_pList->GetRowCount() || !UpdateData(true))
        return;
    const int nKind = int(qint64(m_pList->GetItemData(nRow)));
    if (nKind == nExtraCostRow) {
        m_filter.m_bExtraCost = nValue;
        m_pList->SetItemValue(nRow, 0, nValue);
        m_pList->RedrawItems(nRow, nRow);
        return;
    }
    if (nKind < 0 || nKind >= g_nPoolKindCount)
        return;
    if (nValue == 1 && GetViewType(m_typeControl).bOneKind) {
        for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
            if (nType != nKind)
                m_filter.SelectAll(nType, 0);
        }
    }
    if (m_pList->GetItemIndent(nRow) == 0) {
        m_filter.SelectAll(nKind, nValue);
    } else {
        m_filter.GetMapResources(nKind).SetAt(GetRowId(nRow), nValue);
        m_filter.m_listShapes.RemoveAll();
        m_filter.SetDirty();
    }
    for (int r = 0; r < m_pList->GetRowCount(); ++r) {
        const int nType = int(qint64(m_pList->GetItemData(r)));
        if (m_pList->GetItemIndent(r) != 0 && nType >= 0 && nType < g_nPoolKindCount)
            m_pList->SetItemValue(r, 0, m_filter.IsSelected(nType, GetRowId(r)) != 0 ? 1 : 0);
    }
    for (int r = 0; r < m_pList->GetRowCount(); ++r) {
        const int nType = int(qint64(m_pList->GetItemData(r)));
        if (m_pList->GetItemIndent(r) == 0 && nType >= 0)
            m_pList->SetItemValue(r, 0, GetParentImage(r + 1));
    }
    m_pList->RedrawItems(0, m_pList->GetRowCount() - 1);
    UpdateData(false);
}

bool CViewFilterDialog::OnCmdMsg(int nId, int nCode)
{
    switch (nId) {
    case IDC_PERIOD:
        UpdateData(true);
        EnableDates(true);
        return true;
    case IDC_HIDE_COMPLETED:
        UpdateData(true);
        m_filter.m_bHideTaskCompleted = m_bHideTaskCompleted;
        return true;
    case IDC_PROBLEM_RESOURCE:
        UpdateData(true);
        m_filter.m_bProblemResource = m_bProblemResource;
        return true;
    case IDC_USE_RESOURCE:
        UpdateData(true);
        m_filter.m_bUseResource = m_bUseResource;
        LoadItems();
        if (m_pList)
            m_pList->StretchColumnToClient(1);
        return true;
    default:
        return CVelmoraxDialog::OnCmdMsg(nId, nCode);
    }
}

bool CViewFilterDialog::event(QEvent* pEvent)
{
    if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent, WM_COMMAND)) {
        const int nId = int(pMessage->GetWParam() & 0xFFFF);
        const int nCode = int((pMessage->GetWParam() >> 16) & 0xFFFF);
        if (nId == IDC_LIST && m_pList &&
            (nCode == CVelmoraxListCtrlExt::LVEN_EXPAND || nCode == CVelmoraxListCtrlExt::LVEN_COLLAPSE)) {
            SetStatus(m_pList->GetSelectedItem(), nCode == CVelmoraxListCtrlExt::LVEN_EXPAND ? 1 : 0);
            pMessage->SetResult(1);
            return true;
        }
    }
    return CVelmoraxDialog::event(pEvent);
}

void CViewFilterDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    if (auto* pCombo = dynamic_cast<QComboBox*>(GetDlgItem(IDC_PACK))) {
        if (auto* pPack = reinterpret_cast<CPack*>(pCombo->currentData().value<quintptr>())) {
            m_pPack = pPack;
            m_pPack->SetExpanded(true);
        }
    }
    auto dateTime = [this](int nDate, int nTime) {
        const auto* pDate = dynamic_cast<CVelmoraxDateTimeCtrl*>(GetDlgItem(nDate));
        const auto* pTime = dynamic_cast<CVelmoraxDateTimeCtrl*>(GetDlgItem(nTime));
        return (pDate ? DayOf(pDate->GetTime()) : 0) + (pTime ? SecondOf(pTime->GetTime()) : 0);
    };
    const qint64 tS = dateTime(IDC_START_DATE, IDC_START_TIME);
    const qint64 tF = dateTime(IDC_FINISH_DATE, IDC_FINISH_TIME);
    if (!m_bPeriod) {
        m_timeStart = 0;
        m_timeFinish = 0;
    } else {
        m_timeStart = std::max(m_pMainPack->m_timeStart, std::min(tS, tF));
        const qint64 tP = std::max(m_pMainPack->m_timeFinish, m_pMainPack->GetLastFinishTime());
        m_timeFinish = std::max(tS, tF);
        if (m_timeFinish >= tP)
            m_timeFinish = tP;
    }
    EndDialog(1);
}

void CViewFilterDialog::OnDestroy()
{
    if (m_pList)
        g_settings.ColumnWidths.FilterDialog = m_pList->GetColumnWidthsText();
    g_settings.Placement.FilterDialog = GetWindowPlacementText(this);
}

void CViewFilterDialog::done(int nResult)
{
    if (!m_bDestroyed) {
        m_bDestroyed = true;
        OnDestroy();
    }
    CVelmoraxDialog::done(nResult);
}
