#include "dialogs/PackResourcePage.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/EnabledListCache.h"
#include "dialogs/SelectTaskDialog.h"
#include "dialogs/SuperDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"
#include "foundation/XmlNode.h"

#include <QAbstractButton>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int nFamilyPack = 1;
constexpr quint32 nExclamationStyle = 48;
} // namespace

CPackResourcePage::CPackResourcePage(int nTemplateId, unsigned nCaptionId, unsigned nSelectedCaptionId, int nHelpId)
    : CBaseResourcePage(nTemplateId, nCaptionId, nSelectedCaptionId, nHelpId)
{
}

CPackResourcePage::~CPackResourcePage() = default;

CPack* CPackResourcePage::GetPackCopy() const
{
    return m_pSuperDialog ? m_pSuperDialog->m_pPackCopy : nullptr;
}

CPack* CPackResourcePage::GetShownPack() const
{
    return m_pSuperDialog ? m_pSuperDialog->m_pPack : nullptr;
}

CResourceShareds* CPackResourcePage::GetShareds(int nKind) const
{
    CPack* pCopy = GetPackCopy();
    return pCopy && nKind >= 0 && nKind < 6 ? &pCopy->GetResourceShareds(nKind) : nullptr;
}

CResourceShared* CPackResourcePage::GetRowEntry(int nRow) const
{
    CResourceShareds* pList = GetShareds(GetTypeResource());
    if (!pList || !m_pListSelected || nRow < 0 || nRow >= m_pListSelected->GetRowCount())
        return nullptr;
    // Only an entry of the copy's list: a stale row never passes for one.
    const quintptr nData = quintptr(m_pListSelected->GetItemData(nRow));
    for (CResourceShared* pEntry : *pList) {
        if (quintptr(pEntry) == nData)
            return pEntry;
    }
    return nullptr;
}

QString CPackResourcePage::IdText(int nKind, int nId) const
{
    const CResourceReference* pPool = GetPool();
    return FormatResourceId(nId, pPool && nKind >= 0 && nKind < 6 ? pPool->m_nStep[nKind] : 0);
}

QString CPackResourcePage::ParentName(const CXmlNode& item)
{
    if (item.IsNull())
        return QString();
    const CXmlNode group = item.GetParentNode();
    return group.IsNull() ? QString() : group.GetAttribute(u"name");
}

void CPackResourcePage::AddText(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nAlign, int nWidth, bool bVisible,
                                bool bOptional, int nKind, int nEditMode)
{
    pList->AddColumnStringId(nTitleId, pList->GetColumnCountExt(), nAlign, nWidth, nKind, nEditMode, bVisible,
                             bOptional, nEditMode == 3 ? 255 : 0);
}

void CPackResourcePage::AddInteger(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nWidth, bool bVisible,
                                   bool bOptional, int nEditMode, int nMin)
{
    pList->AddColumnLong(nTitleId, pList->GetColumnCountExt(), 1, nWidth, CVelmoraxListCtrlExt::kindInteger, nEditMode,
                         bVisible, bOptional, nMin, 2147483647);
}

void CPackResourcePage::AddDecimal(CVelmoraxListCtrlExt* pList, unsigned nTitleId, int nWidth, bool bVisible,
                                   bool bOptional, int nKind, int nEditMode, double dMin, double dMax)
{
    pList->AddColumnDoubleId(nTitleId, pList->GetColumnCountExt(), 1, nWidth, nKind, nEditMode, bVisible, bOptional,
                             dMin, dMax);
}

void CPackResourcePage::AddTasks(CVelmoraxListCtrlExt* pList, int nWidth)
{
    pList->AddColumnBoolOrCustomId(24402, pList->GetColumnCountExt(), 0, nWidth, CVelmoraxListCtrlExt::kindCustom, 1,
                                   true, false);
}

// --- the family's shared data ---

CEnabledListCache* CPackResourcePage::GetEnableCache() const
{
    return CEnabledListCache::Get(nFamilyPack, GetTypeResource());
}

QString& CPackResourcePage::LayoutSetting(bool bWidths, int nList) const
{
    auto& w = g_settings.ColumnWidths;
    auto& v = g_settings.ColumnVisibles;
    // Kind order: employee role, team, employee, material, machine role, machine.
    QString* const arrWidths[3][6] = {
        {&w.PackEmployeeRolePage_Enable, &w.PackTeamPage_Enable, &w.PackEmployeePage_Enable, &w.PackMaterialPage_Enable,
         &w.PackMachineRolePage_Enable, &w.PackMachinePage_Enable},
        {&w.PackEmployeeRolePage_Selected, &w.PackTeamPage_Selected, &w.PackEmployeePage_Selected,
         &w.PackMaterialPage_Selected, &w.PackMachineRolePage_Selected, &w.PackMachinePage_Selected},
        {&w.PackEmployeeRolePage_Private, &w.PackTeamPage_Private, &w.PackEmployeePage_Private,
         &w.PackMaterialPage_Private, &w.PackMachineRolePage_Private, &w.PackMachinePage_Private},
    };
    QString* const arrVisibles[3][6] = {
        {&v.PackEmployeeRolePage_Enable, &v.PackTeamPage_Enable, &v.PackEmployeePage_Enable, &v.PackMaterialPage_Enable,
         &v.PackMachineRolePage_Enable, &v.PackMachinePage_Enable},
        {&v.PackEmployeeRolePage_Selected, &v.PackTeamPage_Selected, &v.PackEmployeePage_Selected,
         &v.PackMaterialPage_Selected, &v.PackMachineRolePage_Selected, &v.PackMachinePage_Selected},
        {&v.PackEmployeeRolePage_Private, &v.PackTeamPage_Private, &v.PackEmployeePage_Private,
         &v.PackMaterialPage_Private, &v.PackMachineRolePage_Private, &v.PackMachinePage_Private},
    };
    const int nKind = std::clamp(GetTypeResource(), 0, 5);
    return bWidths ? *arrWidths[nList][nKind] : *arrVisibles[nList][nKind];
}

QStringList& CPackResourcePage::GetFilterHistory()
{
    auto& f = g_settings.Filter;
    QStringList* const arrHistory[6] = {&f.PackEmployeeRolePage, &f.PackTeamPage,        &f.PackEmployeePage,
                                        &f.PackMaterialPage,     &f.PackMachineRolePage, &f.PackMachinePage};
    return *arrHistory[std::clamp(GetTypeResource(), 0, 5)];
}

// --- texts and task cells ---

QString CPackResourcePage::ShareText(double dShare, int nDecimals)
{
    double dPercent = RoundDouble(dShare * 100.0, nDecimals);
    if (dPercent == 100.0 && RoundDouble(dShare, 10) < 1.0) {
        // A share below the whole never reads 100: cut instead of rounded.
        const double dScale = nDecimals == 0 ? 1.0 : 10.0;
        dPercent = std::trunc(dShare * 100.0 * dScale) / dScale;
    }
    return DoubleToText(dPercent);
}

QString CPackResourcePage::TasksText(const CTasks& tasks)
{
    QStringList parts;
    for (const CTask* pTask : tasks)
        parts.append(pTask->GetNumberText());
    return parts.join(QLatin1Char(';'));
}

void CPackResourcePage::GetCandidateTasks(const CPack* pPack, CTasks& candidates)
{
    if (!pPack)
        return;
    for (CTask* pTask : pPack->m_tasks)
        candidates.AddTail(pTask);
    for (const CPack* pChild : pPack->m_packs)
        pChild->GetAllTasks(candidates);
}

void CPackResourcePage::ReadTaskCell(const QString& strCell, const CTasks& candidates, CTasks& tasks)
{
    tasks.RemoveAll();
    for (const QString& strPart : strCell.split(QLatin1Char(';'))) {
        if (strPart.isEmpty())
            break;
        for (CTask* pTask : candidates) {
            if (pTask->GetNumberText() == strPart)
                tasks.AddTail(pTask);
        }
    }
}

void CPackResourcePage::InsertById(CResourceShareds& list, CResourceShared* pEntry)
{
    const int nId = pEntry->GetId();
    if (list.IsEmpty() || list.GetTail()->GetId() < nId) {
        list.AddTail(pEntry);
        return;
    }
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION posThis = pos;
        if (list.GetNext(pos)->GetId() > nId) {
            list.InsertBefore(posThis, pEntry);
            return;
        }
    }
    list.AddTail(pEntry);
}

void CPackResourcePage::OnTaskCellEdit(QString& strText, int nRow, int, void* pContext)
{
    auto* pPage = static_cast<CPackResourcePage*>(pContext);
    if (!pPage || !pPage->m_pListSelected || nRow < 0 || nRow >= pPage->m_pListSelected->GetRowCount())
        return;
    const int nKind = pPage->GetTypeResource();
    const int nId = GetRowId(*pPage->m_pListSelected, nRow);
    CResourceReference* pPool = pPage->GetPool();
    CSelectTaskDialog dialog;
    const QString strName =
        pPool ? pPool->GetResourceName(nKind, nId, pPool->m_nStep[std::clamp(nKind, 0, 5)], 0) : QString();
    dialog.m_strHeadline = strName.isEmpty() ? pPage->m_pListSelected->GetItemString(nRow, 0) : strName;
    CTasks candidates;
    if (const CPack* pShown = pPage->GetShownPack())
        pShown->GetAllTasks(candidates);
    for (CTask* pTask : candidates)
        dialog.m_tasks.append(pTask);
    dialog.SetValue(strText);
    if (dialog.DoModal() != 1)
        return;
    QStringList parts;
    for (const CTask* pTask : dialog.GetTicked())
        parts.append(pTask->GetNumberText());
    strText = parts.join(QLatin1Char(';'));
}

// --- window and loading ---

bool CPackResourcePage::OnInitDialog()
{
    CBaseResourcePage::OnInitDialog();
    if (m_pListSelected) {
        m_pListSelected->m_pfnCustomEditCallback = OnTaskCellEdit;
        m_pListSelected->m_pCustomEditContext = this;
    }
    if (m_pListPrivate)
        SetAnchor(IDC_TEAM_FILTER, 0.0f, 0.0f, 0.2f, 0.0f);
    return true;
}

void CPackResourcePage::ReloadItemsSelected()
{
    CResourceShareds* pList = GetShareds(GetTypeResource());
    if (m_bLoadPending || !GetMainPack() || !m_pListSelected || !pList)
        return;
    CResourceReference* pPool = GetPool();
    m_pListSelected->setUpdatesEnabled(false);
    m_pListSelected->EndEdit(true);
    m_pListSelected->DeleteAllItems();
    for (CResourceShared* pEntry : *pList) {
        const int nRow = m_pListSelected->GetRowCount();
        m_pListSelected->InsertItem(nRow);
        m_pListSelected->SetItemData(nRow, quint64(quintptr(pEntry)));
        UpdateItemSelected(nRow, -1, pPool, *pEntry, false);
    }
    m_pListSelected->setUpdatesEnabled(true);
    m_pListSelected->SetItemCountEx(m_pListSelected->GetRowCount());
    RefitStretchColumns();
    DoDataExchange(false);
}

void CPackResourcePage::ReloadItemsPrivate()
{
    const int nPrivate = GetTypeResourcePrivate();
    CPack* pCopy = GetPackCopy();
    CResourceShareds* pRoles = GetShareds(nPrivate);
    if (nPrivate == 6 || !m_pListPrivate || !pCopy || !pRoles)
        return;
    QList<int> ticked;
    for (int nRow = 0; nRow < m_pListPrivate->GetRowCount(); ++nRow) {
        if (IsPrivateTicked(nRow))
            ticked.append(int(m_pListPrivate->GetItemData(nRow)));
    }
    m_pListPrivate->EndEdit(true);
    m_pListPrivate->DeleteAllItems();
    CResourceReference* pPool = GetPool();
    int nFirstTicked = -1;
    for (const CResourceShared* pRole : *pRoles) {
        const int nRow = m_pListPrivate->GetRowCount();
        m_pListPrivate->InsertItem(nRow);
        m_pListPrivate->SetItemData(nRow, quint64(qint64(pRole->GetId())));
        const bool bTicked = ticked.contains(pRole->GetId());
        m_pListPrivate->SetItemValue(nRow, 0, bTicked ? 1 : 0);
        if (bTicked && nFirstTicked < 0)
            nFirstTicked = nRow;
        m_pListPrivate->SetItemString(
            nRow, 0,
            pPool ? pPool->GetResourceName(nPrivate, pRole->GetId(), pPool->m_nStep[std::clamp(nPrivate, 0, 5)], 0)
                  : QString::number(pRole->GetId()));
        if (nPrivate == 4)
            m_pListPrivate->SetItemString(
                nRow, 1,
                QStringLiteral("%1-%2 %").arg(pRole->GetQuantity()).arg(ShareText(pRole->GetUtilization(), 0)));
    }
    m_pListPrivate->SetItemCountEx(m_pListPrivate->GetRowCount());
    if (nFirstTicked < 0 && m_pListPrivate->GetRowCount() > 0) {
        nFirstTicked = 0;
        m_pListPrivate->SetItemValue(0, 0, 1);
    }
    if (nFirstTicked >= 0) {
        m_pListPrivate->SetSelectedItem(nFirstTicked);
        m_pListPrivate->EnsureVisible(nFirstTicked, false);
    }
    // The team filter offers itself where the pack or its nearest ancestor with teams names any.
    const CResourceShareds* pTeams = &pCopy->GetResourceShareds(1);
    if (pTeams->IsEmpty() && pCopy->m_pParent)
        pTeams = pCopy->m_pParent->GetTeamShareds();
    const bool bTeams = pTeams && !pTeams->IsEmpty();
    m_bTeamFilter = bTeams ? 1 : 0;
    if (auto* pTeam = Item<QAbstractButton>(IDC_TEAM_FILTER)) {
        const QSignalBlocker block(pTeam);
        pTeam->setEnabled(bTeams);
        pTeam->setChecked(bTeams);
    }
    UpdateItemsPrivate();
}

// --- adding, removing and editing ---

void CPackResourcePage::OnEnableDblClick()
{
    CVelmoraxListCtrlExt* pEnable = GetEnableList();
    CResourceShareds* pList = GetShareds(GetTypeResource());
    const int nRowEnable = pEnable ? pEnable->GetSelectedItem() : -1;
    if (nRowEnable < 0 || !pList || !m_pListSelected)
        return;
    const int nId = int(qint64(pEnable->GetItemData(nRowEnable)));
    if (!CanAddItem(nId))
        return;
    CResourceShared* pNew = CreateResource(nId);
    if (!pNew)
        return;
    InsertById(*pList, pNew);
    ReloadItemsSelected();
    UpdateItemsPrivate();
    for (int nRow = 0; nRow < m_pListSelected->GetRowCount(); ++nRow) {
        if (GetRowEntry(nRow) == pNew) {
            m_pListSelected->SetSelectedItem(nRow);
            m_pListSelected->EnsureVisible(nRow, false);
            break;
        }
    }
    if (m_pSuperDialog)
        m_pSuperDialog->UpdateResource(this);
}

void CPackResourcePage::OnSelectedDblClick()
{
    const int nRow = m_pListSelected ? m_pListSelected->GetSelectedItem() : -1;
    CResourceShareds* pList = GetShareds(GetTypeResource());
    if (nRow < 0 || !pList)
        return;
    m_pListSelected->EndEdit(true);
    CResourceShared* pEntry = GetRowEntry(nRow);
    m_pListSelected->DeleteItem(nRow);
    m_pListSelected->SetItemCountEx(m_pListSelected->GetRowCount());
    if (pEntry) {
        for (POSITION pos = pList->GetHeadPosition(); pos;) {
            const POSITION posThis = pos;
            if (pList->GetNext(pos) == pEntry) {
                pList->RemoveAt(posThis);
                break;
            }
        }
        delete pEntry;
    }
    // The balances count the entries that are left.
    UpdateItemsPrivate();
    if (m_pSuperDialog)
        m_pSuperDialog->UpdateResource(this);
}

void CPackResourcePage::OnSelectedChange()
{
    const int nRow = m_pListSelected ? m_pListSelected->GetSelectedItem() : -1;
    // The list reports while its editor is still open: the edit cell names the column.
    const int nPosition = m_pListSelected ? m_pListSelected->m_nEditColumn : -1;
    const int nColumn = nPosition >= 0 ? m_pListSelected->GetColumnIndex(nPosition) : -1;
    CResourceShared* pEntry = GetRowEntry(nRow);
    if (nColumn < 0 || !pEntry)
        return;
    UpdateItemSelected(nRow, nColumn, GetPool(), *pEntry, true);
}

bool CPackResourcePage::Save()
{
    CBaseResourcePage::Save();
    const int nKind = GetTypeResource();
    CResourceShareds* pList = GetShareds(nKind);
    if ((nKind != 4 && nKind != 5) || !pList)
        return true;
    for (const CResourceShared* pEntry : *pList) {
        if (!pEntry->GetTasks().IsEmpty())
            continue;
        VelmMessageBoxId(int(nIdsNoTasks), nExclamationStyle);
        if (m_pListSelected)
            m_pListSelected->setFocus();
        return false;
    }
    return true;
}

bool CPackResourcePage::OnListNotify(int nCtrlId, int nCode)
{
    const bool bDblClick =
        nCode == CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK || nCode == CVelmoraxListCtrlExt::LVEN_SPACE;
    if (nCtrlId == IDC_ENABLE && bDblClick) {
        OnEnableDblClick();
        return true;
    }
    if (nCtrlId == IDC_SELECTED && bDblClick) {
        OnSelectedDblClick();
        return true;
    }
    if (nCtrlId == IDC_SELECTED && nCode == CVelmoraxListCtrlExt::LVEN_CHANGED) {
        OnSelectedChange();
        return true;
    }
    return CBaseResourcePage::OnListNotify(nCtrlId, nCode);
}
